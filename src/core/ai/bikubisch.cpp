#include "bikubisch.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

// SSE2 is part of every x86-64 processor; elsewhere the plain loops below do the same work.
#if (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)) && !defined(OSTREL_OHNE_SIMD)
#define OSTREL_SSE2 1
#include <emmintrin.h>
#endif

namespace ostrel {

namespace {

// Keys' cubic convolution kernel with a = -0.5 (Catmull-Rom): interpolating, support 2.
double keys(double t)
{
    constexpr double a = -0.5;
    t = std::abs(t);
    if (t < 1.0)
        return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
    if (t < 2.0)
        return (((t - 5.0) * t + 8.0) * t - 4.0) * a;
    return 0.0;
}

// For every target index along one axis: the first source index and the normalised weights of the
// source pixels that contribute to it.
struct Gewichte {
    int hoechstens = 0; // weights stored per target index
    std::vector<int> anfang;
    std::vector<int> anzahl;
    std::vector<float> werte; // hoechstens per target index

    const float *von(int ziel) const { return werte.data() + std::size_t(ziel) * std::size_t(hoechstens); }
    int ende(int ziel) const { return anfang[std::size_t(ziel)] + anzahl[std::size_t(ziel)]; }
};

Gewichte gewichte(int quelle, int ziel)
{
    const double skala = double(quelle) / double(ziel);
    const double dehnung = std::max(skala, 1.0);
    const double reichweite = 2.0 * dehnung;

    Gewichte g;
    g.hoechstens = int(std::ceil(2.0 * reichweite)) + 2;
    g.anfang.resize(std::size_t(ziel));
    g.anzahl.resize(std::size_t(ziel));
    g.werte.assign(std::size_t(ziel) * std::size_t(g.hoechstens), 0.0f);
    std::vector<double> roh(std::size_t(g.hoechstens));
    for (int i = 0; i < ziel; ++i) {
        // Pixel centres sit at half-integers; target pixel i covers the same stretch of the picture
        // as source pixels i*skala to (i+1)*skala.
        const double mitte = (i + 0.5) * skala;
        const int erster = std::max(0, int(std::floor(mitte - reichweite)));
        const int letzter = std::min(quelle, int(std::ceil(mitte + reichweite)));
        double summe = 0.0;
        int n = 0;
        for (int j = erster; j < letzter && n < g.hoechstens; ++j, ++n) {
            roh[std::size_t(n)] = keys((j + 0.5 - mitte) / dehnung);
            summe += roh[std::size_t(n)];
        }
        // Near the border part of the kernel falls outside the picture; renormalising keeps flat
        // areas flat up to the edge.
        float *w = g.werte.data() + std::size_t(i) * std::size_t(g.hoechstens);
        for (int k = 0; k < n; ++k)
            w[k] = float(roh[std::size_t(k)] / summe);
        g.anfang[std::size_t(i)] = erster;
        g.anzahl[std::size_t(i)] = n;
    }
    return g;
}

// Rounds half to even like the SSE2 conversion, so both paths agree.
inline uchar kanal(float wert)
{
    return uchar(std::clamp(std::lrintf(wert), 0L, 255L));
}

// One source row to one row of the target width. All four bytes of a pixel are treated alike, so
// the byte order of RGB32 does not matter; the unused alpha byte stays 0xff because the weights
// sum to one.
void quer(const uchar *quelle, uchar *ziel, const Gewichte &g, int breite)
{
    for (int x = 0; x < breite; ++x) {
        const float *w = g.von(x);
        const uchar *p = quelle + std::size_t(g.anfang[std::size_t(x)]) * 4;
        const int n = g.anzahl[std::size_t(x)];
#ifdef OSTREL_SSE2
        const __m128i null = _mm_setzero_si128();
        __m128 summe = _mm_setzero_ps();
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            const __m128i zwei = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + 4 * k)), null);
            const __m128 a = _mm_cvtepi32_ps(_mm_unpacklo_epi16(zwei, null));
            const __m128 b = _mm_cvtepi32_ps(_mm_unpackhi_epi16(zwei, null));
            summe = _mm_add_ps(summe, _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(w[k])), _mm_mul_ps(b, _mm_set1_ps(w[k + 1]))));
        }
        if (k < n) {
            int pixel;
            std::memcpy(&pixel, p + 4 * k, 4);
            const __m128i eins = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(pixel), null), null);
            summe = _mm_add_ps(summe, _mm_mul_ps(_mm_cvtepi32_ps(eins), _mm_set1_ps(w[k])));
        }
        __m128i ganz = _mm_cvtps_epi32(summe);
        ganz = _mm_packus_epi16(_mm_packs_epi32(ganz, ganz), null);
        const int ergebnis = _mm_cvtsi128_si32(ganz);
        std::memcpy(ziel + 4 * std::size_t(x), &ergebnis, 4);
