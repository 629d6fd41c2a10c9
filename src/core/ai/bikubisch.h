#pragma once

#include "ai/ausrichtung.h"

#include <QImage>
#include <QSize>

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

} // namespace ostrel
