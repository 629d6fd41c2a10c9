/*
 * Runs the ostrel command line tool on known documents and checks what it prints, which exit code
 * it returns and which files it leaves behind. The fixture first saves four documents, each last
 * changed a day before the previous one; a test that needs more adds them before the run that
 * should see them. The runs go through ostrelLauf, which returns the exit code, stdout and stderr
 * to compare. In these tests 0 means success, 1 a document with open points, 2 wrong usage and 3
 * an id that no document has.
 */
#include "core/qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/json.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::Lauf;
using ostrel::test::ostrelLauf;
using ostrel::test::synchron;

namespace {

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The complete report: its offen is 0 and pruefen accepts it, so one answered point each
        // in funktion and sicherheit is enough. The blanks around the door number and the operator
        // must not reach the output, which shows "Tor 7" and "Müller Tore GmbH".
        Pruefprotokoll bericht{.id = QStringLiteral("p1")};
        bericht.torNr = QStringLiteral(" 7 ");
        bericht.typ = QStringLiteral("ISO 45");
        bericht.betreiberName = QStringLiteral(" Müller Tore GmbH ");
        bericht.betreiberStrasse = QStringLiteral("Hafenstraße 7");
        bericht.betreiberPlz = QStringLiteral("48155");
        bericht.betreiberOrt = QStringLiteral("Münster");
        bericht.hersteller = QStringLiteral("Hörmann");
        bericht.pruefer = QStringLiteral("Jonas Brenner");
        bericht.funktion = {{QStringLiteral("f1_1"), true}};
        bericht.sicherheit = {{QStringLiteral("s1"), true}};
        // The last argument is 5 microseconds, which the JSON list shows as .000005. The logbooks
        // below have none and come out with three decimals, as in 09:00:00.000.
        bericht.geaendertAm = Zeitpunkt::lokal(2024, 5, 17, 12, 0, 0, 0, 5);
        synchron(ProtokollRepository().speichern(bericht));

        PruefbuchRepository buecher;
        Pruefbuch mitBezeichnung{
            .id = QStringLiteral("b1"), .betreiber = QStringLiteral("Stadtwerke "), .betriebsort = QStringLiteral(" Hafen 1")};
        mitBezeichnung.anlage.bezeichnung = QStringLiteral(" Halle 3 ");
        mitBezeichnung.anlage.typ = QStringLiteral("SPU F42");
        mitBezeichnung.zuPruefen = {QStringLiteral("Typ prüfen"), QStringLiteral("Baujahr prüfen")};
        mitBezeichnung.geaendertAm = Zeitpunkt::lokal(2024, 5, 16, 9);
        synchron(buecher.speichern(mitBezeichnung));

        // Without a name the title falls back to the type, trimmed: " RSG " becomes "RSG".
        Pruefbuch nurTyp{.id = QStringLiteral("b2")};
        nurTyp.anlage.typ = QStringLiteral(" RSG ");
        nurTyp.geaendertAm = Zeitpunkt::lokal(2024, 5, 15, 9);
        synchron(buecher.speichern(nurTyp));

        // With neither name nor type the title is "Ohne Bezeichnung". Nothing is filled in, so
        // offen is 8 here, against 7 for b2, which has its type.
        Pruefbuch ohne{.id = QStringLiteral("b3")};
        ohne.geaendertAm = Zeitpunkt::lokal(2024, 5, 14, 9);
        synchron(buecher.speichern(ohne));
    }

    test::TestOrdner ordner;
};

TEST_F(CliTest, ListeAlsJsonMitFestenSchluesseln)
{
    const Lauf lauf = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json")});
    ASSERT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    const Json liste = json::parse(lauf.aus.toUtf8());
    ASSERT_TRUE(liste.is_array());
    ASSERT_EQ(liste.size(), 4u);

    // Newest change first. A report's site is put together from street, postcode and town, while a
    // logbook holds it as one text. Fields without a value stay in as empty strings.
    const Json erwartet = Json::parse(R"([
      {"formular":"protokoll","id":"p1","titel":"Tor 7 · ISO 45","betreiber":"Müller Tore GmbH",
       "betriebsort":"Hafenstraße 7, 48155 Münster","geaendert_am":"2024-05-17T12:00:00.000005","offen":0,"zu_pruefen":0},
      {"formular":"pruefbuch","id":"b1","titel":"Halle 3","betreiber":"Stadtwerke","betriebsort":"Hafen 1",
       "geaendert_am":"2024-05-16T09:00:00.000","offen":6,"zu_pruefen":2},
      {"formular":"pruefbuch","id":"b2","titel":"RSG","betreiber":"","betriebsort":"",
       "geaendert_am":"2024-05-15T09:00:00.000","offen":7,"zu_pruefen":0},
      {"formular":"pruefbuch","id":"b3","titel":"Ohne Bezeichnung","betreiber":"","betriebsort":"",
       "geaendert_am":"2024-05-14T09:00:00.000","offen":8,"zu_pruefen":0}
    ])");
    // ordered_json compares key order too.
    EXPECT_EQ(liste.dump(2), erwartet.dump(2));
    // Written piece by piece, yet exactly the documents' file form of the whole array.
    EXPECT_EQ(lauf.aus.toUtf8(), json::dokumentText(erwartet) + '\n');
}

