/*
 * Follows the cost of a request from token counts to the ledger and on to what the user reads. The
 * first tests check pure values: prices, lenient reading of usage, rounding, the overview and the
 * file name. The fixture tests then book into a temporary data folder, where this device writes
 * one file of its own and the total adds up the files of all devices. They also cover bookings
 * that overlap within one process and between two, damaged files, and the command-line output.
 */
#include "ai_test_hilfe.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/kostenbuch.h"

#include <QProcess>
#include <QRegularExpression>

#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

// A fixed amount of usage, so that the price depends on the model alone. The four counts differ,
// which makes a mix-up of two of them change the cost or the text.
TokenVerbrauch lesung(std::optional<QString> modell)
{
    return TokenVerbrauch{.inputTokens = 1000,
                          .outputTokens = 500,
                          .cacheCreationInputTokens = 2000,
                          .cacheReadInputTokens = 3000,
                          .model = std::move(modell)};
}

TEST(TokenVerbrauchTest, PreiseNachModellUndTextform)
{
    // The model name must match exactly. A missing name, one with a date appended and one in other
    // capitals are charged like claude-sonnet-5, 0.0189 dollars or 1.89 cents, and not like
    // claude-opus-5.
    const std::tuple<std::optional<QString>, double, QString> faelle[] = {
        {QStringLiteral("claude-sonnet-5"), 0.0189, QStringLiteral("ca. 1.89 US-Cent")},
        {QStringLiteral("claude-opus-5"), 0.0315, QStringLiteral("ca. 3.15 US-Cent")},
        {std::nullopt, 0.0189, QStringLiteral("ca. 1.89 US-Cent")},
        {QStringLiteral("claude-opus-5-20260101"), 0.0189, QStringLiteral("ca. 1.89 US-Cent")},
        {QStringLiteral("Claude-Opus-5"), 0.0189, QStringLiteral("ca. 1.89 US-Cent")},
    };
    for (const auto &[modell, usd, cent] : faelle) {
        SCOPED_TRACE(modell.value_or(QStringLiteral("kein Modell")).toStdString());
        EXPECT_NEAR(lesung(modell).kostenUsd(), usd, 1e-12);
        // The input shown is the sum 1000 + 2000 + 3000 = 6000. Only the 3000 tokens read from the
        // cache count as coming from it, not the 2000 written to it.
        EXPECT_EQ(lesung(modell).text(), QStringLiteral("Eingabe 6000 (davon 3000 aus Cache), Ausgabe 500, ") + cent);
    }
}

TEST(TokenVerbrauchTest, NutzungAusDerAntwortNachsichtigGelesen)
{
    struct Fall {
        const char *usage;
        qint64 eingabe, ausgabe, cacheSchreiben, cacheLesen;
    };
    // Nothing here may throw. Fractions are cut off (12.9 gives 12), while text, null, negative
    // and missing counts become 0. 1e300 is capped at 2^53, up to which a double holds every whole
    // number exactly. A usage that is no object counts as empty.
    const Fall faelle[] = {
        {R"({"input_tokens":1200,"output_tokens":340,"cache_creation_input_tokens":7,"cache_read_input_tokens":9})", 1200, 340, 7,
         9},
        {R"({"input_tokens":1200,"output_tokens":340})", 1200, 340, 0, 0},
        {R"({"input_tokens":12.9,"output_tokens":"340","cache_creation_input_tokens":null,"cache_read_input_tokens":-5})", 12, 0,
         0, 0},
        {R"({"input_tokens":1e300})", qint64(1) << 53, 0, 0, 0},
        {R"({})", 0, 0, 0, 0},
        {R"(null)", 0, 0, 0, 0},
        {R"([1,2])", 0, 0, 0, 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.usage);
        const TokenVerbrauch v = TokenVerbrauch::fromJson(Json::parse(f.usage));
        EXPECT_EQ(v.inputTokens, f.eingabe);
        EXPECT_EQ(v.outputTokens, f.ausgabe);
        EXPECT_EQ(v.cacheCreationInputTokens, f.cacheSchreiben);
        EXPECT_EQ(v.cacheReadInputTokens, f.cacheLesen);
        // The usage object carries no model, so the field stays unset and the default price
        // applies.
        EXPECT_FALSE(v.model);
        EXPECT_GE(v.kostenUsd(), 0.0);
    }
}

