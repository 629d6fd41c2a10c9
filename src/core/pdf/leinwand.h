#pragma once

#include "pdf/farbe.h"
#include "pdf/schrift.h"

#include <QString>

namespace ostrel::pdf {

struct PdfBild;

// An area on a page in points, measured from the page's top-left corner downwards, as the
// layout thinks; the PDF writer turns it into the PDF's bottom-up coordinates.
struct Rechteck {
    double x = 0;
    double y = 0;
    double breite = 0;
    double hoehe = 0;

    double rechts() const { return x + breite; }
    double unten() const { return y + hoehe; }
};

// What the layout paints on: the PDF writer, or a recorder in tests.
class Leinwand {
public:
    virtual ~Leinwand() = default;

    // One line of Latin-1 text whose baseline starts at (x, grundlinie).
    virtual void text(double x, double grundlinie, const QString &text, const TextStil &stil) = 0;
    virtual void linie(double x1, double y1, double x2, double y2, const Strich &strich) = 0;
    // A rectangle's outline, corners joined.
    virtual void rahmen(const Rechteck &bereich, const Strich &strich) = 0;
    virtual void flaeche(const Rechteck &bereich, Farbe farbe) = 0;
    // The image stretched over the area.
    virtual void bild(const Rechteck &bereich, const PdfBild &bild) = 0;
    // Clips everything until the matching aufheben() to the area.
    virtual void beschneiden(const Rechteck &bereich) = 0;
    virtual void aufheben() = 0;
};

} // namespace ostrel::pdf
