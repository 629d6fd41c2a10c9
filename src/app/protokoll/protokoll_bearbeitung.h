#pragma once

#include "dokument/dokument_bearbeitung.h"

#include "data/protokoll_repository.h"
#include "domain/pruefprotokoll.h"

#include <QStringList>
#include <QUrl>
#include <QVariantList>

namespace ostrel {

// The report being filled in on site: its values for the screen, what still stands against
// releasing it, the suggestion lists, and what only the report has (the check lists, the date of
// the inspection, the customer's signature). Reading a nameplate, dictation, attachments and the
// PDF come from DokumentBearbeitung.
class ProtokollBearbeitung : public ostrel::DokumentBearbeitung {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wird beim Öffnen eines Protokolls angelegt.")
    Q_PROPERTY(QString titel READ titel NOTIFY dokumentGeaendert)
    Q_PROPERTY(QString antriebUntertitel READ antriebUntertitel NOTIFY dokumentGeaendert)
    Q_PROPERTY(int funktionErledigt READ funktionErledigt NOTIFY dokumentGeaendert)
    Q_PROPERTY(int funktionGesamt READ funktionGesamt CONSTANT)
    Q_PROPERTY(QString datum READ datum NOTIFY dokumentGeaendert)
    Q_PROPERTY(QString kundenUnterschrift READ kundenUnterschrift NOTIFY dokumentGeaendert)
    Q_PROPERTY(bool kundenUnterschriftGesetzt READ kundenUnterschriftGesetzt NOTIFY dokumentGeaendert)
    // The picture's address for the screen: a new signature is stored under the same name, so
    // the address carries how often it was signed, and the picture is read afresh.
    Q_PROPERTY(QUrl kundenUnterschriftBild READ kundenUnterschriftBild NOTIFY dokumentGeaendert)
    Q_PROPERTY(QStringList betreiberVorschlaege READ betreiberVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList prueferVorschlaege READ prueferVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList herstellerVorschlaege READ herstellerVorschlaege NOTIFY vorschlaegeChanged)
    // The function points in their groups: [{titel, punkte: [{schluessel, nummer, label}]}].
    Q_PROPERTY(QVariantList funktionsGruppen READ funktionsGruppen CONSTANT)
    Q_PROPERTY(QVariantList sicherheitsPunkte READ sicherheitsPunkte CONSTANT)

public:
    explicit ProtokollBearbeitung(Pruefprotokoll protokoll, QObject *parent = nullptr);

    const Pruefprotokoll &protokoll() const { return m_dokument; }

    QString titel() const { return m_dokument.bezeichnung(); }
    QStringList hindernisse() const override { return m_dokument.freigabeHindernisse(); }
    QString antriebUntertitel() const;
    int funktionErledigt() const;
    int funktionGesamt() const;
    QString datum() const;
    QString kundenUnterschrift() const;
    bool kundenUnterschriftGesetzt() const { return m_dokument.unterschriftKundePfad.has_value(); }
    QUrl kundenUnterschriftBild() const;
    QStringList betreiberVorschlaege() const { return m_betreiber; }
    QStringList prueferVorschlaege() const { return m_pruefer; }
    QStringList herstellerVorschlaege() const { return m_hersteller; }
    QVariantList funktionsGruppen() const;
    QVariantList sicherheitsPunkte() const;

    // "alle erledigt" of one function group (by its index) or of the safety points.
    Q_INVOKABLE void gruppeErledigt(int gruppe);
    Q_INVOKABLE void sicherheitErledigt();
    // "yyyy-MM-dd" from the date row; time of day midnight.
    Q_INVOKABLE void datumSetzen(const QString &isoDatum);

    // The customer's signature.
    Q_INVOKABLE void unterschreiben();
    Q_INVOKABLE void unterschriftEntfernen();

Q_SIGNALS:
    void vorschlaegeChanged();

protected:
    const TextMap &stammdaten() const override { return m_dokument.stammdatenZusatz; }
    DiktatZiel diktatZiel() override { return DiktatZiel::protokoll(m_dokument); }
    UebernahmeErgebnis uebernehmen(const NameplateExtraction &bestaetigt) override;
    QCoro::Task<void> uebernahmeMelden(UebernahmeErgebnis ergebnis) override;
    QCoro::Task<void> beschriftungErfragen(QString anlageId) override;
    QString vorschauBildschirm() const override;
    QVariantMap vorschauEigenschaften() const override;
    QCoro::Task<void> vorschlaegeLaden(vorschlaege::Liste eintraege) override;

private:
    QCoro::Task<void> kundeUnterschreibt();

    QStringList m_betreiber;
    QStringList m_pruefer;
    QStringList m_hersteller;
    int m_unterschriftFassung = 0;

    DokumentInhalt &inhalt() override { return m_inhalt; }
    const DokumentInhalt &inhalt() const override { return m_inhalt; }

    DokumentInhaltVon<Pruefprotokoll, ProtokollRepository> m_inhalt;
    Pruefprotokoll &m_dokument = m_inhalt.dokument;
};

} // namespace ostrel
