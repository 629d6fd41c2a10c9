/*
 * Exercises a batch of received files that are first noted with target path, content and
 * modification time and then put in place together by one closing call. The tests note files with
 * vormerken, look at the folder in between, and check the lists that abschliessen returns against
 * what lies on disk. They cover a full run, a target that cannot be written, and a batch destroyed
 * before its closing call. Each one also checks that no ".tmp" file stays behind in the data
 * folder.
 */
#include "test_hilfe.h"

#include "sync/empfangs_stapel.h"

#include <QDateTime>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

// Uses milliseconds since the epoch, the unit in which the tests hand times to vormerken, so the
// two compare directly.
qint64 zeitVon(const QString &pfad)
{
    return QFileInfo(pfad).lastModified().toMSecsSinceEpoch();
}

// Hidden and System are part of the filter because QDir leaves out hidden files and dangling links
// without them. Linked folders are not entered, since FollowSymlinks is not set.
QStringList temporaere(const QString &ordner)
{
    QStringList gefunden;
    QDirIterator it(ordner, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        gefunden << it.next();
    return gefunden;
}

class EmpfangsStapelTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs without its data
    // folder.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(ordner.daten())); }

    TestOrdner ordner;
};

TEST_F(EmpfangsStapelTest, ZielBehaeltDenAltenInhaltBisDerStapelAbgeschlossenIst)
{
    ordner.lege(QStringLiteral("protokolle/a.json"), "alt");
    EmpfangsStapel stapel(ordner.daten());
    // A whole second (the last three digits are 000), so a file system that stores no milliseconds
    // still gives back the same value.
    const qint64 zeit = 1'700'000'123'000;
    stapel.vormerken(QStringLiteral("protokolle/a.json"), ordner.pfad(QStringLiteral("protokolle/a.json")), "neu", zeit);
    stapel.vormerken(QStringLiteral("fotos/x/offen/b.jpg"), ordner.pfad(QStringLiteral("fotos/x/offen/b.jpg")), "bild",
                     zeit - 5000);

    EXPECT_EQ(ordner.lies(QStringLiteral("protokolle/a.json")), "alt");
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(QStringLiteral("fotos/x/offen/b.jpg"))));

    const EmpfangsStapel::Ergebnis ergebnis = stapel.abschliessen();
    // The photo was noted second but is expected first, so the result does not follow the order of
    // the vormerken calls.
    EXPECT_EQ(ergebnis.abgelegt, (QStringList{QStringLiteral("fotos/x/offen/b.jpg"), QStringLiteral("protokolle/a.json")}));
    EXPECT_EQ(ergebnis.fehler, std::nullopt);
    EXPECT_EQ(ordner.lies(QStringLiteral("protokolle/a.json")), "neu");
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/x/offen/b.jpg")), "bild");
    EXPECT_EQ(zeitVon(ordner.pfad(QStringLiteral("protokolle/a.json"))), zeit);
    EXPECT_EQ(zeitVon(ordner.pfad(QStringLiteral("fotos/x/offen/b.jpg"))), zeit - 5000);
    EXPECT_EQ(temporaere(ordner.daten()), QStringList());
    // The batch starts empty again.
    EXPECT_EQ(stapel.abschliessen().abgelegt, QStringList());
}

TEST_F(EmpfangsStapelTest, EineMisslungeneDateiHaeltDieAnderenNichtAuf)
{
    // A file stands where the folder of the first target would have to be.
    ordner.lege(QStringLiteral("fotos"), "keine Mappe");
    EmpfangsStapel stapel(ordner.daten());
    stapel.vormerken(QStringLiteral("fotos/x/a.jpg"), ordner.pfad(QStringLiteral("fotos/x/a.jpg")), "a", 0);
    stapel.vormerken(QStringLiteral("b.json"), ordner.pfad(QStringLiteral("b.json")), "b", 0);

    const EmpfangsStapel::Ergebnis ergebnis = stapel.abschliessen();
    // The good file was noted after the bad one; finding it here shows that the failure did not
    // end the run.
    EXPECT_EQ(ergebnis.abgelegt, QStringList{QStringLiteral("b.json")});
    ASSERT_TRUE(ergebnis.fehler.has_value());
    EXPECT_TRUE(ergebnis.fehler->startsWith(QStringLiteral("Der Ordner "))) << ergebnis.fehler->toStdString();
    EXPECT_EQ(ordner.lies(QStringLiteral("b.json")), "b");
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos")), "keine Mappe");
    EXPECT_EQ(temporaere(ordner.daten()), QStringList());
}

TEST_F(EmpfangsStapelTest, LinksUndAbgebrocheneStapelHinterlassenNichts)
{
    QTemporaryDir draussen;
    ASSERT_TRUE(QFile::link(draussen.path(), ordner.pfad(QStringLiteral("fotos"))));
    {
        EmpfangsStapel stapel(ordner.daten());
        // A link in the data folder must not carry a received file out of it.
        stapel.vormerken(QStringLiteral("fotos/a.jpg"), ordner.pfad(QStringLiteral("fotos/a.jpg")), "a", 0);
        stapel.vormerken(QStringLiteral("b.json"), ordner.pfad(QStringLiteral("b.json")), "b", 0);
        // A leftover ".tmp" that is a link pointing out is replaced, not written through.
        ASSERT_TRUE(QFile::link(draussen.filePath(QStringLiteral("ziel")), ordner.pfad(QStringLiteral("c.json.tmp"))));
        stapel.vormerken(QStringLiteral("c.json"), ordner.pfad(QStringLiteral("c.json")), "c", 0);
        // The two are for b.json and c.json; fotos/a.jpg adds none. A file written through the
        // link would not be counted here, which is why the outside folder is checked separately
        // below.
        ASSERT_EQ(temporaere(ordner.daten()).size(), 2);
        // Dropped without its end, as when a run is torn down.
    }
    // The inner block has ended, so the destructor of the batch has already run. System makes a
    // dangling link count as an entry too.
    EXPECT_EQ(QDir(draussen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    EXPECT_EQ(temporaere(ordner.daten()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(QStringLiteral("b.json"))));
}

} // namespace
} // namespace ostrel::test
