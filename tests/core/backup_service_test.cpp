/*
 * Checks what a backup archive holds, when it appears under its final name and what a failed run
 * leaves behind. The fixture tests fill a temporary data folder, call packen or erstellen, and
 * read the ZIP back with zipEintraege to compare it with the input. The progress callback of
 * packen doubles as a hook: it is called for a file before that file is read, so tests change the
 * folder there in the middle of a run. Two tests outside the fixture cover the texts for name and
 * size, and the sicherung command with its output and exit code.
 */
#include "data/backup_service.h"
#include "util/atomare_datei.h"

#include "core/zip_hilfe.h"
#include "test_hilfe.h"

#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <map>

namespace ostrel::test {
namespace {

// Fills the buffer in whole 32-bit words, so groesse must be a multiple of 4; otherwise the last
// one to three bytes would stay uninitialised. The fixed seed makes files of equal size equal in
// content.
QByteArray zufall(qsizetype groesse)
{
    QByteArray bytes(groesse, Qt::Uninitialized);
    QRandomGenerator zufall(42);
    zufall.fillRange(reinterpret_cast<quint32 *>(bytes.data()), groesse / 4);
    return bytes;
}

// Repeats nearly the same row 200 times, which gives deflate plenty to shorten, unlike the output
// of zufall. The last element is added without a comma, which keeps the text valid JSON.
QByteArray dokument()
{
    QByteArray json = "{\n  \"id\": \"lz8k2\",\n  \"zu_pruefen\": [\n";
    for (int i = 0; i < 200; ++i)
        json += "    \"Federn nachspannen, Tor " + QByteArray::number(i) + "\",\n";
    return json + "    \"ende\"\n  ]\n}\n";
}

// Runs a ZIP tool of the system on the backup, where the tool exists.
void pruefeMitWerkzeug(const QString &programm, const QStringList &argumente)
{
    // A missing tool skips the check silently, so the tests also pass on machines without unzip or
    // bsdtar.
    if (QStandardPaths::findExecutable(programm).isEmpty())
        return;
    QProcess p;
    p.start(programm, argumente);
    // A failed ASSERT_TRUE leaves only this helper, not the calling test. It fails when the
    // program cannot be started or runs longer than 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60'000));
    EXPECT_EQ(p.exitCode(), 0) << programm.toStdString() << ": " << p.readAllStandardError().toStdString();
}

class BackupTest : public ::testing::Test {
protected:
    TestOrdner ordner;
    // Must be declared after ordner, because members are initialised in the order of declaration
    // and this one calls ordner.wurzel().
    QString ziel = ordner.wurzel() + QStringLiteral("/sicherung.zip");

