/*
 * Feeds hand-made nameplate readings into the takeover and compares the filled protocol or logbook
 * and the returned lists of row labels. Each value carries a confidence, notes and a confirmation,
 * from which its status follows: green may be taken over, yellow only when the caller allows it,
 * and red, caused by a note beginning with "!", stays out of the form fields. A protocol gets its
 * master data together with the fields, a logbook in a separate call. The points to check are
 * derived last, from the reading and the takeover result.
 */
#include "domain/uebernahme.h"
#include "util/geordnete_map.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// One nameplate row in short form. The defaults describe a green row: 0.97 counts as certain,
// there are no notes and nothing was confirmed by hand, so a test only names what makes its row
// yellow or red.
struct Wert {
    const char *key;
    const char *wert;
    double konfidenz = 0.97;
    QStringList hinweise = {};
    bool bestaetigt = false;
};

// Turns the short rows into the reading the takeover expects, in the given order and with blank
// values included, since dropping those is up to the tested code. The second list holds label and
// value pairs that match no known row.
NameplateExtraction lesung(const std::vector<Wert> &werte, std::vector<UnmappedValue> nichtZugeordnet = {})
{
    NameplateExtraction e;
    for (const Wert &w : werte) {
        e.felder.emplace_back(
            QString::fromUtf8(w.key),
            ExtractedField{
                .value = QString::fromUtf8(w.wert), .confidence = w.konfidenz, .notes = w.hinweise, .confirmed = w.bestaetigt});
    }
    e.nichtZugeordnet = std::move(nichtZugeordnet);
    return e;
}

QStringList labels(std::initializer_list<const char *> texte)
{
    QStringList liste;
    for (const char *t : texte)
        liste << QString::fromUtf8(t);
    return liste;
}

// Appends instead of inserting by key, so the expected entries keep their written order and a
// comparison also notices one that landed in the wrong place.
TextMap map(std::initializer_list<std::pair<const char *, const char *>> eintraege)
{
    TextMap m;
    for (const auto &[k, v] : eintraege)
        m.emplace_back(QString::fromUtf8(k), QString::fromUtf8(v));
    return m;
}

// The leading "!" makes this note a blocking one: even at a confidence of 0.99 the row turns red
// unless it is confirmed.
const QStringList dopWiderspruch{QStringLiteral("!Widerspruch zur Leistungserklärung: Die DoP enthält ...")};

