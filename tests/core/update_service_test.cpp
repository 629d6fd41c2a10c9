/*
 * Tests the update service against a small local server: comparing versions, fetching the offer,
 * and downloading, checking, unpacking and handing over a package. The steps run in this order,
 * and a failure ends the chain before the next one starts. Programs go through a recording process
 * object that really runs tar but only notes the launch of the batch script and the end of the
 * program. Environment variables give the service its server address and time factor, so the tests
 * have to take them back. The last tests run the real command line and the server program.
 */
#include "platform/prozesse.h"
#include "update/update_service.h"
#include "update/update_skript.h"
#include "util/json.h"

#include "core/zip_hilfe.h"
#include "test_hilfe.h"
#include "update_server.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>

#include <optional>
#include <vector>

namespace ostrel::test {
namespace {

using fake::UpdateServer;

// Sets OSTREL_ZEITFAKTOR for one test, so the real time limits pass quickly.
class Zeitfaktor {
public:
    // The variable applies to the whole process and is also inherited by programs started
    // meanwhile, so an object of this class should live in a block no longer than the requests it
    // speeds up. The destructor removes the variable instead of restoring an earlier value.
    explicit Zeitfaktor(const char *faktor) { qputenv("OSTREL_ZEITFAKTOR", faktor); }
    ~Zeitfaktor() { qunsetenv("OSTREL_ZEITFAKTOR"); }
};

// Runs "tar" for real and records what would be launched and that the process would end.
class AufgezeichneteProzesse : public SystemProzesse {
public:
    struct Aufruf {
        QString programm;
        QStringList argumente;
    };
    std::vector<Aufruf> ausgefuehrt;
    std::vector<Aufruf> abgeloest;
    // Stays empty until the end of the program is requested, so that exit code 0 can be told from
    // no request at all.
    std::optional<int> beendetMit;

