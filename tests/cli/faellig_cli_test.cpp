/*
 * Checks how the ostrel tool finds doors due for inspection, exports them as a calendar and starts
 * the next inspection from an earlier document. The fixture saves reports and logbooks whose dates
 * are counted from today, so the same doors are overdue, due soon or not yet due whenever the
 * tests run. The tests call faellig and folge and then read the result back by another way: parsed
 * JSON, a Python calendar parser or the stored documents. Expected due dates are worked out from
 * the same date members that the fixture saved.
 */
#include "test_hilfe.h"

#include "data/dokument_liste.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/json.h"

#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::Lauf;
using ostrel::test::ostrelLauf;
using ostrel::test::synchron;

namespace {

QString iso(QDate tag)
{
    return tag.toString(Qt::ISODate);
}

// The doors of one firm, dated from today: one door over two years, written two ways; another
// operator with the same door number; the logbook of that door; a logbook without entries; and a
// door inspected half a year ago.
class FaelligCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtokollRepository berichte;
        // The older report of the door that r1neu describes. On its own it would be due a year
        // ago, so its absence from the list shows that the newer report has taken its place.
        synchron(berichte.speichern(bericht("r1alt", "Müller GmbH", "Hauptstraße 1", "3", heute.addYears(-2))));
        // The same door in spite of ue for ü, ss for ß, capitals and a blank before the number.
        // The fields set below are there for the follow-up test: telephone, drive, maker and
        // additional data describe the door, while everything from gruppeId on must not be carried
        // over.
        Pruefprotokoll neu = bericht("r1neu", "MUELLER GmbH", "Hauptstrasse 1", " 3", zuletztR1);
        neu.telefon = QStringLiteral("0251 123");
        neu.antriebHersteller = QStringLiteral("Sommer");
        neu.hersteller = QStringLiteral("Hörmann");
        neu.stammdatenZusatz = {{QStringLiteral("schliesskante"), QStringLiteral("8k2")}};
        neu.gruppeId = QStringLiteral("g1");
        neu.gruppeName = QStringLiteral("Halle Nord");
        neu.funktion = {{QStringLiteral("f1_1"), true}};
        neu.kraftMessungN = QStringLiteral("140");
        neu.festgestellteMaengel = QStringLiteral("Feder rostig");
        neu.kundeName = QStringLiteral("Frau Kunde");
        neu.unterschriftKundePfad = QStringLiteral("fotos/r1neu/kunde.png");
        synchron(berichte.speichern(neu));
        // Address and door number match those of r1alt; the operator alone makes it a door of its
        // own.
        synchron(berichte.speichern(bericht("r2", "Schulz KG", "Hauptstraße 1", "3", zuletztR2)));
        synchron(berichte.speichern(bericht("r3", "Albers", "Ring 2", "1", heute.addMonths(-6))));

        PruefbuchRepository buecher;
        Pruefbuch b1{.id = QStringLiteral("b1"),
                     .betreiber = QStringLiteral("Müller GmbH"),
                     .betriebsort = QStringLiteral("Hauptstraße 1, Münster")};
        b1.anlage.bezeichnung = QStringLiteral("Tor 3");
        // The newer entry decides the due date. Counted from the first one, the door would have
        // been due a year ago.
        b1.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt(heute.addYears(-2), 0)},
                             Pruefnachweis{.datum = Zeitpunkt(zuletztB1, 0)}};
        synchron(buecher.speichern(b1));
        Pruefbuch b2{.id = QStringLiteral("b2"), .betreiber = QStringLiteral("Lager Nord")};
        b2.anlage.bezeichnung = QStringLiteral("Rolltor");
        synchron(buecher.speichern(b2));
    }

    static Pruefprotokoll bericht(const char *id, const char *betreiber, const char *strasse, const char *tor, QDate am)
    {
        Pruefprotokoll p{.id = QString::fromUtf8(id)};
        p.betreiberName = QString::fromUtf8(betreiber);
        p.betreiberStrasse = QString::fromUtf8(strasse);
        p.betreiberPlz = QStringLiteral("48155");
        p.betreiberOrt = QStringLiteral("Münster");
        p.torNr = QString::fromUtf8(tor);
        // Nine o'clock as microseconds since midnight: 9 * 3600 is 32400 seconds, times 1000000 is
        // 32400000000. That exceeds 32 bits, hence the qint64 factor.
        p.datum = Zeitpunkt(am, 9 * 3600 * qint64(1000000));
        // Inspection, creation and change share one moment, so the newest report of a door is the
        // same by each of them.
        p.erstelltAm = p.datum;
        p.geaendertAm = p.datum;
        return p;
    }

    // The file of a document, as the store wrote it.
    QString datei(const QString &id) const
    {
        // The subfolder is the store's choice, so the search covers the whole data folder. The
        // result is empty if the document has no file.
        QDirIterator suche(ordner.daten(), {id + QStringLiteral(".json")}, QDir::Files, QDirIterator::Subdirectories);
        return suche.hasNext() ? suche.next() : QString();
    }

    test::TestOrdner ordner;
    const QDate heute = QDate::currentDate();
    // These initialisers use heute, which must therefore stay declared before them. Due dates are
    // compared as zuletztR1.addMonths(12), not as heute plus 10 days, because a leap day can
    // separate the two. With 25 February 2028 as today, zuletztR1 is 7 March 2027 and due on 7
    // March 2028, but ten days from today is 6 March.
    const QDate zuletztR1 = heute.addMonths(-12).addDays(10);
    const QDate zuletztR2 = heute.addMonths(-12).addDays(-5);
    const QDate zuletztB1 = heute.addMonths(-12).addDays(20);
};

