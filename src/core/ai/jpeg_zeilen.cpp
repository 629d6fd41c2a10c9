#include "jpeg_zeilen.h"

#include "ai/exif_orientierung.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace ostrel {

namespace {

constexpr int app1 = JPEG_APP0 + 1;

// libjpeg's error manager with the place to jump back to. Only trivially destructible objects
// live in the frames the jump crosses.
struct Fehler {
    jpeg_error_mgr basis;
    std::jmp_buf ruecksprung;
};

[[noreturn]] void abbrechen(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Fehler *>(info->err)->ruecksprung, 1);
}

// Warnings about mended data would only reach stderr; the caller judges the result.
void schweigen(j_common_ptr) {}

} // namespace

struct JpegZeilen::Zustand {
    QByteArrayView datei;
    jpeg_decompress_struct info{};
    Fehler fehler{};
    bool erzeugt = false;
    bool gestartet = false;
    bool kaputt = false;
    int exifTag = 1;
};

JpegZeilen::JpegZeilen(QByteArrayView datei) : m(std::make_unique<Zustand>())
{
    m->datei = datei;
}

JpegZeilen::~JpegZeilen()
{
    if (m->erzeugt)
        jpeg_destroy_decompress(&m->info);
}

bool JpegZeilen::oeffnen()
{
    Zustand &z = *m;
    z.info.err = jpeg_std_error(&z.fehler.basis);
    z.fehler.basis.error_exit = abbrechen;
    z.fehler.basis.output_message = schweigen;
    if (setjmp(z.fehler.ruecksprung)) {
        z.kaputt = true;
        return false;
    }
    jpeg_create_decompress(&z.info);
    z.erzeugt = true;
    jpeg_mem_src(&z.info, reinterpret_cast<const unsigned char *>(z.datei.data()), static_cast<unsigned long>(z.datei.size()));
    jpeg_save_markers(&z.info, app1, 0xFFFF);
    if (jpeg_read_header(&z.info, TRUE) != JPEG_HEADER_OK)
        return false;
    switch (z.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: break;
    default: return false;
    }
    for (jpeg_saved_marker_ptr marke = z.info.marker_list; marke; marke = marke->next) {
        const QByteArrayView daten(reinterpret_cast<const char *>(marke->data), qsizetype(marke->data_length));
        if (marke->marker == app1 && daten.startsWith(QByteArrayView("Exif\0\0", 6))) {
            z.exifTag = ExifOrientierung::ausTiff(daten);
            break;
        }
    }
    // Four bytes per pixel in memory order B, G, R, A: what RGB32 stores on a little-endian
    // machine, so that rows go straight into the resampler.
    z.info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&z.info);
    z.gestartet = true;
    return true;
}

QSize JpegZeilen::groesse() const
{
    return m->gestartet ? QSize(int(m->info.output_width), int(m->info.output_height)) : QSize();
}

int JpegZeilen::exifTag() const
{
    return m->exifTag;
}

bool JpegZeilen::lesen(unsigned char *const *zeilen, int anzahl)
{
    Zustand &z = *m;
    if (!z.gestartet || z.kaputt)
        return false;
    if (setjmp(z.fehler.ruecksprung)) {
        z.kaputt = true;
        return false;
    }
    int gelesen = 0;
    while (gelesen < anzahl) {
        const JDIMENSION neu =
            jpeg_read_scanlines(&z.info, const_cast<JSAMPARRAY>(zeilen + gelesen), JDIMENSION(anzahl - gelesen));
        if (neu == 0)
            return false;
        gelesen += int(neu);
    }
    return true;
}

} // namespace ostrel
