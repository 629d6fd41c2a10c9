/*
 * Checks the plausibility rules for nameplate readings, mainly through one table of inputs and
 * expected notes. extraktion turns the key and text pairs of a row into a NameplateExtraction,
 * Plausibility::pruefe runs on it with the year fixed at 2026, and the notes of each resulting
 * field are compared as a whole list. The tests after the table cover what its rows cannot
 * express: notes already present, corrected values, equality of the whole extraction and a number
 * too large for an integer.
 */
#include "validation/plausibility.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using Werte = std::vector<std::pair<const char *, const char *>>;
using Hinweise = std::vector<std::pair<const char *, std::vector<const char *>>>;

// Keeps the fields in the order of the pairs, which matters to tests that later reach them as
// felder[0] and felder[1]. Notes and corrections are left at their defaults; a test that needs
// them replaces the field afterwards.
NameplateExtraction extraktion(const Werte &werte)
{
    NameplateExtraction e;
    for (const auto &[key, wert] : werte)
        e.felder.emplace_back(QString::fromUtf8(key), ExtractedField{.value = QString::fromUtf8(wert), .confidence = 0.97});
    return e;
}

// Both fields involved carry this same sentence. The DoP part 0013668929 loses its leading zeros
// and becomes 13668929, while the order number is compared by the part after its hyphen, 13663929.
const char *const dopAuftrag =
    "!Widerspruch zur Leistungserklärung: Die DoP enthält die Auftragsnummer 13668929, gelesen wurde 13663929. "
    "Mindestens eine der beiden Zahlen ist falsch erkannt.";
// Expected for a missing hyphen, for too few digits as in "02-12345", and for "02-13663929"
// followed by a newline, so a pattern whose end also matches before a final newline would fail.
// The note appears when the maker is absent, blank or spelled in one of three ways, and stays away
// for another maker.
const char *const format = "Ungewohntes Format. Hörmann-Auftragsnummern haben die Form \"02-13663929\".";
const char *const musterLinks = "Federkennung weicht vom üblichen Muster ab (z. B. \"L217\").";
const char *const musterRechts = "Federkennung weicht vom üblichen Muster ab (z. B. \"R222\").";
// Stands alone for "R 218" on the left: the blank is ignored and the shape is fine, so the letter
// is the one complaint. "L12345" on the right breaks both rules and gets the pattern note first,
// then the swap note.
const char *const vertauschtLinks = "Kennung beginnt mit R, steht aber im Feld \"links\". Vertauscht?";
const char *const vertauschtRechts = "Kennung beginnt mit L, steht aber im Feld \"rechts\". Vertauscht?";
// The lower limit is exclusive and the upper one inclusive: a reading of 0 gets this note, a
// reading of 30 does not.
const char *const spannungBereich = "!Wert außerhalb des sinnvollen Bereichs (0 bis 30 Umdrehungen).";
const char *const beschlag = "Ungewohnte Beschlagskennung. Üblich sind Kurzcodes wie \"L1\", \"L2\", \"N\", \"H\".";
// The two periods in a row are part of the expected text: the label ends with one and the sentence
// adds its own.
const char *const gleichTor = "!Identisch mit der Tor-Nr.. Diese Nummern haben unterschiedliche Bedeutung, die Serien-Nr. "
                              "darf nur eingetragen werden, wenn das Schild ein so beschriftetes Feld führt.";
const char *const gleichProdukt = "!Identisch mit der Produkt-Nr.. Diese Nummern haben unterschiedliche Bedeutung, die "
                                  "Serien-Nr. darf nur eingetragen werden, wenn das Schild ein so beschriftetes Feld führt.";
const char *const gleichAuftrag = "!Identisch mit der Auftrags-Nr.. Diese Nummern haben unterschiedliche Bedeutung, die "
                                  "Serien-Nr. darf nur eingetragen werden, wenn das Schild ein so beschriftetes Feld führt.";

// One table row. A key in hinweise must also occur in werte, because the comparison walks the
// fields of the result and looks up the expected notes from there.
struct Fall {
    const char *name;
    Werte werte;
    Hinweise hinweise; // fields not listed must stay without notes
};