#else
        float summe[4] = {};
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < 4; ++c)
                summe[c] += w[k] * float(p[4 * k + c]);
        for (int c = 0; c < 4; ++c)
            ziel[4 * std::size_t(x) + c] = kanal(summe[c]);
#endif
    }
}

// One target row from n rows of the intermediate image, byte by byte.
void hoch(const uchar *const *zeilen, const float *w, int n, uchar *ziel, std::size_t bytes)
{
    std::size_t i = 0;
#ifdef OSTREL_SSE2
    const __m128i null = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps(), s3 = _mm_setzero_ps();
        for (int k = 0; k < n; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(zeilen[k] + i));
            const __m128i unten = _mm_unpacklo_epi8(v, null);
            const __m128i oben = _mm_unpackhi_epi8(v, null);
            const __m128 gewicht = _mm_set1_ps(w[k]);
            s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(unten, null)), gewicht));
            s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(unten, null)), gewicht));
            s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(oben, null)), gewicht));
            s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(oben, null)), gewicht));
        }
        const __m128i a = _mm_packs_epi32(_mm_cvtps_epi32(s0), _mm_cvtps_epi32(s1));
        const __m128i b = _mm_packs_epi32(_mm_cvtps_epi32(s2), _mm_cvtps_epi32(s3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(ziel + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < bytes; ++i) {
        float summe = 0.0f;
        for (int k = 0; k < n; ++k)
            summe += w[k] * float(zeilen[k][i]);
        ziel[i] = kanal(summe);
    }
}

// Runs `arbeit(stueck, speicher)` for every stueck in [0, anzahl), with a scratch vector that each
// thread keeps for all its pieces. The calling thread works through the pieces itself; idle
// threads of the global pool, if any, join in. Helpers are only ever started on a thread that is
// free at that moment (tryStart), never queued: the caller is usually a worker of that same pool,
// and waiting for queued helpers while several preparations fill the pool would never end.
template <typename F>
void verteilt(int anzahl, F arbeit)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int faeden = std::min(anzahl, std::max(1, pool->maxThreadCount()));
    std::atomic<int> naechstes{0};
    std::mutex fehlerSperre;
    std::exception_ptr fehler;
    const auto abarbeiten = [&] {
        try {
            std::vector<uchar> speicher;
            for (int stueck = naechstes++; stueck < anzahl; stueck = naechstes++)
                arbeit(stueck, speicher);
        } catch (...) {
            const std::lock_guard<std::mutex> sperre(fehlerSperre);
            if (!fehler)
                fehler = std::current_exception();
        }
    };
    QSemaphore fertig;
    int helfer = 0;
    while (helfer < faeden - 1 && pool->tryStart([&] {
        abarbeiten();
        fertig.release();
    }))
        ++helfer;
    abarbeiten();
    fertig.acquire(helfer);
    if (fehler)
        std::rethrow_exception(fehler);
}

