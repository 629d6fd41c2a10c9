// Sketches, marked photos and signatures drawn on screen: the rules that turn drags into
// elements, the painted and exported pictures, and the two drawing screens in the window.
#include "core/bild_beispiel.h"
#include "core/qt_ausgabe.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "unterschriften/unterschrift_feld.h"
#include "unterschriften/unterschrift_maler.h"
#include "zeichnen/leinwand.h"
#include "zeichnen/leinwand_maler.h"
#include "zeichnen/zeichnung.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;

// The drawing screen starts with this red, and "Farbe Blau" must give exactly the blue below, so
// both have to agree with the screen's palette.
const QColor rot(0xD3, 0x2F, 0x2F);
const QColor blau(0x15, 0x65, 0xC0);

bool aehnlich(QRgb pixel, const QColor &farbe, int toleranz = 40)
{
    // Compares channel by channel and ignores alpha, so tests on transparent pictures check
    // qAlpha() separately. The tolerance takes in smoothed edges and JPEG noise. Red and blue stay
    // apart even at 60, since their red channels differ by 211 − 21 = 190.
    return std::abs(qRed(pixel) - farbe.red()) <= toleranz && std::abs(qGreen(pixel) - farbe.green()) <= toleranz
        && std::abs(qBlue(pixel) - farbe.blue()) <= toleranz;
}

int zaehle(const QImage &bild, const std::function<bool(QRgb)> &passt)
{
    int n = 0;
    // Reads through pixel(), which works for whatever format the picture has. A null image has no
    // rows and gives 0.
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += passt(bild.pixel(x, y)) ? 1 : 0;
    return n;
}

// The length of the run of matching pixels through (x, y) along a column.
int senkrechterLauf(const QImage &bild, int x, int y, const std::function<bool(QRgb)> &passt)
{
    // Walks up and then down from y while the neighbour matches, stopping at the picture's edge.
    // For a line filling rows 294 to 305 it returns 305 − 294 + 1 = 12. The start point must lie
    // inside the picture.
    int oben = y;
    while (oben > 0 && passt(bild.pixel(x, oben - 1)))
        --oben;
    int unten = y;
    while (unten + 1 < bild.height() && passt(bild.pixel(x, unten + 1)))
        ++unten;
    // The walks only look at neighbours, so the start pixel is checked here. If it does not match,
    // the result is 0 even when the pixels next to it do.
    return passt(bild.pixel(x, y)) ? unten - oben + 1 : 0;
}

QImage gemalt(QSize groesse, const std::vector<Zeichenelement> &elemente, const QImage &foto = QImage())
{
    // A new QImage holds undefined pixels. The colour counts in the tests therefore rely on
    // malen() covering the whole area, with the photo or without one.
    QImage bild(groesse, QImage::Format_RGB32);
    QPainter maler(&bild);
    LeinwandMaler(foto, elemente).malen(maler, groesse);
    return bild;
}

QImage einfarbig(QSize groesse, const QColor &farbe)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

// ---- turning drags and taps into elements ----

struct Zug {
    const char *name;
    Werkzeug werkzeug;
    std::vector<QPointF> punkte;   // press, then each movement
    std::vector<QPointF> erwartet; // points of the kept element; empty when it is dropped
};