TEST_F(CliTest, ListeAlsJsonUeberBlockgrenzenUndLeer)
{
    // More entries than one written block holds; the first one saved as the app does, the others
    // as files beside it (quicker than a thousand saves).
    QString ordnerDerBuecher;
    // Each logbook is one minute older than the one before: i = 0 gives 20:59, i = 1000 gives hour
    // 20 - 16 and minute 59 - 40, so 04:19 on the same day. That fixes the order of all 1001, and
    // the year 2020 puts them behind the fixture's four.
    for (int i = 0; i < 1001; ++i) {
        Pruefbuch buch{.id = QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0'))};
        // Quotes, a line break and opening brackets inside a value must come back as text,
        // although the same signs also structure the list around them.
        buch.anlage.bezeichnung = QStringLiteral("Tor \"%1\"\n{[").arg(i);
        buch.geaendertAm = Zeitpunkt::lokal(2020, 1, 1, 20 - i / 60, 59 - i % 60);
        if (i == 0) {
            synchron(PruefbuchRepository().speichern(buch));
            // The store chooses the folder, so the test looks for the file instead of assuming its
            // path. Cutting off the length of the data folder plus one for the slash leaves the
            // relative path that ordner.lege takes.
            QDirIterator suche(ordner.daten(), {QStringLiteral("m0000.json")}, QDir::Files, QDirIterator::Subdirectories);
            ASSERT_TRUE(suche.hasNext());
            ordnerDerBuecher = QFileInfo(suche.next()).path().mid(ordner.daten().size() + 1);
            continue;
        }
        ordner.lege(ordnerDerBuecher + u'/' + buch.id + QStringLiteral(".json"), json::dokumentText(buch.toJson()));
    }
    const Lauf viele = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json")});
    ASSERT_EQ(viele.ende, 0) << viele.fehler.toStdString();
    const Json liste = json::parse(viele.aus.toUtf8());
    ASSERT_EQ(liste.size(), 1005u);
    // Indexes 0 to 3 are the fixture's documents from 2024, so index 4 is the newest of the
    // others, m0000.
    EXPECT_EQ(liste[4]["titel"], "Tor \"0\"\n{[");
    // Writing the parsed list out again must give the same bytes. A stray blank or line break
    // between two blocks would show here, although the parser accepts it.
    EXPECT_EQ(viele.aus.toUtf8(), json::dokumentText(liste) + '\n');

    const Lauf nichts =
        ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json"), QStringLiteral("--suche"), QStringLiteral("Bautzen")});
    EXPECT_EQ(nichts.ende, 0);
    EXPECT_EQ(nichts.aus, QStringLiteral("[]\n"));
}

TEST_F(CliTest, ListeAlsTextEineZeileJeDokument)
{
    const Lauf lauf = ostrelLauf({QStringLiteral("liste")});
    ASSERT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    // Tabs separate kind, id, title, day of the last change and state. An offen of 0 reads
    // "vollständig", other values as the number and "offen".
    EXPECT_EQ(lauf.zeilen(),
              (QStringList{
                  QStringLiteral("Protokoll\tp1\tTor 7 · ISO 45\t17.05.2024\tvollständig"),
                  QStringLiteral("Prüfbuch\tb1\tHalle 3\t16.05.2024\t6 offen"),
                  QStringLiteral("Prüfbuch\tb2\tRSG\t15.05.2024\t7 offen"),
                  QStringLiteral("Prüfbuch\tb3\tOhne Bezeichnung\t14.05.2024\t8 offen"),
              }));
}

// Texts from outside never steer the terminal: tab, line ends and the backslash in their escapes,
// every other control character (ESC sequences, BEL, the one-byte command start of C1, a lone
// DEL) as \x and two hex digits; other characters as they are.
TEST_F(CliTest, ListeMaskiertSteuerzeichen)
{
    struct Fall {
        QString torNr, typ, zeile;
        int zeilen;
    };
    // The expected lines double their backslashes for C++, so the output holds a single backslash
    // before the t. The character 0x9b is added as a QChar because a hex escape takes in every hex
    // digit after it: written in the literal, it would swallow the "31" that follows and become
    // one other character.
    const Fall faelle[] = {
        {QStringLiteral("A\tB"), QStringLiteral("x\\y\nz\rw"),
         QStringLiteral("Protokoll\tp9\tA\\tB · x\\\\y\\nz\\rw\t01.01.2030\t5 offen"), 5},
        {QStringLiteral("\x1b[2J\x1b]0;x\x07") + QChar(0x9b) + QStringLiteral("31m\x7f\x01"), QStringLiteral("ä€"),
         QStringLiteral("Protokoll\tp9\t\\x1b[2J\\x1b]0;x\\x07\\x9b31m\\x7f\\x01 · ä€\t01.01.2030\t5 offen"), 5},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeile.toStdString());
        // Both cases use the same id, so the second replaces the first and the list stays at five
        // lines. The date in 2030 puts the report on the first line, where it is compared.
        Pruefprotokoll bericht{.id = QStringLiteral("p9")};
        bericht.torNr = f.torNr;
        bericht.typ = f.typ;
        bericht.geaendertAm = Zeitpunkt::lokal(2030, 1, 1);
        synchron(ProtokollRepository().speichern(bericht));

        const Lauf lauf = ostrelLauf({QStringLiteral("liste")});
        ASSERT_EQ(lauf.ende, 0);
        EXPECT_EQ(lauf.aus.split(u'\n').first(), f.zeile);
        EXPECT_EQ(lauf.zeilen().size(), f.zeilen);
        EXPECT_FALSE(lauf.aus.contains(QChar(0x1b)));
    }
}

