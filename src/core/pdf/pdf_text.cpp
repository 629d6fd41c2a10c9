/*
 * Turns text into characters the standard PDF fonts can print: it walks the string by code point,
 * keeps what Latin-1 holds and asks one table for the rest.
 */
#include "pdf_text.h"

namespace ostrel {

namespace {

// The one place that decides how a character outside Latin-1 prints; the logbook uses it too.
const char *ersatz(char32_t zeichen)
{
    switch (zeichen) {
    case 0x00A0: return " ";
    case 0x2013:
    case 0x2014: return "-";
    case 0x2018:
    case 0x2019:
    case 0x201A: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E: return "\"";
    case 0x2022: return "-";
    case 0x2026: return "...";
    case 0x20AC: return "EUR";
    case 0x2103: return " Grad C";
    default: return "?";
    }
}

} // namespace

QString latin1Sicher(const QString &text)
{
    QString ergebnis;
    // Only a starting size: "…" grows to three characters, so the result can be longer than the
    // input.
    ergebnis.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        char32_t zeichen = c.unicode();
        // A surrogate without its partner is looked up alone and ends as "?".
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            zeichen = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        if (zeichen <= 0xFF && zeichen != 0xA0)
            ergebnis.append(QChar(char16_t(zeichen)));
        else
            ergebnis.append(QLatin1String(ersatz(zeichen)));
    }
    return ergebnis;
}

} // namespace ostrel
