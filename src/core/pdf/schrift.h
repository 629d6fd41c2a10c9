#pragma once

#include "pdf/farbe.h"

#include <QStringView>

namespace ostrel::pdf {

// How a text run looks: the standard font Helvetica or Helvetica-Bold, a size in points, a colour.
struct TextStil {
    double groesse = 9;
    bool fett = false;
    Farbe farbe = schwarz;
};

// Metrics of the two standard faces, taken from the font data the PDF library ships, so that a
// measured text is as wide as a viewer will draw it. Texts are Latin-1 (see latin1Sicher).
namespace schrift {

// Advance width of the text in points.
double breite(QStringView text, double groesse, bool fett);
inline double breite(QStringView text, const TextStil &stil)
{
    return breite(text, stil.groesse, stil.fett);
}

// Height of one line (ascender to descender) and the baseline's distance from the line's top.
double zeilenhoehe(double groesse);
double grundlinie(double groesse);

// Whether the faces have a glyph for the character; control characters have none.
bool druckbar(QChar zeichen);

} // namespace schrift

} // namespace ostrel::pdf
