#include "image_prep.h"

#include "ai/ausrichtung.h"
#include "ai/bikubisch.h"
#include "ai/exif_orientierung.h"
#include "ai/jpeg_zeilen.h"
#include "util/worker.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QSemaphore>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel {

PreparedImage::PreparedImage(QByteArray bytes, int width, int height, std::optional<QString> qualityHint)
    : m_bytes(std::move(bytes)), m_base64(m_bytes.toBase64()), m_width(width), m_height(height),
      m_qualityHint(std::move(qualityHint))
{}

QString PreparedImage::text() const
{
    const qint64 kb = (qint64(m_bytes.size()) + 512) / 1024;
    const qint64 tokens = (qint64(m_width) * m_height + 749) / 750;
    return QStringLiteral("%1x%2, %3 KB, ~%4 Bildtokens").arg(m_width).arg(m_height).arg(kb).arg(tokens);
}

ImagePrepException::ImagePrepException()
    : std::runtime_error("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?")
{}

QString ImagePrepException::message() const
{
    return QString::fromUtf8(what());
}

namespace ImagePrep {

namespace {

// The container, told by its first bytes. Only these three are handed to a decoder: the photo
// comes from outside, and the other installed decoders (PDF, TGA, TIFF, ...) would only widen
// what a damaged or hostile file can reach.
const char *formatNachInhalt(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return "webp";
    return nullptr;
}

// Qt refuses pictures above 128 MB by default, less than a 108-megapixel photo needs. The limit
// is process-wide, so it is raised once.
void grosseFotosErlauben()
{
    [[maybe_unused]] static const bool erhoeht = [] {
        QImageReader::setAllocationLimit(int(hoechstensBytes / (1024 * 1024)));
        return true;
    }();
}

bool groesseZulaessig(QSize groesse)
{
    return groesse.width() >= 1 && groesse.height() >= 1 && groesse.width() <= hoechstensKante
        && groesse.height() <= hoechstensKante && qint64(groesse.width()) * groesse.height() * 4 <= hoechstensBytes;
}

// Qt's JPEG decoder reads the EXIF tag itself and reports it as a transformation.
int exifTag(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

struct Dekodiert {
    QImage gespeichert;      // RGB32, as the file stores it
    Ausrichtung ausrichtung; // how to read it upright
};

Dekodiert dekodieren(const QByteArray &bytes)
{
    const char *format = formatNachInhalt(bytes);
    if (!format)
        throw ImagePrepException();
    grosseFotosErlauben();

    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, format);
    leser.setAutoDetectImageFormat(false);
    // Turning happens later, through the mapping, so that no turned full-size copy is made.
    leser.setAutoTransform(false);

    // The header's size decides before any pixel memory is taken.
    if (!groesseZulaessig(leser.size()))
        throw ImagePrepException();
    const QByteArrayView datei(bytes);
    const int tag = qstrcmp(format, "jpeg") == 0 ? exifTag(leser.transformation())
        : qstrcmp(format, "png") == 0            ? ExifOrientierung::ausPng(datei)
                                                 : ExifOrientierung::ausWebp(datei);

    QImage bild;
    if (!leser.read(&bild) || bild.isNull() || !groesseZulaessig(bild.size()))
        throw ImagePrepException();
    // One pixel layout for the check and the resampler. Colour JPEG already decodes to RGB32;
    // grey, palette, 16-bit and alpha images are converted (alpha is dropped, the colour kept).
    if (bild.format() != QImage::Format_RGB32) {
        bild = bild.convertToFormat(QImage::Format_RGB32);
        if (bild.isNull())
            throw ImagePrepException();
    }
    return {std::move(bild), Ausrichtung::ausExif(tag)};
}

// The target size: the long edge brought down to 2576, each side rounded half away from zero,
// never below one pixel (a long thin strip would otherwise lose its short side).
QSize zielGroesse(QSize aufrecht)
{
    const int lang = std::max(aufrecht.width(), aufrecht.height());
    if (lang <= langeKante)
        return aufrecht;
    const double faktor = double(langeKante) / double(lang);
    return {std::max(1, int(std::lround(aufrecht.width() * faktor))), std::max(1, int(std::lround(aufrecht.height() * faktor)))};
}

QByteArray alsJpeg(const QImage &bild)
{
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(jpegQualitaet);
    if (!schreiber.write(bild))
        throw std::runtime_error("Das vorbereitete Foto ließ sich nicht als JPEG speichern.");
    return jpeg;
}

// Grey value as the quality check defines it, 0.299 R + 0.587 G + 0.114 B kept as a whole channel
// value (the fraction cut off); in whole numbers, so that a grey pixel keeps exactly its value.
inline int grau(QRgb p)
{
    return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000;
}

constexpr int pruefBreite = 640;

QString zuKlein()
{
    return QString::fromUtf8("Das Bild ist zu klein.");
}

// Copy columns [anfang, ende) that all sample picture column `spalte`: one column each for a
// picture at least 640 wide, several for a narrower one.
struct Spaltenlauf {
    int anfang;
    int ende;
    int spalte;
};

// One grey value per column run.
using GrauZeile = std::array<int, pruefBreite>;

// The grey rows of the working copy, made from the upright picture's rows on demand. A row of the
// copy is fully given by the picture row it samples, so rows that repeat (a picture narrower or
// much taller than the copy) are converted once.
class Arbeitskopie {
public:
    Arbeitskopie(const QImage &gespeichert, Ausrichtung ausrichtung)
        : m_bild(gespeichert), m_ausrichtung(ausrichtung), m_gespeichert(gespeichert.size())
    {
        const qint64 breite = ausrichtung.aufrecht(m_gespeichert).width();
        for (int x = 0; x < pruefBreite; ++x) {
            const int spalte = int(qint64(x) * breite / pruefBreite);
            if (!m_laeufe.empty() && m_laeufe.back().spalte == spalte)
                m_laeufe.back().ende = x + 1;
            else
                m_laeufe.push_back({x, x + 1, spalte});
        }
    }

