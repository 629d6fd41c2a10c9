/*
 * Decodes an in-memory image in one pass and holds the size declared in its header against the
 * caller's pixel limit before reading pixels.
 */
#include "bild_lesen.h"

#include <QBuffer>
#include <QImageReader>

#include <mutex>

namespace ostrel {

QImage leseBild(const QByteArray &bytes, qint64 maxPixel)
{
    // Qt refuses images above 128 MB by default; photos of modern cameras need more.
    static std::once_flag grenzeGesetzt;
    std::call_once(grenzeGesetzt, [] { QImageReader::setAllocationLimit(512); });

    QBuffer puffer;
    puffer.setData(bytes);
    if (!puffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader leser(&puffer);
    leser.setDecideFormatFromContent(true);
    leser.setAutoTransform(true);
    // Without a declared size only the allocation limit bounds the decode. The 64-bit product
    // matters: 50000 x 50000 would overflow int.
    const QSize groesse = leser.size();
    if (groesse.isValid() && qint64(groesse.width()) * qint64(groesse.height()) > maxPixel)
        return QImage();
    QImage bild;
    if (!leser.read(&bild))
        return QImage();
    return bild;
}

} // namespace ostrel
