#pragma once

#include "dokument_bearbeitung.h"
#include "domain/pruefprotokoll.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace ostrel {

class ClaudeNameplateExtractor;
class DiktatAuswertung;
class PruefungModel;

// The report being filled in on site: its values for the screen, what still stands against
// releasing it, the waiting nameplate photos and the suggestion lists, and every action of the
// report screen (reading a nameplate, attachments, the customer's signature, the PDF).
class ProtokollBearbeitung : public DokumentBearbeitung {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wird beim Öffnen eines Protokolls angelegt.")
    Q_PROPERTY(QString titel READ titel NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList hindernisse READ hindernisse NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList zuPruefen READ zuPruefen NOTIFY dokumentGeaendert)
    Q_PROPERTY(QString antriebUntertitel READ antriebUntertitel NOTIFY dokumentGeaendert)
    Q_PROPERTY(int funktionErledigt READ funktionErledigt NOTIFY dokumentGeaendert)
    Q_PROPERTY(int funktionGesamt READ funktionGesamt CONSTANT)
    Q_PROPERTY(QString datum READ datum NOTIFY dokumentGeaendert)
    Q_PROPERTY(QVariantList anlagen READ anlagen NOTIFY dokumentGeaendert)
    Q_PROPERTY(QVariantList zusatz READ zusatz NOTIFY dokumentGeaendert)
    Q_PROPERTY(QString kundenUnterschrift READ kundenUnterschrift NOTIFY dokumentGeaendert)
    Q_PROPERTY(bool kundenUnterschriftGesetzt READ kundenUnterschriftGesetzt NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList offeneFotos READ offeneFotos NOTIFY offeneFotosChanged)
    Q_PROPERTY(QStringList betreiberVorschlaege READ betreiberVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList prueferVorschlaege READ prueferVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList herstellerVorschlaege READ herstellerVorschlaege NOTIFY vorschlaegeChanged)
    // The function points in their groups: [{titel, punkte: [{schluessel, nummer, label}]}].
    Q_PROPERTY(QVariantList funktionsGruppen READ funktionsGruppen CONSTANT)
    Q_PROPERTY(QVariantList sicherheitsPunkte READ sicherheitsPunkte CONSTANT)
    Q_PROPERTY(DiktatAuswertung *diktat READ diktat CONSTANT)
    // True once the waiting photos are known.
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)

public:
    explicit ProtokollBearbeitung(Pruefprotokoll protokoll, QObject *parent = nullptr);
    ~ProtokollBearbeitung() override;

    const Pruefprotokoll &protokoll() const { return m_protokoll; }

    QString titel() const { return m_protokoll.bezeichnung(); }
    QStringList hindernisse() const { return m_protokoll.freigabeHindernisse(); }
    QStringList zuPruefen() const { return m_protokoll.zuPruefen; }
    QString antriebUntertitel() const;
    int funktionErledigt() const;
    int funktionGesamt() const;
    QString datum() const;
    QVariantList anlagen() const;
    QVariantList zusatz() const;
    QString kundenUnterschrift() const;
    bool kundenUnterschriftGesetzt() const { return m_protokoll.unterschriftKundePfad.has_value(); }
    QStringList offeneFotos() const { return m_offeneFotos; }
    QStringList betreiberVorschlaege() const { return m_betreiber; }
    QStringList prueferVorschlaege() const { return m_pruefer; }
    QStringList herstellerVorschlaege() const { return m_hersteller; }
    QVariantList funktionsGruppen() const;
    QVariantList sicherheitsPunkte() const;
    DiktatAuswertung *diktat() const { return m_diktat; }
    bool geladen() const { return m_geladen; }

    // "alle erledigt" of one function group (by its index) or of the safety points.
    Q_INVOKABLE void gruppeErledigt(int gruppe);
    Q_INVOKABLE void sicherheitErledigt();
    // The notes card's "Kontrolliert".
    Q_INVOKABLE void kontrolliert();
    // "yyyy-MM-dd" from the date row; time of day midnight.
    Q_INVOKABLE void datumSetzen(const QString &isoDatum);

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

    // The customer's signature.
    Q_INVOKABLE void unterschreiben();
    Q_INVOKABLE void unterschriftEntfernen();

    // Saves at once, then opens the preview of this report.
    Q_INVOKABLE void pdfAnsehen();

Q_SIGNALS:
    void offeneFotosChanged();
    void vorschlaegeChanged();
    void geladenChanged();

protected:
    Json alsJson() const override { return m_protokoll.toJson(); }
    void uebernehmenJson(const Json &json) override { m_protokoll = Pruefprotokoll::fromJson(json); }
    void stempeln() override { m_protokoll.geaendertAm = Zeitpunkt::jetzt(); }
    QCoro::Task<void> schreiben() override;

private:
    QCoro::Task<void> starten();
    QCoro::Task<void> fotosNeuLaden();
    QCoro::Task<void> vorschlaegeLaden();
    QCoro::Task<void> erfassen(QStringList pfade);
    QCoro::Task<void> auswerten(QString pfad, QByteArray bytes);
    QCoro::Task<void> anlageHinzufuegen(QString hintergrundPfad);
    QCoro::Task<void> anlageLoeschen(QString id);
    QCoro::Task<void> kundeUnterschreibt();
    QCoro::Task<void> vorschauOeffnen();
    QCoro::Task<bool> diktatAuswerten(QString text);
    ClaudeNameplateExtractor &client();

    Pruefprotokoll m_protokoll;
    QStringList m_offeneFotos;
    QStringList m_betreiber;
    QStringList m_pruefer;
    QStringList m_hersteller;
    bool m_geladen = false;
    std::shared_ptr<ClaudeNameplateExtractor> m_client;
    DiktatAuswertung *m_diktat = nullptr;
    QPointer<PruefungModel> m_pruefung;
};

} // namespace ostrel
