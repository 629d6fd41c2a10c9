/*
 * Runs the stores for inspection reports and inspection books through the same tests against real
 * files. Two traits structs hide how the document types differ, and a typed fixture supplies the
 * test folder and helpers. A test typically puts raw files in place or saves through the store,
 * waits for the asynchronous calls with synchron, and then compares the returned documents or the
 * folder's contents. Separate tests cover the cached folder path, the ordering of suggestions by
 * frequency and the rule for valid ids.
 */
#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/dokument_id.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

// What the store tests need to know about each kind of document.
struct ProtokollArt {
    using Ablage = ProtokollRepository;
    using Dokument = Pruefprotokoll;
    // Must be the folder the store itself uses, because the tests write and read files there
    // without going through the store.
    static QString ordner() { return QStringLiteral("protokolle"); }
    static QString golden() { return QStringLiteral("pruefprotokoll_voll.json"); }
    static Dokument voll() { return test::vollesProtokoll(); }
    // Builds a small document from the fields the tests vary; the rest keeps its defaults.
    static Dokument dokument(const QString &id, const Zeitpunkt &geaendert, const QString &betreiber = QString())
    {
        return Dokument{.id = id, .betreiberName = betreiber, .geaendertAm = geaendert};
    }
    // The operator's name is stored under a different member in each document type, so the shared
    // tests read it through this function.
    static QString betreiber(const Dokument &d) { return d.betreiberName; }
};

struct PruefbuchArt {
    using Ablage = PruefbuchRepository;
    using Dokument = Pruefbuch;
    static QString ordner() { return QStringLiteral("pruefungen"); }
    static QString golden() { return QStringLiteral("pruefbuch_voll.json"); }
    static Dokument voll() { return test::vollesPruefbuch(); }
    static Dokument dokument(const QString &id, const Zeitpunkt &geaendert, const QString &betreiber = QString())
    {
        return Dokument{.id = id, .betreiber = betreiber, .geaendertAm = geaendert};
    }
    static QString betreiber(const Dokument &d) { return d.betreiber; }
};

template <typename Art>
class DokumentAblageTest : public ::testing::Test {
protected:
    using Dokument = typename Art::Dokument;