    const std::vector<Spaltenlauf> &laeufe() const { return m_laeufe; }

    // The three rows (above, centre, below) for picture rows a, b, c; valid until the next call.
    std::array<const GrauZeile *, 3> zeilen(qint64 a, qint64 b, qint64 c)
    {
        const std::array<qint64, 3> gesucht{a, b, c};
        std::array<bool, 3> gebraucht{};
        for (qint64 z : gesucht)
            for (std::size_t i = 0; i < 3; ++i)
                if (m_zeile[i] == z)
                    gebraucht[i] = true;
        std::array<const GrauZeile *, 3> ergebnis{};
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t i = 0;
            while (i < 3 && m_zeile[i] != gesucht[k])
                ++i;
            if (i == 3) {
                i = 0;
                while (gebraucht[i])
                    ++i;
                fuellen(i, gesucht[k]);
                gebraucht[i] = true;
            }
            ergebnis[k] = &m_grau[i];
        }
        return ergebnis;
    }

private:
    void fuellen(std::size_t platz, qint64 zeile)
    {
        const int y = int(zeile);
        for (std::size_t r = 0; r < m_laeufe.size(); ++r) {
            const int sx = m_laeufe[r].spalte;
            const int u = m_ausrichtung.spalte(sx, y, m_gespeichert);
            const int v = m_ausrichtung.zeile(sx, y, m_gespeichert);
            m_grau[platz][r] = grau(reinterpret_cast<const QRgb *>(m_bild.constScanLine(v))[u]);
        }
        m_zeile[platz] = zeile;
    }

    const QImage &m_bild;
    Ausrichtung m_ausrichtung;
    QSize m_gespeichert;
    std::vector<Spaltenlauf> m_laeufe;
    std::array<qint64, 3> m_zeile{-1, -1, -1};
    std::array<GrauZeile, 3> m_grau{};
};

// Whole-number sums are exact; the interior of one copy row adds at most 638 × 1020² to ΣL².
struct Summen {
    qint64 n = 0;
    qint64 c = 0;
    qint64 l = 0;
    qint64 l2 = 0;

