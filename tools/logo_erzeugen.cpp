// Paints the firm's stand-in word mark "OSTREL" and writes it as assets/logo_ostrel.jpg.
//
//   cmake -S tools -B build/tools -G Ninja && cmake --build build/tools
//   QT_QPA_PLATFORM=offscreen build/tools/logo_erzeugen assets/logo_ostrel.jpg
//
// The letters are drawn from rectangles and arcs rather than from a font, so the mark looks the
// same on every machine that runs the generator.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr QColor bernstein(0xF7, 0xA6, 0x00);
constexpr QColor dunkel(0x33, 0x33, 0x33);

// Every letter lives in a cell of this size; strokes are `s` thick.
constexpr double hoehe = 120;
constexpr double breite = 92;
constexpr double s = 24;

QPainterPath rechteck(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

// A ring segment from `start` over `laenge` degrees (Qt's angles: counter-clockwise from 3 o'clock).
QPainterPath bogen(QRectF aussen, double start, double laenge)
{
    const QRectF innen = aussen.adjusted(s, s, -s, -s);
    QPainterPath p;
    p.arcMoveTo(aussen, start);
    p.arcTo(aussen, start, laenge);
    p.arcTo(innen, start + laenge, -laenge);
    p.closeSubpath();
    return p;
}

QPainterPath buchstabeO(double x)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, 0, breite + 8, hoehe));
    QPainterPath loch;
    loch.addEllipse(QRectF(x + s, s, breite + 8 - 2 * s, hoehe - 2 * s));
    return p.subtracted(loch);
}

QPainterPath buchstabeS(double x)
{
    const double halb = hoehe / 2 + s / 4;
    QPainterPath p = bogen(QRectF(x, 0, breite, halb + s / 2), 20, 250);
    p = p.united(bogen(QRectF(x, halb - s / 2, breite, hoehe - halb + s / 2), -160, 250));
    return p;
}

QPainterPath buchstabeT(double x)
{
    return rechteck(x, 0, breite, s).united(rechteck(x + (breite - s) / 2, 0, s, hoehe));
}

QPainterPath buchstabeR(double x)
{
    const double bauch = hoehe * 0.55;
    QPainterPath p = rechteck(x, 0, s, hoehe);
    p = p.united(rechteck(x, 0, breite * 0.5, s));
    p = p.united(rechteck(x, bauch - s, breite * 0.5, s));
    p = p.united(bogen(QRectF(x + breite * 0.5 - bauch / 2, 0, bauch, bauch), -90, 180));
    QPainterPath bein;
    bein.moveTo(x + breite * 0.42, bauch - s);
    bein.lineTo(x + breite * 0.42 + s * 1.2, bauch - s);
    bein.lineTo(x + breite + 4, hoehe);
    bein.lineTo(x + breite + 4 - s * 1.25, hoehe);
    bein.closeSubpath();
    return p.united(bein);
}

QPainterPath buchstabeE(double x)
{
    QPainterPath p = rechteck(x, 0, s, hoehe);
    p = p.united(rechteck(x, 0, breite * 0.85, s));
    p = p.united(rechteck(x, (hoehe - s) / 2, breite * 0.72, s));
    return p.united(rechteck(x, hoehe - s, breite * 0.85, s));
}

QPainterPath buchstabeL(double x)
{
    return rechteck(x, 0, s, hoehe).united(rechteck(x, hoehe - s, breite * 0.8, s));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo_ostrel.jpg");

    const double abstand = 22;
    QPainterPath wort;
    double x = 0;
    wort.addPath(buchstabeO(x));
    x += breite + 8 + abstand;
    wort.addPath(buchstabeS(x));
    x += breite + abstand;
    wort.addPath(buchstabeT(x));
    x += breite + abstand;
    wort.addPath(buchstabeR(x));
    x += breite + 4 + abstand;
    wort.addPath(buchstabeE(x));
    x += breite * 0.85 + abstand;
    wort.addPath(buchstabeL(x));
    x += breite * 0.8;

    const int rand = 28;
    const int balken = 14;
    QImage bild(int(x) + 2 * rand, int(hoehe) + 2 * rand + balken + 12, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.translate(rand, rand);
    maler.fillPath(wort, bernstein);
    maler.fillRect(QRectF(0, hoehe + 12, x, balken), dunkel);
    maler.end();

    QImageWriter schreiber(ziel, "jpeg");
    schreiber.setQuality(90);
    if (!schreiber.write(bild)) {
        std::fprintf(stderr, "Das Logo ließ sich nicht schreiben: %s\n", qPrintable(schreiber.errorString()));
        return 1;
    }
    std::printf("%s: %d x %d\n", qPrintable(ziel), bild.width(), bild.height());
    return 0;
}
