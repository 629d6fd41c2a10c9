/*
 * Builds a one-page PDF directly through the writer, with two images, a text and document info,
 * then checks it with qpdf, the text tools and a rendered picture of the page. The pixel checks
 * depend on the scale of one pixel per point and on positions counted from the top left corner.
 */
#include "pdf_werkzeuge.h"
#include "qt_ausgabe.h"

#include "pdf/pdf_bild.h"
#include "pdf/pdf_schreiber.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace ostrel::pdf;
using namespace ostrel::test;

namespace {

// Renders page 1 at 72 dpi, so one pixel is one point.
QImage gerendert(const PdfDatei &pdf)
{
    // With -singlefile, pdftoppm writes this name plus .png and adds no page number. A failed run
    // leaves a null image, which the size check in the test catches.
    const QString ziel = QDir(QFileInfo(pdf.pfad()).absolutePath()).filePath(QStringLiteral("seite"));
    werkzeug(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf.pfad(), ziel});
    return QImage(ziel + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

TEST(PdfSchreiber, BilderLandenAnIhrerStelleMitMaskeUndVorkomprimiertemRaster)
{
    // A grey raster as a page template keeps it: PNG row filters (type 0) before each row.
    PdfBild raster;
    raster.breite = 4;
    raster.hoehe = 2;
    raster.farbraum = PdfBild::Farbraum::grau;
    raster.pngPraediktor = true;
    const QByteArray zeilen("\x00\x00\x00\xff\xff\x00\x00\x00\xff\xff", 10);
    // qCompress puts a four-byte length before the zlib stream; the PDF needs the bare stream, so
    // it is cut off.
    raster.daten = qCompress(zeilen).mid(4);

    QImage halb(2, 1, QImage::Format_ARGB32);
    halb.setPixel(0, 0, qRgba(0, 0, 0, 0));
    halb.setPixel(1, 0, qRgba(255, 0, 0, 255));
    const PdfBildPtr durchsichtig = PdfBild::ausBild(halb);
    ASSERT_TRUE(durchsichtig);
    EXPECT_FALSE(durchsichtig->maske.isEmpty());

    PdfSchreiber schreiber;
    Leinwand &seite = schreiber.neueSeite(200, 100);
    seite.bild({0, 0, 100, 50}, raster);
    // The two pixels are stretched to 100 points: x from 100 to 150 is transparent and from 150 to
    // 200 red, hence the samples at 120 and 180.
    seite.bild({100, 50, 100, 50}, *durchsichtig);
    seite.text(10, 90, QStringLiteral("Größe"), {9, true, schwarz});
    schreiber.setzeInfo(QStringLiteral("Titel €"), QStringLiteral("Autor"));
    const PdfDatei pdf(schreiber.abschliessen());

    EXPECT_EQ(pdf.qpdfCheck().ende, 0);
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Title")), QStringLiteral("Titel EUR"));
    EXPECT_TRUE(pdf.text().contains(QStringLiteral("Größe")));
    const QImage bild = gerendert(pdf);
    ASSERT_EQ(bild.size(), QSize(200, 100));
    EXPECT_EQ(qGray(bild.pixel(10, 10)), 0);             // raster, left half: black
    EXPECT_EQ(qGray(bild.pixel(90, 10)), 255);           // raster, right half: white
    EXPECT_EQ(bild.pixel(120, 75), qRgb(255, 255, 255)); // transparent half shows the page
    EXPECT_EQ(bild.pixel(180, 75), qRgb(255, 0, 0));
}

} // namespace
