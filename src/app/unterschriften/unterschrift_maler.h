#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <vector>

class QPainter;

namespace ostrel {

// One pen-down-to-pen-up line of a signature, as fractions of the signing frame (0 … 1 each).
using Strich = std::vector<QPointF>;

// Paints a signature: on screen over a guide line, for storage alone on a transparent 1400 × 400
// picture. The ink width follows the canvas width, so the stored picture matches the screen.
class UnterschriftMaler {
public:
    static constexpr QSize exportGroesse{1400, 400};

    UnterschriftMaler(const std::vector<Strich> &striche, bool fuehrungslinie);

    void malen(QPainter &maler, QSizeF groesse) const;

    // A stroke of fewer than two points draws nothing.
    static bool istLeer(const std::vector<Strich> &striche);
    // The transparent PNG of the strokes.
    static QByteArray exportieren(const std::vector<Strich> &striche);

private:
    const std::vector<Strich> &m_striche;
    bool m_fuehrungslinie;
};

} // namespace ostrel
