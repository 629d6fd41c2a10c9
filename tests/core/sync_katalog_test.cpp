#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "sync_netz_hilfe.h"

#include "data/datenordner.h"
#include "sync/sync_client.h"
#include "sync/sync_dateien.h"
#include "util/json.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

// A failed ASSERT leaves only this helper, not the calling test, which runs on with wrong times
// but is still marked as failed.
void setzeZeit(const QString &pfad, qint64 ms)
{
    ASSERT_TRUE(SyncDateien::setzeAenderungszeit(pfad, ms));
}

TEST(SyncKatalog, ListetNurFertigeDateienSortiertUndMitZeitUndGroesse)
{
    TestOrdner ordner;
    synchron(Datenordner::basisordner());
    // Of the five files laid here three must be listed: the `.tmp` and `.lock` files are left out,
    // while a hidden and empty file counts like any other.
    ordner.lege(QStringLiteral("pruefungen/a.json"), "12345");
    ordner.lege(QStringLiteral("pruefungen/a.json.tmp"), "x");
    ordner.lege(QStringLiteral("kosten_X_1.lock"), "x");
    ordner.lege(QStringLiteral("Z.json"), "zz");
    ordner.lege(QStringLiteral(".versteckt"), "");
    // A folder without files yields no entry of its own.
    QDir().mkpath(ordner.pfad(QStringLiteral("fotos/z")));
    ASSERT_TRUE(QFile::link(ordner.pfad(QStringLiteral("Z.json")), ordner.pfad(QStringLiteral("verweis.json"))));
    // This link points at a folder above the data folder, so a listing that followed it would run
    // back into itself.
    ASSERT_TRUE(QFile::link(ordner.wurzel(), ordner.pfad(QStringLiteral("ordnerverweis"))));
    // Times before 1970 round down to the earlier millisecond, as the file system's would.
    setzeZeit(ordner.pfad(QStringLiteral("pruefungen/a.json")), 1'700'000'000'123);
    setzeZeit(ordner.pfad(QStringLiteral("Z.json")), -1'500);

    const std::vector<SyncEintrag> liste = synchron(SyncDateien::verzeichnis());
    // The order is by character code: "." comes before "Z", and "Z" before "p". An order that
    // ignores case would put `pruefungen/a.json` ahead of `Z.json`.
    ASSERT_EQ(liste.size(), 3u);
    // No time was set for this file, so its time is compared with itself and only path and size
    // are really checked.
    EXPECT_EQ(liste[0], (SyncEintrag{QStringLiteral(".versteckt"), 0, liste[0].geaendert}));
    EXPECT_EQ(liste[1], (SyncEintrag{QStringLiteral("Z.json"), 2, -1'500}));
    EXPECT_EQ(liste[2], (SyncEintrag{QStringLiteral("pruefungen/a.json"), 5, 1'700'000'000'123}));

    // Compared as exact text: the order of the fields and the absence of spaces are part of the
    // expectation.
    EXPECT_EQ(SyncDateien::verzeichnisAlsJson({liste[1], liste[2]}),
              R"({"dateien":[{"pfad":"Z.json","groesse":2,"geaendert":-1500},)"
              R"({"pfad":"pruefungen/a.json","groesse":5,"geaendert":1700000000123}]})");
    EXPECT_EQ(SyncDateien::verzeichnisAusJson(SyncDateien::verzeichnisAlsJson(liste)), liste);
}

TEST(SyncKatalog, VerzeichnisAusJson)
{
    struct Fall {
        const char *text;
        std::vector<SyncEintrag> erwartet;
        // When true, reading must throw and `erwartet` plays no part.
        bool scheitert = false;
    };
    // A missing or null list reads as empty, and list elements that are no objects are skipped. An
    // object with a missing or wrongly typed field fails the whole listing instead, and so does a
    // number beyond 64 signed bits, such as 1e300. Backslashes separate folders like slashes:
    // `x\b` is the same file as `.//x/./b`, so the entry with size 3 stays and those with 4 and 5
    // go.
    const Fall faelle[] = {
        {R"({"dateien":null})", {}},
        {R"({})", {}},
        {R"({"dateien":[1,"x",{"pfad":"a","groesse":1.9,"geaendert":2}]})", {{QStringLiteral("a"), 1, 2}}},
        // The fraction is dropped: towards zero, as the number's integer part.
        {R"({"dateien":[{"pfad":"ä/b","groesse":0,"geaendert":-2.5}]})", {{QStringLiteral("ä/b"), 0, -2}}},
        {R"({"dateien":[{"pfad":"a","groesse":1,"geaendert":9223372036854775807}]})",
         {{QStringLiteral("a"), 1, std::numeric_limits<qint64>::max()}}},
        // One file under several spellings is one entry, the first one listed; what still names
        // a place outside the folder, or the folder itself, is no entry at all.
        {R"({"dateien":[{"pfad":"./a","groesse":1,"geaendert":1},{"pfad":"a","groesse":2,"geaendert":2},)"
         R"({"pfad":".//x/./b","groesse":3,"geaendert":3},{"pfad":"x//b","groesse":4,"geaendert":4},)"
         R"({"pfad":"x\\b","groesse":5,"geaendert":5},{"pfad":"x/y/../c/","groesse":6,"geaendert":6},)"
         R"({"pfad":"../a","groesse":7,"geaendert":7},{"pfad":"x/../../a","groesse":8,"geaendert":8},)"
         R"({"pfad":"/etc/passwd","groesse":9,"geaendert":9},{"pfad":"x/..","groesse":10,"geaendert":10},)"
         R"({"pfad":"","groesse":11,"geaendert":11}]})",
         {{QStringLiteral("a"), 1, 1}, {QStringLiteral("x/b"), 3, 3}, {QStringLiteral("x/c"), 6, 6}}},
        {R"([])", {}, true},
        {R"("x")", {}, true},
        {R"({"dateien":[)", {}, true},
        {R"({"dateien":{}})", {}, true},
        {R"({"dateien":[{"pfad":1,"groesse":1,"geaendert":2}]})", {}, true},
        {R"({"dateien":[{"groesse":1,"geaendert":2}]})", {}, true},
        {R"({"dateien":[{"pfad":"a","groesse":"1","geaendert":2}]})", {}, true},
        {R"({"dateien":[{"pfad":"a","groesse":1}]})", {}, true},
        {R"({"dateien":[{"pfad":"a","groesse":1,"geaendert":null}]})", {}, true},
        {R"({"dateien":[{"pfad":"a","groesse":1,"geaendert":1e300}]})", {}, true},
        {R"({"dateien":[{"pfad":"a","groesse":18446744073709551615,"geaendert":1}]})", {}, true},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.text);
        if (fall.scheitert) {
            EXPECT_THROW(SyncDateien::verzeichnisAusJson(QByteArray(fall.text)), LeseFehler);
        } else {
            EXPECT_EQ(SyncDateien::verzeichnisAusJson(QByteArray(fall.text)), fall.erwartet);
        }
    }
}

// A peer lists one file under aliases: each file is fetched once and the run goes on.
TEST(SyncKatalog, DoppelteSchreibweisenBrechenDenAbgleichNichtAb)
{
    TestOrdner ordner;
    synchron(Datenordner::basisordner());
    const auto eintrag = [](const QByteArray &pfad) {
        return R"({"pfad":")" + pfad + R"(","groesse":3,"geaendert":1600000000000})";
    };
    // Three spellings of `a.json`, three of `fotos/b.json` and two that lead one level above the
    // data folder.
    const QByteArrayList eintraege{
        eintrag("./a.json"),       eintrag("a.json"),       eintrag(".//a.json"),        eintrag("fotos//b.json"),
        eintrag("fotos/./b.json"), eintrag("fotos/b.json"), eintrag("../draussen.json"), eintrag("fotos/../../draussen.json")};
    FesteAntworten fake(
        {{"/koppeln", FesteAntworten::antwort(200, R"({"token":"0123456789abcdef0123456789abcdef","geraet":"X","schema":3})")},
         {"/verzeichnis", FesteAntworten::antwort(200, R"({"dateien":[)" + eintraege.join(',') + "]}")},
         {"/datei", FesteAntworten::antwort(200, "neu")}});
    SyncClient client;
    // Pairing comes first because it brings the token; an empty optional means that it ended
    // without an error.
    ASSERT_EQ(synchron(client.koppeln(fake.geraet(), QStringLiteral("1"))), std::nullopt);
    const SyncBericht bericht = synchron(client.abgleichen({}));

    EXPECT_EQ(bericht.fehler, std::nullopt);
    // The report names each file once, in its normalised form and not as the peer spelled it.
    EXPECT_EQ(bericht.empfangen, (QStringList{QStringLiteral("a.json"), QStringLiteral("fotos/b.json")}));
    EXPECT_EQ(ordner.lies(QStringLiteral("a.json")), "neu");
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/b.json")), "neu");
    EXPECT_FALSE(QFileInfo::exists(ordner.dokumente() + QStringLiteral("/draussen.json")));
    const QStringList dateien = alleDateien(ordner.wurzel());
    // A finished download must leave no partial file behind anywhere below the test's root.
    EXPECT_TRUE(dateien.filter(QStringLiteral(".tmp")).isEmpty()) << dateien.join(u' ').toStdString();
}

TEST(SyncKatalog, LokaleDateiBleibtImDatenordner)
{
    TestOrdner ordner;
    const QString basis = synchron(Datenordner::basisordner());
    struct Fall {
        QString pfad;
        QString erwartet; // empty: refused
    };
    // Dots are resolved before the check, so `fotos/a/../b.png` becomes `fotos/b.png` and passes,
    // while `fotos/../../x` ends above the folder and is refused. An absolute path is accepted
    // only below the base folder, and the base folder itself is no file. The explicit length 3
    // carries the zero byte into the string, which would otherwise end at "a".
    const Fall faelle[] = {
        {QString(), QString()},
        {QStringLiteral("../geraet_id"), QString()},
        {QStringLiteral("fotos/../../x"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral("..\\x"), QString()},
        {QStringLiteral("fotos\\..\\..\\x"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {basis, QString()},
        {basis + QStringLiteral("x/a"), QString()}, // a sibling folder that merely shares the prefix
        {QString::fromUtf8("a\0b", 3), QString()},
        {QStringLiteral("fotos/a.jpg"), basis + QStringLiteral("/fotos/a.jpg")},
        {QStringLiteral("fotos/a/../b.png"), basis + QStringLiteral("/fotos/b.png")},
        {QStringLiteral("fotos//c.png"), basis + QStringLiteral("/fotos/c.png")},
        {QStringLiteral("fotos\\d.png"), basis + QStringLiteral("/fotos/d.png")},
        {basis + QStringLiteral("/innen.json"), basis + QStringLiteral("/innen.json")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        // A refusal comes back as an empty optional; folding it into an empty string lets the
        // table hold one expected value for both outcomes.
        EXPECT_EQ(synchron(SyncDateien::lokaleDatei(fall.pfad)).value_or(QString()), fall.erwartet);
    }
}

TEST(SyncKatalog, BleibtImOrdnerFolgtVerweisen)
{
    TestOrdner ordner;
    const QString basis = synchron(Datenordner::basisordner());
    QDir().mkpath(ordner.wurzel() + QStringLiteral("/draussen"));
    ASSERT_TRUE(QFile::link(ordner.wurzel() + QStringLiteral("/draussen"), basis + QStringLiteral("/fotos")));
    // `neu/a.jpg` does not exist, so the answer has to come from the part of the path that does:
    // `fotos` is a link that leads out. By its text alone the path would pass.
    EXPECT_FALSE(SyncDateien::bleibtImOrdner(basis, basis + QStringLiteral("/fotos/neu/a.jpg")));
    EXPECT_TRUE(SyncDateien::bleibtImOrdner(basis, basis + QStringLiteral("/pruefungen/neu/a.json")));
}

TEST(SyncKatalog, GeraeteNameUndAdressen)
{
    TestOrdner ordner;
    const QString id = synchron(Datenordner::geraeteId());
    EXPECT_EQ(synchron(SyncDateien::geraeteName()), QSysInfo::machineHostName() + u'-' + id);
    // No number of addresses is expected, so a machine without a network passes with an empty
    // list.
    for (const QString &adresse : synchron(SyncDateien::eigeneAdressen())) {
        const QHostAddress a(adresse);
        EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol) << adresse.toStdString();
        EXPECT_FALSE(a.isLoopback() || a.isLinkLocal()) << adresse.toStdString();
    }
}

} // namespace
} // namespace ostrel::test
