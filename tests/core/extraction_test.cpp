/*
 * Checks how one read nameplate value and a whole nameplate answer behave. The first half builds
 * single fields and tests their traffic-light status, their reading as a number, copying with
 * changes, and their text and JSON forms. The second half parses JSON answers into a
 * NameplateExtraction, including malformed ones, and tests lookup by key, the list of fields that
 * need review, and the JSON output. Corrections and confirmations are made through copyWith, which
 * returns a new object, so the tests also look at the original afterwards.
 */
#include "domain/extraction.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel {
namespace {

// The default confidence of 0.97 lies above the 0.9 that counts as sure, so a test that passes
// just a value starts from a green field and changes the one thing it is about.
ExtractedField feld(std::optional<QString> wert, double konfidenz = 0.97, QStringList hinweise = {})
{
    return ExtractedField{.value = std::move(wert), .confidence = konfidenz, .notes = std::move(hinweise)};
}

TEST(ExtractedField, Status)
{
    struct Fall {
        const char *name;
        ExtractedField feld;
        FieldStatus status;
    };
    const ExtractedField gelesen = feld(QStringLiteral("3670"));
    // The leading "!" is what makes a note blocking: this list gives red, while the plain note
    // "Ungewohnt" in the table gives yellow. One blocking note is enough, even next to a plain
    // one.
    const QStringList blockiert{QStringLiteral("Hinweis"), QStringLiteral("!Falsch")};
    // The cases fix an order of precedence. An empty effective value gives leer whatever the
    // confidence, even at 0.99. A confirmation or a correction then gives green despite a blocking
    // note and a confidence of 0.5. Without either, a blocking note gives red, and a plain note or
    // a confidence below 0.9 gives yellow. A correction to an empty or blank text counts as a
    // value that was cleared, not as no correction, so the field is leer although "3670" is still
    // stored in it.
    const Fall faelle[] = {
        {"sicher gelesen", gelesen, FieldStatus::gruen},
        {"genau 0.9 ohne Hinweis", feld(QStringLiteral("3670"), 0.9), FieldStatus::gruen},
        {"unsicher gelesen", feld(QStringLiteral("3670"), 0.85), FieldStatus::gelb},
        {"sicher, aber mit Hinweis", gelesen.copyWith({.notes = QStringList{QStringLiteral("Ungewohnt")}}), FieldStatus::gelb},
        {"blockierender Hinweis", gelesen.copyWith({.notes = blockiert}), FieldStatus::rot},
        {"blockiert, aber bestätigt", feld(QStringLiteral("3670"), 0.5, blockiert).copyWith({.confirmed = true}),
         FieldStatus::gruen},
        {"blockiert, aber korrigiert",
         feld(QStringLiteral("3670"), 0.5, blockiert).copyWith({.correctedValue = QStringLiteral("3760")}), FieldStatus::gruen},
        {"Korrektur leert den Wert", gelesen.copyWith({.correctedValue = QString()}), FieldStatus::leer},
        {"nur Blanks korrigiert", gelesen.copyWith({.correctedValue = QStringLiteral("  ")}), FieldStatus::leer},
        {"kein Wert", feld(std::nullopt, 0.99), FieldStatus::leer},
        {"leeres Feld", ExtractedField{}, FieldStatus::leer},
    };
    for (const Fall &fall : faelle)
        EXPECT_EQ(fall.feld.status(), fall.status) << fall.name;
}

TEST(ExtractedField, ZahlImText)
{
    struct Fall {
        const char *text;
        std::optional<double> zahl;
    };
    // Comma and point can each be the decimal sign or the thousands separator. With both present
    // the last one is the decimal sign, so "1.234,5" and "1,234.5" are both 1234.5. A single one
    // followed by exactly three digits separates thousands ("3.670" is 3670), otherwise it starts
    // the decimals ("9.2" is 9.2). Text around the number is ignored, but a run such as
    // "12.05.2019" or "9,2," gives no number rather than a part of it.
    const Fall faelle[] = {
        {"9,2 - 9,6", 9.2}, // the match ends before the minus sign
        {"Max 10,2", 10.2},
        {"3 670 mm", 3670},
        {"3\u00A0670 mm", 3670}, // no-break space between the thousands
        {"1.234,5", 1234.5},
        {"1,234.5", 1234.5},
        {"1,5", 1.5},
        {"1,234", 1234},
        {"3.670", 3670},
        {"9.2", 9.2},
        {"550 W", 550},
        {"ca. -5", -5},
        {"12.", 12},
        {"abc", std::nullopt},
        {"12.05.2019", std::nullopt},
        {"9,2,", std::nullopt},
        {"", std::nullopt},
        {"\uFF13\uFF16", std::nullopt}, // full-width digits are no digits here
    };
    for (const Fall &fall : faelle) {
        // The table is UTF-8, and the no-break space and the full-width digits have to arrive as
        // single characters.
        const ExtractedField f = feld(QString::fromUtf8(fall.text));
        EXPECT_EQ(f.asDouble(), fall.zahl) << fall.text;
    }

    // The correction is what counts.
    EXPECT_EQ(feld(QStringLiteral("3670")).copyWith({.correctedValue = QStringLiteral("3760")}).asDouble(), 3760.0);
    // A field without a value gives no number, not zero.
    EXPECT_EQ(feld(std::nullopt).asDouble(), std::nullopt);
}

TEST(ExtractedField, GanzeZahl)
{
    struct Fall {
        const char *text;
        std::optional<qint64> zahl;
    };
    // Whole numbers go through the same reading as decimals and are rounded afterwards: "2,49"
    // becomes 2 and "2,5" becomes 3. A result that does not fit into 64 bits gives nullopt instead
    // of a wrapped or clamped value.
    const Fall faelle[] = {
        {"2019", 2019},        {"2,5", 3},
        {"-2,5", -3},                                                    // halves away from zero
        {"2,49", 2},           {"9223372036854775807000", std::nullopt}, // beyond 64 bits
        {"abc", std::nullopt},
    };
    for (const Fall &fall : faelle)
        EXPECT_EQ(feld(QString::fromUtf8(fall.text)).asInt(), fall.zahl) << fall.text;

    // A number beyond the range of doubles is no number at all, not infinity.
    const ExtractedField riesig = feld(QString(400, u'9'));
    // 400 nines are about 1e400, while the largest double is about 1.8e308.
    EXPECT_EQ(riesig.asDouble(), std::nullopt);
    EXPECT_EQ(riesig.asInt(), std::nullopt);
}

TEST(ExtractedField, CopyWithAendertNurDasGegebene)
{
    const ExtractedField alt{.value = QStringLiteral("L217"),
                             .confidence = 0.8,
                             .sourceLabel = QStringLiteral("Feder links"),
                             .notes = {QStringLiteral("a")}};
    // Members left out of the braces mean "keep", so notes and correctedValue must come through
    // unchanged.
    const ExtractedField neu = alt.copyWith({.confirmed = true});
    EXPECT_TRUE(neu.confirmed);
    EXPECT_EQ(neu.notes, alt.notes);
    EXPECT_EQ(neu.correctedValue, std::nullopt);
    EXPECT_FALSE(alt.confirmed);

    // An empty list given explicitly replaces the notes, unlike a list that is not given. The
    // confirmation set one step earlier has to survive this second copy.
    const ExtractedField korrigiert = neu.copyWith({.correctedValue = QStringLiteral("L218"), .notes = QStringList{}});
    EXPECT_TRUE(korrigiert.confirmed);
    // The value as read is kept beside the correction; effectiveValue is what prefers the
    // correction.
    EXPECT_EQ(korrigiert.value, QStringLiteral("L217"));
    EXPECT_EQ(korrigiert.effectiveValue(), QStringLiteral("L218"));
    EXPECT_EQ(korrigiert.confidence, 0.8);
    EXPECT_EQ(korrigiert.sourceLabel, QStringLiteral("Feder links"));
    EXPECT_TRUE(korrigiert.notes.isEmpty());
}

TEST(ExtractedField, TextUndJsonForm)
{
    // The percentage is rounded, not cut off: 0.874 gives 87, and 0.995 gives 99.5 and so 100.
    EXPECT_EQ(feld(QStringLiteral("3670"), 0.874).text(), QStringLiteral("3670 (87%)"));
    EXPECT_EQ(feld(QStringLiteral("3670"), 0.995).text(), QStringLiteral("3670 (100%)"));
    EXPECT_EQ(feld(std::nullopt).text(), QStringLiteral("-"));
    EXPECT_EQ((UnmappedValue{QStringLiteral("Typ"), QStringLiteral("X7")}.text()), QStringLiteral("Typ: X7"));

    // The first three keys are written even when they hold null. Notes, confirmation and
    // correction appear just when they are set, as the fuller object below shows. The comparison
    // is on the dumped text, so the order of the keys counts as well.
    EXPECT_EQ(feld(QStringLiteral("3670"), 0.5).toJson().dump(), R"({"wert":"3670","konfidenz":0.5,"quelle_label":null})");
    const ExtractedField ohneWert{.confidence = 1.0, .sourceLabel = QStringLiteral("Breite"), .notes = {QStringLiteral("!x")}};
    const ExtractedField voll = ohneWert.copyWith({.confirmed = true, .correctedValue = QStringLiteral("3700")});
    EXPECT_EQ(voll.toJson().dump(),
              R"({"wert":null,"konfidenz":1.0,"quelle_label":"Breite","hinweise":["!x"],"bestaetigt":true,)"
              R"("korrigiert":"3700"})");
}

// A structured answer of the service with the awkward cases it can contain.
const char *const antwort = R"({
  "schild_typ": "tor",
  "felder": [
    {"feld": "typ", "wert": " SPU F42 ", "konfidenz": 0.96, "quelle_label": " Tortyp "},
    {"feld": " breite_mm ", "wert": "3670", "konfidenz": 0.9, "quelle_label": ""},
    {"feld": "farbe", "wert": "RAL 9016", "konfidenz": 0.9, "quelle_label": "Farbe"},
    {"feld": "Hersteller", "wert": "Hörmann", "konfidenz": 0.9, "quelle_label": ""},
    {"feld": "hoehe_mm", "wert": "   ", "konfidenz": 0.9, "quelle_label": ""},
    "kein Objekt",
    {"wert": "ohne Feld"},
    {"feld": "typ", "wert": "SPU 40", "konfidenz": 0.7, "quelle_label": "Door type"},
    {"feld": "tor_nr", "wert": "003", "konfidenz": 0.99, "quelle_label": "Tor Nr."},
    {"feld": "tor_nr", "wert": "", "konfidenz": 0.99, "quelle_label": ""},
    {"feld": "gewicht_kg", "wert": 120, "konfidenz": "hoch"}
  ],
  "nicht_zugeordnet": [
    {"label": " Farbe ", "wert": " RAL 9016 "},
    {"label": "Leer", "wert": "  "},
    {"wert": "X7"},
    17
  ],
  "bildqualitaet": {"ausreichend": false, "hinweis": "  Zu dunkel, bitte mit Blitz wiederholen. "}
})";

