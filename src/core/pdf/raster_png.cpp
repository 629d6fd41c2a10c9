/*
 * Turns a page image into a greyscale PNG held in memory, spending no more bits per pixel than its
 * greys call for. The page is converted to 8-bit grey, its greys are counted to pick a depth of 1,
 * 2 or 4, and the rows are packed at that depth and compressed whole into one IDAT chunk. Packing
 * and header must use the same depth, or a reader unpacks the rows wrongly.
 */
#include "raster_png.h"

#include <QtEndian>

#include <zlib.h>

#include <array>

namespace ostrel::pdf {

namespace {

// The CRC covers type and data but not the length, so its start is noted once the length is in
// place.
void chunk(QByteArray &png, const char *typ, const QByteArray &inhalt)
{
    char laenge[4];
    qToBigEndian<quint32>(quint32(inhalt.size()), laenge);
    png.append(laenge, 4);
    const qsizetype anfang = png.size();
    png.append(typ, 4);
    png.append(inhalt);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(png.constData() + anfang), uInt(png.size() - anfang));
    char pruefsumme[4];
    qToBigEndian<quint32>(quint32(crc), pruefsumme);
    png.append(pruefsumme, 4);
}

// The rows, each behind PNG filter type 0 ("none"), packed most significant bit first. Line art
// deflates best unfiltered: its rows repeat whole.
QByteArray gepackteZeilen(const QImage &grau, int tiefe)
{
    const int breite = grau.width();
    const int zeilenBytes = (breite * tiefe + 7) / 8;
    const int stufen = (1 << tiefe) - 1;
    // Each grey goes to its nearest step; the 127 rounds. At 2 bits, 85 gives (85 * 3 + 127) / 255
    // = 1; at 4 bits, 128 gives 2047 / 255 = 8.
    std::array<uchar, 256> stufe{};
    for (int v = 0; v < 256; ++v)
        stufe[std::size_t(v)] = uchar((v * stufen + 127) / 255);
    // The zeros serve as each row's filter byte and as the ground the pixels are OR-ed into.
    QByteArray roh(qsizetype(grau.height()) * (zeilenBytes + 1), '\0');
    auto *ziel = reinterpret_cast<uchar *>(roh.data());
    for (int y = 0; y < grau.height(); ++y) {
        const uchar *quelle = grau.constScanLine(y);
        uchar *zeile = ziel + qsizetype(y) * (zeilenBytes + 1) + 1;
        for (int x = 0; x < breite; ++x) {
            const int bit = x * tiefe;
            // At 2 bits, pixel 3 starts at bit 6 and is shifted by 8 - 2 - 6 = 0, into the lowest
            // pair of byte 0.
            zeile[bit / 8] |= uchar(stufe[quelle[x]] << (8 - tiefe - bit % 8));
        }
    }
    return roh;
}

QByteArray deflate(const QByteArray &roh)
{
    // compressBound gives the worst case; compress2 then sets laenge to the size really used.
    uLongf laenge = compressBound(uLong(roh.size()));
    QByteArray gepackt(qsizetype(laenge), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(gepackt.data()), &laenge, reinterpret_cast<const Bytef *>(roh.constData()),
                  uLong(roh.size()), 6)
        != Z_OK)
        return {};
    gepackt.resize(qsizetype(laenge));
    return gepackt;
}

// The bits per pixel that keep every grey of `grau` (8-bit grey).
int grauTiefe(const QImage &grau)
{
    std::array<qsizetype, 256> anzahl{};
    for (int y = 0; y < grau.height(); ++y) {
        const uchar *zeile = grau.constScanLine(y);
        for (int x = 0; x < grau.width(); ++x)
            ++anzahl[zeile[x]];
    }
    bool nurSchwarzWeiss = true;
    bool nurVierStufen = true;
    for (int v = 1; v < 255; ++v) {
        if (anzahl[std::size_t(v)] == 0)
            continue;
        nurSchwarzWeiss = false;
        if (v != 85 && v != 170)
            nurVierStufen = false;
    }
    return nurSchwarzWeiss ? 1 : nurVierStufen ? 2 : 4;
}

} // namespace

QByteArray leichtesGrauPng(const QImage &seite)
{
    if (seite.isNull())
        return {};
    const QImage grau = seite.convertToFormat(QImage::Format_Grayscale8);
    const int tiefe = grauTiefe(grau);
    const QByteArray daten = deflate(gepackteZeilen(grau, tiefe));
    if (daten.isEmpty())
        return {};

    QByteArray kopf(13, '\0');
    qToBigEndian<quint32>(quint32(grau.width()), kopf.data());
    qToBigEndian<quint32>(quint32(grau.height()), kopf.data() + 4);
    kopf[8] = char(tiefe);
    kopf[9] = 0; // greyscale; compression, filter method and interlace stay 0
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", kopf);
    chunk(png, "IDAT", daten);
    chunk(png, "IEND", {});
    return png;
}

} // namespace ostrel::pdf
