/*
 * Supplies the logbook side of the PDF preview and follows the preparation of the form template
 * while a document is being composed. Choosing an id or returning from a menu screen starts a
 * reading, which fills a local Geladen and enters the model only if its load number is still
 * current. The base class then compares the key from wunsch and calls erzeugen for the full
 * document. Meanwhile a timer, running only while the base is at work, polls the template's page
 * count, updates the progress text and may ask for a first look. Both kinds of document take their
 * images from eingesetzt, so they follow the switches alike.
 */
#include "pruefbuch_vorschau.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "data/dokument_liste.h"
#include "pdf/pruefbuch_pdf.h"
#include "util/anzahl_text.h"

#include <exception>
#include <variant>

namespace ostrel {

PruefbuchVorschau::PruefbuchVorschau(QObject *parent) : PdfVorschau(QStringLiteral("pruefbuch_"), parent)
{
    // The template is rendered on a worker shared by every caller, which reports nothing by
    // itself: its count is read a few times a second while a document is on its way.
    m_beobachter.setInterval(150);
    connect(&m_beobachter, &QTimer::timeout, this, &PruefbuchVorschau::aufbereitungLesen);
    connect(this, &PdfVorschau::arbeitetChanged, this, &PruefbuchVorschau::beobachten);
    // Takes over pages already prepared before this model existed. No first look can come of it,
    // as nothing is being composed yet.
    aufbereitungLesen();
}

void PruefbuchVorschau::beobachten()
{
    // Read at both ends of a composition: at the start the text needn't wait for the first tick,
    // and at the end the final count would be missed once the timer stops.
    aufbereitungLesen();
    if (arbeitet())
        m_beobachter.start();
    else
        m_beobachter.stop();
}

void PruefbuchVorschau::aufbereitungLesen()
{
    const pdf::PruefbuchVorlage::Aufbereitung stand = pdf::PruefbuchVorlage::aufbereitung();
    if (stand.fertig != m_vorlageFertig || stand.gesamt != m_vorlageSeiten) {
        m_vorlageFertig = stand.fertig;
        m_vorlageSeiten = stand.gesamt;
        Q_EMIT aufbereitungChanged();
    }
    // Outside the comparison on purpose: the wish can change, or the logbook arrive, while the
    // page count stands still.
    vorabWennMoeglich();
}

// Only while the template is incomplete, which is the first document of a process; once for each
// wish, so that a switch turned meanwhile shows in the first look too.
void PruefbuchVorschau::vorabWennMoeglich()
{
    // With a template of 10 pages a first look is possible at counts 1 to 9; at 0 there is no page
    // to show, at 10 the full document no longer waits for the template. The 0 of 0 of an unopened
    // template fails the same test.
    if (!arbeitet() || !m_pruefbuch || m_vorlageFertig < 1 || m_vorlageFertig >= m_vorlageSeiten)
        return;
    const QString gewuenscht = wunsch();
    if (gewuenscht == m_vorabFuer)
        return;
    // Noted before the request, so that the next tick doesn't ask for the same wish again.
    m_vorabFuer = gewuenscht;
    const Eingesetzt e = eingesetzt();
    vorabZeigen(PruefbuchPdf::erzeugeVorab(*m_pruefbuch, m_kalibrierung, e.stempel, e.betreiber, e.monteur));
}

QString PruefbuchVorschau::arbeitetText() const
{
    if (m_vorlageSeiten <= 0)
        return QStringLiteral("Vorlage wird aufbereitet …");
    // The page named is the one in progress, not the last one done: with 3 of 12 ready it says
    // "Seite 4 von 12".
    if (m_vorlageFertig < m_vorlageSeiten)
        return QStringLiteral("Seite %1 von %2 wird aufbereitet").arg(m_vorlageFertig + 1).arg(m_vorlageSeiten);
    return QStringLiteral("PDF wird zusammengestellt …");
}

void PruefbuchVorschau::setPruefbuchId(const QString &id)
{
    if (waehlen(m_id, id))
        Q_EMIT pruefbuchIdChanged();
}

void PruefbuchVorschau::ladeAb(quint64 lauf)
{
    // The coroutine gets its own copy of the id and a guarded pointer, as it outlives this call
    // and perhaps the model.
    ladeFuer(QPointer<PruefbuchVorschau>(this), lauf, m_id);
}

QString PruefbuchVorschau::entwurf() const
{
    if (!m_pruefbuch)
        return QString();
    const qsizetype fehlt = m_pruefbuch->freigabeHindernisse().size();
    if (fehlt == 0)
        return QString();
    // Two whole sentences are needed because noun and verb both change with the number: "1
    // Pflichtangabe fehlt", "2 Pflichtangaben fehlen".
    return mitAnzahl(fehlt, QStringLiteral("Entwurf, %1 Pflichtangabe fehlt noch. Das Dokument ist noch nicht freigegeben."),
                     QStringLiteral("Entwurf, %1 Pflichtangaben fehlen noch. Das Dokument ist noch nicht freigegeben."));
}

QString PruefbuchVorschau::unterschriftHinweis() const
{
    return unterschriftHinterlegt() ? QStringLiteral("Setzt die hinterlegten Unterschriften auf die Seiten 5 und 7.")
                                    : QStringLiteral("Keine Unterschrift hinterlegt, über das Menü oben rechts erfassen.");
}

QString PruefbuchVorschau::stempelHinweis() const
{
    return stempelHinterlegt()
        ? QStringLiteral("Neben die Monteur-Unterschrift auf den Seiten 5 und 7. Position im Positions-Editor anpassbar.")
        : QStringLiteral("Kein Stempel hinterlegt (Menü oben rechts, Unterschriften und Stempel).");
}

void PruefbuchVorschau::setKalibrierung(bool ein)
{
    if (ein == m_kalibrierung)
        return;
    m_kalibrierung = ein;
    Q_EMIT kalibrierungChanged();
    // Must follow the assignment, as the flag is part of the wish that bauen looks at. Before a
    // logbook is loaded the wish is empty and nothing is composed.
    bauen();
}

QString PruefbuchVorschau::dateiname() const
{
    return m_pruefbuch ? PruefbuchPdf::dateiname(*m_pruefbuch) : QString();
}

// The loading is part of the wish: after the menu's screens the document is composed afresh even
// when nothing the switches say has changed, since positions or images may have.
QString PruefbuchVorschau::wunsch() const
{
    if (!geladen() || !m_pruefbuch)
        return QString();
    // Load 3 without calibration, with signatures counting and no stamp, gives "3|0|1|0". Whatever
    // else comes to influence the document between two loads has to join this key, or a change of
    // it would not lead to a new composition.
    return QStringLiteral("%1|%2|%3|%4").arg(lauf()).arg(m_kalibrierung).arg(unterschriftZaehlt()).arg(stempelZaehlt());
}

PruefbuchVorschau::Eingesetzt PruefbuchVorschau::eingesetzt() const
{
    // One switch governs both signatures and counts as soon as either is stored, so bild is also
    // asked for a role that may have no image.
    const bool unterschriften = unterschriftZaehlt();
    return {stempelZaehlt() ? bild(UnterschriftRolle::stempel) : std::nullopt,
            unterschriften ? bild(UnterschriftRolle::betreiber) : std::nullopt,
            unterschriften ? bild(UnterschriftRolle::monteur) : std::nullopt};
}

QCoro::Task<QByteArray> PruefbuchVorschau::erzeugen() const
{
    const Eingesetzt e = eingesetzt();
    // Dereferences the logbook unchecked: call this only while wunsch is not empty, which implies
    // that one is loaded.
    return PruefbuchPdf::erzeuge(*m_pruefbuch, m_kalibrierung, e.stempel, e.betreiber, e.monteur);
}

QCoro::Task<void> PruefbuchVorschau::ladeFuer(QPointer<PruefbuchVorschau> self, quint64 lauf, QString id)
{
    Geladen geladen;
    try {
        if (id.isEmpty()) {
            geladen.fehler = QStringLiteral("Es ist kein Prüfbuch gewählt.");
        } else {
            const auto dokument = co_await DokumentListe::finden(id);
            // An id that belongs to another kind of document is reported like one that doesn't
            // exist.
            if (dokument && std::holds_alternative<Pruefbuch>(*dokument))
                geladen.pruefbuch = std::get<Pruefbuch>(*dokument);
            else
                geladen.fehler = QStringLiteral("Das Prüfbuch „%1“ wurde nicht gefunden.").arg(id);
        }
    } catch (const std::exception &fehler) {
        geladen.pruefbuch.reset();
        geladen.fehler = QStringLiteral("Das Prüfbuch lässt sich nicht lesen: %1").arg(meldungVon(fehler));
    }

    const std::vector<UnterschriftRolle> rollen{UnterschriftRolle::monteur, UnterschriftRolle::betreiber,
                                                UnterschriftRolle::stempel};
    // Outside the try block and reached after a failure too, so that the switches show what is
    // stored even without a logbook.
    geladen.bilder = co_await bilderLaden(rollen);

    // A reading for load 2 that returns after load 3 has begun is dropped here, so a slow store
    // can't put an earlier logbook over the newer choice.
    if (!self || self->lauf() != lauf)
        co_return;
    self->uebernehmen(std::move(geladen));
}

void PruefbuchVorschau::uebernehmen(Geladen geladen)
{
    // Set before geladenMit, since the file name, the draft sentence and the wish are all derived
    // from the logbook once the load is announced.
    m_pruefbuch = std::move(geladen.pruefbuch);
    geladenMit(std::move(geladen.bilder), geladen.fehler);
}

void PruefbuchVorschau::felderVerschieben()
{
    oeffnen(bildschirme::positionen);
}

void PruefbuchVorschau::unterschriftenUndStempel()
{
    oeffnen(bildschirme::unterschriften);
}

void PruefbuchVorschau::oeffnen(const QString &bildschirm)
{
    // Reading again gives the load a new number and thereby a new wish, so the document is
    // composed anew even if the same logbook and switches come back.
    Navigation::instanz().einmalZeigen(this, m_imMenue, bildschirm, [this] { laden(); });
}

} // namespace ostrel