TEST(Zeichnung, ZuegeWerdenElementeOderVerworfen)
{
    // Lengths are fractions of the canvas: 0.005 each way is dropped, 0.009 sideways is kept. What
    // counts is the distance from start to end, so a circle dragged back to its start is dropped.
    // Shapes keep the first and last point only. Freehand notes the press twice, so one step gives
    // three points, and points outside are moved to the edge: (1.3, −0.1) becomes (1, 0).
    const std::vector<Zug> faelle{
        {"Tippen mit dem Pfeil", Werkzeug::pfeil, {{0.5, 0.5}}, {}},
        {"sehr kurzer Pfeil", Werkzeug::pfeil, {{0.5, 0.5}, {0.505, 0.505}}, {}},
        {"Pfeil", Werkzeug::pfeil, {{0.1, 0.1}, {0.3, 0.2}, {0.5, 0.6}}, {{0.1, 0.1}, {0.5, 0.6}}},
        {"Rechteck knapp über der Mindestlänge", Werkzeug::rechteck, {{0.2, 0.2}, {0.209, 0.2}}, {{0.2, 0.2}, {0.209, 0.2}}},
        {"Kreis zurück zum Anfang", Werkzeug::ellipse, {{0.2, 0.2}, {0.6, 0.6}, {0.2, 0.2}}, {}},
        {"Freihand ohne Bewegung", Werkzeug::freihand, {{0.4, 0.4}}, {}},
        {"Freihand mit einem Schritt", Werkzeug::freihand, {{0.4, 0.4}, {0.4, 0.4}}, {{0.4, 0.4}, {0.4, 0.4}, {0.4, 0.4}}},
        {"Freihand über den Rand hinaus",
         Werkzeug::freihand,
         {{-0.2, 0.5}, {0.5, 1.4}, {1.3, -0.1}},
         {{0, 0.5}, {0, 0.5}, {0.5, 1}, {1, 0}}},
        {"Text zieht nichts", Werkzeug::text, {{0.1, 0.1}, {0.8, 0.8}}, {}},
    };
    for (const Zug &f : faelle) {
        SCOPED_TRACE(f.name);
        Zeichnung z;
        // Needs at least one point in each row, the press itself.
        z.beginne(f.werkzeug, rot, 6, f.punkte.front());
        for (std::size_t i = 1; i < f.punkte.size(); ++i)
            z.bewege(f.punkte[i]);
        z.beende();
        // The element in progress must be gone after beende(), whether it was kept or dropped.
        EXPECT_FALSE(z.aktuell().has_value());
        if (f.erwartet.empty()) {
            EXPECT_TRUE(z.elemente().empty());
            continue;
        }
        ASSERT_EQ(z.elemente().size(), 1u);
        const Zeichenelement &e = z.elemente().front();
        EXPECT_EQ(e.werkzeug, f.werkzeug);
        EXPECT_EQ(e.farbe, rot);
        EXPECT_EQ(e.breite, 6);
        // QPointF's own comparison allows for tiny rounding differences, so the points need no
        // tolerance here.
        EXPECT_EQ(e.punkte, f.erwartet);
    }
}

TEST(Zeichnung, TextZuruecknehmenUndLeeren)
{
    Zeichnung z;
    // Empty text and mere white space are refused: the call returns false and no element is added.
    EXPECT_FALSE(z.textEinfuegen(QString(), rot, 4, {0.5, 0.5}));
    EXPECT_FALSE(z.textEinfuegen(QStringLiteral("   \t "), rot, 4, {0.5, 0.5}));
    EXPECT_TRUE(z.elemente().empty());

    // Spaces around the text are cut off, and the position is limited like that of a drag: y = 1.5
    // becomes 1.
    EXPECT_TRUE(z.textEinfuegen(QStringLiteral("  1,80 m "), blau, 9, {0.25, 1.5}));
    ASSERT_EQ(z.elemente().size(), 1u);
    EXPECT_EQ(z.elemente()[0].werkzeug, Werkzeug::text);
    EXPECT_EQ(z.elemente()[0].text, QStringLiteral("1,80 m"));
    EXPECT_EQ(z.elemente()[0].punkte, std::vector<QPointF>{QPointF(0.25, 1)});
    EXPECT_EQ(z.elemente()[0].farbe, blau);
    EXPECT_EQ(z.elemente()[0].breite, 9);

    // Puts a newer element on top of the text, to show that undo removes the last one and leaves
    // the older one.
    z.beginne(Werkzeug::pfeil, rot, 4, {0.1, 0.1});
    z.bewege({0.9, 0.9});
    z.beende();
    ASSERT_EQ(z.elemente().size(), 2u);
    EXPECT_TRUE(z.zuruecknehmen());
    ASSERT_EQ(z.elemente().size(), 1u);
    EXPECT_EQ(z.elemente()[0].werkzeug, Werkzeug::text);
    z.leeren();
    EXPECT_TRUE(z.elemente().empty());
    // With nothing left, undo reports false. This also shows that leeren() cannot be taken back by
    // it.
    EXPECT_FALSE(z.zuruecknehmen());
}

