/*
 * Sizes, places and paints a box around one optional child, and makes the fixed gaps set between
 * elements. breite and hoehe add the insets to what the child asks for, and zeichne takes the same
 * insets off the area it is given. The two sides must agree, or the child would be painted at
 * another width than it was measured for.
 */
#include "kasten.h"

#include <algorithm>

namespace ostrel::pdf {

Kasten::Kasten(ElementPtr kind, KastenStil stil) : m_kind(std::move(kind)), m_stil(std::move(stil)) {}

double Kasten::breite(double verfuegbar) const
{
    if (m_stil.breite)
        return std::min(*m_stil.breite, verfuegbar);
    // With insets of 6 + 6 and 100 available, a child 50 wide is offered 88 and the box becomes 62
    // wide. The clamp keeps insets wider than the space from giving a negative width.
    const double innen = std::max(0.0, verfuegbar - m_stil.innen.waagerecht());
    const double inhalt = m_kind ? m_kind->breite(innen) : 0.0;
    return std::min(verfuegbar, inhalt + m_stil.innen.waagerecht());
}

double Kasten::hoehe(double breite) const
{
    if (m_stil.hoehe)
        return *m_stil.hoehe;
    const double innen = std::max(0.0, breite - m_stil.innen.waagerecht());
    const double eigene = (m_kind ? m_kind->hoehe(innen) : 0.0) + m_stil.innen.senkrecht();
    // Content of 30 with insets of 4 + 4 makes 38, which a mindestHoehe of 40 raises to 40;
    // content of 50 makes 58 and stays so.
    return std::max(eigene, m_stil.mindestHoehe.value_or(0.0));
}

void Kasten::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    if (m_stil.fuellung)
        leinwand.flaeche(bereich, *m_stil.fuellung);

    if (m_kind) {
        const Rechteck innen{bereich.x + m_stil.innen.links, bereich.y + m_stil.innen.oben,
                             std::max(0.0, bereich.breite - m_stil.innen.waagerecht()),
                             std::max(0.0, bereich.hoehe - m_stil.innen.senkrecht())};
        const double w = m_stil.waagerecht == Lage::strecken ? innen.breite : m_kind->breite(innen.breite);
        // Measured at the final width w, since a narrower child may need more height, and limited
        // to what the insets leave.
        const double h = m_stil.senkrecht == Lage::strecken ? innen.hoehe : std::min(innen.hoehe, m_kind->hoehe(w));
        m_kind->zeichne(
            leinwand,
            {innen.x + versatz(m_stil.waagerecht, innen.breite, w), innen.y + versatz(m_stil.senkrecht, innen.hoehe, h), w, h});
    }

    const Rahmen &r = m_stil.rahmen;
    // Four equal pens are drawn as one outline with joined corners; otherwise each edge present is
    // a line of its own.
    if (r.links && r.oben && r.rechts && r.unten && *r.links == *r.oben && *r.oben == *r.rechts && *r.rechts == *r.unten) {
        leinwand.rahmen(bereich, *r.oben);
        return;
    }
    if (r.oben)
        leinwand.linie(bereich.x, bereich.y, bereich.rechts(), bereich.y, *r.oben);
    if (r.unten)
        leinwand.linie(bereich.x, bereich.unten(), bereich.rechts(), bereich.unten(), *r.unten);
    if (r.links)
        leinwand.linie(bereich.x, bereich.y, bereich.x, bereich.unten(), *r.links);
    if (r.rechts)
        leinwand.linie(bereich.rechts(), bereich.y, bereich.rechts(), bereich.unten(), *r.rechts);
}

ElementPtr kasten(ElementPtr kind, KastenStil stil)
{
    return std::make_shared<Kasten>(std::move(kind), std::move(stil));
}

ElementPtr luecke(double hoehe)
{
    return std::make_shared<Luecke>(0.0, hoehe);
}

ElementPtr abstand(double breite)
{
    return std::make_shared<Luecke>(breite, 0.0);
}

} // namespace ostrel::pdf
