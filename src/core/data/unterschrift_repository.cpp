/*
 * Keeps one PNG per role on disk and turns photos or scans into such PNGs. A photo is decoded,
 * averaged down to a working size, given an alpha from its brightness and cropped to the ink; this
 * work runs on a worker. Its result then takes the same write path as a signature drawn on screen,
 * so both kinds of image end up in the same file. Loading, writing and deleting all get their path
 * from the role, and the class itself holds no state between calls.
 */
#include "unterschrift_repository.h"

#include "data/datenordner.h"
#include "util/atomare_datei.h"
#include "util/bild_lesen.h"
#include "util/worker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ostrel {

namespace unterschrift_rolle {

// The text is also the file name under "signaturen", so changing one leaves an image already
// stored under the old name unfound.
QString wert(UnterschriftRolle rolle)
{
    switch (rolle) {
    case UnterschriftRolle::monteur: return QStringLiteral("monteur");
    case UnterschriftRolle::betreiber: return QStringLiteral("betreiber");
    case UnterschriftRolle::stempel: return QStringLiteral("stempel");
    }
    // Reached only by a value outside the enum. Without a default case, the compiler can warn when
    // a new role is missing above.
    return QString();
}

QString label(UnterschriftRolle rolle)
{
    switch (rolle) {
    case UnterschriftRolle::monteur: return QStringLiteral("Monteur / Sachkundiger");
    case UnterschriftRolle::betreiber: return QStringLiteral("Betreiber");
    case UnterschriftRolle::stempel: return QStringLiteral("Firmenstempel");
    }
    return QString();
}

std::optional<UnterschriftRolle> ausWert(const QString &text)
{
    // Compares with the texts of wert, so the two directions cannot drift apart. The match is
    // exact: "Monteur" gives none. A new role must be added to this list by hand.
    for (UnterschriftRolle rolle : {UnterschriftRolle::monteur, UnterschriftRolle::betreiber, UnterschriftRolle::stempel}) {
        if (wert(rolle) == text)
            return rolle;
    }
    return std::nullopt;
}

} // namespace unterschrift_rolle

namespace {

constexpr int laengsteKante = 1600;
constexpr int hellGrenze = 170;   // from here on paper: transparent
constexpr int dunkelGrenze = 110; // up to here ink: opaque
// With the two limits above, grey 155 gives alpha 64 and counts, while grey 156 gives 60 and does
// not.
constexpr int tinteAb = 60;       // alpha above which a pixel widens the crop
// Pixels left free around the ink on each side, fewer where the image ends sooner.
constexpr int rand = 8;
// Every visible pixel of a signature takes this colour, whatever the pen was; only the alpha
// varies.
constexpr QRgb tinte = qRgb(20, 30, 60);

// Which source pixels make up each target pixel along one axis, and with which share.
struct Anteil {
    int index;
    float gewicht;
};

// Target pixel i covers the source range from i * schritt to (i + 1) * schritt, and each weight is
// the overlap divided by schritt, so the weights of one target pixel add up to 1. From 5 to 2
// pixels schritt is 2.5: target 0 takes sources 0 and 1 with 0.4 each and source 2 with 0.2,
// target 1 takes source 2 with 0.2 and sources 3 and 4 with 0.4 each. `nach` must be at least 1.
std::vector<std::vector<Anteil>> anteile(int von, int nach)
{
    std::vector<std::vector<Anteil>> liste(static_cast<std::size_t>(nach));
    const double schritt = double(von) / double(nach);
    for (int i = 0; i < nach; ++i) {
        const double a = i * schritt;
        const double b = (i + 1) * schritt;
        // The test against `von` matters when rounding puts b slightly above the source size; ceil
        // would then lead to an index past the last pixel.
        for (int j = int(std::floor(a)); j < int(std::ceil(b)) && j < von; ++j) {
            const double anteil = std::min(b, double(j + 1)) - std::max(a, double(j));
            if (anteil > 0)
                liste[std::size_t(i)].push_back({j, float(anteil / schritt)});
        }
    }
    return liste;
}

// The image's RGB at the target size, transparent parts laid on white paper first (a transparent
// background must count as paper, not as black ink), scaled by separable area averaging: every
// target pixel is the mean of the source area it covers, partly covered source pixels weighted by
// their share. Exact for any ratio, so a photo shrinks without the aliasing of sampling methods.
// At the same size every pixel maps to itself. First the rows, then the columns; no buffer of the
// full source size is made besides the decoded image.
std::vector<float> aufWeissGemittelt(const QImage &bild, int zielBreite, int zielHoehe)
{
    // This format is not premultiplied, which the blending below relies on since it multiplies by
    // alpha itself. It also makes each pixel one QRgb, as the cast of the scan line needs.
    const QImage argb = bild.convertToFormat(QImage::Format_ARGB32);
    const int hoehe = argb.height();
    const auto waagerecht = anteile(argb.width(), zielBreite);
    const auto senkrecht = anteile(hoehe, zielHoehe);
    const std::size_t zeilenLaenge = std::size_t(zielBreite) * 3;

    // Target width by source height, three floats per pixel. Both buffers must start at zero
    // because the loops add into them.
    std::vector<float> zwischen(zeilenLaenge * std::size_t(hoehe), 0.0f);
    for (int y = 0; y < hoehe; ++y) {
        const QRgb *zeile = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        float *aus = zwischen.data() + std::size_t(y) * zeilenLaenge;
        for (int x = 0; x < zielBreite; ++x) {
            for (const auto &[j, g] : waagerecht[std::size_t(x)]) {
                const QRgb p = zeile[j];
                const float a = float(qAlpha(p)) / 255.0f;
                // The white that shows through: a black pixel with alpha 51 (a = 0.2) becomes 204,
                // a fully transparent one 255.
                const float papier = 255.0f * (1 - a);
                aus[3 * x] += g * (float(qRed(p)) * a + papier);
                aus[3 * x + 1] += g * (float(qGreen(p)) * a + papier);
                aus[3 * x + 2] += g * (float(qBlue(p)) * a + papier);
            }
        }
    }
    std::vector<float> ziel(zeilenLaenge * std::size_t(zielHoehe), 0.0f);
    for (int y = 0; y < zielHoehe; ++y) {
        float *aus = ziel.data() + std::size_t(y) * zeilenLaenge;
        for (const auto &[j, g] : senkrecht[std::size_t(y)]) {
            const float *ein = zwischen.data() + std::size_t(j) * zeilenLaenge;
            for (std::size_t i = 0; i < zeilenLaenge; ++i)
                aus[i] += g * ein[i];
        }
    }
    return ziel;
}

// Float weights may add up to slightly more than 1, so the rounded value is held within a byte.
int kanal(float wert)
{
    return std::clamp(int(std::lround(wert)), 0, 255);
}

} // namespace

