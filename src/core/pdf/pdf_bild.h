#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

namespace ostrel::pdf {

// An image ready to be embedded as it is: its samples compressed once (zlib/Flate), 8 bits per
// component, grey or RGB, with an optional soft mask for transparency. A document that shows the
// same image on many pages, or many documents that show the same page raster, reuse these bytes
// and never compress again.
struct PdfBild {
    enum class Farbraum { grau, rgb };

    int breite = 0;
    int hoehe = 0;
    Farbraum farbraum = Farbraum::rgb;
    QByteArray daten;           // Flate-compressed samples
    bool pngPraediktor = false; // the samples carry PNG row filters (as in a PNG's IDAT stream)
    int bitsProKomponente = 8;  // 1, 2 or 4 for the packed grey rows of a form page, else 8
    QByteArray maske;           // Flate-compressed grey alpha samples; empty when opaque

    double seitenverhaeltnis() const { return hoehe > 0 ? double(breite) / double(hoehe) : 1.0; }

    // Decodes image bytes (JPEG, PNG, WebP and the other formats Qt reads, by content), upright by
    // their orientation tag, and prepares them. An image larger than `maxKante` pixels on its
    // longer side is scaled down to it first, which bounds the work and the file size while
    // keeping print quality. Null when the bytes are no readable image.
    static std::shared_ptr<const PdfBild> ausBytes(const QByteArray &bytes, int maxKante = 2400);
    static std::shared_ptr<const PdfBild> ausBild(const QImage &bild, int maxKante = 2400);
};

using PdfBildPtr = std::shared_ptr<const PdfBild>;

} // namespace ostrel::pdf