TEST_F(CliTest, ListeMitSucheZeigtWasDieStartseiteFindet)
{
    // "Görlitz" stands in the report's town, which the text list does not print. A hit therefore
    // shows that the search reads more than the printed columns.
    Pruefprotokoll goerlitz{.id = QStringLiteral("p2")};
    goerlitz.torNr = QStringLiteral("2");
    goerlitz.betreiberName = QStringLiteral("Stadtwerke");
    goerlitz.betreiberOrt = QStringLiteral("Görlitz");
    goerlitz.geaendertAm = Zeitpunkt::lokal(2024, 5, 13, 9);
    synchron(ProtokollRepository().speichern(goerlitz));
    Pruefbuch zittau{
        .id = QStringLiteral("b4"), .betreiber = QStringLiteral("Stadtwerke"), .betriebsort = QStringLiteral("Zittau")};
    zittau.geaendertAm = Zeitpunkt::lokal(2024, 5, 12, 9);
    synchron(PruefbuchRepository().speichern(zittau));

    // The spellings differ in ö written as oe, in capitals and in a blank within the word, yet
    // each must find the same single report.
    for (const QString &suche : {QStringLiteral("goerlitz"), QStringLiteral("GÖRLITZ"), QStringLiteral("gör litz")}) {
        SCOPED_TRACE(suche.toStdString());
        const Lauf text = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--suche"), suche});
        ASSERT_EQ(text.ende, 0) << text.fehler.toStdString();
        EXPECT_EQ(text.zeilen(), QStringList{QStringLiteral("Protokoll\tp2\tTor 2\t13.05.2024\t5 offen")});
        const Lauf alsJson = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json"), QStringLiteral("--suche=") + suche});
        ASSERT_EQ(alsJson.ende, 0) << alsJson.fehler.toStdString();
        const Json liste = json::parse(alsJson.aus.toUtf8());
        ASSERT_EQ(liste.size(), 1u) << alsJson.aus.toStdString();
        EXPECT_EQ(liste[0]["id"], "p2");
    }

    // Operator and site of several documents, newest first; a blank search lists all of them.
    const Lauf stadtwerke = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--suche"), QStringLiteral("STADT WERKE")});
    // b1, p2 and b4 share this operator; b1 leads because it was changed on 16 May, the others on
    // 13 and 12 May.
    EXPECT_EQ(stadtwerke.zeilen().size(), 3) << stadtwerke.aus.toStdString();
    EXPECT_TRUE(stadtwerke.zeilen().value(0).contains(QStringLiteral("\tb1\t"))) << stadtwerke.aus.toStdString();
    EXPECT_EQ(ostrelLauf({QStringLiteral("liste"), QStringLiteral("--suche"), QStringLiteral(" ")}).zeilen().size(), 6);

    const Lauf nichts = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--suche"), QStringLiteral("Bautzen")});
    EXPECT_EQ(nichts.ende, 0);
    EXPECT_TRUE(nichts.aus.isEmpty()) << nichts.aus.toStdString();

    // A missing value is an error, unlike the blank one above: it must not end in a list of
    // everything.
    const Lauf ohneWert = ostrelLauf({QStringLiteral("liste"), QStringLiteral("--suche")});
    EXPECT_EQ(ohneWert.ende, 2);
    EXPECT_TRUE(ohneWert.aus.isEmpty()) << ohneWert.aus.toStdString();
    EXPECT_TRUE(ohneWert.fehler.startsWith(QStringLiteral("Nach „--suche“ fehlt der gesuchte Text.")))
        << ohneWert.fehler.toStdString();
}

