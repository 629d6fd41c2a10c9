/*
 * Supplies what is particular to inspection reports on top of DokumentBearbeitung: suggestion
 * lists, check points for the screen, values taken from a nameplate, and the customer's signature.
 * Ticking points, setting the date and changing the signature write into m_dokument first and then
 * call geaendert(). Methods that use members after waiting for a dialog or a file hold a QPointer
 * to this object and test it first, since the editor may be closed meanwhile.
 */
#include "protokoll_bearbeitung.h"

#include "data/vorschlaege.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "data/datenordner.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "domain/pruefprotokoll_katalog.h"
#include "util/fehler_text.h"

#include <QFileInfo>

namespace ostrel {

namespace {

// The map is a sequence of pairs, so it is searched from the front. A known key is set in place
// and keeps its position; a missing one is appended, which avoids duplicates.
void abhaken(HakenMap &punkte, const QString &schluessel)
{
    for (auto &[k, wert] : punkte) {
        if (k == schluessel) {
            wert = true;
            return;
        }
    }
    punkte.emplace_back(schluessel, true);
}

} // namespace

// The base is initialised before the members, so protokoll.id is read before the move takes the
// report's contents.
ProtokollBearbeitung::ProtokollBearbeitung(Pruefprotokoll protokoll, QObject *parent)
    : DokumentBearbeitung(protokoll.id, parent), m_inhalt(std::move(protokoll))
{
    felderAktualisieren();
    starten();
}

QCoro::Task<void> ProtokollBearbeitung::vorschlaegeLaden(vorschlaege::Liste eintraege)
{
    QPointer<ProtokollBearbeitung> self(this);
    // Operators and makers of every document, inspectors and drive makers of the reports; the
    // report being edited counts with its stored state.
    std::vector<vorschlaege::Sammler> sammler{
        [](const DokumentEintrag &e, QStringList &werte) { werte << e.betreiber; },
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::protokoll)
                werte << e.pruefer;
        },
        [](const DokumentEintrag &e, QStringList &werte) {
            werte << e.hersteller;
            if (e.formular == Formular::protokoll)
                werte << e.antriebHersteller;
        },
    };
    const std::vector<QStringList> listen = co_await vorschlaege::ausEintraegen(std::move(eintraege), std::move(sammler));
    if (!self)
        co_return;
    // The results come in the order of the collectors above: operators, inspectors, makers.
    // Reordering one side means reordering the other.
    m_betreiber = listen[0];
    m_pruefer = listen[1];
    m_hersteller = listen[2];
    Q_EMIT vorschlaegeChanged();
}

QString ProtokollBearbeitung::antriebUntertitel() const
{
    const QString typ = m_dokument.antriebTyp.trimmed();
    // The type decides: a maker without a type still shows the general hint.
    if (typ.isEmpty())
        return QStringLiteral("Hersteller, Typ, Spannungen");
    // The outer trim removes the leading space left by an empty maker, so a type alone appears as
    // just the type.
    return (m_dokument.antriebHersteller.trimmed() + u' ' + typ).trimmed();
}

int ProtokollBearbeitung::funktionErledigt() const
{
    int n = 0;
    // Points can be present with the value false, so the size of the map would count too many.
    for (const auto &[schluessel, wert] : m_dokument.funktion)
        n += wert ? 1 : 0;
    return n;
}

int ProtokollBearbeitung::funktionGesamt() const
{
    // Taken from the catalogue, not from the report, so points without an entry in the report
    // count towards the total as well.
    return int(PruefprotokollKatalog::alleFunktionspunkte().size());
}

QString ProtokollBearbeitung::datum() const
{
    return m_dokument.datum.datum().toString(Qt::ISODate);
}

QString ProtokollBearbeitung::kundenUnterschrift() const
{
    if (!m_dokument.unterschriftKundePfad)
        return {};
    const QString datei = Datenordner::aufloesen(*m_dokument.unterschriftKundePfad);
    // A path whose file is gone is treated like no signature, so callers never get a name they
    // cannot open for lack of a file.
    return !datei.isEmpty() && QFileInfo::exists(datei) ? datei : QString();
}

QUrl ProtokollBearbeitung::kundenUnterschriftBild() const
{
    const QString datei = kundenUnterschrift();
    if (datei.isEmpty())
        return {};
    QUrl url = QUrl::fromLocalFile(datei);
    // QML caches pictures by URL. The counter gives each newly saved signature a different URL, so
    // the old drawing is not shown again when the file name stays the same.
    url.setQuery(QStringLiteral("fassung=%1").arg(m_unterschriftFassung));
    return url;
}

QVariantList ProtokollBearbeitung::funktionsGruppen() const
{
    QVariantList gruppen;
    for (const Pruefgruppe &g : PruefprotokollKatalog::funktionsGruppen()) {
        QVariantList punkte;
        for (const Pruefpunkt &p : g.punkte)
            punkte << QVariantMap{{QStringLiteral("schluessel"), p.schluessel},
                                  {QStringLiteral("nummer"), p.nummer},
                                  {QStringLiteral("label"), p.label}};
        // Groups keep the catalogue's order; a group's place in this list is the index
        // gruppeErledigt expects.
        gruppen << QVariantMap{{QStringLiteral("titel"), g.titel}, {QStringLiteral("punkte"), punkte}};
    }
    return gruppen;
}

QVariantList ProtokollBearbeitung::sicherheitsPunkte() const
{
    QVariantList punkte;
    for (const Pruefpunkt &p : PruefprotokollKatalog::sicherheitsPunkte())
        punkte << QVariantMap{{QStringLiteral("schluessel"), p.schluessel},
                              {QStringLiteral("nummer"), p.nummer},
                              {QStringLiteral("label"), p.label}};
    return punkte;
}