    void zaehlen(qint64 anzahl, qint64 grauwert, qint64 laplace)
    {
        n += anzahl;
        c += anzahl * grauwert;
        l += anzahl * laplace;
        l2 += anzahl * laplace * laplace;
    }
};

// Σc, ΣL and ΣL² over the interior columns 1 to 638 of one copy row with the rows o (above), m
// and u (below). Inside a column run a pixel's left and right neighbours carry its own value, so
// the run's inner columns share one Laplacian; only its first and last column see the
// neighbouring runs. The cost follows the number of runs, not the copy's width.
Summen zeilenSummen(const std::vector<Spaltenlauf> &laeufe, const GrauZeile &o, const GrauZeile &m, const GrauZeile &u)
{
    Summen summen;
    const std::size_t anzahl = laeufe.size();
    for (std::size_t r = 0; r < anzahl; ++r) {
        const Spaltenlauf &lauf = laeufe[r];
        const int von = std::max(lauf.anfang, 1);
        const int bis = std::min(lauf.ende, pruefBreite - 1);
        if (von >= bis)
            continue;
        const qint64 c = m[r];
        const qint64 senkrecht = qint64(o[r]) + u[r];
        // A column at the run's start has its left neighbour in the run before, which exists
        // because column 0 is never counted; likewise on the right.
        const qint64 links = von == lauf.anfang ? m[r - 1] : c;
        const qint64 rechts = bis == lauf.ende ? m[r + 1] : c;
        if (bis - von == 1 && lauf.ende - lauf.anfang == 1) {
            summen.zaehlen(1, c, links + rechts + senkrecht - 4 * c);
            continue;
        }
        if (von == lauf.anfang)
            summen.zaehlen(1, c, links + c + senkrecht - 4 * c);
        if (bis == lauf.ende)
            summen.zaehlen(1, c, c + rechts + senkrecht - 4 * c);
        const int innenVon = std::max(lauf.anfang + 1, von);
        const int innenBis = std::min(lauf.ende - 1, bis);
        if (innenBis > innenVon)
            summen.zaehlen(innenBis - innenVon, c, senkrecht - 2 * c);
    }
    return summen;
}

// `gespeichert` is RGB32; the check sees it upright through `ausrichtung`.
std::optional<QString> qualitaet(const QImage &gespeichert, Ausrichtung ausrichtung)
{
    const QSize aufrecht = ausrichtung.aufrecht(gespeichert.size());
    const qint64 breite = aufrecht.width();
    const qint64 hoehe = aufrecht.height();
    // 640 × height / width, rounded half up.
    const qint64 kopieHoehe = (2 * pruefBreite * hoehe + breite) / (2 * breite);
    const auto bildZeile = [&](qint64 y) { return y * hoehe / kopieHoehe; };

    Summen summen;
    Arbeitskopie kopie(gespeichert, ausrichtung);
    for (qint64 y = 1; y <= kopieHoehe - 2;) {
        const qint64 oben = bildZeile(y - 1);
        const qint64 mitte = bildZeile(y);
        const qint64 unten = bildZeile(y + 1);
        const auto [o, m, u] = kopie.zeilen(oben, mitte, unten);
        const Summen zeile = zeilenSummen(kopie.laeufe(), *o, *m, *u);
        // Inside a run of copy rows that all sample the same picture row, every row but the run's
        // first and last sees the same three rows: count them at once.
        qint64 gleiche = 1;
        if (oben == mitte && mitte == unten) {
            const qint64 naechsteAndere = ((mitte + 1) * kopieHoehe + hoehe - 1) / hoehe;
            gleiche = std::min(naechsteAndere - 2, kopieHoehe - 2) - y + 1;
        }
        summen.n += gleiche * zeile.n;
        summen.c += gleiche * zeile.c;
        summen.l += gleiche * zeile.l;
        summen.l2 += gleiche * zeile.l2;
        y += gleiche;
    }

    if (summen.n == 0)
        return zuKlein();
    const double n = double(summen.n);
    const double mittelL = double(summen.l) / n;
    const double schaerfe = double(summen.l2) / n - mittelL * mittelL;
    if (schaerfe < 60.0)
        return QString::fromUtf8(
            "Das Foto wirkt unscharf. Bitte näher herangehen, kurz warten bis scharfgestellt ist, und erneut aufnehmen.");
    const double helligkeit = double(summen.c) / n;
    if (helligkeit < 40.0)
        return QString::fromUtf8("Das Foto ist sehr dunkel. Bitte mit Blitz oder Taschenlampe wiederholen.");
    if (helligkeit > 225.0)
        return QString::fromUtf8("Das Foto ist überbelichtet. Bitte Gegenlicht vermeiden oder seitlich ausleuchten.");
    return std::nullopt;
}

// The quality check's working copy of a picture that arrives row by row: 640 columns wide, each
// pixel the nearest-neighbour sample of the upright picture that the check would read, taken from
// the stored row it lies in. The check on this copy sums exactly what it sums on the whole picture.
class Pruefkopie {
public:
    Pruefkopie(QSize gespeichert, Ausrichtung ausrichtung) : m_ausrichtung(ausrichtung), m_gespeichert(gespeichert)
    {
        const QSize aufrecht = ausrichtung.aufrecht(gespeichert);
        const qint64 breite = aufrecht.width();
        const qint64 hoehe = aufrecht.height();
        m_kopie = QImage(pruefBreite, int((2 * pruefBreite * hoehe + breite) / (2 * breite)), QImage::Format_RGB32);
        // Upright column and row that each column and row of the copy samples.
        for (int x = 0; x < m_kopie.width(); ++x)
            m_spalte.push_back(int(qint64(x) * breite / pruefBreite));
        for (int y = 0; y < m_kopie.height(); ++y)
            m_zeile.push_back(int(qint64(y) * hoehe / m_kopie.height()));
    }

