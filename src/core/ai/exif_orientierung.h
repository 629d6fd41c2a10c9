#pragma once

#include <QByteArrayView>

namespace ostrel::ExifOrientierung {

// The EXIF orientation tag (1 to 8) of a photo file, for the containers whose decoder ignores it.
// Each yields 1 when the file carries no tag, or when the tag or its container is damaged: a
// photo that cannot be turned is still better shown as stored than refused. The bytes come from
// outside, so every offset and length is checked against the buffer before it is read.

// PNG: the "eXIf" chunk.
int ausPng(QByteArrayView datei);

// WebP: the "EXIF" chunk of an extended ("VP8X") file.
int ausWebp(QByteArrayView datei);

// The TIFF structure of an EXIF block ("II*\0" or "MM\0*", first directory); a leading
// "Exif\0\0" as in JPEG's APP1 segment is skipped, since some writers copy it into PNG and WebP.
int ausTiff(QByteArrayView exif);

} // namespace ostrel::ExifOrientierung
