/*
 * Builds the text key by which reports and logbooks are grouped into doors, and finds the newest
 * valid inspection date. Both public key functions pick three texts from their document and pass
 * them, with its id, to the one private builder.
 */
#include "tor.h"

#include "util/suchtext.h"

#include <algorithm>

namespace ostrel::tor {

namespace {

QString schluessel(Formular formular, const QString &id, const QString &betreiber, const QString &ort, const QString &bezeichnung)
{
    const QString teile[] = {suchtext::gefaltet(betreiber), suchtext::gefaltet(ort), suchtext::gefaltet(bezeichnung)};
    // The letter keeps a report and a logbook with equal texts apart; the character after it, #
    // before an id or | before texts, separates the two kinds of key.
    const QChar form = formular == Formular::pruefbuch ? u'b' : u'p';
    if (std::all_of(std::begin(teile), std::end(teile), [](const QString &t) { return t.isEmpty(); }))
        return form + QStringLiteral("#") + id;
    // The unit separator cannot occur in a folded text: no part runs into the next.
    return form + u'|' + teile[0] + u'\x1f' + teile[1] + u'\x1f' + teile[2];
}

} // namespace

QString schluessel(const Pruefprotokoll &p)
{
    return schluessel(Formular::protokoll, p.id, p.betreiberName, p.betreiberStrasse + u' ' + p.betreiberOrt, p.torAnzeige());
}

QString schluessel(const Pruefbuch &b)
{
    return schluessel(Formular::pruefbuch, b.id, b.betreiber, b.betriebsort, b.anlage.bezeichnung);
}

std::optional<QDate> zuletztGeprueft(const Pruefprotokoll &p)
{
    const QDate datum = p.datum.datum();
    return datum.isValid() ? std::optional<QDate>(datum) : std::nullopt;
}

std::optional<QDate> zuletztGeprueft(const Pruefbuch &b)
{
    std::optional<QDate> neuester;
    for (const Pruefnachweis &n : b.pruefnachweise) {
        const QDate datum = n.datum.datum();
        // Entries may stand in any order; without a valid date the result stays empty.
        if (datum.isValid() && (!neuester || datum > *neuester))
            neuester = datum;
    }
    return neuester;
}

} // namespace ostrel::tor
