// The listing index: whatever happened to the documents or to the index itself, the listing is
// exactly what reading every file gives, and unchanged files are not read again.

#include "beispiel_dokumente.h"
#include "fremder_benutzer.h"
#include "listen_vergleich.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/dokument_liste.h"
#include "data/listen_index.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

QStringList ids(const std::vector<DokumentEintrag> &liste)
{
    QStringList ergebnis;
    for (const DokumentEintrag &e : liste)
        ergebnis << e.id;
    return ergebnis;
}

Zeitpunkt um(int stunde)
{
    return Zeitpunkt::lokal(2024, 5, 6, stunde, 0, 0);
}

Pruefprotokoll bericht(const QString &id, int stunde, const QString &betreiber)
{
    Pruefprotokoll p{.id = id, .betreiberName = betreiber};
    p.hersteller = QStringLiteral("Hörmann");
    p.antriebHersteller = QStringLiteral(" Marantec ");
    p.pruefer = QStringLiteral("Jonas Brenner");
    p.erstelltAm = um(stunde - 1);
    p.geaendertAm = um(stunde);
    return p;
}

Pruefbuch logbuch(const QString &id, int stunde, const QString &betreiber)
{
    Pruefbuch b{.id = id, .betreiber = betreiber};
    b.anlage.typ = QStringLiteral("SPU F42");
    b.anlage.antrieb.hersteller = QStringLiteral("Hörmann");
    b.pruefnachweise = {Pruefnachweis{.datum = um(3), .pruefer = QStringLiteral("Ada Kurz")},
                        Pruefnachweis{.datum = um(4), .pruefer = QStringLiteral(" Jonas Brenner")}};
    b.gruppeId = QStringLiteral("serie_7");
    b.gruppeName = QString();
    b.erstelltAm = um(stunde - 2);
    b.geaendertAm = um(stunde);
    return b;
}

// Sets a file's modification time to the nanosecond, as a sync or an archive that keeps the
// sender's times does.
void setzeAenderungszeit(const QString &pfad, timespec zeit)
{
    // Access and modification time are set alike. The status change time cannot be chosen this
    // way: the call itself moves it to the present, so a file with a backdated modification time
    // still carries a trace of the change.
    const timespec zeiten[2] = {zeit, zeit};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0), 0);
}

// The keyword struct is needed because the function stat hides the type of the same name. If the
// call fails, the test is marked as failed and a zeroed struct comes back.
struct ::stat standVon(const QString &pfad)
{
    struct ::stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(pfad).constData(), &st), 0);
    return st;
}

class ListenIndexTest : public ::testing::Test {
protected:
    test::TestOrdner ordner;

    // Two reports and two logbooks with interleaved change hours: p2 at 12, b1 at 11, p1 at 10, b2
    // at 9. Newest first this gives p2, b1, p1, b2, an order that appending one store to the other
    // cannot produce, so the listing has to merge them by time.
    void SetUp() override
    {
        synchron(ProtokollRepository().speichern(bericht(QStringLiteral("p1"), 10, QStringLiteral("Möbelhaus Kranz GmbH"))));
        synchron(ProtokollRepository().speichern(bericht(QStringLiteral("p2"), 12, QStringLiteral("Stadtwerke Telgte"))));
        synchron(PruefbuchRepository().speichern(logbuch(QStringLiteral("b1"), 11, QStringLiteral("Autohaus Brüggemann"))));
        synchron(PruefbuchRepository().speichern(logbuch(QStringLiteral("b2"), 9, QStringLiteral("Möbelhaus Kranz GmbH"))));
    }

    QString protokolle() const { return ordner.pfad(QStringLiteral("protokolle")); }
    QString pruefungen() const { return ordner.pfad(QStringLiteral("pruefungen")); }
    QString indexVon(const QString &ablage) const { return ListenIndex::dateiFuer(ablage); }

    // ASSERT leaves only the function it stands in, so a failure here marks the test as failed
    // while the caller runs on.
    static void indexAltern(const QString &ablage) { ASSERT_TRUE(test::indexAltern(ablage)) << qPrintable(ablage); }

