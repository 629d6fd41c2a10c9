#pragma once

#include "util/json.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

// Where one value of the logbook form lands: the page and the box's top-left corner and width as
// fractions of the A4 page, and the type size. An image field's box is `groesse` × 5 points high.
struct Pos {
    int seite = 1;
    double x = 0;
    double y = 0;
    double breite = 0.6;
    double groesse = 9.0;

    // A copy with some measures replaced; the page stays.
    Pos copyWith(std::optional<double> x = {}, std::optional<double> y = {}, std::optional<double> breite = {},
                 std::optional<double> groesse = {}) const;
    // Moved by fractions of the page, kept on the page (x up to 0.98, y up to 0.99).
    Pos verschoben(double dx, double dy) const;
    // Same place and size within a millionth; the page is not compared.
    bool gleichWie(const Pos &andere) const;
    // "S5 x=0.7200 y=0.5800 b=0.20 g=12.0"
    QString text() const;

    Json toJson() const;
    // "seite" any number (truncated), "x" and "y" numbers; a missing "breite" is 0.6 and a
    // missing "groesse" 9.0. Measures are clamped: x and y to the page (0 to 1), "breite" to 0.01
    // up to the page's width, "groesse" to 2 up to 72 points. Throws LeseFehler, also for an
    // infinite or NaN measure.
    static Pos fromJson(const Json &json);
};

using PositionenMap = std::vector<std::pair<QString, Pos>>;

// The field positions of the logbook form: the built-in table and the current positions, which
// only ever hold the built-in keys, in the built-in order. The process-wide instance (aktuell())
// belongs to the user-interface thread; a composing worker makes its own and applies the
// deviations it was handed.
class FeldPositionen {
public:
    FeldPositionen();

    static FeldPositionen &aktuell();

    // The built-in table in its order.
    static const PositionenMap &standard();

    std::optional<Pos> of(const QString &schluessel) const;
    void setze(const QString &schluessel, const Pos &pos);
    // Without a key: every field back to its default; with a built-in key: that one.
    void zuruecksetzen(const std::optional<QString> &schluessel = std::nullopt);
    void anwenden(const PositionenMap &positionen);
    // The fields whose current position is not gleichWie their default, in the table's order.
    PositionenMap abweichungen() const;
    bool istGeaendert(const QString &schluessel) const;
    // The fields of one page, sorted by y.
    PositionenMap aufSeite(int seite) const;
    std::vector<int> bearbeitbareSeiten() const;
    const PositionenMap &alle() const { return m_alle; }

    static QString bezeichnung(const QString &schluessel);

    // The deviations as the file and the composing worker carry them, and back; reading keeps
    // members that are objects, passes over one with an infinite or NaN measure with a warning in
    // the log, and throws LeseFehler for one that is no position.
    static Json alsJson(const PositionenMap &positionen);
    static PositionenMap ausJson(const Json &json);

private:
    static int index(const QString &schluessel);
    PositionenMap m_alle;
};

} // namespace ostrel
