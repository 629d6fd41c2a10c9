#pragma once

#include "pdf/pdf_bild.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

namespace ostrel::pdf {

// One image file a document names (an attachment, the customer's signature), as it was read for
// the document's PDF.
struct Bilddatei {
    Bilddatei() = default;
    // A file that was read whole.
    Bilddatei(QByteArray inhalt) : bytes(std::move(inhalt)) {} // NOLINT(google-explicit-constructor)

    QByteArray bytes;
    // The file is larger than dokument_grenzen::hoechsteBildGroesse and was not read: its page
    // says so instead of showing it.
    bool zuGross = false;
};

// The sentence an attachment's page shows in place of an image it cannot show.
QString ohneBildHinweis(const Bilddatei &datei);

// Reads the image files at `pfade` (resolved paths; an empty path leads nowhere), in order. A path
// named several times is read once and its bytes are shared, so forty references to one photo
// cost one read and one buffer. A missing path or anything but a plain file yields nullopt.
// Blocking: call it from a worker. Throws DateiFehler when a file exists but cannot be read.
std::vector<std::optional<Bilddatei>> leseBilddateien(const QStringList &pfade);

// The images of one composition, by content: an image that several pages show is decoded and
// compressed once, and the writer, which knows images by their object, embeds it once.
class BildTafel {
public:
    // Null when the bytes are no readable image; that too is remembered.
    PdfBildPtr bild(const QByteArray &bytes, int maxKante = 2400);

private:
    struct Eintrag {
        QByteArray bytes;
        int maxKante;
        PdfBildPtr bild;
    };
    std::vector<Eintrag> m_eintraege;
};

} // namespace ostrel::pdf
