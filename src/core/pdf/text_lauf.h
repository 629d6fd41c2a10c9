#pragma once

#include "pdf/element.h"
#include "pdf/schrift.h"

#include <QString>
#include <QStringList>

namespace ostrel::pdf {

// A run of text in one style. Every text passes latin1Sicher on the way in, so whatever a user
// typed prints with the standard fonts.
//
// A single-line run shows its line breaks as blanks and is cut off at the width it is given.
// A wrapping run breaks at blanks (and inside words that are wider than a line) and at line breaks;
// when its area is too low, the lines that do not fit are left out and the last shown line ends
// in "...", so a reader sees that the text goes on.
class TextLauf : public Element {
public:
    TextLauf(const QString &text, TextStil stil, Lage ausrichtung = Lage::anfang, bool umbrechen = false);

    double breite(double verfuegbar) const override;
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;

    // The lines as they print at this width (for tests and callers that need them).
    QStringList zeilen(double breite) const;
    const QString &text() const { return m_text; }

private:
    QString m_text;   // sanitised; single-line runs without line breaks
    TextStil m_stil;
    Lage m_ausrichtung;
    bool m_umbrechen;
    // The last wrapping: elements are measured several times at the same width.
    mutable double m_gemesseneBreite = -1;
    mutable QStringList m_gemesseneZeilen;
};

ElementPtr text(const QString &text, TextStil stil, Lage ausrichtung = Lage::anfang);
ElementPtr absatz(const QString &text, TextStil stil, Lage ausrichtung = Lage::anfang);

// The longest start of `text` that is at most `breite` wide; with `auslassung` it ends in "..."
// whenever something had to be cut.
QString kuerzen(const QString &text, double breite, const TextStil &stil, bool auslassung = false);

} // namespace ostrel::pdf