TEST(Uebernahme, InProtokoll)
{
    const NameplateExtraction e = lesung(
        {
            {"hersteller", "Hörmann"},
            {"typ", "SPU 40"},
            {"breite_mm", "3670 mm"},
            {"hoehe_mm", "3 000"},
            {"gewicht_kg", "ca. 120 kg"},
            {"beschlagsart", "L2", 0.6}, // yellow
            {"serien_nr", "S-77"},
            {"federspannung_min", "9,7"},
            {"baujahr", "2019 (05)"},
            {"produkt_nr", "4711", 0.5},                                 // yellow, still kept as master data
            {"dop_nummer", "0020-0013663929T003", 0.99, dopWiderspruch}, // red
            {"antrieb_leistung_kw", "550 W"},
            {"antrieb_steuerspannung_v", "  "}, // empty: listed nowhere
        },
        {{QStringLiteral("Farbe"), QStringLiteral("RAL 9016")}, {QString(), QStringLiteral("X7")}});

    Pruefprotokoll p{.id = QStringLiteral("p1"), .typ = QStringLiteral("SPU F42")};
    p.stammdatenZusatz = map({{"Eigene", "bleibt"}, {"Serien-Nr.", "alt"}});
    p.geaendertAm = Zeitpunkt::lokal(2020, 1, 1);

    const UebernahmeErgebnis ergebnis = Uebernahme::inProtokoll(e, p);

    EXPECT_EQ(ergebnis.uebernommen, labels({"Hersteller", "Breite", "Höhe", "Gewicht", "Baujahr", "Leistung"}));
    EXPECT_EQ(ergebnis.ohneFormularfeld, labels({"Serien-Nr.", "Federspannung min"}));
    // Different reasons share this list: Produkt-Nr. and Beschlag are yellow, Tortyp was already
    // filled and the DoP number is red. The order is that of the catalogue, not of the reading,
    // where typ stands well before produkt_nr.
    EXPECT_EQ(ergebnis.nichtUebernommen, labels({"Produkt-Nr.", "Tortyp", "Beschlag", "DoP-Nummer"}));

    EXPECT_EQ(p.hersteller, QStringLiteral("Hörmann"));
    EXPECT_EQ(p.typ, QStringLiteral("SPU F42")); // filled fields are never overwritten
    EXPECT_EQ(p.breite, QStringLiteral("3670")); // only the leading number of numeric rows
    // A blank inside the number belongs to it, so "3 000" is kept as read, while the weight below
    // has no number at its start and is therefore written whole.
    EXPECT_EQ(p.hoehe, QStringLiteral("3 000"));
    EXPECT_EQ(p.fluegelgewichtKg, QStringLiteral("ca. 120 kg"));
    EXPECT_EQ(p.baujahr, QStringLiteral("2019"));
    EXPECT_EQ(p.leistungKw, QStringLiteral("550 W")); // a text row: written whole
    EXPECT_TRUE(p.beschlag.isEmpty());
    EXPECT_TRUE(p.produktNr.isEmpty());
    EXPECT_TRUE(p.steuerspannungV.isEmpty());
    // Replaced entries keep their place; target-less rows are kept whatever their status.
    EXPECT_EQ(p.stammdatenZusatz,
              map({{"Eigene", "bleibt"},
                   {"Serien-Nr.", "S-77"},
                   {"Federspannung min", "9,7"},
                   {"Produkt-Nr.", "4711"},
                   {"Baujahr", "2019 (05)"},
                   {"DoP-Nummer", "0020-0013663929T003"},
                   {"Farbe", "RAL 9016"},
                   {"", "X7"}}));
    EXPECT_NE(p.geaendertAm, Zeitpunkt::lokal(2020, 1, 1));
}

// Runs the same reading twice, strictly and with yellow rows admitted. Tortyp and Serien-Nr.
// change lists between the runs, the red Breite stays out in both.
TEST(Uebernahme, OhneBestaetigungGehtAllesAusserRot)
{
    const NameplateExtraction e = lesung({
        {"typ", "SPU 40", 0.6},
        {"breite_mm", "367", 0.99, {QStringLiteral("!Breite von 367 mm ...")}},
        {"serien_nr", "S-77", 0.5},
        {"hoehe_mm", "2125", 0.99, {QStringLiteral("!x")}, true}, // confirmed: green despite the note
    });
    Pruefprotokoll streng{.id = QStringLiteral("a")};
    const UebernahmeErgebnis nurGruen = Uebernahme::inProtokoll(e, streng);
    EXPECT_EQ(nurGruen.uebernommen, labels({"Höhe"}));
    EXPECT_EQ(nurGruen.nichtUebernommen, labels({"Serien-Nr.", "Tortyp", "Breite"}));
    EXPECT_TRUE(streng.typ.isEmpty());
    // The yellow Serien-Nr. is not stored as master data either, in contrast to the yellow
    // Produkt-Nr. of the previous test.
    EXPECT_FALSE(findeEintrag(streng.stammdatenZusatz, u"Serien-Nr."));

    Pruefprotokoll serie{.id = QStringLiteral("b")};
    const UebernahmeErgebnis ergebnis = Uebernahme::inProtokoll(e, serie, {.nurBestaetigte = false});
    EXPECT_EQ(ergebnis.uebernommen, labels({"Tortyp", "Höhe"}));
    EXPECT_EQ(ergebnis.ohneFormularfeld, labels({"Serien-Nr."}));
    EXPECT_EQ(ergebnis.nichtUebernommen, labels({"Breite"}));
    EXPECT_EQ(serie.typ, QStringLiteral("SPU 40"));
    EXPECT_TRUE(serie.breite.isEmpty());
    // Tortyp is listed because it was written although yellow, Breite because it is red.
    // Serien-Nr. is yellow too but went into no form field, so it is not mentioned.
    EXPECT_EQ(Uebernahme::zuPruefen(e, ergebnis),
              labels({"Tortyp: unsicher gelesen (SPU 40)", "Breite: nicht übernommen (Breite von 367 mm ...)"}));
}

