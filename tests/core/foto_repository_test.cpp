/*
 * Runs FotoRepository on a folder on disk and checks both the returned paths and the files left
 * behind. A photo waits in the folder offen of its id, then either moves to ausgewertet or is
 * deleted; attachments are kept beside it in anlagen. The calls are asynchronous, and synchron
 * runs each to its end so that its result or exception reaches the test. The last two tests cover
 * paths and ids that would lead out of the data folder.
 */
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/foto_repository.h"
#include "util/dokument_id.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

class FotoRepositoryTest : public ::testing::Test {
protected:
    bool da(const QString &relativ) const { return QFileInfo::exists(ordner.pfad(relativ)); }

    // Declared before fotos, so it is constructed first and destroyed last.
    test::TestOrdner ordner;
    FotoRepository fotos;
};

TEST_F(FotoRepositoryTest, AblegenSchreibtDieBytesUnterOffen)
{
    // Eight bytes of PNG signature and ten of text are no valid picture, so the later comparison
    // holds only if ablegen stores bytes without decoding them.
    const QByteArray bytes("\x89PNG\r\n\x1a\n-kein-jpeg", 18);
    const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
    const QString pfad = synchron(fotos.ablegen(QStringLiteral("p1"), bytes));
    const qint64 nachher = QDateTime::currentMSecsSinceEpoch();

    const QFileInfo info(pfad);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_EQ(info.absolutePath(), ordner.pfad(QStringLiteral("fotos/p1/offen")));
    const QString name = info.fileName();
    ASSERT_TRUE(name.startsWith(QLatin1String("typenschild_")) && name.endsWith(QLatin1String(".jpg"))) << name.toStdString();
    // Cuts 12 characters of prefix and 4 of suffix: typenschild_200.jpg has 19, which leaves the 3
    // digits. Anything but a number becomes 0 and fails the lower bound.
    const qint64 ms = name.mid(12, name.size() - 16).toLongLong();
    EXPECT_GE(ms, vorher);
    EXPECT_LE(ms, nachher);
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/p1/offen/") + name), bytes);
    // A PNG picked from the file chooser still counts as a waiting photo.
    EXPECT_EQ(synchron(fotos.offene(QStringLiteral("p1"))), QStringList{pfad});
    EXPECT_FALSE(QFileInfo::exists(pfad + QStringLiteral(".tmp")));
}

TEST_F(FotoRepositoryTest, OffeneListetNurJpgNachPfadSortiert)
{
    // Created out of order, so the sorted result cannot come from the order of creation. The
    // ending .JPG counts in upper case too, while .jpeg and .jpg.tmp do not count.
    for (const char *name :
         {"typenschild_200.jpg", "typenschild_100.jpg", "ALT.JPG", "b.png", "notiz.txt", "c.jpg.tmp", "d.jpeg"})
        ordner.lege(QStringLiteral("fotos/p1/offen/") + QString::fromUtf8(name), "x");
    // A folder whose name ends in .jpg must not be listed as a photo.
    QDir().mkpath(ordner.pfad(QStringLiteral("fotos/p1/offen/ordner.jpg")));

    const QString offen = ordner.pfad(QStringLiteral("fotos/p1/offen/"));
    EXPECT_EQ(synchron(fotos.offene(QStringLiteral("p1"))),
              (QStringList{offen + QStringLiteral("ALT.JPG"), offen + QStringLiteral("typenschild_100.jpg"),
                           offen + QStringLiteral("typenschild_200.jpg")}));
    // An id without a folder gives an empty list, not an exception.
    EXPECT_TRUE(synchron(fotos.offene(QStringLiteral("ohne_fotos"))).isEmpty());
}

TEST_F(FotoRepositoryTest, ErledigtVerschiebtUndVerwerfenLoescht)
{
    const QString erstes = synchron(fotos.ablegen(QStringLiteral("p1"), "eins"));
    ordner.lege(QStringLiteral("fotos/p1/offen/typenschild_1.jpg"), "zwei");
    const QString zweites = ordner.pfad(QStringLiteral("fotos/p1/offen/typenschild_1.jpg"));

    synchron(fotos.erledigt(QStringLiteral("p1"), erstes));
    EXPECT_FALSE(QFileInfo::exists(erstes));
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/p1/ausgewertet/") + QFileInfo(erstes).fileName()), QByteArray("eins"));

    synchron(fotos.verwerfen(zweites));
    EXPECT_FALSE(QFileInfo::exists(zweites));
    EXPECT_TRUE(synchron(fotos.offene(QStringLiteral("p1"))).isEmpty());

    // Already gone: nothing to do, no failure.
    EXPECT_NO_THROW(synchron(fotos.erledigt(QStringLiteral("p1"), erstes)));
    EXPECT_NO_THROW(synchron(fotos.verwerfen(zweites)));
}

