#pragma once

#include <QByteArray>
#include <QImage>

namespace ostrel {

// Decodes image bytes by their content (JPEG, PNG, WebP, ...) and turns the pixels upright by the
// orientation tag. Images whose declared size exceeds `maxPixel` are refused before decoding, so
// a tiny file that claims a huge image cannot exhaust memory. A null image when the bytes cannot
// be read. Safe on any thread.
QImage leseBild(const QByteArray &bytes, qint64 maxPixel = 120'000'000);

} // namespace ostrel