// Readings are written as they come off a plate, so the rows also pin down how numbers are parsed.
// "9,7" is shown as 9.7, "3.670" counts as 3670, "Max 10,2" yields 10.2, and text without a number
// gives no note. Dimensions are rounded before the check: "499,5" becomes 500 and passes, "12000,5
// mm" becomes 12001 and fails. Weight keeps its decimals, so 3000 passes and 3000.5 does not.
const Fall faelle[] = {
    {"Auftrag und DoP stimmen überein",
     {{"auftrags_nr_tor", "02-13663929"}, {"dop_nummer", "DoP 0020-0013663929T003"}, {"tor_nr", "003"}},
     {}},
    {"DoP nennt eine andere Auftragsnummer",
     {{"auftrags_nr_tor", "02-13663929"}, {"dop_nummer", "DoP 0020-0013668929T003"}},
     {{"auftrags_nr_tor", {dopAuftrag}}, {"dop_nummer", {dopAuftrag}}}},
    {"Tor-Nr. ohne führende Nullen", {{"dop_nummer", "0020-0013663929T003"}, {"tor_nr", "3"}}, {}},
    {"Tor-Nr. widerspricht der DoP",
     {{"dop_nummer", "0020-0013663929T003"}, {"tor_nr", "8"}},
     {{"tor_nr", {"!Widerspruch zur Leistungserklärung: Die DoP nennt Tor-Nr. 003, gelesen wurde 8."}}}},
    {"DoP mit Blanks und kleinem t", {{"dop_nummer", "DoP 0020 - 0013663929 t 003"}, {"tor_nr", "Tor 03"}}, {}},
    {"DoP ohne erkennbares Muster", {{"dop_nummer", "0020/0013668929"}, {"auftrags_nr_tor", "02-13663929"}}, {}},
    {"Auftragsnummer ohne Bindestrich wird ganz verglichen",
     {{"auftrags_nr_tor", "13663929"}, {"dop_nummer", "DoP 0020-0013663929T003"}},
     {{"auftrags_nr_tor", {format}}}},
    {"Format beider Auftragsnummern",
     {{"auftrags_nr_tor", "02-13663929\n"}, {"auftrags_nr_zarge", "02-12345"}},
     {{"auftrags_nr_tor", {format}}, {"auftrags_nr_zarge", {format}}}},
    // The format is Hörmann's: another maker's plate keeps its own order numbers without a note.
    {"Auftragsnummern eines anderen Herstellers",
     {{"hersteller", "Novoferm GmbH"}, {"auftrags_nr_tor", "4711-88"}, {"auftrags_nr_zarge", "123"}},
     {}},
    {"Hörmann-Schild mit Umlaut",
     {{"hersteller", "Hörmann KG Verkaufsgesellschaft"}, {"auftrags_nr_tor", "13663929"}},
     {{"auftrags_nr_tor", {format}}}},
    {"Hörmann-Schild ausgeschrieben und gross",
     {{"hersteller", "HOERMANN"}, {"auftrags_nr_zarge", "02-12345"}},
     {{"auftrags_nr_zarge", {format}}}},
    {"Hörmann-Schild ohne Umlaut gelesen",
     {{"hersteller", "Hormann"}, {"auftrags_nr_tor", "13663929"}},
     {{"auftrags_nr_tor", {format}}}},
    {"Hersteller leer gelesen", {{"hersteller", "  "}, {"auftrags_nr_tor", "13663929"}}, {{"auftrags_nr_tor", {format}}}},
    {"Feder mit Blank auf der falschen Seite",
     {{"feder_links", "R 218"}, {"feder_rechts", "r222"}},
     {{"feder_links", {vertauschtLinks}}}},
    {"Federkennungen gegen das Muster",
     {{"feder_links", "X17"}, {"feder_rechts", "L12345"}},
     {{"feder_links", {musterLinks}}, {"feder_rechts", {musterRechts, vertauschtRechts}}}},
    {"Federspannung vertauscht",
     {{"federspannung_min", "9,7"}, {"federspannung_max", "9,2"}},
     {{"federspannung_min", {"!Minimum (9.7) ist größer als Maximum (9.2). Vermutlich vertauscht."}},
      {"federspannung_max", {"!Minimum (9.7) ist größer als Maximum (9.2). Vermutlich vertauscht."}}}},
    {"Federspannung an den Grenzen",
     {{"federspannung_min", "0"}, {"federspannung_max", "30"}},
     {{"federspannung_min", {spannungBereich}}}},
    {"Federspannung außerhalb und vertauscht",
     {{"federspannung_min", "31"}, {"federspannung_max", "Max 10,2"}},
     {{"federspannung_min", {spannungBereich, "!Minimum (31.0) ist größer als Maximum (10.2). Vermutlich vertauscht."}},
      {"federspannung_max", {"!Minimum (31.0) ist größer als Maximum (10.2). Vermutlich vertauscht."}}}},
    {"Federspannung ohne Zahl", {{"federspannung_min", "ca."}, {"federspannung_max", "-"}}, {}},
    {"Breite in Zentimetern",
     {{"breite_mm", "367"}, {"hoehe_mm", "500"}},
     {{"breite_mm",
       {"!Breite von 367 mm liegt außerhalb des plausiblen Bereichs (500 bis 12000 mm). Steht der Wert "
        "vielleicht in cm?"}}}},
    {"Maße werden vor dem Vergleich gerundet",
     {{"breite_mm", "499,5"}, {"hoehe_mm", "12000,5 mm"}},
     {{"hoehe_mm",
       {"!Höhe von 12001 mm liegt außerhalb des plausiblen Bereichs (500 bis 12000 mm). Steht der Wert "
        "vielleicht in cm?"}}}},
    {"Maße an den Grenzen", {{"breite_mm", "12000"}, {"hoehe_mm", "3.670"}}, {}},
    {"Gewicht zu klein", {{"gewicht_kg", "12"}}, {{"gewicht_kg", {"!Gewicht von 12.0 kg ist für ein Torblatt unplausibel."}}}},
    {"Gewicht mit Nachkommastelle",
     {{"gewicht_kg", "3000,5 kg"}},
     {{"gewicht_kg", {"!Gewicht von 3000.5 kg ist für ein Torblatt unplausibel."}}}},
    {"Gewicht an der unteren Grenze", {{"gewicht_kg", "15"}}, {}},
    {"Gewicht an der oberen Grenze", {{"gewicht_kg", "3000 kg"}}, {}},
    {"Baujahr im nächsten Jahr", {{"baujahr", "2027"}}, {}},
    {"Baujahr zu spät",
     {{"baujahr", "2028"}},
     {{"baujahr", {"!Baujahr 2028 liegt außerhalb des plausiblen Bereichs (1960 bis 2027)."}}}},
    {"Baujahr zu früh",
     {{"baujahr", "1959"}},
     {{"baujahr", {"!Baujahr 1959 liegt außerhalb des plausiblen Bereichs (1960 bis 2027)."}}}},
    {"Baujahr als Datum", {{"baujahr", "12.05.2019"}}, {}},
    {"Beschlag mit Blank", {{"beschlagsart", "L 2"}}, {}},
    {"Beschlag als Wort", {{"beschlagsart", "Normal"}}, {{"beschlagsart", {beschlag}}}},
    {"Serien-Nr. gleich Tor-Nr.", {{"serien_nr", "003"}, {"tor_nr", "003"}}, {{"serien_nr", {gleichTor}}}},
    {"Serien-Nr. gleich Produkt- und Auftrags-Nr.",
     {{"auftrags_nr_tor", "02-13663929"}, {"produkt_nr", "02-13663929"}, {"serien_nr", "02-13663929"}},
     {{"serien_nr", {gleichProdukt, gleichAuftrag}}}},
    {"Serien-Nr. unterscheidet Groß- und Kleinschreibung", {{"serien_nr", "ab12"}, {"produkt_nr", "AB12"}}, {}},
};