    QCoro::Task<ProzessErgebnis> ausfuehren(QString programm, QStringList argumente) override
    {
        ausgefuehrt.push_back({programm, argumente});
        return SystemProzesse::ausfuehren(programm, argumente);
    }
    bool abloesen(QString programm, QStringList argumente) override
    {
        // Reports success without starting anything, so the service goes on to end the program as
        // it would after a real launch.
        abgeloest.push_back({programm, argumente});
        return true;
    }
    void beenden(int exitCode) override { beendetMit = exitCode; }
};

// Large enough to arrive in several chunks.
QByteArray zufallsBytes(qsizetype groesse = 2 * 1024 * 1024)
{
    QByteArray bytes(groesse, Qt::Uninitialized);
    QRandomGenerator zufall(7);
    // The generator fills whole 32-bit words: 2,097,152 bytes are 524,288 of them. The size has to
    // be a multiple of 4, or the last one to three bytes remain unset.
    zufall.fillRange(reinterpret_cast<quint32 *>(bytes.data()), groesse / 4);
    return bytes;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

UpdateInfo angebot(const QString &windows, const std::optional<QString> &digest)
{
    UpdateInfo info;
    info.version = QStringLiteral("1.5.0");
    info.build = 7;
    info.windows = windows;
    info.windowsSha256 = digest;
    return info;
}

// Directory order is not defined, so the list is sorted before it is compared. Hidden files are
// included so that stray ones show up too; empty folders do not appear.
QStringList dateienUnter(const QString &ordner)
{
    QStringList dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << QDir(ordner).relativeFilePath(it.next());
    dateien.sort();
    return dateien;
}

// Runs the task and hands back the exception it must end with. Other exception types pass through
// and fail the test by themselves; a task that succeeds is recorded as a failure, and the empty
// exception only serves to return something.
template <typename T>
UpdateException updateFehler(QCoro::Task<T> task)
{
    try {
        synchron(std::move(task));
    } catch (const UpdateException &fehler) {
        return fehler;
    }
    ADD_FAILURE() << "Keine UpdateException";
    return UpdateException(QString());
}

// The running program counts as 1.4.0 with build 5. The build decides only between equal versions,
// so 1.4.0 with build 6 is newer and 1.3.9 with build 99 is not. Missing parts count as 0, a
// fourth part is ignored, and parts compare as numbers, which puts 1.10.0 above 1.4.0.
TEST(UpdateVersion, IstNeuerNachVersionUndBuild)
{
    const struct {
        const char *version;
        qint64 build;
        bool neuer;
    } faelle[] = {
        {"1.4.1", 0, true},     {"1.4.0", 6, true},
        {"1.4.0", 5, false},    {"1.3.9", 99, false},
        {"1.4", 5, false},      {"1.4", 6, true},
        {"v1.5.0", 0, true},    {"1.5.0-beta", 0, true},
        {"1.4.0-rc2", 0, true}, {"1.3.0-rc9", 9, false},
        {"2", 0, true},         {"1.4.0.9", 5, false},
        {"", 6, false},         {"0.9.99999999999999999999", 0, false},
        {"1.10.0", 0, true},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(UpdateService::istNeuer(QString::fromUtf8(f.version), f.build), f.neuer) << f.version << " build " << f.build;

    // "1.5.0-rc2" is read as 1.5.2: every non-digit character of a part is dropped first.
    EXPECT_TRUE(UpdateService::istNeuer(QStringLiteral("1.5.0-rc2"), 0));
    EXPECT_EQ(UpdateService::istNeuer(QStringLiteral("1.5.0-rc2"), 0), UpdateService::istNeuer(QStringLiteral("1.5.2"), 0));
    // 1.4.0-rc2 is read as 1.4.2 and thus newer, while 1.4.0 with build 5 is the running version
    // itself.
    EXPECT_FALSE(UpdateService::istNeuer(QStringLiteral("1.4.0-rc2"), 5) == UpdateService::istNeuer(QStringLiteral("1.4.0"), 5));
}

TEST(UpdateVersion, FromJsonLiestDasAngebot)
{
    for (const char *nichts :
         {R"({"version":"0.0.0","build":9})", R"({"version":"   "})", R"({"build":9})", R"({"version":null})"})
        EXPECT_FALSE(UpdateInfo::fromJson(json::parse(QByteArray(nichts)))) << nichts;

    // Version and notes are trimmed, and the build number is cut down from 7.9 to 7, not rounded.
    // The checksum keeps its trailing blank, which would make it fail the exact comparison during
    // installation.
    const auto info = UpdateInfo::fromJson(json::parse(QByteArrayLiteral(
        R"({"version":" 1.5.0 ","build":7.9,"windows":"u.zip","windows_sha256":"AB ","apk":"a.apk","notizen":"  Neu. \n"})")));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, QStringLiteral("1.5.0"));
    EXPECT_EQ(info->build, 7);
    EXPECT_EQ(info->windows, QStringLiteral("u.zip"));
    EXPECT_EQ(info->windowsSha256, QStringLiteral("AB "));
    EXPECT_EQ(info->apk, QStringLiteral("a.apk"));
    EXPECT_FALSE(info->apkSha256);
    EXPECT_EQ(info->notizen, QStringLiteral("Neu."));

    for (const char *falsch : {R"({"version":150})", R"({"version":"1.5.0","build":"7"})", R"({"version":"1.5.0","windows":1})"})
        EXPECT_THROW(UpdateInfo::fromJson(json::parse(QByteArray(falsch))), LeseFehler) << falsch;
}

// Gives each test its own folder tree, server and process recorder. The service finds the server
// through the environment variable, which has to be set before the first request and removed
// afterwards, because it would otherwise reach later tests.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.starten());
        qputenv("OSTREL_UPDATE_URL", server.basisUrl().toUtf8());
    }
    void TearDown() override { qunsetenv("OSTREL_UPDATE_URL"); }

