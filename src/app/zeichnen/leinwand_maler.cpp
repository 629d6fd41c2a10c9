/*
 * Draws background and elements through QPainter, turning stored fractions into target units only
 * while painting. malen stacks hintergrund and vordergrund, and element picks the shape by tool,
 * with helpers for arrows and text. Text gets a soft white shadow first: its glyphs go into an
 * alpha mask, which is blurred by box passes and drawn beneath the coloured text. exportieren
 * sends the same painting into an image sized by exportGroesse and encodes it with alsPng.
 */
#include "leinwand_maler.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrel {

namespace {

const QColor papierLinie(0xB8, 0xCC, 0xE0);

// Drag widths were chosen on a canvas 800 units wide.
double massstab(QSizeF groesse)
{
    // At an export width of 2400 the factor is 3, so a breite of 4 is painted 12 pixels wide.
    return groesse.width() / 800.0;
}

QPointF aufLeinwand(QPointF bruch, QSizeF groesse)
{
    return {bruch.x() * groesse.width(), bruch.y() * groesse.height()};
}

QPen strich(const Zeichenelement &e, double s)
{
    QPen pen(e.farbe, e.breite * s);
    pen.setCapStyle(Qt::RoundCap);
    // Round joins keep sharp turns of a freehand line from growing spikes.
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Three box blurs in a row come close to a Gaussian of this sigma; the radii follow the usual
// choice of box widths for three passes.
std::array<int, 3> boxRadien(double sigma)
{
    constexpr int n = 3;
    // A box of width b has variance (b² - 1) / 12; this is the width at which three of them add up
    // to sigma². It is rarely a whole number, so the passes mix the odd widths just below and
    // above it.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int schmal = int(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the picture by half a pixel.
    if (schmal % 2 == 0)
        --schmal;
    const int breit = schmal + 2;
    // m is the number of passes that take the narrow width. For sigma 2.232 the ideal width is
    // about 4.57, so the widths are 3 and 5, m rounds from 0.76 to 1 and the radii are 1, 2, 2.
    const int m =
        int(std::lround((12.0 * sigma * sigma - n * schmal * schmal - 4.0 * n * schmal - 3.0 * n) / (-4.0 * schmal - 4.0)));
    std::array<int, 3> radien{};
    for (int i = 0; i < n; ++i)
        radien[std::size_t(i)] = ((i < m ? schmal : breit) - 1) / 2;
    return radien;
}

// One box pass along rows (schritt 1) or columns (schritt = breite) of a w × h field; outside
// the field counts as empty.
void boxPass(const std::vector<float> &ein, std::vector<float> &aus, int w, int h, int radius, bool spalten)
{
    const int linien = spalten ? w : h;
    const int laenge = spalten ? h : w;
    const std::ptrdiff_t schritt = spalten ? w : 1;
    const std::ptrdiff_t linienSchritt = spalten ? 1 : w;
    // The divisor stays the full box width at the ends of a line as well, so the blur fades out
    // there.
    const float teiler = float(2 * radius + 1);
    for (int l = 0; l < linien; ++l) {
        const float *q = ein.data() + l * linienSchritt;
        float *z = aus.data() + l * linienSchritt;
        float summe = 0;
        // Loads the values before index radius; the main loop adds the one at i + radius before it
        // writes. The running sum makes the cost independent of the radius. It also reads old
        // values again when they leave the box, so ein and aus must be different buffers.
        for (int i = 0; i < std::min(radius, laenge); ++i)
            summe += q[i * schritt];
        for (int i = 0; i < laenge; ++i) {
            if (i + radius < laenge)
                summe += q[(i + radius) * schritt];
            if (i - radius - 1 >= 0)
                summe -= q[(i - radius - 1) * schritt];
            z[i * schritt] = summe / teiler;
        }
    }
}

// A white, blurred copy of the text behind it, so that it stays readable on any photo.
void weisserSchatten(QPainter &maler, const QFont &schrift, const QString &text, int flags, QPointF ecke, double layoutBreite,
                     QRectF belegt, double sigma)
{
    // Beyond three sigma a Gaussian is practically zero, so this margin keeps the blur from being
    // cut off. For sigma 3.96 it is 13 pixels.
    const int rand = int(std::ceil(3 * sigma)) + 1;
    const int w = int(std::ceil(belegt.right())) + 2 * rand;
    const int h = int(std::ceil(belegt.bottom())) + 2 * rand;
    if (w <= 0 || h <= 0)
        return;

    QImage maske(w, h, QImage::Format_Alpha8);
    // A new QImage has undefined content, which would otherwise be blurred along with the glyphs.
    maske.fill(0);
    {
        QPainter p(&maske);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(schrift);
        p.setPen(Qt::white);
        // Layout width and flags must match the final drawText in textMalen, or the shadow would
        // break its lines elsewhere.
        p.drawText(QRectF(rand, rand, layoutBreite, belegt.bottom() + 1), flags, text);
    }

    std::vector<float> feld(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *zeile = maske.constScanLine(y);
        for (int x = 0; x < w; ++x)
            feld[std::size_t(y) * std::size_t(w) + std::size_t(x)] = zeile[x];
    }
    std::vector<float> zwischen(feld.size());
    for (int radius : boxRadien(sigma)) {
        // Rows go into zwischen and columns back into feld, so feld holds the result after each
        // radius.
        boxPass(feld, zwischen, w, h, radius, false);
        boxPass(zwischen, feld, w, h, radius, true);
    }

    QImage schatten(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(schatten.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The clamp catches small float errors from the running sum. White in premultiplied
            // form has all four channels equal to the alpha.
            const int a = std::clamp(int(std::lround(feld[std::size_t(y) * std::size_t(w) + std::size_t(x)])), 0, 255);
            zeile[x] = qRgba(a, a, a, a);
        }
    }
    // Moved back by the margin so that the blurred glyphs lie exactly under the text.
    maler.drawImage(ecke - QPointF(rand, rand), schatten);
}

void textMalen(QPainter &maler, QSizeF groesse, const Zeichenelement &e, double s)
{
    if (!e.text || e.text->isEmpty() || e.punkte.empty())
        return;
    QFont schrift;
    schrift.setWeight(QFont::DemiBold);
    // A breite of 4 gives 22 pixels at s = 1 and 66 at s = 3. The lower bound is needed because a
    // pixel size must be positive.
    schrift.setPixelSize(std::max(1, int(std::lround((e.breite * 3 + 10) * s))));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QPointF ecke = aufLeinwand(e.punkte.front(), groesse);
    // The huge height leaves only the width to limit the layout, so belegt is the space the
    // wrapped text really takes.
    const QRectF belegt = QFontMetricsF(schrift, maler.device()).boundingRect(QRectF(0, 0, groesse.width(), 1e6), flags, *e.text);

    // A shadow's blur radius r spreads like a Gaussian of sigma 0.57735 r + 0.5.
    for (double radius : {3 * s, 6 * s})
        weisserSchatten(maler, schrift, *e.text, flags, ecke, groesse.width(), belegt, 0.57735 * radius + 0.5);

    maler.setFont(schrift);
    maler.setPen(e.farbe);
    maler.setBrush(Qt::NoBrush);
    maler.drawText(QRectF(ecke, QSizeF(groesse.width(), belegt.bottom() + 1)), flags, *e.text);
}

void pfeilMalen(QPainter &maler, QPointF start, QPointF ende, const Zeichenelement &e, double s)
{
    maler.setPen(strich(e, s));
    maler.drawLine(start, ende);
    const QPointF d = ende - start;
    // So short a line has no dependable direction, so it gets no head.
    if (std::hypot(d.x(), d.y()) < 1)
        return;
    const double theta = std::atan2(d.y(), d.x());
    const double laenge = (e.breite * 2.2 + 6) * s;
    // The head's corners lie 0.42 rad, about 24 degrees, to either side of the shaft. With a
    // breite of 4 and s = 1 its sides are 14.8 long.
    const QPointF links = ende - QPointF(std::cos(theta - 0.42), std::sin(theta - 0.42)) * laenge;
    const QPointF rechts = ende - QPointF(std::cos(theta + 0.42), std::sin(theta + 0.42)) * laenge;
    maler.setPen(Qt::NoPen);
    maler.setBrush(e.farbe);
    maler.drawPolygon(QPolygonF({ende, links, rechts}));
}

} // namespace

// Only references and a pointer are stored, so photo, elements and aktuell must outlive this
// object.
LeinwandMaler::LeinwandMaler(const QImage &foto, const std::vector<Zeichenelement> &elemente, const Zeichenelement *aktuell)
    : m_foto(foto), m_elemente(elemente), m_aktuell(aktuell)
{}

void LeinwandMaler::malen(QPainter &maler, QSizeF groesse) const
{
    hintergrund(maler, groesse);
    vordergrund(maler, groesse);
}

void LeinwandMaler::hintergrund(QPainter &maler, QSizeF groesse) const
{
    const double w = groesse.width();
    const double h = groesse.height();
    maler.save();
    // Also the ground that shows through the transparent parts of a photo.
    maler.fillRect(QRectF(0, 0, w, h), Qt::white);
    if (!m_foto.isNull()) {
        maler.setRenderHint(QPainter::SmoothPixmapTransform);
        maler.drawImage(QRectF(0, 0, w, h), m_foto);
    } else if (w > 0) {
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(QPen(papierLinie, w / 1000, Qt::SolidLine, Qt::FlatCap));
        // Forty squares across, 20 units each on a width of 800. The test for w > 0 matters here:
        // with a spacing of 0 the loops below would never end.
        const double abstand = w / 40;
        for (int i = 0; i * abstand <= w; ++i)
            maler.drawLine(QPointF(i * abstand, 0), QPointF(i * abstand, h));
        for (int i = 0; i * abstand <= h; ++i)
            maler.drawLine(QPointF(0, i * abstand), QPointF(w, i * abstand));
    }
    maler.restore();
}

void LeinwandMaler::vordergrund(QPainter &maler, QSizeF groesse) const
{
    // List order is stacking order, so later elements cover earlier ones.
    for (const Zeichenelement &e : m_elemente)
        element(maler, groesse, e);
    if (m_aktuell)
        element(maler, groesse, *m_aktuell);
}

void LeinwandMaler::element(QPainter &maler, QSizeF groesse, const Zeichenelement &e)
{
    const double s = massstab(groesse);
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setRenderHint(QPainter::TextAntialiasing);
    maler.setBrush(Qt::NoBrush);
    maler.setPen(strich(e, s));
    QPolygonF punkte;
    for (QPointF p : e.punkte)
        punkte << aufLeinwand(p, groesse);

    switch (e.werkzeug) {
    case Werkzeug::freihand:
        if (punkte.size() >= 2)
            maler.drawPolyline(punkte);
        break;
    case Werkzeug::pfeil:
        if (punkte.size() >= 2)
            pfeilMalen(maler, punkte.front(), punkte.back(), e, s);
        break;
    case Werkzeug::rechteck:
        // A drag up or to the left gives a negative width or height, which normalized turns
        // around.
        if (punkte.size() >= 2)
            maler.drawRect(QRectF(punkte.front(), punkte.back()).normalized());
        break;
    case Werkzeug::ellipse:
        if (punkte.size() >= 2)
            maler.drawEllipse(QRectF(punkte.front(), punkte.back()).normalized());
        break;
    case Werkzeug::text: textMalen(maler, groesse, e, s); break;
    }
    maler.restore();
}

double LeinwandMaler::seitenverhaeltnis(QSize foto)
{
    if (foto.isEmpty())
        return skizzenFormat;
    return double(foto.width()) / double(foto.height());
}

QSize LeinwandMaler::exportGroesse(QSize foto)
{
    // A 4000 × 3000 photo is exported at 2400 × 1800, one of 600 × 800 at 1000 × 1333, and a
    // sketch at 1240 × 1754.
    const int breite = foto.isEmpty() ? 1240 : std::clamp(foto.width(), 1000, 2400);
    const int hoehe = int(std::lround(breite / seitenverhaeltnis(foto)));
    // An extremely wide photo could round to a height of 0, which would make the image null.
    return {breite, std::max(1, hoehe)};
}

QByteArray LeinwandMaler::exportieren(const QImage &foto, const std::vector<Zeichenelement> &elemente)
{
    QImage bild(exportGroesse(foto.size()), QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the image is encoded. The new image starts
        // undefined, and the white fill in hintergrund covers all of it.
        QPainter maler(&bild);
        LeinwandMaler(foto, elemente).malen(maler, bild.size());
    }
    return alsPng(bild);
}

QByteArray alsPng(const QImage &bild)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    if (!schreiber.write(bild))
        return {};
    return bytes;
}

} // namespace ostrel
