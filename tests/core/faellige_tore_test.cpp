/*
 * Checks which doors are due for their next inspection. Reports and logbooks are turned into
 * DokumentEintrag objects, which FaelligeTore groups by door; the newest inspection of a door plus
 * an interval in months gives its due day. The tests compare the doors due up to a given day,
 * their order, the overdue mark and the number of earlier documents. Entries without any
 * inspection date are expected in a list of their own. The single archive built here serves both
 * tests, so a change to it shifts the expectations in both.
 */
#include "data/faellige_tore.h"
#include "domain/dokument_eintrag.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel {
namespace {

// The three dates are equal, so a test cannot tell from a report which of them was used.
Pruefprotokoll bericht(const char *id, const char *betreiber, const char *strasse, const char *ort, const char *tor, QDate am)
{
    Pruefprotokoll p{.id = QString::fromUtf8(id)};
    p.betreiberName = QString::fromUtf8(betreiber);
    p.betreiberStrasse = QString::fromUtf8(strasse);
    p.betreiberOrt = QString::fromUtf8(ort);
    p.torNr = QString::fromUtf8(tor);
    p.datum = Zeitpunkt(am, 0);
    p.erstelltAm = p.datum;
    p.geaendertAm = p.datum;
    return p;
}

// The creation date is fixed in 2020 and independent of the inspections. A logbook without entries
// therefore has a date, but not one that a due day may be counted from.
Pruefbuch buch(const char *id, const char *betreiber, const char *ort, const char *bezeichnung, std::vector<QDate> pruefungen)
{
    Pruefbuch b{.id = QString::fromUtf8(id), .betreiber = QString::fromUtf8(betreiber), .betriebsort = QString::fromUtf8(ort)};
    b.anlage.bezeichnung = QString::fromUtf8(bezeichnung);
    for (const QDate am : pruefungen)
        b.pruefnachweise.push_back(Pruefnachweis{.datum = Zeitpunkt(am, 0)});
    b.erstelltAm = Zeitpunkt(QDate(2020, 1, 1), 0);
    b.geaendertAm = b.erstelltAm;
    return b;
}

QDate tag(int j, int m, int t)
{
    return QDate(j, m, t);
}

// The doors of one firm: one door over two years (written two ways), another operator with the
// same door number, a logbook of the same door (a door of its own), logbooks with several and with
// no entries, and doors due later.
std::vector<DokumentEintrag> archiv()
{
    // The first two reports must count as one door although the spelling differs in case, "ue" for
    // "ü", "ss" for "ß", a doubled space and a leading space before the number.
    return {
        DokumentEintrag::aus(bericht("r1alt", "Müller GmbH", "Hauptstraße 1", "Münster", "3", tag(2025, 12, 20))),
        DokumentEintrag::aus(bericht("r1neu", "MUELLER gmbh", "Hauptstrasse  1", "münster", " 3", tag(2026, 1, 10))),
        DokumentEintrag::aus(bericht("r2", "Schulz KG", "Hauptstraße 1", "Münster", "3", tag(2025, 12, 1))),
        DokumentEintrag::aus(
            buch("b1", "Müller GmbH", "Hauptstraße 1 Münster", "Tor 3", {tag(2024, 1, 15), tag(2026, 1, 20), tag(2025, 1, 2)})),
        DokumentEintrag::aus(buch("b2", "Lager Nord", "Kai 4", "Rolltor", {})),
        DokumentEintrag::aus(bericht("r3", "Albers", "Ring 2", "Telgte", "1", tag(2026, 6, 1))),
        DokumentEintrag::aus(bericht("r4", "Zander", "Weg 9", "Greven", "2", tag(2026, 1, 31))),
        DokumentEintrag::aus(bericht("r5", "Albers", "Ring 2", "Telgte", "2", tag(2026, 1, 31))),
    };
}

// One expected row: the id of the newest document of the door, its due day, and how many older
// documents of that door stand behind it.
struct Erwartet {
    const char *id;
    QDate faellig;
    bool ueberfaellig;
    int fruehere;
};

TEST(FaelligeToreTest, TheNewestInspectionOfEachDoorCounts)
{
    const std::vector<DokumentEintrag> eintraege = archiv();
    // Passed in rather than read from the clock, so the overdue marks stay the same on whatever
    // day the test runs.
    const QDate heute = tag(2027, 1, 4);
    struct Fall {
        const char *name;
        QDate bis;
        int monate;
        std::vector<Erwartet> tore;
    };
    // With 12 months r2, inspected on 1 December 2025, was due on 1 December 2026 and is overdue
    // on 4 January 2027. r3 falls due on 1 June 2027, after the last day asked for, and is left
    // out; with 6 months it is due on 1 December 2026 and appears. Rows are sorted by due day. r5
    // and r4 share theirs, and the expected order puts Albers before Zander although r4 comes
    // first in the archive.
    const Fall faelle[] = {
        {"vier Wochen, ein Jahr",
         tag(2027, 2, 1),
         12,
         {{"r2", tag(2026, 12, 1), true, 0},
          {"r1neu", tag(2027, 1, 10), false, 1},
          {"b1", tag(2027, 1, 20), false, 0},
          {"r5", tag(2027, 1, 31), false, 0},
          {"r4", tag(2027, 1, 31), false, 0}}},
        {"halbes Jahr",
         tag(2027, 2, 1),
         6,
         {{"r2", tag(2026, 6, 1), true, 0},
          {"r1neu", tag(2026, 7, 10), true, 1},
          {"b1", tag(2026, 7, 20), true, 0},
          {"r5", tag(2026, 7, 31), true, 0},
          {"r4", tag(2026, 7, 31), true, 0},
          {"r3", tag(2026, 12, 1), true, 0}}},
        {"bis in der Vergangenheit", tag(2026, 12, 15), 12, {{"r2", tag(2026, 12, 1), true, 0}}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const FaelligeTore::Ergebnis ergebnis = FaelligeTore::bis(eintraege, f.bis, heute, f.monate);
        // Fatal on purpose: the loop below indexes both lists by the same number.
        ASSERT_EQ(ergebnis.tore.size(), f.tore.size());
        for (std::size_t i = 0; i < f.tore.size(); ++i) {
            SCOPED_TRACE(f.tore[i].id);
            const FaelligeTore::Tor &t = ergebnis.tore[i];
            EXPECT_EQ(t.neuestes->id, QString::fromUtf8(f.tore[i].id));
            EXPECT_EQ(t.faelligAm, f.tore[i].faellig);
            EXPECT_EQ(t.ueberfaellig, f.tore[i].ueberfaellig);
            EXPECT_EQ(t.fruehere, f.tore[i].fruehere);
        }
        // The logbook without an inspection entry has no date to count from.
        ASSERT_EQ(ergebnis.ohneDatum.size(), 1u);
        EXPECT_EQ(ergebnis.ohneDatum[0]->id, QStringLiteral("b2"));
    }
    // The newest date of b1 stands in the middle of its list, between 2024 and 2025, so taking the
    // first or last entry would fail here.
    EXPECT_EQ(eintraege[3].zuletztGeprueft, tag(2026, 1, 20)) << "the newest entry, wherever it stands";
}

TEST(FaelligeToreTest, DueDayAndEarlierDocumentsOfTheSameDoor)
{
    // Where the target month is shorter, the due day is its last day: six months after 31 August
    // would be 31 February and becomes 28 February.
    EXPECT_EQ(FaelligeTore::faelligAm(tag(2026, 8, 31), 6), tag(2027, 2, 28));
    EXPECT_EQ(FaelligeTore::faelligAm(tag(2024, 2, 29), 12), tag(2025, 2, 28));

    const std::vector<DokumentEintrag> eintraege = archiv();
    const std::vector<const DokumentEintrag *> vorher = FaelligeTore::fruehere(eintraege, QStringLiteral("r1neu"));
    ASSERT_EQ(vorher.size(), 1u);
    EXPECT_EQ(vorher[0]->id, QStringLiteral("r1alt"));
    // The search runs backwards in time, so the older report of the pair does not list the newer
    // one.
    EXPECT_TRUE(FaelligeTore::fruehere(eintraege, QStringLiteral("r1alt")).empty());
    EXPECT_TRUE(FaelligeTore::fruehere(eintraege, QStringLiteral("r2")).empty()) << "another operator, the same door number";
    EXPECT_TRUE(FaelligeTore::fruehere(eintraege, QStringLiteral("gibtsnicht")).empty());

    // Documents that name no door at all are doors of their own, not one door together.
    const std::vector<DokumentEintrag> leer = {DokumentEintrag::aus(bericht("x1", "", "", "", "", tag(2026, 1, 1))),
                                               DokumentEintrag::aus(bericht("x2", "", "", "", "", tag(2026, 1, 2)))};
    // Both are due in early January 2027, within the range asked for. If empty names were compared
    // like real ones, they would merge and the size would be 1.
    EXPECT_EQ(FaelligeTore::bis(leer, tag(2027, 2, 1), tag(2027, 1, 4), 12).tore.size(), 2u);
}

} // namespace
} // namespace ostrel