// ---- painting and export ----

TEST(LeinwandMaler, ExportGroesse)
{
    // Without a photo the size is fixed. With one, the width decides and the height follows: 4000
    // shrinks to 2400 and 3000 × 0.6 gives 1800, while 800 grows to 1000 and 600 × 1.25 gives 750.
    // The portrait photo shows that it is not the longer side that counts: 600 × 900 becomes 1000
    // × 1500. Widths in between stay as they are.
    const struct {
        QSize foto;
        QSize erwartet;
    } faelle[] = {
        {QSize(), QSize(1240, 1754)},           {QSize(4000, 3000), QSize(2400, 1800)}, {QSize(800, 600), QSize(1000, 750)},
        {QSize(1500, 1001), QSize(1500, 1001)}, {QSize(600, 900), QSize(1000, 1500)},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.foto.width() << "x" << f.foto.height());
        EXPECT_EQ(LeinwandMaler::exportGroesse(f.foto), f.erwartet);
    }
}

TEST(LeinwandMaler, LeereSkizzeIstKaropapier)
{
    const QImage bild = QImage::fromData(LeinwandMaler::exportieren(QImage(), {}), "PNG");
    ASSERT_EQ(bild.size(), QSize(1240, 1754));
    const QColor linie(0xB8, 0xCC, 0xE0);
    // Lines every 1240 / 40 = 31 pixels in both directions, white between them.
    EXPECT_TRUE(aehnlich(bild.pixel(31 * 7, 500), linie, 30));
    EXPECT_TRUE(aehnlich(bild.pixel(500, 31 * 20), linie, 30));
    // Probes (232, 635), 15 pixels past a line both ways and so in the middle of a 31-pixel
    // square. It has to be pure white, without a trace of smoothing.
    EXPECT_EQ(bild.pixel(31 * 7 + 15, 31 * 20 + 15), qRgb(255, 255, 255));
}

TEST(LeinwandMaler, FotoWirdGestrecktUndMarkiert)
{
    // A wide blue photo; a red arrow across the middle.
    const QImage foto = einfarbig(QSize(4000, 1000), blau);
    // The fields are tool, colour, width, points and text. Text is only set for the text tool.
    const std::vector<Zeichenelement> elemente{{Werkzeug::pfeil, rot, 4, {{0.1, 0.5}, {0.9, 0.5}}, std::nullopt}};
    const QImage bild = QImage::fromData(LeinwandMaler::exportieren(foto, elemente), "PNG");
    // The width of 4000 is reduced to 2400, a factor of 0.6, so the height goes from 1000 to 600.
    ASSERT_EQ(bild.size(), QSize(2400, 600));
    // Two opposite corners show that the photo fills the whole picture with no border left.
    EXPECT_TRUE(aehnlich(bild.pixel(5, 5), blau, 4));
    EXPECT_TRUE(aehnlich(bild.pixel(2395, 595), blau, 4));
    EXPECT_TRUE(aehnlich(bild.pixel(1200, 300), rot, 4));
    // Line width 4 at s = 2400 / 800.
    EXPECT_NEAR(senkrechterLauf(bild, 1200, 300, [](QRgb p) { return aehnlich(p, rot, 60); }), 12, 1);
}