TEST(NameplateExtraction, AusAntwort)
{
    const NameplateExtraction e = NameplateExtraction::fromAnswer(json::parse(antwort));
    EXPECT_EQ(e.schildTyp, SchildTyp::tor);

    // The missing keys show what is dropped: "farbe" and "Hersteller" are not accepted as field
    // names, "hoehe_mm" has a blank value, and two entries are no object or name no field. "
    // breite_mm " is accepted because the key is trimmed first.
    QStringList schluessel;
    for (const auto &[key, f] : e.felder)
        schluessel << key;
    // A key given twice keeps its first place and its last value; a later empty value changes nothing.
    EXPECT_EQ(schluessel,
              (QStringList{QStringLiteral("typ"), QStringLiteral("breite_mm"), QStringLiteral("tor_nr"),
                           QStringLiteral("gewicht_kg")}));
    // The whole field is compared, so the later entry must replace value, confidence and label
    // together; nothing of "SPU F42" at 0.96 may remain.
    EXPECT_EQ(e[u"typ"],
              (ExtractedField{.value = QStringLiteral("SPU 40"), .confidence = 0.7, .sourceLabel = QStringLiteral("Door type")}));
    // An empty label in the answer becomes no label at all, not an empty text.
    EXPECT_EQ(e[u"breite_mm"].sourceLabel, std::nullopt);
    EXPECT_EQ(e[u"tor_nr"].value, QStringLiteral("003"));
    // Outside input of the wrong type is kept as text, a confidence that is no number counts as none.
    EXPECT_EQ(e[u"gewicht_kg"].value, QStringLiteral("120"));
    EXPECT_EQ(e[u"gewicht_kg"].confidence, 0.0);

    // Two of the four entries remain: the one with a blank value and the bare number 17 are
    // skipped. An entry without a label is kept with an empty one, because its value is still of
    // use.
    ASSERT_EQ(e.nichtZugeordnet.size(), 2u);
    EXPECT_EQ(e.nichtZugeordnet[0], (UnmappedValue{QStringLiteral("Farbe"), QStringLiteral("RAL 9016")}));
    EXPECT_EQ(e.nichtZugeordnet[1], (UnmappedValue{QString(), QStringLiteral("X7")}));

    EXPECT_FALSE(e.bildqualitaet.ausreichend);
    EXPECT_EQ(e.bildqualitaet.hinweis, QStringLiteral("Zu dunkel, bitte mit Blitz wiederholen."));
    // The answer text carries neither model nor token counts, so both stay at their defaults after
    // parsing.
    EXPECT_EQ(e.model, std::nullopt);
    EXPECT_EQ(e.inputTokens, 0);
}

