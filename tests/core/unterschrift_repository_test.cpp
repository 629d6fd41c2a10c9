/*
 * Checks the path of a signature or stamp picture from encoded bytes to the stored PNG. Cutting
 * out turns the picture upright, scales it down to at most 1600 pixels on the longer side,
 * converts darkness into opacity and crops to the ink plus a margin. Drawn signatures skip all
 * this and are stored as they are. The first tests work on images in memory, the later ones on the
 * repository and the command line with files below the test folder. A picture without ink or one
 * that cannot be read leaves the stored file alone.
 */
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/unterschrift_repository.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

QByteArray kodiert(const QImage &bild, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bild.save(&puffer, format));
    return bytes;
}

QImage blatt(int breite, int hoehe, QColor papier = Qt::white)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(papier);
    return bild;
}

QImage ausPng(const QByteArray &bytes)
{
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

class UnterschriftRepositoryTest : public ::testing::Test {
protected:
    TestOrdner ordner;
    UnterschriftRepository ablage;
};

// Opacity falls in a straight line from 255 at grey 110 to 0 at grey 170 and is rounded. Grey 140
// gives (170 - 140) / 60 * 255 = 127.5, so 128; grey 156 gives 59.5, so 60.
TEST(Freistellen, GrauwerteWerdenZurLinearenDeckkraft)
{
    // One column per grey value; the darkest one makes sure there is ink at all.
    const int werte[] = {0, 110, 111, 140, 156, 169, 170, 255};
    QImage bild = blatt(8, 1);
    for (int x = 0; x < 8; ++x)
        bild.setPixel(x, 0, qRgb(werte[x], werte[x], werte[x]));
    const QImage aus = UnterschriftRepository::freistellenBild(bild, false);
    // Alpha 128 still counts as ink and 60 does not. With 8 pixels of margin the crop would run
    // from -8 to 11 and is limited to 0 to 7.
    ASSERT_EQ(aus.size(), QSize(8, 1)); // ink at x = 0 to 3: the margin is clamped at both ends
    const int erwartet[] = {255, 255, 251, 128, 60, 4, 0, 0};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(qAlpha(aus.pixel(x, 0)), erwartet[x]) << "Grauwert " << werte[x];
        if (erwartet[x] > 0) {
            EXPECT_EQ(aus.pixel(x, 0) & 0xFFFFFF, qRgb(20, 30, 60) & 0xFFFFFF);
        }
    }
}

TEST(Freistellen, SchneidetMitRandZuUndBlasseStricheVergroessernNichts)
{
    QImage bild = blatt(300, 200);
    QPainter maler(&bild);
    maler.fillRect(100, 80, 50, 20, QColor(0, 0, 255));    // blue ink: becomes the ink colour
    maler.fillRect(10, 10, 30, 30, QColor(160, 160, 160)); // alpha 43: drawn, but no ink
    maler.end();
    const QImage aus = UnterschriftRepository::freistellenBild(bild, false);
    // The crop holds the blue area and 8 pixels on each side, starting at (92, 72); the grey patch
    // at (10, 10) does not widen it. Pixel (8, 8) is thus the first one of ink.
    EXPECT_EQ(aus.size(), QSize(50 + 16, 20 + 16));
    EXPECT_EQ(aus.pixel(8, 8), qRgba(20, 30, 60, 255));
    EXPECT_EQ(qAlpha(aus.pixel(0, 0)), 0);

    // Ink touching the border: no margin on that side.
    QImage rand = blatt(100, 100);
    QPainter r(&rand);
    r.fillRect(0, 40, 10, 10, Qt::black);
    r.end();
    EXPECT_EQ(UnterschriftRepository::freistellenBild(rand, false).size(), QSize(10 + 8, 10 + 16));
}

TEST(Freistellen, StempelBehaeltSeineFarbe)
{
    QImage bild = blatt(120, 80);
    QPainter maler(&bild);
    maler.fillRect(20, 20, 40, 20, QColor(200, 0, 0)); // grey 60: opaque
    maler.end();
    const QImage aus = UnterschriftRepository::freistellenBild(bild, true);
    // The crop starts at (12, 12), so this is (22, 22) of the original, inside the stamp. With
    // true the original colour replaces the fixed ink colour.
    EXPECT_EQ(aus.pixel(10, 10), qRgba(200, 0, 0, 255));
}

