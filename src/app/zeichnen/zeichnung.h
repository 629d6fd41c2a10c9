#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace ostrel {

// The drawing tools, in the order of the tool bar.
enum class Werkzeug { freihand, pfeil, rechteck, ellipse, text };

// One drawn element. Positions are fractions of the canvas width and height, so that the same
// element fits the small canvas on screen and the large exported picture.
struct Zeichenelement {
    Werkzeug werkzeug = Werkzeug::pfeil;
    QColor farbe;
    double breite = 4; // the width setting when it was drawn (2 … 14)
    // Start and end for arrow, rectangle and ellipse; every sampled point for freehand; the
    // top-left corner for text.
    std::vector<QPointF> punkte;
    std::optional<QString> text;
};

// What the user has drawn so far and the element under the finger, with the rules that turn
// drags and taps into elements. Knows nothing of pixels: every position is a fraction.
class Zeichnung {
public:
    // A drag whose end lies this close to its start (in fraction units) was a slip, not a shape.
    static constexpr double mindestLaenge = 0.008;

    const std::vector<Zeichenelement> &elemente() const { return m_elemente; }
    const std::optional<Zeichenelement> &aktuell() const { return m_aktuell; }

    // Drag start with a shape tool: the element begins with its start point twice. The text tool
    // places its element by a tap, not by a drag, and is ignored here.
    void beginne(Werkzeug werkzeug, const QColor &farbe, double breite, QPointF punkt);
    void bewege(QPointF punkt);
    // Keeps the element when it is a real shape; either way nothing is being drawn afterwards.
    void beende();

    // The text, trimmed, as an element at `punkt`; false (and nothing added) when it is empty.
    bool textEinfuegen(const QString &text, const QColor &farbe, double breite, QPointF punkt);

    // Removes the last finished element; false when there was none.
    bool zuruecknehmen();
    void leeren();

private:
    std::vector<Zeichenelement> m_elemente;
    std::optional<Zeichenelement> m_aktuell;
};

// Each coordinate limited to 0 … 1: a finger that leaves the canvas draws along its edge.
QPointF alsBruch(QPointF punkt);

} // namespace ostrel