    // These are the paths at which the service is expected to work: the download and the unpacked
    // files in arbeit(), the script beside it, so that the script can remove that folder while it
    // is still running.
    QString temp() const { return ordner.wurzel() + QStringLiteral("/Temp"); }
    QString arbeit() const { return temp() + QStringLiteral("/ostrel_update"); }
    QString skript() const { return temp() + QStringLiteral("/ostrel_update.bat"); }
    QString programmOrdner() const { return ordner.wurzel() + QStringLiteral("/Programme/Ostrel"); }

    // Puts the package on the server and yields an offer for it.
    UpdateInfo biete(const QByteArray &paket, UpdateServer::Verhalten verhalten = UpdateServer::Verhalten::normal)
    {
        server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {200, paket, verhalten});
        return angebot(server.url(QStringLiteral("pakete/ostrel_1.5.0.zip")), sha256(paket));
    }

    void installieren(const UpdateInfo &info, UpdateService::Fortschritt fortschritt = {})
    {
        const UpdateService dienst(prozesse, programmOrdner() + QStringLiteral("/ostrel.exe"));
        synchron(dienst.installieren(info, std::move(fortschritt)));
    }

    UpdateException installierenScheitert(const UpdateInfo &info)
    {
        const UpdateService dienst(prozesse, programmOrdner() + QStringLiteral("/ostrel.exe"));
        return updateFehler(dienst.installieren(info, {}));
    }

    // A failed installation must leave neither a launched script nor a request to end the program
    // nor the script file. The working folder is not covered; tests that fail before anything is
    // written check it themselves.
    void nichtsGestartet()
    {
        EXPECT_TRUE(prozesse.abgeloest.empty());
        EXPECT_FALSE(prozesse.beendetMit);
        EXPECT_FALSE(QFileInfo::exists(skript()));
    }

    TestOrdner ordner;
    UpdateServer server;
    AufgezeichneteProzesse prozesse;
};

TEST_F(UpdateTest, PruefenFindetEinNeueresAngebot)
{
    server.setzeVersion(R"({"version":"1.5.0","build":7,"windows":"x.zip","notizen":"Schneller."})");
    const auto info = synchron(UpdateService().pruefen());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, QStringLiteral("1.5.0"));
    EXPECT_EQ(info->notizen, QStringLiteral("Schneller."));
    EXPECT_EQ(server.anfragen(), QStringList{QStringLiteral("version.json")});

    for (const char *alt : {R"({"version":"1.4.0","build":5})", R"({"version":"1.4.0"})", R"({"version":"0.0.0","build":99})"}) {
        server.setzeVersion(alt);
        EXPECT_FALSE(synchron(UpdateService().pruefen())) << alt;
    }
}

TEST_F(UpdateTest, PruefenMeldetServerFehlerAlsSatz)
{
    const QString nichtErreichbar = QStringLiteral(
        "Update-Server nicht erreichbar. Ohne Internet oder wenn der Server aus ist, läuft die App einfach weiter wie bisher.");
    const QString nichtLesbar = QStringLiteral("version.json ist nicht lesbar.");
    // An answer other than 200 names its number. With 200 the body has to be a JSON object in
    // valid UTF-8, so an array and a stray byte 0xFF are unreadable. A connection that breaks
    // after the header counts as unreachable despite the status 200.
    const struct {
        UpdateServer::Antwort antwort;
        QString meldung;
    } faelle[] = {
        {{404, "weg"}, QStringLiteral("Update-Server antwortet mit Fehler 404.")},
        {{503, ""}, QStringLiteral("Update-Server antwortet mit Fehler 503.")},
        {{200, "kein json"}, nichtLesbar},
        {{200, "[1,2]"}, nichtLesbar},
        {{200, "{\"version\":\"1.5.\xff\"}"}, nichtLesbar},
        {{200, R"({"version":"1.5.0"})", UpdateServer::Verhalten::abbruchNachKopf}, nichtErreichbar},
    };
    for (const auto &f : faelle) {
        server.setze(QStringLiteral("version.json"), f.antwort);
        EXPECT_EQ(updateFehler(UpdateService().pruefen()).message(), f.meldung) << f.antwort.koerper.toStdString();
    }

    // A server that never answers: the 10 s limit, here stretched to 0.2 s.
    {
        Zeitfaktor schnell("0.02");
        server.setze(QStringLiteral("version.json"), {200, "{}", UpdateServer::Verhalten::stummVorKopf});
        const UpdateException fehler = updateFehler(UpdateService().pruefen());
        EXPECT_EQ(fehler.message(), nichtErreichbar);
        EXPECT_FALSE(fehler.ursache().isEmpty());
    }

    // Nobody listens on the port any more.
    server.stoppen();
    EXPECT_EQ(updateFehler(UpdateService().pruefen()).message(), nichtErreichbar);
}