TEST_F(CliTest, NeuLegtAnUndPruefenNenntDieHindernisse)
{
    struct Fall {
        const char *formular;
        int hindernisse;
    };
    // The logbook's first inspection entry carries the settings' firm: its missing company name is
    // not among the reasons.
    for (const Fall f : {Fall{"protokoll", 6}, Fall{"pruefbuch", 7}}) {
        SCOPED_TRACE(f.formular);
        const Lauf neu = ostrelLauf({QStringLiteral("neu"), QString::fromUtf8(f.formular)});
        ASSERT_EQ(neu.ende, 0) << neu.fehler.toStdString();
        const QString id = neu.aus.trimmed();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-z]{1,13}$")).match(id).hasMatch()) << neu.aus.toStdString();
        EXPECT_EQ(neu.aus, id + u'\n');

        const Json liste = json::parse(ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json")}).aus.toUtf8());
        ASSERT_EQ(liste.size(), 5u);
        EXPECT_EQ(liste[0]["id"], id.toStdString());
        EXPECT_EQ(liste[0]["formular"], f.formular);

        const Lauf pruefung = ostrelLauf({QStringLiteral("pruefen"), id});
        EXPECT_EQ(pruefung.ende, 1);
        EXPECT_EQ(pruefung.zeilen().size(), f.hindernisse) << pruefung.aus.toStdString();
        // Takes the list back to the fixture's four. Without it the second round would count six
        // entries instead of five.
        ASSERT_EQ(ostrelLauf({QStringLiteral("loeschen"), id}).ende, 0);
    }
    const Lauf letzte = ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("b3")});
    EXPECT_TRUE(letzte.zeilen().contains(QStringLiteral("Es ist kein Prüfnachweis erfasst (Seite 6).")));
}

TEST_F(CliTest, PruefenUndLoeschenMitExitCodes)
{
    const Lauf vollstaendig = ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("p1")});
    EXPECT_EQ(vollstaendig.ende, 0);
    EXPECT_TRUE(vollstaendig.aus.isEmpty());
    EXPECT_EQ(ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("b1")}).ende, 1);

    // The id is well formed but belongs to no document, hence 3. A malformed id ends with 2, as
    // the next test checks.
    const Lauf unbekannt = ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("gibt_es_nicht")});
    EXPECT_EQ(unbekannt.ende, 3);
    EXPECT_TRUE(unbekannt.fehler.contains(QStringLiteral("gibt_es_nicht"))) << unbekannt.fehler.toStdString();

    // The photo folder named after the id must go with the document; the signature picture lies
    // outside it and must stay. The contents need not be real images, since the checks look at
    // existence alone.
    ordner.lege(QStringLiteral("fotos/b1/anlagen/a.png"), "bild");
    ordner.lege(QStringLiteral("signaturen/monteur.png"), "bild");
    EXPECT_EQ(ostrelLauf({QStringLiteral("loeschen"), QStringLiteral("b1")}).ende, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(QStringLiteral("pruefungen/b1.json"))));
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(QStringLiteral("fotos/b1"))));
    EXPECT_TRUE(QFileInfo::exists(ordner.pfad(QStringLiteral("signaturen/monteur.png"))));
    // A second deletion is no silent success: the id is unknown by now.
    EXPECT_EQ(ostrelLauf({QStringLiteral("loeschen"), QStringLiteral("b1")}).ende, 3);
    EXPECT_EQ(ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("b1")}).ende, 3);
}

