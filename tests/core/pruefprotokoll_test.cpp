/*
 * Pins down how an inspection report is read from and written to JSON, which display texts it
 * derives from its fields, what blocks its release and what a copy keeps. The JSON tests compare
 * whole documents with golden files, then send small snippets through fromJson: first those that
 * must be accepted with defaults, then those that must throw. The remaining tests build reports in
 * memory, change a few fields and compare the results. They share no state beyond the constant
 * message texts, so they can run in any order.
 */
#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"

#include "domain/pruefprotokoll.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using ostrel::test::golden;
using ostrel::test::jsonAus;

namespace {

// These are the full sentences freigabeHindernisse() returns. The release test compares entire
// lists of them, so a change of wording has to be made on both sides.
const QString betreiberFehlt = QStringLiteral("Der Betreiber ist nicht eingetragen.");
const QString herstellerFehlt = QStringLiteral("Der Hersteller der Anlage fehlt.");
const QString typFehlt = QStringLiteral("Produkt-Nr./Typ fehlt.");
const QString prueferFehlt = QStringLiteral("Der Prüfer ist nicht eingetragen.");
const QString keineArt = QStringLiteral("Weder Wartung noch Sicherheitsprüfung ist angekreuzt.");
const QString keinSicherheitspunkt = QStringLiteral("Sicherheitsprüfung angekreuzt, aber kein Punkt als erledigt markiert.");
const QString keinFunktionspunkt = QStringLiteral("Wartung angekreuzt, aber kein Funktionspunkt als erledigt markiert.");

TEST(PruefprotokollJson, VollerBerichtEntsprichtDerVorlageByteFuerByte)
{
    const Pruefprotokoll protokoll = test::vollesProtokoll();
    const QByteArray vorlage = golden(QStringLiteral("pruefprotokoll_voll.json"));
    // Writing is compared with a fixed file and not merely read back, because a mistake made the
    // same way in toJson and fromJson would cancel out in a round trip.
    EXPECT_EQ(test::alsText(json::dokumentText(protokoll.toJson())), test::alsText(vorlage));

    const Pruefprotokoll gelesen = Pruefprotokoll::fromJson(json::parse(vorlage));
    EXPECT_EQ(gelesen, protokoll);
    // Writing the parsed report once more also catches a field that got lost in reading but that
    // operator== does not compare.
    EXPECT_EQ(test::alsText(json::dokumentText(gelesen.toJson())), test::alsText(vorlage));
}

TEST(PruefprotokollJson, NeuerBerichtSchreibtNullLeereListenUndVorgaben)
{
    const Zeitpunkt zeit = Zeitpunkt::lokal(2024, 1, 2, 3, 4, 5);
    // All three times get the same fixed instant, since a golden file cannot match a clock
    // reading.
    const Pruefprotokoll leer{.id = QStringLiteral("leer1"), .datum = zeit, .erstelltAm = zeit, .geaendertAm = zeit};
    EXPECT_EQ(test::alsText(json::dokumentText(leer.toJson())),
              test::alsText(golden(QStringLiteral("pruefprotokoll_leer.json"))));
}

TEST(PruefprotokollJson, LiestFehlendeSchluesselMitVorgabenUndNurEchteHaken)
{
    using Pruefe = std::function<void(const Pruefprotokoll &)>;
    struct Fall {
        const char *json;
        Pruefe pruefe;
    };
    // Taken before any snippet is parsed, so it is a lower bound for each time that fromJson fills
    // in with the current moment. The lambdas that need it capture it by reference.
    const qint64 vorher = Zeitpunkt::jetzt().mikrosSeitEpoche();
    const Fall faelle[] = {
        {R"({"id":"a"})",
         [&](const Pruefprotokoll &p) {
             EXPECT_EQ(p.firma, QStringLiteral("OSTREL Montage Service"));
             EXPECT_EQ(p.monteur, QStringLiteral("Jonas Brenner"));
             // The two kinds of inspection default to true and the other flags to false. A file
             // without these two keys therefore reads as a report with both kinds ticked.
             EXPECT_TRUE(p.wartung);
             EXPECT_TRUE(p.sicherheitspruefung);
             EXPECT_FALSE(p.zusatzangabenImPdf || p.kennzeichnungsschild || p.tordokumentation || p.akkuFunkErneuert
                          || p.notAkkuErneuert || p.pruefplaketteErhalten);
             EXPECT_TRUE(p.betreiberName.isEmpty() && p.typ.isEmpty() && p.kundeName.isEmpty());
             // These fields are checked for being absent, whereas the texts above exist and are
             // merely empty.
             EXPECT_FALSE(p.gruppeId || p.gruppeName || p.unterschriftKundePfad);
             EXPECT_TRUE(p.funktion.empty() && p.sicherheit.empty() && p.stammdatenZusatz.empty());
             EXPECT_TRUE(p.zuPruefen.isEmpty() && p.anlagen.empty());
             for (const Zeitpunkt &zeit : {p.datum, p.erstelltAm, p.geaendertAm}) {
                 // The filled-in time must lie between the reading taken before parsing and a new
                 // one taken now, which avoids guessing at a tolerance.
                 EXPECT_GE(zeit.mikrosSeitEpoche(), vorher);
                 EXPECT_LE(zeit.mikrosSeitEpoche(), Zeitpunkt::jetzt().mikrosSeitEpoche());
             }
         }},
        {R"({"id":"a","wartung":null,"sicherheitspruefung":false,"tordokumentation":null,"tor_nr":null,"gruppe_id":null})",
         [](const Pruefprotokoll &p) {
             // Null is treated like a missing key, so wartung returns to its default of true,
             // while the explicit false of sicherheitspruefung is kept.
             EXPECT_TRUE(p.wartung);
             EXPECT_FALSE(p.sicherheitspruefung);
             EXPECT_FALSE(p.tordokumentation);
             // QString's comparison treats null and empty as equal, so this only requires that no
             // text came out of the null.
             EXPECT_EQ(p.torNr, QString());
             EXPECT_FALSE(p.gruppeId);
         }},
        {R"({"id":"a","funktion":{"f1_1":true,"f1_2":"true","f2_1":1,"zz":false},"sicherheit":null})",
         [](const Pruefprotokoll &p) {
             // Only the JSON value true counts as a tick. The text "true" and the number 1 become
             // false without raising an error, and their keys stay in the map. A null map reads as
             // an empty one.
             const HakenMap erwartet{{QStringLiteral("f1_1"), true},
                                     {QStringLiteral("f1_2"), false},
                                     {QStringLiteral("f2_1"), false},
                                     {QStringLiteral("zz"), false}};
             EXPECT_EQ(p.funktion, erwartet);
             EXPECT_TRUE(p.sicherheit.empty());
         }},
        {R"({"id":"a","zu_pruefen":["Typ prüfen",3,true,1.5,null],"stammdaten_zusatz":{"Zahl":12,"Größe":"2 m","Ja":true}})",
         [](const Pruefprotokoll &p) {
             // List entries that are not text are turned into their JSON spelling instead of being
             // dropped: 3 becomes "3" and even null becomes "null", so five entries stay five.
             EXPECT_EQ(p.zuPruefen,
                       (QStringList{QStringLiteral("Typ prüfen"), QStringLiteral("3"), QStringLiteral("true"),
                                    QStringLiteral("1.5"), QStringLiteral("null")}));
             const TextMap erwartet{{QStringLiteral("Zahl"), QStringLiteral("12")},
                                    {QStringLiteral("Größe"), QStringLiteral("2 m")},
                                    {QStringLiteral("Ja"), QStringLiteral("true")}};
             EXPECT_EQ(p.stammdatenZusatz, erwartet);
         }},
        {R"({"id":"a","datum":"kein Datum","erstellt_am":null,"geaendert_am":"2024-05-17T10:00:00+02:00"})",
         [&](const Pruefprotokoll &p) {
             // Text that is no date, and null, both fall back to the current time. A date of the
             // wrong JSON type is treated differently: it throws, as the next test shows.
             EXPECT_GE(p.datum.mikrosSeitEpoche(), vorher);
             EXPECT_GE(p.erstelltAm.mikrosSeitEpoche(), vorher);
             // The offset is applied on output: 10:00 at +02:00 is 08:00 in UTC.
             EXPECT_EQ(p.geaendertAm.toIso(), QStringLiteral("2024-05-17T08:00:00.000Z"));
         }},
        {R"({"id":"a","anlagen":[1,"x",null,{"id":"b","art":"skizze","pfad":"fotos/a/anlagen/b.png","erstellt_am":"2024-05-17"}],"unbekannt":{"x":1}})",
         [](const Pruefprotokoll &p) {
             // Of the four entries only the object survives; the number, the text and the null are
             // skipped, and the unknown key beside the list is ignored. ASSERT guards the index
             // access below. It leaves only this lambda, so the remaining cases still run.
             ASSERT_EQ(p.anlagen.size(), 1u);
             EXPECT_EQ(p.anlagen[0].id, QStringLiteral("b"));
             EXPECT_EQ(p.anlagen[0].art, AnlageArt::skizze);
         }},
    };
    for (const Fall &f : faelle) {
        // The checks sit in lambdas, so without the trace a failure would not say which snippet
        // was being read.
        SCOPED_TRACE(f.json);
        f.pruefe(Pruefprotokoll::fromJson(jsonAus(f.json)));
    }
}

TEST(PruefprotokollJson, FalscheTypenMachenDenBerichtUnlesbar)
{
    // A missing or null id is fatal, unlike other fields that fall back to defaults. For the rest,
    // a value of the wrong type throws instead of being converted. An attachment object without
    // art and erstellt_am makes the whole report unreadable, although an entry that is no object
    // at all was just skipped above.
    const char *faelle[] = {
        R"({})",
        R"({"id":null})",
        R"({"id":7})",
        R"({"id":"a","wartung":"true"})",
        R"({"id":"a","sicherheitspruefung":1})",
        R"({"id":"a","tor_nr":12})",
        R"({"id":"a","firma":false})",
        R"({"id":"a","gruppe_name":3})",
        R"({"id":"a","unterschrift_kunde":{}})",
        R"({"id":"a","datum":20240517})",
        R"({"id":"a","funktion":[true]})",
        R"({"id":"a","sicherheit":"s1"})",
        R"({"id":"a","stammdaten_zusatz":["x"]})",
        R"({"id":"a","zu_pruefen":"Typ prüfen"})",
        R"({"id":"a","anlagen":{}})",
        R"({"id":"a","anlagen":[{"id":"b","pfad":"fotos/a/anlagen/b.png"}]})",
        R"({"id":"a","anlagen":[{"id":"b","art":"foto","pfad":"x.png","erstellt_am":"gestern"}]})",
    };
    for (const char *text : faelle)
        EXPECT_THROW(Pruefprotokoll::fromJson(jsonAus(text)), std::exception) << text;
}

TEST(Pruefprotokoll, AbgeleiteteTexte)
{
    struct Fall {
        const char *plz, *ort, *strasse, *torNr, *typ, *auftrag;
        const char *plzOrt, *betriebsort, *torAnzeige, *bezeichnung;
    };
    // Inputs are trimmed before use, and a blank one counts as empty, so no stray comma or
    // separator appears. A purely numeric gate number gets the prefix, " 12 " giving "Tor 12",
    // while "12a" and "Tor 5" stay as they are. The designation joins gate and type. Only when
    // both are empty does it use the order number, and without that the plain word
    // "Prüfprotokoll".
    const Fall faelle[] = {
        {" 48155 ", " Münster ", " Hafenstraße 7 ", " 12 ", " ISO 45 ", "", "48155 Münster", "Hafenstraße 7, 48155 Münster",
         "Tor 12", "Tor 12 · ISO 45"},
        {"", "Münster", "", "12a", "", "4711", "Münster", "Münster", "12a", "12a"},
        {"48155", " ", "Hafenstraße 7", "", "ISO 45", "4711", "48155", "Hafenstraße 7, 48155", "", "ISO 45"},
        {"", "", "Hafenstraße 7", " ", " ", " 4711 ", "", "Hafenstraße 7", "", "Auftrag 4711"},
        {"", "", "", "", "", "  ", "", "", "", "Prüfprotokoll"},
        {"", "", "", "Tor 5", "", "", "", "", "Tor 5", "Tor 5"},
    };
    for (const Fall &f : faelle) {
        Pruefprotokoll p{.id = QStringLiteral("a")};
        p.betreiberPlz = QString::fromUtf8(f.plz);
        p.betreiberOrt = QString::fromUtf8(f.ort);
        p.betreiberStrasse = QString::fromUtf8(f.strasse);
        p.torNr = QString::fromUtf8(f.torNr);
        p.typ = QString::fromUtf8(f.typ);
        p.auftragsNr = QString::fromUtf8(f.auftrag);
        SCOPED_TRACE(std::string(f.torNr) + "|" + f.typ + "|" + f.auftrag);
        EXPECT_EQ(p.plzOrt().toStdString(), f.plzOrt);
        EXPECT_EQ(p.betriebsort().toStdString(), f.betriebsort);
        EXPECT_EQ(p.torAnzeige().toStdString(), f.torAnzeige);
        EXPECT_EQ(p.bezeichnung().toStdString(), f.bezeichnung);
    }
    // Trimming covers tabs as well as spaces but leaves the blanks inside the name alone.
    Pruefprotokoll p{.id = QStringLiteral("a"), .betreiberName = QStringLiteral("  Müller Tore GmbH \t")};
    EXPECT_EQ(p.betreiber(), QStringLiteral("Müller Tore GmbH"));
}

TEST(Pruefprotokoll, FreigabeHindernisseInFesterReihenfolge)
{
    // Returns a report with nothing left to object to. Both kinds of inspection are on by default,
    // so each map needs at least one ticked point.
    auto vollstaendig = [] {
        Pruefprotokoll p{.id = QStringLiteral("a")};
        p.betreiberName = QStringLiteral("Müller");
        p.hersteller = QStringLiteral("Hörmann");
        p.typ = QStringLiteral("ISO 45");
        p.pruefer = QStringLiteral("Jonas Brenner");
        p.funktion = {{QStringLiteral("f1_1"), true}};
        p.sicherheit = {{QStringLiteral("s1"), true}};
        return p;
    };
    struct Fall {
        const char *name;
        std::function<void(Pruefprotokoll &)> aendere;
        QStringList erwartet;
    };
    // The expected lists fix the order too: operator, manufacturer, type, inspector, then the
    // safety points before the function points. Each case changes one aspect of the complete
    // report, so that a message can be traced to its cause.
    const Fall faelle[] = {
        {"neu",
         [](Pruefprotokoll &p) { p = Pruefprotokoll{.id = QStringLiteral("n")}; },
         {betreiberFehlt, herstellerFehlt, typFehlt, prueferFehlt, keinSicherheitspunkt, keinFunktionspunkt}},
        {"vollständig", [](Pruefprotokoll &) {}, {}},
        {"nur Leerzeichen",
         [](Pruefprotokoll &p) {
             p.betreiberName = QStringLiteral("  ");
             p.pruefer = QStringLiteral("\t");
         },
         {betreiberFehlt, prueferFehlt}},
        {"Produkt-Nr. ersetzt den Typ nicht",
         [](Pruefprotokoll &p) {
             // The message names product number and type together, yet only the type field
             // satisfies it.
             p.typ.clear();
             p.produktNr = QStringLiteral("4711");
         },
         {typFehlt}},
        {"keine Prüfart",
         [](Pruefprotokoll &p) {
             // With neither kind ticked, the single message about the missing kind replaces both
             // messages about missing points, even though both maps are empty.
             p.wartung = false;
             p.sicherheitspruefung = false;
             p.funktion.clear();
             p.sicherheit.clear();
         },
         {keineArt}},
        {"nur abgewählte Punkte",
         [](Pruefprotokoll &p) {
             // An entry that is present but false counts the same as no entry; what matters is at
             // least one true value.
             p.funktion = {{QStringLiteral("f1_1"), false}};
             p.sicherheit = {{QStringLiteral("s1"), false}, {QStringLiteral("s2"), false}};
         },
         {keinSicherheitspunkt, keinFunktionspunkt}},
        {"Punkt außerhalb des Katalogs zählt",
         [](Pruefprotokoll &p) {
             p.funktion = {{QStringLiteral("f1_1"), false}, {QStringLiteral("eigener"), true}};
         },
         {}},
        {"Wartung ohne Punkte ist ohne Wartung kein Hindernis",
         [](Pruefprotokoll &p) {
             p.wartung = false;
             p.funktion.clear();
         },
         {}},
        {"ungeprüfte Angaben",
         [](Pruefprotokoll &p) {
             // The number in the sentence is the length of the list, and a length of one needs its
             // own singular wording.
             p.zuPruefen = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
         },
         {QStringLiteral("3 automatisch gelesene Angaben sind noch nicht kontrolliert.")}},
        {"eine ungeprüfte Angabe",
         [](Pruefprotokoll &p) { p.zuPruefen = {QStringLiteral("a")}; },
         {QStringLiteral("1 automatisch gelesene Angabe ist noch nicht kontrolliert.")}},
    };
    for (const Fall &f : faelle) {
        Pruefprotokoll p = vollstaendig();
        f.aendere(p);
        EXPECT_EQ(p.freigabeHindernisse(), f.erwartet) << f.name;
    }
}

TEST(Pruefprotokoll, KopieLaesstAnlagenUnterschriftUndNotizenWeg)
{
    Pruefprotokoll quelle = test::vollesProtokoll();
    // A snapshot taken before the copy, used to show that neither kopie() nor later changes to the
    // copy reach the source.
    const Pruefprotokoll unveraendert = quelle;
    const qint64 vorher = Zeitpunkt::jetzt().mikrosSeitEpoche();

    Pruefprotokoll kopie = quelle.kopie(QStringLiteral("neu_1"));

    EXPECT_EQ(quelle, unveraendert);
    EXPECT_EQ(kopie.id, QStringLiteral("neu_1"));
    EXPECT_TRUE(kopie.anlagen.empty());
    EXPECT_FALSE(kopie.unterschriftKundePfad);
    EXPECT_TRUE(kopie.zuPruefen.isEmpty());
    EXPECT_GE(kopie.erstelltAm.mikrosSeitEpoche(), vorher);
    EXPECT_EQ(kopie.erstelltAm, kopie.geaendertAm);
    // The new times are held as local time, not UTC.
    EXPECT_FALSE(kopie.erstelltAm.istUtc());

    // Everything else travels with the copy, the inspection date and the series included.
    Pruefprotokoll erwartet = unveraendert;
    // The expectation starts from the source and replaces only the fields checked above. Any other
    // field that kopie() drops or resets therefore fails the comparison below, as long as
    // operator== covers it.
    erwartet.id = kopie.id;
    erwartet.anlagen.clear();
    erwartet.unterschriftKundePfad.reset();
    erwartet.zuPruefen.clear();
    erwartet.erstelltAm = kopie.erstelltAm;
    erwartet.geaendertAm = kopie.geaendertAm;
    EXPECT_EQ(kopie, erwartet);

    // The copy owns its maps and lists.
    kopie.funktion.front().second = false;
    kopie.stammdatenZusatz.clear();
    EXPECT_EQ(quelle, unveraendert);
}

} // namespace
