#pragma once

#include "pdf/element.h"
#include "pdf/kasten.h"

#include <functional>
#include <vector>

namespace ostrel::pdf {

// A page's size and margins in points.
struct Seitenformat {
    double breite = 595.28; // A4 portrait
    double hoehe = 841.89;
    Innen rand{40, 32, 40, 32};

    double inhaltsBreite() const { return breite - rand.waagerecht(); }
};

// Builds a page's footer once its number in the whole file and the file's page count are known.
using Fusszeile = std::function<ElementPtr(int seite, int seiten)>;

struct Platzierung {
    ElementPtr element;
    Rechteck bereich;
    bool beschneiden = false; // taller than a page: painted clipped to it
};

struct Seite {
    std::vector<Platzierung> inhalt;
    Fusszeile fusszeile;
};

// The pages of one PDF file, laid out before anything is painted, so that every footer can say
// "page n of m" over the whole file, also when several documents follow one another in it.
// Each page's content lies between the top margin and its footer, which sits on the bottom margin.
class Seitensatz {
public:
    explicit Seitensatz(Seitenformat format = {}) : m_format(format) {}

    // Lays the blocks top to bottom from a new page on. A block that does not fit in the rest of a
    // page goes to the next one; a block that can be split (a table) is split between its rows;
    // gaps at the top of a continuation page are dropped. Every page made carries the footer.
    // Yields the number of pages made.
    int fliessen(const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile);
    // How many pages fliessen would make, without making them.
    int seitenFuer(const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile) const;
    // One page whose content is painted into the whole area above the footer, so that a column's
    // flexible child takes the height left over.
    void seite(ElementPtr inhalt, const Fusszeile &fusszeile);

    const std::vector<Seite> &seiten() const { return m_seiten; }
    const Seitenformat &format() const { return m_format; }

    // Paints every page in order on the canvas that `seiteBeginnen` opens for it.
    void zeichne(const std::function<Leinwand &(int seite)> &seiteBeginnen) const;

private:
    double fusszeilenHoehe(const Fusszeile &fusszeile) const;
    void fliessenIn(std::vector<Seite> &seiten, const std::vector<ElementPtr> &bloecke, const Fusszeile &fusszeile) const;

    Seitenformat m_format;
    std::vector<Seite> m_seiten;
};

} // namespace ostrel::pdf
