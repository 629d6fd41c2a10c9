#include "ai/ausrichtung.h"
#include "ai/bikubisch.h"
#include "ai/exif_orientierung.h"
#include "ai/image_prep.h"
#include "ai/jpeg_zeilen.h"

#include "core/bild_beispiel.h"
#include "test_hilfe.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <functional>
#include <vector>

namespace ostrel {
namespace {

const QString unlesbar = QStringLiteral("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?");
const QString zuKlein = QStringLiteral("Das Bild ist zu klein.");
const QString unscharf =
    QStringLiteral("Das Foto wirkt unscharf. Bitte näher herangehen, kurz warten bis scharfgestellt ist, und erneut aufnehmen.");
const QString dunkel = QStringLiteral("Das Foto ist sehr dunkel. Bitte mit Blitz oder Taschenlampe wiederholen.");
const QString ueberbelichtet =
    QStringLiteral("Das Foto ist überbelichtet. Bitte Gegenlicht vermeiden oder seitlich ausleuchten.");

QImage grauBild(int breite, int hoehe, const std::function<int(int x, int y)> &wert)
{
    QImage bild(breite, hoehe, QImage::Format_Grayscale8);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x)
            bild.scanLine(y)[x] = uchar(wert(x, y));
    return bild;
}

// Columns alternate between a and b, all rows alike. At 640 wide the copy is the picture itself:
// every interior Laplacian is ±2(b−a), so the sharpness is 4(b−a)² and the brightness (a+b)/2.
QImage streifen(int a, int b, int breite = 640, int hoehe = 3)
{
    return grauBild(breite, hoehe, [=](int x, int) { return x % 2 ? b : a; });
}

QImage farbStreifen(QRgb a, QRgb b)
{
    QImage bild(640, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 640; ++x)
            bild.setPixel(x, y, x % 2 ? b : a);
    return bild;
}

// A 640 × 3 picture whose sharpness is exactly 2·Σk²/638: the grey profile climbs or falls by k
// at isolated steps (Laplacians +k and −k beside each step) and is flat at both ends, so ΣL = 0
// and ΣL² = 2·Σk² over the n = 638 interior pixels.
QImage treppe(const std::vector<int> &stufen)
{
    std::vector<int> profil(640);
    int wert = 100;
    for (std::size_t x = 0; x < profil.size(); ++x) {
        profil[x] = wert;
        const std::size_t stufe = x / 2 - 1; // steps after x = 2, 4, 6, ...
        if (x >= 2 && x % 2 == 0 && stufe < stufen.size())
            wert += stufe % 2 ? -stufen[stufe] : stufen[stufe];
    }
    return grauBild(640, 3, [&](int x, int) { return profil[std::size_t(x)]; });
}

std::vector<int> stufenMitQuadratsumme(int letzte)
{
    std::vector<int> stufen(191, 10); // 191 · 100
    stufen.push_back(6);              // + 36
    stufen.push_back(letzte);         // + 4 gives 19140: sharpness exactly 60
    return stufen;
}

QImage dekodiert(const QByteArray &jpeg)
{
    QImage bild = QImage::fromData(jpeg, "JPEG");
    return bild.convertToFormat(QImage::Format_RGB32);
}

TEST(PreparedImageTest, TextFormRoundsKilobytesToNearestAndTokensUp)
{
    struct Fall {
        int breite, hoehe;
        qsizetype laenge;
        const char *erwartet;
    };
    const Fall faelle[] = {
        {2576, 1932, 1535, "2576x1932, 1 KB, ~6636 Bildtokens"},
        {750, 1, 1536, "750x1, 2 KB, ~1 Bildtokens"},
        {751, 1, 511, "751x1, 0 KB, ~2 Bildtokens"},
        {1932, 2576, 1024 * 1024, "1932x2576, 1024 KB, ~6636 Bildtokens"},
    };
    for (const Fall &f : faelle) {
        const PreparedImage bild(QByteArray(f.laenge, 'x'), f.breite, f.hoehe, std::nullopt);
        EXPECT_EQ(bild.text(), QString::fromUtf8(f.erwartet));
    }

    const PreparedImage bild(QByteArray("any carnal pleas"), 1, 1, QStringLiteral("Hinweis"));
    EXPECT_EQ(bild.base64(), QByteArray("YW55IGNhcm5hbCBwbGVhcw=="));
    EXPECT_EQ(bild.mediaType(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(bild.qualityHint(), QStringLiteral("Hinweis"));
}

TEST(ImagePrepTest, ScalesTheLongEdgeTo2576AndNeverEnlarges)
{
    struct Fall {
        int breite, hoehe, zielBreite, zielHoehe;
        QString hinweis;
        const char *text;
    };
    const Fall faelle[] = {
        {4000, 3000, 2576, 1932, unscharf, " KB, ~6636 Bildtokens"},
        {1000, 2600, 991, 2576, unscharf, nullptr},  // portrait: 1000 × 2576/2600 = 990.8
        {2576, 1000, 2576, 1000, unscharf, nullptr}, // exactly the limit keeps its size
        {400, 300, 400, 300, unscharf, "400x300, "},
        {20000, 2, 2576, 1, zuKlein, nullptr}, // 0.26 would leave no row
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.breite << "x" << f.hoehe);
        QImage bild(f.breite, f.hoehe, QImage::Format_RGB32);
        bild.fill(qRgb(120, 130, 140));
        const PreparedImage ergebnis = ImagePrep::aufbereitenBlockierend(beispiel::kodiert(bild, "jpeg", 90));
        EXPECT_EQ(ergebnis.width(), f.zielBreite);
        EXPECT_EQ(ergebnis.height(), f.zielHoehe);
        EXPECT_EQ(QByteArray::fromBase64(ergebnis.base64()), ergebnis.bytes());
        EXPECT_EQ(QImage::fromData(ergebnis.bytes(), "JPEG").size(), QSize(f.zielBreite, f.zielHoehe));
        EXPECT_EQ(ergebnis.qualityHint(), f.hinweis); // one flat colour
        if (f.text) {
            EXPECT_TRUE(ergebnis.text().contains(QString::fromUtf8(f.text))) << ergebnis.text().toStdString();
        }
    }
}

TEST(ImagePrepTest, ScalingKeepsFlatAreasAndEdgesInPlace)
{
    // Left half dark, right half light: after shrinking by 2576/5152 both halves keep their
    // values and the edge stays in the middle.
    const QImage bild = grauBild(5152, 40, [](int x, int) { return x < 2576 ? 30 : 220; });
    const QImage klein = dekodiert(ImagePrep::aufbereitenBlockierend(beispiel::kodiert(bild, "png")).bytes());
    ASSERT_EQ(klein.size(), QSize(2576, 20));
    for (int x : {0, 600, 1200, 1279}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(qGray(klein.pixel(x, 10)), 30, 3);
        EXPECT_NEAR(qGray(klein.pixel(2575 - x, 10)), 220, 3);
    }
}

TEST(ImagePrepTest, QualityCheckFollowsTheThresholdsInOrder)
{
    struct Fall {
        const char *name;
        QImage bild;
        std::optional<QString> hinweis;
    };
    const Fall faelle[] = {
        {"Schärfe genau 60 gilt als scharf", treppe(stufenMitQuadratsumme(2)), std::nullopt},
        {"Schärfe knapp unter 60", treppe(stufenMitQuadratsumme(1)), unscharf},
        {"schwarz: unscharf vor dunkel", grauBild(640, 480, [](int, int) { return 0; }), unscharf},
        {"weiß: unscharf vor überbelichtet", grauBild(640, 480, [](int, int) { return 255; }), unscharf},
        {"Helligkeit genau 40", streifen(36, 44), std::nullopt},
        {"Helligkeit 39,5", streifen(35, 44), dunkel},
        {"Helligkeit genau 225", streifen(221, 229), std::nullopt},
        {"Helligkeit 225,5", streifen(221, 230), ueberbelichtet},
        {"Streifen 2000 x 5 ergibt eine Kopie 640 x 2", streifen(0, 255, 2000, 5), zuKlein},
        {"640 x 3 hat eine Innenzeile", streifen(60, 120, 640, 3), std::nullopt},
        {"1000 x 4: Kopie 640 x 2,56, aufgerundet 3", streifen(60, 120, 1000, 4), std::nullopt},
        // Narrower than 640: column x of the copy is column x/2 of 320, so a,b becomes a,a,b,b
        // and the sharpness (b−a)².
        {"vergrößert, Sprung 7", streifen(100, 107, 320, 240), unscharf},
        {"vergrößert, Sprung 8", streifen(100, 108, 320, 240), std::nullopt},
        // 160 x 3 columns of a and b: each becomes four copy columns, of which only the first and
        // the last see the other value. Sharpness 49.84 for a step of 10, 60.31 for 11.
        {"wiederholte Spalten, Sprung 10", streifen(100, 110, 160, 3), unscharf},
        {"wiederholte Spalten, Sprung 11", streifen(100, 111, 160, 3), std::nullopt},
        // 160 x 60 rows of a and b: the copy repeats each row four times, so only the first and
        // last copy row of a run see the other value. Sharpness 59.99 for a step of 11, 71.39
        // for 12; it hinges on counting every repeated row once.
        {"wiederholte Zeilen, Sprung 11", grauBild(160, 60, [](int, int y) { return y % 2 ? 111 : 100; }), unscharf},
        {"wiederholte Zeilen, Sprung 12", grauBild(160, 60, [](int, int y) { return y % 2 ? 112 : 100; }), std::nullopt},
        // 960 x 720: copy column x takes picture column 3x/2 rounded down, which is 0 or 1 mod 3
        // (likewise the rows); those hold a dark a,b pattern, while columns and rows 2 mod 3 are
        // mid grey and would lift the brightness above 40 if the sampling rounded to nearest.
        {"Nächster Nachbar rundet ab",
         grauBild(960, 720, [](int x, int y) { return x % 3 == 2 || y % 3 == 2 ? 128
                                                   : x % 3                     ? 40
                                                                               : 20; }), dunkel},
        // Grey 36.898 and 43.942 are kept as 36 and 43: brightness 39.5, not 40.5.
        {"Grauwert ohne Nachkommastellen", farbStreifen(qRgb(0, 38, 128), qRgb(0, 50, 128)), dunkel},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ImagePrep::beurteileQualitaet(f.bild), f.hinweis);
    }
}

TEST(ImagePrepTest, QualityIsJudgedUprightAndAtFullSize)
{
    // A one-pixel checkerboard: sharp at full size, a flat grey once shrunk to 2576 wide.
    const QImage schach = grauBild(3200, 2400, [](int x, int y) { return (x + y) % 2 ? 190 : 60; });
    const PreparedImage voll = ImagePrep::aufbereitenBlockierend(beispiel::kodiert(schach, "png"));
    EXPECT_EQ(voll.width(), 2576);
    EXPECT_EQ(voll.qualityHint(), std::nullopt);

    // Upright: 640 wide with alternating columns, sharp. Stored turned (tag 6), its 640-wide copy
    // would take every second stored row, all of one value: unsharp.
    const QImage aufrecht = streifen(100, 140, 640, 1280);
    for (const char *format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const QByteArray datei = beispiel::mitOrientierung(beispiel::gespeichertFuer(aufrecht, 6), format, 6, 100);
        const PreparedImage bild = ImagePrep::aufbereitenBlockierend(datei);
        EXPECT_EQ(QSize(bild.width(), bild.height()), QSize(640, 1280));
        EXPECT_EQ(bild.qualityHint(), std::nullopt);
    }
}

// Four coloured quadrants, so that every turn and mirror is told apart.
QImage quadranten(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            const bool rechts = x >= breite / 2, unten = y >= hoehe / 2;
            bild.setPixel(x, y,
                          !unten ? (rechts ? qRgb(40, 200, 40) : qRgb(200, 40, 40))
                                 : (rechts ? qRgb(220, 220, 40) : qRgb(40, 40, 200)));
        }
    return bild;
}