// A fully transparent pixel holds black in its colour channels. Read without its alpha the whole
// image would be ink, and the crop would keep 200 × 100 instead of 36 × 26.
TEST(Freistellen, DurchsichtigerHintergrundZaehltAlsPapier)
{
    QImage bild(200, 100, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.fillRect(50, 40, 20, 10, Qt::black);
    maler.end();
    EXPECT_EQ(UnterschriftRepository::freistellenBild(bild, false).size(), QSize(20 + 16, 10 + 16));
}

TEST(Freistellen, GrosseFotosWerdenAufLaengsteKante1600Gemittelt)
{
    // A dark photo of 4000 × 3000: all ink, so the crop is the whole scaled image.
    const QImage aus = UnterschriftRepository::freistellenBild(blatt(4000, 3000, QColor(40, 40, 40)), true);
    EXPECT_EQ(aus.size(), QSize(1600, 1200));

    // Area averaging: a fine black-and-white stripe pattern becomes an even mid grey
    // (grey 128, alpha 179), not stripes.
    QImage streifen = blatt(3200, 100);
    for (int x = 0; x < 3200; x += 2) {
        for (int y = 0; y < 100; ++y)
            streifen.setPixel(x, y, qRgb(0, 0, 0));
    }
    const QImage grau = UnterschriftRepository::freistellenBild(streifen, false);
    ASSERT_EQ(grau.size(), QSize(1600, 50));
    // Each target pixel averages one black and one white column: 127.5 rounds to 128, and (170 -
    // 128) / 60 * 255 = 178.5 rounds to 179.
    for (int x : {0, 1, 777, 1599})
        EXPECT_EQ(qAlpha(grau.pixel(x, 25)), 179) << x;
}

TEST(Freistellen, AusrichtungDesFotosWirdAngewendet)
{
    // A wide picture tagged "rotate 90°" stands upright as a tall one.
    QImage bild = blatt(200, 100, QColor(30, 30, 30));
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(schreiber.write(bild));
    const std::optional<QByteArray> png = UnterschriftRepository::freistellen(jpeg, false);
    ASSERT_TRUE(png);
    // The dark picture is ink throughout, so nothing is cropped and the swapped sides show the
    // rotation alone.
    EXPECT_EQ(ausPng(*png).size(), QSize(100, 200));
}

TEST_F(UnterschriftRepositoryTest, SpeichertLaedtUndLoescht)
{
    EXPECT_FALSE(synchron(ablage.laden(UnterschriftRolle::monteur)));
    const QByteArray gezeichnet = kodiert(blatt(1400, 400));
    synchron(ablage.speichernGezeichnet(UnterschriftRolle::monteur, gezeichnet));
    // A drawn signature is stored byte for byte; this blank white sheet would be refused as a
    // picture without ink if it went through the cutting out.
    EXPECT_EQ(ordner.lies(QStringLiteral("signaturen/monteur.png")), gezeichnet);
    EXPECT_EQ(synchron(ablage.laden(UnterschriftRolle::monteur)), gezeichnet);
    EXPECT_FALSE(synchron(ablage.laden(UnterschriftRolle::betreiber)));

    synchron(ablage.loeschen(UnterschriftRolle::monteur));
    EXPECT_FALSE(synchron(ablage.laden(UnterschriftRolle::monteur)));
    synchron(ablage.loeschen(UnterschriftRolle::monteur)); // nothing left: no error
}

TEST_F(UnterschriftRepositoryTest, ScanWirdFreigestelltUndAlsPngMitAlphaAbgelegt)
{
    QImage scan = blatt(800, 600);
    QPainter maler(&scan);
    maler.setPen(QPen(QColor(0, 0, 180), 8));
    maler.drawLine(100, 300, 700, 320);
    maler.end();
    EXPECT_EQ(synchron(ablage.speichernAusBild(UnterschriftRolle::betreiber, kodiert(scan, "JPEG"))), std::nullopt);
    const QImage gespeichert = ausPng(ordner.lies(QStringLiteral("signaturen/betreiber.png")));
    ASSERT_FALSE(gespeichert.isNull());
    EXPECT_TRUE(gespeichert.hasAlphaChannel());
    // The line spans about 600 pixels, to which the pen and two margins of 8 are added, so a width
    // of 640 or more would mean that JPEG noise or paper was kept.
    EXPECT_LT(gespeichert.width(), 640);
    EXPECT_EQ(qAlpha(gespeichert.pixel(0, 0)), 0);
}

TEST_F(UnterschriftRepositoryTest, OhneTinteOderUnlesbarBleibtDasAlteBild)
{
    // Storing as a drawing puts a known file in place for both roles, against which the end of the
    // test checks that no refused picture replaced it.
    const QByteArray alt = kodiert(blatt(10, 10, Qt::black));
    for (UnterschriftRolle rolle : {UnterschriftRolle::monteur, UnterschriftRolle::stempel})
        synchron(ablage.speichernGezeichnet(rolle, alt));

    const QByteArray weiss = kodiert(blatt(400, 300, QColor(250, 250, 245)), "JPEG");
    EXPECT_EQ(
        synchron(ablage.speichernAusBild(UnterschriftRolle::monteur, weiss)),
        QStringLiteral("Auf dem Bild war keine Unterschrift zu erkennen. Bitte auf weißem Papier mit dunklem Stift schreiben "
                       "und gerade von oben fotografieren."));
    EXPECT_EQ(synchron(ablage.speichernAusBild(UnterschriftRolle::stempel, weiss)),
              QStringLiteral("Auf dem Bild war kein Stempel zu erkennen. Bitte den Stempel kräftig auf weißes Papier setzen und "
                             "gerade von oben fotografieren oder einscannen."));
    // Text, no bytes at all and a PNG cut off after 60 bytes are all told apart from a readable
    // picture without ink.
    for (const QByteArray &kaputt : {QByteArray("kein Bild"), QByteArray(), kodiert(blatt(50, 50), "PNG").left(60)})
        EXPECT_EQ(synchron(ablage.speichernAusBild(UnterschriftRolle::monteur, kaputt)),
                  QStringLiteral("Das Bild konnte nicht gelesen werden."));
    EXPECT_EQ(ordner.lies(QStringLiteral("signaturen/monteur.png")), alt);
    EXPECT_EQ(ordner.lies(QStringLiteral("signaturen/stempel.png")), alt);
}

struct Lauf {
    int ende = -1;
    QString aus;
    QString fehler;
};

// Runs the real program with the current environment of the test process and waits up to 60 s. A
// crash is reported as -1, which no exit code expected here equals.
Lauf ostrel(const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    prozess.start(QStringLiteral(OSTREL_CLI), argumente);
    EXPECT_TRUE(prozess.waitForFinished(60'000));
    return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError())};
}

TEST_F(UnterschriftRepositoryTest, BefehlszeileLiestEinUndLoescht)
{
    QImage scan = blatt(600, 200);
    QPainter maler(&scan);
    maler.fillRect(100, 100, 300, 10, QColor(200, 20, 20));
    maler.end();
    const QString bild = QDir(ordner.wurzel()).filePath(QStringLiteral("stempel.png"));
    ASSERT_TRUE(scan.save(bild));
    const QString weiss = QDir(ordner.wurzel()).filePath(QStringLiteral("weiss.png"));
    ASSERT_TRUE(blatt(100, 100).save(weiss));

    const Lauf ein = ostrel({QStringLiteral("unterschrift"), QStringLiteral("stempel"), QStringLiteral("einlesen"), bild});
    EXPECT_EQ(ein.ende, 0) << ein.fehler.toStdString();
    EXPECT_EQ(ein.aus.trimmed(), ordner.pfad(QStringLiteral("signaturen/stempel.png")));
    EXPECT_EQ(ausPng(ordner.lies(QStringLiteral("signaturen/stempel.png"))).size(), QSize(316, 26));

    const Lauf leer = ostrel({QStringLiteral("unterschrift"), QStringLiteral("monteur"), QStringLiteral("einlesen"), weiss});
    // Exit code 1 stands for a picture that was refused, 2 further down for a command line that
    // cannot be carried out, such as an unknown role or a missing path.
    EXPECT_EQ(leer.ende, 1);
    EXPECT_TRUE(leer.fehler.contains(QStringLiteral("Auf dem Bild war keine Unterschrift zu erkennen.")));

    EXPECT_EQ(ostrel({QStringLiteral("unterschrift"), QStringLiteral("stempel"), QStringLiteral("loeschen")}).ende, 0);
    EXPECT_TRUE(ordner.lies(QStringLiteral("signaturen/stempel.png")).isEmpty());
    EXPECT_EQ(ostrel({QStringLiteral("unterschrift"), QStringLiteral("chef"), QStringLiteral("loeschen")}).ende, 2);
    EXPECT_EQ(ostrel({QStringLiteral("unterschrift"), QStringLiteral("monteur"), QStringLiteral("einlesen")}).ende, 2);
}

} // namespace