// A number as version is valid JSON of the wrong type. The reading error passes through the
// service unchanged, so a caller that catches UpdateException alone does not see it.
TEST_F(UpdateTest, FalscherJsonTypIstKeineUpdateException)
{
    server.setzeVersion(R"({"version":1.5})");
    EXPECT_THROW(synchron(UpdateService().pruefen()), LeseFehler);
}

TEST_F(UpdateTest, OhneDateiOderPruefsummeWirdNichtsGeladen)
{
    const QByteArray paket = zipAus({{"ostrel.exe", "neu"}});
    UpdateInfo ohneDatei = biete(paket);
    ohneDatei.windows.reset();
    EXPECT_EQ(installierenScheitert(ohneDatei).message(),
              QStringLiteral("Für dieses Gerät liegt keine Update-Datei auf dem Server."));

    // The server must not make the program read a local file.
    UpdateInfo lokal = biete(paket);
    lokal.windows = QStringLiteral("file:///etc/passwd");
    EXPECT_EQ(installierenScheitert(lokal).message(),
              QStringLiteral("Für dieses Gerät liegt keine Update-Datei auf dem Server."));

    for (const std::optional<QString> &digest : {std::optional<QString>(), std::optional<QString>(QString())}) {
        UpdateInfo ohneSumme = biete(paket);
        ohneSumme.windowsSha256 = digest;
        EXPECT_EQ(installierenScheitert(ohneSumme).message(),
                  QStringLiteral("Die version.json enthält keine Prüfsumme, ohne die wird nicht installiert. "
                                 "Bitte das Update mit deploy_update.ps1 hochladen."));
    }
    // All these offers are refused before the first request: the server sees none and no folder is
    // created.
    EXPECT_TRUE(server.anfragen().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arbeit()));
    nichtsGestartet();
}

