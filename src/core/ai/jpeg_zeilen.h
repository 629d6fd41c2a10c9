#pragma once

#include <QByteArrayView>
#include <QSize>

#include <memory>

namespace ostrel {

// A JPEG file decoded row by row through libjpeg, top to bottom in stored order, into the byte
// layout of QImage::Format_RGB32. A camera photo is then never held at full size: the preparation
// scales each band of rows as it comes. Only the colour models that libjpeg turns into RGB itself
// (grey, YCbCr, RGB) are taken; a CMYK file reports itself as not readable here, and the caller
// uses the whole-image decoder instead.
//
// The bytes come from outside. libjpeg reports a broken file by a jump out of the decoder; every
// method catches that and answers false, and the reader is unusable afterwards.
class JpegZeilen {
public:
    explicit JpegZeilen(QByteArrayView datei);
    ~JpegZeilen();
    JpegZeilen(const JpegZeilen &) = delete;
    JpegZeilen &operator=(const JpegZeilen &) = delete;

    // Reads the header. False for a damaged header or an unsupported colour model.
    bool oeffnen();

    QSize groesse() const;
    // The EXIF orientation tag of the file's APP1 segment, 1 when there is none.
    int exifTag() const;

    // Decodes the next `anzahl` rows into `zeilen`, each at least 4 × width bytes. False when the
    // data breaks off or is damaged beyond what libjpeg mends.
    bool lesen(unsigned char *const *zeilen, int anzahl);

private:
    struct Zustand;
    std::unique_ptr<Zustand> m;
};

} // namespace ostrel
