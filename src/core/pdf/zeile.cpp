/*
 * Arranges child elements side by side in a row or one below another in a column. Both first give
 * the children without flex the size they ask for, then share what is left among the flexible ones
 * in proportion to their flex. The row does this for widths, in one helper that measuring and
 * painting share. The column does it for heights and only when painting, because the height to
 * share out is not known before.
 */
#include "zeile.h"

#include "pdf/kasten.h"

#include <algorithm>

namespace ostrel::pdf {

// An empty gap with no size of its own, so it takes up only the share its flex earns.
Kind dehnung(double flex)
{
    return {std::make_shared<Luecke>(0.0, 0.0), flex};
}

Zeile::Zeile(std::vector<Kind> kinder, Lage quer) : m_kinder(std::move(kinder)), m_quer(quer) {}

// Fixed children are served in order, each offered what the earlier ones left. At a width of 300
// with one fixed child of 100 and two with flex 1 and 3, the remaining 200 become 50 and 150. If
// nothing is left, flexible children get 0.
std::vector<double> Zeile::breiten(double breite) const
{
    std::vector<double> ergebnis(m_kinder.size(), 0.0);
    double frei = breite;
    double flexSumme = 0;
    for (std::size_t i = 0; i < m_kinder.size(); ++i) {
        if (m_kinder[i].flex > 0) {
            flexSumme += m_kinder[i].flex;
            continue;
        }
        ergebnis[i] = m_kinder[i].element->breite(std::max(0.0, frei));
        frei -= ergebnis[i];
    }
    if (flexSumme > 0) {
        for (std::size_t i = 0; i < m_kinder.size(); ++i) {
            if (m_kinder[i].flex > 0)
                ergebnis[i] = std::max(0.0, frei) * m_kinder[i].flex / flexSumme;
        }
    }
    return ergebnis;
}

double Zeile::breite(double verfuegbar) const
{
    double summe = 0;
    for (const Kind &kind : m_kinder) {
        // One flexible child is enough for the row to claim the whole width, as it would absorb
        // any remainder.
        if (kind.flex > 0)
            return verfuegbar;
        summe += kind.element->breite(std::max(0.0, verfuegbar - summe));
    }
    return std::min(summe, verfuegbar);
}

double Zeile::hoehe(double breite) const
{
    const std::vector<double> b = breiten(breite);
    double hoechste = 0;
    for (std::size_t i = 0; i < m_kinder.size(); ++i)
        hoechste = std::max(hoechste, m_kinder[i].element->hoehe(b[i]));
    return hoechste;
}

void Zeile::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    const std::vector<double> b = breiten(bereich.breite);
    double x = bereich.x;
    for (std::size_t i = 0; i < m_kinder.size(); ++i) {
        // Unless stretched, a child keeps its own height, capped at the row's, and is then placed
        // across the row by m_quer.
        const double h = m_quer == Lage::strecken ? bereich.hoehe : std::min(bereich.hoehe, m_kinder[i].element->hoehe(b[i]));
        m_kinder[i].element->zeichne(leinwand, {x, bereich.y + versatz(m_quer, bereich.hoehe, h), b[i], h});
        x += b[i];
    }
}

ElementPtr zeile(std::vector<Kind> kinder, Lage quer)
{
    return std::make_shared<Zeile>(std::move(kinder), quer);
}

Spalte::Spalte(std::vector<Kind> kinder, Lage quer) : m_kinder(std::move(kinder)), m_quer(quer) {}

double Spalte::kindBreite(const Kind &kind, double breite) const
{
    return m_quer == Lage::strecken ? breite : kind.element->breite(breite);
}

double Spalte::breite(double verfuegbar) const
{
    if (m_quer == Lage::strecken)
        return verfuegbar;
    double breitest = 0;
    for (const Kind &kind : m_kinder)
        breitest = std::max(breitest, kind.element->breite(verfuegbar));
    return breitest;
}

// Flexible children count with their own height here, since there is no leftover to share yet.
double Spalte::hoehe(double breite) const
{
    double summe = 0;
    for (const Kind &kind : m_kinder)
        summe += kind.element->hoehe(kindBreite(kind, breite));
    return summe;
}

void Spalte::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    std::vector<double> hoehen(m_kinder.size(), 0.0);
    double fest = 0;
    double flexSumme = 0;
    for (std::size_t i = 0; i < m_kinder.size(); ++i) {
        if (m_kinder[i].flex > 0) {
            flexSumme += m_kinder[i].flex;
            continue;
        }
        hoehen[i] = m_kinder[i].element->hoehe(kindBreite(m_kinder[i], bereich.breite));
        fest += hoehen[i];
    }
    const double rest = std::max(0.0, bereich.hoehe - fest);
    for (std::size_t i = 0; i < m_kinder.size(); ++i) {
        // The division is sound because a child with flex above 0 has already added to flexSumme.
        if (m_kinder[i].flex > 0)
            hoehen[i] = rest * m_kinder[i].flex / flexSumme;
    }

    double y = bereich.y;
    for (std::size_t i = 0; i < m_kinder.size(); ++i) {
        // Children that would start half a point or more below the area are left out; the half
        // point allows for rounding.
        if (y >= bereich.unten() + 0.5)
            break;
        const double w = kindBreite(m_kinder[i], bereich.breite);
        // The last child to show is cut to the space left, yet y advances by its full height, so
        // an overflow ends the loop on the next pass.
        const double h = std::min(hoehen[i], std::max(0.0, bereich.unten() - y));
        m_kinder[i].element->zeichne(leinwand, {bereich.x + versatz(m_quer, bereich.breite, w), y, w, h});
        y += hoehen[i];
    }
}

ElementPtr spalte(std::vector<Kind> kinder, Lage quer)
{
    return std::make_shared<Spalte>(std::move(kinder), quer);
}

ElementPtr spalte(const std::vector<ElementPtr> &kinder, Lage quer)
{
    std::vector<Kind> liste;
    liste.reserve(kinder.size());
    for (const ElementPtr &e : kinder)
        liste.push_back(fest(e));
    // The list holds Kind values, so this picks the other overload and does not call itself.
    return spalte(std::move(liste), quer);
}

} // namespace ostrel::pdf