TEST_F(UpdateTest, DownloadFehlerWerdenZuSaetzen)
{
    const QString unterbrochen = QStringLiteral("Der Download wurde unterbrochen. Bitte erneut versuchen.");
    const QByteArray paket = zipAus({{"ostrel.exe", zufallsBytes()}});
    UpdateInfo info = biete(paket);

    server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {404, "Nicht gefunden"});
    EXPECT_EQ(installierenScheitert(info).message(), QStringLiteral("Download fehlgeschlagen (Fehler 404)."));

    // A 404 whose body never ends is still a 404, not a stalled download.
    server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {404, QByteArray(1000, 'x'), UpdateServer::Verhalten::stummNachKopf});
    EXPECT_EQ(installierenScheitert(info).message(), QStringLiteral("Download fehlgeschlagen (Fehler 404)."));

    server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {200, paket, UpdateServer::Verhalten::abbruchNachKopf});
    const UpdateException abgebrochen = installierenScheitert(info);
    EXPECT_EQ(abgebrochen.message(), unterbrochen);
    EXPECT_FALSE(abgebrochen.ursache().isEmpty());

    {
        Zeitfaktor schnell("0.01"); // 30 s until the answer begins: 0.3 s
        server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {200, paket, UpdateServer::Verhalten::stummVorKopf});
        const UpdateException stumm = installierenScheitert(info);
        EXPECT_EQ(stumm.message(), unterbrochen);
        EXPECT_TRUE(stumm.ursache().contains(QStringLiteral("begann nicht"))) << stumm.ursache().toStdString();

        // The header arrives this time, so the first limit is met and the one between two chunks
        // takes effect. The user reads the same sentence in both cases, and the cause tells them
        // apart.
        server.setze(QStringLiteral("pakete/ostrel_1.5.0.zip"), {200, paket, UpdateServer::Verhalten::stummNachKopf});
        const UpdateException stockt = installierenScheitert(info); // 300 s without a chunk: 3 s
        EXPECT_EQ(stockt.message(), unterbrochen);
        EXPECT_TRUE(stockt.ursache().contains(QStringLiteral("keine Daten mehr"))) << stockt.ursache().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(arbeit()));
    nichtsGestartet();
}

TEST_F(UpdateTest, FalschePruefsummeSchreibtNichts)
{
    const QByteArray paket = zipAus({{"ostrel.exe", "neu"}});
    // Apart from upper and lower case the comparison is exact: a trailing blank, the checksum of
    // other bytes and a text of the wrong length all fail.
    for (const QString &falsch : {sha256(paket) + u' ', sha256(paket + "x"), QStringLiteral("abc")}) {
        UpdateInfo info = biete(paket);
        info.windowsSha256 = falsch;
        EXPECT_EQ(installierenScheitert(info).message(),
                  QStringLiteral("Die Prüfsumme stimmt nicht, der Download ist unvollständig oder verändert. "
                                 "Es wurde nichts installiert. Einfach erneut versuchen."));
    }
    // The check comes before the package is written, so neither the folder nor a call of tar
    // follows.
    EXPECT_FALSE(QFileInfo::exists(arbeit()));
    EXPECT_TRUE(prozesse.ausgefuehrt.empty());
    nichtsGestartet();
}