    // Has a listing write both indexes and then ages them. Without the ageing, the listing would
    // distrust the fresh entries and read their files anyway, so a change would be found even if
    // comparing the stands did not work.
    void warmerIndex() const
    {
        ASSERT_EQ(synchron(DokumentListe::eintraege()), test::jedeDateiGelesen());
        indexAltern(protokolle());
        indexAltern(pruefungen());
    }
};

// A change behind the index's back, as another device, a restore or a damaged disk makes it.
struct Aenderung {
    const char *name;
    std::function<void(const test::TestOrdner &)> machen;
    QStringList ids; // what the listing must show afterwards
};

// Named in test output by its case, not by its bytes.
void PrintTo(const Aenderung &aenderung, std::ostream *aus)
{
    *aus << aenderung.name;
}

class ListenIndexAenderung : public ListenIndexTest, public ::testing::WithParamInterface<Aenderung> {};

// Each case starts from a fresh folder with an aged index. The listing is compared with a full
// read and also with fixed ids, because a fault in the repositories' own reading could alter both
// sides of the first comparison alike.
TEST_P(ListenIndexAenderung, ListeGleichtDemLesenJederDatei)
{
    warmerIndex();
    GetParam().machen(ordner);
    const std::vector<DokumentEintrag> liste = synchron(DokumentListe::eintraege());
    EXPECT_EQ(liste, test::jedeDateiGelesen());
    EXPECT_EQ(ids(liste), GetParam().ids);
    // The index written on the way holds the same: a second listing gives it again.
    EXPECT_EQ(synchron(DokumentListe::eintraege()), liste);
}

const QString p1 = QStringLiteral("protokolle/p1.json");