    // How tall the copy is for a picture of this stored size: a strip's copy is much taller than wide.
    static qint64 hoehe(QSize gespeichert, Ausrichtung ausrichtung)
    {
        const QSize aufrecht = ausrichtung.aufrecht(gespeichert);
        return (2 * pruefBreite * qint64(aufrecht.height()) + aufrecht.width()) / (2 * qint64(aufrecht.width()));
    }

    bool gueltig() const { return !m_kopie.isNull() || m_zeile.empty(); }

    // Stored row v: the copy's pixels that lie in it. Unturned, they are the copy rows sampling
    // that row; turned, the copy columns.
    void zeile(int v, const QRgb *pixel)
    {
        const bool tauschen = m_ausrichtung.tauschen;
        const std::vector<int> &laengs = tauschen ? m_spalte : m_zeile;
        const std::vector<int> &quer = tauschen ? m_zeile : m_spalte;
        const int aufrecht = m_ausrichtung.spiegelnY ? m_gespeichert.height() - 1 - v : v;
        for (std::size_t k = 0; k < laengs.size(); ++k) {
            if (laengs[k] != aufrecht)
                continue;
            for (std::size_t j = 0; j < quer.size(); ++j) {
                const int u = m_ausrichtung.spiegelnX ? m_gespeichert.width() - 1 - quer[j] : quer[j];
                const int x = int(tauschen ? k : j);
                const int y = int(tauschen ? j : k);
                reinterpret_cast<QRgb *>(m_kopie.scanLine(y))[x] = pixel[u];
            }
        }
    }