TEST(NameplateExtraction, AusKnapperAntwort)
{
    struct Fall {
        const char *antwort;
        SchildTyp typ;
    };
    // Null and absent parts are treated alike. The plate type must match exactly, so "Antrieb"
    // with a capital is unknown, as is a number. An "ausreichend" that is no boolean falls back to
    // the default, and an empty hint counts as none, so each case ends with a default
    // Bildqualitaet.
    const Fall faelle[] = {
        {R"({})", SchildTyp::unbekannt},
        {R"({"schild_typ": "antrieb", "felder": null, "bildqualitaet": null})", SchildTyp::antrieb},
        {R"({"schild_typ": "Antrieb", "bildqualitaet": {"hinweis": ""}})", SchildTyp::unbekannt},
        {R"({"schild_typ": 3, "bildqualitaet": {"ausreichend": "nein"}})", SchildTyp::unbekannt},
    };
    for (const Fall &fall : faelle) {
        const NameplateExtraction e = NameplateExtraction::fromAnswer(json::parse(fall.antwort));
        EXPECT_EQ(e.schildTyp, fall.typ) << fall.antwort;
        EXPECT_TRUE(e.felder.empty());
        EXPECT_TRUE(e.nichtZugeordnet.empty());
        EXPECT_EQ(e.bildqualitaet, Bildqualitaet{}) << fall.antwort;
    }
}