TEST_F(UpdateTest, InstalliertAusDemOberstenOrdnerMitSkriptUndStart)
{
    const QByteArray programm = zufallsBytes();
    // The program lies one folder deep, next to a file outside that folder. The folder becomes the
    // source of the copy, and LIESMICH.txt stays behind.
    const QByteArray paket = zipAus({{"Ostrel/ostrel.exe", programm}, {"Ostrel/lib/qt.dll", "dll"}, {"LIESMICH.txt", "?"}});
    UpdateInfo info = biete(paket);
    info.windowsSha256 = info.windowsSha256->toUpper(); // either case counts
    // Leftovers of an earlier attempt are removed first.
    QDir().mkpath(arbeit() + QStringLiteral("/neu/Alt"));

    std::vector<double> anteile;
    installieren(info, [&](double anteil) { anteile.push_back(anteil); });

    ASSERT_FALSE(anteile.empty());
    EXPECT_TRUE(std::is_sorted(anteile.begin(), anteile.end()));
    EXPECT_GT(anteile.front(), 0.0);
    EXPECT_DOUBLE_EQ(anteile.back(), 1.0);

    EXPECT_EQ(dateienUnter(arbeit()),
              (QStringList{QStringLiteral("neu/LIESMICH.txt"), QStringLiteral("neu/Ostrel/lib/qt.dll"),
                           QStringLiteral("neu/Ostrel/ostrel.exe"), QStringLiteral("update.zip")}));
    QFile entpackt(arbeit() + QStringLiteral("/neu/Ostrel/ostrel.exe"));
    ASSERT_TRUE(entpackt.open(QIODevice::ReadOnly));
    EXPECT_EQ(entpackt.readAll(), programm);

    ASSERT_EQ(prozesse.ausgefuehrt.size(), 1u);
    EXPECT_EQ(prozesse.ausgefuehrt[0].programm, QStringLiteral("tar"));
    EXPECT_EQ(prozesse.ausgefuehrt[0].argumente,
              (QStringList{QStringLiteral("-xf"), arbeit() + QStringLiteral("/update.zip"), QStringLiteral("-C"),
                           arbeit() + QStringLiteral("/neu")}));

    // Written by hand from the script's table: CR LF between lines, none after the last.
    const QByteArray golden = "@echo off\r\n"
                              "title Ostrel Pruefbuch - Update\r\n"
                              "echo Update wird angewendet, bitte kurz warten ...\r\n"
                              "ping -n 3 127.0.0.1 >nul\r\n"
                              "robocopy \""
        + arbeit().toUtf8() + "/neu/Ostrel\" \"" + programmOrdner().toUtf8()
        + "\" /e /is /it /r:60 /w:1 >nul\r\n"
          "if errorlevel 8 (\r\n"
          "  echo.\r\n"
          "  echo FEHLER: Kopieren fehlgeschlagen. App schliessen und Update erneut starten.\r\n"
          "  pause\r\n"
          "  exit /b 1\r\n"
          ")\r\n"
          "start \"\" \""
        + programmOrdner().toUtf8()
        + "/ostrel.exe\"\r\n"
          "rd /s /q \""
        + arbeit().toUtf8()
        + "\"\r\n"
          "del \"%~f0\"";
    // The script first waits about two seconds with three pings so that the program can end and
    // release its files. robocopy reports success with codes below 8, and "if errorlevel 8" holds
    // for 8 and above. In that case the script stops before the restart and before the clean-up,
    // so the unpacked files remain. Deleting itself has to be the last line, as cmd reads the file
    // while running it.
    QFile skriptDatei(skript());
    ASSERT_TRUE(skriptDatei.open(QIODevice::ReadOnly));
    EXPECT_EQ(skriptDatei.readAll(), golden);

    ASSERT_EQ(prozesse.abgeloest.size(), 1u);
    EXPECT_EQ(prozesse.abgeloest[0].programm, QStringLiteral("cmd.exe"));
    EXPECT_EQ(prozesse.abgeloest[0].argumente, (QStringList{QStringLiteral("/c"), skript()}));
    EXPECT_EQ(prozesse.beendetMit, 0);
}