TEST_F(FaelligCliTest, EveryDueDoorOnceByDueDateWithItsNewestDocument)
{
    const Lauf lauf = ostrelLauf({QStringLiteral("faellig")});
    ASSERT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    const QString ort = QStringLiteral("Hauptstraße 1, 48155 Münster");
    // One line per door, earliest due date first. The second column stays in place when empty, so
    // the later columns do not shift. r1neu and b1 both appear, since a report and a logbook are
    // not merged, and r3 is missing because it is not due for another six months.
    EXPECT_EQ(lauf.zeilen(),
              (QStringList{
                  QStringList{iso(zuletztR2.addMonths(12)), QStringLiteral("überfällig"), QStringLiteral("Schulz KG"), ort,
                              QStringLiteral("Tor 3"), iso(zuletztR2), QStringLiteral("Protokoll"), QStringLiteral("r2")}
                      .join(u'\t'),
                  QStringList{iso(zuletztR1.addMonths(12)), QString(), QStringLiteral("MUELLER GmbH"),
                              QStringLiteral("Hauptstrasse 1, 48155 Münster"), QStringLiteral("Tor 3"), iso(zuletztR1),
                              QStringLiteral("Protokoll"), QStringLiteral("r1neu")}
                      .join(u'\t'),
                  QStringList{iso(zuletztB1.addMonths(12)), QString(), QStringLiteral("Müller GmbH"),
                              QStringLiteral("Hauptstraße 1, Münster"), QStringLiteral("Tor 3"), iso(zuletztB1),
                              QStringLiteral("Prüfbuch"), QStringLiteral("b1")}
                      .join(u'\t'),
              }));
    // A logbook without entries has no date to count from. It is named on stderr, which keeps the
    // list itself free of it, and the run still succeeds.
    EXPECT_EQ(lauf.fehler, QStringLiteral("Ohne Prüfdatum, nicht aufgeführt: Prüfbuch „Rolltor“ (b2)\n"));

    const Lauf alsJson = ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--json")});
    ASSERT_EQ(alsJson.ende, 0) << alsJson.fehler.toStdString();
    const Json liste = json::parse(alsJson.aus.toUtf8());
    ASSERT_EQ(liste.size(), 3u);
    Json erwartet = Json::object();
    erwartet["faellig_am"] = iso(zuletztR2.addMonths(12)).toStdString();
    erwartet["zuletzt_geprueft"] = iso(zuletztR2).toStdString();
    erwartet["ueberfaellig"] = true;
    erwartet["formular"] = "protokoll";
    erwartet["id"] = "r2";
    erwartet["titel"] = "Tor 3";
    erwartet["betreiber"] = "Schulz KG";
    erwartet["betriebsort"] = ort.toStdString();
    EXPECT_EQ(liste[0].dump(), erwartet.dump()) << "the keys in their order";
    EXPECT_EQ(liste[2]["formular"], "pruefbuch");
}