    std::map<std::string, ZipEintrag> eintraegeNachName() const
    {
        std::map<std::string, ZipEintrag> nachName;
        // The name is copied into the key before the entry is moved from, because a pair builds
        // its first member before its second. If a name occurs twice, the first entry stays.
        for (ZipEintrag &e : zipEintraege(ziel))
            nachName.emplace(e.name, std::move(e));
        return nachName;
    }
};

TEST_F(BackupTest, PacktJedeRegulaereDateiMitNamenModusUndMethode)
{
    const std::map<std::string, QByteArray> dateien{
        {"pruefungen/a.json", dokument()},
        {"protokolle/b.json", dokument()},
        {"fotos/p1/offen/typenschild_1700000000000.jpg", zufall(60'000)},
        {"fotos/p1/anlagen/s1.png", zufall(30'000)},
        {"fotos/p1/anlagen/ALT.JPEG", zufall(20'000)},
        {"fotos/p1/anlagen/Skizze für Tür.json", "{}"},
        {"kosten_host_0a1b2c3d.lock", "gesperrt"},
        {".versteckt", "x"},
        {"leer.json", ""},
    };
    for (const auto &[name, inhalt] : dateien)
        ordner.lege(QString::fromStdString(name), inhalt);
    // Nothing created from here on is listed in dateien, so the comparison of names fails if
    // packen picks up the .tmp file, the empty folder or one of the links.
    ordner.lege(QStringLiteral("pruefungen/a.json.tmp"), "halb geschrieben");
    QDir().mkpath(ordner.pfad(QStringLiteral("fotos/z")));
#ifndef Q_OS_WIN
    // On Windows QFile::link would create a .lnk shortcut, which is an ordinary file. Following
    // the links would add verweis.json and a second copy of the pictures under fotoverweis.
    QFile::link(ordner.pfad(QStringLiteral("pruefungen/a.json")), ordner.pfad(QStringLiteral("verweis.json")));
    QFile::link(ordner.pfad(QStringLiteral("fotos")), ordner.pfad(QStringLiteral("fotoverweis")));
#endif

    BackupService::packen(ordner.daten(), ziel);

    const auto eintraege = eintraegeNachName();
    // Both lists come from maps sorted by std::string, so they can be compared directly whatever
    // the order of the entries in the archive.
    std::vector<std::string> namen;
    for (const auto &[name, e] : eintraege)
        namen.push_back(name);
    std::vector<std::string> erwartet;
    for (const auto &[name, inhalt] : dateien)
        erwartet.push_back(name);
    EXPECT_EQ(namen, erwartet);
    for (const auto &[name, e] : eintraege) {
        SCOPED_TRACE(name);
        EXPECT_EQ(e.inhalt, dateien.at(name));
        EXPECT_EQ(e.system, ZIP_OPSYS_UNIX);
        // The upper 16 bits of the external attributes hold the Unix mode: octal 0100000 marks a
        // regular file, 0644 lets the owner read and write and others read.
        EXPECT_EQ(e.attribute >> 16, 0100644u);
        // Pictures are compressed already and must be stored; the rest must be deflated, even the
        // empty leer.json. The pattern ignores case, so ALT.JPEG counts as a picture.
        const bool bild = QRegularExpression(QStringLiteral("\\.(jpe?g|png)$"), QRegularExpression::CaseInsensitiveOption)
                              .match(QString::fromStdString(name))
                              .hasMatch();
        EXPECT_EQ(e.methode, bild ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    }
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".tmp")));
    pruefeMitWerkzeug(QStringLiteral("unzip"), {QStringLiteral("-tq"), ziel});
    pruefeMitWerkzeug(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), ziel});
}

TEST_F(BackupTest, LeererDatenordnerErgibtGueltigesArchivOhneEintraege)
{
    QDir().mkpath(ordner.pfad(QStringLiteral("fotos/leer")));
    ordner.lege(QStringLiteral("nur.tmp"), "x");

    BackupService::packen(ordner.daten(), ziel);

    EXPECT_TRUE(zipEintraege(ziel).empty());
    // 22 bytes is the length of the ZIP end-of-central-directory record without a comment, which
    // is all that an archive with no entries contains.
    EXPECT_EQ(QFileInfo(ziel).size(), 22);
    pruefeMitWerkzeug(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), ziel});
}

// The temporary file replaces an older backup of the same name only once it is complete; a file
// that is gone when its turn comes is left out.
TEST_F(BackupTest, VerschwundeneDateiFehltUndDasZielEntstehtErstAmEnde)
{
    ordner.lege(QStringLiteral("fotos/p1/offen/typenschild_1.jpg"), zufall(10'000));
    ordner.lege(QStringLiteral("fotos/p1/offen/typenschild_2.jpg"), zufall(10'000));
    ordner.lege(QStringLiteral("pruefungen/p1.json"), dokument());
    {
        // The inner block closes the file through its destructor, so the old content is on disk
        // before packen starts.
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("ältere Sicherung derselben Minute");
    }

    int aufrufe = 0;
    BackupService::packen(ordner.daten(), ziel, [&](const QString &relativ, int, int anzahl) {
        ++aufrufe;
        // The total stays 3 even in calls after typenschild_1.jpg has been removed.
        EXPECT_EQ(anzahl, 3);
        EXPECT_TRUE(QFileInfo::exists(ziel + QStringLiteral(".tmp")));
        QFile alt(ziel);
        EXPECT_TRUE(alt.open(QIODevice::ReadOnly) && alt.readAll().startsWith("ältere"));
        if (relativ == QLatin1String("fotos/p1/offen/typenschild_1.jpg"))
            QFile::remove(ordner.pfad(relativ)); // taken over and moved meanwhile
    });

    EXPECT_GE(aufrufe, 3);
    const auto eintraege = eintraegeNachName();
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_EQ(eintraege.count("fotos/p1/offen/typenschild_2.jpg"), 1u);
    EXPECT_EQ(eintraege.at("pruefungen/p1.json").inhalt, dokument());
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".tmp")));
}

TEST_F(BackupTest, LesefehlerBeendetDieSicherungOhneDasZielZuErsetzen)
{
    ordner.lege(QStringLiteral("pruefungen/a.json"), dokument());
    ordner.lege(QStringLiteral("pruefungen/b.json"), dokument());
    {
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
    }

    const QString gesperrt = ordner.pfad(QStringLiteral("pruefungen/b.json"));
    // FAIL is reached only if packen returns normally. Unlike a vanished file, one that exists but
    // cannot be read must end the run, with a message that names its path in the platform's
    // spelling.
    try {
        BackupService::packen(ordner.daten(), ziel, [&](const QString &relativ, int, int) {
            // Root reads every file, so a file that turned into a folder stands for one that
            // another program holds.
            if (relativ == QLatin1String("pruefungen/b.json")) {
                // The file has to go first, since mkpath cannot create a folder where a file has
                // the same name.
                QFile::remove(gesperrt);
                QDir().mkpath(gesperrt);
            }
        });
        FAIL() << "Die Sicherung hätte scheitern müssen.";
    } catch (const DateiFehler &fehler) {
        EXPECT_TRUE(fehler.meldung().contains(QDir::toNativeSeparators(gesperrt))) << fehler.meldung().toStdString();
    }
    QFile alt(ziel);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), "alt");
}

TEST_F(BackupTest, ErstellenLegtDieSicherungNebenDenDatenordner)
{
    ordner.lege(QStringLiteral("pruefungen/a.json"), dokument());

    const QString pfad = synchron(BackupService().erstellen());

    const QFileInfo info(pfad);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.absolutePath(), ordner.dokumente() + QStringLiteral("/OstrelPruefbuch-Sicherungen"));
    // The name depends on the current time, so only its shape is checked here; BackupNamen
    // compares exact names.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ostrel_sicherung_\\d{4}-\\d{2}-\\d{2}_\\d{4}\\.zip$"))
                    .match(info.fileName())
                    .hasMatch())
        << info.fileName().toStdString();
    ASSERT_EQ(zipEintraege(pfad).size(), 1u);

    // A second backup must not contain the first: the backup folder lies outside the data folder.
    const QString zweite = synchron(BackupService().erstellen());
    EXPECT_EQ(zipEintraege(zweite).size(), 1u);
}