// SCOPED_TRACE adds the row's name to a failure, since all rows share the same assertions.
TEST(Plausibility, Regeln)
{
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The fixed year keeps the rows independent of the clock. The latest accepted year of
        // manufacture is one year ahead, so with 2026 the value 2027 passes and 2028 is refused.
        const NameplateExtraction ergebnis = Plausibility::pruefe(extraktion(fall.werte), 2026);
        // The loop below walks the result, so a field that got lost would go unnoticed without
        // this comparison of the sizes.
        ASSERT_EQ(ergebnis.felder.size(), fall.werte.size());
        for (const auto &[key, feld] : ergebnis.felder) {
            // Stays empty for a field the row does not list, which makes an unexpected note fail
            // as well. The list comparison also fixes the order of several notes on one field.
            QStringList erwartet;
            for (const auto &[hinweisKey, texte] : fall.hinweise) {
                if (key == QString::fromUtf8(hinweisKey)) {
                    for (const char *text : texte)
                        erwartet << QString::fromUtf8(text);
                }
            }
            EXPECT_EQ(feld.notes, erwartet) << key.toStdString();
            EXPECT_EQ(feld.value, extraktion(fall.werte)[key].value) << "values are never changed";
        }
    }
}

// Compares whole extractions, so a change to anything that takes part in their equality is
// noticed, not just a new note. The second call leaves out the year and relies on the default
// argument; with no fields, the year has no influence on the result.
TEST(Plausibility, OhneHinweisUnveraendert)
{
    const NameplateExtraction e = extraktion({{"typ", "SPU F42"}, {"breite_mm", "3670"}});
    EXPECT_EQ(Plausibility::pruefe(e, 2026), e);
    EXPECT_EQ(Plausibility::pruefe(NameplateExtraction{}), NameplateExtraction{});
}

