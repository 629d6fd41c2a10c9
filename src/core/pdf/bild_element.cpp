/*
 * Measures and paints an image. Width and height are both derived from the image's aspect ratio,
 * width over height, and painting works out the fit again from the area it really gets instead of
 * relying on an earlier measurement.
 */
#include "bild_element.h"

#include <algorithm>

namespace ostrel::pdf {

BildElement::BildElement(PdfBildPtr bild, Lage waagerecht, Lage senkrecht, std::optional<double> hoehe)
    : m_bild(std::move(bild)), m_waagerecht(waagerecht), m_senkrecht(senkrecht), m_hoehe(hoehe)
{}

double BildElement::breite(double verfuegbar) const
{
    if (!m_hoehe)
        return verfuegbar;
    return m_bild ? std::min(verfuegbar, *m_hoehe * m_bild->seitenverhaeltnis()) : 0.0;
}

double BildElement::hoehe(double breite) const
{
    if (m_hoehe)
        return *m_hoehe;
    return m_bild ? breite / m_bild->seitenverhaeltnis() : 0.0;
}

void BildElement::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    if (!m_bild || bereich.breite <= 0 || bereich.hoehe <= 0)
        return;
    const double verhaeltnis = m_bild->seitenverhaeltnis();
    double w = bereich.breite;
    double h = w / verhaeltnis;
    // Starts from the full width and switches to the full height if that overflows: ratio 2 in an
    // area of 100 by 40 gives h 50, so h becomes 40 and w 80.
    if (h > bereich.hoehe) {
        h = bereich.hoehe;
        w = h * verhaeltnis;
    }
    leinwand.bild(
        {bereich.x + versatz(m_waagerecht, bereich.breite, w), bereich.y + versatz(m_senkrecht, bereich.hoehe, h), w, h},
        *m_bild);
}

ElementPtr bild(PdfBildPtr bild, Lage waagerecht, Lage senkrecht, std::optional<double> hoehe)
{
    return std::make_shared<BildElement>(std::move(bild), waagerecht, senkrecht, hoehe);
}

} // namespace ostrel::pdf