// The program in the package root takes precedence over one in a subfolder, so neu itself is
// copied. Without a content length the share done cannot be computed, and the callback is not
// called at all.
TEST_F(UpdateTest, ProgrammDirektImPaketUndOhneInhaltslaenge)
{
    const QByteArray paket = zipAus({{"ostrel.exe", "neu"}, {"Unterordner/ostrel.exe", "nicht diese"}});
    std::vector<double> anteile;
    installieren(biete(paket, UpdateServer::Verhalten::ohneLaenge), [&](double anteil) { anteile.push_back(anteil); });

    EXPECT_TRUE(anteile.empty());
    QFile skriptDatei(skript());
    ASSERT_TRUE(skriptDatei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(skriptDatei.readAll().contains("robocopy \"" + arbeit().toUtf8() + "/neu\" \""));
    EXPECT_EQ(prozesse.beendetMit, 0);
}

// The program is searched in the root and in the folders directly below it, so a/b is one level
// too deep. A folder named ostrel.exe does not count as the program, and a file that is no ZIP
// fails earlier, in tar.
TEST_F(UpdateTest, FalschesPaketWirdAbgelehnt)
{
    const struct {
        QByteArray paket;
        QString anfang;
    } faelle[] = {
        {zipAus({{"a/b/ostrel.exe", "zu tief"}}), QStringLiteral("Das ZIP enthält keine ostrel.exe, falsches Paket?")},
        {zipAus({{"ostrel.exe/x", "ein Ordner"}}), QStringLiteral("Das ZIP enthält keine ostrel.exe, falsches Paket?")},
        {"kein zip", QStringLiteral("Das Update-Paket ließ sich nicht entpacken: ")},
    };
    for (const auto &f : faelle) {
        const UpdateException fehler = installierenScheitert(biete(f.paket));
        EXPECT_TRUE(fehler.message().startsWith(f.anfang)) << fehler.message().toStdString();
    }
    // tar's own complaint follows the sentence.
    const UpdateException kaputt = installierenScheitert(biete("kein zip"));
    EXPECT_GT(kaputt.message().size(), QStringLiteral("Das Update-Paket ließ sich nicht entpacken: ").size());
    nichtsGestartet();
}

TEST_F(UpdateTest, DateiFehlerBeimVorbereitenWerdenZuSaetzen)
{
    // A file stands where the temporary folder should be.
    QFile sperre(temp());
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    const UpdateException fehler = installierenScheitert(biete(zipAus({{"ostrel.exe", "neu"}})));
    EXPECT_TRUE(fehler.message().startsWith(
        QStringLiteral("Das Update ließ sich nicht vorbereiten, es wurde nichts installiert: Der Ordner ")))
        << fehler.message().toStdString();
    nichtsGestartet();
}

TEST_F(UpdateTest, EntpackenBleibtImArbeitsordner)
{
    const QByteArray paket =
        zipAus({{"../../boese.txt", "raus"}, {"/tmp/ostrel_absolut_boese.txt", "raus"}, {"ostrel.exe", "neu"}});
    // Two outcomes are accepted, because it depends on tar whether such paths are refused or
    // shortened: either unpacking fails with its sentence or the installation goes through. Any
    // other exception fails the test.
    try {
        installieren(biete(paket));
    } catch (const UpdateException &fehler) {
        EXPECT_TRUE(fehler.message().startsWith(QStringLiteral("Das Update-Paket ließ sich nicht entpacken: ")))
            << fehler.message().toStdString();
    }
    // From neu, two steps up lead to the temporary folder; one step up would be the working
    // folder, so both are checked.
    EXPECT_FALSE(QFileInfo::exists(temp() + QStringLiteral("/boese.txt")));
    EXPECT_FALSE(QFileInfo::exists(arbeit() + QStringLiteral("/boese.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ostrel_absolut_boese.txt")));
}

TEST(UpdateSkriptText, PfadeMitProzentUndUmlautBleibenGueltig)
{
    const QString text =
        QString::fromUtf8(UpdateSkript::text(QStringLiteral("/tmp/Jürgen/ostrel_update/neu"), QStringLiteral("/opt/Ostrel 100%"),
                                             QStringLiteral("ostrel.exe"), QStringLiteral("/tmp/Jürgen/ostrel_update")));
    const QStringList zeilen = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 15);
    // Code page 65001 is UTF-8, needed for cmd to read the umlaut in the path. The script for the
    // plain paths above does without this line, which makes 15 lines here instead of 14.
    EXPECT_EQ(zeilen[1], QStringLiteral("chcp 65001 >nul"));
    // A single percent sign would start a variable in a batch file, so it is doubled inside the
    // paths. The one in %~f0 must stay single, as it is meant to be replaced by the script's own
    // path.
    EXPECT_EQ(zeilen[5],
              QStringLiteral("robocopy \"/tmp/Jürgen/ostrel_update/neu\" \"/opt/Ostrel 100%%\" /e /is /it /r:60 /w:1 >nul"));
    EXPECT_EQ(zeilen[12], QStringLiteral("start \"\" \"/opt/Ostrel 100%%/ostrel.exe\""));
    EXPECT_EQ(zeilen[14], QStringLiteral("del \"%~f0\""));
}