void erwarteQuadranten(const QImage &bild)
{
    const int w = bild.width(), h = bild.height();
    const struct {
        QPoint stelle;
        QRgb farbe;
    } proben[] = {
        {{w / 4, h / 4}, qRgb(200, 40, 40)},
        {{3 * w / 4, h / 4}, qRgb(40, 200, 40)},
        {{w / 4, 3 * h / 4}, qRgb(40, 40, 200)},
        {{3 * w / 4, 3 * h / 4}, qRgb(220, 220, 40)},
    };
    for (const auto &p : proben) {
        const QRgb ist = bild.pixel(p.stelle);
        EXPECT_NEAR(qRed(ist), qRed(p.farbe), 40) << p.stelle.x() << "," << p.stelle.y();
        EXPECT_NEAR(qGreen(ist), qGreen(p.farbe), 40) << p.stelle.x() << "," << p.stelle.y();
        EXPECT_NEAR(qBlue(ist), qBlue(p.farbe), 40) << p.stelle.x() << "," << p.stelle.y();
    }
}

TEST(ImagePrepTest, EveryOrientationTagComesOutUprightInEveryFormat)
{
    struct Groesse {
        QSize aufrecht, ziel;
    };
    // Small pictures are only turned; long ones are also scaled, in stored orientation.
    const Groesse groessen[] = {{{48, 32}, {48, 32}}, {{2700, 64}, {2576, 61}}};
    for (const Groesse &g : groessen) {
        const QImage aufrecht = quadranten(g.aufrecht.width(), g.aufrecht.height());
        for (int tag = 1; tag <= 8; ++tag) {
            const QImage gespeichert = beispiel::gespeichertFuer(aufrecht, tag);
            for (const char *format : {"jpeg", "png", "webp"}) {
                SCOPED_TRACE(testing::Message()
                             << format << " Tag " << tag << " " << g.aufrecht.width() << "x" << g.aufrecht.height());
                const QByteArray datei = beispiel::mitOrientierung(gespeichert, format, tag, 95);
                if (QByteArrayView(format) == "jpeg") {
                    // The fixture agrees with Qt's own reading of the JPEG tag.
                    QBuffer puffer;
                    puffer.setData(datei);
                    QImageReader leser(&puffer, "jpeg");
                    leser.setAutoTransform(true);
                    const QImage vonQt = leser.read();
                    ASSERT_EQ(vonQt.size(), g.aufrecht);
                    erwarteQuadranten(vonQt);
                }
                const PreparedImage bild = ImagePrep::aufbereitenBlockierend(datei);
                ASSERT_EQ(QSize(bild.width(), bild.height()), g.ziel);
                const QImage ergebnis = dekodiert(bild.bytes());
                ASSERT_EQ(ergebnis.size(), g.ziel);
                erwarteQuadranten(ergebnis);
            }
        }
    }
}

