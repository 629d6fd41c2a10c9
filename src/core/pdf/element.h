#pragma once

#include "pdf/leinwand.h"

#include <memory>
#include <optional>
#include <utility>

namespace ostrel::pdf {

class Element;
using ElementPtr = std::shared_ptr<const Element>;

// One piece of a page's layout. Elements are immutable values that are measured for a width and
// then painted into the area they were given; the same element may be measured several times.
class Element {
public:
    virtual ~Element() = default;

    // The width it takes when at most `verfuegbar` is free: a text its longest line, a box of
    // fixed width that width. Never more than `verfuegbar`.
    virtual double breite(double verfuegbar) const = 0;
    // Its height when laid out `breite` wide.
    virtual double hoehe(double breite) const = 0;
    // Paints into `bereich`. An area lower than hoehe() cuts off what does not fit.
    virtual void zeichne(Leinwand &leinwand, const Rechteck &bereich) const = 0;

    // For flowing pages: a part that fits into `hoehe` and the rest that goes on the next page.
    // None when the element cannot be split there.
    virtual std::optional<std::pair<ElementPtr, ElementPtr>> teile(double breite, double hoehe) const
    {
        (void)breite;
        (void)hoehe;
        return std::nullopt;
    }
};

// Where a child sits across the free space: at the start (left or top), centred, at the end, or
// stretched over all of it.
enum class Lage { anfang, mitte, ende, strecken };

// Offset of a child of size `groesse` within `frei` for the given Lage (stretch counts as start).
inline double versatz(Lage lage, double frei, double groesse)
{
    switch (lage) {
    case Lage::mitte: return (frei - groesse) / 2;
    case Lage::ende: return frei - groesse;
    default: return 0;
    }
}

} // namespace ostrel::pdf
