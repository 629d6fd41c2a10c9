#pragma once

#include "pdf/element.h"

#include <vector>

namespace ostrel::pdf {

// A child of a row or a column: with `flex` 0 it takes its own size, otherwise it shares the
// space the others leave in proportion to `flex`.
struct Kind {
    ElementPtr element;
    double flex = 0;
};

inline Kind fest(ElementPtr element)
{
    return {std::move(element), 0};
}
inline Kind flexibel(ElementPtr element, double flex = 1)
{
    return {std::move(element), flex};
}
// Flexible empty space that pushes its neighbours apart.
Kind dehnung(double flex = 1);

// Children side by side, left to right; `quer` places each child in the row's height.
class Zeile : public Element {
public:
    Zeile(std::vector<Kind> kinder, Lage quer);

    double breite(double verfuegbar) const override;
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;

    // The width of each child when the row is `breite` wide.
    std::vector<double> breiten(double breite) const;

private:
    std::vector<Kind> m_kinder;
    Lage m_quer;
};

ElementPtr zeile(std::vector<Kind> kinder, Lage quer = Lage::mitte);

// Children stacked top to bottom; `quer` places each child in the column's width. A flexible
// child takes the height that is left when the column is painted into a taller area.
class Spalte : public Element {
public:
    Spalte(std::vector<Kind> kinder, Lage quer);

    double breite(double verfuegbar) const override;
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;

private:
    double kindBreite(const Kind &kind, double breite) const;

    std::vector<Kind> m_kinder;
    Lage m_quer;
};

ElementPtr spalte(std::vector<Kind> kinder, Lage quer = Lage::strecken);
// A column of children that all take their own height.
ElementPtr spalte(const std::vector<ElementPtr> &kinder, Lage quer = Lage::strecken);

} // namespace ostrel::pdf
