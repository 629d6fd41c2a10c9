/*
 * Turns image bytes or a QImage into compressed samples for embedding. ausBytes() first searches a
 * small cache and on a miss decodes the bytes and passes them to ausBild(), which scales, splits
 * off transparency and chooses grey or RGB. Results are shared and const, so an image stays valid
 * for its holders after the cache has dropped it.
 */
#include "pdf_bild.h"

#include "util/bild_lesen.h"

#include <algorithm>
#include <vector>

namespace ostrel::pdf {

namespace {

// zlib's stream without Qt's four-byte length prefix: exactly what /FlateDecode expects.
QByteArray flate(const QByteArray &roh)
{
    return qCompress(roh, 6).mid(4);
}

// The pixel rows without the padding QImage keeps at the end of each line.
QByteArray dichteZeilen(const QImage &bild, int bytesProPixel)
{
    // QImage aligns lines to four bytes: an RGB row 5 pixels wide has 15 bytes of samples but
    // occupies 16, so rows are copied one by one.
    const qsizetype zeile = qsizetype(bild.width()) * bytesProPixel;
    QByteArray roh(zeile * bild.height(), Qt::Uninitialized);
    for (int y = 0; y < bild.height(); ++y)
        std::copy_n(reinterpret_cast<const char *>(bild.constScanLine(y)), zeile, roh.data() + y * zeile);
    return roh;
}

// Expects Format_RGBA8888, where the alpha value is the fourth byte of each pixel.
bool ganzDeckend(const QImage &rgba)
{
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *z = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (z[4 * x + 3] != 255)
                return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const PdfBild> PdfBild::ausBytes(const QByteArray &bytes, int maxKante)
{
    if (bytes.isEmpty())
        return nullptr;
    // The logo, the stamp and the signatures come again with every document: the last few
    // prepared images are kept per thread (all composition runs on one thread), so they are
    // decoded and compressed once, not for every preview.
    struct Eintrag {
        QByteArray bytes;
        int maxKante;
        std::shared_ptr<const PdfBild> bild;
    };
    thread_local std::vector<Eintrag> zuletzt;
    for (auto it = zuletzt.begin(); it != zuletzt.end(); ++it) {
        // The size limit belongs to the key, since the same bytes give different samples under
        // another limit.
        if (it->maxKante == maxKante && it->bytes == bytes) {
            // Moves the hit to the front and the entries before it back by one: A, B, C with a hit
            // on C becomes C, A, B. The iterator then no longer points at the hit, hence front().
            std::rotate(zuletzt.begin(), it, it + 1);
            return zuletzt.front().bild;
        }
    }
    auto bild = ausBild(leseBild(bytes), maxKante);
    // Failed decodes and inputs above 4 MiB are not kept, so they are processed again on each
    // call.
    if (bild && bytes.size() <= 4 * 1024 * 1024) {
        zuletzt.insert(zuletzt.begin(), {bytes, maxKante, bild});
        // A seventh entry pushes out the one unused for longest.
        if (zuletzt.size() > 6)
            zuletzt.pop_back();
    }
    return bild;
}

std::shared_ptr<const PdfBild> PdfBild::ausBild(const QImage &eingang, int maxKante)
{
    if (eingang.isNull() || eingang.width() <= 0 || eingang.height() <= 0)
        return nullptr;
    QImage bild = eingang;
    // With a limit of 2400, an image of 4800 × 1200 becomes 2400 × 600; smaller ones are not
    // enlarged.
    if (std::max(bild.width(), bild.height()) > maxKante)
        bild = bild.scaled(maxKante, maxKante, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    auto ergebnis = std::make_shared<PdfBild>();
    ergebnis->breite = bild.width();
    ergebnis->hoehe = bild.height();

    if (bild.hasAlphaChannel()) {
        const QImage rgba = bild.convertToFormat(QImage::Format_RGBA8888);
        // A fully opaque alpha channel needs no mask and falls through to the grey or RGB case
        // below.
        if (!ganzDeckend(rgba)) {
            QByteArray farbe(qsizetype(rgba.width()) * rgba.height() * 3, Qt::Uninitialized);
            QByteArray alpha(qsizetype(rgba.width()) * rgba.height(), Qt::Uninitialized);
            char *f = farbe.data();
            char *a = alpha.data();
            for (int y = 0; y < rgba.height(); ++y) {
                const uchar *z = rgba.constScanLine(y);
                for (int x = 0; x < rgba.width(); ++x) {
                    *f++ = char(z[4 * x]);
                    *f++ = char(z[4 * x + 1]);
                    *f++ = char(z[4 * x + 2]);
                    *a++ = char(z[4 * x + 3]);
                }
            }
            ergebnis->farbraum = Farbraum::rgb;
            ergebnis->daten = flate(farbe);
            ergebnis->maske = flate(alpha);
            return ergebnis;
        }
    }
    // Judged by the pixels, not the format: an RGB image holding only greys is stored with one
    // byte per pixel instead of three.
    if (bild.allGray()) {
        ergebnis->farbraum = Farbraum::grau;
        ergebnis->daten = flate(dichteZeilen(bild.convertToFormat(QImage::Format_Grayscale8), 1));
    } else {
        ergebnis->farbraum = Farbraum::rgb;
        ergebnis->daten = flate(dichteZeilen(bild.convertToFormat(QImage::Format_RGB888), 3));
    }
    return ergebnis;
}

} // namespace ostrel::pdf