TEST(KostenbuchTest, BetraegeFuerMenschen)
{
    // The rounded amount picks the form: one decimal below 10 cents, whole cents below 100,
    // dollars from there on. 0.034 is 3.4 cents and keeps its decimal, 0.456 is 45.6 cents and
    // becomes 46.
    const std::pair<double, const char *> faelle[] = {
        {0.0, "0,0 Cent"},   {0.00004, "0,0 Cent"}, {0.034, "3,4 Cent"},
        {0.035, "3,5 Cent"}, {0.0995, "10 Cent"}, // rounds to 10 cents: the whole-cent form
        {0.1, "10 Cent"},    {0.456, "46 Cent"},    {0.994, "99 Cent"},
        {0.996, "1,00 $"}, // rounds to 100 cents: the dollar form
        {1.0, "1,00 $"},     {1.234, "1,23 $"},     {1.235, "1,24 $"},
        {8.59, "8,59 $"},    {1234.5, "1234,50 $"},
    };
    for (const auto &[usd, erwartet] : faelle)
        EXPECT_EQ(Kostenbuch::cent(usd), QString::fromUtf8(erwartet)) << usd;
}

TEST(KostenbuchTest, UebersichtMitSchnittUndRestguthaben)
{
    using Zeilen = std::vector<std::pair<QString, QString>>;
    // 0.105 dollars are 10.5 cents, shown as 11. The average is 0.105 / 3 = 0.035, and 8.59 -
    // 0.105 = 8.485 is shown as 8,49. Average and remainder come from the exact sum, not from the
    // rounded 11 cents.
    EXPECT_EQ(Kostenbuch::uebersicht(Kostenstand{.anfragen = 3, .usd = 0.105}),
              (Zeilen{{QStringLiteral("Auswertungen"), QStringLiteral("3")},
                      {QStringLiteral("Zusammen"), QStringLiteral("11 Cent")},
                      {QStringLiteral("Im Schnitt je Auswertung"), QStringLiteral("3,5 Cent")},
                      {QStringLiteral("Guthaben am 08.09.2026"), QStringLiteral("8,59 $")},
                      {QStringLiteral("Geschätzt noch übrig"), QStringLiteral("~ 8,49 $")}}));
    // With no requests there is nothing to divide by, so the average is words instead of a number.
    EXPECT_EQ(Kostenbuch::uebersicht(Kostenstand{}),
              (Zeilen{{QStringLiteral("Auswertungen"), QStringLiteral("0")},
                      {QStringLiteral("Zusammen"), QStringLiteral("0,0 Cent")},
                      {QStringLiteral("Im Schnitt je Auswertung"), QStringLiteral("noch keine")},
                      {QStringLiteral("Guthaben am 08.09.2026"), QStringLiteral("8,59 $")},
                      {QStringLiteral("Geschätzt noch übrig"), QStringLiteral("~ 8,59 $")}}));
    // 8.59 - 9.0 would be negative; the remaining credit stops at 0.
    EXPECT_EQ(Kostenstand{.usd = 9.0}.restguthabenUsd(), 0.0);
    EXPECT_EQ(Kostenbuch::uebersicht(Kostenstand{.anfragen = 400, .usd = 9.0}).back().second, QStringLiteral("~ 0,00 $"));
}

TEST(KostenbuchTest, KostenstandLesen)
{
    const Kostenstand voll = Kostenstand::fromJson(
        Json::parse(R"({"anfragen":4,"usd":0.12,"seit":"2026-09-01T08:00:00.000","zuletzt":"2026-09-02T17:30:00.250"})"));
    EXPECT_EQ(voll.anfragen, 4);
    EXPECT_DOUBLE_EQ(voll.usd, 0.12);
    EXPECT_EQ(voll.seit, Zeitpunkt::lokal(2026, 9, 1, 8));
    EXPECT_EQ(voll.zuletzt, Zeitpunkt::lokal(2026, 9, 2, 17, 30, 0, 250));
    // Writing and reading again must lose nothing, including the milliseconds of `zuletzt`.
    EXPECT_EQ(Kostenstand::fromJson(voll.toJson()).toJson(), voll.toJson());

    // A missing amount counts as 0 and an unreadable time as unknown, without rejecting the
    // ledger. 2.0 is accepted as the count 2.
    const Kostenstand nachsichtig = Kostenstand::fromJson(Json::parse(R"({"anfragen":2.0,"seit":"gestern","zuletzt":7})"));
    EXPECT_EQ(nachsichtig.anfragen, 2);
    EXPECT_EQ(nachsichtig.usd, 0.0);
    EXPECT_FALSE(nachsichtig.seit);
    EXPECT_FALSE(nachsichtig.zuletzt);

    // Counts and amounts are strict, unlike the times above: a wrong type or a negative number
    // rejects the whole ledger, as does a document that is no object.
    for (const char *kaputt :
         {R"([])", R"({"anfragen":"4"})", R"({"usd":"0.1"})", R"({"usd":-0.5})", R"({"anfragen":-1})", R"({"usd":true})"}) {
        EXPECT_THROW(Kostenstand::fromJson(Json::parse(kaputt)), LeseFehler) << kaputt;
    }
}