TEST_F(UpdateTest, BefehlszeilePrueftUndLaedt)
{
    const QByteArray paket = zipAus({{"ostrel.exe", "neu"}});
    server.setze(QStringLiteral("pakete/u.zip"), {200, paket});
    server.setzeVersion(
        QStringLiteral(R"({"version":"1.5.0","build":7,"windows":"pakete/u.zip","windows_sha256":"%1","notizen":"Schneller."})")
            .arg(sha256(paket))
            .toUtf8());

    const Lauf pruefen = ostrelLauf({QStringLiteral("update"), QStringLiteral("pruefen")});
    EXPECT_EQ(pruefen.ende, 0) << pruefen.fehler.toStdString();
    EXPECT_EQ(pruefen.zeilen(), (QStringList{QStringLiteral("Version 1.5.0 ist verfügbar."), QStringLiteral("Neu: Schneller.")}));

    // Where the program installs, this part is left out: the started process has no recorder and
    // would really unpack, launch the script and end.
    if constexpr (!UpdateService::installiertHier) {
        const Lauf laden = ostrelLauf({QStringLiteral("update"), QStringLiteral("installieren")});
        EXPECT_EQ(laden.ende, 0) << laden.fehler.toStdString();
        EXPECT_EQ(
            laden.zeilen(),
            QStringList{QStringLiteral("Update 1.5.0 ist geladen und geprüft. Installiert wird es auf dem Windows-Desktop.")});
        EXPECT_TRUE(server.anfragen().contains(QStringLiteral("pakete/u.zip")));
    }

    server.setzeVersion(R"({"version":"1.4.0","build":5})");
    for (const char *was : {"pruefen", "installieren"}) {
        const Lauf aktuell = ostrelLauf({QStringLiteral("update"), QString::fromLatin1(was)});
        EXPECT_EQ(aktuell.ende, 0);
        EXPECT_EQ(aktuell.zeilen(), QStringList{QStringLiteral("Die App ist auf dem neuesten Stand.")});
    }

    server.setze(QStringLiteral("version.json"), {500, "kaputt"});
    const Lauf fehler = ostrelLauf({QStringLiteral("update"), QStringLiteral("pruefen")});
    EXPECT_EQ(fehler.ende, 1);
    EXPECT_TRUE(fehler.zeilen().isEmpty());
    EXPECT_EQ(fehler.fehler.trimmed(), QStringLiteral("Update-Server antwortet mit Fehler 500."));
}

TEST(UpdateServerProgramm, LiefertDenOrdnerAusUndEndetVonSelbst)
{
    TestOrdner ordner;
    const QString srv = ordner.wurzel() + QStringLiteral("/srv");
    QDir().mkpath(srv);
    QFile version(srv + QStringLiteral("/version.json"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write(R"({"version":"1.4.1"})");
    version.close();

    QProcess server;
    // The fixture is not used here, so the test starts the server program itself. Its first output
    // line is the base address, and waiting for that line takes the place of a fixed pause.
    server.start(QStringLiteral(OSTREL_UPDATE_SERVER),
                 {QStringLiteral("--ordner"), srv, QStringLiteral("--lebensdauer"), QStringLiteral("3")});
    ASSERT_TRUE(server.waitForReadyRead(30'000));
    const QString basis = QString::fromUtf8(server.readLine()).trimmed();
    EXPECT_TRUE(basis.startsWith(QStringLiteral("http://127.0.0.1:"))) << basis.toStdString();
    qputenv("OSTREL_UPDATE_URL", basis.toUtf8());
    const auto info = synchron(UpdateService().pruefen());
    // Removed before the next assertion, which would otherwise leave the function with the
    // variable still set.
    qunsetenv("OSTREL_UPDATE_URL");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, QStringLiteral("1.4.1"));

    // The test does not stop the server: it ends by itself, for which --lebensdauer gives the
    // limit, and it has to last until the request above is done.
    EXPECT_TRUE(server.waitForFinished(30'000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

} // namespace
} // namespace ostrel::test
