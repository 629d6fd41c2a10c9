// What a peer or a copied folder can plant in the data folder to reach beyond it: stored paths that
// name other documents' files, and links in place of photo folders, attachments and signatures.
// Nothing outside a document's own files may be deleted, and nothing is read through a link.

#include "pdf_werkzeuge.h"
#include "qt_ausgabe.h"
#include "sync_netz_hilfe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "data/unterschrift_repository.h"
#include "pdf/pruefprotokoll_pdf.h"
#include "sync/sync_client.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

QByteArray png(QColor farbe)
{
    QImage bild(120, 80, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

class VerknuepfungTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        synchron(Datenordner::basisordner());
        QDir().mkpath(draussen());
        schreibe(draussen() + q("/geheim.png"), png(Qt::red));
    }

    // A folder of the victim's beside the data folder, which no stored path may reach.
    QString draussen() const { return ordner.wurzel() + q("/draussen"); }

    static void schreibe(const QString &pfad, const QByteArray &inhalt)
    {
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }

    // A link at `relativ` below the data folder, its folders created.
    void verknuepfe(const QString &relativ, const QString &ziel) const
    {
        QDir().mkpath(QFileInfo(ordner.pfad(relativ)).absolutePath());
        ASSERT_TRUE(QFile::link(ziel, ordner.pfad(relativ))) << relativ.toStdString();
    }

    bool da(const QString &relativ) const
    {
        const QFileInfo info(ordner.pfad(relativ));
        return info.exists() || info.isSymLink();
    }

    TestOrdner ordner;
};

// A report's attachment list names files of other documents: removing those entries deletes none
// of them; only the report's own attachment goes.
TEST_F(VerknuepfungTest, AnlageEntfernenLoeschtNurDieEigeneAnlage)
{
    ordner.lege(q("protokolle/p2.json"), "{\"id\":\"p2\"}");
    ordner.lege(q("pruefungen/b1.json"), "{\"id\":\"b1\"}");
    ordner.lege(q("fotos/p2/anlagen/a2.png"), "fremd");
    ordner.lege(q("fotos/p1/offen/typenschild_1.jpg"), "wartend");
    ordner.lege(q("signaturen/monteur.png"), "unterschrift");
    ordner.lege(q("fotos/p1/anlagen/eigen.png"), "eigen");
    verknuepfe(q("fotos/p1/anlagen/verweis.png"), draussen() + q("/geheim.png"));
    verknuepfe(q("fotos/p3/anlagen"), ordner.pfad(q("fotos/p2/anlagen")));

    const QString bleiben[] = {q("protokolle/p2.json"),      q("pruefungen/b1.json"),
                               q("fotos/p2/anlagen/a2.png"), q("fotos/p1/offen/typenschild_1.jpg"),
                               q("signaturen/monteur.png"),  q("fotos/p1/anlagen/verweis.png")};
    FotoRepository fotos;
    for (const QString &pfad :
         {q("protokolle/p2.json"), q("pruefungen/b1.json"), q("fotos/p2/anlagen/a2.png"),
          q("fotos/p1/anlagen/../../p2/anlagen/a2.png"), q("fotos/p1/offen/typenschild_1.jpg"), q("signaturen/monteur.png"),
          ordner.pfad(q("protokolle/p2.json")), q("C:\\Users\\x\\Documents\\OstrelPruefbuch\\protokolle\\p2.json"),
          q("fotos/p1/anlagen"), q("fotos/p1/anlagen/verweis.png")}) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_NO_THROW(synchron(fotos.anlageLoeschen(q("p1"), pfad)));
        for (const QString &datei : bleiben)
            EXPECT_TRUE(da(datei)) << datei.toStdString();
    }
    // The own folder reached through a linked attachment folder of another document is not its own.
    EXPECT_NO_THROW(synchron(fotos.anlageLoeschen(q("p3"), q("fotos/p3/anlagen/a2.png"))));
    EXPECT_EQ(ordner.lies(q("fotos/p2/anlagen/a2.png")), "fremd");
    EXPECT_EQ(ordner.lies(q("fotos/p1/anlagen/verweis.png")), png(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(draussen() + q("/geheim.png")));

    synchron(fotos.anlageLoeschen(q("p1"), q("fotos/p1/anlagen/eigen.png")));
    EXPECT_FALSE(da(q("fotos/p1/anlagen/eigen.png")));
    EXPECT_THROW(synchron(fotos.anlageLoeschen(q("../p1"), q("fotos/p2/anlagen/a2.png"))), UngueltigeIdFehler);
}