TEST(KostenbuchTest, DateinameMitBereinigtemRechnernamen)
{
    // Every character other than ASCII letters, digits, "-" and "_" becomes one underscore, so
    // "büro" turns into "b_ro".
    EXPECT_EQ(Kostenbuch::dateiName(QStringLiteral("Werkstatt-PC_2.büro.local"), QStringLiteral("0a1b2c3d")),
              QStringLiteral("kosten_Werkstatt-PC_2_b_ro_local_0a1b2c3d.json"));
    // The dots and the slash are replaced too, so a host name cannot lead out of the data folder.
    // Three of the four underscores stand for "../", the first is the separator.
    EXPECT_EQ(Kostenbuch::dateiName(QStringLiteral("../x y"), QStringLiteral("temp")), QStringLiteral("kosten____x_y_temp.json"));
}

// Gives each test a fresh folder and a known device id. Only the host part of the ledger's name
// then depends on the machine running the test.
class KostenbuchDateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opening a file for writing does not create its folder, so that comes first.
        QDir().mkpath(ordner.appDaten());
        QFile id(ordner.appDaten() + QStringLiteral("/geraet_id"));
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("0a1b2c3d");
    }

    // This device's ledger file: the only "kosten_*_0a1b2c3d.json" in the data folder.
    QString eigeneDatei() const
    {
        // No match and several matches both give an empty name, so a second ledger for this device
        // makes the tests fail too.
        const QStringList namen = QDir(ordner.daten()).entryList({QStringLiteral("kosten_*_0a1b2c3d.json")}, QDir::Files);
        return namen.size() == 1 ? namen.first() : QString();
    }

    test::TestOrdner ordner;
};

TEST_F(KostenbuchDateiTest, ErsteBuchungLegtDieDateiDiesesGeraetsAn)
{
    synchron(Kostenbuch::buche(lesung(QStringLiteral("claude-opus-5"))));
    const QString name = eigeneDatei();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^kosten_[A-Za-z0-9_-]*_0a1b2c3d\\.json$")).match(name).hasMatch())
        << name.toStdString();
    const Kostenstand stand = Kostenstand::fromJson(json::parse(ordner.lies(name)));
    EXPECT_EQ(stand.anfragen, 1);
    EXPECT_NEAR(stand.usd, 0.0315, 1e-12);
    ASSERT_TRUE(stand.seit);
    // The first booking sets both times to the same moment.
    EXPECT_EQ(stand.seit, stand.zuletzt);
    const Json json = json::parse(ordner.lies(name));
    std::vector<std::string> schluessel;
    // Kostenstand would hide the order of the keys, so the names are collected from the JSON as it
    // stands in the file.
    for (const auto &[k, v] : json.items())
        schluessel.push_back(k);
    EXPECT_EQ(schluessel, (std::vector<std::string>{"anfragen", "usd", "seit", "zuletzt"}));
}

TEST_F(KostenbuchDateiTest, GleichzeitigeBuchungenZaehlenAlle)
{
    // One booking on its own fixes `seit`, which the later ones must leave as it is.
    synchron(Kostenbuch::buche(lesung(QStringLiteral("claude-sonnet-5"))));
    const Kostenstand erste = Kostenstand::fromJson(json::parse(ordner.lies(eigeneDatei())));

    constexpr int anzahl = 40;
    std::vector<QCoro::Task<void>> laufend;
    // All tasks are started before the first is awaited, so their reading and writing of the one
    // file can overlap. A booking that overwrote another would leave the count below 41.
    for (int i = 0; i < anzahl; ++i)
        laufend.push_back(Kostenbuch::buche(lesung(QStringLiteral("claude-sonnet-5"))));
    for (QCoro::Task<void> &buchung : laufend)
        synchron(std::move(buchung));

    const Kostenstand stand = Kostenstand::fromJson(json::parse(ordner.lies(eigeneDatei())));
    EXPECT_EQ(stand.anfragen, anzahl + 1);
    // The tolerance is wider than for a single booking because 41 additions each round a little.
    EXPECT_NEAR(stand.usd, (anzahl + 1) * 0.0189, 1e-9);
    EXPECT_EQ(stand.seit, erste.seit);
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(eigeneDatei() + QStringLiteral(".tmp"))));
}

