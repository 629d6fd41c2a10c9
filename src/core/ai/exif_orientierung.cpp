/*
 * Finds the orientation value inside PNG, WebP and bare EXIF data. ausPng() and ausWebp() walk
 * their container's chunks until they meet the EXIF block and pass its bytes to ausTiff(), which
 * checks the header, goes to the first directory and searches its entries. Numbers are read
 * through Leser, whose empty result ends the search with the upright value.
 */
#include "exif_orientierung.h"

#include <QtEndian>

#include <cstdint>
#include <optional>

namespace ostrel::ExifOrientierung {

namespace {

constexpr int aufrecht = 1;

// Reads fixed-size numbers at checked offsets; a read past the end yields nothing.
class Leser {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader. The byte order is fixed per
    // reader: TIFF names its own, PNG is big-endian, RIFF little-endian.
    Leser(QByteArrayView bytes, bool grossEndian) : m_bytes(bytes), m_grossEndian(grossEndian) {}

    std::optional<std::uint16_t> u16(qint64 stelle) const
    {
        // With fewer than two bytes the right side is negative, so every offset is refused.
        if (stelle < 0 || stelle > m_bytes.size() - 2)
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.data() + stelle);
        return m_grossEndian ? qFromBigEndian<std::uint16_t>(p) : qFromLittleEndian<std::uint16_t>(p);
    }

    std::optional<std::uint32_t> u32(qint64 stelle) const
    {
        if (stelle < 0 || stelle > m_bytes.size() - 4)
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.data() + stelle);
        return m_grossEndian ? qFromBigEndian<std::uint32_t>(p) : qFromLittleEndian<std::uint32_t>(p);
    }

private:
    QByteArrayView m_bytes;
    bool m_grossEndian;
};

bool beginntMit(QByteArrayView bytes, QByteArrayView anfang)
{
    // The size test must come first, because first() requires that many bytes to exist.
    return bytes.size() >= anfang.size() && bytes.first(anfang.size()) == anfang;
}

} // namespace

int ausTiff(QByteArrayView exif)
{
    static constexpr char exifKopf[] = {'E', 'x', 'i', 'f', 0, 0};
    // TIFF offsets count from the byte-order mark, so the prefix has to go before any of them is
    // used.
    if (beginntMit(exif, QByteArrayView(exifKopf, sizeof exifKopf)))
        exif = exif.sliced(sizeof exifKopf);

    bool grossEndian;
    if (beginntMit(exif, "MM"))
        grossEndian = true;
    else if (beginntMit(exif, "II"))
        grossEndian = false;
    else
        return aufrecht;
    const Leser leser(exif, grossEndian);
    // An empty result also differs from 42, so a block too short for the header leaves here too.
    if (leser.u16(2) != 42)
        return aufrecht;
    const std::optional<std::uint32_t> verzeichnis = leser.u32(4);
    if (!verzeichnis)
        return aufrecht;
    const std::optional<std::uint16_t> eintraege = leser.u16(*verzeichnis);
    if (!eintraege)
        return aufrecht;

    constexpr std::uint16_t orientierungTag = 0x0112;
    constexpr std::uint16_t typShort = 3;
    constexpr std::uint16_t typLong = 4;
    for (qint64 i = 0; i < *eintraege; ++i) {
        // The entries follow the two-byte count, 12 bytes each: with the directory at 8 they start
        // at 10, 22, 34. The 64-bit sum cannot wrap for a large directory offset.
        const qint64 eintrag = qint64(*verzeichnis) + 2 + 12 * i;
        const std::optional<std::uint16_t> tag = leser.u16(eintrag);
        if (!tag)
            return aufrecht; // the directory runs past the end of the block
        if (*tag != orientierungTag)
            continue;
        const std::optional<std::uint16_t> typ = leser.u16(eintrag + 2);
        const std::optional<std::uint32_t> anzahl = leser.u32(eintrag + 4);
        if (!typ || !anzahl || *anzahl < 1)
            return aufrecht;
        // A value that fits into four bytes stands in the entry itself, left-aligned.
        std::optional<std::uint32_t> wert;
        // The width must match the type: big-endian 00 06 00 00 is 6 as a short but 393216 as a
        // long.
        if (*typ == typShort)
            wert = leser.u16(eintrag + 8);
        else if (*typ == typLong)
            wert = leser.u32(eintrag + 8);
        return wert && *wert >= 1 && *wert <= 8 ? int(*wert) : aufrecht;
    }
    return aufrecht;
}

int ausPng(QByteArrayView datei)
{
    static constexpr char signatur[] = {char(0x89), 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!beginntMit(datei, QByteArrayView(signatur, sizeof signatur)))
        return aufrecht;
    const Leser leser(datei, true);
    // Chunk: length, type, data, CRC. The walk ends at IEND or where a chunk would leave the file.
    qint64 stelle = sizeof signatur;
    while (true) {
        const std::optional<std::uint32_t> laenge = leser.u32(stelle);
        // The 12 bytes are length, type and CRC. Passing this test also makes the two slices below
        // valid.
        if (!laenge || datei.size() - stelle - 12 < qint64(*laenge))
            return aufrecht;
        const QByteArrayView typ = datei.sliced(stelle + 4, 4);
        if (typ == "eXIf")
            return ausTiff(datei.sliced(stelle + 8, *laenge));
        if (typ == "IEND")
            return aufrecht;
        // Advances by at least 12 even for an empty chunk, so the loop ends.
        stelle += 12 + qint64(*laenge);
    }
}

int ausWebp(QByteArrayView datei)
{
    if (datei.size() < 12 || !beginntMit(datei, "RIFF") || datei.sliced(8, 4) != "WEBP")
        return aufrecht;
    const Leser leser(datei, false);
    // Chunk: FourCC, length, data padded to an even length. The RIFF length is not trusted: the
    // walk is bounded by the bytes actually present.
    qint64 stelle = 12;
    while (true) {
        const std::optional<std::uint32_t> laenge = leser.u32(stelle + 4);
        if (!laenge || datei.size() - stelle - 8 < qint64(*laenge))
            return aufrecht;
        if (datei.sliced(stelle, 4) == "EXIF")
            return ausTiff(datei.sliced(stelle + 8, *laenge));
        // An odd length is followed by one padding byte: a length of 5 advances by 14.
        stelle += 8 + qint64(*laenge) + (*laenge & 1);
    }
}

} // namespace ostrel::ExifOrientierung