TEST(LeinwandMaler, StrichbreiteWaechstMitDerLeinwand)
{
    // Widths are given for a canvas 800 wide and scale with it: 5 becomes 2.5 pixels at 400, 5 at
    // 800 and 10 at 1600. The tolerance of 1 covers the smoothed edges.
    const std::vector<Zeichenelement> elemente{{Werkzeug::rechteck, rot, 5, {{0.2, 0.25}, {0.8, 0.75}}, std::nullopt}};
    for (int breite : {400, 800, 1600}) {
        SCOPED_TRACE(breite);
        const QImage bild = gemalt(QSize(breite, breite), elemente);
        // The top edge of the rectangle, in the middle of its width.
        EXPECT_NEAR(senkrechterLauf(bild, breite / 2, breite / 4, [](QRgb p) { return aehnlich(p, rot, 60); }),
                    5.0 * breite / 800, 1.0);
    }
}

TEST(LeinwandMaler, PfeilspitzeSitztAmEnde)
{
    // At 800 pixels one unit is one pixel, so the numbers below can be read as pixels. The arrow
    // runs from (200, 400) to (600, 400).
    const QSize groesse(800, 800);
    const auto rotImBild = [](const QImage &b, int x, int y) { return aehnlich(b.pixel(x, y), rot, 60); };
    // Width 4: L = (4 × 2.2 + 6) = 14.8, the tip's corners ±5.9 units beside the line, 13.5 back.
    const QImage pfeil = gemalt(groesse, {{Werkzeug::pfeil, rot, 4, {{0.25, 0.5}, {0.75, 0.5}}, std::nullopt}});
    // x = 588 lies 12 pixels before the end, where the tip reaches about 5.9 × 12 / 13.5 = 5.2 to
    // each side. Four pixels off the axis is inside the tip but outside the line, which reaches
    // only 2.
    EXPECT_TRUE(rotImBild(pfeil, 588, 404));
    EXPECT_TRUE(rotImBild(pfeil, 588, 396));
    EXPECT_FALSE(rotImBild(pfeil, 208, 404)); // no tip at the start
    // Ten pixels off the axis is beyond the widest part of the tip.
    EXPECT_FALSE(rotImBild(pfeil, 588, 410));

    // Start and end in one place: nothing at all.
    const QImage tippen = gemalt(groesse, {{Werkzeug::pfeil, rot, 4, {{0.5, 0.5}, {0.5, 0.5}}, std::nullopt}});
    EXPECT_EQ(zaehle(tippen, [](QRgb p) { return aehnlich(p, rot, 60); }), 0);
}

TEST(LeinwandMaler, TextMitWeissemSchein)
{
    // On a black photo the text's white shadows shine around the letters.
    const QImage foto = einfarbig(QSize(800, 400), Qt::black);
    const std::vector<Zeichenelement> elemente{{Werkzeug::text, rot, 10, {{0.25, 0.25}}, QStringLiteral("1,80 m")}};
    const QImage bild = gemalt(QSize(800, 400), elemente, foto);
    EXPECT_GT(zaehle(bild, [](QRgb p) { return aehnlich(p, rot, 30); }), 200);
    // Size (10 × 3 + 10) = 40: the text stands right of and below its corner at (200, 100).
    const QImage links = bild.copy(0, 0, 170, 400);
    const QImage oben = bild.copy(0, 0, 800, 70);
    // The text's red has a grey value of about 103. That is over the 20 used here, so stray
    // letters would be found too, and under the 120 used below for the halo.
    EXPECT_EQ(zaehle(links, [](QRgb p) { return qGray(p) > 20; }), 0);
    EXPECT_EQ(zaehle(oben, [](QRgb p) { return qGray(p) > 20; }), 0);
    // The halo: light pixels near the text that are not text colour.
    EXPECT_GT(zaehle(bild.copy(180, 80, 300, 80), [](QRgb p) { return qGray(p) > 120 && !aehnlich(p, rot, 60); }), 100);
}

// ---- signatures ----

