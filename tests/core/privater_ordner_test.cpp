// The private folders of short-lived files and caches: whatever another local user put where one
// belongs, it is refused with a German sentence and left as it is, and nothing falls back to a
// shared place.

#include "fremder_benutzer.h"
#include "test_hilfe.h"

#include "pdf/pruefbuch_vorlage.h"
#include "platform/privater_ordner.h"
#include "util/atomare_datei.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ostrel;
using PrivaterOrdner::Art;

namespace {

// Turns a path into the bytes that POSIX calls expect. The returned array is a temporary, so
// constData() may be used only within the same full expression, as the callers here do.
QByteArray n(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

// Uses lstat so that a symbolic link is described itself and not its target. The result includes
// the file type bits, hence the mask 07777 wherever just the permissions are compared. If the call
// fails, the test is marked as failed and 0 comes back from the zeroed struct.
mode_t modusVon(const QString &pfad)
{
    struct stat st {};
    EXPECT_EQ(::lstat(n(pfad).constData(), &st), 0) << qPrintable(pfad);
    return st.st_mode;
}

// Reports the owner of the entry itself, without following a link. After a failed lstat it returns
// 0, which is also root's number, but by then the expectation has already failed the test.
uid_t besitzerVon(const QString &pfad)
{
    struct stat st {};
    EXPECT_EQ(::lstat(n(pfad).constData(), &st), 0) << qPrintable(pfad);
    return st.st_uid;
}

// mkdir applies the umask to its mode: with a umask of 022, a requested 0777 would become 0755.
// The separate chmod sets the exact bits. The parent folder must exist and the name must be free.
// A failed assertion leaves this helper alone; the calling test carries on.
void ordnerMitModus(const QString &pfad, mode_t modus)
{
    ASSERT_EQ(::mkdir(n(pfad).constData(), 0700), 0) << qPrintable(pfad);
    ASSERT_EQ(::chmod(n(pfad).constData(), modus), 0);
}

// The refusal, as the user reads it; empty when there was none.
QString meldungVon(const std::function<void()> &tat)
{
    // Catches DateiFehler alone. Any other exception passes through to GoogleTest and fails the
    // test, so a wrong kind of error cannot pass for a refusal.
    try {
        tat();
    } catch (const DateiFehler &fehler) {
        return fehler.meldung();
    }
    // When nothing was thrown, the empty text differs from the expected sentence, so an accepted
    // folder fails the comparison.
    return QString();
}

// Sets an environment variable for one test and puts back what was there.
class Umgebung {
public:
    // The old value is read in the initialiser list, before the body changes the variable. The
    // name is kept as a bare pointer and must outlive the object; string literals do.
    Umgebung(const char *name, const QString &wert) : m_name(name), m_alt(qgetenv(name)), m_war(qEnvironmentVariableIsSet(name))
    {
        // A null QString removes the variable, while an empty but non-null one sets it to an empty
        // value. Tests pass QString() to run without the override.
        if (wert.isNull())
            qunsetenv(name);
        else
            qputenv(name, n(wert));
    }
    // Objects for the same variable must be destroyed in the reverse order of their creation,
    // which scopes give by themselves; otherwise an older value would be put back too early.
    ~Umgebung()
    {
        if (m_war)
            qputenv(m_name, m_alt);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had set it
    // anew.
    Umgebung(const Umgebung &) = delete;
    Umgebung &operator=(const Umgebung &) = delete;

private:
    const char *m_name;
    QByteArray m_alt;
    // Tells a variable that was unset from one that was empty, since qgetenv yields an empty array
    // in both cases.
    bool m_war;
};

// The common end of the refusals. Messages are compared in full, so the sentence must match word
// for word.
const QString schutz = QStringLiteral("und wird zum Schutz der Daten nicht verwendet.");

// What a peer leaves where the private folder "probe" belongs.
struct Vorgefunden {
    const char *name;
    // Gets the path where the private folder belongs and the root of the round. The root is needed
    // by the cases that place a link and must first create its target folder "ziel" next to Temp.
    std::function<void(const QString &pfad, const QString &wurzel)> anlegen;
    // The middle part of the refusal, between the path and the common ending.
    QString grund;
};

// GoogleTest finds this function through the argument's type and prints the case name in its
// output; without it the parameter would be shown as raw bytes.
void PrintTo(const Vorgefunden &v, std::ostream *aus)
{
    *aus << v.name;
}

// GoogleTest builds a new fixture for each parameter, so every case starts in its own test folder.
class PrivaterOrdnerVorgefunden : public ::testing::TestWithParam<Vorgefunden> {
protected:
    test::TestOrdner ordner;
};

TEST_P(PrivaterOrdnerVorgefunden, WirdAbgelehntUndBleibtWieEsIst)
{
    for (const Art art : {Art::kurzlebig, Art::zwischenspeicher}) {
        // Each kind gets its own root. What the first round planted must stay in place, and a
        // second mkdir for "probe" at the same path would fail.
        const QString wurzel = ordner.wurzel() + (art == Art::kurzlebig ? QStringLiteral("/k") : QStringLiteral("/z"));
        ASSERT_TRUE(QDir().mkpath(wurzel + QStringLiteral("/Temp")));
        const Umgebung temp("OSTREL_TEMP", wurzel + QStringLiteral("/Temp"));
        const QString pfad = PrivaterOrdner::pfad(art, QStringLiteral("probe"));
        // With OSTREL_TEMP set, both kinds lie directly below it. Asking for the path must not
        // create the folder, since the case is about to put its own entry there.
        ASSERT_EQ(pfad, wurzel + QStringLiteral("/Temp/probe"));
        GetParam().anlegen(pfad, wurzel);
        // Taken before the call and with the type bits included, so a link replaced by a folder
        // would be noticed as well as changed permissions.
        const mode_t vorher = modusVon(pfad);

        const QString meldung = meldungVon([&] { PrivaterOrdner::anlegen(art, QStringLiteral("probe")); });
        // The three-argument form of arg() fills all places in one pass, so a percent sign inside
        // the path is not taken for another placeholder.
        EXPECT_EQ(meldung, QStringLiteral("Der Ordner %1 %2 %3").arg(pfad, GetParam().grund, schutz));
        EXPECT_EQ(modusVon(pfad), vorher);
        // Nothing was created in whatever the name points to.
        EXPECT_FALSE(QFileInfo::exists(wurzel + QStringLiteral("/ziel/probe")));
        // Cases without a "ziel" folder pass here too, because a QDir on a missing path counts as
        // empty.
        EXPECT_TRUE(QDir(wurzel + QStringLiteral("/ziel")).isEmpty());
    }
}

// The three open modes share a write bit for group or others: 0777, 0733 and 0770 each give a
// value other than 0 when masked with 0022. The last argument builds the test names from the case
// names, which therefore must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PrivaterOrdnerVorgefunden,
    ::testing::Values(Vorgefunden{"FuerAlleOffen", [](const QString &p, const QString &) { ordnerMitModus(p, 0777); },
                                  QStringLiteral("ist auch für andere Benutzer zugänglich")},
                      Vorgefunden{"FuerAlleBeschreibbar", [](const QString &p, const QString &) { ordnerMitModus(p, 0733); },
                                  QStringLiteral("ist auch für andere Benutzer zugänglich")},
                      Vorgefunden{"FuerDieGruppeBeschreibbar", [](const QString &p, const QString &) { ordnerMitModus(p, 0770); },
                                  QStringLiteral("ist auch für andere Benutzer zugänglich")},
                      Vorgefunden{"VerknuepfungAufPrivatenOrdner",
                                  [](const QString &p, const QString &w) {
                                      // The target is private and belongs to the user, so it would
                                      // pass if the link were followed. That leaves the link
                                      // itself as the reason for the refusal.
                                      ordnerMitModus(w + QStringLiteral("/ziel"), 0700);
                                      ASSERT_EQ(::symlink(n(w + QStringLiteral("/ziel")).constData(), n(p).constData()), 0);
                                  },
                                  QStringLiteral("ist eine Verknüpfung oder Datei statt eines Ordners")},
                      Vorgefunden{"VerknuepfungInsLeere",
                                  [](const QString &p, const QString &w) {
                                      ordnerMitModus(w + QStringLiteral("/ziel"), 0700);
                                      // The target does not exist. Creating something through the
                                      // link would make "ziel/probe" appear, which is the path the
                                      // test looks for afterwards.
                                      ASSERT_EQ(::symlink(n(w + QStringLiteral("/ziel/probe")).constData(), n(p).constData()), 0);
                                  },
                                  QStringLiteral("ist eine Verknüpfung oder Datei statt eines Ordners")},
                      Vorgefunden{"Fifo",
                                  [](const QString &p, const QString &) { ASSERT_EQ(::mkfifo(n(p).constData(), 0600), 0); },
                                  QStringLiteral("ist eine Verknüpfung oder Datei statt eines Ordners")}),
    [](const auto &info) { return std::string(info.param.name); });

// Both kinds resolve to the same path here, so the second round meets the folder made in the first
// and must accept it.
TEST(PrivaterOrdner, LegtOrdnerNurFuerDenBenutzerAn)
{
    test::TestOrdner ordner;
    for (const Art art : {Art::kurzlebig, Art::zwischenspeicher}) {
        const QString pfad = PrivaterOrdner::anlegen(art, QStringLiteral("eigen"));
        EXPECT_EQ(pfad, ordner.wurzel() + QStringLiteral("/Temp/eigen"));
        // The mask drops the file type: a folder's 040700 becomes 0700. It keeps the setuid,
        // setgid and sticky bits, which must be clear.
        EXPECT_EQ(modusVon(pfad) & 07777, mode_t(0700));
        // Again: the folder it made passes its own check.
        EXPECT_EQ(PrivaterOrdner::anlegen(art, QStringLiteral("eigen")), pfad);
    }
}

TEST(PrivaterOrdner, EigenerNurLesbarerOrdnerWirdGeschlossen)
{
    // As earlier versions left their folders: readable by others, writable by the owner alone.
    test::TestOrdner ordner;
    // ordnerMitModus creates a single level, so Temp has to exist first.
    ASSERT_TRUE(QDir().mkpath(ordner.wurzel() + QStringLiteral("/Temp")));
    // None of these modes has a write bit for group or others: 0755, 0750 and 0711 all give 0 when
    // masked with 0022. Nobody else could have put anything inside, so the folder is narrowed to
    // 0700 instead of being refused.
    for (const mode_t modus : {mode_t(0755), mode_t(0750), mode_t(0711)}) {
        SCOPED_TRACE(modus);
        const QString pfad = ordner.wurzel() + QStringLiteral("/Temp/alt");
        ordnerMitModus(pfad, modus);
        EXPECT_EQ(PrivaterOrdner::anlegen(Art::kurzlebig, QStringLiteral("alt")), pfad);
        EXPECT_EQ(modusVon(pfad) & 07777, mode_t(0700));
        // Frees the name; the mkdir of the next round would fail on an existing folder.
        ASSERT_TRUE(QDir(pfad).removeRecursively());
    }
}

TEST(PrivaterOrdner, OhneUeberschreibungImEigenenOrdnerDesSystemTemp)
{
    test::TestOrdner ordner;
    const QString system = ordner.wurzel() + QStringLiteral("/tmp");
    // The mode of a usual /tmp: anyone may create entries, and the sticky bit stops users from
    // removing those of others.
    ordnerMitModus(system, 01777);
    const Umgebung temp("OSTREL_TEMP", QString());
    const Umgebung tmpdir("TMPDIR", system);
    const Umgebung cache("XDG_CACHE_HOME", ordner.wurzel() + QStringLiteral("/cache"));

    // The effective user number in the name keeps the folders of different users apart within the
    // shared one.
    const QString eigen = system + QStringLiteral("/ostrel-%1").arg(::geteuid());
    EXPECT_EQ(PrivaterOrdner::anlegen(Art::kurzlebig, QStringLiteral("ostrel_vorschau")),
              eigen + QStringLiteral("/ostrel_vorschau"));
    EXPECT_EQ(modusVon(eigen) & 07777, mode_t(0700));
    EXPECT_EQ(modusVon(eigen + QStringLiteral("/ostrel_vorschau")) & 07777, mode_t(0700));
    // Lists hidden entries too, so a stray file of any name beside the user's own folder would
    // show up in the shared one.
    EXPECT_EQ(QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(eigen).fileName()});

    const QString zwischen = PrivaterOrdner::anlegen(Art::zwischenspeicher, QStringLiteral("ostrel-listen"));
    // Checks just the beginning, which leaves open what lies between the cache root and the
    // folder.
    EXPECT_TRUE(zwischen.startsWith(ordner.wurzel() + QStringLiteral("/cache/"))) << qPrintable(zwischen);
    EXPECT_EQ(modusVon(zwischen) & 07777, mode_t(0700));

    // The user's own folder in the shared one, left open by hand: refused as well.
    ASSERT_EQ(::chmod(n(eigen).constData(), 0777), 0);
    // The message names the user's folder and not "ostrel_update": the level above is checked
    // first, and the refusal comes before anything is created below it.
    EXPECT_EQ(meldungVon([] { PrivaterOrdner::anlegen(Art::kurzlebig, QStringLiteral("ostrel_update")); }),
              QStringLiteral("Der Ordner %1 ist auch für andere Benutzer zugänglich %2").arg(eigen, schutz));
    EXPECT_FALSE(QFileInfo::exists(eigen + QStringLiteral("/ostrel_update")));
}

// Needs a second user account and skips with the reason in grund when none can be used. The root
// gets mode 0711 so that the other user can pass through it without being able to list it.
TEST(PrivaterOrdner, ZweiBenutzerDerAndereWarZuerstDa)
{
    QString grund;
    const std::optional<test::FremderBenutzer> fremder = test::fremderBenutzer(grund);
    if (!fremder)
        GTEST_SKIP() << qPrintable(grund);

    test::TestOrdner ordner;
    // Shared like /tmp: anyone may create names, the sticky bit keeps them theirs.
    ASSERT_EQ(::chmod(n(ordner.wurzel()).constData(), 0711), 0);
    const QString system = ordner.wurzel() + QStringLiteral("/tmp");
    const QString temp = ordner.wurzel() + QStringLiteral("/Temp");
    ordnerMitModus(system, 01777);
    ordnerMitModus(temp, 01777);
    // Carries this process's user number but will belong to the other user, so a matching name
    // must not be enough.
    const QString eigenImSystem = system + QStringLiteral("/ostrel-%1").arg(::geteuid());
    const QString vorschau = temp + QStringLiteral("/ostrel_vorschau");
    // The other user creates the names first, private to themselves, as a careful program would.
    ASSERT_TRUE(test::alsFremder(*fremder, [&] {
        // Runs as the other user; both folders have to be created, or the test stops here.
        return ::mkdir(n(eigenImSystem).constData(), 0700) == 0 && ::mkdir(n(vorschau).constData(), 0700) == 0;
    }));

    {
        // The inner block ends the lifetime of this object, so the variable is restored before the
        // second half sets it to another folder.
        const Umgebung ohne("OSTREL_TEMP", QString());
        const Umgebung tmpdir("TMPDIR", system);
        // The folder has mode 0700, so a check of the permissions alone would accept it. The owner
        // is what gives it away.
        EXPECT_EQ(meldungVon([] { PrivaterOrdner::anlegen(Art::kurzlebig, QStringLiteral("ostrel_vorschau")); }),
                  QStringLiteral("Der Ordner %1 gehört einem anderen Benutzer %2").arg(eigenImSystem, schutz));
    }
    // The override is tested as well: here the folder itself belongs to the other user, not the
    // level above it.
    const Umgebung mit("OSTREL_TEMP", temp);
    EXPECT_EQ(meldungVon([] { PrivaterOrdner::anlegen(Art::kurzlebig, QStringLiteral("ostrel_vorschau")); }),
              QStringLiteral("Der Ordner %1 gehört einem anderen Benutzer %2").arg(vorschau, schutz));
    // Root may enter anything: the refusal comes from the owner, and nothing went into the folders.
    for (const QString &pfad : {eigenImSystem, vorschau}) {
        // The owner must be unchanged, so taking the folder over or replacing it would fail the
        // test.
        EXPECT_EQ(besitzerVon(pfad), fremder->uid);
        EXPECT_TRUE(QDir(pfad).isEmpty());
    }
}

// A one-page PDF with a black square, small enough to render in a moment.
QByteArray kleineVorlage()
{
    // A square of 12 by 12 points at (6, 6) on a page of 36 by 36. The stream is 24 bytes long
    // including its newline, and /Length is computed from it so that the text can be changed
    // freely.
    const QByteArray inhalt = "0 0 0 rg 6 6 12 12 re f\n";
    // The position in the list decides the object number: entry 0 becomes object 1. References
    // such as "2 0 R" depend on this order.
    const QList<QByteArray> objekte = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 36 36] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(inhalt.size()) + " >>\nstream\n" + inhalt + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> stellen;
    for (qsizetype i = 0; i < objekte.size(); ++i) {
        // The offset has to be taken before the object is appended. The first one is 9, the length
        // of the header line.
        stellen << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekte[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Four objects make a table of five entries, because number 0 is the reserved free entry at
    // the head.
    pdf += "xref\n0 " + QByteArray::number(objekte.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed length of 20 bytes, which explains the padding and the blank before the
    // newline: offset 9 becomes "0000000009 00000 n" plus these two characters.
    for (const qsizetype stelle : stellen)
        pdf += QByteArray::number(stelle).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objekte.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Plain red cannot come from a template that draws a black square, so the bytes show whether a
// planted page was used. The tests call this again and compare, which relies on the same picture
// giving the same PNG bytes.
QByteArray rotesBild()
{
    QImage bild(300, 300, QImage::Format_RGB888);
    bild.fill(Qt::red);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return png;
}

// The members depend on each other and are initialised in the order of declaration: the cache path
// needs the test folder, the page folder needs both the template and the cache path. Reordering
// them would use members that do not exist yet.
class VorlagenCache : public ::testing::Test {
protected:
    test::TestOrdner ordner;
    const QByteArray vorlage = kleineVorlage();
    const QString cache = ordner.wurzel() + QStringLiteral("/cache");
    // Must be the very name that rendere derives from the template, or a planted page would never
    // be looked at. EigenerCacheWirdGelesen confirms it by finding the rendered folder here.
    const QString seitenOrdner = cache + QStringLiteral("/pruefbuch_vorlage_2_")
        + QString::fromLatin1(QCryptographicHash::hash(vorlage, QCryptographicHash::Sha256).toHex());

    // A cache of the template with a page of someone else's making.
    void pflanzeSeite(mode_t modus) const
    {
        // The cache folder must already exist. The mode applies to the page folder alone, so tests
        // can open either level separately.
        ordnerMitModus(seitenOrdner, modus);
        for (const auto &[name, inhalt] :
             {std::pair{QStringLiteral("/seiten"), QByteArray("1")}, std::pair{QStringLiteral("/seite_1.png"), rotesBild()}}) {
            // The file is flushed and closed by its destructor at the end of each round, before
            // anything reads it.
            QFile f(seitenOrdner + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
    }
};

TEST_F(VorlagenCache, FremderCacheWirdNichtGelesenNochBeschrieben)
{
    // Whoever made the cache folder open may have put the page there.
    for (const mode_t modus : {mode_t(0777), mode_t(0755)}) {
        SCOPED_TRACE(modus);
        // Clears what the previous round left; in the first round there is nothing to remove, so
        // the result is not checked.
        QDir(cache).removeRecursively();
        ordnerMitModus(cache, modus);
        // The page folder is private itself, which leaves the mode of the cache folder as the
        // reason to ignore the page. Mode 0755 is included although an empty private folder with
        // that mode is merely narrowed: here existing contents would have to be believed.
        pflanzeSeite(0700);
        const std::vector<pdf::VorlagenSeite> seiten = pdf::PruefbuchVorlage::rendere(vorlage, cache);
        ASSERT_EQ(seiten.size(), 1u);
        EXPECT_NE(seiten[0].png, rotesBild());
        // Rendering must still deliver the page, but without writing: no further folder, not even
        // a hidden one, may appear beside the planted one.
        EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QFileInfo(seitenOrdner).fileName()});
    }
    // Inside a private cache folder, a page folder open to others is not believed either.
    QDir(cache).removeRecursively();
    ordnerMitModus(cache, 0700);
    pflanzeSeite(0777);
    // Now the levels are reversed: the cache folder is private and the page folder open. at()
    // throws on an empty result, so a missing page fails the test instead of reading out of
    // bounds.
    EXPECT_NE(pdf::PruefbuchVorlage::rendere(vorlage, cache).at(0).png, rotesBild());
}

TEST_F(VorlagenCache, EigenerCacheWirdGelesen)
{
    // The cache the user keeps privately is trusted, so the case above is a real refusal.
    ordnerMitModus(cache, 0700);
    const std::vector<pdf::VorlagenSeite> gerendert = pdf::PruefbuchVorlage::rendere(vorlage, cache);
    ASSERT_EQ(gerendert.size(), 1u);
    EXPECT_EQ(modusVon(seitenOrdner) & 07777, mode_t(0700));
    // The same bytes on the second call would also come from rendering again; the planted page
    // below is what proves that the cache is read.
    EXPECT_EQ(pdf::PruefbuchVorlage::rendere(vorlage, cache).at(0).png, gerendert[0].png);
    // The name must be free before pflanzeSeite can create the folder with its own contents.
    QDir(seitenOrdner).removeRecursively();
    pflanzeSeite(0700);
    EXPECT_EQ(pdf::PruefbuchVorlage::rendere(vorlage, cache).at(0).png, rotesBild());
}

TEST_F(VorlagenCache, ArbeitsordnerNachProzessnummerWirdNichtBenutzt)
{
    // The name a rendering process would write its pages into, planted as a link to a folder of
    // the victim's: the pages must not land there.
    ordnerMitModus(cache, 0700);
    const QString opfer = ordner.wurzel() + QStringLiteral("/opfer");
    ordnerMitModus(opfer, 0700);
    // The test calls rendere in its own process, so getpid() gives the number that such a name
    // would contain.
    ASSERT_EQ(::symlink(n(opfer).constData(), n(seitenOrdner + QStringLiteral(".neu-%1").arg(::getpid())).constData()), 0);
    // The planted link must not prevent rendering either; the page is delivered and, as checked
    // below, its folder ends up at the usual place.
    ASSERT_EQ(pdf::PruefbuchVorlage::rendere(vorlage, cache).size(), 1u);
    EXPECT_TRUE(QDir(opfer).isEmpty());
    EXPECT_EQ(modusVon(seitenOrdner) & 07777, mode_t(0700));
}

} // namespace