TEST(Uebernahme, InPruefbuchJedesZiel)
{
    const NameplateExtraction e = lesung({
        {"hersteller", "Hörmann"},
        {"auftrags_nr_tor", "02-13663929"},
        {"auftrags_nr_zarge", "02-13663930"},
        {"tor_nr", "003"},
        {"serien_nr", "S-77"},
        {"typ", "SPU F42"},
        {"breite_mm", "3.670"},
        {"hoehe_mm", "4070 mm"},
        {"gewicht_kg", "120,5kg"},
        {"beschlagsart", "L2"},
        {"federspannung_min", "9,2 - 9,6"},
        {"federspannung_max", "Max 10,2"},
        {"feder_links", "L217"},
        {"feder_rechts", "R222"},
        {"baujahr", "2019"},
        {"antrieb_typ", "WA 400"},
        {"antrieb_leistung_kw", "0,55 kW"},
        {"antrieb_netzanschluss_v", "400 V 3~"},
        {"antrieb_steuerspannung_v", "24 V"},
        {"antrieb_torlaufgeschwindigkeit", "20 cm/s"},
    });
    Pruefbuch b{.id = QStringLiteral("b1")};
    // The expected logbook starts as a copy and is filled by hand, so comparing the complete JSON
    // also catches a value written to a field nobody named here.
    Pruefbuch erwartet = b;
    Anlagendaten &a = erwartet.anlage;
    a.bezeichnung = QStringLiteral("SPU F42");
    a.typ = QStringLiteral("SPU F42");
    a.auftragsNr = QStringLiteral("02-13663929");
    a.serienNr = QStringLiteral("S-77");
    a.hersteller = QStringLiteral("Hörmann");
    a.torNrProtokoll = QStringLiteral("003");
    a.fluegel.breite = QStringLiteral("3.670");
    a.fluegel.hoehe = QStringLiteral("4070");
    a.fluegel.gewichtKg = QStringLiteral("120,5");
    a.beschlagsart = QStringLiteral("L2");
    // Only the number at the start counts, so the range "9,2 - 9,6" becomes "9,2", whereas "Max
    // 10,2" begins with a word and is kept whole.
    a.torsionsfedern.min = QStringLiteral("9,2");
    a.torsionsfedern.max = QStringLiteral("Max 10,2");
    a.torsionsfedern.federnVonLinksNachRechts = labels({"L217", "R222", "", ""});
    a.antrieb.typ = QStringLiteral("WA 400");
    a.antrieb.leistungKw = QStringLiteral("0,55 kW");
    a.antrieb.netzanschlussV = QStringLiteral("400 V 3~");
    a.antrieb.steuerspannungV = QStringLiteral("24 V");
    a.antrieb.torlaufgeschwindigkeitCmS = QStringLiteral("20 cm/s");

    const UebernahmeErgebnis ergebnis = Uebernahme::inPruefbuch(e, b);
    // The new change time cannot be predicted, so it is copied over to keep it out of the
    // comparison.
    erwartet.geaendertAm = b.geaendertAm;
    EXPECT_EQ(b.toJson().dump(2), erwartet.toJson().dump(2));
    EXPECT_EQ(ergebnis.ohneFormularfeld, labels({"Auftrags-Nr. Zarge", "Baujahr"}));
    EXPECT_TRUE(ergebnis.nichtUebernommen.isEmpty());
    EXPECT_EQ(ergebnis.uebernommen.size(), 18);
    // Catalogue order, the springs in their place although they are written last.
    EXPECT_EQ(ergebnis.uebernommen.mid(11, 4), labels({"Feder links", "Feder rechts", "Antriebstyp", "Leistung"}));
    EXPECT_TRUE(b.anlage.stammdatenZusatz.empty()); // that is stammdatenErgaenzen's part
}

