#include "ai/ausrichtung.h"
#include "ai/bikubisch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace ostrel {
namespace {

QImage zufallsbild(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    std::uint32_t zustand = 12345;
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            zustand = zustand * 1664525u + 1013904223u;
            // Mid-range values: the kernel's overshoot never reaches 0 or 255, so no pass clamps.
            bild.setPixel(x, y, qRgb(64 + int(zustand >> 25), 64 + int((zustand >> 17) & 0x7F), 64 + int((zustand >> 9) & 0x7F)));
        }
    return bild;
}

int groessteAbweichung(const QImage &a, const QImage &b)
{
    int groesste = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            groesste =
                std::max({groesste, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return groesste;
}

TEST(BikubischTest, ShrinkingKeepsARampOnThePixelCentres)
{
    // Source pixel j holds the value j. Shrinking 255 → 85 maps target pixel x onto the source
    // stretch 3x to 3x+3, whose centre lies between pixels 3x and 3x+2: the value 3x+1.
    QImage rampe(255, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 255; ++x)
            rampe.setPixel(x, y, qRgb(x, x, 255 - x));
    const QImage klein = bikubischSkalieren(rampe, QSize(85, 2));
    ASSERT_EQ(klein.size(), QSize(85, 2));
    for (int x = 3; x < 82; ++x) { // away from the border, where the kernel is cut off
        EXPECT_EQ(qRed(klein.pixel(x, 1)), 3 * x + 1) << x;
        EXPECT_EQ(qBlue(klein.pixel(x, 1)), 254 - 3 * x) << x;
    }
}

TEST(BikubischTest, FlatStaysFlatAndTurningCommutesWithScaling)
{
    QImage flach(300, 200, QImage::Format_RGB32);
    flach.fill(qRgb(17, 128, 250));
    const QImage flachKlein = bikubischSkalieren(flach, QSize(97, 61));
    for (int y = 0; y < flachKlein.height(); ++y)
        for (int x = 0; x < flachKlein.width(); ++x)
            ASSERT_EQ(flachKlein.pixel(x, y), qRgb(17, 128, 250)) << x << "," << y;

    // The preparation scales a photo as stored and writes the rows upright; that must match
    // turning first. Both axes are resampled alike, so only the rounding between the passes may
    // differ.
    const QImage bild = zufallsbild(301, 157);
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        const Ausrichtung a = Ausrichtung::ausExif(tag);
        const QSize ziel = a.aufrecht(QSize(120, 71));
        const QImage erstGedreht = bikubischSkalieren(aufrichten(bild, a), ziel);
        const QImage zugleich = bikubischSkalieren(bild, ziel, a);
        ASSERT_EQ(zugleich.size(), ziel);
        EXPECT_LE(groessteAbweichung(erstGedreht, zugleich), 1);
    }
}

TEST(BikubischTest, RowByRowGivesTheWholeImagesResultToThePixel)
{
    // Shrinking as the preparation does, a stretch that widens the kernel unevenly, and growing.
    const QImage bild = zufallsbild(203, 157);
    const QSize ziele[] = {{130, 101}, {61, 149}, {260, 170}};
    for (const QSize ziel : ziele)
        for (int tag = 1; tag <= 8; ++tag) {
            SCOPED_TRACE(testing::Message() << ziel.width() << "x" << ziel.height() << " Tag " << tag);
            const Ausrichtung a = Ausrichtung::ausExif(tag);
            const QSize aufrecht = a.aufrecht(ziel);
            BikubischZeilenweise zeilenweise(bild.size(), aufrecht, a);
            for (int y = 0; y < bild.height(); ++y)
                zeilenweise.zeile(bild.constScanLine(y));
            ASSERT_EQ(zeilenweise.ergebnis().size(), aufrecht);
            EXPECT_EQ(zeilenweise.ergebnis(), bikubischSkalieren(bild, aufrecht, a));
        }
}

} // namespace
} // namespace ostrel
