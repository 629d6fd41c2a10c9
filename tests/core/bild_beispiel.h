#pragma once

// Photos made in memory for the tests, the benchmark and the fuzz corpus: encoded by Qt, with an
// EXIF orientation tag written into the container the way cameras and phones do.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ostrel::beispiel {

inline QByteArray kodiert(const QImage &bild, const char *format, int qualitaet = -1)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    schreiber.setQuality(qualitaet);
    schreiber.write(bild);
    return bytes;
}

inline QByteArray grossEndian32(std::uint32_t wert)
{
    QByteArray b(4, 0);
    qToBigEndian(wert, b.data());
    return b;
}

inline QByteArray kleinEndian32(std::uint32_t wert)
{
    QByteArray b(4, 0);
    qToLittleEndian(wert, b.data());
    return b;
}

// A TIFF block in big-endian order with one directory entry: the orientation as a SHORT.
inline QByteArray exifBlock(int tag)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // 0x0112, SHORT, count 1
    tiff += char(0);
    tiff += char(tag);
    tiff += QByteArray(2, 0);
    tiff += QByteArray(4, 0); // no next directory
    return tiff;
}

inline std::uint32_t crc32(const QByteArray &bytes)
{
    static const std::array<std::uint32_t, 256> tabelle = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = tabelle[(c ^ std::uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// JPEG: an APP1 "Exif" segment right after SOI.
inline QByteArray jpegMitOrientierung(QByteArray jpeg, int tag)
{
    const QByteArray nutzlast = QByteArray("Exif\0\0", 6) + exifBlock(tag);
    QByteArray segment("\xFF\xE1", 2);
    const int laenge = int(nutzlast.size()) + 2;
    segment += char(laenge >> 8);
    segment += char(laenge & 0xFF);
    segment += nutzlast;
    jpeg.insert(2, segment);
    return jpeg;
}

// PNG: an "eXIf" chunk right after IHDR.
inline QByteArray pngMitOrientierung(QByteArray png, int tag)
{
    const QByteArray daten = exifBlock(tag);
    const QByteArray typUndDaten = "eXIf" + daten;
    const QByteArray chunk = grossEndian32(std::uint32_t(daten.size())) + typUndDaten + grossEndian32(crc32(typUndDaten));
    png.insert(8 + 25, chunk); // signature, IHDR (length, type, 13 bytes, CRC)
    return png;
}

// WebP: the simple file rewritten as an extended one, VP8X first and an "EXIF" chunk last.
inline QByteArray webpMitOrientierung(const QByteArray &webp, int tag, int breite, int hoehe)
{
    QByteArray vp8x = "VP8X" + kleinEndian32(10);
    QByteArray felder(10, 0);
    felder[0] = 0x08; // EXIF present
    for (int i = 0; i < 3; ++i) {
        felder[4 + i] = char(((breite - 1) >> (8 * i)) & 0xFF);
        felder[7 + i] = char(((hoehe - 1) >> (8 * i)) & 0xFF);
    }
    vp8x += felder;
    const QByteArray exif = exifBlock(tag);
    QByteArray exifChunk = "EXIF" + kleinEndian32(std::uint32_t(exif.size())) + exif;
    if (exif.size() % 2)
        exifChunk += char(0);
    const QByteArray inhalt = "WEBP" + vp8x + webp.mid(12) + exifChunk;
    return "RIFF" + kleinEndian32(std::uint32_t(inhalt.size())) + inhalt;
}

// `bild` encoded as `format` ("jpeg", "png", "webp") and tagged with `tag`.
inline QByteArray mitOrientierung(const QImage &bild, const char *format, int tag, int qualitaet = -1)
{
    const QByteArray datei = kodiert(bild, format, qualitaet);
    const QByteArrayView f(format);
    if (f == "jpeg")
        return jpegMitOrientierung(datei, tag);
    if (f == "png")
        return pngMitOrientierung(datei, tag);
    return webpMitOrientierung(datei, tag, bild.width(), bild.height());
}

// The stored pixel array of an upright picture that a camera would tag with `tag`: the inverse
// of what the tag asks a viewer to do.
inline QImage gespeichertFuer(const QImage &aufrecht, int tag)
{
    const bool getauscht = tag >= 5;
    QImage gespeichert(getauscht ? aufrecht.height() : aufrecht.width(), getauscht ? aufrecht.width() : aufrecht.height(),
                       QImage::Format_RGB32);
    const int w = aufrecht.width();
    const int h = aufrecht.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Where upright (x, y) lies in the stored array, by the meaning of each EXIF value.
            int sx = x, sy = y;
            switch (tag) {
            case 2: sx = w - 1 - x; break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: sy = h - 1 - y; break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = w - 1 - x;
                break;
            case 7:
                sx = h - 1 - y;
                sy = w - 1 - x;
                break;
            case 8:
                sx = h - 1 - y;
                sy = x;
                break;
            default: break;
            }
            gespeichert.setPixel(sx, sy, aufrecht.pixel(x, y));
        }
    }
    return gespeichert;
}

// A camera-like picture: a lit, vignetted background with colour gradients, sensor noise, a few
// soft-edged shapes and a light nameplate with rows of dark, glyph-like strokes. Deterministic.
inline QImage kamerabild(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    std::uint32_t zustand = 0x9E3779B9u;
    auto zufall = [&zustand] {
        zustand ^= zustand << 13;
        zustand ^= zustand >> 17;
        zustand ^= zustand << 5;
        return zustand;
    };
    const double cx = breite / 2.0, cy = hoehe / 2.0;
    const double radius = std::hypot(cx, cy);
    for (int y = 0; y < hoehe; ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < breite; ++x) {
            const double licht = 1.0 - 0.45 * std::pow(std::hypot(x - cx, y - cy) / radius, 2.0);
            double r = (90 + 80.0 * x / breite) * licht;
            double g = (100 + 60.0 * y / hoehe) * licht;
            double b = (120 - 40.0 * x / breite + 30.0 * y / hoehe) * licht;
            // a soft diagonal edge, as of a door frame out of focus
            const double kante = std::clamp((x - 0.3 * breite - 0.2 * y) / 12.0, -1.0, 1.0);
            r += 25 * kante;
            g += 20 * kante;
            b += 10 * kante;
            const int rauschen = int(zufall() % 25) - 12;
            zeile[x] = qRgb(std::clamp(int(r) + rauschen, 0, 255), std::clamp(int(g) + rauschen, 0, 255),
                            std::clamp(int(b) + rauschen, 0, 255));
        }
    }
    // The nameplate: a light panel with rows of "words" made of vertical and horizontal strokes.
    const int px0 = breite / 5, px1 = breite * 4 / 5, py0 = hoehe / 4, py1 = hoehe * 3 / 4;
    const int schrift = std::max(8, hoehe / 60);
    for (int y = py0; y < py1; ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = px0; x < px1; ++x) {
            const int v = 205 + int(zufall() % 15);
            zeile[x] = qRgb(v, v, v - 8);
        }
    }
    for (int zy = py0 + schrift; zy + schrift < py1; zy += schrift * 2) {
        int x = px0 + schrift;
        while (x + schrift < px1) {
            const int buchstaben = 2 + int(zufall() % 8);
            for (int k = 0; k < buchstaben && x + schrift < px1; ++k) {
                const int strich = std::max(2, schrift / 7);
                const std::uint32_t form = zufall();
                for (int y = zy; y < zy + schrift; ++y) {
                    auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
                    for (int dx = 0; dx < schrift * 2 / 3; ++dx) {
                        const bool links = dx < strich;
                        const bool rechts = dx >= schrift * 2 / 3 - strich && (form & 1);
                        const bool oben = y < zy + strich && (form & 2);
                        const bool mitte = std::abs(y - zy - schrift / 2) < strich / 2 + 1 && (form & 4);
                        const bool unten = y >= zy + schrift - strich && (form & 8);
                        if (links || rechts || oben || mitte || unten)
                            zeile[x + dx] = qRgb(30, 30, 35);
                    }
                }
                x += schrift * 2 / 3 + schrift / 4;
            }
            x += schrift;
        }
    }
    return bild;
}

} // namespace ostrel::beispiel