// A camera-sized JPEG is decoded band by band and never held whole; the result has to be the one
// the whole-image path gives: decode, judge upright, scale, encode.
TEST(ImagePrepTest, ALargeJpegDecodedBandByBandGivesWhatTheWholeImageGives)
{
    // Upright columns alternate: sharp only when the check samples upright columns, and a
    // copy taken along the wrong axis of a turned photo would be flat.
    const QImage spalten = grauBild(2800, 96, [](int x, int y) { return (x % 2 ? 150 : 90) + y / 8; });
    // Flat grey on exactly the pixels the check samples, a hard checkerboard everywhere else: the
    // verdict is "unsharp" only when the copy picks those very pixels of the upright picture.
    std::vector<bool> probeSpalte(2800), probeZeile(96);
    for (int x = 0; x < 640; ++x)
        probeSpalte[std::size_t(x * 2800 / 640)] = true;
    const int kopieHoehe = (2 * 640 * 96 + 2800) / (2 * 2800);
    for (int y = 0; y < kopieHoehe; ++y)
        probeZeile[std::size_t(y * 96 / kopieHoehe)] = true;
    const QImage proben = grauBild(2800, 96, [&](int x, int y) {
        return probeSpalte[std::size_t(x)] && probeZeile[std::size_t(y)] ? 128 : (x + y) % 2 ? 30 : 230;
    });
    QImage farbig(2700, 180, QImage::Format_RGB32);
    for (int y = 0; y < farbig.height(); ++y)
        for (int x = 0; x < farbig.width(); ++x)
            farbig.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x / 5 + y * 11) % 256, (x * y) % 256));
    const struct {
        const char *name;
        QImage aufrecht;
        std::optional<std::optional<QString>> hinweis; // when the picture fixes it
    } bilder[] = {
        {"Spalten", spalten, std::optional<QString>()},
        {"Stichproben", proben, unscharf},
        {"farbig", farbig, std::nullopt},
    };

    for (const auto &b : bilder)
        for (int tag = 1; tag <= 8; ++tag) {
            SCOPED_TRACE(testing::Message() << b.name << " Tag " << tag);
            const QImage gespeichert = beispiel::gespeichertFuer(b.aufrecht, tag);
            const QImage grau = gespeichert.convertToFormat(QImage::Format_Grayscale8);
            const QByteArray datei = beispiel::mitOrientierung(b.aufrecht.isGrayscale() ? grau : gespeichert, "jpeg", tag, 100);

            QBuffer puffer;
            puffer.setData(datei);
            QImageReader leser(&puffer, "jpeg");
            leser.setAutoTransform(false);
            const QImage ganz = leser.read().convertToFormat(QImage::Format_RGB32);
            const Ausrichtung a = Ausrichtung::ausExif(tag);
            const double faktor = 2576.0 / b.aufrecht.width();
            const QSize ziel(2576, int(std::lround(b.aufrecht.height() * faktor)));
            const QByteArray erwartet = beispiel::kodiert(bikubischSkalieren(ganz, ziel, a), "jpeg", ImagePrep::jpegQualitaet);

            const PreparedImage bild = ImagePrep::aufbereitenBlockierend(datei);
            EXPECT_EQ(QSize(bild.width(), bild.height()), ziel);
            EXPECT_TRUE(bild.bytes() == erwartet);
            EXPECT_EQ(bild.qualityHint(), ImagePrep::beurteileQualitaet(aufrichten(ganz, a)));
            if (b.hinweis) {
                EXPECT_EQ(bild.qualityHint(), *b.hinweis);
            }
        }
}

