#pragma once

#include "data/vorschlaege.h"
#include "domain/anlage_dokument.h"
#include "domain/diktat_ziel.h"
#include "domain/uebernahme.h"
#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace ostrel {

class ClaudeNameplateExtractor;
class DiktatAuswertung;
class PruefungModel;

// What every document gives the shared roads the same way: its JSON form, its change stamp, its
// notes on read values, its attachments and the writing to its store. The report's and the
// logbook's side hold it as a member rather than deriving from a template between them and
// DokumentBearbeitung: the QML tools follow only a chain of QObject classes, and a template in it
// hides every property of DokumentBearbeitung from them.
class DokumentInhalt {
public:
    virtual ~DokumentInhalt() = default;

    // The document as JSON and back; `uebernehmenJson` throws LeseFehler for a value of the wrong
    // type, which then changes nothing.
    virtual Json alsJson() const = 0;
    virtual void uebernehmenJson(const Json &json) = 0;
    virtual void stempeln() = 0;
    // Writes the current document to its store; throws on failure.
    virtual QCoro::Task<void> schreiben() const = 0;

    // The parts of the document that the shared roads work on.
    virtual QStringList &notizen() = 0;
    virtual const QStringList &notizen() const = 0;
    virtual std::vector<AnlageDokument> &anlagenListe() = 0;
    virtual const std::vector<AnlageDokument> &anlagenListe() const = 0;
};

// A document of type `Dokument` kept in the store `Ablage`.
template <typename Dokument, typename Ablage>
class DokumentInhaltVon final : public DokumentInhalt {
public:
    explicit DokumentInhaltVon(Dokument dokument) : dokument(std::move(dokument)) {}

    Json alsJson() const override { return dokument.toJson(); }
    void uebernehmenJson(const Json &json) override { dokument = Dokument::fromJson(json); }
    void stempeln() override { dokument.geaendertAm = Zeitpunkt::jetzt(); }
    QCoro::Task<void> schreiben() const override
    {
        // A copy: the screen may change or close while the file is written. The store is a
        // named local (GCC 12, util/worker.h).
        const Dokument stand = dokument;
        Ablage ablage;
        co_await ablage.speichern(stand);
    }
    QStringList &notizen() override { return dokument.zuPruefen; }
    const QStringList &notizen() const override { return dokument.zuPruefen; }
    std::vector<AnlageDokument> &anlagenListe() override { return dokument.anlagen; }
    const std::vector<AnlageDokument> &anlagenListe() const override { return dokument.anlagen; }

    Dokument dokument;
};

// What the report and the logbook screen share: the one document the screen edits, its values
// for QML by JSON path ("betreiber_name", "funktion.f2_1", "anlage.bezeichnung",
// "pruefnachweise.0.pruefer"), the one change path with its timer, saving at once, the busy state
// of a long step, and the roads that both documents take the same way: reading a nameplate photo
// (waiting photos, review, take-over), dictation, attachments and the PDF preview.
//
// Every change goes through `setzen` (or a subclass's own action): applied to the document,
// `geaendert_am` stamped, the screen redrawn, and the document saved 1.5 s (times
// OSTREL_ZEITFAKTOR) after the last change. A failed save is shown, never swallowed.
class DokumentBearbeitung : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wird vom Bildschirm des Dokuments angelegt.")
    // The document's values by JSON path, as QML binds them. Typed QObject for QML, whose tools do
    // not know QQmlPropertyMap; the keys are read from the object itself all the same.
    Q_PROPERTY(QObject *felder READ felder CONSTANT)
    Q_PROPERTY(QString dokumentId READ dokumentId CONSTANT)
    Q_PROPERTY(bool beschaeftigt READ beschaeftigt NOTIFY beschaeftigtChanged)
    Q_PROPERTY(QString beschaeftigtText READ beschaeftigtText NOTIFY beschaeftigtChanged)
    Q_PROPERTY(QStringList hindernisse READ hindernisse NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList zuPruefen READ zuPruefen NOTIFY dokumentGeaendert)
    // The attachments, each {id, art, beschriftung, datei} with `datei` the resolved image path
    // (empty when the stored path leads nowhere).
    Q_PROPERTY(QVariantList anlagen READ anlagen NOTIFY dokumentGeaendert)
    // The extra master data, each {label, wert}, in the document's order.
    Q_PROPERTY(QVariantList zusatz READ zusatz NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList offeneFotos READ offeneFotos NOTIFY offeneFotosChanged)
    Q_PROPERTY(ostrel::DiktatAuswertung *diktat READ diktat CONSTANT)
    // True once the waiting photos are known.
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)
    // The door's documents made before this one, newest first: {id, titel, zeile} each; and
    // "Frühere Prüfungen dieses Tors: {n}", empty when there are none.
    Q_PROPERTY(QVariantList fruehere READ fruehere NOTIFY fruehereChanged)
    Q_PROPERTY(QString fruehereText READ fruehereText NOTIFY fruehereChanged)
    // The earlier documents have been looked for: the screen's layout stands from here on.
    Q_PROPERTY(bool fruehereBekannt READ fruehereBekannt NOTIFY fruehereChanged)
    // The rows whose value the printed form cannot show whole, by their JSON path (a line of a
    // block by the block's path and the line's index): each says so under its field.
    Q_PROPERTY(QStringList passtNicht READ passtNicht NOTIFY dokumentGeaendert)

