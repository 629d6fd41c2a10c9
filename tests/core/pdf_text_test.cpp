/*
 * Checks latin1Sicher row by row: umlauts and line breaks stay, typographic marks get a plain
 * replacement, and characters without one become a question mark.
 */
#include "qt_ausgabe.h"

#include "pdf/pdf_text.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

struct Fall {
    const char16_t *eingabe;
    const char16_t *erwartet;
};

TEST(Latin1Sicher, ErsetztWasDieStandardschriftNichtKennt)
{
    // The row with the lone surrogate is written as two literals because a hex escape takes in
    // every hex digit that follows, and the b would become part of it.
    const Fall faelle[] = {
        {u"Prüfung für Türen: ÄÖÜäöüß ° · ½ é", u"Prüfung für Türen: ÄÖÜäöüß ° · ½ é"},
        {u"250\u00A0€", u"250 EUR"},
        {u"\u201EZitat\u201C und \u201Dmehr\u201D", u"\"Zitat\" und \"mehr\""},
        {u"\u201Aeinfach\u2018 \u2019", u"'einfach' '"},
        {u"von\u2013bis\u2014fertig \u2022 Punkt", u"von-bis-fertig - Punkt"},
        {u"warte\u2026", u"warte..."},
        {u"20\u2103", u"20 Grad C"},
        {u"Daumen \U0001F44D hoch", u"Daumen ? hoch"},
        {u"\u0141\u00F3d\u017A \u4E2D", u"?\u00F3d? ?"},
        // A lone surrogate half is no character either.
        {u"a\xD83D"
         u"b",
         u"a?b"},
        {u"Zeile 1\nZeile 2\t\u00FF", u"Zeile 1\nZeile 2\t\u00FF"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(latin1Sicher(QString::fromUtf16(f.eingabe)), QString::fromUtf16(f.erwartet));
}

} // namespace