QImage UnterschriftRepository::freistellenBild(const QImage &bild, bool stempel)
{
    // Thrown rather than returned, because a null result already means that no ink was found.
    if (bild.isNull())
        throw std::runtime_error("kein Bild");
    int breite = bild.width();
    int hoehe = bild.height();
    const int laengere = std::max(breite, hoehe);
    if (laengere > laengsteKante) {
        // 4000 x 3000 gives the factor 0.4 and thus 1600 x 1200. The lower bound keeps a very thin
        // image alive: 5000 x 1 would otherwise round to a height of 0. Smaller images are not
        // enlarged.
        const double faktor = double(laengsteKante) / double(laengere);
        breite = std::max(1, int(std::lround(breite * faktor)));
        hoehe = std::max(1, int(std::lround(hoehe * faktor)));
    }
    const std::vector<float> farbe = aufWeissGemittelt(bild, breite, hoehe);

    QImage aus(breite, hoehe, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the loop below skips the transparent ones, so they
    // must be cleared here.
    aus.fill(Qt::transparent);
    // An inverted box: the first counted pixel sets all four bounds, and maxX still at -1
    // afterwards means there was none.
    int minX = breite, minY = hoehe, maxX = -1, maxY = -1;
    for (int y = 0; y < hoehe; ++y) {
        QRgb *zeile = reinterpret_cast<QRgb *>(aus.scanLine(y));
        const float *ein = farbe.data() + std::size_t(y) * std::size_t(breite) * 3;
        for (int x = 0; x < breite; ++x) {
            const int r = kanal(ein[3 * x]);
            const int g = kanal(ein[3 * x + 1]);
            const int b = kanal(ein[3 * x + 2]);
            const int grau = kanal(0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b));
            // Between the two limits alpha falls in a straight line, which keeps the edges of a
            // stroke smooth: grey 140 gives 255 * 30 / 60 = 127.5, rounded to 128.
            int alpha = 0;
            if (grau <= dunkelGrenze)
                alpha = 255;
            else if (grau < hellGrenze)
                alpha = int(std::lround(255.0 * (hellGrenze - grau) / (hellGrenze - dunkelGrenze)));
            if (alpha == 0)
                continue;
            // A stamp keeps its own averaged colour.
            zeile[x] = stempel ? qRgba(r, g, b, alpha) : qRgba(qRed(tinte), qGreen(tinte), qBlue(tinte), alpha);
            // Fainter pixels stay in the image but do not widen the crop, so a light shadow far
            // from the ink does not enlarge it.
            if (alpha > tinteAb) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // Faint pixels alone do not count as ink, even though they were drawn into `aus`.
    if (maxX < 0)
        return QImage();
    // The margin is cut off at the image edge: ink from column 3 on starts the crop at 0. Both
    // ends are inclusive, hence the + 1 in the size below.
    const int links = std::max(0, minX - rand);
    const int oben = std::max(0, minY - rand);
    const int rechts = std::min(breite - 1, maxX + rand);
    const int unten = std::min(hoehe - 1, maxY + rand);
    return aus.copy(links, oben, rechts - links + 1, unten - oben + 1);
}

std::optional<QByteArray> UnterschriftRepository::freistellen(const QByteArray &bild, bool stempel)
{
    const QImage ergebnis = freistellenBild(leseBild(bild), stempel);
    if (ergebnis.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    // An exception, since none would tell the caller that the image held no ink.
    if (!ergebnis.save(&puffer, "PNG"))
        throw std::runtime_error("PNG nicht geschrieben");
    return png;
}

QString UnterschriftRepository::nichtLesbar()
{
    return QStringLiteral("Das Bild konnte nicht gelesen werden.");
}

QString UnterschriftRepository::nichtsGefunden(UnterschriftRolle rolle)
{
    if (rolle == UnterschriftRolle::stempel)
        return QStringLiteral("Auf dem Bild war kein Stempel zu erkennen. Bitte den Stempel kräftig auf weißes Papier setzen und "
                              "gerade von oben fotografieren oder einscannen.");
    return QStringLiteral("Auf dem Bild war keine Unterschrift zu erkennen. Bitte auf weißem Papier mit dunklem Stift schreiben "
                          "und gerade von oben fotografieren.");
}

QCoro::Task<QString> UnterschriftRepository::pfad(UnterschriftRolle rolle)
{
    const QString basis = co_await Datenordner::basisordner();
    const QString ordner = QDir(basis).filePath(QStringLiteral("signaturen"));
    // mkpath also succeeds when the folder exists, so this can run on every call, loading
    // included.
    if (!QDir().mkpath(ordner))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(ordner)));
    co_return QDir(ordner).filePath(unterschrift_rolle::wert(rolle) + QStringLiteral(".png"));
}

QCoro::Task<std::optional<QByteArray>> UnterschriftRepository::laden(UnterschriftRolle rolle)
{
    // Resolved as every stored image is, so a link planted in its place is not read through.
    const QString datei = Datenordner::aufloesen(co_await pfad(rolle));
    auto lesen = [datei]() -> std::optional<QByteArray> {
        // Having no image is the normal state of a role, so a missing file is no error here.
        if (datei.isEmpty() || !QFileInfo(datei).isFile())
            return std::nullopt;
        return leseDatei(datei);
    };
    co_return co_await aufWorker(std::move(lesen));
}

QCoro::Task<void> UnterschriftRepository::speichernGezeichnet(UnterschriftRolle rolle, QByteArray png)
{
    const QString datei = co_await pfad(rolle);
    // The bytes are written as they come, without a check that they are a PNG. The lambda holds
    // its own copies because it runs on another thread.
    auto schreiben = [datei, png] { schreibeAtomar(datei, png); };
    co_await aufWorker(std::move(schreiben));
}

QCoro::Task<std::optional<QString>> UnterschriftRepository::speichernAusBild(UnterschriftRolle rolle, QByteArray bild)
{
    const bool stempel = rolle == UnterschriftRolle::stempel;
    auto reinigen = [bild, stempel] { return freistellen(bild, stempel); };
    std::optional<QByteArray> png;
    // Tells a failure apart from an image without ink; `png` is empty in both cases.
    bool lesbar = true;
    try {
        // Whatever std::exception the cleaning throws, from decoding or from encoding, ends as the
        // same "not readable" sentence.
        png = co_await aufWorker(std::move(reinigen));
    } catch (const std::exception &) {
        lesbar = false;
    }
    if (!lesbar)
        co_return nichtLesbar();
    if (!png)
        co_return nichtsGefunden(rolle);
    // Outside the try block, so a failed write reaches the caller as an exception instead of being
    // reported as an unreadable image.
    co_await speichernGezeichnet(rolle, *png);
    co_return std::nullopt;
}

QCoro::Task<void> UnterschriftRepository::loeschen(UnterschriftRolle rolle)
{
    const QString datei = co_await pfad(rolle);
    // A file that is already gone is fine, so deleting twice does no harm.
    if (QFileInfo::exists(datei) && !QFile::remove(datei))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(datei)));
}

} // namespace ostrel