TEST(UnterschriftMaler, LeerUndExport)
{
    // Only a stroke with two or more points counts as ink. A single dot next to an empty stroke
    // still counts as empty, and one real stroke among dots is enough.
    EXPECT_TRUE(UnterschriftMaler::istLeer({}));
    EXPECT_TRUE(UnterschriftMaler::istLeer({{{0.5, 0.5}}, {}}));
    EXPECT_FALSE(UnterschriftMaler::istLeer({{{0.5, 0.5}}, {{0.1, 0.5}, {0.9, 0.5}}}));

    // The second stroke is a dot at 0.3 of both sides, which would be at (420, 120) in the 1400 ×
    // 400 picture.
    const QByteArray png = UnterschriftMaler::exportieren({{{0.1, 0.5}, {0.9, 0.5}}, {{0.3, 0.3}}});
    const QImage bild = QImage::fromData(png, "PNG");
    ASSERT_EQ(bild.size(), QSize(1400, 400));
    EXPECT_TRUE(bild.hasAlphaChannel());
    EXPECT_EQ(qAlpha(bild.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(bild.pixel(700, 300)), 0); // no guide line in the stored picture
    EXPECT_EQ(qAlpha(bild.pixel(420, 120)), 0); // a one-point stroke draws nothing
    const QColor tinte(0x14, 0x1E, 0x3C);
    // The line at half height crosses the centre, (700, 200). Colour and opacity are checked
    // separately because aehnlich() ignores alpha.
    EXPECT_TRUE(aehnlich(bild.pixel(700, 200), tinte, 4));
    EXPECT_EQ(qAlpha(bild.pixel(700, 200)), 255);
    // The pen width follows the picture's width: 1400 / 220 is about 6.4 pixels. Counting from
    // alpha 128 takes in edge pixels that are at least half covered.
    EXPECT_NEAR(senkrechterLauf(bild, 700, 200, [](QRgb p) { return qAlpha(p) >= 128; }), 1400.0 / 220, 1.0);
}

// ---- the screens in the window ----

struct Ergebnis {
    // Set together with `wert`. An empty QVariant alone could not tell "no answer yet" from an
    // empty answer.
    bool da = false;
    QVariant wert;
};

void zeige(const QString &bildschirm, const QVariantMap &eigenschaften, Ergebnis &ergebnis, QObject *kontext)
{
    // Returns without waiting: the answer arrives later, while the test runs the event loop.
    // `ergebnis` is captured by reference, so it must still exist when the callback runs, and the
    // callback is dropped once `kontext` is destroyed.
    QCoro::connect(Navigation::instanz().zeigen(bildschirm, eigenschaften), kontext, [&ergebnis](QVariant v) {
        ergebnis = {true, std::move(v)};
    });
}

// Presses at `von` (fractions of the item), moves in steps to `bis` and lets go.
// Keys into whatever has the focus.
void schreibe(Oberflaeche &ui, const char *text)
{
    // Sends the text byte by byte, so it only works for ASCII. An umlaut would arrive as two wrong
    // keys.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(ui.fenster(), *c);
    // Lets the window handle what the key presses have queued before the test looks at it.
    QCoreApplication::processEvents();
}

bool dialogOffen(const Oberflaeche &ui)
{
    // If the window has no such dialog the pointer is null, which counts as closed.
    const auto *dialog = ui.fenster()->property("rueckfrage").value<QObject *>();
    return dialog && dialog->property("visible").toBool();
}

QImage warteAufBild(Ergebnis &ergebnis)
{
    // After a timeout the function goes on and returns a null image. The size check that follows
    // each call then ends the test.
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ergebnis.da; }));
    EXPECT_EQ(ergebnis.wert.typeId(), QMetaType::QByteArray);
    return QImage::fromData(ergebnis.wert.toByteArray(), "PNG");
}

