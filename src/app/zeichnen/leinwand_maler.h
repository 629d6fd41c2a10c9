#pragma once

#include "zeichnen/zeichnung.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <vector>

class QPainter;

namespace ostrel {

// Paints a sketch or a marked photo at any size: the canvas on screen and the exported picture
// come from the same code, and every width scales with the canvas width (s = w / 800), so the
// large export looks like what the user saw.
class LeinwandMaler {
public:
    // Width : height of a sketch sheet (A4 portrait).
    static constexpr double skizzenFormat = 0.7070757462376319;

    // `foto` may be null: then the background is graph paper. `aktuell` is the element being
    // drawn, painted last.
    LeinwandMaler(const QImage &foto, const std::vector<Zeichenelement> &elemente, const Zeichenelement *aktuell = nullptr);

    void malen(QPainter &maler, QSizeF groesse) const;
    // The two layers of `malen`: the screen keeps the background in a cache of its own size.
    void hintergrund(QPainter &maler, QSizeF groesse) const;
    void vordergrund(QPainter &maler, QSizeF groesse) const;

    static void element(QPainter &maler, QSizeF groesse, const Zeichenelement &e);

    // Width : height of the canvas for a photo of this size (an empty size: a sketch).
    static double seitenverhaeltnis(QSize foto);
    // Pixels of the exported picture: the photo's width limited to 1000 … 2400, or 1240 for a
    // sketch, and the height that keeps the canvas's aspect ratio.
    static QSize exportGroesse(QSize foto);
    // The finished picture as PNG. Heavy for a large photo: meant for a worker.
    static QByteArray exportieren(const QImage &foto, const std::vector<Zeichenelement> &elemente);

private:
    const QImage &m_foto;
    const std::vector<Zeichenelement> &m_elemente;
    const Zeichenelement *m_aktuell;
};

// The image as PNG bytes; empty when encoding failed.
QByteArray alsPng(const QImage &bild);

} // namespace ostrel