TEST_F(FotoRepositoryTest, AnlageSpeichernGibtDenGespeichertenPfadZurueck)
{
    const QString gespeichert = synchron(fotos.anlageSpeichern(QStringLiteral("p1"), QStringLiteral("a1"), "alt"));
    EXPECT_EQ(gespeichert, QStringLiteral("fotos/p1/anlagen/a1.png"));
    // The same id gives the same path and replaces the content, so a path stored earlier stays
    // valid.
    EXPECT_EQ(synchron(fotos.anlageSpeichern(QStringLiteral("p1"), QStringLiteral("a1"), "neu")), gespeichert);
    EXPECT_EQ(ordner.lies(gespeichert), QByteArray("neu"));
    EXPECT_EQ(synchron(fotos.anlageSpeichern(QStringLiteral("p1"), QStringLiteral("unterschrift_kunde"), "u")),
              QStringLiteral("fotos/p1/anlagen/unterschrift_kunde.png"));

    synchron(fotos.anlageLoeschen(QStringLiteral("p1"), gespeichert));
    EXPECT_FALSE(da(gespeichert));
    EXPECT_TRUE(da(QStringLiteral("fotos/p1/anlagen/unterschrift_kunde.png")));
    EXPECT_NO_THROW(synchron(fotos.anlageLoeschen(QStringLiteral("p1"), gespeichert)));
}

TEST_F(FotoRepositoryTest, AnlageLoeschenBleibtImDatenordner)
{
    ordner.lege(QStringLiteral("fotos/p1/anlagen/a1.png"), "bild");
    // Lies beside the data folder, where ../draussen.png leads. fotos/../../draussen.png steps
    // into fotos, back out and then up to the same place. Such paths are expected to be ignored
    // without an exception.
    const QString draussen = ordner.dokumente() + QStringLiteral("/draussen.png");
    QFile datei(draussen);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();

    for (const QString &pfad : {QStringLiteral("../draussen.png"), QStringLiteral("fotos/../../draussen.png"), draussen})
        EXPECT_NO_THROW(synchron(fotos.anlageLoeschen(QStringLiteral("p1"), pfad))) << pfad.toStdString();
    EXPECT_TRUE(QFileInfo::exists(draussen));

    // Written on another device: lands on the same file here.
    synchron(fotos.anlageLoeschen(QStringLiteral("p1"),
                                  QStringLiteral("C:\\Users\\x\\Documents\\OstrelPruefbuch\\fotos\\p1\\anlagen\\a1.png")));
    // The drive and user folders do not exist here, so the file is found only if the part from
    // fotos onward is used and backslashes count as separators.
    EXPECT_FALSE(da(QStringLiteral("fotos/p1/anlagen/a1.png")));
}

TEST_F(FotoRepositoryTest, UngueltigeIdsWerdenAbgewiesen)
{
    ordner.lege(QStringLiteral("fotos/p2/offen/a.jpg"), "x");
    // A waiting photo under a valid id: erledigt has to reject the bad id before it moves this
    // file.
    const QString wartend = ordner.pfad(QStringLiteral("fotos/p2/offen/a.jpg"));
    for (const QString &id : {QStringLiteral("../x"), QStringLiteral(".."), QString(), QStringLiteral("a/b")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(synchron(fotos.ablegen(id, "x")), UngueltigeIdFehler);
        EXPECT_THROW(synchron(fotos.offene(id)), UngueltigeIdFehler);
        EXPECT_THROW(synchron(fotos.erledigt(id, wartend)), UngueltigeIdFehler);
        EXPECT_THROW(synchron(fotos.anlageSpeichern(id, QStringLiteral("a1"), "x")), UngueltigeIdFehler);
        EXPECT_THROW(synchron(fotos.anlageSpeichern(QStringLiteral("p1"), id, "x")), UngueltigeIdFehler);
    }
    // This is where fotos/../x would land; the next check looks one level higher.
    EXPECT_FALSE(da(QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(ordner.dokumente() + QStringLiteral("/x")));
    // A bad attachment id has to be rejected before a folder is created for the valid p1.
    EXPECT_FALSE(da(QStringLiteral("fotos/p1")));
    EXPECT_TRUE(QFileInfo::exists(wartend));
}

} // namespace