TEST(ZeichnenScreen, SkizzeMitPfeilUndText)
{
    // Declared before the window, so the folder is there first and goes last.
    TestOrdner ordner;
    Oberflaeche ui(QSize(800, 1280));
    QObject kontext;
    Ergebnis ergebnis;
    zeige(bildschirme::zeichnen, {}, ergebnis, &kontext);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Skizze zeichnen")));
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Strichstärke 4")));
    auto *leinwand = qobject_cast<Leinwand *>(ui.finde(QStringLiteral("Zeichenfläche")));
    ASSERT_NE(leinwand, nullptr);
    // Drags are stored as fractions of the surface, so it needs the proportions of the exported
    // sheet. Otherwise shapes would come out stretched.
    EXPECT_NEAR(leinwand->width() / leinwand->height(), LeinwandMaler::skizzenFormat, 0.01);
    EXPECT_FALSE(ui.finde(QStringLiteral("Letztes Element zurück"))->isEnabled());

    ui.ziehe(leinwand, {0.5, 0.5}, {0.5, 0.5}, 0); // a tap draws no arrow
    EXPECT_EQ(leinwand->anzahl(), 0);
    // In contrast to the tap above, this drag is long enough to be kept, and the undo button
    // becomes usable.
    ui.ziehe(leinwand, {0.2, 0.2}, {0.8, 0.6});
    EXPECT_EQ(leinwand->anzahl(), 1);
    EXPECT_TRUE(ui.finde(QStringLiteral("Letztes Element zurück"))->isEnabled());

    // The new colour applies to what comes next. The arrow keeps its red, which the exported
    // picture shows at the end.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Farbe Blau")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Text")));
    // With the text tool the same setting is labelled as text size, and its value of 4 is carried
    // over.
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Textgröße 4")));
    // The dialog's field has the focus: typing and Enter insert the text.
    ui.ziehe(leinwand, {0.1, 0.8}, {0.1, 0.8}, 0);
    ASSERT_TRUE(
        Oberflaeche::warteBis([&] { return ui.texte().contains(QStringLiteral("Erscheint an der angetippten Stelle.")); }));
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Text einfügen")));
    // Confirming blanks closes the dialog like real text but must not add an element. The count of
    // 2 further down proves it.
    schreibe(ui, "  ");
    ui.taste(Qt::Key_Return);
    // The next tap has to reach the canvas, so the dialog must have closed first.
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !dialogOffen(ui); }));
    ui.ziehe(leinwand, {0.1, 0.8}, {0.1, 0.8}, 0);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.texte().contains(QStringLiteral("z. B. 1,80 m")); }));
    schreibe(ui, "1,80 m");
    ui.taste(Qt::Key_Return);
    ASSERT_TRUE(Oberflaeche::warteBis([&] {
        const auto &elemente = leinwand->zeichnung().elemente();
        // back() is undefined on an empty list, so the check for elements comes first.
        return !elemente.empty() && elemente.back().text == QStringLiteral("1,80 m");
    }));
    EXPECT_EQ(leinwand->anzahl(), 2) << "the blank text added nothing";
    // A reference into the canvas's list, so it is only used while no element is added or removed.
    const Zeichenelement &text = leinwand->zeichnung().elemente().back();
    EXPECT_EQ(text.farbe, blau);
    // The text belongs where the canvas was tapped, not where the dialog appeared.
    EXPECT_NEAR(text.punkte[0].x(), 0.1, 0.01);
    EXPECT_NEAR(text.punkte[0].y(), 0.8, 0.01);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !dialogOffen(ui); })) << "the closing dialog would take the click";

    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
    const QImage bild = warteAufBild(ergebnis);
    ASSERT_EQ(bild.size(), QSize(1240, 1754));
    // The arrow runs from (248, 351) to (992, 1052); its middle is red.
    EXPECT_TRUE(aehnlich(bild.pixel(620, 702), rot, 10));
    // The text starts at (0.1 × 1240, 0.8 × 1754) = (124, 1403). Its size is (4 × 3 + 10) × 1240 /
    // 800, about 34 pixels, so the section from (100, 1350) to (500, 1500) holds its beginning.
    EXPECT_GT(zaehle(bild.copy(100, 1350, 400, 150), [](QRgb p) { return aehnlich(p, blau, 40); }), 300);
    // Handing over the picture also closes the screen and leaves only the start page.
    EXPECT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
}

