#include "pdf_werkzeuge.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "pdf/pdf_schreiber.h"
#include "pdf/pruefbuch_vorlage.h"
#include "pdf/raster_png.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel::pdf;
using namespace ostrel::test;

namespace {

// A width that is no multiple of 8, so that the packed rows end inside a byte.
constexpr int breite = 37;
constexpr int hoehe = 11;

struct Fall {
    const char *name;
    std::function<int(int x, int y)> grau;
    int tiefe;
    int abweichung; // largest difference of a decoded pixel from the page's
};

void PrintTo(const Fall &fall, std::ostream *aus)
{
    *aus << fall.name;
}

QImage seite(const Fall &fall)
{
    QImage bild(breite, hoehe, QImage::Format_Grayscale8);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            bild.scanLine(y)[x] = uchar(fall.grau(x, y));
    return bild;
}

QImage gerendert(const QByteArray &pdf, const QString &ordner)
{
    const QString datei = ordner + QStringLiteral("/raster.pdf");
    QFile aus(datei);
    EXPECT_TRUE(aus.open(QIODevice::WriteOnly) && aus.write(pdf) == pdf.size());
    aus.close();
    const QString ziel = ordner + QStringLiteral("/raster");
    werkzeug(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("576"), QStringLiteral("-gray"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), datei, ziel});
    return QImage(ziel + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

class LeichtesGrauPng : public ::testing::TestWithParam<Fall> {};

// The page comes back from the PNG, as the screens read it, and from the PDF, as a printer reads
// it, with no more bits than its greys need.
TEST_P(LeichtesGrauPng, WaehltDieKleinsteTiefeUndZeigtDieSeiteGleich)
{
    const Fall &fall = GetParam();
    const QImage vorlage = seite(fall);
    const QByteArray png = leichtesGrauPng(vorlage);
    ASSERT_GT(png.size(), 33);
    EXPECT_EQ(int(uchar(png.at(24))), fall.tiefe) << "bit depth in the PNG header";
    EXPECT_EQ(int(uchar(png.at(25))), 0) << "greyscale";

    const QImage gelesen = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(gelesen.size(), vorlage.size());
    const PdfBildPtr bild = PruefbuchVorlage::ausPng(png);
    ASSERT_TRUE(bild);
    EXPECT_EQ(bild->bitsProKomponente, fall.tiefe);
    EXPECT_TRUE(bild->pngPraediktor);

    PdfSchreiber schreiber;
    schreiber.neueSeite(breite, hoehe).bild({0, 0, double(breite), double(hoehe)}, *bild);
    TestOrdner ordner;
    const QImage gedruckt = gerendert(schreiber.abschliessen(), ordner.wurzel());
    ASSERT_EQ(gedruckt.size(), vorlage.size() * 8);

    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            const int soll = vorlage.constScanLine(y)[x];
            ASSERT_LE(std::abs(gelesen.constScanLine(y)[x] - soll), fall.abweichung) << "PNG at " << x << "," << y;
            // At 8 times the size, in the middle of each pixel, where the renderer's smoothing between
            // neighbours does not reach.
            ASSERT_LE(std::abs(gedruckt.constScanLine(8 * y + 4)[8 * x + 4] - soll), fall.abweichung + 1)
                << "PDF at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Seiten, LeichtesGrauPng,
                         ::testing::Values(Fall{"SchwarzWeiss", [](int x, int y) { return (x + y) % 3 == 0 ? 0 : 255; }, 1, 0},
                                           Fall{"VierStufen", [](int x, int) { return (x % 4) * 85; }, 2, 0},
                                           Fall{"Verlauf", [](int x, int y) { return (x * 7 + y * 3) % 256; }, 4, 8}),
                         [](const ::testing::TestParamInfo<Fall> &info) { return std::string(info.param.name); });

} // namespace