TEST_F(FaelligCliTest, UntilADayAndWithAnotherInterval)
{
    // r2 was due about five days ago, while r1neu and b1 come due only after today.
    const Lauf vergangen = ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--bis"), iso(heute.addDays(-1))});
    ASSERT_EQ(vergangen.ende, 0) << vergangen.fehler.toStdString();
    ASSERT_EQ(vergangen.zeilen().size(), 1);
    EXPECT_TRUE(vergangen.zeilen()[0].endsWith(QStringLiteral("\tr2")));

    // Six months instead of twelve bring each due date forward by half a year, so r3 joins the
    // three doors of the default list. It was inspected last and therefore comes last.
    ordner.lege(QStringLiteral("einstellungen.json"), R"({"pruefintervall_monate":6})");
    const Lauf halbjahr = ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--bis"), iso(heute), QStringLiteral("--json")});
    ASSERT_EQ(halbjahr.ende, 0) << halbjahr.fehler.toStdString();
    const Json liste = json::parse(halbjahr.aus.toUtf8());
    ASSERT_EQ(liste.size(), 4u);
    EXPECT_EQ(liste[3]["id"], "r3");
    EXPECT_EQ(liste[3]["faellig_am"], iso(heute).toStdString());
    EXPECT_EQ(liste[3]["ueberfaellig"], false) << "due today is not overdue";

    // A month 13, a word and the German notation: each must be refused as wrong usage rather than
    // read as some other day.
    for (const QString &falsch : {QStringLiteral("2027-13-01"), QStringLiteral("morgen"), QStringLiteral("01.02.2027")}) {
        const Lauf lauf = ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--bis"), falsch});
        EXPECT_EQ(lauf.ende, 2) << falsch.toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("ist kein Datum der Form JJJJ-MM-TT"))) << lauf.fehler.toStdString();
    }
}

