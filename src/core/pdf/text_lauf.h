#pragma once

#include "pdf/element.h"
#include "pdf/schrift.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel::pdf {

// The smallest size a value is set in to make it fit: still legible on a printed form.
inline constexpr double kleinsteGroesse = 6;

// How a one-line text is set into a width: in its own size when it fits; else in the largest
// smaller size (in tenths of a point) down to kleinsteGroesse at which it fits; else wrapped into
// several lines at kleinsteGroesse (or its own size, when that is smaller). Every character is kept.
struct Einpassung {
    double groesse = 0;
    QStringList zeilen;

    bool verkleinert(const TextStil &stil) const { return groesse < stil.groesse; }
    bool umbrochen() const { return zeilen.size() > 1; }
};

// The size at which `text` fits `breite` on one line, at most the style's own and at least
// kleinsteGroesse; none when it is too wide even at kleinsteGroesse.
std::optional<double> einzeiligeGroesse(QStringView text, double breite, const TextStil &stil);
Einpassung einpassen(const QString &text, double breite, const TextStil &stil);

// A run of text in one style. Every text passes latin1Sicher on the way in, so whatever a user
// typed prints with the standard fonts.
//
// A single-line run shows its line breaks as blanks. It never drops a character: when it is wider
// than the width it is given it is fitted (einpassen). It is at least one line of its own size
// high, so a value set smaller sits on the same baseline as its neighbours.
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
    // The type size they print in at this width; a single-line run's may be below its own.
    double groesse(double breite) const;
    const QString &text() const { return m_text; }

private:
    // How the run is set at this width; measured once per width, as elements are measured
    // several times at the same one.
    const Einpassung &satz(double breite) const;

    QString m_text; // sanitised; single-line runs without line breaks
    TextStil m_stil;
    Lage m_ausrichtung;
    bool m_umbrechen;
    mutable double m_gemesseneBreite = -1;
    mutable Einpassung m_gemessen;
};

ElementPtr text(const QString &text, TextStil stil, Lage ausrichtung = Lage::anfang);
ElementPtr absatz(const QString &text, TextStil stil, Lage ausrichtung = Lage::anfang);

// The longest start of `text` that is at most `breite` wide; with `auslassung` it ends in "..."
// whenever something had to be cut.
QString kuerzen(const QString &text, double breite, const TextStil &stil, bool auslassung = false);

} // namespace ostrel::pdf