TEST(JpegZeilenTest, ReadsQtsPixelsAndTheTagOrRefusesADamagedHeader)
{
    const QImage farbig = quadranten(40, 24);
    for (const QImage &bild : {farbig, farbig.convertToFormat(QImage::Format_Grayscale8)}) {
        SCOPED_TRACE(bild.isGrayscale() ? "grau" : "farbig");
        const QByteArray datei = beispiel::mitOrientierung(bild, "jpeg", 7, 90);
        JpegZeilen leser(datei);
        ASSERT_TRUE(leser.oeffnen());
        EXPECT_EQ(leser.groesse(), bild.size());
        EXPECT_EQ(leser.exifTag(), 7);
        QImage zeilenweise(bild.size(), QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); y += 5) {
            std::vector<uchar *> zeilen;
            for (int r = y; r < std::min(bild.height(), y + 5); ++r)
                zeilen.push_back(zeilenweise.scanLine(r));
            ASSERT_TRUE(leser.lesen(zeilen.data(), int(zeilen.size())));
        }
        EXPECT_EQ(zeilenweise, QImage::fromData(datei, "JPEG").convertToFormat(QImage::Format_RGB32));
    }

    JpegZeilen ohneTag(beispiel::kodiert(farbig, "jpeg"));
    ASSERT_TRUE(ohneTag.oeffnen());
    EXPECT_EQ(ohneTag.exifTag(), 1);

    QByteArray kaputt = beispiel::kodiert(farbig, "jpeg");
    kaputt.replace(2, 40, QByteArray(40, '\x5A'));
    JpegZeilen leser(kaputt);
    EXPECT_FALSE(leser.oeffnen());
    uchar zeile[40 * 4];
    uchar *zeilen[] = {zeile};
    EXPECT_FALSE(leser.lesen(zeilen, 1));
}

