#include "ausrichtung.h"

#include <algorithm>
#include <array>

namespace ostrel {

Ausrichtung Ausrichtung::ausExif(int tag)
{
    // Index: tag. Tag 6 (camera held upright, turned right) stores upright column x as row
    // height-1-x: swapped, rows mirrored.
    static constexpr std::array<Ausrichtung, 9> tabelle{{
        {false, false, false}, // unused
        {false, false, false}, // 1: as stored
        {false, true, false},  // 2: mirrored left to right
        {false, true, true},   // 3: turned by 180°
        {false, false, true},  // 4: mirrored top to bottom
        {true, false, false},  // 5: mirrored along the main diagonal
        {true, false, true},   // 6: turned by 90° clockwise
        {true, true, true},    // 7: mirrored along the other diagonal
        {true, true, false},   // 8: turned by 90° counter-clockwise
    }};
    return tag >= 1 && tag <= 8 ? tabelle[std::size_t(tag)] : Ausrichtung{};
}

QImage aufrichten(const QImage &gespeichert, Ausrichtung ausrichtung)
{
    if (ausrichtung.istAufrecht())
        return gespeichert;
    Q_ASSERT(gespeichert.format() == QImage::Format_RGB32);
    const QSize quellGroesse = gespeichert.size();
    const QSize zielGroesse = ausrichtung.aufrecht(quellGroesse);
    QImage ziel(zielGroesse, QImage::Format_RGB32);
    if (ziel.isNull())
        return ziel;

    const auto *quelle = gespeichert.constBits();
    const qsizetype quellZeile = gespeichert.bytesPerLine();
    // Tiles keep both the rows read and the rows written in the cache when the turn reads columns.
    constexpr int kachel = 64;
    for (int y0 = 0; y0 < zielGroesse.height(); y0 += kachel) {
        const int y1 = std::min(y0 + kachel, zielGroesse.height());
        for (int x0 = 0; x0 < zielGroesse.width(); x0 += kachel) {
            const int x1 = std::min(x0 + kachel, zielGroesse.width());
            for (int y = y0; y < y1; ++y) {
                auto *zeile = reinterpret_cast<QRgb *>(ziel.scanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const int u = ausrichtung.spalte(x, y, quellGroesse);
                    const int v = ausrichtung.zeile(x, y, quellGroesse);
                    zeile[x] = reinterpret_cast<const QRgb *>(quelle + v * quellZeile)[u];
                }
            }
        }
    }
    return ziel;
}

} // namespace ostrel