    // A very wide strip has a copy without rows, and so nothing to judge.
    std::optional<QString> urteil() const { return m_kopie.isNull() ? zuKlein() : qualitaet(m_kopie, Ausrichtung{}); }

private:
    Ausrichtung m_ausrichtung;
    QSize m_gespeichert;
    QImage m_kopie;
    std::vector<int> m_spalte;
    std::vector<int> m_zeile;
};

// A tall strip's working copy would outgrow the photo; such a picture takes the whole-image path.
constexpr qint64 hoechstensKopieHoehe = 4 * pruefBreite;

struct Zeilenweise {
    QImage bild;
    std::optional<QString> hinweis;
};

// A JPEG larger than the target, decoded and scaled band by band: the decoder fills one band while
// a second thread scales the band before it and samples it for the quality check. Neither the
// full-size picture nor a turned copy is ever held. Null when the file is not for this path (not
// larger than the target, CMYK, a strip); throws when it breaks off while being read.
std::optional<Zeilenweise> zeilenweise(const QByteArray &bytes)
{
    JpegZeilen leser(bytes);
    if (!leser.oeffnen()) {
        return std::nullopt; // the whole-image decoder gives the verdict
    }
    const QSize gespeichert = leser.groesse();
    const Ausrichtung ausrichtung = Ausrichtung::ausExif(leser.exifTag());
    if (!groesseZulaessig(gespeichert))
        throw ImagePrepException();
    const QSize ziel = zielGroesse(ausrichtung.aufrecht(gespeichert));
    if (ziel == ausrichtung.aufrecht(gespeichert) || Pruefkopie::hoehe(gespeichert, ausrichtung) > hoechstensKopieHoehe)
        return std::nullopt;

    Pruefkopie kopie(gespeichert, ausrichtung);
    BikubischZeilenweise skalierer(gespeichert, ziel, ausrichtung);
    if (!kopie.gueltig() || skalierer.ergebnis().isNull())
        throw ImagePrepException(); // no memory for the result

    constexpr int bandHoehe = 16;
    const int hoehe = gespeichert.height();
    const int baender = (hoehe + bandHoehe - 1) / bandHoehe;
    const std::size_t zeilenBytes = std::size_t(gespeichert.width()) * 4;
    std::array<std::vector<uchar>, 2> band;
    for (std::vector<uchar> &b : band)
        b.resize(zeilenBytes * bandHoehe);

    // Two bands in turn: `frei` counts the bands the decoder may fill, `voll` those ready to scale.
    QSemaphore frei(2);
    QSemaphore voll;
    std::atomic<bool> abgebrochen{false};
    std::exception_ptr fehler;
    std::thread skalieren([&] {
        try {
            for (int i = 0; i < baender && !abgebrochen; ++i) {
                voll.acquire();
                if (abgebrochen)
                    break;
                const uchar *daten = band[std::size_t(i % 2)].data();
                for (int r = i * bandHoehe; r < std::min(hoehe, (i + 1) * bandHoehe); ++r) {
                    const uchar *zeile = daten + std::size_t(r - i * bandHoehe) * zeilenBytes;
                    kopie.zeile(r, reinterpret_cast<const QRgb *>(zeile));
                    skalierer.zeile(zeile);
                }
                frei.release();
            }
        } catch (...) {
            fehler = std::current_exception();
            abgebrochen = true;
            frei.release(2);
        }
    });
    bool gelesen = true;
    std::array<uchar *, bandHoehe> zeilen{};
    for (int i = 0; i < baender && gelesen; ++i) {
        frei.acquire();
        if (abgebrochen)
            break;
        const int anzahl = std::min(bandHoehe, hoehe - i * bandHoehe);
        for (int r = 0; r < anzahl; ++r)
            zeilen[std::size_t(r)] = band[std::size_t(i % 2)].data() + std::size_t(r) * zeilenBytes;
        gelesen = leser.lesen(zeilen.data(), anzahl);
        if (gelesen)
            voll.release();
    }
    if (!gelesen) {
        abgebrochen = true;
        voll.release();
    }
    skalieren.join();
    if (fehler)
        std::rethrow_exception(fehler);
    if (!gelesen)
        throw ImagePrepException();
    return Zeilenweise{skalierer.ergebnis(), kopie.urteil()};
}

} // namespace

std::optional<QString> beurteileQualitaet(const QImage &aufrecht)
{
    if (aufrecht.isNull())
        return zuKlein();
    return qualitaet(aufrecht.format() == QImage::Format_RGB32 ? aufrecht : aufrecht.convertToFormat(QImage::Format_RGB32),
                     Ausrichtung{});
}

PreparedImage aufbereitenBlockierend(const QByteArray &bytes)
{
    if (qstrcmp(formatNachInhalt(bytes), "jpeg") == 0) {
        if (std::optional<Zeilenweise> fertig = zeilenweise(bytes)) {
            QByteArray jpeg = alsJpeg(fertig->bild);
            return PreparedImage(std::move(jpeg), fertig->bild.width(), fertig->bild.height(), std::move(fertig->hinweis));
        }
    }
    Dekodiert dekodiert = dekodieren(bytes);
    const QSize aufrecht = dekodiert.ausrichtung.aufrecht(dekodiert.gespeichert.size());
    std::optional<QString> hinweis = qualitaet(dekodiert.gespeichert, dekodiert.ausrichtung);

    // A photo within the limit is only turned; a larger one is scaled and turned in one pass.
    const QSize ziel = zielGroesse(aufrecht);
    const QImage fertig = ziel == aufrecht ? aufrichten(dekodiert.gespeichert, dekodiert.ausrichtung)
                                           : bikubischSkalieren(dekodiert.gespeichert, ziel, dekodiert.ausrichtung);
    dekodiert.gespeichert = QImage();
    if (fertig.isNull())
        throw ImagePrepException(); // no memory for the result
    QByteArray jpeg = alsJpeg(fertig);
    return PreparedImage(std::move(jpeg), fertig.width(), fertig.height(), std::move(hinweis));
}

QCoro::Task<PreparedImage> aufbereiten(QByteArray bytes)
{
    auto arbeit = [bytes = std::move(bytes)] { return aufbereitenBlockierend(bytes); };
    co_return co_await aufWorker(std::move(arbeit));
}

} // namespace ImagePrep

} // namespace ostrel