TEST(ZeichnenScreen, GedrehtesFotoMarkieren)
{
    TestOrdner ordner;
    Oberflaeche ui;
    QObject kontext;
    Ergebnis ergebnis;
    // Stored 1200 × 800 and tagged "turn by 90°": upright it is 800 × 1200.
    const QByteArray foto = beispiel::mitOrientierung(einfarbig(QSize(1200, 800), blau), "jpeg", 6, 95);
    // Passing a photo turns the sketch screen into the one for marking photos, with another title
    // and the photo's proportions.
    zeige(bildschirme::zeichnen, {{QStringLiteral("foto"), foto}}, ergebnis, &kontext);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Foto markieren")));
    auto *leinwand = qobject_cast<Leinwand *>(ui.finde(QStringLiteral("Zeichenfläche")));
    ASSERT_NE(leinwand, nullptr);
    // Were the tag ignored, the ratio would be 1200 / 800 = 1.5 and not 0.67.
    EXPECT_NEAR(leinwand->width() / leinwand->height(), 800.0 / 1200, 0.01);

    ASSERT_TRUE(ui.klicke(QStringLiteral("Freihand")));
    // This line only exists to be cleared. Its place at a tenth of the height is checked again in
    // the export.
    ui.ziehe(leinwand, {0.1, 0.1}, {0.9, 0.1});
    ASSERT_EQ(leinwand->anzahl(), 1);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Alles löschen")));
    EXPECT_EQ(leinwand->anzahl(), 0);
    // Drawn after clearing, to show that the canvas still takes strokes and keeps tool and colour.
    ui.ziehe(leinwand, {0.1, 0.9}, {0.9, 0.9});

    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
    const QImage bild = warteAufBild(ergebnis);
    // The upright width of 800 is raised to the minimum of 1000, and 1200 × 1.25 gives 1500.
    ASSERT_EQ(bild.size(), QSize(1000, 1500));
    // The tolerance of 12 allows for the photo's JPEG coding. This point lies between the two
    // lines, so only the photo shows.
    EXPECT_TRUE(aehnlich(bild.pixel(500, 700), blau, 12));
    // The second line was drawn at 0.9 of the height, and 0.9 × 1500 = 1350.
    EXPECT_TRUE(aehnlich(bild.pixel(500, 1350), rot, 12));
    EXPECT_TRUE(aehnlich(bild.pixel(500, 150), blau, 12)); // the cleared line is gone
}

TEST(UnterschriftZeichnenScreen, TippenZaehltNichtZiehenSchon)
{
    TestOrdner ordner;
    Oberflaeche ui;
    QObject kontext;
    Ergebnis ergebnis;
    // The role decides which name appears in the title.
    zeige(bildschirme::unterschriftZeichnen, {{QStringLiteral("rolle"), QStringLiteral("betreiber")}}, ergebnis, &kontext);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Unterschrift Betreiber")));
    auto *feld = qobject_cast<UnterschriftFeld *>(ui.finde(QStringLiteral("Unterschriftsfeld")));
    ASSERT_NE(feld, nullptr);
    // The shape of the stored picture: 1400 / 400 = 3.5. A field with another ratio would distort
    // the signature.
    EXPECT_NEAR(feld->width() / feld->height(), 3.5, 0.01);
    EXPECT_LE(feld->width(), 900);

    ui.ziehe(feld, {0.5, 0.5}, {0.5, 0.5}, 0);
    // The tap is recorded as a stroke and can be undone, yet it leaves nothing to accept. Counting
    // strokes is therefore not enough to enable the button.
    EXPECT_EQ(feld->anzahl(), 1);
    EXPECT_FALSE(ui.finde(QStringLiteral("Übernehmen"))->isEnabled());
    ASSERT_TRUE(ui.klicke(QStringLiteral("Letzten Strich zurück")));
    EXPECT_EQ(feld->anzahl(), 0);
    // Undoing the only stroke leaves nothing more to take back.
    EXPECT_FALSE(ui.finde(QStringLiteral("Letzten Strich zurück"))->isEnabled());

    ui.ziehe(feld, {0.1, 0.5}, {0.9, 0.5});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
    const QImage bild = warteAufBild(ergebnis);
    ASSERT_EQ(bild.size(), QSize(1400, 400));
    EXPECT_EQ(qAlpha(bild.pixel(10, 10)), 0);
    // The stroke at half height crosses the centre of the exported picture and is fully opaque
    // there.
    EXPECT_EQ(qAlpha(bild.pixel(700, 200)), 255);
}