// The application and the command-line tool on one device book into the same ledger.
TEST_F(KostenbuchDateiTest, ZweiProzesseBuchenGleichzeitigOhneVerlust)
{
    constexpr int jeProzess = 150;
    std::vector<std::unique_ptr<QProcess>> bucher;
    // Both processes are running before either is waited for, otherwise they would book one after
    // the other. A lock held only inside one process would not protect the file here.
    for (int i = 0; i < 2; ++i) {
        auto prozess = std::make_unique<QProcess>();
        prozess->start(QStringLiteral(OSTREL_KOSTEN_BUCHER), {QString::number(jeProzess)});
        ASSERT_TRUE(prozess->waitForStarted(10'000)) << qPrintable(prozess->errorString());
        bucher.push_back(std::move(prozess));
    }
    for (const auto &prozess : bucher) {
        ASSERT_TRUE(prozess->waitForFinished(120'000));
        EXPECT_EQ(prozess->exitCode(), 0) << prozess->readAllStandardError().toStdString();
        EXPECT_EQ(prozess->readAllStandardOutput().trimmed(), "fertig");
    }

    const Kostenstand stand = Kostenstand::fromJson(json::parse(ordner.lies(eigeneDatei())));
    // 2 * 150 = 300; any lost update shows as a smaller count.
    EXPECT_EQ(stand.anfragen, 2 * jeProzess);
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(eigeneDatei() + QStringLiteral(".lock"))));
}

TEST_F(KostenbuchDateiTest, GesamtZaehltDieDateienAllerGeraete)
{
    // Kept in a variable to compare the file byte for byte at the end.
    const QByteArray fremd = R"({"anfragen":5,"usd":0.2,"seit":"2026-01-01T09:00:00.000","zuletzt":"2026-02-01T09:00:00.000"})";
    ordner.lege(QStringLiteral("kosten_Tablet_ffff0000.json"), fremd);
    ordner.lege(QStringLiteral("kosten_Buero_1234abcd.json"),
                R"({"anfragen":2,"usd":0.05,"seit":"2025-12-24T10:00:00.000","zuletzt":null})");
    // This file and the next three must not count: wrong ending, temporary file, capital K,
    // subfolder. Each holds 100 requests and 100 dollars, so including one would show at once.
    ordner.lege(QStringLiteral("kosten_alt.json.bak"), R"({"anfragen":100,"usd":100})");
    ordner.lege(QStringLiteral("kosten_Werkstatt_abcdabcd.json.tmp"), R"({"anfragen":100,"usd":100})");
    ordner.lege(QStringLiteral("Kosten_gross_abcdabcd.json"), R"({"anfragen":100,"usd":100})");
    ordner.lege(QStringLiteral("unterordner/kosten_x_y.json"), R"({"anfragen":100,"usd":100})");
    // Two ledgers that cannot be read, one cut off and one with text as its count. Each is skipped
    // whole: the 100 dollars in the second do not count either.
    ordner.lege(QStringLiteral("kosten_kaputt_00000000.json"), R"({"anfragen":)");
    ordner.lege(QStringLiteral("kosten_falsch_00000000.json"), R"({"anfragen":"viele","usd":100})");

    synchron(Kostenbuch::buche(lesung(QStringLiteral("claude-sonnet-5"))));
    const Kostenstand stand = synchron(Kostenbuch::gesamt());
    EXPECT_EQ(stand.anfragen, 5 + 2 + 1);
    EXPECT_NEAR(stand.usd, 0.2 + 0.05 + 0.0189, 1e-12);
    // The total spans from the earliest `seit` to the latest `zuletzt`; the null in the Buero file
    // does not disturb that.
    EXPECT_EQ(stand.seit, Zeitpunkt::lokal(2025, 12, 24, 10));
    const Kostenstand eigener = Kostenstand::fromJson(json::parse(ordner.lies(eigeneDatei())));
    EXPECT_EQ(stand.zuletzt, eigener.zuletzt);
    // Another device's file is counted, never written.
    EXPECT_EQ(ordner.lies(QStringLiteral("kosten_Tablet_ffff0000.json")), fremd);
}

TEST_F(KostenbuchDateiTest, KaputteEigeneDateiBleibtUnberuehrtUndZaehltNicht)
{
    // This booking only serves to learn the name of the device's file, which is then overwritten.
    synchron(Kostenbuch::buche(lesung(std::nullopt)));
    const QString name = eigeneDatei();
    ASSERT_FALSE(name.isEmpty());
    // Valid JSON, but with text as the amount, so it is Kostenstand::fromJson that rejects it.
    const QByteArray kaputt = R"({"anfragen": 3, "usd": "viel"})";
    ordner.lege(name, kaputt);

    synchron(Kostenbuch::buche(lesung(std::nullopt))); // does not throw
    // The damaged file stays as found instead of being replaced by a new ledger starting at one
    // request.
    EXPECT_EQ(ordner.lies(name), kaputt);
    EXPECT_EQ(synchron(Kostenbuch::gesamt()).anfragen, 0);
}

TEST_F(KostenbuchDateiTest, KostenBefehlZeigtDieSummeAllerGeraete)
{
    // 0.07 + 0.035 = 0.105 dollars over three requests, the same figures as in the overview test,
    // now read from files and printed by the real tool.
    ordner.lege(QStringLiteral("kosten_Tablet_ffff0000.json"), R"({"anfragen":2,"usd":0.07,"seit":null,"zuletzt":null})");
    ordner.lege(QStringLiteral("kosten_Buero_1234abcd.json"), R"({"anfragen":1,"usd":0.035,"seit":null,"zuletzt":null})");
    const test::Lauf lauf = test::ostrelLauf({QStringLiteral("kosten")});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.zeilen(),
              (QStringList{
                  QStringLiteral("Auswertungen: 3"),
                  QStringLiteral("Zusammen: 11 Cent"),
                  QStringLiteral("Im Schnitt je Auswertung: 3,5 Cent"),
                  QStringLiteral("Guthaben am 08.09.2026: 8,59 $"),
                  QStringLiteral("Geschätzt noch übrig: ~ 8,49 $"),
              }));

    // An argument the command does not accept ends with code 2 and prints nothing to standard
    // output.
    const test::Lauf falsch = test::ostrelLauf({QStringLiteral("kosten"), QStringLiteral("--json")});
    EXPECT_EQ(falsch.ende, 2);
    EXPECT_TRUE(falsch.aus.isEmpty());
}

// Two peers' ledgers, each with the largest amount a number holds, add up beyond any number.
TEST_F(KostenbuchDateiTest, UnmoeglicheSummeWirdNichtAlsZahlGezeigt)
{
    // Each amount is finite and passes on its own, but their sum of 3.4e308 exceeds the largest
    // double, about 1.8e308, and becomes infinite.
    ordner.lege(QStringLiteral("kosten_Tablet_ffff0000.json"), R"({"anfragen":1,"usd":1.7e308})");
    ordner.lege(QStringLiteral("kosten_Buero_1234abcd.json"), R"({"anfragen":1,"usd":1.7e308})");
    const test::Lauf lauf = test::ostrelLauf({QStringLiteral("kosten")});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    const QString unbestimmt = QStringLiteral("nicht bestimmbar (ein Kostenbuch enthält einen unmöglichen Betrag)");
    // Only the lines that depend on the sum are replaced by words. The count and the fixed
    // starting credit stay, and the command still ends with 0.
    EXPECT_EQ(lauf.zeilen(),
              (QStringList{
                  QStringLiteral("Auswertungen: 2"),
                  QStringLiteral("Zusammen: ") + unbestimmt,
                  QStringLiteral("Im Schnitt je Auswertung: ") + unbestimmt,
                  QStringLiteral("Guthaben am 08.09.2026: 8,59 $"),
                  QStringLiteral("Geschätzt noch übrig: ") + unbestimmt,
              }));
    // cent() itself gives these words for NaN as well, not just for an infinite sum.
    EXPECT_EQ(Kostenbuch::cent(std::numeric_limits<double>::quiet_NaN()), unbestimmt);
}

} // namespace