// The upright result, filled one stored row at a time: a stored row lands as an upright row
// (maybe reversed) or, turned, as an upright column.
class Ablage {
public:
    Ablage(QImage &ziel, Ausrichtung ausrichtung)
        : m_bits(ziel.bits()), m_zeile(ziel.bytesPerLine()), m_ausrichtung(ausrichtung),
          m_gespeichert(ausrichtung.gespeichert(ziel.size()))
    {
        // Row addresses come from bits() taken once: the writing scanLine() is not safe from
        // several threads, its detach bookkeeping would race.
    }

    QSize gespeichert() const { return m_gespeichert; }

    // Where stored row y can be written in place, or null when it has to be turned first.
    uchar *direkt(int y) const { return m_ausrichtung.istAufrecht() ? m_bits + y * m_zeile : nullptr; }

    void ablegen(int y, const uchar *bytes) const
    {
        const auto *zeile = reinterpret_cast<const QRgb *>(bytes);
        const int breite = m_gespeichert.width();
        const int v = m_ausrichtung.spiegelnY ? m_gespeichert.height() - 1 - y : y;
        for (int x = 0; x < breite; ++x) {
            const int u = m_ausrichtung.spiegelnX ? breite - 1 - x : x;
            (m_ausrichtung.tauschen ? pixel(v, u) : pixel(u, v)) = zeile[x];
        }
    }

private:
    QRgb &pixel(int spalte, int zeile) const { return reinterpret_cast<QRgb *>(m_bits + zeile * m_zeile)[spalte]; }

    uchar *m_bits;
    qsizetype m_zeile;
    Ausrichtung m_ausrichtung;
    QSize m_gespeichert;
};

// Stored target row y from the scaled-across rows the kernel reaches, written to its upright
// place; `umweg` holds a row that still has to be turned.
void zielZeile(const Ablage &ablage, const Gewichte &hochGewichte, int y, const uchar *const *zeilen, uchar *umweg)
{
    const std::size_t bytes = std::size_t(ablage.gespeichert().width()) * 4;
    const int n = hochGewichte.anzahl[std::size_t(y)];
    if (uchar *direkt = ablage.direkt(y)) {
        hoch(zeilen, hochGewichte.von(y), n, direkt, bytes);
    } else {
        hoch(zeilen, hochGewichte.von(y), n, umweg, bytes);
        ablage.ablegen(y, umweg);
    }
}

} // namespace

QImage bikubischSkalieren(const QImage &quelle, QSize aufrechtZiel, Ausrichtung ausrichtung)
{
    if (quelle.isNull() || aufrechtZiel.width() < 1 || aufrechtZiel.height() < 1)
        return {};
    Q_ASSERT(quelle.format() == QImage::Format_RGB32);
    QImage ziel(aufrechtZiel, QImage::Format_RGB32);
    if (ziel.isNull())
        return {};

    // Resampled in the stored orientation; each finished row is put where it belongs upright.
    const Ablage ablage(ziel, ausrichtung);
    const int breite = ablage.gespeichert().width();
    const int hoehe = ablage.gespeichert().height();
    const Gewichte gewichteQuer = gewichte(quelle.width(), breite);
    const Gewichte gewichteHoch = gewichte(quelle.height(), hoehe);
    const std::size_t zeilenBytes = std::size_t(breite) * 4;

    // Band by band of target rows: first across, only the source rows that the band needs, into a
    // scratch buffer small enough to stay in the cache; then down from that buffer. No
    // intermediate image of the whole picture is ever held. Turned rows are written band by band
    // as well, so the columns they fill stay in the cache while the band lasts.
    constexpr int bandHoehe = 64;
    const int baender = (hoehe + bandHoehe - 1) / bandHoehe;
    verteilt(baender, [&](int band, std::vector<uchar> &speicher) {
        const int y0 = band * bandHoehe;
        const int y1 = std::min(hoehe, y0 + bandHoehe);
        const int ersteZeile = gewichteHoch.anfang[std::size_t(y0)];
        int endZeile = ersteZeile;
        for (int y = y0; y < y1; ++y)
            endZeile = std::max(endZeile, gewichteHoch.ende(y));
        // The rows across, then one more row for a result that still has to be turned.
        speicher.resize(std::size_t(endZeile - ersteZeile + 1) * zeilenBytes);
        uchar *const umweg = speicher.data() + std::size_t(endZeile - ersteZeile) * zeilenBytes;
        for (int r = ersteZeile; r < endZeile; ++r)
            quer(quelle.constScanLine(r), speicher.data() + std::size_t(r - ersteZeile) * zeilenBytes, gewichteQuer, breite);

        std::vector<const uchar *> zeilen(std::size_t(gewichteHoch.hoechstens));
        for (int y = y0; y < y1; ++y) {
            const int n = gewichteHoch.anzahl[std::size_t(y)];
            for (int k = 0; k < n; ++k)
                zeilen[std::size_t(k)] =
                    speicher.data() + std::size_t(gewichteHoch.anfang[std::size_t(y)] + k - ersteZeile) * zeilenBytes;
            zielZeile(ablage, gewichteHoch, y, zeilen.data(), umweg);
        }
    });
    return ziel;
}

