#pragma once

#include "ai/ausrichtung.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace ostrel {

// Resamples an RGB32 image with bicubic convolution (Keys' kernel, a = -0.5), one axis after the
// other. When shrinking, the kernel is widened by the shrink factor
// so that every source pixel contributes to the result: small print stays legible instead of
// breaking up into the aliasing of plain four-tap interpolation. Rows are split over the threads
// of the global pool; a call from a busy pool still finishes, the calling thread helps.
//
// `quelle` is an RGB32 image as stored, `ausrichtung` says how to read it upright, and
// `aufrechtZiel` is the size of the upright result. Scaling happens in the stored orientation and
// every finished row is written to its upright place: the kernel is symmetric, so turning
// commutes with it, and no turned copy of either image is made.
// Yields an RGB32 image; a null image when the source is null or a size is below 1.
QImage bikubischSkalieren(const QImage &quelle, QSize aufrechtZiel, Ausrichtung ausrichtung = {});

// The same resampling for a picture that arrives row by row in stored order, as a decoder hands
// it out: each row is scaled across as it comes, and a target row is finished as soon as its
// last source row is in. Only as many scaled rows as the kernel reaches are held, so a camera
// photo never needs its full-size pixels in memory. The result is the same as
// bikubischSkalieren() on the whole picture, pixel for pixel.
class BikubischZeilenweise {
public:
    // `gespeichert` is the stored size of the source, `aufrechtZiel` the upright result's size.
    BikubischZeilenweise(QSize gespeichert, QSize aufrechtZiel, Ausrichtung ausrichtung = {});
    ~BikubischZeilenweise();
    BikubischZeilenweise(const BikubischZeilenweise &) = delete;
    BikubischZeilenweise &operator=(const BikubischZeilenweise &) = delete;

    // The next stored source row, 4 × width bytes of RGB32.
    void zeile(const uchar *quelle);

    // The upright RGB32 result, complete once every source row was given; null when there was no
    // memory for it or a size is below 1.
    const QImage &ergebnis() const;

private:
    struct Zustand;
    std::unique_ptr<Zustand> m;
};

} // namespace ostrel