// Read by Python's icalendar, a parser of its own: what a calendar program will see.
QStringList kalenderGelesen(const QString &pfad)
{
    QProcess python;
    // Prints one line per event, with the fields in the order uid, start, end, summary, location,
    // description. Line breaks in the description become " / ", since the output is split into
    // events at line ends.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, icalendar\n"
                                 "k = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                 "for e in k.walk('VEVENT'):\n"
                                 "    print('|'.join([str(e['UID']), e['DTSTART'].dt.isoformat(),\n"
                                 "        e['DTEND'].dt.isoformat(), str(e['SUMMARY']), str(e['LOCATION']),\n"
                                 "        str(e['DESCRIPTION']).replace('\\n', ' / ')]))\n"),
                  pfad});
    // A failure comes back as a list with one entry, the error text. The callers expect three
    // events, so their size check fails and prints it.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("Fehler: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(FaelligCliTest, TheCalendarHasOneAllDayAppointmentPerDoorWithAStableUid)
{
    const QString erste = ordner.wurzel() + QStringLiteral("/erste.ics");
    const QString zweite = ordner.wurzel() + QStringLiteral("/zweite.ics");
    ASSERT_EQ(ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--ics"), erste}).ende, 0);
    // A door changes meanwhile: its appointment keeps its uid.
    Pruefbuch b1 = std::get<Pruefbuch>(*synchron(DokumentListe::finden(QStringLiteral("b1"))));
    // Moves the latest inspection by one day, which must move the due date but not the uid.
    b1.pruefnachweise.back().datum = Zeitpunkt(zuletztB1.addDays(1), 0);
    synchron(PruefbuchRepository().speichern(b1));
    ASSERT_EQ(ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--ics"), zweite}).ende, 0);

    const QStringList vorher = kalenderGelesen(erste);
    const QStringList nachher = kalenderGelesen(zweite);
    ASSERT_EQ(vorher.size(), 3) << vorher.join(u'\n').toStdString();
    ASSERT_EQ(nachher.size(), 3) << nachher.join(u'\n').toStdString();
    const QStringList r2 = vorher[0].split(u'|');
    // The first field, the uid, is left out here. In iCalendar the end day of an all-day event is
    // exclusive, so an appointment for one day ends on the day after.
    EXPECT_EQ(r2.mid(1),
              (QStringList{iso(zuletztR2.addMonths(12)), iso(zuletztR2.addMonths(12).addDays(1)),
                           QStringLiteral("Prüfung fällig: Tor 3, Schulz KG"), QStringLiteral("Hauptstraße 1, 48155 Münster"),
                           QStringLiteral("Protokoll, zuletzt geprüft am %1. / Dokument: r2")
                               .arg(zuletztR2.toString(QStringLiteral("dd.MM.yyyy")))}));
    // The events can be compared by position: b1 was the last one due and has only moved a day
    // later, so the order is the same in both files.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vorher[i].section(u'|', 0, 0), nachher[i].section(u'|', 0, 0)) << i;
    EXPECT_EQ(nachher[2].section(u'|', 1, 1), iso(zuletztB1.addDays(1).addMonths(12)));
    QStringList uids;
    for (const QString &z : vorher)
        uids << z.section(u'|', 0, 0);
    uids.removeDuplicates();
    EXPECT_EQ(uids.size(), 3) << "one uid per door";

    const Lauf gesperrt =
        ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--ics"), ordner.wurzel() + QStringLiteral("/fehlt/k.ics")});
    EXPECT_EQ(gesperrt.ende, 1);
    EXPECT_TRUE(gesperrt.fehler.contains(QStringLiteral("Der Kalender lässt sich nicht schreiben")))
        << gesperrt.fehler.toStdString();
}

TEST_F(FaelligCliTest, AFollowUpKeepsTheDoorAndStartsTheVisitAfresh)
{
    ordner.lege(QStringLiteral("einstellungen.json"), R"({"monteur":"Anna Schmidt","firma":"Tore Nord GmbH"})");
    // Taken before folge runs, to compare the bytes afterwards. ordner.lies takes a path relative
    // to the data folder, so its length and the slash are cut off the front.
    const QByteArray altDatei = ordner.lies(datei(QStringLiteral("r1neu")).mid(ordner.daten().size() + 1));

    const Lauf bericht = ostrelLauf({QStringLiteral("folge"), QStringLiteral("r1neu")});
    ASSERT_EQ(bericht.ende, 0) << bericht.fehler.toStdString();
    const QString neueId = bericht.aus.trimmed();
    ASSERT_NE(neueId, QStringLiteral("r1neu"));
    const auto gelesen = synchron(DokumentListe::finden(neueId));
    ASSERT_TRUE(gelesen);
    const Pruefprotokoll &folge = std::get<Pruefprotokoll>(*gelesen);
    EXPECT_EQ(folge.betreiberName, QStringLiteral("MUELLER GmbH"));
    EXPECT_EQ(folge.betreiberStrasse, QStringLiteral("Hauptstrasse 1"));
    EXPECT_EQ(folge.telefon, QStringLiteral("0251 123"));
    // Copied as stored: the blank before the number, which the list trims, is still there.
    EXPECT_EQ(folge.torNr, QStringLiteral(" 3"));
    EXPECT_EQ(folge.antriebHersteller, QStringLiteral("Sommer"));
    EXPECT_EQ(folge.hersteller, QStringLiteral("Hörmann"));
    EXPECT_EQ(folge.stammdatenZusatz, (TextMap{{QStringLiteral("schliesskante"), QStringLiteral("8k2")}}));
    // Date, inspector and company come from today and the settings, not from the old report.
    EXPECT_EQ(folge.datum.datum(), heute);
    EXPECT_EQ(folge.monteur, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(folge.firma, QStringLiteral("Tore Nord GmbH"));
    EXPECT_FALSE(folge.gruppeId);
    EXPECT_FALSE(folge.gruppeName);
    EXPECT_TRUE(folge.funktion.empty());
    EXPECT_TRUE(folge.kraftMessungN.isEmpty());
    EXPECT_TRUE(folge.festgestellteMaengel.isEmpty());
    EXPECT_TRUE(folge.kundeName.isEmpty());
    EXPECT_FALSE(folge.unterschriftKundePfad);
    EXPECT_EQ(ordner.lies(datei(QStringLiteral("r1neu")).mid(ordner.daten().size() + 1)), altDatei) << "last year's report stays";
    // The new report is now the door's newest: due a year from today, and no longer in the list.
    const Lauf danach = ostrelLauf({QStringLiteral("faellig"), QStringLiteral("--json")});
    for (const Json &tor : json::parse(danach.aus.toUtf8()))
        EXPECT_NE(tor["id"], "r1neu");

    const Lauf buch = ostrelLauf({QStringLiteral("folge"), QStringLiteral("b1")});
    ASSERT_EQ(buch.ende, 0) << buch.fehler.toStdString();
    EXPECT_EQ(buch.aus, QStringLiteral("b1\n"));
    const Pruefbuch b1 = std::get<Pruefbuch>(*synchron(DokumentListe::finden(QStringLiteral("b1"))));
    // A logbook is continued, not copied: folge prints the same id and appends a third entry to
    // the two from the fixture.
    ASSERT_EQ(b1.pruefnachweise.size(), 3u);
    EXPECT_EQ(b1.pruefnachweise.back().datum.datum(), heute);
    EXPECT_EQ(b1.pruefnachweise.back().pruefer, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(b1.pruefnachweise.back().firmenbezeichnung, QStringLiteral("Tore Nord GmbH"));

    // An unknown id gives 3; a malformed or missing one gives 2.
    EXPECT_EQ(ostrelLauf({QStringLiteral("folge"), QStringLiteral("gibtsnicht")}).ende, 3);
    EXPECT_EQ(ostrelLauf({QStringLiteral("folge"), QStringLiteral("../x")}).ende, 2);
    EXPECT_EQ(ostrelLauf({QStringLiteral("folge")}).ende, 2);
}

} // namespace
