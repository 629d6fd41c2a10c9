/*
 * Runs the real command line tool as its own process and judges the PDF it writes, its two output
 * streams and its exit code. SetUp stores two reports and one document of another kind, then
 * creates the folder the runs are given. A test calls ostrel() with arguments, checks the exit
 * code first, then loads the written file through lies() into PdfDatei to look at pages, title and
 * text. Storage and runs share the test folder, so whatever must be found has to be stored before
 * the run.
 */
#include "core/pdf_werkzeuge.h"
#include "core/qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "data/unterschrift_repository.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class PdfCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Number, type and operator are filled because the expected file name and page footer are
        // built from them; "pb" has only an operator.
        Pruefprotokoll a{.id = QStringLiteral("pa")};
        a.torNr = QStringLiteral("3");
        a.typ = QStringLiteral("ST 50");
        a.betreiberName = QStringLiteral("Müller Tore");
        synchron(ProtokollRepository().speichern(a));
        Pruefprotokoll b{.id = QStringLiteral("pb")};
        b.betreiberName = QStringLiteral("Hafen AG");
        synchron(ProtokollRepository().speichern(b));
        // Exists under a valid identifier but is no report, which the wrong-kind case below needs.
        synchron(PruefbuchRepository().speichern(Pruefbuch{.id = QStringLiteral("buch")}));
        QDir().mkpath(arbeitsordner());
    }

    QString arbeitsordner() const { return QDir(ordner.wurzel()).filePath(QStringLiteral("arbeit")); }

    Lauf ostrel(const QStringList &argumente) const { return ostrelLauf(argumente, arbeitsordner()); }

    // A file that cannot be opened gives empty bytes, the same as an empty file.
    static QByteArray lies(const QString &pfad)
    {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }

    TestOrdner ordner;
};

TEST_F(PdfCliTest, EinProtokollLandetUnterDemNamenDerVorschau)
{
    const Lauf lauf = ostrel({QStringLiteral("pdf"), QStringLiteral("protokoll"), QStringLiteral("pa")});
    ASSERT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    // No -o is given, so the name comes from the report: spaces become underscores and "Müller"
    // becomes "Mueller".
    const QString erwartet = QDir(arbeitsordner()).filePath(QStringLiteral("Pruefprotokoll_Tor_3_ST_50_Mueller_Tore.pdf"));
    EXPECT_EQ(lauf.aus.trimmed(), erwartet);
    const PdfDatei pdf(lies(erwartet));
    EXPECT_EQ(pdf.seiten(), 1);
    EXPECT_EQ(pdf.qpdfCheck().ende, 0);
}

TEST_F(PdfCliTest, SammlungInDerGegebenenReihenfolgeMitUnterschriftUndStempel)
{
    QImage bild(300, 100, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.fillRect(10, 10, 200, 50, Qt::black);
    // Painting must be finished before the image is encoded below.
    maler.end();
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    synchron(UnterschriftRepository().speichernGezeichnet(UnterschriftRolle::monteur, png));

    const QString ziel = QDir(ordner.wurzel()).filePath(QStringLiteral("sammlung.pdf"));
    // "pb" comes before "pa", against the order of storing, so page 2 has to show Müller Tore and
    // the title has to name Hafen AG.
    const Lauf lauf = ostrel({QStringLiteral("pdf"), QStringLiteral("protokoll"), QStringLiteral("pb"), QStringLiteral("pa"),
                              QStringLiteral("-o"), ziel, QStringLiteral("--unterschrift"), QStringLiteral("--stempel")});
    ASSERT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.aus.trimmed(), ziel);
    const PdfDatei pdf(lies(ziel));
    ASSERT_EQ(pdf.seiten(), 2);
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Title")), QStringLiteral("Prüfprotokolle Hafen AG (2 Tore)"));
    EXPECT_TRUE(gefaltet(pdf.textSeite(2)).contains(QStringLiteral("Müller Tore · Tor 3 · Seite 2 von 2")));
    // The stored signature went in (image and soft mask beside the logo); no stamp is stored.
    const Werkzeuglauf bilder = werkzeug(
        QStringLiteral("pdfimages"),
        {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), ziel});
    // The listing starts with two header lines; five lines minus two leaves the three images.
    EXPECT_EQ(bilder.aus.split(u'\n', Qt::SkipEmptyParts).size() - 2, 3) << bilder.aus.toStdString();
}

TEST_F(PdfCliTest, FalscheKennungenUndFremdeDokumente)
{
    struct Fall {
        QStringList argumente;
        int ende;
        const char *meldung;
    };
    // An unknown identifier ends with 3; a malformed one, a wrong kind, none at all or an unknown
    // option ends with 2.
    const Fall faelle[] = {
        {{QStringLiteral("pa"), QStringLiteral("gibtsnicht")}, 3, "Es gibt kein Dokument mit der Kennung „gibtsnicht“."},
        {{QStringLiteral("../pa")}, 2, ""},
        {{QStringLiteral("buch")}, 2, "„buch“ ist ein Prüfbuch, kein Prüfprotokoll."},
        {{}, 2, "Bitte mindestens eine Kennung"},
        {{QStringLiteral("pa"), QStringLiteral("--farbig")}, 2, "--farbig"},
    };
    for (const Fall &f : faelle) {
        const Lauf lauf = ostrel(QStringList{QStringLiteral("pdf"), QStringLiteral("protokoll")} + f.argumente);
        EXPECT_EQ(lauf.ende, f.ende) << f.argumente.join(u' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung))) << lauf.fehler.toStdString();
    }
    // The valid "pa" beside a bad argument must not leave a partial PDF either.
    EXPECT_TRUE(QDir(arbeitsordner()).entryList(QDir::Files).isEmpty());
}

} // namespace
