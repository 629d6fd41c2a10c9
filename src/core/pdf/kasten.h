#pragma once

#include "pdf/element.h"

#include <optional>

namespace ostrel::pdf {

// Space between a box's edge and its content.
struct Innen {
    double links = 0;
    double oben = 0;
    double rechts = 0;
    double unten = 0;

    static Innen alle(double wert) { return {wert, wert, wert, wert}; }
    static Innen symmetrisch(double waagerecht, double senkrecht) { return {waagerecht, senkrecht, waagerecht, senkrecht}; }
    double waagerecht() const { return links + rechts; }
    double senkrecht() const { return oben + unten; }
};

// The lines on a box's four edges; each may be missing. Lines lie centred on the edge, so boxes
// side by side share their line, as the cells of a paper form do.
struct Rahmen {
    std::optional<Strich> links;
    std::optional<Strich> oben;
    std::optional<Strich> rechts;
    std::optional<Strich> unten;

    static Rahmen ringsum(Strich strich) { return {strich, strich, strich, strich}; }
};

struct KastenStil {
    Innen innen;
    Rahmen rahmen;
    std::optional<Farbe> fuellung;
    std::optional<double> breite; // fixed outer width, else the content's width plus insets
    std::optional<double> hoehe;  // fixed outer height, else the content's height plus insets
    // Outer height when the content is lower; a taller content makes the box grow with it, so a
    // form's box keeps its printed size and still loses nothing.
    std::optional<double> mindestHoehe;
    Lage waagerecht = Lage::strecken;
    Lage senkrecht = Lage::anfang;
};

// A box: insets, an optional fill and frame, an optional fixed size, and one child placed in it.
class Kasten : public Element {
public:
    Kasten(ElementPtr kind, KastenStil stil);

    double breite(double verfuegbar) const override;
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;

private:
    ElementPtr m_kind;
    KastenStil m_stil;
};

ElementPtr kasten(ElementPtr kind, KastenStil stil);

// Empty space of a fixed size: a gap in a column (`hoehe`) or in a row (`breite`).
class Luecke : public Element {
public:
    Luecke(double breite, double hoehe) : m_breite(breite), m_hoehe(hoehe) {}
    double breite(double verfuegbar) const override { return m_breite < verfuegbar ? m_breite : verfuegbar; }
    double hoehe(double) const override { return m_hoehe; }
    void zeichne(Leinwand &, const Rechteck &) const override {}
    // A gap is never carried to the top of a new page.
    bool istLuecke() const { return true; }

private:
    double m_breite;
    double m_hoehe;
};

ElementPtr luecke(double hoehe);
ElementPtr abstand(double breite);

} // namespace ostrel::pdf