TEST_F(CliTest, FalscheBenutzungUndUngueltigeIdsEndenMitZwei)
{
    ordner.lege(QStringLiteral("fotos/bleibt.png"), "bild");
    // Ids with dots or slashes must be refused for their form; a 3 would mean that they had been
    // looked up. That includes p1.json, the file name of an existing document but not its id. The
    // other cases are missing, surplus or unknown arguments and a value for --json, which takes
    // none.
    const QStringList faelle[] = {
        {QStringLiteral("pruefen"), QStringLiteral("../x")},
        {QStringLiteral("pruefen"), QStringLiteral("..")},
        {QStringLiteral("loeschen"), QStringLiteral("../OstrelPruefbuch")},
        {QStringLiteral("loeschen"), QStringLiteral("p1.json")},
        {QStringLiteral("pruefen")},
        {QStringLiteral("pruefen"), QStringLiteral("p1"), QStringLiteral("b1")},
        {QStringLiteral("loeschen")},
        {QStringLiteral("neu")},
        {QStringLiteral("neu"), QStringLiteral("bericht")},
        {QStringLiteral("liste"), QStringLiteral("zuviel")},
        {QStringLiteral("liste"), QStringLiteral("--gibt-es-nicht")},
        {QStringLiteral("liste"), QStringLiteral("--json=ja")},
        {QStringLiteral("gibt-es-nicht")},
        {QStringLiteral("--gibt-es-nicht")},
    };
    for (const QStringList &argumente : faelle) {
        SCOPED_TRACE(argumente.join(u' ').toStdString());
        const Lauf lauf = ostrelLauf(argumente);
        EXPECT_EQ(lauf.ende, 2);
        EXPECT_TRUE(lauf.aus.isEmpty()) << lauf.aus.toStdString();
        EXPECT_FALSE(lauf.fehler.trimmed().isEmpty());
        // German sentences only: none of Qt's English parser messages.
        EXPECT_FALSE(lauf.fehler.contains(QLatin1String("Unknown")) || lauf.fehler.contains(QLatin1String("Unexpected")))
            << lauf.fehler.toStdString();
    }
    EXPECT_TRUE(
        ostrelLauf({QStringLiteral("gibt-es-nicht")}).fehler.startsWith(QStringLiteral("Unbekannter Befehl „gibt-es-nicht“.")));
    EXPECT_TRUE(ostrelLauf({QStringLiteral("liste"), QStringLiteral("--gibt-es-nicht")})
                    .fehler.contains(QStringLiteral("„--gibt-es-nicht“")));
    EXPECT_TRUE(QFileInfo::exists(ordner.pfad(QStringLiteral("protokolle/p1.json"))));
    EXPECT_TRUE(QFileInfo::exists(ordner.pfad(QStringLiteral("fotos/bleibt.png"))));
}

TEST_F(CliTest, VersionUndHilfe)
{
    const Lauf version = ostrelLauf({QStringLiteral("--version")});
    EXPECT_EQ(version.ende, 0);
    EXPECT_EQ(version.aus, QStringLiteral("Ostrel Prüfbuch 1.4.0\n"));

    const Lauf hilfe = ostrelLauf({QStringLiteral("--help")});
    EXPECT_EQ(hilfe.ende, 0);
    for (const char *teil : {"Aufruf: ostrel BEFEHL", "Befehle:", "liste", "neu", "pruefen", "loeschen", "Exit-Codes"})
        EXPECT_TRUE(hilfe.aus.contains(QString::fromUtf8(teil))) << teil;
    // Every command stands apart from its summary, the longest name too.
    const QString befehle = hilfe.aus.section(QStringLiteral("Befehle:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    const QStringList zeilen = befehle.split(u'\n');
    EXPECT_GE(zeilen.size(), 10) << befehle.toStdString();
    // Two blanks, the name, at least two more blanks, then the summary. A name that fills its
    // column or a summary that wraps onto a second line fails the pattern.
    for (const QString &zeile : zeilen)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^  [a-z]+  +\\S")).match(zeile).hasMatch()) << zeile.toStdString();

    // Asking for help needs no id, although pruefen without one otherwise ends with 2.
    const Lauf befehlsHilfe = ostrelLauf({QStringLiteral("pruefen"), QStringLiteral("--help")});
    EXPECT_EQ(befehlsHilfe.ende, 0);
    EXPECT_TRUE(befehlsHilfe.aus.startsWith(QStringLiteral("ostrel pruefen KENNUNG"))) << befehlsHilfe.aus.toStdString();
    EXPECT_TRUE(befehlsHilfe.aus.contains(QStringLiteral("Freigabe")));
}

} // namespace
