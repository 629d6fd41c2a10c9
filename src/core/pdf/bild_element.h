#pragma once

#include "pdf/element.h"
#include "pdf/pdf_bild.h"

#include <optional>

namespace ostrel::pdf {

// An image scaled to fit its area without distortion and placed in it. Without an image (none
// given, or not readable) the area stays empty. With a fixed height the element is as wide as the
// image at that height; otherwise it fills the width it is given.
class BildElement : public Element {
public:
    BildElement(PdfBildPtr bild, Lage waagerecht, Lage senkrecht, std::optional<double> hoehe = std::nullopt);

    double breite(double verfuegbar) const override;
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;

private:
    PdfBildPtr m_bild;
    Lage m_waagerecht;
    Lage m_senkrecht;
    std::optional<double> m_hoehe;
};

ElementPtr bild(PdfBildPtr bild, Lage waagerecht = Lage::mitte, Lage senkrecht = Lage::mitte,
                std::optional<double> hoehe = std::nullopt);

} // namespace ostrel::pdf
