/*
 * Keeps one logbook while it is being edited and offers its values, suggestions and reports to the
 * screen. Edits write to m_dokument, a reference into m_inhalt, so the base class and this one
 * work on the same object. The dialogs are requested by signals: the coroutines emit and end at
 * once, and a caption comes back through a separate call. The form fit is measured on first demand
 * and kept until dokumentGeaendert.
 */
#include "pruefbuch_bearbeitung.h"

#include "data/dokument_liste.h"
#include "data/vorschlaege.h"
#include "fenster/bildschirme.h"
#include "pdf/feld_positionen.h"
#include "pdf/formular_passung.h"

namespace ostrel {

namespace {

QString tag(const std::optional<Zeitpunkt> &zeitpunkt)
{
    return zeitpunkt ? zeitpunkt->datum().toString(Qt::ISODate) : QString();
}

// The heading carries a %1 that becomes the number of names, so three names give "(3)". The
// closing text follows the joined names directly and therefore begins with its own comma.
QVariantMap berichtTeil(const QString &ueberschrift, const QStringList &namen, const QString &nachsatz = QString())
{
    return {{QStringLiteral("ueberschrift"), ueberschrift.arg(namen.size())},
            {QStringLiteral("text"), namen.join(QStringLiteral(", ")) + nachsatz}};
}

} // namespace

QVariantList uebernahmeBericht(const UebernahmeErgebnis &ergebnis)
{
    QVariantList teile;
    if (!ergebnis.uebernommen.isEmpty())
        teile << berichtTeil(QStringLiteral("Ins Prüfbuch geschrieben (%1):"), ergebnis.uebernommen);
    if (!ergebnis.ohneFormularfeld.isEmpty())
        teile << berichtTeil(QStringLiteral("Nur in den Stammdaten (%1):"), ergebnis.ohneFormularfeld,
                             QStringLiteral(", diese Angaben haben im Formular kein Feld, bleiben aber erhalten."));
    if (!ergebnis.nichtUebernommen.isEmpty())
        teile << berichtTeil(QStringLiteral("Nicht übernommen (%1):"), ergebnis.nichtUebernommen,
                             QStringLiteral(", entweder nicht bestätigt oder im Prüfbuch bereits ausgefüllt."));
    return teile;
}

// The base class is initialised first, so the id is read before the logbook is moved into
// m_inhalt.
PruefbuchBearbeitung::PruefbuchBearbeitung(Pruefbuch pruefbuch, QObject *parent)
    : DokumentBearbeitung(pruefbuch.id, parent), m_inhalt(std::move(pruefbuch))
{
    felderAktualisieren();
    // Connected here so that it runs before slots connected later: whoever asks passtNicht in
    // answer to the signal then gets a new measurement.
    connect(this, &DokumentBearbeitung::dokumentGeaendert, this, [this] { m_passtNicht.reset(); });
    starten();
}

QStringList PruefbuchBearbeitung::passtNicht() const
{
    if (!m_passtNicht)
        m_passtNicht = FormularPassung::abgeschnitten(m_dokument, FeldPositionen::aktuell());
    return *m_passtNicht;
}

QString PruefbuchBearbeitung::titel() const
{
    // A name of spaces alone counts as none.
    const QString bezeichnung = m_dokument.anlage.bezeichnung.trimmed();
    return bezeichnung.isEmpty() ? QStringLiteral("Neues Prüfbuch") : bezeichnung;
}

QVariantList PruefbuchBearbeitung::pruefnachweise() const
{
    QVariantList liste;
    // Headings count from 1, while nachweisEntfernen takes an index from 0: "Prüfung 1" is index
    // 0.
    int position = 0;
    for (const Pruefnachweis &n : m_dokument.pruefnachweise) {
        ++position;
        liste << QVariantMap{
            {QStringLiteral("ueberschrift"), QStringLiteral("Prüfung %1, %2").arg(position).arg(n.datum.datumText())},
            {QStringLiteral("datum"), tag(n.datum)},
            {QStringLiteral("massnahmen"), n.massnahmen},
            {QStringLiteral("pruefer"), n.pruefer},
            {QStringLiteral("firmenbezeichnung"), n.firmenbezeichnung},
            {QStringLiteral("maengelBeseitigtAm"), tag(n.maengelBeseitigtAm)},
        };
    }
    return liste;
}

void PruefbuchBearbeitung::nachweisHinzufuegen()
{
    m_dokument.pruefnachweise.push_back(DokumentListe::neuerPruefnachweis());
    geaendert();
}

void PruefbuchBearbeitung::nachweisEntfernen(int index)
{
    auto &liste = m_dokument.pruefnachweise;
    // An index outside the list changes nothing and reports no change. After a removal the later
    // entries move up, and pruefnachweise numbers them anew.
    if (index < 0 || std::size_t(index) >= liste.size())
        return;
    liste.erase(liste.begin() + index);
    geaendert();
}

void PruefbuchBearbeitung::beschriftungSetzen(const QString &anlageId, const QString &text)
{
    beschriftungUebernehmen(anlageId, text);
}

UebernahmeErgebnis PruefbuchBearbeitung::uebernehmen(const NameplateExtraction &bestaetigt)
{
    // Both calls write to the same document, but the report comes from the first alone. geaendert
    // is not called here, unlike in the methods that edit the inspection entries.
    UebernahmeErgebnis ergebnis = Uebernahme::inPruefbuch(bestaetigt, m_dokument);
    Uebernahme::stammdatenErgaenzen(bestaetigt, m_dokument);
    return ergebnis;
}

QCoro::Task<void> PruefbuchBearbeitung::uebernahmeMelden(UebernahmeErgebnis ergebnis)
{
    Q_EMIT uebernahmeBerichtGewuenscht(uebernahmeBericht(ergebnis));
    co_return;
}

QCoro::Task<void> PruefbuchBearbeitung::beschriftungErfragen(QString anlageId)
{
    // The dialog starts with an empty text; the answer arrives through beschriftungSetzen.
    Q_EMIT beschriftungGewuenscht(anlageId, QString());
    co_return;
}

QString PruefbuchBearbeitung::vorschauBildschirm() const
{
    return bildschirme::pruefbuchVorschau;
}

QVariantMap PruefbuchBearbeitung::vorschauEigenschaften() const
{
    return {{QStringLiteral("pruefbuchId"), m_dokument.id}};
}

QCoro::Task<void> PruefbuchBearbeitung::vorschlaegeLaden(vorschlaege::Liste eintraege)
{
    // Taken before waiting, since the object may be destroyed before the lists are ready.
    QPointer<PruefbuchBearbeitung> self(this);
    // From the logbooks only; the one being edited counts with its stored state.
    std::vector<vorschlaege::Sammler> sammler{
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::pruefbuch)
                werte << e.betreiber;
        },
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::pruefbuch)
                werte << e.betriebsort;
        },
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::pruefbuch)
                werte << e.hersteller;
        },
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::pruefbuch)
                werte << e.typ;
        },
    };
    const std::vector<QStringList> listen = co_await vorschlaege::ausEintraegen(std::move(eintraege), std::move(sammler));
    if (!self)
        co_return;
    // The indices follow the order of the collectors above, so a collector inserted in the middle
    // would shift the lists to the wrong fields.
    m_betreiber = listen[0];
    m_betriebsort = listen[1];
    m_hersteller = listen[2];
    m_typ = listen[3];
    Q_EMIT vorschlaegeChanged();
}

} // namespace ostrel
