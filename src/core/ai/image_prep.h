#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace ostrel {

// A nameplate photo made ready for the AI service: upright, at most 2576 pixels on its long edge,
// JPEG at quality 92, with the local quality verdict. Immutable.
class PreparedImage {
public:
    PreparedImage(QByteArray bytes, int width, int height, std::optional<QString> qualityHint);

    // The encoded JPEG file.
    const QByteArray &bytes() const { return m_bytes; }
    // Standard Base64 of bytes() (RFC 4648 alphabet, padded, no line breaks); ASCII text.
    const QByteArray &base64() const { return m_base64; }
    QString mediaType() const { return QStringLiteral("image/jpeg"); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The German hint of the quality check; none when the photo looks acceptable.
    const std::optional<QString> &qualityHint() const { return m_qualityHint; }

    // "{width}x{height}, {kb} KB, ~{tokens} Bildtokens": kb rounded to the nearest whole number,
    // tokens the service's estimate width × height / 750 rounded up.
    QString text() const;

private:
    QByteArray m_bytes;
    QByteArray m_base64;
    int m_width;
    int m_height;
    std::optional<QString> m_qualityHint;
};

// The photo could not be decoded: no supported format, a damaged file, or a picture too large to
// hold. Always the same sentence for the technician.
class ImagePrepException : public std::runtime_error {
public:
    ImagePrepException();
    QString message() const;
    QString text() const { return message(); }
};

namespace ImagePrep {

inline constexpr int langeKante = 2576;
inline constexpr int jpegQualitaet = 92;
// Decoding is refused above this many bytes of pixels (4 bytes each): room for a 108-megapixel
// camera photo, while a small file that declares a huge picture is turned away before any memory
// is taken for it.
inline constexpr qint64 hoechstensBytes = qint64(512) * 1024 * 1024;
// JPEG allows at most 65500 pixels per side; no camera photo comes near it. Bounding the sides
// also bounds the quality check's working copy of a strip, which is always 640 pixels wide.
inline constexpr int hoechstensKante = 65535;

// Prepares the photo on a worker of its own and resumes the caller with the result; an
// ImagePrepException (or any other failure) of the worker is rethrown here unchanged.
QCoro::Task<PreparedImage> aufbereiten(QByteArray bytes);

// The preparation itself, on the calling thread: decode by content (JPEG, PNG, WebP), turn
// upright by the orientation tag, judge quality at full size, scale, encode. Blocks for a camera
// photo; screens use aufbereiten(). Throws ImagePrepException.
PreparedImage aufbereitenBlockierend(const QByteArray &bytes);

// The quality check on a decoded, upright image: the hint, or none when the photo looks fine.
std::optional<QString> beurteileQualitaet(const QImage &aufrecht);

} // namespace ImagePrep

} // namespace ostrel