void ProtokollBearbeitung::gruppeErledigt(int gruppe)
{
    const auto &gruppen = PruefprotokollKatalog::funktionsGruppen();
    // An index outside the catalogue changes nothing and reports no change.
    if (gruppe < 0 || gruppe >= int(gruppen.size()))
        return;
    for (const Pruefpunkt &p : gruppen[std::size_t(gruppe)].punkte)
        abhaken(m_dokument.funktion, p.schluessel);
    // Reported once for the whole group, after its last point is ticked.
    geaendert();
}

void ProtokollBearbeitung::sicherheitErledigt()
{
    for (const Pruefpunkt &p : PruefprotokollKatalog::sicherheitsPunkte())
        abhaken(m_dokument.sicherheit, p.schluessel);
    geaendert();
}

void ProtokollBearbeitung::datumSetzen(const QString &isoDatum)
{
    const QDate tag = QDate::fromString(isoDatum, Qt::ISODate);
    // Text that is no real calendar day, such as a thirtieth of February, leaves the stored date
    // as it was.
    if (!tag.isValid())
        return;
    m_dokument.datum = Zeitpunkt(tag, 0);
    geaendert();
}

UebernahmeErgebnis ProtokollBearbeitung::uebernehmen(const NameplateExtraction &bestaetigt)
{
    return Uebernahme::inProtokoll(bestaetigt, m_dokument);
}

QCoro::Task<void> ProtokollBearbeitung::uebernahmeMelden(UebernahmeErgebnis uebernahme)
{
    // One paragraph for each list that has entries, separated by blank lines; an empty list leaves
    // no heading behind.
    QStringList absaetze;
    if (!uebernahme.uebernommen.isEmpty())
        absaetze << QStringLiteral("Ins Protokoll: ") + uebernahme.uebernommen.join(QStringLiteral(", "));
    if (!uebernahme.ohneFormularfeld.isEmpty())
        absaetze << QStringLiteral("Nur Stammdaten: ") + uebernahme.ohneFormularfeld.join(QStringLiteral(", "));
    if (!uebernahme.nichtUebernommen.isEmpty())
        absaetze << QStringLiteral("Nicht übernommen: ") + uebernahme.nichtUebernommen.join(QStringLiteral(", "));
    const QStringList verstanden{QStringLiteral("Verstanden")};
    // The result was passed by value and no member is used after the wait, so no QPointer is
    // needed here.
    co_await Navigation::instanz().fragen(QStringLiteral("Werte übernommen"), absaetze.join(QStringLiteral("\n\n")), verstanden);
}

QCoro::Task<void> ProtokollBearbeitung::beschriftungErfragen(QString anlageId)
{
    QPointer<ProtokollBearbeitung> self(this);
    Navigation::Eingabe frage;
    frage.titel = QStringLiteral("Bildunterschrift");
    frage.hinweis = QStringLiteral("z. B. „Lichtschranke unten links defekt\"");
    frage.abbrechen = QStringLiteral("Später");
    const std::optional<QString> text = co_await Navigation::instanz().eingabe(frage);
    // No text means the question was put off, and the caption stays as it is. An empty text is an
    // answer and is passed on.
    if (self && text)
        beschriftungUebernehmen(anlageId, *text);
}

void ProtokollBearbeitung::unterschreiben()
{
    // Returns as soon as the drawing screen is waiting; the signature is stored later by the
    // coroutine.
    kundeUnterschreibt();
}

QCoro::Task<void> ProtokollBearbeitung::kundeUnterschreibt()
{
    QPointer<ProtokollBearbeitung> self(this);
    const QVariantMap eigenschaften{{QStringLiteral("rolle"), QStringLiteral("betreiber")}};
    const QVariant png = co_await Navigation::instanz().zeigen(bildschirme::unterschriftZeichnen, eigenschaften);
    // Leaving without a drawing gives no byte array or an empty one; a signature already in the
    // report then stays.
    if (!self || png.typeId() != QMetaType::QByteArray || png.toByteArray().isEmpty())
        co_return;
    try {
        FotoRepository fotoAblage;
        const QString pfad =
            co_await fotoAblage.anlageSpeichern(m_dokument.id, QStringLiteral("unterschrift_kunde"), png.toByteArray());
        // Saving is a second wait, so the object has to be tested again before the path is
        // entered.
        if (!self)
            co_return;
        m_dokument.unterschriftKundePfad = pfad;
        // Raised before geaendert(), so whoever reads the picture's URL in response already gets
        // the new one.
        ++m_unterschriftFassung;
        geaendert();
    } catch (const std::exception &e) {
        // Uses no member, so it also works when the editor was closed during the save.
        Navigation::instanz().melden(QStringLiteral("Die Unterschrift ließ sich nicht speichern: %1").arg(fehlerText(e)));
    }
}

void ProtokollBearbeitung::unterschriftEntfernen()
{
    // Only the reference leaves the report; no file is deleted here. The counter is not reset, so
    // the next signature still gets a fresh URL.
    m_dokument.unterschriftKundePfad.reset();
    geaendert();
}

QString ProtokollBearbeitung::vorschauBildschirm() const
{
    return bildschirme::protokollVorschau;
}

QVariantMap ProtokollBearbeitung::vorschauEigenschaften() const
{
    // The preview takes a list of ids, so the single report is passed as a list of one.
    return {{QStringLiteral("protokollIds"), QStringList{m_dokument.id}}};
}

} // namespace ostrel
