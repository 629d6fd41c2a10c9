#pragma once

#include "domain/anlage_dokument.h"
#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ostrel {

// The firm's own one-page inspection report of one door at one visit. Measurements stay texts,
// so "ca. 2500" survives as typed.
struct Pruefprotokoll {
    static QString vorgabeFirma() { return QStringLiteral("OSTREL Montage Service"); }
    static QString vorgabeMonteur() { return QStringLiteral("Jonas Brenner"); }

    QString id;
    QString auftragsNr;
    QString torNr;
    QString betreiberName;
    QString betreiberStrasse;
    QString betreiberOrt;
    QString telefon;
    QString betreiberPlz;
    QString antriebHersteller;
    QString antriebTyp;
    QString netzanschlussV;
    QString steuerspannungV;
    QString leistungKw;
    std::optional<QString> gruppeId;
    std::optional<QString> gruppeName;
    QStringList zuPruefen;
    bool zusatzangabenImPdf = false;
    QString hersteller;
    QString baujahr;
    QString produktNr;
    QString typ;
    QString breite;
    QString hoehe;
    QString beschlag;
    QString fluegelgewichtKg;
    bool wartung = true;
    bool sicherheitspruefung = true;
    QString pruefer;
    Zeitpunkt datum = Zeitpunkt::jetzt();
    HakenMap funktion;
    HakenMap sicherheit;
    QString kraftMessungN;
    QString dynamischeZeitMs;
    bool kennzeichnungsschild = false;
    bool tordokumentation = false;
    bool akkuFunkErneuert = false;
    bool notAkkuErneuert = false;
    QString festgestellteMaengel;
    QString beseitigteMaengel;
    bool pruefplaketteErhalten = false;
    QString firma = vorgabeFirma();
    QString monteur = vorgabeMonteur();
    QString kundeName;
    std::optional<QString> unterschriftKundePfad;
    TextMap stammdatenZusatz;
    std::vector<AnlageDokument> anlagen;
    Zeitpunkt erstelltAm = Zeitpunkt::jetzt();
    Zeitpunkt geaendertAm = Zeitpunkt::jetzt();

    // Throws LeseFehler when the object does not have the report's shape.
    static Pruefprotokoll fromJson(const Json &json);
    Json toJson() const;

    // A report for another door of the same kind: no attachments, signature or notes, fresh times.
    Pruefprotokoll kopie(const QString &neueId) const;
    // The report of the next visit to the same door: its operator, door and drive data, dated
    // today and signed by `monteur` for `firma`; everything the visit finds starts empty, and it
    // belongs to no series.
    Pruefprotokoll folgepruefung(const QString &neueId, const QString &monteur, const QString &firma) const;

    QString betreiber() const;
    QString plzOrt() const;
    QString betriebsort() const;
    QString torAnzeige() const;
    QString bezeichnung() const;

    // Empty when the report is complete.
    QStringList freigabeHindernisse() const;

    // Whether a point of `funktion` or `sicherheit` is ticked; a missing point is not.
    static bool erledigt(const HakenMap &punkte, const QString &schluessel);

    bool operator==(const Pruefprotokoll &) const = default;
};

} // namespace ostrel