// On a portrait tablet the frame takes the whole width and sits in the middle of the free space
// between the title bar and the button, instead of at the top above an empty screen.
TEST(UnterschriftZeichnenScreen, HochkantFuelltDieBreiteUndSitztInDerMitte)
{
    TestOrdner ordner;
    Oberflaeche ui(QSize(800, 1280));
    QObject kontext;
    Ergebnis ergebnis;
    zeige(bildschirme::unterschriftZeichnen, {{QStringLiteral("rolle"), QStringLiteral("monteur")}}, ergebnis, &kontext);
    ASSERT_TRUE(ui.warteBereit());
    auto *feld = qobject_cast<UnterschriftFeld *>(ui.finde(QStringLiteral("Unterschriftsfeld")));
    // The button and the hint are the fixed points for measuring the space below and above the
    // frame.
    QQuickItem *knopf = ui.finde(QStringLiteral("Übernehmen"));
    QQuickItem *hinweis =
        ui.finde(QStringLiteral("Im Rahmen unterschreiben. Auf dem Tablet geht das mit dem Stift genauer als mit dem Finger."));
    ASSERT_NE(feld, nullptr);
    ASSERT_NE(knopf, nullptr);
    ASSERT_NE(hinweis, nullptr);

    // The items have different parents, so all positions are converted to scene coordinates before
    // they are compared.
    const QRectF rahmen = feld->mapRectToScene(QRectF(0, 0, feld->width(), feld->height()));
    // 800 minus a margin of 16 on both sides leaves 768, which at a ratio of 3.5 gives a height of
    // about 219.
    EXPECT_NEAR(rahmen.width(), 800 - 2 * 16, 1) << "the frame fills the width";
    EXPECT_NEAR(rahmen.width() / rahmen.height(), 3.5, 0.01) << "the stored picture's shape";
    auto *kopf = ui.oben()->property("header").value<QQuickItem *>();
    ASSERT_NE(kopf, nullptr);
    // Measured from the lower edge of the title bar to the top of the hint, because hint and frame
    // are centred together as one block.
    const double oben = hinweis->mapToScene(QPointF(0, 0)).y() - kopf->mapToScene(QPointF(0, kopf->height())).y();
    // The matching gap below: from the frame's lower edge to the top of the button.
    const double unten = knopf->mapToScene(QPointF(0, 0)).y() - rahmen.bottom();
    // Up to 24 pixels of difference are accepted, so small spacings in the layout do not matter,
    // while a frame stuck to the top would fail.
    EXPECT_NEAR(oben, unten, 24) << "above " << oben << ", below " << unten;
    // Equal gaps alone would not rule out a layout that is mostly empty, so the lower one also has
    // a limit.
    EXPECT_LT(unten, 600) << "no blank screen below the frame";

    // It still signs where the pen touches: a stroke across the middle is taken.
    ui.ziehe(feld, {0.1, 0.5}, {0.9, 0.5});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
    const QImage bild = warteAufBild(ergebnis);
    ASSERT_EQ(bild.size(), QSize(1400, 400));
    // The stroke must reach the same place in the picture as in landscape, so mapping the pointer
    // does not depend on where the frame sits.
    EXPECT_EQ(qAlpha(bild.pixel(700, 200)), 255);
}

} // namespace
} // namespace ostrel
