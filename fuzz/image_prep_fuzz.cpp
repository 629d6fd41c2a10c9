// Feeds arbitrary bytes to the photo preparation, as a picked or received photo reaches it.
// ImagePrepException is the expected answer to anything unreadable; a crash, a sanitizer report,
// a hang, an exhausted memory limit or any other exception is a finding. Whatever is prepared must
// keep the promises of the result: a JPEG of the stated size, within the long-edge limit.

#include "ai/image_prep.h"

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void befund(const char *was)
{
    std::fprintf(stderr, "%s\n", was);
    std::abort();
}

// libjpeg and libpng warn about every damaged file; that noise would drown the fuzzer's output.
void stilleMeldungen(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(stilleMeldungen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const QByteArray bytes(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    try {
        const ostrel::PreparedImage bild = ostrel::ImagePrep::aufbereitenBlockierend(bytes);
        if (bild.width() < 1 || bild.height() < 1 || std::max(bild.width(), bild.height()) > ostrel::ImagePrep::langeKante)
            befund("Das aufbereitete Bild hat eine unzulässige Größe.");
        if (QByteArray::fromBase64(bild.base64()) != bild.bytes())
            befund("Base64 passt nicht zu den Bytes.");
        QImage jpeg;
        if (!jpeg.loadFromData(bild.bytes(), "JPEG") || jpeg.size() != QSize(bild.width(), bild.height()))
            befund("Das aufbereitete JPEG hat nicht die angegebene Größe.");
    } catch (const ostrel::ImagePrepException &) {}
    return 0;
}