TEST(BackupNamen, DateiNameUndGroesseWieImErgebnisDialog)
{
    EXPECT_EQ(BackupService::dateiName(QDateTime(QDate(2025, 3, 5), QTime(9, 7))),
              QStringLiteral("ostrel_sicherung_2025-03-05_0907.zip"));
    EXPECT_EQ(BackupService::dateiName(QDateTime(QDate(2026, 12, 31), QTime(23, 59))),
              QStringLiteral("ostrel_sicherung_2026-12-31_2359.zip"));

    // A megabyte is 1,048,576 bytes here. 1,310,720 bytes are exactly 1.25 and round up to 1.3,
    // while 52,428 bytes lie just below 0.05 and give 0.0. There is no larger unit: 1,073,741,824
    // bytes become 1024.0.
    const std::pair<qint64, const char *> groessen[] = {
        {0, "0.0"},       {12'582'912, "12.0"}, {1'310'720, "1.3"},        {1'258'291, "1.2"},
        {104'857, "0.1"}, {52'428, "0.0"},      {1'073'741'824, "1024.0"},
    };
    for (const auto &[bytes, text] : groessen)
        EXPECT_EQ(BackupService::megabyteText(bytes), QLatin1String(text)) << bytes;
}

TEST(SicherungBefehl, GibtPfadUndGroesseAusOderDieFehlermeldung)
{
    TestOrdner ordner;
    ordner.lege(QStringLiteral("fotos/p1/offen/typenschild_1.jpg"), zufall(300'000));

    const Lauf ok = ostrelLauf({QStringLiteral("sicherung")});
    ASSERT_EQ(ok.ende, 0) << ok.fehler.toStdString();
    ASSERT_EQ(ok.zeilen().size(), 2);
    const QFileInfo zip(ok.zeilen()[0]);
    EXPECT_TRUE(zip.isAbsolute() && zip.isFile()) << ok.zeilen()[0].toStdString();
    EXPECT_EQ(ok.zeilen()[1], BackupService::megabyteText(zip.size()) + QStringLiteral(" MB"));
    // The random picture is stored uncompressed, so the archive is slightly larger than 300,000
    // bytes: 300,000 / 1,048,576 is about 0.29, shown as 0.3.
    EXPECT_EQ(ok.zeilen()[1], QStringLiteral("0.3 MB"));

    // A file where the backup folder belongs: the folder cannot be created.
    QDir(ordner.dokumente() + QStringLiteral("/OstrelPruefbuch-Sicherungen")).removeRecursively();
    // Opening for writing creates an empty file under the folder's name, which works only because
    // the folder from the first run has just been removed.
    QFile sperre(ordner.dokumente() + QStringLiteral("/OstrelPruefbuch-Sicherungen"));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    const Lauf fehler = ostrelLauf({QStringLiteral("sicherung")});
    EXPECT_EQ(fehler.ende, 1);
    EXPECT_TRUE(fehler.zeilen().isEmpty());
    EXPECT_TRUE(fehler.fehler.startsWith(QStringLiteral("Sicherung fehlgeschlagen: Der Sicherungsordner ")))
        << fehler.fehler.toStdString();
}

} // namespace
} // namespace ostrel::test