// `datei` with the big-endian 32-bit number at `stelle` replaced, for PNG also the IHDR CRC.
QByteArray gepatcht(QByteArray datei, qsizetype stelle, QByteArray neu)
{
    datei.replace(stelle, neu.size(), neu);
    return datei;
}

QByteArray pngMitKopf(quint32 breite, quint32 hoehe)
{
    QByteArray png = beispiel::kodiert(streifen(0, 255, 8, 8), "png");
    png.replace(16, 8, beispiel::grossEndian32(breite) + beispiel::grossEndian32(hoehe));
    png.replace(29, 4, beispiel::grossEndian32(beispiel::crc32(png.mid(12, 17))));
    return png;
}

QByteArray jpegMitKopf(quint16 breite, quint16 hoehe)
{
    QByteArray jpeg = beispiel::kodiert(streifen(0, 255, 8, 8), "jpeg");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    const char masse[] = {char(hoehe >> 8), char(hoehe & 0xFF), char(breite >> 8), char(breite & 0xFF)};
    return gepatcht(jpeg, sof + 5, QByteArray(masse, 4));
}

QByteArray webpMitKopf(quint16 breite, quint16 hoehe)
{
    // The key frame header of a lossy "VP8 " chunk: 14-bit width and height, little-endian.
    QByteArray webp = beispiel::kodiert(QImage(16, 16, QImage::Format_RGB32), "webp");
    EXPECT_EQ(webp.mid(12, 4), QByteArray("VP8 "));
    const char masse[] = {char(breite & 0xFF), char(breite >> 8), char(hoehe & 0xFF), char(hoehe >> 8)};
    return gepatcht(webp, 26, QByteArray(masse, 4));
}

