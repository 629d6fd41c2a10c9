#pragma once

#include "ai/image_prep.h"
#include "domain/formular.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace ostrel {

class ClaudeNameplateExtractor;

// One door of a series as the result list shows it: the document made for it, how many values
// came from its nameplate, and why the nameplate was not read, if it was not.
struct TorErgebnis {
    QString bezeichnung;
    std::variant<Pruefprotokoll, Pruefbuch> dokument;
    int uebernommen = 0;
    std::optional<QString> fehler;
    // How long the service took for the reading, from sending to the complete answer.
    std::chrono::milliseconds lesedauer{0};
    // Nameplate photos of the document that still wait for their reading, as last looked up.
    int wartendeFotos = 0;

    QString id() const;
    Formular formular() const;
    const QStringList &zuPruefen() const;
    // The run's reading failed and the document says so still: its photo waits, or its note of
    // the failed reading stands. A later reading from the document's screen ends this.
    bool nichtAusgewertet() const;
    // The card's line: what came from the nameplate and what is left to check, or why it was
    // not read.
    QString zeile() const;
};

// What ties the documents of one series screen together on the home screen.
struct SerienGruppe {
    QString id;
    QString name;
};

// A photo of the series read and prepared on a worker. The run starts this for the next photo
// while the current door waits for the service, so the service's time is the only wait.
struct SerienFoto {
    QByteArray bytes;
    std::optional<PreparedImage> bild;
    std::exception_ptr lesefehler; // the file could not be read: no door for it
    std::exception_ptr bildfehler; // read, but no picture: the door gets the note
};

namespace SerieTor {

// The name prefix as the doors get it: trimmed, "Tor" when nothing is left.
QString praefix(const QString &eingabe);
// "{prefix} {n}": the door's name in the photo strip and the logbook's `anlage.bezeichnung`.
QString name(const QString &praefixEingabe, int nummer);
// The report's `torNr`: the number alone for no prefix or "Tor" (the report shows "Tor {n}"
// itself), otherwise "{prefix} {n}".
QString torNr(const QString &praefixEingabe, int nummer);
// The typed start number; anything that is not a whole number counts as 1.
int startNummer(const QString &eingabe);
// "{operator} {dd}.{MM}.{yyyy}".
QString gruppenName(const QString &betreiber, QDate tag);

// The documents a door gets from the series' shared details.
Pruefprotokoll protokollAusVorlage(const Pruefprotokoll &vorlage, const QString &id, const QString &praefixEingabe, int nummer,
                                   const SerienGruppe &gruppe);
Pruefbuch pruefbuchAusVorlage(const Pruefprotokoll &vorlage, const QString &id, const QString &praefixEingabe, int nummer,
                              const SerienGruppe &gruppe);

// "Aus dem Diktat: …." with what dictation put into the shared details beyond the visible rows;
// empty when there is nothing.
QString diktatZusammenfassung(const Pruefprotokoll &vorlage);

// Reads and prepares the photo at `pfad` on a worker.
QFuture<SerienFoto> vorbereiten(QString pfad);

struct Auftrag {
    Formular formular = Formular::protokoll;
    Pruefprotokoll vorlage;
    QString praefixEingabe;
    int nummer = 1;
    int position = 0; // of the photo in this run, from 0; makes ids of one microsecond distinct
    SerienGruppe gruppe;
};

// Makes the door's document from its prepared photo: the photo is stored as waiting and the
// document saved before the nameplate is read; the reading's values are then taken over without
// review and saved again. A failed reading leaves the saved document with a note and the photo
// waiting. `gesendet` is called once the request is on its way, or when there is none to send:
// from then on the door only waits for the service. Throws only when the door cannot be made at
// all (the photo file could not be read, the document or the photo cannot be written).
QCoro::Task<TorErgebnis> anlegen(Auftrag auftrag, SerienFoto foto, std::shared_ptr<ClaudeNameplateExtractor> klient,
                                 std::function<void()> gesendet);

} // namespace SerieTor

} // namespace ostrel