// Springs share one list without fixed places for left and right. The accepted values are written
// from the front, left before right, but only if every entry is blank; otherwise the whole list
// stays as it was.
TEST(Uebernahme, Federn)
{
    struct Fall {
        const char *name;
        QStringList vorher;
        std::vector<Wert> werte;
        QStringList nachher;
        QStringList uebernommen;
        QStringList nichtUebernommen;
    };
    const QStringList vier = vierLeereZeilen();
    // In the uncertain case the left spring at 0.5 drops out, and the right one moves up to the
    // first place instead of leaving a gap.
    const Fall faelle[] = {
        {"leere Liste wird von vorn gefüllt",
         vier,
         {{"feder_links", "L217"}, {"feder_rechts", "R222"}},
         labels({"L217", "R222", "", ""}),
         labels({"Feder links", "Feder rechts"}),
         {}},
        {"nur Blanks gelten als leer",
         labels({" ", "", "", ""}),
         {{"feder_rechts", "R222"}},
         labels({"R222", "", "", ""}),
         labels({"Feder rechts"}),
         {}},
        {"eine eingetragene Feder sperrt die Liste",
         labels({"L217", "", "", ""}),
         {{"feder_links", "L300"}, {"feder_rechts", "R300"}},
         labels({"L217", "", "", ""}),
         {},
         labels({"Feder links", "Feder rechts"})},
        {"unsichere Feder bleibt draußen",
         vier,
         {{"feder_links", "L217", 0.5}, {"feder_rechts", "R222"}},
         labels({"R222", "", "", ""}),
         labels({"Feder rechts"}),
         labels({"Feder links"})},
        // A logbook read without spring lines has an empty list: it grows instead of losing the values.
        {"kurze Liste wächst",
         {},
         {{"feder_links", "L217"}, {"feder_rechts", "R222"}},
         labels({"L217", "R222"}),
         labels({"Feder links", "Feder rechts"}),
         {}},
        {"längere Liste behält ihre Länge",
         labels({"", "", "", "", ""}),
         {{"feder_links", "L217"}},
         labels({"L217", "", "", "", ""}),
         labels({"Feder links"}),
         {}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        Pruefbuch b{.id = QStringLiteral("b")};
        b.anlage.torsionsfedern.federnVonLinksNachRechts = fall.vorher;
        const UebernahmeErgebnis ergebnis = Uebernahme::inPruefbuch(lesung(fall.werte), b);
        EXPECT_EQ(b.anlage.torsionsfedern.federnVonLinksNachRechts, fall.nachher);
        EXPECT_EQ(ergebnis.uebernommen, fall.uebernommen);
        EXPECT_EQ(ergebnis.nichtUebernommen, fall.nichtUebernommen);
    }
}

TEST(Uebernahme, PruefbuchBezeichnungUndGefuellteFelder)
{
    // The plate gives no type here; the name still comes from the type already in the logbook.
    Pruefbuch mitTyp{.id = QStringLiteral("a")};
    mitTyp.anlage.typ = QStringLiteral("BPU 40");
    mitTyp.anlage.hersteller = QStringLiteral("Eigener");
    const UebernahmeErgebnis ergebnis =
        Uebernahme::inPruefbuch(lesung({{"hersteller", "Hörmann"}, {"dop_nummer", "x", 0.99, dopWiderspruch}}), mitTyp);
    EXPECT_EQ(mitTyp.anlage.bezeichnung, QStringLiteral("BPU 40")); // whenever a type is set
    EXPECT_EQ(mitTyp.anlage.hersteller, QStringLiteral("Eigener"));
    EXPECT_EQ(ergebnis.nichtUebernommen, labels({"Hersteller", "DoP-Nummer"}));
    EXPECT_TRUE(ergebnis.ohneFormularfeld.isEmpty());

    Pruefbuch benannt{.id = QStringLiteral("b")};
    benannt.anlage.bezeichnung = QStringLiteral("Halle 3");
    Uebernahme::inPruefbuch(lesung({{"typ", "SPU F42"}}), benannt);
    EXPECT_EQ(benannt.anlage.bezeichnung, QStringLiteral("Halle 3"));
    EXPECT_EQ(benannt.anlage.typ, QStringLiteral("SPU F42"));
}

// Collects the rows for which a logbook has no field, whatever their status, in catalogue order,
// then the unmapped pairs. Blank rows such as hoehenfuehrung are skipped. An existing label is
// updated in place: baujahr first enters as "1950", the unmapped pair of the same label turns it
// into "1950/51", and so it still stands before Farbe.
TEST(Uebernahme, StammdatenErgaenzen)
{
    const NameplateExtraction e = lesung(
        {
            {"serien_nr", "S-77"}, // has a slot: not master data
            {"baujahr", "1950", 0.99, {QStringLiteral("!Baujahr 1950 ...")}},
            {"produkt_nr", "4711", 0.4},
            {"hoehenfuehrung", " "},
            {"ce_kennnummer", "0757"},
        },
        {{QStringLiteral("Farbe"), QStringLiteral("RAL 9016")}, {QStringLiteral("Baujahr"), QStringLiteral("1950/51")}});
    Pruefbuch b{.id = QStringLiteral("b")};
    b.anlage.stammdatenZusatz = map({{"CE-Kennnummer", "alt"}, {"Eigene", "bleibt"}});
    Uebernahme::stammdatenErgaenzen(e, b);
    EXPECT_EQ(b.anlage.stammdatenZusatz,
              map({{"CE-Kennnummer", "0757"},
                   {"Eigene", "bleibt"},
                   {"Produkt-Nr.", "4711"},
                   {"Baujahr", "1950/51"},
                   {"Farbe", "RAL 9016"}}));
}

// Most rows here must not be listed, each for another reason: breite_mm is yellow but was not
// taken over, hoehe_mm is green, tor_nr is confirmed and beschlagsart is blank.
TEST(Uebernahme, ZuPruefen)
{
    const NameplateExtraction e = lesung({
        {"typ", "SPU 40", 0.6},
        {"breite_mm", "3670", 0.6},
        {"hoehe_mm", "4070", 0.99},
        {"baujahr", "1950", 0.99, {QStringLiteral("Hinweis"), QStringLiteral("! Grund eins "), QStringLiteral("!Grund zwei")}},
        {"tor_nr", "8", 0.99, {QStringLiteral("!Widerspruch")}, true},
        {"beschlagsart", " ", 0.1, {QStringLiteral("!leer")}},
    });
    // The result is put together by hand, so no takeover runs before.
    UebernahmeErgebnis ergebnis;
    ergebnis.uebernommen = labels({"Tortyp", "Höhe"});
    // The plain note is left out; the blocking ones lose their "!" and outer blanks and are joined
    // by a blank.
    EXPECT_EQ(Uebernahme::zuPruefen(e, ergebnis),
              labels({"Tortyp: unsicher gelesen (SPU 40)", "Baujahr: nicht übernommen (Grund eins Grund zwei)"}));

    // Red without blocking reasons cannot come from the rules, but a bare "!" reads the same.
    const NameplateExtraction kahl = lesung({{"gewicht_kg", "12", 0.99, {QStringLiteral("!")}}});
    EXPECT_EQ(Uebernahme::zuPruefen(kahl, {}), labels({"Gewicht: nicht übernommen"}));
}

} // namespace
} // namespace ostrel