// `ostrel loeschen` removes a document's photos; a link in the way is removed itself, and what it
// points to outside (or to the photos of every document) stays whole.
TEST_F(VerknuepfungTest, LoeschenFolgtKeinerVerknuepfung)
{
    struct Fall {
        const char *name;
        std::function<void()> pflanzen;
        QStringList bleiben;      // below the data folder
        QStringList verschwinden; // below the data folder
    };
    const QString fremdesFoto = draussen() + q("/fotos_anderswo/p1/anlagen/x.png");
    const Fall faelle[] = {
        {"Fotoordner ist eine Verknüpfung", [&] { verknuepfe(q("fotos/p1"), draussen()); }, {}, {q("fotos/p1")}},
        {"Anlagenordner ist eine Verknüpfung",
         [&] {
             ordner.lege(q("fotos/p1/offen/typenschild_1.jpg"), "x");
             verknuepfe(q("fotos/p1/anlagen"), draussen());
             verknuepfe(q("fotos/p1/bild.png"), draussen() + q("/geheim.png"));
         },
         {},
         {q("fotos/p1")}},
        {"Ordner aller Fotos ist eine Verknüpfung",
         [&] {
             schreibe(fremdesFoto, "fremd");
             verknuepfe(q("fotos"), draussen() + q("/fotos_anderswo"));
         },
         {q("fotos")},
         {}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(ordner.pfad(q("fotos"))).removeRecursively();
        QFile::remove(ordner.pfad(q("fotos")));
        synchron(ProtokollRepository().speichern(Pruefprotokoll{.id = q("p1")}));
        fall.pflanzen();

        const Lauf lauf = ostrelLauf({q("loeschen"), q("p1")});
        EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
        EXPECT_FALSE(da(q("protokolle/p1.json")));
        for (const QString &relativ : fall.bleiben)
            EXPECT_TRUE(da(relativ)) << relativ.toStdString();
        for (const QString &relativ : fall.verschwinden)
            EXPECT_FALSE(da(relativ)) << relativ.toStdString();
        EXPECT_EQ(alleDateien(draussen()).size(), QFileInfo::exists(fremdesFoto) ? 2 : 1)
            << alleDateien(draussen()).join(u' ').toStdString();
        EXPECT_TRUE(QFileInfo::exists(draussen() + q("/geheim.png")));
    }
    EXPECT_EQ(QFile(fremdesFoto).size(), 5);
}

// Stored image paths resolve to nothing when a link or something other than a file is on the way.
TEST_F(VerknuepfungTest, GespeichertePfadeFuehrenDurchKeineVerknuepfung)
{
    ordner.lege(q("fotos/p1/anlagen/echt.png"), png(Qt::green));
    verknuepfe(q("fotos/p1/anlagen/datei.png"), draussen() + q("/geheim.png"));
    verknuepfe(q("fotos/p2"), draussen());
    schreibe(draussen() + q("/anlagen/a.png"), png(Qt::red));
    verknuepfe(q("fotos/p1/anlagen/innen.png"), ordner.pfad(q("fotos/p1/anlagen/echt.png")));
    verknuepfe(q("fotos/p1/anlagen/haengt.png"), draussen() + q("/fehlt.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ordner.pfad(q("fotos/p1/anlagen/rohr.png"))).constData(), 0600), 0);

    EXPECT_EQ(Datenordner::aufloesen(q("fotos/p1/anlagen/echt.png")), ordner.pfad(q("fotos/p1/anlagen/echt.png")));
    EXPECT_EQ(Datenordner::aufloesen(q("fotos/p1/anlagen/neu.png")), ordner.pfad(q("fotos/p1/anlagen/neu.png")));
    for (const QString &pfad :
         {q("fotos/p1/anlagen/datei.png"), q("fotos/p2/anlagen/a.png"), q("fotos/p1/anlagen/innen.png"),
          q("fotos/p1/anlagen/haengt.png"), q("fotos/p1/anlagen/rohr.png"), ordner.pfad(q("fotos/p1/anlagen/datei.png")),
          ordner.pfad(q("fotos/p2/anlagen/a.png")), q("D:\\Daten\\OstrelPruefbuch\\fotos\\p2\\anlagen\\a.png")}) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_EQ(Datenordner::aufloesen(pfad), QString());
    }
}

// The report PDF embeds neither an attachment nor a customer signature that links outside, and the
// stored signatures are not read through a link either.
TEST_F(VerknuepfungTest, BilderWerdenNichtDurchVerknuepfungenGelesen)
{
    // The planted images are the only ones 120 pixels wide (the logo is wider).
    auto gepflanzteBilderIm = [](const QByteArray &bytes) {
        const PdfDatei pdf(bytes);
        const Werkzeuglauf lauf = werkzeug(q("pdfimages"), {q("-list"), pdf.pfad()});
        int anzahl = 0;
        for (const QString &zeile : lauf.aus.split(u'\n'))
            anzahl += zeile.simplified().section(u' ', 3, 3) == q("120");
        return anzahl;
    };
    Pruefprotokoll p{.id = q("p1")};
    p.anlagen.push_back(AnlageDokument{.id = q("a1"), .pfad = q("fotos/p1/anlagen/a1.png")});
    p.unterschriftKundePfad = q("fotos/p1/anlagen/unterschrift_kunde.png");

    ordner.lege(q("fotos/p1/anlagen/a1.png"), png(Qt::red));
    ordner.lege(q("fotos/p1/anlagen/unterschrift_kunde.png"), png(Qt::blue));
    ASSERT_EQ(gepflanzteBilderIm(synchron(PruefprotokollPdf::erzeugeSammlung({p}, std::nullopt, std::nullopt))), 2);

    for (const char *name : {"fotos/p1/anlagen/a1.png", "fotos/p1/anlagen/unterschrift_kunde.png"}) {
        QFile::remove(ordner.pfad(q(name)));
        verknuepfe(q(name), draussen() + q("/geheim.png"));
    }
    EXPECT_EQ(gepflanzteBilderIm(synchron(PruefprotokollPdf::erzeugeSammlung({p}, std::nullopt, std::nullopt))), 0);

    verknuepfe(q("signaturen/monteur.png"), draussen() + q("/geheim.png"));
    EXPECT_EQ(synchron(UnterschriftRepository().laden(UnterschriftRolle::monteur)), std::nullopt);
    ordner.lege(q("signaturen/stempel.png"), png(Qt::black));
    EXPECT_EQ(synchron(UnterschriftRepository().laden(UnterschriftRolle::stempel)), png(Qt::black));
}

} // namespace

namespace {

QByteArray katalogAntwort(const QByteArrayList &pfade)
{
    QByteArrayList eintraege;
    for (const QByteArray &pfad : pfade)
        eintraege << R"({"pfad":")" + pfad + R"(","groesse":3,"geaendert":1600000000000})";
    return FesteAntworten::antwort(200, R"({"dateien":[)" + eintraege.join(',') + "]}");
}

// A peer's files below a linked folder of the data folder: refused before any folder is created,
// so nothing appears where the link points; the other files arrive.
TEST_F(VerknuepfungTest, AbgleichLegtKeineOrdnerHinterVerknuepfungenAn)
{
    verknuepfe(q("fotos"), draussen());
    verknuepfe(q("haengt"), draussen() + q("/fehlt"));
    FesteAntworten fake(
        {{"/koppeln", FesteAntworten::antwort(200, R"({"token":"0123456789abcdef0123456789abcdef","geraet":"X","schema":3})")},
         {"/verzeichnis", katalogAntwort({"a.json", "fotos/p1/anlagen/a.png", "haengt/neu/b.png"})},
         {"/datei", FesteAntworten::antwort(200, "neu")}});
    SyncClient client;
    ASSERT_EQ(synchron(client.koppeln(fake.geraet(), q("1"))), std::nullopt);
    const SyncBericht bericht = synchron(client.abgleichen({}));

    EXPECT_EQ(bericht.fehler, std::nullopt);
    EXPECT_EQ(bericht.empfangen, QStringList{q("a.json")});
    const QString grund = q("Der Pfad führt über eine Verknüpfung aus dem Datenordner hinaus.");
    EXPECT_EQ(bericht.hinweise,
              (QStringList{q("Übersprungen: fotos/p1/anlagen/a.png: ") + grund, q("Übersprungen: haengt/neu/b.png: ") + grund}));
    EXPECT_EQ(QDir(draussen()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{q("geheim.png")});
    EXPECT_FALSE(QFileInfo::exists(draussen() + q("/fehlt")));
    EXPECT_EQ(ordner.lies(q("a.json")), "neu");
}

} // namespace
