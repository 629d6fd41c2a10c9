// Where a whole-file write may land: `-o` names chosen by a person or a script, and ".tmp" names
// planted beside a target. A link, a device, a pipe or a folder is never replaced or written
// through, and a write that fails half-way leaves no ".tmp".

#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/atomare_datei.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class SchreibzielTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        synchron(ProtokollRepository().speichern(Pruefprotokoll{.id = q("p1")}));
        synchron(PruefbuchRepository().speichern(Pruefbuch{.id = q("b1")}));
        schreibe(opfer(), "gehört dem Opfer");
    }

    QString hier(const char *name) const { return ordner.wurzel() + u'/' + q(name); }
    QString opfer() const { return hier("opfer.txt"); }

    static void schreibe(const QString &pfad, const QByteArray &inhalt)
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }

    static QByteArray lies(const QString &pfad)
    {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    static bool istLink(const QString &pfad) { return QFileInfo(pfad).isSymLink(); }

    QStringList tmpDateien() const
    {
        return QDir(ordner.wurzel()).entryList({q("*.tmp")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }

    TestOrdner ordner;
};

// Every kind of name that is not a plain file is refused with a sentence before anything is
// written, and stays what it was.
TEST_F(SchreibzielTest, AusgabeNurInNeueOderGewoehnlicheDateien)
{
    struct Fall {
        const char *name;
        std::function<void(const QString &)> anlegen;
        std::function<bool(const QString &)> unveraendert;
    };
    const Fall faelle[] = {
        {"link.pdf", [&](const QString &p) { ASSERT_TRUE(QFile::link(opfer(), p)); },
         [&](const QString &p) { return istLink(p) && lies(opfer()) == "gehört dem Opfer"; }},
        {"haengt.pdf", [&](const QString &p) { ASSERT_TRUE(QFile::link(hier("fehlt.pdf"), p)); },
         [&](const QString &p) { return istLink(p) && !QFileInfo::exists(hier("fehlt.pdf")); }},
        {"rohr.pdf", [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         [](const QString &p) {
             struct stat st {};
             return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"ordner.pdf", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); },
         [](const QString &p) { return QFileInfo(p).isDir() && !istLink(p); }},
        // A device node of the test's own, standing for /dev/null; making one needs root.
        {"geraet.pdf",
         [](const QString &p) {
             if (::geteuid() == 0)
                 ASSERT_EQ(::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
         },
         [](const QString &p) {
             struct stat st {};
             return ::geteuid() != 0 || (::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISCHR(st.st_mode));
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString ziel = hier(fall.name);
        fall.anlegen(ziel);
        if (!QFileInfo(ziel).exists() && !istLink(ziel))
            continue; // the device case without root
        for (const QStringList &dokument : {QStringList{q("protokoll"), q("p1")}, QStringList{q("pruefbuch"), q("b1")}}) {
            const Lauf lauf = ostrelLauf(QStringList{q("pdf")} + dokument + QStringList{q("-o"), ziel});
            EXPECT_EQ(lauf.ende, 1) << lauf.aus.toStdString();
            EXPECT_EQ(lauf.fehler.trimmed(),
                      QDir::toNativeSeparators(ziel)
                          + q(" ist keine gewöhnliche Datei und wird nicht "
                              "überschrieben. Bitte einen neuen Dateinamen "
                              "oder eine gewöhnliche Datei angeben."));
            EXPECT_TRUE(lauf.aus.isEmpty());
        }
        EXPECT_TRUE(fall.unveraendert(ziel));
        EXPECT_THROW(schreibeAtomar(ziel, "x"), DateiFehler);
        EXPECT_TRUE(fall.unveraendert(ziel));
        EXPECT_TRUE(tmpDateien().isEmpty()) << tmpDateien().join(u' ').toStdString();
    }

    // A new name and a plain file are written as before.
    schreibe(hier("alt.pdf"), "alt");
    for (const char *name : {"neu.pdf", "alt.pdf"}) {
        const Lauf lauf = ostrelLauf({q("pdf"), q("protokoll"), q("p1"), q("-o"), hier(name)});
        EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
        EXPECT_TRUE(lies(hier(name)).startsWith("%PDF-")) << name;
    }
}

// A ".tmp" planted beside the target as a link is replaced, not written through.
TEST_F(SchreibzielTest, GepflanztesTmpWirdNichtDurchschrieben)
{
    ASSERT_TRUE(QFile::link(opfer(), hier("ziel.json.tmp")));
    schreibeAtomar(hier("ziel.json"), "neu", Lesbarkeit::nurBesitzer);
    EXPECT_EQ(lies(hier("ziel.json")), "neu");
    EXPECT_EQ(lies(opfer()), "gehört dem Opfer");
    EXPECT_EQ(QFile::permissions(hier("ziel.json")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_TRUE(tmpDateien().isEmpty());
}

// A write that fails half-way (here the process's file size limit stands for a full disk) keeps
// the old content and leaves no ".tmp".
TEST_F(SchreibzielTest, MisslungenesSchreibenHinterlaesstKeinTmp)
{
    schreibe(hier("ziel.json"), "alter Inhalt");
    struct rlimit vorher {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
    const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit eng = vorher;
    eng.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eng), 0);
    EXPECT_THROW(schreibeAtomar(hier("ziel.json"), QByteArray(64 * 1024, 'x')), DateiFehler);
    ::setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, signalVorher);

    EXPECT_EQ(lies(hier("ziel.json")), "alter Inhalt");
    EXPECT_TRUE(tmpDateien().isEmpty()) << tmpDateien().join(u' ').toStdString();

    // A folder that does not take new files: refused at once, nothing left.
    QDir().mkpath(hier("zu"));
    schreibe(hier("zu/ziel.json"), "alt");
    ASSERT_TRUE(QFile::setPermissions(hier("zu"), QFile::ReadOwner | QFile::ExeOwner));
    if (::geteuid() != 0) {
        EXPECT_THROW(schreibeAtomar(hier("zu/ziel.json"), "neu"), DateiFehler);
        EXPECT_EQ(lies(hier("zu/ziel.json")), "alt");
        EXPECT_TRUE(QDir(hier("zu")).entryList({q("*.tmp")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    QFile::setPermissions(hier("zu"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The system's reason stands in German after the German sentence, never in its English wording.
TEST_F(SchreibzielTest, GruendeDesSystemsStehenAufDeutsch)
{
    const struct {
        const char *ziel;
        const char *grund;
    } faelle[] = {
        {"fehlt/neu.pdf", "Die Datei oder der Ordner existiert nicht."},
        {"opfer.txt/neu.pdf", "Ein Teil des Pfads ist kein Ordner."},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.ziel);
        const Lauf lauf = ostrelLauf({q("pdf"), q("protokoll"), q("p1"), q("-o"), hier(fall.ziel)});
        EXPECT_EQ(lauf.ende, 1);
        EXPECT_EQ(
            lauf.fehler.trimmed(),
            q("Die Datei %1.tmp lässt sich nicht schreiben: %2").arg(QDir::toNativeSeparators(hier(fall.ziel)), q(fall.grund)));
    }
}
