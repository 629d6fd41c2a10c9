/*
 * Supplies the report side of the PDF preview: it reads the chosen inspection reports and the two
 * images, then hands them to the base class, which decides when to compose. A new choice of ids
 * leads through the base to ladeAb, whose detached coroutine collects everything in a local
 * Geladen and stores it in the model in one step at the end. From then on wunsch describes the
 * wanted document as a key and erzeugen builds it from the same members. The load number ties the
 * two halves together, since a reading that returns with an outdated one is dropped.
 */
#include "protokoll_vorschau.h"

#include "data/dokument_liste.h"
#include "data/protokoll_repository.h"
#include "pdf/pruefprotokoll_pdf.h"

#include <algorithm>
#include <exception>
#include <variant>

namespace ostrel {

ProtokollVorschau::ProtokollVorschau(QObject *parent) : PdfVorschau(QStringLiteral("protokoll_"), parent) {}

void ProtokollVorschau::setProtokollIds(const QStringList &ids)
{
    // waehlen has already begun the reading when the signal goes out. A first choice of an empty
    // list reads as well but returns false, as the property has not changed.
    if (waehlen(m_ids, ids))
        Q_EMIT protokollIdsChanged();
}

void ProtokollVorschau::ladeAb(quint64 lauf)
{
    // The task is not kept: a QCoro task starts at once and runs on without its handle. Ids and
    // load number go in by value, so a later choice can't alter a reading under way.
    ladeFuer(QPointer<ProtokollVorschau>(this), lauf, m_ids);
}

QString ProtokollVorschau::titel() const
{
    if (m_ids.size() <= 1)
        return QStringLiteral("Prüfprotokoll");
    return QStringLiteral("Sammel-PDF (%1 Protokolle)").arg(m_ids.size());
}

QString ProtokollVorschau::unterschriftHinweis() const
{
    return unterschriftHinterlegt()
        ? QStringLiteral("Wird unter „Arbeiten durchgeführt von\" gesetzt.")
        : QStringLiteral("Keine Monteur-Unterschrift hinterlegt (Einstellungen, Unterschriften und Firmenstempel).");
}

QString ProtokollVorschau::stempelHinweis() const
{
    return stempelHinterlegt() ? QStringLiteral("Rechts neben der Monteur-Unterschrift.")
                               : QStringLiteral("Kein Stempel hinterlegt (Einstellungen, Unterschriften und Firmenstempel).");
}

QString ProtokollVorschau::dateiname() const
{
    return PruefprotokollPdf::dateiname(m_protokolle);
}

QString ProtokollVorschau::wunsch() const
{
    // An empty key tells the base that there is nothing to compose.
    if (!geladen() || m_protokolle.empty())
        return QString();
    qint64 zuletzt = 0;
    for (const Pruefprotokoll &p : m_protokolle)
        zuletzt = std::max(zuletzt, p.geaendertAm.mikrosSeitEpoche());
    // For load 2 with the signature counting, the stamp not, and a latest change at 1700, the key
    // is "2|1|0|1700".
    return QStringLiteral("%1|%2|%3|%4").arg(lauf()).arg(unterschriftZaehlt()).arg(stempelZaehlt()).arg(zuletzt);
}

QCoro::Task<QByteArray> ProtokollVorschau::erzeugen() const
{
    return PruefprotokollPdf::erzeugeSammlung(m_protokolle, stempelZaehlt() ? bild(UnterschriftRolle::stempel) : std::nullopt,
                                              unterschriftZaehlt() ? bild(UnterschriftRolle::monteur) : std::nullopt);
}

QCoro::Task<void> ProtokollVorschau::ladeFuer(QPointer<ProtokollVorschau> self, quint64 lauf, QStringList ids)
{
    Geladen geladen;
    try {
        if (ids.isEmpty()) {
            geladen.fehler = QStringLiteral("Es ist kein Prüfprotokoll gewählt.");
        } else if (ids.size() == 1) {
            const auto dokument = co_await DokumentListe::finden(ids.constFirst());
            if (dokument && std::holds_alternative<Pruefprotokoll>(*dokument))
                geladen.protokolle.push_back(std::get<Pruefprotokoll>(*dokument));
        } else {
            // One reading of the store for a whole series, in the order of the ids.
            ProtokollRepository ablage;
            std::vector<Pruefprotokoll> alle = co_await ablage.alle();
            for (const QString &id : ids) {
                auto it = std::find_if(alle.begin(), alle.end(), [&id](const Pruefprotokoll &p) { return p.id == id; });
                // Stopping at the first gap keeps the list a gapless prefix of the ids; the lookup
                // of the missing id below relies on that.
                if (it == alle.end())
                    break;
                // Copied rather than moved, so that an id listed twice finds its report intact the
                // second time.
                geladen.protokolle.push_back(*it);
            }
        }
        if (!ids.isEmpty() && geladen.protokolle.size() < std::size_t(ids.size())) {
            // The number of reports found is the index of the first missing id: of A, B, C with B
            // absent, one was found and ids.at(1) is B. A single id that belongs to another kind
            // of document ends here too, with index 0.
            const QString fehlt = ids.at(qsizetype(geladen.protokolle.size()));
            geladen.protokolle.clear();
            geladen.fehler = QStringLiteral("Das Prüfprotokoll „%1“ wurde nicht gefunden.").arg(fehlt);
        }
    } catch (const std::exception &fehler) {
        geladen.protokolle.clear();
        geladen.fehler = QStringLiteral("Die Prüfprotokolle lassen sich nicht lesen: %1").arg(meldungVon(fehler));
    }

    // A report takes the fitter's signature only.
    const std::vector<UnterschriftRolle> rollen{UnterschriftRolle::monteur, UnterschriftRolle::stempel};
    // Read even when the reports failed, because the switches and their hints depend on the images
    // alone.
    geladen.bilder = co_await bilderLaden(rollen);

    // Checked after the last suspension, as the model may have gone or begun another load during
    // any of them.
    if (!self || self->lauf() != lauf)
        co_return;
    self->uebernehmen(std::move(geladen));
}

void ProtokollVorschau::uebernehmen(Geladen geladen)
{
    // The reports must be in place before geladenMit, which announces the load and has the wish
    // composed from them.
    m_protokolle = std::move(geladen.protokolle);
    geladenMit(std::move(geladen.bilder), geladen.fehler);
}

} // namespace ostrel