public:
    ~DokumentBearbeitung() override;

    QQmlPropertyMap *felder() { return &m_felder; }
    QString dokumentId() const { return m_id; }
    bool beschaeftigt() const { return !m_beschaeftigtText.isEmpty(); }
    QString beschaeftigtText() const { return m_beschaeftigtText; }
    virtual QStringList hindernisse() const = 0;
    // None where the form leaves every value room.
    virtual QStringList passtNicht() const { return {}; }
    QStringList zuPruefen() const;
    QVariantList anlagen() const;
    QVariantList zusatz() const;
    QStringList offeneFotos() const { return m_offeneFotos; }
    DiktatAuswertung *diktat() const { return m_diktat; }
    bool geladen() const { return m_geladen; }
    QVariantList fruehere() const { return m_fruehere; }
    bool fruehereBekannt() const { return m_fruehereBekannt; }
    QString fruehereText() const;

    // Sets one value of the document through the change path. `pfad` is a JSON path with "."
    // between keys and list positions; a value the document's format refuses is reported and
    // changes nothing.
    Q_INVOKABLE void setzen(const QString &pfad, const QVariant &wert);
    // A date from a date row ("yyyy-MM-dd") into the timestamp at `pfad`, at midnight.
    Q_INVOKABLE void tagSetzen(const QString &pfad, const QString &isoDatum);
    // The notes card's "Kontrolliert": the notes on read values are cleared.
    Q_INVOKABLE void kontrolliert();

    // Reading a nameplate: a picked image ("Bild wählen"), image files dropped onto the card, or
    // a waiting photo tapped in the strip.
    Q_INVOKABLE void typenschildErfassen();
    Q_INVOKABLE void bilderLesen(const QStringList &pfade);
    Q_INVOKABLE void fotoAuswerten(const QString &pfad);
    Q_INVOKABLE void fotoVerwerfen(const QString &pfad);

    // Attachments: a sketch on an empty sheet, a picked or dropped photo to mark, removing one.
    Q_INVOKABLE void skizze();
    Q_INVOKABLE void bildMarkieren(const QString &pfad = QString());
    Q_INVOKABLE void anlageEntfernen(const QString &id);

    // The save button: saves at once and says so.
    Q_INVOKABLE void speichernAktion();
    // The screen's back action: saves at once, then asks the screen to close (`schliessen`);
    // a failed save keeps the screen open, so nothing typed is lost unnoticed.
    Q_INVOKABLE void zurueck();
    // Saves at once, then opens the document's PDF preview.
    Q_INVOKABLE void pdfAnsehen();
    // One of the door's earlier documents, over this screen.
    Q_INVOKABLE void frueheresOeffnen(const QString &id);

    // Cancels a pending timed save and saves now. False when saving failed (already reported).
    QCoro::Task<bool> sofortSpeichern();

Q_SIGNALS:
    // The document changed (any value): derived texts of the screen are read again.
    void dokumentGeaendert();
    void beschaeftigtChanged();
    void offeneFotosChanged();
    void geladenChanged();
    void fruehereChanged();
    void schliessen();

protected:
    explicit DokumentBearbeitung(QString id, QObject *parent = nullptr);

    // The document itself, held by the subclass.
    virtual DokumentInhalt &inhalt() = 0;
    virtual const DokumentInhalt &inhalt() const = 0;
    virtual const TextMap &stammdaten() const = 0;
    virtual DiktatZiel diktatZiel() = 0;
    // Takes the confirmed values of a reading over into the document (without stamping it).
    virtual UebernahmeErgebnis uebernehmen(const NameplateExtraction &bestaetigt) = 0;
    // Tells the technician where the values of a take-over went.
    virtual QCoro::Task<void> uebernahmeMelden(UebernahmeErgebnis ergebnis) = 0;
    // Asks for the caption of a newly added attachment.
    virtual QCoro::Task<void> beschriftungErfragen(QString anlageId) = 0;
    // The document's preview screen (by its feature folder) and its properties.
    virtual QString vorschauBildschirm() const = 0;
    virtual QVariantMap vorschauEigenschaften() const = 0;
    // The suggestion lists of the screen, from every stored document's entry.
    virtual QCoro::Task<void> vorschlaegeLaden(vorschlaege::Liste eintraege) = 0;

    // Loads the waiting photos, then the suggestion lists; called once by the subclass when its
    // document is in place.
    QCoro::Task<void> starten();
    // Steps 1 and 2 of the change path after the subclass changed its document in place.
    void geaendert();
    // The busy layer with its text; an empty text clears it.
    void setzeBeschaeftigt(const QString &text);
    // Fills `felder` from the document; only values that differ are replaced.
    void felderAktualisieren();
    // Sets a caption, trimmed, as a change (none when it stays the same).
    void beschriftungUebernehmen(const QString &anlageId, const QString &text);

private:
    QCoro::Task<void> zeitgesteuertSpeichern();
    QCoro::Task<void> speichernUndMelden();
    QCoro::Task<void> speichernUndSchliessen();
    QCoro::Task<void> fotosNeuLaden();
    QCoro::Task<void> fruehereLaden(vorschlaege::Liste eintraege);
    QCoro::Task<void> erfassen(QStringList pfade);
    QCoro::Task<void> auswerten(QString pfad, QByteArray bytes);
    QCoro::Task<void> anlageHinzufuegen(QString hintergrundPfad);
    QCoro::Task<void> anlageLoeschen(QString id);
    QCoro::Task<void> vorschauOeffnen();
    QCoro::Task<bool> diktatAuswerten(QString text);
    std::shared_ptr<ClaudeNameplateExtractor> client();

    QString m_id;
    QQmlPropertyMap m_felder;
    QTimer m_zeitgeber;
    QString m_beschaeftigtText;
    QStringList m_offeneFotos;
    bool m_geladen = false;
    QVariantList m_fruehere;
    bool m_fruehereBekannt = false;
    bool m_oeffnetFrueheres = false;
    std::shared_ptr<ClaudeNameplateExtractor> m_client;
    DiktatAuswertung *m_diktat = nullptr;
    QPointer<PruefungModel> m_pruefung;
};

} // namespace ostrel
