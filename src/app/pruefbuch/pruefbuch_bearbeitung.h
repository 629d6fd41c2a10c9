#pragma once

#include "dokument/dokument_bearbeitung.h"

#include "data/pruefbuch_repository.h"
#include "domain/pruefbuch.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ostrel {

// The logbook being filled in page by page: its values for the screen, what still stands against
// releasing it, the four suggestion lists, the inspection entries of page 6 and the dialogs that
// only the logbook screen draws itself (the caption of an attachment, the take-over report).
// Reading a nameplate, dictation, attachments and the PDF come from DokumentBearbeitung.
class PruefbuchBearbeitung : public ostrel::DokumentBearbeitung {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wird beim Öffnen eines Prüfbuchs angelegt.")
    // The door's name, or "Neues Prüfbuch" while it has none.
    Q_PROPERTY(QString titel READ titel NOTIFY dokumentGeaendert)
    // The inspection entries in list order, each {ueberschrift, datum, massnahmen, pruefer,
    // firmenbezeichnung, maengelBeseitigtAm}; the dates as "yyyy-MM-dd", empty for none.
    Q_PROPERTY(QVariantList pruefnachweise READ pruefnachweise NOTIFY dokumentGeaendert)
    // Page 11 asks for the second firm only for a drive on a door of another maker.
    Q_PROPERTY(bool betrifftFremdtor READ betrifftFremdtor NOTIFY dokumentGeaendert)
    // The inspection entry the screen opens at, -1 for none: a follow-up inspection's new entry.
    Q_PROPERTY(int zielNachweis READ zielNachweis CONSTANT)
    Q_PROPERTY(QStringList betreiberVorschlaege READ betreiberVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList betriebsortVorschlaege READ betriebsortVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList herstellerVorschlaege READ herstellerVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList typVorschlaege READ typVorschlaege NOTIFY vorschlaegeChanged)

public:
    explicit PruefbuchBearbeitung(Pruefbuch pruefbuch, QObject *parent = nullptr);

    const Pruefbuch &pruefbuch() const { return m_dokument; }

    QString titel() const;
    QStringList hindernisse() const override { return m_dokument.freigabeHindernisse(); }
    QVariantList pruefnachweise() const;
    bool betrifftFremdtor() const { return m_dokument.konformitaet.betrifftFremdtor(); }
    int zielNachweis() const { return m_zielNachweis; }
    // Before the screen is shown.
    void setzeZielNachweis(int nachweis) { m_zielNachweis = nachweis; }
    QStringList betreiberVorschlaege() const { return m_betreiber; }
    QStringList betriebsortVorschlaege() const { return m_betriebsort; }
    QStringList herstellerVorschlaege() const { return m_hersteller; }
    QStringList typVorschlaege() const { return m_typ; }
    QStringList passtNicht() const override;

    // "Prüfnachweis hinzufügen": a new entry dated now; the delete icon of an entry's card.
    Q_INVOKABLE void nachweisHinzufuegen();
    Q_INVOKABLE void nachweisEntfernen(int index);
    // The caption dialog's "Übernehmen": the trimmed text becomes the caption.
    Q_INVOKABLE void beschriftungSetzen(const QString &anlageId, const QString &text);

Q_SIGNALS:
    void vorschlaegeChanged();
    // The screen opens its caption dialog for this attachment, holding `text`.
    void beschriftungGewuenscht(const QString &anlageId, const QString &text);
    // The screen shows where the values of a take-over went: each part {ueberschrift, text}.
    void uebernahmeBerichtGewuenscht(const QVariantList &teile);

protected:
    const TextMap &stammdaten() const override { return m_dokument.anlage.stammdatenZusatz; }
    DiktatZiel diktatZiel() override { return DiktatZiel::pruefbuch(m_dokument); }
    UebernahmeErgebnis uebernehmen(const NameplateExtraction &bestaetigt) override;
    QCoro::Task<void> uebernahmeMelden(UebernahmeErgebnis ergebnis) override;
    QCoro::Task<void> beschriftungErfragen(QString anlageId) override;
    QString vorschauBildschirm() const override;
    QVariantMap vorschauEigenschaften() const override;
    QCoro::Task<void> vorschlaegeLaden(vorschlaege::Liste eintraege) override;

private:
    int m_zielNachweis = -1;
    QStringList m_betreiber;
    QStringList m_betriebsort;
    QStringList m_hersteller;
    QStringList m_typ;
    // Measured once per change, not once per row that asks.
    mutable std::optional<QStringList> m_passtNicht;

    DokumentInhalt &inhalt() override { return m_inhalt; }
    const DokumentInhalt &inhalt() const override { return m_inhalt; }

    DokumentInhaltVon<Pruefbuch, PruefbuchRepository> m_inhalt;
    Pruefbuch &m_dokument = m_inhalt.dokument;
};

// The parts of the take-over report of a logbook, each {ueberschrift, text}, leaving out empty
// lists.
QVariantList uebernahmeBericht(const UebernahmeErgebnis &ergebnis);

} // namespace ostrel
