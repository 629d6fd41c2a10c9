/*
 * Checks the table that says where on which PDF page a field is printed, and the storing of
 * changed positions in a JSON file. Positions are read from and set in one process-wide
 * FeldPositionen object, while PositionenRepository saves the deviations from the built-in values,
 * loads them back and deletes the file. The tests cover the built-in table, moving and comparing a
 * single position, the reading rules for its JSON form, a save and reload, and damaged files.
 * Because the table is shared, the fixture resets it around each test.
 */
#include "test_hilfe.h"

#include "data/positionen_repository.h"
#include "pdf/feld_positionen.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Every test starts and ends with the built-in positions in the process-wide table.
class FeldPositionenTest : public ::testing::Test {
protected:
    void SetUp() override { FeldPositionen::aktuell().zuruecksetzen(); }
    void TearDown() override { FeldPositionen::aktuell().zuruecksetzen(); }

    static QString datei(const TestOrdner &o) { return o.pfad(QStringLiteral("feldpositionen.json")); }
    // The repository is created without a path, yet the tests read and write its file in this
    // folder, so the folder has to live as long as the test does.
    TestOrdner ordner;
};

TEST_F(FeldPositionenTest, StandardtabelleHat121SchluesselAufSiebenSeiten)
{
    const FeldPositionen &p = FeldPositionen::aktuell();
    ASSERT_EQ(p.alle().size(), 121u);
    EXPECT_EQ(p.alle().front().first, QStringLiteral("betreiber"));
    EXPECT_EQ(p.alle().back().first, QStringLiteral("kf_fremdFunktion"));
    // Pages without fields are left out of this list; page 2, for instance, gives an empty map
    // below.
    EXPECT_EQ(p.bearbeitbareSeiten(), (std::vector<int>{1, 3, 4, 5, 6, 7, 11}));
    EXPECT_EQ(p.of(QStringLiteral("ab5_stempel"))->text(), QStringLiteral("S5 x=0.7200 y=0.5800 b=0.20 g=12.0"));
    EXPECT_FALSE(p.of(QStringLiteral("gibtsnicht")));
    EXPECT_TRUE(p.aufSeite(2).empty());
    const PositionenMap seite3 = p.aufSeite(3);
    ASSERT_GE(seite3.size(), 2u);
    EXPECT_EQ(seite3[0].first, QStringLiteral("bezeichnung"));
    EXPECT_EQ(seite3[1].first, QStringLiteral("typ"));
    // Fields on a page come from top to bottom by y. Equal heights are allowed, hence less or
    // equal.
    for (std::size_t i = 1; i < seite3.size(); ++i)
        EXPECT_LE(seite3[i - 1].second.y, seite3[i].second.y);
}

TEST_F(FeldPositionenTest, PosVerschiebenVergleichenUndBezeichnung)
{
    const Pos pos{5, 0.5, 0.5, 0.2, 9};
    // The shift is added and the result is then limited: 0.5 + 5 would be 5.5 and stops at 0.98
    // for x and 0.99 for y. The lower limit is 0 for both.
    const Pos weit = pos.verschoben(5, 5);
    EXPECT_DOUBLE_EQ(weit.x, 0.98);
    EXPECT_DOUBLE_EQ(weit.y, 0.99);
    const Pos zurueck = pos.verschoben(-5, -5);
    EXPECT_DOUBLE_EQ(zurueck.x, 0);
    EXPECT_DOUBLE_EQ(zurueck.y, 0);
    EXPECT_EQ(weit.seite, 5);
    // A difference of 0.0000004 counts as equal, while 0.00001 in the size below does not.
    EXPECT_TRUE(pos.gleichWie(pos.copyWith(0.5000004)));
    EXPECT_FALSE(pos.gleichWie(pos.copyWith(std::nullopt, std::nullopt, std::nullopt, 9.00001)));
    EXPECT_TRUE(pos.gleichWie(Pos{7, 0.5, 0.5, 0.2, 9})); // the page is not compared

    // A known prefix is replaced by the name of its group and the rest of the key is kept. "feder"
    // is itself a key and stays whole after the group name, and a key without a known prefix is
    // returned unchanged.
    EXPECT_EQ(FeldPositionen::bezeichnung(QStringLiteral("zbFern")), QStringLiteral("Zubehör · Fern"));
    EXPECT_EQ(FeldPositionen::bezeichnung(QStringLiteral("ab5_sigMonteur")), QStringLiteral("S5 Abnahme · sigMonteur"));
    EXPECT_EQ(FeldPositionen::bezeichnung(QStringLiteral("feder")), QStringLiteral("Feder · feder"));
    EXPECT_EQ(FeldPositionen::bezeichnung(QStringLiteral("betreiber")), QStringLiteral("betreiber"));
}