    QString relativ(const QString &name) const { return Art::ordner() + u'/' + name; }
    // Writes the bytes straight to disk, which allows content the store would never produce, such
    // as truncated JSON.
    void lege(const QString &name, const QByteArray &inhalt) const { ordner.lege(relativ(name), inhalt); }
    QByteArray text(const Dokument &d) const { return json::dokumentText(d.toJson()); }
    // Hidden files are included so that a forgotten temporary file would show up. Subfolders are
    // not listed, and sorting by name makes the result comparable.
    QStringList dateien() const { return QDir(ordner.pfad(Art::ordner())).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QStringList ids(const std::vector<Dokument> &dokumente)
    {
        QStringList ergebnis;
        for (const Dokument &d : dokumente)
            ergebnis << d.id;
        return ergebnis;
    }

    // GoogleTest creates a new fixture object for each test, so each one starts with its own
    // folder.
    test::TestOrdner ordner;
};

using Arten = ::testing::Types<ProtokollArt, PruefbuchArt>;
// Each TYPED_TEST below is compiled and run once per listed type. The fixture is a dependent base
// class there, which is why its members need the this-> prefix.
TYPED_TEST_SUITE(DokumentAblageTest, Arten);

TYPED_TEST(DokumentAblageTest, AlleListetNurLesbareDokumenteNeuesteZuerst)
{
    using Art = TypeParam;
    // The two readable documents are an hour apart. The later one, dok_D, has to come first in the
    // list.
    const auto zehn = Art::dokument(QStringLiteral("dok_a"), Zeitpunkt::lokal(2024, 5, 17, 10));
    const auto elf = Art::dokument(QStringLiteral("dok_D"), Zeitpunkt::lokal(2024, 5, 17, 11));
    const QByteArray gueltig = this->text(zehn);
    // Well-formed JSON whose id is not usable as a file name. Being the newest by an hour, it
    // would head the list if it were let through.
    const QByteArray schiefeId = this->text(Art::dokument(QStringLiteral("../x"), Zeitpunkt::lokal(2024, 5, 17, 12)));
    // Nesting this deep could exhaust the stack of a recursive parser. It is used twice, once as
    // the whole file and once inside a field of an otherwise plausible document, and must cost
    // only that file.
    const QByteArray tief(200'000, '[');

    // The id inside the file counts, not the file name.
    this->lege(QStringLiteral("a.json"), gueltig);
    // The extension is matched without regard to case, so this file belongs in the result.
    this->lege(QStringLiteral("D.JSON"), this->text(elf));
    this->lege(QStringLiteral("b.json"), gueltig.left(gueltig.size() / 2));
    // This file and the next hold valid documents, so nothing but their names can keep them out of
    // the list.
    this->lege(QStringLiteral("c.json.tmp"), this->text(Art::dokument(QStringLiteral("tmp"), Zeitpunkt::jetzt())));
    this->lege(QStringLiteral("notes.txt"), this->text(Art::dokument(QStringLiteral("txt"), Zeitpunkt::jetzt())));
    this->lege(QStringLiteral("e.json"), schiefeId);
    this->lege(QStringLiteral("f.json"), tief + QByteArray(200'000, ']'));
    this->lege(QStringLiteral("g.json"), R"({"id":"tief","zu_pruefen":)" + tief + QByteArray(200'000, ']') + "}");
    // Id and times are readable here; an object where zu_pruefen needs a list is enough to drop
    // the document.
    this->lege(
        QStringLiteral("h.json"),
        R"({"id":"typ","erstellt_am":"2024-05-17T08:00:00.000","geaendert_am":"2024-05-17T08:00:00.000","zu_pruefen":{}})");
    this->lege(QStringLiteral("i.json"), QByteArray());
    this->lege(QStringLiteral("j.json"), "[1,2]");
    this->lege(QStringLiteral("k.json"), "null");
    // The bytes ff and fe never occur in valid UTF-8.
    this->lege(QStringLiteral("l.json"), QByteArray("{\"id\":\"utf\",\"betreiber\":\"\xff\xfe\"}"));
    // The length is passed explicitly because the data starts with a zero byte. Without it the
    // array would end there and repeat the empty-file case.
    this->lege(QStringLiteral("m.json"), QByteArray("\x00\x01{\x02", 4));
    // A folder whose name ends in .json must not be taken for a document.
    QDir().mkpath(this->ordner.pfad(this->relativ(QStringLiteral("ordner.json"))));

    typename Art::Ablage ablage;
    const auto alle = synchron(ablage.alle());
    EXPECT_EQ(this->ids(alle), (QStringList{QStringLiteral("dok_D"), QStringLiteral("dok_a")}));
    // Stops the test before alle[1] is accessed if the list is too short.
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[1], zehn);
    // Nothing was repaired or removed on the way.
    EXPECT_EQ(this->ordner.lies(this->relativ(QStringLiteral("e.json"))), schiefeId);
}

TYPED_TEST(DokumentAblageTest, SpeichernLegtNurDieIdDateiAnMitDemDateiformat)
{
    using Art = TypeParam;
    typename Art::Ablage ablage;
    const auto dokument = Art::voll();
    synchron(ablage.speichern(dokument));

    // Comparing the whole listing also shows that saving leaves no temporary file behind.
    EXPECT_EQ(this->dateien(), QStringList{dokument.id + QStringLiteral(".json")});
    EXPECT_EQ(test::alsText(this->ordner.lies(this->relativ(dokument.id + QStringLiteral(".json")))),
              test::alsText(test::golden(Art::golden())));
    EXPECT_EQ(synchron(ablage.alle()), std::vector{dokument});
}

TYPED_TEST(DokumentAblageTest, UeberlappendeSpeicherungenEndenMitDerLetzten)
{
    using Art = TypeParam;
    typename Art::Ablage ablage;
    const Zeitpunkt zeit = Zeitpunkt::lokal(2024, 5, 17, 10);
    // A QCoro::Task starts running as soon as it is created, so collecting the tasks without
    // waiting lets the twelve saves overlap.
    std::vector<QCoro::Task<void>> laufend;
    // Id and time are the same in all twelve, so only the order of the calls can decide which
    // state wins. The texts run from "Stand 0" to "Stand 11".
    for (int i = 0; i < 12; ++i)
        laufend.push_back(ablage.speichern(Art::dokument(QStringLiteral("dok"), zeit, QStringLiteral("Stand %1").arg(i))));
    // Tasks can only be moved, not copied, hence the reference and the std::move.
    for (auto &task : laufend)
        synchron(std::move(task));

    EXPECT_EQ(this->dateien(), QStringList{QStringLiteral("dok.json")});
    const auto alle = synchron(ablage.alle());
    ASSERT_EQ(alle.size(), 1u);
    EXPECT_EQ(Art::betreiber(alle[0]), QStringLiteral("Stand 11"));
}

TYPED_TEST(DokumentAblageTest, UngueltigeIdWirdNichtGespeichertUndNichtGeloescht)
{
    using Art = TypeParam;
    // Bait for ids that leave their folder: "../x" would resolve to x.json beside the document
    // folder, and an empty id would turn fotos/<id> into the folder holding all photos.
    this->ordner.lege(QStringLiteral("fotos/bleibt/offen/a.jpg"), "jpg");
    this->ordner.lege(QStringLiteral("x.json"), "bleibt");
    typename Art::Ablage ablage;

    // The last id has 65 characters, one more than allowed.
    for (const QString &id : {QStringLiteral("../x"), QStringLiteral(".."), QString(), QStringLiteral("a b"),
                              QStringLiteral("a/b"), QString(65, u'a')}) {
        SCOPED_TRACE(id.toStdString());
        // Both calls must refuse the id with the dedicated exception type, so that a caller can
        // tell it from a file error.
        EXPECT_THROW(synchron(ablage.speichern(Art::dokument(id, Zeitpunkt::jetzt()))), UngueltigeIdFehler);
        EXPECT_THROW(synchron(ablage.loeschen(id)), UngueltigeIdFehler);
    }
    EXPECT_TRUE(this->dateien().isEmpty());
    EXPECT_EQ(this->ordner.lies(QStringLiteral("x.json")), QByteArray("bleibt"));
    EXPECT_TRUE(QFileInfo::exists(this->ordner.pfad(QStringLiteral("fotos/bleibt/offen/a.jpg"))));
}

TYPED_TEST(DokumentAblageTest, LoeschenEntferntDateiUndFotoordnerNichtAberSignaturen)
{
    using Art = TypeParam;
    typename Art::Ablage ablage;
    synchron(ablage.speichern(Art::dokument(QStringLiteral("weg"), Zeitpunkt::jetzt())));
    // Lays out photos in all three subfolders used here for the document, one photo of another
    // document, and the signatures, which belong to no single document.
    for (const char *datei : {"fotos/weg/offen/typenschild_1.jpg", "fotos/weg/ausgewertet/typenschild_0.jpg",
                              "fotos/weg/anlagen/a1.png", "fotos/weg/anlagen/unterschrift_kunde.png",
                              "fotos/andere/anlagen/a2.png", "signaturen/monteur.png", "signaturen/stempel.png"})
        this->ordner.lege(QString::fromUtf8(datei), "bild");
    this->lege(QStringLiteral("weg.json.tmp"), "halb");

    synchron(ablage.loeschen(QStringLiteral("weg")));

    // Only the file named exactly after the id is deleted; the temporary file with the same stem
    // stays.
    EXPECT_EQ(this->dateien(), QStringList{QStringLiteral("weg.json.tmp")});
    EXPECT_FALSE(QFileInfo::exists(this->ordner.pfad(QStringLiteral("fotos/weg"))));
    for (const char *bleibt : {"fotos/andere/anlagen/a2.png", "signaturen/monteur.png", "signaturen/stempel.png"})
        EXPECT_TRUE(QFileInfo::exists(this->ordner.pfad(QString::fromUtf8(bleibt)))) << bleibt;

    // Nothing there any more: still a success.
    EXPECT_NO_THROW(synchron(ablage.loeschen(QStringLiteral("weg"))));
    // An id that was never saved is no error either, so deleting can be repeated without checking
    // first.
    EXPECT_NO_THROW(synchron(ablage.loeschen(QStringLiteral("nie_da"))));
}

TEST(PruefbuchRepository, PfadIstDerAngelegteOrdner)
{
    test::TestOrdner ordner;
    PruefbuchRepository ablage;
    // The call does more than return a path: it also creates the folder, as the check for a
    // directory below shows.
    const QString pfad = synchron(ablage.pfad());
    EXPECT_EQ(pfad, ordner.pfad(QStringLiteral("pruefungen")));
    EXPECT_TRUE(QFileInfo(pfad).isDir());

    // Kept for the life of the store: not looked up or created again.
    ASSERT_TRUE(QDir(pfad).removeRecursively());
    // Together with the removed folder, this makes a second lookup visible. With the remembered
    // data folder forgotten and the variable pointing to "Anderswo", a store that asked again
    // would return another path or create a folder.
    Datenordner::vergessen();
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(ordner.wurzel() + QStringLiteral("/Anderswo")));
    EXPECT_EQ(synchron(ablage.pfad()), pfad);
    EXPECT_EQ(synchron(ablage.pfad()), pfad);
    EXPECT_FALSE(QFileInfo::exists(pfad));
    EXPECT_FALSE(QFileInfo::exists(ordner.wurzel() + QStringLiteral("/Anderswo")));
}

TEST(PruefbuchRepository, NachHaeufigkeit)
{
    struct Fall {
        QStringList texte;
        QStringList erwartet;
    };
    // Texts are trimmed, blanks dropped and the rest sorted by falling count. In the first case
    // "Müller" and "Schmidt" occur twice, "Abel" and "müller" once. Spellings that differ in case
    // are counted separately, and the lower-case form only settles ties, so "Abel" precedes
    // "müller". In the second case three differently padded forms merge into one "Hörmann" with a
    // count of three.
    const Fall faelle[] = {
        {{QStringLiteral("Müller"), QStringLiteral("Schmidt"), QStringLiteral(" "), QStringLiteral("müller"),
          QStringLiteral("Müller"), QStringLiteral("Schmidt"), QStringLiteral("Abel")},
         {QStringLiteral("Müller"), QStringLiteral("Schmidt"), QStringLiteral("Abel"), QStringLiteral("müller")}},
        {{QStringLiteral(" Hörmann "), QStringLiteral("Teckentrup"), QStringLiteral("Hörmann"), QStringLiteral("\tHörmann\n")},
         {QStringLiteral("Hörmann"), QStringLiteral("Teckentrup")}},
        // Equal counts: lower-case forms by code unit, not by the locale's alphabet.
        {{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Äpfel"), QStringLiteral("zange")},
         {QStringLiteral("alpha"), QStringLiteral("zange"), QStringLiteral("Zeta"), QStringLiteral("Äpfel")}},
        {{QString(), QStringLiteral("  "), QStringLiteral("\t\n")}, {}},
        {{}, {}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(PruefbuchRepository::nachHaeufigkeit(f.texte), f.erwartet) << f.texte.join(u'|').toStdString();
}

TEST(DokumentId, NurNamenstauglicheIds)
{
    // Allowed are ASCII letters, digits, hyphen and underscore, up to 64 characters; a lone hyphen
    // is enough.
    const QString gueltig[] = {QStringLiteral("lx3k9a2b1c"),   QStringLiteral("vorlage"), QStringLiteral("A-z_09"),
                               QStringLiteral("lx3k9a2b1c12"), QString(64, u'x'),         QStringLiteral("-")};
    for (const QString &id : gueltig)
        EXPECT_TRUE(istGueltigeId(id)) << id.toStdString();
    // Excluding the dot rules out "..", and also an id that already carries an extension.
    // Separators for both path styles, the drive colon, blanks, line breaks and letters beyond
    // ASCII are refused as well.
    const QString ungueltig[] = {QString(),
                                 QString(65, u'x'),
                                 QStringLiteral("."),
                                 QStringLiteral(".."),
                                 QStringLiteral("../x"),
                                 QStringLiteral("a/b"),
                                 QStringLiteral("a\\b"),
                                 QStringLiteral("a b"),
                                 QStringLiteral("ä"),
                                 QStringLiteral("a.json"),
                                 QStringLiteral("C:"),
                                 QStringLiteral("a\nb")};
    for (const QString &id : ungueltig)
        EXPECT_FALSE(istGueltigeId(id)) << id.toStdString();
    // Generated ids have to satisfy the same rule, otherwise a new document could not be saved.
    EXPECT_TRUE(istGueltigeId(neueId()));
}

} // namespace
