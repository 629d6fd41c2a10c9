#pragma once

#include <QByteArray>
#include <QImage>

namespace ostrel::pdf {

// The lightest PNG that shows a grey page of line art the same: 1 bit per pixel where the page
// holds only black and white, 2 bits where its greys are those of a 2-bit ramp (0, 85, 170, 255),
// else 4 bits of 16 even grey steps. A 600 dpi form page is thus a tenth of its 8-bit size, and a
// PDF embeds its rows as they are. `seite` is converted to 8-bit grey first. Null bytes for a null
// image.
QByteArray leichtesGrauPng(const QImage &seite);

} // namespace ostrel::pdf