TEST_F(FeldPositionenTest, PosLesenNachDenRegelnDerDatei)
{
    struct Fall {
        const char *json;
        bool gueltig;
        Pos erwartet;
    };
    // Page, x and y are required and must be numbers; the text "0.1" is refused, not converted.
    // Width and size may be absent or null and then become 0.6 and 9.0, but a width of the wrong
    // type is still an error. A fractional page is cut towards zero, so 5.9 gives 5 and -2.5 gives
    // -2.
    const Fall faelle[] = {
        {R"({"seite": 5.9, "x": 0.1, "y": 0.2})", true, {5, 0.1, 0.2, 0.6, 9.0}},
        {R"({"seite": 3, "x": 0.1, "y": 0.2, "breite": null, "groesse": 11})", true, {3, 0.1, 0.2, 0.6, 11}},
        {R"({"seite": -2.5, "x": 1, "y": 0, "breite": 0.3, "groesse": null})", true, {-2, 1, 0, 0.3, 9.0}},
        {R"({"seite": 5, "x": "0.1", "y": 0.2})", false, {}},
        {R"({"seite": 5, "x": 0.1})", false, {}},
        {R"({"x": 0.1, "y": 0.2})", false, {}},
        {R"({"seite": 5, "x": 0.1, "y": 0.2, "breite": "breit"})", false, {}},
    };
    for (const Fall &f : faelle) {
        const Json json = Json::parse(f.json);
        if (!f.gueltig) {
            EXPECT_THROW(Pos::fromJson(json), LeseFehler) << f.json;
            continue;
        }
        const Pos pos = Pos::fromJson(json);
        // Compared on its own because gleichWie ignores the page.
        EXPECT_EQ(pos.seite, f.erwartet.seite) << f.json;
        EXPECT_TRUE(pos.gleichWie(f.erwartet)) << f.json;
        EXPECT_TRUE(Pos::fromJson(pos.toJson()).gleichWie(pos));
    }
}

TEST_F(FeldPositionenTest, SpeichernHaeltNurAbweichungenUndZuruecksetzenLoeschtDieDatei)
{
    FeldPositionen &p = FeldPositionen::aktuell();
    // A copy, not a view into the table, so the later setze calls do not change the starting
    // point.
    const Pos typ = *p.of(QStringLiteral("typ"));
    p.setze(QStringLiteral("ab5_stempel"), p.of(QStringLiteral("ab5_stempel"))->verschoben(0.01, -0.02));
    p.setze(QStringLiteral("typ"), typ.copyWith(typ.x + 0.0000001)); // within the tolerance
    p.setze(QStringLiteral("gibtsnicht"), typ);
    synchron(PositionenRepository().speichern());

    const Json gespeichert = Json::parse(ordner.lies(QStringLiteral("feldpositionen.json")).toStdString());
    // Of the three changes one is stored: the shift of typ is below the tolerance, and an unknown
    // key is not taken into the table.
    ASSERT_EQ(gespeichert.size(), 1u);
    EXPECT_EQ(gespeichert.begin().key(), "ab5_stempel");
    EXPECT_EQ(gespeichert["ab5_stempel"]["seite"], 5);
    // The file is written with line breaks and an indentation of two spaces, not as one line.
    EXPECT_TRUE(ordner.lies(QStringLiteral("feldpositionen.json")).contains("\n  \"ab5_stempel\": {"));

    // A restart: the defaults plus the stored deviation.
    p.zuruecksetzen();
    // The table was reset just before, so the deviation found now can come from nowhere but the
    // file.
    synchron(PositionenRepository().laden());
    EXPECT_TRUE(p.istGeaendert(QStringLiteral("ab5_stempel")));
    EXPECT_NEAR(p.of(QStringLiteral("ab5_stempel"))->x, 0.73, 1e-9);
    EXPECT_FALSE(p.istGeaendert(QStringLiteral("typ")));

    synchron(PositionenRepository().alleZuruecksetzen());
    // The file is removed rather than written empty, and loading without a file must then simply
    // leave the built-in values.
    EXPECT_FALSE(QFile::exists(datei(ordner)));
    synchron(PositionenRepository().laden());
    EXPECT_TRUE(p.abweichungen().empty());
}

TEST_F(FeldPositionenTest, BeschaedigteDateiLaesstDieStandardwerteGelten)
{
    FeldPositionen &p = FeldPositionen::aktuell();
    // Three kinds of damage: text that is no JSON, JSON whose top level is no object, and an
    // object in which one known key has a bad position.
    const char *dateien[] = {
        "{ kein json",
        "[1, 2, 3]",
        // The second member is damaged: nothing of the file applies.
        R"({"typ": {"seite": 3, "x": 0.5, "y": 0.5}, "bezeichnung": {"seite": 3, "x": "links", "y": 0.1}})",
    };
    for (const char *inhalt : dateien) {
        // Set anew in every round, because without a change in the table the check for no
        // deviations would pass even if loading did nothing.
        p.setze(QStringLiteral("betreiber"), Pos{1, 0.9, 0.9, 0.1, 9}); // unsaved change, gone after loading
        ordner.lege(QStringLiteral("feldpositionen.json"), inhalt);
        synchron(PositionenRepository().laden());
        EXPECT_TRUE(p.abweichungen().empty()) << inhalt;
    }

    // Unknown keys and non-object members are skipped; a member without "breite" takes 0.6.
    ordner.lege(QStringLiteral("feldpositionen.json"),
                R"({"fremd": {"seite": 1, "x": 0.1, "y": 0.1}, "notiz": 5, "typ": {"seite": 3, "x": 0.5, "y": 0.25}})");
    synchron(PositionenRepository().laden());
    ASSERT_EQ(p.abweichungen().size(), 1u);
    EXPECT_DOUBLE_EQ(p.of(QStringLiteral("typ"))->breite, 0.6);
    EXPECT_DOUBLE_EQ(p.of(QStringLiteral("typ"))->groesse, 9.0);
    // Saving writes from the table, not from the old file, so the unknown key that was skipped on
    // loading disappears from the file.
    synchron(PositionenRepository().speichern());
    EXPECT_FALSE(ordner.lies(QStringLiteral("feldpositionen.json")).contains("fremd"));
}

} // namespace