// A part with the wrong container type rejects the whole answer, in contrast to a single bad entry
// inside a list, which is skipped. Null in place of a part is accepted, as the test above shows.
TEST(NameplateExtraction, UnlesbareAntwortWirft)
{
    for (const char *text :
         {R"([])", R"("text")", R"({"felder": {"typ": "x"}})", R"({"nicht_zugeordnet": "x"})", R"({"bildqualitaet": [true]})"})
        EXPECT_THROW(NameplateExtraction::fromAnswer(json::parse(text)), LeseFehler) << text;
}

TEST(NameplateExtraction, IndexUndPruefbedarf)
{
    // One field for each outcome: typ is yellow through its confidence of 0.5, breite_mm is green,
    // and tor_nr is red through its blocking note despite 0.99.
    const NameplateExtraction e{
        .felder = {{QStringLiteral("typ"), feld(QStringLiteral("SPU F42"), 0.5)},
                   {QStringLiteral("breite_mm"), feld(QStringLiteral("3670"))},
                   {QStringLiteral("tor_nr"), feld(QStringLiteral("3"), 0.99, {QStringLiteral("!x")})}},
    };
    EXPECT_FALSE(e.has(u"hersteller"));
    // Looking up an absent key gives an empty field instead of failing, so callers can ask for its
    // status without calling has first.
    EXPECT_EQ(e[u"hersteller"], ExtractedField{});
    EXPECT_EQ(e[u"hersteller"].status(), FieldStatus::leer);

    // Yellow and red fields are both listed, in the order of the extraction. hasBlockingIssues is
    // about red ones: after tor_nr is confirmed below it turns false although typ is still yellow.
    const FeldMap offen = e.needsReview();
    ASSERT_EQ(offen.size(), 2u);
    EXPECT_EQ(offen[0].first, QStringLiteral("typ"));
    EXPECT_EQ(offen[1].first, QStringLiteral("tor_nr"));
    EXPECT_TRUE(e.hasBlockingIssues());

    // Works on a copy of the map, which copyWith then puts into a new extraction.
    FeldMap felder = e.felder;
    felder[2].second = felder[2].second.copyWith({.confirmed = true});
    const NameplateExtraction bestaetigt = e.copyWith(felder);
    EXPECT_FALSE(bestaetigt.hasBlockingIssues());
    EXPECT_EQ(e[u"tor_nr"].status(), FieldStatus::rot); // the original stays as it was
}

TEST(NameplateExtraction, JsonForm)
{
    const NameplateExtraction e{
        .schildTyp = SchildTyp::antrieb,
        .felder = {{QStringLiteral("antrieb_typ"), feld(QStringLiteral("WA 400"), 0.75)}},
        .nichtZugeordnet = {{QStringLiteral("IP"), QStringLiteral("65")}},
        .bildqualitaet = {},
        .model = QStringLiteral("claude-x"),
        .inputTokens = 1200,
        .outputTokens = 80,
        .cacheCreationInputTokens = 5,
        .cacheReadInputTokens = 7,
        .dauer = std::chrono::milliseconds(5900),
    };
    // The cache token counts and the duration are set above but do not appear in the output, and
    // input_tokens stays 1200 without the 5 and 7 added.
    EXPECT_EQ(e.toJson().dump(),
              R"({"schild_typ":"antrieb","felder":{"antrieb_typ":{"wert":"WA 400","konfidenz":0.75,"quelle_label":null}},)"
              R"("nicht_zugeordnet":[{"label":"IP","wert":"65"}],"bildqualitaet":{"ausreichend":true,"hinweis":null},)"
              R"("model":"claude-x","input_tokens":1200,"output_tokens":80})");
}

} // namespace
} // namespace ostrel
