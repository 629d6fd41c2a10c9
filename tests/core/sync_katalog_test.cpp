/*
 * Pins down the file catalogue that devices exchange when syncing: which files get listed, how the
 * list turns into JSON and back, and which paths sent by another device may become local ones.
 * Each test that touches the disk lays out its own `TestOrdner`, and `synchron` waits for the
 * asynchronous calls to deliver their results. The parsing and path tests run tables of cases in
 * which a flag or an empty string marks an input that has to be refused.
 */
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "sync/sync_dateien.h"
#include "util/json.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

// A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails
// again at its time comparison.
void setzeZeit(const QString &pfad, qint64 ms)
{
    ASSERT_TRUE(SyncDateien::setzeAenderungszeit(pfad, ms));
}

// Five entries must stay out of the list: the `.tmp` and `.lock` files, the empty folder and both
// links. A hidden file does count. The order goes by character code, so "." comes before "Z" and
// "Z" before "p", whatever the locale.
TEST(SyncKatalog, ListetNurFertigeDateienSortiertUndMitZeitUndGroesse)
{
    TestOrdner ordner;
    synchron(Datenordner::basisordner());
    ordner.lege(QStringLiteral("pruefungen/a.json"), "12345");
    ordner.lege(QStringLiteral("pruefungen/a.json.tmp"), "x");
    ordner.lege(QStringLiteral("kosten_X_1.lock"), "x");
    ordner.lege(QStringLiteral("Z.json"), "zz");
    ordner.lege(QStringLiteral(".versteckt"), "");
    QDir().mkpath(ordner.pfad(QStringLiteral("fotos/z")));
    ASSERT_TRUE(QFile::link(ordner.pfad(QStringLiteral("Z.json")), ordner.pfad(QStringLiteral("verweis.json"))));
    // This link points to a folder above the data folder, so a walk that followed it would come
    // back to the same files.
    ASSERT_TRUE(QFile::link(ordner.wurzel(), ordner.pfad(QStringLiteral("ordnerverweis"))));
    // Times before 1970 round down to the earlier millisecond, as the file system's would.
    setzeZeit(ordner.pfad(QStringLiteral("pruefungen/a.json")), 1'700'000'000'123);
    setzeZeit(ordner.pfad(QStringLiteral("Z.json")), -1'500);

    const std::vector<SyncEintrag> liste = synchron(SyncDateien::verzeichnis());
    // Stops here on a wrong count, because the lines below index the list.
    ASSERT_EQ(liste.size(), 3u);
    // The test never sets this file's time, so the entry is compared with its own and only path
    // and size are checked.
    EXPECT_EQ(liste[0], (SyncEintrag{QStringLiteral(".versteckt"), 0, liste[0].geaendert}));
    EXPECT_EQ(liste[1], (SyncEintrag{QStringLiteral("Z.json"), 2, -1'500}));
    EXPECT_EQ(liste[2], (SyncEintrag{QStringLiteral("pruefungen/a.json"), 5, 1'700'000'000'123}));

    // Compared byte for byte, which fixes the key order and the absence of spaces as well.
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
        bool scheitert = false;
    };
    // A missing or null list reads as empty, and elements that are not objects are skipped, but
    // one object with a missing or mistyped field fails the whole list. The largest qint64 must
    // survive exactly, which a detour through double would round up to 2^63. 1e300 and 2^64-1 do
    // not fit and are refused rather than clamped.
    const Fall faelle[] = {
        {R"({"dateien":null})", {}},
        {R"({})", {}},
        {R"({"dateien":[1,"x",{"pfad":"a","groesse":1.9,"geaendert":2}]})", {{QStringLiteral("a"), 1, 2}}},
        // The fraction is dropped: towards zero, as the number's integer part.
        {R"({"dateien":[{"pfad":"ä/b","groesse":0,"geaendert":-2.5}]})", {{QStringLiteral("ä/b"), 0, -2}}},
        {R"({"dateien":[{"pfad":"a","groesse":1,"geaendert":9223372036854775807}]})",
         {{QStringLiteral("a"), 1, std::numeric_limits<qint64>::max()}}},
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

TEST(SyncKatalog, LokaleDateiBleibtImDatenordner)
{
    TestOrdner ordner;
    const QString basis = synchron(Datenordner::basisordner());
    struct Fall {
        QString pfad;
        QString erwartet;   // empty: refused
    };
    // Backslashes separate folders just as slashes do, so `fotos\..\..\x` climbs out and is
    // refused. An absolute path passes only below the base folder, and the base itself does not.
    // The explicit length 3 keeps the NUL inside the string.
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
        {basis + QStringLiteral("x/a"), QString()},   // a sibling folder that merely shares the prefix
        {QString::fromUtf8("a\0b", 3), QString()},
        {QStringLiteral("fotos/a.jpg"), basis + QStringLiteral("/fotos/a.jpg")},
        {QStringLiteral("fotos/a/../b.png"), basis + QStringLiteral("/fotos/b.png")},
        {QStringLiteral("fotos//c.png"), basis + QStringLiteral("/fotos/c.png")},
        {QStringLiteral("fotos\\d.png"), basis + QStringLiteral("/fotos/d.png")},
        {basis + QStringLiteral("/innen.json"), basis + QStringLiteral("/innen.json")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        EXPECT_EQ(synchron(SyncDateien::lokaleDatei(fall.pfad)).value_or(QString()), fall.erwartet);
    }
}

// The tail `neu/a.jpg` does not exist yet, so the answer has to come from the part of the path
// that does, here a link leading out of the base.
TEST(SyncKatalog, BleibtImOrdnerFolgtVerweisen)
{
    TestOrdner ordner;
    const QString basis = synchron(Datenordner::basisordner());
    QDir().mkpath(ordner.wurzel() + QStringLiteral("/draussen"));
    ASSERT_TRUE(QFile::link(ordner.wurzel() + QStringLiteral("/draussen"), basis + QStringLiteral("/fotos")));
    EXPECT_FALSE(SyncDateien::bleibtImOrdner(basis, basis + QStringLiteral("/fotos/neu/a.jpg")));
    EXPECT_TRUE(SyncDateien::bleibtImOrdner(basis, basis + QStringLiteral("/pruefungen/neu/a.json")));
}

TEST(SyncKatalog, GeraeteNameUndAdressen)
{
    TestOrdner ordner;
    const QString id = synchron(Datenordner::geraeteId());
    EXPECT_EQ(synchron(SyncDateien::geraeteName()), QSysInfo::machineHostName() + u'-' + id);
    // A machine without a network yields no addresses and passes.
    for (const QString &adresse : synchron(SyncDateien::eigeneAdressen())) {
        const QHostAddress a(adresse);
        EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol) << adresse.toStdString();
        EXPECT_FALSE(a.isLoopback() || a.isLinkLocal()) << adresse.toStdString();
    }
}

} // namespace
} // namespace ostrel::test
