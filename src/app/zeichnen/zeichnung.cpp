/*
 * Collects finished elements and at most one that is still being drawn. beginne opens that one,
 * bewege changes it, and beende moves it to the list or drops it. Points are clamped on entry, so
 * stored positions stay within the canvas.
 */
#include "zeichnung.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

QPointF alsBruch(QPointF punkt)
{
    return {std::clamp(punkt.x(), 0.0, 1.0), std::clamp(punkt.y(), 0.0, 1.0)};
}

void Zeichnung::beginne(Werkzeug werkzeug, const QColor &farbe, double breite, QPointF punkt)
{
    if (werkzeug == Werkzeug::text)
        return;
    const QPointF p = alsBruch(punkt);
    m_aktuell = Zeichenelement{werkzeug, farbe, breite, {p, p}, std::nullopt};
}

void Zeichnung::bewege(QPointF punkt)
{
    if (!m_aktuell)
        return;
    const QPointF p = alsBruch(punkt);
    // Freehand collects points; other shapes keep their start and only move their end.
    if (m_aktuell->werkzeug == Werkzeug::freihand)
        m_aktuell->punkte.push_back(p);
    else
        m_aktuell->punkte.back() = p;
}

void Zeichnung::beende()
{
    if (!m_aktuell)
        return;
    const Zeichenelement &e = *m_aktuell;
    bool behalten = false;
    if (e.werkzeug == Werkzeug::freihand) {
        // beginne already stored two points, so a third proves that the pointer moved.
        behalten = e.punkte.size() > 2;
    } else {
        const QPointF d = e.punkte.back() - e.punkte.front();
        // From (0.5, 0.5) to (0.505, 0.505) is about 0.0071, so that drag is dropped.
        behalten = std::hypot(d.x(), d.y()) > mindestLaenge;
    }
    if (behalten)
        m_elemente.push_back(std::move(*m_aktuell));
    // Moving the element out leaves the optional engaged, so it must be reset explicitly.
    m_aktuell.reset();
}

bool Zeichnung::textEinfuegen(const QString &text, const QColor &farbe, double breite, QPointF punkt)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    m_elemente.push_back({Werkzeug::text, farbe, breite, {alsBruch(punkt)}, t});
    return true;
}

bool Zeichnung::zuruecknehmen()
{
    if (m_elemente.empty())
        return false;
    m_elemente.pop_back();
    return true;
}

void Zeichnung::leeren()
{
    m_elemente.clear();
}

} // namespace ostrel