TEST(Plausibility, NeueHinweiseFolgenDenAltenUndDieKorrekturZaehlt)
{
    NameplateExtraction e = extraktion({{"breite_mm", "367"}, {"hoehe_mm", "412"}, {"gewicht_kg", "120"}});
    e.model = QStringLiteral("modell");
    // copyWith returns a changed copy, which has to be assigned back into the pair. Index 0 is
    // breite_mm and index 1 is hoehe_mm, as given in the call above.
    e.felder[0].second = e.felder[0].second.copyWith({.notes = QStringList{QStringLiteral("alt")}});
    // The reading 412 lies below the minimum of 500, the correction 4120 within the range. No note
    // may appear on this field, which shows that the corrected value is the one examined.
    e.felder[1].second = e.felder[1].second.copyWith({.correctedValue = QStringLiteral("4120")});

    const NameplateExtraction ergebnis = Plausibility::pruefe(e, 2026);
    // An assertion rather than an expectation, because the next lines index both notes and would
    // read past the end of a shorter list.
    ASSERT_EQ(ergebnis[u"breite_mm"].notes.size(), 2);
    EXPECT_EQ(ergebnis[u"breite_mm"].notes[0], QStringLiteral("alt"));
    EXPECT_TRUE(ergebnis[u"breite_mm"].notes[1].startsWith(QStringLiteral("!Breite von 367 mm")));
    EXPECT_TRUE(ergebnis[u"hoehe_mm"].notes.isEmpty());
    EXPECT_EQ(ergebnis[u"gewicht_kg"], e[u"gewicht_kg"]);
    EXPECT_EQ(ergebnis.model, e.model);
    // The confidence of 0.97 does not prevent red: the new note with its leading exclamation mark
    // decides the status, even next to an older note without one.
    EXPECT_EQ(ergebnis[u"breite_mm"].status(), FieldStatus::rot);
}

// The reading is a 1 followed by 30 zeros, far beyond a 64-bit integer, whose largest value has 19
// digits. Turning it into millimetres must not wrap round to a number inside 500 to 12000, which
// would suppress the note. The comparison stops after the first digit, so the exact way such a
// number is printed stays open.
TEST(Plausibility, RiesigeZahlBleibtAusserhalbDesBereichs)
{
    const NameplateExtraction e = extraktion({{"breite_mm", "1000000000000000000000000000000"}});
    const NameplateExtraction ergebnis = Plausibility::pruefe(e, 2026);
    ASSERT_EQ(ergebnis[u"breite_mm"].notes.size(), 1);
    EXPECT_TRUE(ergebnis[u"breite_mm"].notes[0].startsWith(QStringLiteral("!Breite von 1")));
}

} // namespace
} // namespace ostrel