// The scaled-across rows live in a ring as long as the kernel reaches: a pending target row y
// still needs source rows from anfang(y), and anfang(y) > ende(y) - hoechstens.
struct BikubischZeilenweise::Zustand {
    QImage ziel;
    std::optional<Ablage> ablage;
    Gewichte quer;
    Gewichte hoch;
    std::size_t zeilenBytes = 0;
    std::vector<uchar> ring;
    std::vector<uchar> umweg;
    std::vector<const uchar *> zeilen;
    int eingegangen = 0; // source rows given so far
    int naechste = 0;    // next target row to finish

    uchar *platz(int quellZeile) { return ring.data() + std::size_t(quellZeile % hoch.hoechstens) * zeilenBytes; }
};

BikubischZeilenweise::BikubischZeilenweise(QSize gespeichert, QSize aufrechtZiel, Ausrichtung ausrichtung)
    : m(std::make_unique<Zustand>())
{
    if (gespeichert.width() < 1 || gespeichert.height() < 1 || aufrechtZiel.width() < 1 || aufrechtZiel.height() < 1)
        return;
    m->ziel = QImage(aufrechtZiel, QImage::Format_RGB32);
    if (m->ziel.isNull())
        return;
    m->ablage.emplace(m->ziel, ausrichtung);
    const QSize ziel = m->ablage->gespeichert();
    m->quer = gewichte(gespeichert.width(), ziel.width());
    m->hoch = gewichte(gespeichert.height(), ziel.height());
    m->zeilenBytes = std::size_t(ziel.width()) * 4;
    m->ring.resize(std::size_t(m->hoch.hoechstens) * m->zeilenBytes);
    m->umweg.resize(m->zeilenBytes);
    m->zeilen.resize(std::size_t(m->hoch.hoechstens));
}

BikubischZeilenweise::~BikubischZeilenweise() = default;

void BikubischZeilenweise::zeile(const uchar *quelle)
{
    Zustand &z = *m;
    if (!z.ablage)
        return;
    quer(quelle, z.platz(z.eingegangen), z.quer, z.ablage->gespeichert().width());
    ++z.eingegangen;
    const int hoehe = z.ablage->gespeichert().height();
    while (z.naechste < hoehe && z.hoch.ende(z.naechste) <= z.eingegangen) {
        const int anfang = z.hoch.anfang[std::size_t(z.naechste)];
        for (int k = 0; k < z.hoch.anzahl[std::size_t(z.naechste)]; ++k)
            z.zeilen[std::size_t(k)] = z.platz(anfang + k);
        zielZeile(*z.ablage, z.hoch, z.naechste, z.zeilen.data(), z.umweg.data());
        ++z.naechste;
    }
}

const QImage &BikubischZeilenweise::ergebnis() const
{
    return m->ziel;
}

} // namespace ostrel
