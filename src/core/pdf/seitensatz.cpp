/*
 * Distributes blocks over pages first and paints them afterwards, because a footer needs the final
 * page count. Flowing and counting run through the same routine, so a count matches the pages
 * really made. Positions are fixed at layout time; painting replays the stored rectangles and adds
 * the footers, so it belongs after the last page has been added.
 */
#include "seitensatz.h"

#include <deque>

namespace ostrel::pdf {

namespace {

constexpr double toleranz = 0.01;

bool istLuecke(const ElementPtr &element)
{
    return dynamic_cast<const Luecke *>(element.get()) != nullptr;
}

} // namespace

double Seitensatz::fusszeilenHoehe(const Fusszeile &fusszeile) const
{
    if (!fusszeile)
        return 0;
    // Measured with three-digit numbers, as the real ones are not known yet, so that a footer that
    // wraps gets room for long page numbers too.
    const ElementPtr probe = fusszeile(999, 999);
    return probe ? probe->hoehe(m_format.inhaltsBreite()) : 0;
}

void Seitensatz::fliessenIn(std::vector<Seite> &seiten, const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile) const
{
    const double breite = m_format.inhaltsBreite();
    const double oben = m_format.rand.oben;
    const double boden = m_format.hoehe - m_format.rand.unten - fusszeilenHoehe(fusszeile);

    std::deque<ElementPtr> offen(bloecke.begin(), bloecke.end());
    // The first page exists before any block is placed, so an empty list still makes one page.
    seiten.push_back({{}, fusszeile});
    double y = oben;
    bool fortsetzung = false;
    auto neueSeite = [&] {
        seiten.push_back({{}, fusszeile});
        y = oben;
        fortsetzung = true;
    };

    while (!offen.empty()) {
        ElementPtr block = offen.front();
        offen.pop_front();
        // neueSeite can reallocate the vector and invalidate this reference, so every use of it
        // comes before that call.
        Seite &seite = seiten.back();
        // Several gaps in a row all vanish, as the page stays empty; one that opens the first page
        // is kept.
        if (fortsetzung && seite.inhalt.empty() && istLuecke(block))
            continue;
        const double h = block->hoehe(breite);
        if (y + h <= boden + toleranz) {
            seite.inhalt.push_back({block, {m_format.rand.links, y, breite, h}});
            y += h;
            continue;
        }
        // The rest returns to the front of the queue, which keeps the order, and may be split
        // again on the next page.
        if (auto geteilt = block->teile(breite, boden - y)) {
            const double h1 = geteilt->first->hoehe(breite);
            seite.inhalt.push_back({geteilt->first, {m_format.rand.links, y, breite, h1}});
            offen.push_front(geteilt->second);
            neueSeite();
            continue;
        }
        // Only a page that already holds something is left for a new one; moving on from an empty
        // page would repeat forever.
        if (!seite.inhalt.empty()) {
            offen.push_front(block);
            neueSeite();
            continue;
        }
        // Higher than a whole page and not to be split: shown as far as it goes.
        seite.inhalt.push_back({block, {m_format.rand.links, y, breite, boden - y}, true});
        if (!offen.empty())
            neueSeite();
    }
}

int Seitensatz::fliessen(const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile)
{
    const std::size_t vorher = m_seiten.size();
    fliessenIn(m_seiten, bloecke, fusszeile);
    return int(m_seiten.size() - vorher);
}

int Seitensatz::seitenFuer(const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile) const
{
    std::vector<Seite> probe;
    fliessenIn(probe, bloecke, fusszeile);
    return int(probe.size());
}

void Seitensatz::seite(ElementPtr inhalt, const Fusszeile &fusszeile)
{
    const double breite = m_format.inhaltsBreite();
    const double oben = m_format.rand.oben;
    const double boden = m_format.hoehe - m_format.rand.unten - fusszeilenHoehe(fusszeile);
    // Must be measured before the next line moves the element away.
    const bool zuHoch = inhalt->hoehe(breite) > boden - oben + toleranz;
    m_seiten.push_back({{{std::move(inhalt), {m_format.rand.links, oben, breite, boden - oben}, zuHoch}}, fusszeile});
}

void Seitensatz::zeichne(const std::function<Leinwand &(int seite)> &seiteBeginnen) const
{
    const int anzahl = int(m_seiten.size());
    const double breite = m_format.inhaltsBreite();
    for (int i = 0; i < anzahl; ++i) {
        const Seite &seite = m_seiten[std::size_t(i)];
        Leinwand &leinwand = seiteBeginnen(i + 1);
        for (const Platzierung &p : seite.inhalt) {
            if (p.beschneiden)
                leinwand.beschneiden(p.bereich);
            p.element->zeichne(leinwand, p.bereich);
            if (p.beschneiden)
                leinwand.aufheben();
        }
        if (seite.fusszeile) {
            if (const ElementPtr fuss = seite.fusszeile(i + 1, anzahl)) {
                // Measured again with the real numbers and set on the bottom margin.
                const double h = fuss->hoehe(breite);
                fuss->zeichne(leinwand, {m_format.rand.links, m_format.hoehe - m_format.rand.unten - h, breite, h});
            }
        }
    }
}

} // namespace ostrel::pdf
