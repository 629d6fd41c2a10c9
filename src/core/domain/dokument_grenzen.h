#pragma once

#include "util/atomare_datei.h"
#include "util/json.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// How large a document may be. Documents arrive from a paired device or a copied folder, so a
// file of any size can turn up; these limits keep one such file from stalling every listing and
// every PDF. They lie far beyond any real document: ten years of yearly inspections are ten
// entries, a photo series adds a few dozen notes, and a long defects text is a few kilobytes.
namespace ostrel::dokument_grenzen {

constexpr qint64 hoechsteDateiGroesse = 8 * 1024 * 1024;
// In UTF-8 bytes, for every text and every key of the document.
constexpr std::size_t hoechsteTextLaenge = 64 * 1024;
constexpr std::size_t hoechstePruefnachweise = 500;
constexpr std::size_t hoechsteZuPruefen = 500;
constexpr std::size_t hoechsteAnlagen = 500;
// An image file a document names (an attachment, the customer's signature). The sketch screen
// stores a marked photo as a PNG of a few megabytes at most.
constexpr qint64 hoechsteBildGroesse = 32 * 1024 * 1024;
// The field-position file travels by sync like the documents; the built-in table of about 120
// fields takes some 15 KB.
constexpr qint64 hoechstePositionenGroesse = 1024 * 1024;

// A document beyond one of the limits: it counts as damaged, and the sentence names what is too
// large.
class ZuGross : public DateiFehler {
public:
    using DateiFehler::DateiFehler;
};

// Throws ZuGross when a file of this many bytes is too large to be read as a document.
void pruefeDateiGroesse(qint64 bytes);

// Throws ZuGross when a text or key of the document, or one of its lists, is beyond its limit.
// Looks at the parsed JSON only, so it runs before any record is built from it.
void pruefeInhalt(const Json &dokument);

} // namespace ostrel::dokument_grenzen