TEST(ImagePrepTest, UnreadableOrOversizedInputFailsWithTheFixedSentence)
{
    struct Fall {
        const char *name;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {"leer", QByteArray()},
        {"Text mit .jpg-Namen", QByteArray("Das ist kein Foto, nur Text.\n")},
        {"nur JPEG-Anfang", QByteArray("\xFF\xD8\xFF", 3)},
        {"nur PNG-Signatur", QByteArray("\x89PNG\r\n\x1A\n", 8)},
        {"RIFF ohne WebP-Inhalt", QByteArray("RIFF\x04\0\0\0WEBPVP8 ", 16)},
        {"abgeschnittenes PNG", beispiel::kodiert(streifen(0, 255, 64, 64), "png").left(40)},
        {"BMP wird nicht angenommen", beispiel::kodiert(streifen(0, 255, 64, 64), "bmp")},
        {"PDF wird nicht angenommen", QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n")},
        // Small files that declare pictures far beyond the memory limit.
        {"PNG 100000 x 100000", pngMitKopf(100000, 100000)},
        {"PNG 65536 x 1", pngMitKopf(65536, 1)},
        {"PNG 12000 x 12000", pngMitKopf(12000, 12000)},
        {"JPEG 65500 x 65500", jpegMitKopf(65500, 65500)},
        {"WebP 16383 x 16383", webpMitKopf(16383, 16383)},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        try {
            ImagePrep::aufbereitenBlockierend(f.bytes);
            ADD_FAILURE() << "keine Ausnahme";
        } catch (const ImagePrepException &fehler) {
            EXPECT_EQ(fehler.message(), unlesbar);
            EXPECT_EQ(fehler.text(), unlesbar);
        }
    }
}

TEST(ImagePrepTest, WorkerHandsBackTheResultOrTheVeryException)
{
    try {
        test::synchron(ImagePrep::aufbereiten(QByteArray("kein Bild")));
        ADD_FAILURE() << "keine Ausnahme";
    } catch (const ImagePrepException &fehler) {
        EXPECT_EQ(fehler.message(), unlesbar);
    }

    // Several preparations at once do not disturb each other.
    const std::vector<QSize> groessen{{3000, 2000}, {640, 480}, {200, 2800}};
    auto alle = [](std::vector<QSize> groessen) -> QCoro::Task<std::vector<QSize>> {
        std::vector<QCoro::Task<PreparedImage>> laufend;
        for (QSize g : groessen)
            laufend.push_back(ImagePrep::aufbereiten(beispiel::kodiert(quadranten(g.width(), g.height()), "jpeg")));
        std::vector<QSize> ergebnis;
        for (auto &aufgabe : laufend) {
            const PreparedImage bild = co_await aufgabe;
            erwarteQuadranten(dekodiert(bild.bytes()));
            ergebnis.emplace_back(bild.width(), bild.height());
        }
        co_return ergebnis;
    };
    const std::vector<QSize> ergebnis = test::synchron(alle(groessen));
    EXPECT_EQ(ergebnis, (std::vector<QSize>{{2576, 1717}, {640, 480}, {184, 2576}}));
}

TEST(ExifOrientierungTest, ReadsTheTagOrFallsBackToUpright)
{
    const QByteArray gross = beispiel::exifBlock(6);
    // The same entry in little-endian order, as a LONG value.
    const QByteArray klein("II*\0\x08\0\0\0\x01\0\x12\x01\x04\0\x01\0\0\0\x08\0\0\0\0\0\0\0", 26);
    struct Fall {
        const char *name;
        QByteArray block;
        int tag;
    };
    const Fall faelle[] = {
        {"big-endian SHORT", gross, 6},
        {"little-endian LONG", klein, 8},
        {"mit Exif-Vorspann", QByteArray("Exif\0\0", 6) + gross, 6},
        {"Wert 9 gibt es nicht", beispiel::exifBlock(9), 1},
        {"Wert 0 gibt es nicht", beispiel::exifBlock(0), 1},
        {"Verzeichnis abgeschnitten", gross.left(14), 1},
        {"Verzeichnis hinter dem Ende", gepatcht(gross, 4, beispiel::grossEndian32(0xFFFFFFF0u)), 1},
        {"falsche Kennzahl", gepatcht(gross, 0, QByteArray("MM\0\x2B", 4)), 1},
        {"leer", QByteArray(), 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ExifOrientierung::ausTiff(f.block), f.tag);
    }

    const QByteArray png = beispiel::kodiert(streifen(0, 255, 8, 8), "png");
    EXPECT_EQ(ExifOrientierung::ausPng(png), 1);
    EXPECT_EQ(ExifOrientierung::ausPng(beispiel::pngMitOrientierung(png, 3)), 3);
    // A chunk whose length runs past the end stops the walk.
    EXPECT_EQ(ExifOrientierung::ausPng(gepatcht(beispiel::pngMitOrientierung(png, 3), 8, beispiel::grossEndian32(0x7FFFFFF0u))),
              1);
    // After the picture data it still counts.
    QByteArray spaet = png;
    spaet.insert(png.size() - 12, beispiel::pngMitOrientierung(png, 5).mid(33, 12 + gross.size()));
    EXPECT_EQ(ExifOrientierung::ausPng(spaet), 5);

    const QByteArray webp = beispiel::kodiert(streifen(0, 255, 8, 8), "webp");
    EXPECT_EQ(ExifOrientierung::ausWebp(webp), 1);
    EXPECT_EQ(ExifOrientierung::ausWebp(beispiel::webpMitOrientierung(webp, 7, 8, 8)), 7);
    EXPECT_EQ(ExifOrientierung::ausWebp(beispiel::webpMitOrientierung(webp, 7, 8, 8).left(40)), 1);
}

} // namespace
} // namespace ostrel
