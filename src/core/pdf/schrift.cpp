#include "schrift.h"

// The base-14 metrics as the library keeps them: (code in its own encoding, Unicode, width) rows.
#include <podofo/doc/PdfFontFactoryBase14Data.h>

#include <array>

namespace ostrel::pdf::schrift {

namespace {

// Helvetica's ascender and descender (identical for the bold face), per point of size.
constexpr double oberlaenge = 0.718;
constexpr double unterlaenge = 0.207;

using Breiten = std::array<std::uint16_t, 256>;

Breiten tabelle(const PoDoFo::PODOFO_CharData *daten)
{
    Breiten breiten{};
    for (const PoDoFo::PODOFO_CharData *z = daten; z->unicode != 0xFFFF; ++z) {
        if (z->unicode < 256)
            breiten[z->unicode] = std::uint16_t(z->width);
    }
    // WinAnsi draws these two with the glyphs of the plain space and hyphen.
    breiten[0xA0] = breiten[0x20];
    breiten[0xAD] = breiten[0x2D];
    return breiten;
}

const Breiten &breiten(bool fett)
{
    static const Breiten normal = tabelle(PoDoFo::CHAR_DATA_HELVETICA);
    static const Breiten bold = tabelle(PoDoFo::CHAR_DATA_HELVETICA_BOLD);
    return fett ? bold : normal;
}

} // namespace

bool druckbar(QChar zeichen)
{
    const char16_t c = zeichen.unicode();
    return c >= 0x20 && c <= 0xFF && !(c >= 0x7F && c <= 0x9F);
}

double breite(QStringView text, double groesse, bool fett)
{
    const Breiten &tab = breiten(fett);
    long summe = 0;
    for (QChar c : text) {
        if (c.unicode() < 256)
            summe += tab[c.unicode()];
    }
    return double(summe) * groesse / 1000.0;
}

double zeilenhoehe(double groesse)
{
    return (oberlaenge + unterlaenge) * groesse;
}

double grundlinie(double groesse)
{
    return oberlaenge * groesse;
}

} // namespace ostrel::pdf::schrift