INSTANTIATE_TEST_SUITE_P(
    Faelle, ListenIndexAenderung,
    ::testing::Values(Aenderung{"SyncMitAelteremAenderungsdatum",
                                [](const test::TestOrdner &o) {
                                    // Another device's version arrives by rename and keeps its older time.
                                    timespec vorher = standVon(o.pfad(p1)).st_mtim;
                                    vorher.tv_sec -= 86400;
                                    Pruefprotokoll neu =
                                        bericht(QStringLiteral("p1"), 10, QStringLiteral("Möbelhaus Franz GmbH"));
                                    o.lege(p1 + QStringLiteral(".tmp"), json::dokumentText(neu.toJson()));
                                    setzeAenderungszeit(o.pfad(p1 + QStringLiteral(".tmp")), vorher);
                                    ASSERT_EQ(::rename(QFile::encodeName(o.pfad(p1 + QStringLiteral(".tmp"))).constData(),
                                                       QFile::encodeName(o.pfad(p1)).constData()),
                                              0);
                                },
                                QStringList{"p2", "b1", "p1", "b2"}},
                      Aenderung{"GleicheGroesseUndZeitAmPlatzErsetzt",
                                [](const test::TestOrdner &o) {
                                    // As restoring an archive does: same file, same size, same modification time.
                                    const struct ::stat vorher = standVon(o.pfad(p1));
                                    QByteArray text = o.lies(p1);
                                    text.replace("Kranz", "Franz");
                                    QFile f(o.pfad(p1));
                                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                    ASSERT_EQ(f.write(text), text.size());
                                    f.close();
                                    setzeAenderungszeit(o.pfad(p1), vorher.st_mtim);
                                    const struct ::stat nachher = standVon(o.pfad(p1));
                                    ASSERT_EQ(nachher.st_ino, vorher.st_ino);
                                    ASSERT_EQ(nachher.st_size, vorher.st_size);
                                    ASSERT_EQ(nachher.st_mtim.tv_sec, vorher.st_mtim.tv_sec);
                                    ASSERT_EQ(nachher.st_mtim.tv_nsec, vorher.st_mtim.tv_nsec);
                                },
                                QStringList{"p2", "b1", "p1", "b2"}},
                      Aenderung{"Geloescht", [](const test::TestOrdner &o) { ASSERT_TRUE(QFile::remove(o.pfad(p1))); },
                                QStringList{"p2", "b1", "b2"}},
                      Aenderung{"Beschaedigt",
                                [](const test::TestOrdner &o) {
                                    const QByteArray text = o.lies(p1);
                                    o.lege(p1, text.left(text.size() / 2));
                                },
                                QStringList{"p2", "b1", "b2"}},
                      Aenderung{"UngueltigeId",
                                [](const test::TestOrdner &o) {
                                    o.lege(QStringLiteral("pruefungen/fremd.json"),
                                           json::dokumentText(
                                               logbuch(QStringLiteral("../fremd"), 13, QStringLiteral("X")).toJson()));
                                },
                                QStringList{"p2", "b1", "p1", "b2"}},
                      Aenderung{"NeuHinzu",
                                [](const test::TestOrdner &o) {
                                    o.lege(QStringLiteral("pruefungen/b3.json"),
                                           json::dokumentText(logbuch(QStringLiteral("b3"), 13, QStringLiteral("Neu")).toJson()));
                                },
                                QStringList{"b3", "p2", "b1", "p1", "b2"}},
                      Aenderung{"IndexAbgeschnitten",
                                [](const test::TestOrdner &o) {
                                    // A crash while the index was written, had it been written in place.
                                    QFile f(ListenIndex::dateiFuer(o.pfad(QStringLiteral("protokolle"))));
                                    ASSERT_TRUE(f.resize(f.size() / 2));
                                    ASSERT_TRUE(QFile::remove(o.pfad(p1)));
                                },
                                QStringList{"p2", "b1", "b2"}},
                      Aenderung{"IndexEinBitGekippt",
                                [](const test::TestOrdner &o) {
                                    QFile f(ListenIndex::dateiFuer(o.pfad(QStringLiteral("pruefungen"))));
                                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                    QByteArray bytes = f.readAll();
                                    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
                                    f.seek(0);
                                    f.write(bytes);
                                },
                                QStringList{"p2", "b1", "p1", "b2"}},
                      Aenderung{"IndexLeer",
                                [](const test::TestOrdner &o) {
                                    QFile f(ListenIndex::dateiFuer(o.pfad(QStringLiteral("protokolle"))));
                                    ASSERT_TRUE(f.resize(0));
                                },
                                QStringList{"p2", "b1", "p1", "b2"}},
                      Aenderung{"IndexEinesAnderenOrdners",
                                [](const test::TestOrdner &o) {
                                    // The reports' index under the logbooks' name: its entries must not show.
                                    const QString ziel = ListenIndex::dateiFuer(o.pfad(QStringLiteral("pruefungen")));
                                    ASSERT_TRUE(QFile::remove(ziel));
                                    ASSERT_TRUE(QFile::copy(ListenIndex::dateiFuer(o.pfad(QStringLiteral("protokolle"))), ziel));
                                },
                                QStringList{"p2", "b1", "p1", "b2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The counting reader shows which files a listing opened.
std::atomic<int> gelesen{0};
// Counts before it parses, so a file that turns out unreadable counts as opened too. It reads the
// JSON as a report and therefore fits only the protokolle folder.
std::optional<DokumentEintrag> zaehlendLesen(const QString &pfad)
{
    ++gelesen;
    const std::optional<Json> json = dokument_ablage::leseObjekt(pfad);
    if (!json)
        return std::nullopt;
    DokumentEintrag e = DokumentEintrag::aus(Pruefprotokoll::fromJson(*json));
    e.datei = QFileInfo(pfad).fileName();
    return e;
}

TEST_F(ListenIndexTest, LiestNurWasSichGeaendertHat)
{
    gelesen = 0;
    const std::vector<DokumentEintrag> erste = ListenIndex::eintraege(protokolle(), &zaehlendLesen);
    EXPECT_EQ(gelesen, 2);
    // The index gives entries in the order of file names, not of time: p2 changed later, at 12
    // against 10, and still comes second. The order by time appears only in DokumentListe.
    EXPECT_EQ(ids(erste), (QStringList{"p1", "p2"}));

    // Just written: the clock's coarseness leaves room for another change under the same stand.
    gelesen = 0;
    EXPECT_EQ(ListenIndex::eintraege(protokolle(), &zaehlendLesen), erste);
    EXPECT_EQ(gelesen, 2);

    indexAltern(protokolle());
    gelesen = 0;
    EXPECT_EQ(ListenIndex::eintraege(protokolle(), &zaehlendLesen), erste);
    EXPECT_EQ(gelesen, 0);

    // Aged again so that p1 counts as settled whatever the listing above did to the index. The
    // index now looks newer than the save that follows, so only the changed stand of p2 can reveal
    // it: one file read, not two and not none.
    indexAltern(protokolle());
    synchron(ProtokollRepository().speichern(bericht(QStringLiteral("p2"), 14, QStringLiteral("Greven"))));
    gelesen = 0;
    const std::vector<DokumentEintrag> danach = ListenIndex::eintraege(protokolle(), &zaehlendLesen);
    EXPECT_EQ(gelesen, 1);
    ASSERT_EQ(danach.size(), 2u);
    EXPECT_EQ(danach[1].betreiber, QStringLiteral("Greven"));
}

// A logbook at the limit of inspections, and one beyond it (listed as damaged), are both kept
// in an index that reads back: otherwise every listing would read every file again.
TEST_F(ListenIndexTest, PruefbuecherAnDerGrenzeBleibenImIndex)
{
    for (const int anzahl : {500, 501}) {
        Json eintraege = Json::array();
        for (int i = 0; i < anzahl; ++i)
            eintraege.push_back(Pruefnachweis{.datum = um(3), .pruefer = QStringLiteral("Prüfer %1").arg(i)}.toJson());
        Json buch = logbuch(QStringLiteral("b%1").arg(anzahl), 13, QStringLiteral("Groß")).toJson();
        buch["pruefnachweise"] = eintraege;
        ordner.lege(QStringLiteral("pruefungen/b%1.json").arg(anzahl), json::dokumentText(buch));
    }
    const std::vector<DokumentEintrag> liste = synchron(DokumentListe::eintraege());
    ASSERT_EQ(liste.size(), 6u);

    QFile index(indexVon(pruefungen()));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const std::optional<ListenIndex::Inhalt> inhalt = ListenIndex::dekodieren(index.readAll(), pruefungen());
    ASSERT_TRUE(inhalt);
    ASSERT_EQ(inhalt->eintraege.size(), 4u);
    const auto anDerGrenze = std::find_if(inhalt->eintraege.begin(), inhalt->eintraege.end(),
                                          [](const DokumentEintrag &e) { return e.id == QStringLiteral("b500"); });
    ASSERT_NE(anDerGrenze, inhalt->eintraege.end());
    EXPECT_EQ(anDerGrenze->pruefer.size(), 500);
}

TEST_F(ListenIndexTest, IndexLiegtAusserhalbDesDatenordnersJeAblageEigen)
{
    synchron(DokumentListe::eintraege());
    const QString pIndex = indexVon(protokolle());
    const QString bIndex = indexVon(pruefungen());
    EXPECT_NE(pIndex, bIndex);
    EXPECT_TRUE(QFile::exists(pIndex));
    EXPECT_TRUE(QFile::exists(bIndex));
    EXPECT_FALSE(pIndex.startsWith(ordner.dokumente()));
    EXPECT_EQ(QFile::permissions(pIndex) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // Nor can anyone else enter the folder that holds it.
    EXPECT_EQ(
        QFile::permissions(QFileInfo(pIndex).absolutePath())
            & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther | QFile::WriteGroup | QFile::ExeOther | QFile::ExeGroup),
        QFile::Permissions());
    QStringList imDatenordner;
    for (QDirIterator it(ordner.daten(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        imDatenordner << QDir(ordner.daten()).relativeFilePath(it.next());
    imDatenordner.sort();
    EXPECT_EQ(imDatenordner,
              (QStringList{"protokolle/p1.json", "protokolle/p2.json", "pruefungen/b1.json", "pruefungen/b2.json"}));

    // Another data folder at the same temporary folder gets an index of its own.
    EXPECT_NE(ListenIndex::dateiFuer(ordner.wurzel() + QStringLiteral("/Anders/OstrelPruefbuch/protokolle")), pIndex);
}

TEST_F(ListenIndexTest, KodierenUndDekodierenGebenDasGleiche)
{
    DokumentEintrag voll = DokumentEintrag::aus(test::vollesPruefbuch());
    voll.datei = QStringLiteral("voll.json");
    DokumentEintrag leer = DokumentEintrag::aus(Pruefprotokoll{.id = QStringLiteral("leer")});
    leer.datei = QStringLiteral("leer.json");
    leer.geaendertAm = Zeitpunkt();
    leer.erstelltAm = test::utc(2024, 2, 29, 23, 59, 59, 999);
    // eintrag is a position in eintraege, so 0 means leer and 1 means voll; a place without one
    // stands for a file that gave no document. The entries also cover an empty time and the last
    // millisecond of a leap day.
    const ListenIndex::Inhalt inhalt{
        .ordner = protokolle(),
        .gesehenNs = 1'715'000'000'123'456'789,
        .plaetze = {{.name = QStringLiteral("kaputt.json"), .stand = {1, 2, 3, 4}, .eintrag = std::nullopt},
                    {.name = QStringLiteral("leer.json"), .stand = {5, 6, 7, 8}, .eintrag = 0},
                    {.name = QStringLiteral("voll.json"), .stand = {9, 10, 11, 12}, .eintrag = 1}},
        .eintraege = {leer, voll},
    };
    const QByteArray bytes = ListenIndex::kodieren(inhalt);
    EXPECT_EQ(ListenIndex::dekodieren(bytes, protokolle()), inhalt);
    // Decoding accepts only the folder the index was made for and exactly its bytes: one byte
    // missing or one too many is enough to reject it.
    EXPECT_FALSE(ListenIndex::dekodieren(bytes, pruefungen()));
    EXPECT_FALSE(ListenIndex::dekodieren(bytes.left(bytes.size() - 1), protokolle()));
    EXPECT_FALSE(ListenIndex::dekodieren(bytes + 'x', protokolle()));
}

TEST_F(ListenIndexTest, VorausGelesenesDientNurDerErstenListe)
{
    DokumentListe::vorauslesen();
    // This first listing may use what was read ahead. If the next one did so too, p3, saved in
    // between, would be missing from it.
    EXPECT_EQ(synchron(DokumentListe::eintraege()), test::jedeDateiGelesen());
    // Saved after the start's listing: every later listing reads again.
    synchron(ProtokollRepository().speichern(bericht(QStringLiteral("p3"), 15, QStringLiteral("Greven"))));
    const std::vector<DokumentEintrag> danach = synchron(DokumentListe::eintraege());
    EXPECT_EQ(danach, test::jedeDateiGelesen());
    EXPECT_TRUE(ids(danach).contains(QStringLiteral("p3")));
}

TEST_F(ListenIndexTest, FindenFindetAuchUnterFremdemDateinamen)
{
    // Ids are not compared with file names: the listing tells which file holds the id.
    ordner.lege(QStringLiteral("pruefungen/anders.json"),
                json::dokumentText(logbuch(QStringLiteral("b9"), 15, QStringLiteral("Weitweg")).toJson()));
    for (int mal = 0; mal < 2; ++mal) {
        const auto dokument = synchron(DokumentListe::finden(QStringLiteral("b9")));
        ASSERT_TRUE(dokument);
        // std::get throws if the variant holds a report, so this also checks the kind of document
        // found.
        EXPECT_EQ(std::get<Pruefbuch>(*dokument).betreiber, QStringLiteral("Weitweg"));
    }
    EXPECT_FALSE(synchron(DokumentListe::finden(QStringLiteral("b8"))));
}

// What another local user can put where the index lives, before the victim lists.
class ListenIndexAngriff : public ListenIndexTest {
protected:
    QString indexOrdner() const { return QFileInfo(indexVon(protokolle())).absolutePath(); }

    // The index folder as the program makes it, before anyone plants a name in it.
    void privaterIndexOrdner() const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(indexOrdner()).absolutePath()));
        ASSERT_EQ(::mkdir(QFile::encodeName(indexOrdner()).constData(), 0700), 0) << qPrintable(indexOrdner());
    }

    // A listing that answers within a generous limit. Should it hang on a planted name, the
    // name is opened for writing once, which frees a reader stuck on a FIFO, and the test fails
    // instead of blocking the run.
    std::vector<DokumentEintrag> listeMitFrist(const QString &fifo = QString()) const
    {
        auto liste = std::async(std::launch::async, [] { return synchron(DokumentListe::eintraege()); });
        if (liste.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "Die Liste antwortet nicht.";
            if (!fifo.isEmpty()) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        return liste.get();
    }

    // An index that knows every report as it stands now, with invented operators, trusted for an
    // hour: a listing that reads it shows the invention.
    QByteArray gefaelschterIndex() const
    {
        ListenIndex::Inhalt inhalt{.ordner = protokolle(), .gesehenNs = 0, .plaetze = {}, .eintraege = {}};
        qint64 neuestes = 0;
        for (const auto &[name, stand] : ListenIndex::dokumentDateien(protokolle())) {
            DokumentEintrag e = DokumentEintrag::aus(bericht(QFileInfo(name).baseName(), 10, QStringLiteral("Erfunden AG")));
            e.datei = name;
            inhalt.plaetze.push_back({.name = name, .stand = stand, .eintrag = inhalt.eintraege.size()});
            inhalt.eintraege.push_back(std::move(e));
            neuestes = std::max({neuestes, stand.geaendertNs, stand.statusNs});
        }
        inhalt.gesehenNs = neuestes + 3600LL * 1'000'000'000;
        return ListenIndex::kodieren(inhalt);
    }

    static void lege(const QString &pfad, const QByteArray &inhalt)
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(pfad);
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }

    static QByteArray lies(const QString &pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList betreiber(const std::vector<DokumentEintrag> &liste)
    {
        QStringList namen;
        for (const DokumentEintrag &e : liste)
            namen << e.betreiber;
        return namen;
    }
};

TEST_F(ListenIndexAngriff, GepflanzteVerknuepfungenWerdenErsetztNichtBeschrieben)
{
    // The victim's own file, which the links point at: a listing that writes through a link
    // would overwrite it with the index.
    const QString opfer = ordner.wurzel() + QStringLiteral("/notiz.txt");
    lege(opfer, "Meine Notiz\n");
    privaterIndexOrdner();
    const QString index = indexVon(protokolle());
    for (const QString &name : {index, index + QStringLiteral(".tmp")})
        ASSERT_EQ(::symlink(QFile::encodeName(opfer).constData(), QFile::encodeName(name).constData()), 0);

    EXPECT_EQ(listeMitFrist(), test::jedeDateiGelesen());
    EXPECT_EQ(lies(opfer), "Meine Notiz\n");
    // The index now stands in place of the link, a file of its own.
    EXPECT_FALSE(QFileInfo(index).isSymLink());
    EXPECT_TRUE(ListenIndex::dekodieren(lies(index), protokolle()));
}

TEST_F(ListenIndexAngriff, FifoAlsIndexBlockiertDieListeNicht)
{
    warmerIndex();
    const QString index = indexVon(protokolle());
    ASSERT_TRUE(QFile::remove(index));
    ASSERT_EQ(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);

    EXPECT_EQ(listeMitFrist(index), test::jedeDateiGelesen());
    EXPECT_EQ(listeMitFrist(index), test::jedeDateiGelesen());
}

TEST_F(ListenIndexAngriff, IndexInOffenemOrdnerWirdWederGelesenNochGeschrieben)
{
    const QByteArray falsch = gefaelschterIndex();
    // The forgery works where the folder is private: the listing trusts a cache it keeps itself.
    privaterIndexOrdner();
    lege(indexVon(protokolle()), falsch);
    ASSERT_TRUE(betreiber(synchron(DokumentListe::eintraege())).contains(QStringLiteral("Erfunden AG")));
    ASSERT_TRUE(QFile::remove(indexVon(pruefungen())));

    // In a folder others may write into, the same bytes are not believed, and the listing leaves
    // them alone rather than putting customers' names into that folder.
    for (const mode_t modus : {mode_t(0777), mode_t(0770), mode_t(0733)}) {
        SCOPED_TRACE(modus);
        ASSERT_EQ(::chmod(QFile::encodeName(indexOrdner()).constData(), modus), 0);
        lege(indexVon(protokolle()), falsch);
        const std::vector<DokumentEintrag> liste = listeMitFrist();
        EXPECT_EQ(liste, test::jedeDateiGelesen());
        EXPECT_FALSE(betreiber(liste).contains(QStringLiteral("Erfunden AG")));
        EXPECT_EQ(lies(indexVon(protokolle())), falsch);
        EXPECT_FALSE(QFile::exists(indexVon(pruefungen())));
    }
}

TEST_F(ListenIndexAngriff, IndexOrdnerAlsVerknuepfungWirdNichtBenutzt)
{
    // A link where the folder should be, to a folder of the victim's that looks private.
    const QString ziel = ordner.wurzel() + QStringLiteral("/anderswo");
    ASSERT_EQ(::mkdir(QFile::encodeName(ziel).constData(), 0700), 0);
    QDir().mkpath(QFileInfo(indexOrdner()).absolutePath());
    ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(indexOrdner()).constData()), 0);
    lege(ziel + u'/' + QFileInfo(indexVon(protokolle())).fileName(), gefaelschterIndex());

    const std::vector<DokumentEintrag> liste = listeMitFrist();
    EXPECT_EQ(liste, test::jedeDateiGelesen());
    EXPECT_FALSE(betreiber(liste).contains(QStringLiteral("Erfunden AG")));
    EXPECT_EQ(QDir(ziel).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ListenIndexAngriff, ZweiBenutzerDerAndereLegtDenIndexOrdnerAn)
{
    QString grund;
    const std::optional<test::FremderBenutzer> fremder = test::fremderBenutzer(grund);
    if (!fremder)
        GTEST_SKIP() << qPrintable(grund);
    // The temporary folder shared like /tmp; the other user makes the index folder first, with a
    // forged index in it, private to themselves as a careful program would.
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.wurzel()).constData(), 0711), 0);
    const QString temp = QFileInfo(indexOrdner()).absolutePath();
    QDir().mkpath(temp);
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
    const QByteArray ordnerName = QFile::encodeName(indexOrdner());
    const QByteArray indexName = QFile::encodeName(indexVon(protokolle()));
    const QByteArray falsch = gefaelschterIndex();
    ASSERT_TRUE(test::alsFremder(*fremder, [&] {
        if (::mkdir(ordnerName.constData(), 0700) != 0)
            return false;
        const int fd = ::open(indexName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const bool geschrieben = fd >= 0 && ::write(fd, falsch.constData(), size_t(falsch.size())) == falsch.size();
        return ::close(fd) == 0 && geschrieben;
    }));

    // Root may read anything: only the owner tells that the folder is not the victim's.
    const std::vector<DokumentEintrag> liste = listeMitFrist();
    EXPECT_EQ(liste, test::jedeDateiGelesen());
    EXPECT_FALSE(betreiber(liste).contains(QStringLiteral("Erfunden AG")));
    EXPECT_EQ(lies(indexVon(protokolle())), falsch);
    EXPECT_FALSE(QFile::exists(indexVon(pruefungen())));
}

} // namespace
