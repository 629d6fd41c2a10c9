/*
 * Follows a dictation from the service's JSON answer into a document. DiktatErgebnis::ausAntwort
 * reads the answer, DiktatZiel::vorschlaege compares it with a report or a logbook and returns
 * suggestions, and anwenden writes the ticked ones back. diktatAuswertenUndUebernehmen runs these
 * steps in sequence, with callbacks for the request, the messages and the confirmation. A
 * DiktatZiel works on the live document it was made from, so that document has to outlive it, and
 * changes made in between show in the next call.
 */
#include "domain/diktat.h"
#include "domain/diktat_ablauf.h"
#include "domain/diktat_ziel.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "test_hilfe.h"
#include "util/synchron.h"

#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace ostrel {

// GoogleTest finds this through the namespace of DiktatVorschlag, so it has to stand in ostrel
// itself and not in the unnamed namespace below. It prints the old value before the new one,
// whereas the brace lists in the tests give the new value first.
void PrintTo(const DiktatVorschlag &v, std::ostream *aus)
{
    *aus << '{' << vorschlag_art::name(v.art).toStdString() << ' ' << v.key.toStdString() << " \"" << v.label.toStdString()
         << "\" alt=\"" << v.alt.toStdString() << "\" neu=\"" << v.neu.toStdString() << "\" " << (v.ausgewaehlt ? 1 : 0) << '}';
}

namespace {

using test::jsonAus;
using A = VorschlagArt;

using test::q;

// Fills only the field values and leaves check items, extras and hint empty. Order, duplicates and
// blanks are kept as given, so tests can hand vorschlaege input that ausAntwort would have trimmed
// or dropped.
DiktatErgebnis werte(std::initializer_list<std::pair<const char *, const char *>> paare)
{
    DiktatErgebnis ergebnis;
    for (const auto &[feld, wert] : paare)
        ergebnis.werte.push_back({q(feld), q(wert)});
    return ergebnis;
}

// The one inspection entry matters: without it the logbook has no field for the inspector or the
// defects, and both would go to the extra master data.
Pruefbuch pruefbuchMitNachweis()
{
    return Pruefbuch{.id = q("b1"), .pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::jetzt()}}};
}

// Applies every suggestion as made (only the ticked ones).
int alleAnwenden(const DiktatZiel &ziel, const DiktatErgebnis &ergebnis)
{
    // Suggestions that overwrite an existing value arrive unticked and are therefore not written
    // here. The return value is the number of suggestions applied.
    return ziel.anwenden(ziel.vorschlaege(ergebnis));
}

TEST(DiktatKatalog, FelderMitLabelsUndSucheNachGenauemSchluessel)
{
    // Listed in catalogue order, which the loop checks index by index. The order matters beyond
    // this test, because the tests below feed the values in it and expect the extras to come out
    // in the same sequence.
    const std::pair<const char *, const char *> erwartet[] = {
        {"betreiber_name", "Betreiber"},
        {"betreiber_strasse", "Straße"},
        {"betreiber_plz", "PLZ"},
        {"betreiber_ort", "Ort"},
        {"telefon", "Telefon"},
        {"auftrags_nr", "Auftrags-Nr."},
        {"tor_nr", "Tor-Nr."},
        {"tor_hersteller", "Hersteller (Tor)"},
        {"tor_typ", "Tortyp"},
        {"produkt_nr", "Produkt-Nr."},
        {"serien_nr", "Serien-Nr."},
        {"baujahr", "Baujahr"},
        {"breite_mm", "Breite"},
        {"hoehe_mm", "Höhe"},
        {"gewicht_kg", "Flügelgewicht"},
        {"beschlag", "Beschlag"},
        {"werkstoff", "Werkstoff"},
        {"antrieb_hersteller", "Antrieb Hersteller"},
        {"antrieb_typ", "Antrieb Typ"},
        {"netzanschluss_v", "Netzanschluss"},
        {"steuerspannung_v", "Steuerspannung"},
        {"leistung_kw", "Leistung"},
        {"torlaufgeschwindigkeit", "Torlaufgeschwindigkeit"},
        {"kraftmessung_n", "Kraftmessung"},
        {"dynamische_zeit_ms", "Dynamische Zeit"},
        {"festgestellte_maengel", "Festgestellte Mängel"},
        {"beseitigte_maengel", "Beseitigte Mängel"},
        {"pruefer", "Prüfer"},
        {"kunde_name", "Protokoll erhalten von"},
    };
    const auto &felder = DiktatKatalog::felder();
    // This has to be an ASSERT, since the loop uses the index of one list to read the other.
    ASSERT_EQ(felder.size(), std::size(erwartet));
    for (std::size_t i = 0; i < felder.size(); ++i) {
        EXPECT_EQ(felder[i].key, q(erwartet[i].first));
        EXPECT_EQ(felder[i].label, q(erwartet[i].second));
        // Compares addresses, not contents: the lookup has to return the catalogue's own entry.
        EXPECT_EQ(DiktatKatalog::byKey(felder[i].key), &felder[i]);
    }

    // The joined address can be looked up although it is not among the 29 listed fields. Its
    // description is empty.
    const DiktatFeld *betriebsort = DiktatKatalog::byKey(u"betriebsort");
    ASSERT_NE(betriebsort, nullptr);
    EXPECT_EQ(betriebsort->label, q("Betriebsort"));
    EXPECT_TRUE(betriebsort->beschreibung.isEmpty());
    // The lookup neither trims nor ignores case, and the names of extras and check items are not
    // field keys.
    for (const char *fremd : {"farbe", "Tor_Typ", " tor_typ", "", "zusatz", "f1_1"})
        EXPECT_EQ(DiktatKatalog::byKey(q(fremd)), nullptr) << fremd;
}

TEST(DiktatErgebnis, LiestWerteHakenZusatzUndHinweis)
{
    // Mixes good entries with one example of each kind that has to be skipped: unknown key, key
    // with a leading blank, blank value, missing value and an entry that is no object. One bad
    // entry must not cost the rest of the answer.
    const Json antwort = jsonAus(R"({
      "felder": [
        {"feld": "antrieb_typ", "wert": "  WA 400 ", "quelle": "WA vierhundert"},
        {"feld": "betriebsort", "wert": "Hafenstraße 7, Münster"},
        {"feld": "farbe", "wert": "RAL 9016"},
        {"feld": " tor_typ", "wert": "SPU F42"},
        {"feld": "baujahr", "wert": "   "},
        {"feld": "pruefer"},
        {"feld": "steuerspannung_v", "wert": 24},
        "tor_nr",
        {"feld": "antrieb_typ", "wert": "WA 300"}
      ],
      "haken": ["s6", "unbekannt", "f1_1", 7, "wartung", "s6"],
      "zusatz": [
        {"bezeichnung": " Funkfrequenz ", "wert": " 868 MHz "},
        {"bezeichnung": "Federtyp", "wert": ""},
        {"bezeichnung": "", "wert": "L217"},
        {"wert": "ohne Bezeichnung"},
        ["kein", "Objekt"]
      ],
      "hinweis": "  Tor-Nr. war unklar. "
    })");

    const DiktatErgebnis mit = DiktatErgebnis::ausAntwort(antwort, true);
    // Four of the nine entries remain. Values are trimmed, the number 24 becomes the text "24",
    // and the second antrieb_typ is kept, because reading does not decide between duplicates.
    const std::vector<DiktatWert> erwarteteWerte{{q("antrieb_typ"), q("WA 400")},
                                                 {q("betriebsort"), q("Hafenstraße 7, Münster")},
                                                 {q("steuerspannung_v"), q("24")},
                                                 {q("antrieb_typ"), q("WA 300")}};
    EXPECT_EQ(mit.werte, erwarteteWerte);
    // The unknown name and the number 7 are gone, but the repeated s6 stays; repeats are removed
    // only when suggestions are made.
    EXPECT_EQ(mit.haken, (QStringList{q("s6"), q("f1_1"), q("wartung"), q("s6")}));
    // An extra needs both a label and a value that are not blank, so one of five entries survives.
    EXPECT_EQ(mit.zusatz, (std::vector<DiktatZusatz>{{q("Funkfrequenz"), q("868 MHz")}}));
    EXPECT_EQ(mit.hinweis, q("Tor-Nr. war unklar."));

    // A form without check items ignores what the service ticked; everything else is the same.
    DiktatErgebnis ohne = DiktatErgebnis::ausAntwort(antwort, false);
    EXPECT_TRUE(ohne.haken.isEmpty());
    // With the only expected difference evened out, one comparison covers all other parts of the
    // result.
    ohne.haken = mit.haken;
    EXPECT_EQ(ohne, mit);
}

TEST(DiktatErgebnis, FehlendeTeileSindLeerFalscheFormIstUnlesbar)
{
    // A null list counts like a missing one, and so do the parts that are not there at all.
    const DiktatErgebnis leer = DiktatErgebnis::ausAntwort(jsonAus(R"({"felder": null})"), true);
    EXPECT_EQ(leer, DiktatErgebnis{});

    // Here the container itself has the wrong type, which makes the whole answer unreadable. This
    // differs from a bad entry inside a proper list, which is merely skipped.
    for (const char *text :
         {R"([])", R"("text")", R"({"felder": {"feld": "tor_nr"}})", R"({"zusatz": "x"})", R"({"haken": "wartung"})"}) {
        EXPECT_THROW(DiktatErgebnis::ausAntwort(jsonAus(text), true), LeseFehler) << text;
    }
    // Check items that are not wanted are not looked at.
    EXPECT_NO_THROW(DiktatErgebnis::ausAntwort(jsonAus(R"({"haken": "wartung"})"), false));
}

// Where each dictation key lands in a report; keys without a report field go to the extra master
// data under their label.
TEST(DiktatZiel, ProtokollFelderUndZusatz)
{
    // Left is the catalogue key, right the member name in the report's JSON. They differ in
    // places, for example tor_hersteller and hersteller, or gewicht_kg and fluegelgewicht_kg.
    const std::pair<const char *, const char *> felder[] = {
        {"betreiber_name", "betreiber_name"},
        {"betreiber_strasse", "betreiber_strasse"},
        {"betreiber_plz", "betreiber_plz"},
        {"betreiber_ort", "betreiber_ort"},
        {"telefon", "telefon"},
        {"auftrags_nr", "auftrags_nr"},
        {"tor_nr", "tor_nr"},
        {"tor_hersteller", "hersteller"},
        {"tor_typ", "typ"},
        {"produkt_nr", "produkt_nr"},
        {"baujahr", "baujahr"},
        {"breite_mm", "breite"},
        {"hoehe_mm", "hoehe"},
        {"gewicht_kg", "fluegelgewicht_kg"},
        {"beschlag", "beschlag"},
        {"antrieb_hersteller", "antrieb_hersteller"},
        {"antrieb_typ", "antrieb_typ"},
        {"netzanschluss_v", "netzanschluss_v"},
        {"steuerspannung_v", "steuerspannung_v"},
        {"leistung_kw", "leistung_kw"},
        {"kraftmessung_n", "kraft_messung_n"},
        {"dynamische_zeit_ms", "dynamische_zeit_ms"},
        {"festgestellte_maengel", "festgestellte_maengel"},
        {"beseitigte_maengel", "beseitigte_maengel"},
        {"pruefer", "pruefer"},
        {"kunde_name", "kunde_name"},
    };
    DiktatErgebnis ergebnis;
    // Each value is its own key in angle brackets, so a value that lands in the wrong field is
    // recognised at once.
    for (const DiktatFeld &feld : DiktatKatalog::felder())
        ergebnis.werte.push_back({feld.key, u'<' + feld.key + u'>'});

    Pruefprotokoll protokoll{.id = q("p1")};
    // An extra that is already there has to survive and keep its place ahead of the appended ones.
    protokoll.stammdatenZusatz = {{q("Baujahr laut Schild"), q("2019")}};
    const DiktatZiel ziel = DiktatZiel::protokoll(protokoll);
    EXPECT_FALSE(ziel.betriebsortZusammensetzen);
    EXPECT_TRUE(ziel.hatHaken());
    // All fields are empty at the start, so every suggestion is ticked: 26 go to report fields and
    // 3 to the extras.
    EXPECT_EQ(alleAnwenden(ziel, ergebnis), 29);

    const Json json = protokoll.toJson();
    for (const auto &[key, jsonKey] : felder)
        EXPECT_EQ(json[jsonKey], '<' + std::string(key) + '>') << key;
    const TextMap zusatz{{q("Baujahr laut Schild"), q("2019")},
                         {q("Serien-Nr."), q("<serien_nr>")},
                         {q("Werkstoff"), q("<werkstoff>")},
                         {q("Torlaufgeschwindigkeit"), q("<torlaufgeschwindigkeit>")}};
    EXPECT_EQ(protokoll.stammdatenZusatz, zusatz);
}

TEST(DiktatZiel, PruefbuchFelderUndZusatz)
{
    // The right side is a JSON pointer into the logbook. The defects and the address are missing
    // here because they are reshaped on writing; both are checked separately below.
    const std::pair<const char *, const char *> felder[] = {
        {"betreiber_name", "/betreiber"},
        {"auftrags_nr", "/anlage/auftrags_nr"},
        {"tor_nr", "/anlage/tor_nr_protokoll"},
        {"tor_hersteller", "/anlage/hersteller"},
        {"tor_typ", "/anlage/typ"},
        {"serien_nr", "/anlage/serien_nr"},
        {"breite_mm", "/anlage/fluegel/breite"},
        {"hoehe_mm", "/anlage/fluegel/hoehe"},
        {"gewicht_kg", "/anlage/fluegel/gewicht_kg"},
        {"werkstoff", "/anlage/fluegel/werkstoff"},
        {"beschlag", "/anlage/beschlagsart"},
        {"antrieb_hersteller", "/anlage/antrieb/hersteller"},
        {"antrieb_typ", "/anlage/antrieb/typ"},
        {"netzanschluss_v", "/anlage/antrieb/netzanschluss_v"},
        {"steuerspannung_v", "/anlage/antrieb/steuerspannung_v"},
        {"leistung_kw", "/anlage/antrieb/leistung_kw"},
        {"torlaufgeschwindigkeit", "/anlage/antrieb/torlaufgeschwindigkeit_cm_s"},
        {"pruefer", "/pruefnachweise/0/pruefer"},
    };
    // In catalogue order, because extras are appended in the order in which their values arrive.
    const char *ohneFeld[] = {"telefon",   "produkt_nr", "baujahr", "kraftmessung_n", "dynamische_zeit_ms", "beseitigte_maengel",
                              "kunde_name"};

    DiktatErgebnis ergebnis;
    for (const DiktatFeld &feld : DiktatKatalog::felder())
        ergebnis.werte.push_back({feld.key, u'<' + feld.key + u'>'});

    Pruefbuch pruefbuch = pruefbuchMitNachweis();
    const DiktatZiel ziel = DiktatZiel::pruefbuch(pruefbuch);
    // The logbook has one line for the place, so street, postcode and town have to be combined;
    // the report has a field for each.
    EXPECT_TRUE(ziel.betriebsortZusammensetzen);
    EXPECT_FALSE(ziel.hatHaken());
    // 29 values less the three address parts plus the joined address.
    EXPECT_EQ(alleAnwenden(ziel, ergebnis), 27);

    const Json json = pruefbuch.toJson();
    // Reading with at makes a wrong pointer throw instead of quietly adding an empty member.
    for (const auto &[key, zeiger] : felder)
        EXPECT_EQ(json.at(Json::json_pointer(zeiger)), '<' + std::string(key) + '>') << key;
    EXPECT_EQ(pruefbuch.betriebsort, q("<betreiber_strasse>, <betreiber_plz> <betreiber_ort>"));
    // The text holds no sentence end and so fills one line; the block is still padded to four.
    EXPECT_EQ(pruefbuch.pruefnachweise[0].massnahmen, (QStringList{q("<festgestellte_maengel>"), {}, {}, {}}));
    ASSERT_EQ(pruefbuch.anlage.stammdatenZusatz.size(), std::size(ohneFeld));
    for (std::size_t i = 0; i < std::size(ohneFeld); ++i) {
        EXPECT_EQ(pruefbuch.anlage.stammdatenZusatz[i].first, DiktatKatalog::byKey(q(ohneFeld[i]))->label);
        EXPECT_EQ(pruefbuch.anlage.stammdatenZusatz[i].second, u'<' + q(ohneFeld[i]) + u'>');
    }

    // Without an inspection entry the inspector and the defects have no field either.
    Pruefbuch ohneNachweis{.id = q("b2")};
    // Both values have to end up under their catalogue labels instead of being lost.
    alleAnwenden(DiktatZiel::pruefbuch(ohneNachweis),
                 werte({{"pruefer", "Jonas Brenner"}, {"festgestellte_maengel", "Feder gebrochen."}}));
    EXPECT_EQ(ohneNachweis.anlage.stammdatenZusatz,
              (TextMap{{q("Prüfer"), q("Jonas Brenner")}, {q("Festgestellte Mängel"), q("Feder gebrochen.")}}));
}

TEST(DiktatZiel, BetriebsortAusAdressteilen)
{
    // One combination of address parts with the line expected from it. Postcode and town are
    // joined by a blank, the street is set before them with a comma, and a part that is empty
    // takes its separator with it: street and postcode alone give "Hauptstraße 5, 12345".
    struct Fall {
        const char *strasse;
        const char *plz;
        const char *ort;
        const char *betriebsort; // empty: no suggestion at all
    };
    const Fall faelle[] = {
        {"Hauptstraße 5", "12345", "Musterstadt", "Hauptstraße 5, 12345 Musterstadt"},
        {"", "", "Musterstadt", "Musterstadt"},
        {"Hauptstraße 5", "12345", "", "Hauptstraße 5, 12345"},
        {"Hauptstraße 5", "", "", "Hauptstraße 5"},
        {"", "12345", "Musterstadt", "12345 Musterstadt"},
        {"", "", "", ""},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.betriebsort);
        // The parts come out of order and with another field between them, so the result must not
        // depend on where they stand in the answer. Where a case has no town, "Nebenort" is
        // removed again, as it would otherwise be the first real one.
        DiktatErgebnis ergebnis = werte({{"betreiber_ort", " "},
                                         {"betreiber_strasse", fall.strasse},
                                         {"tor_typ", "SPU F42"},
                                         {"betreiber_plz", fall.plz},
                                         {"betreiber_ort", fall.ort},
                                         {"betreiber_ort", "Nebenort"}});
        // A blank first town gives way to the first real one; later ones are dropped.
        if (!*fall.ort)
            ergebnis.werte.pop_back();
        Pruefbuch pruefbuch = pruefbuchMitNachweis();
        const auto vorschlaege = DiktatZiel::pruefbuch(pruefbuch).vorschlaege(ergebnis);

        // The joined address follows the other field values, although its parts surround tor_typ
        // in the input.
        std::vector<DiktatVorschlag> erwartet{{A::eintragen, q("tor_typ"), q("Tortyp"), q("SPU F42"), {}, true}};
        // With all parts empty there must be no suggestion, not one with an empty value.
        if (*fall.betriebsort)
            erwartet.push_back({A::eintragen, q("betriebsort"), q("Betriebsort"), q(fall.betriebsort), {}, true});
        EXPECT_EQ(vorschlaege, erwartet);
    }

    // The report keeps the parts in their own fields.
    Pruefprotokoll protokoll{.id = q("p1")};
    EXPECT_EQ(DiktatZiel::protokoll(protokoll).vorschlaege(werte({{"betreiber_ort", "Musterstadt"}})),
              (std::vector<DiktatVorschlag>{{A::eintragen, q("betreiber_ort"), q("Ort"), q("Musterstadt"), {}, true}}));
}

TEST(DiktatZiel, VorschlaegeJeArtInReihenfolge)
{
    Pruefprotokoll protokoll{.id = q("p1")};
    // Blanks around the stored value do not count as a difference, so the dictated "SPU F42" leads
    // to no suggestion.
    protokoll.typ = q("  SPU F42 ");
    protokoll.antriebTyp = q("WA 300");
    // s2 is ticked in the wrong map on purpose, and s1 below is present but not ticked. Both
    // therefore still have to be suggested.
    protokoll.funktion = {{q("f1_1"), true}, {q("s2"), true}};
    protokoll.sicherheit = {{q("s1"), false}};
    protokoll.wartung = true;
    protokoll.sicherheitspruefung = false;
    protokoll.stammdatenZusatz = {{q("Serien-Nr."), q("S-1")}, {q("Funkfrequenz"), q("868 MHz")}};

    // Covers a value that is already there, one that differs, one for an empty field, two without
    // a report field and a blank one. serien_nr is dropped because the extra "Serien-Nr." already
    // holds S-1.
    DiktatErgebnis ergebnis = werte({{"tor_typ", "SPU F42"},
                                     {"antrieb_typ", " WA 400 "},
                                     {"tor_hersteller", "Hörmann"},
                                     {"serien_nr", "S-1"},
                                     {"werkstoff", "Stahl"},
                                     {"pruefer", "  "}});
    // f1_1 and wartung are already done, s1 comes twice and the last name is unknown, which leaves
    // s1, s2, f3_7 and sicherheitspruefung.
    ergebnis.haken = {q("f1_1"), q("s1"), q("s2"), q("f3_7"), q("s1"), q("wartung"), q("sicherheitspruefung"), q("gibtsnicht")};
    // An extra is matched by its trimmed label: the same frequency is dropped, a different one
    // becomes a suggestion that carries the old value, and a blank label is ignored.
    ergebnis.zusatz = {{q(" Funkfrequenz "), q("868 MHz")},
                       {q("Federtyp"), q(" L217 ")},
                       {q("Funkfrequenz"), q("433 MHz")},
                       {q("  "), q("leer")}};

    // Field values come first, then check items, then extras, each group in the order of the
    // result. Overwriting a field is the only kind that starts unticked; replacing an extra starts
    // ticked even though it has an old value.
    const std::vector<DiktatVorschlag> erwartet{
        {A::ueberschreiben, q("antrieb_typ"), q("Antrieb Typ"), q("WA 400"), q("WA 300"), false},
        {A::eintragen, q("tor_hersteller"), q("Hersteller (Tor)"), q("Hörmann"), {}, true},
        {A::zusatz, q("werkstoff"), q("Werkstoff"), q("Stahl"), {}, true},
        // A safety point counts as done only in the safety map, where the report ticks it.
        {A::haken, q("s1"), q("Sicherheit 1. elektrische Anschlüsse"), q("erledigt"), {}, true},
        {A::haken, q("s2"), q("Sicherheit 2. Fluchtwegfunktion"), q("erledigt"), {}, true},
        {A::haken, q("f3_7"), q("3.7 Sonderschaltung/ Typ"), q("erledigt"), {}, true},
        {A::haken, q("sicherheitspruefung"), q("Art der Prüfung: Sicherheitsprüfung"), q("erledigt"), {}, true},
        {A::zusatz, q("zusatz"), q("Federtyp"), q("L217"), {}, true},
        {A::zusatz, q("zusatz"), q("Funkfrequenz"), q("433 MHz"), q("868 MHz"), true},
    };
    EXPECT_EQ(DiktatZiel::protokoll(protokoll).vorschlaege(ergebnis), erwartet);

    // A logbook has no check items: none is suggested, whatever the result holds.
    Pruefbuch pruefbuch = pruefbuchMitNachweis();
    for (const DiktatVorschlag &v : DiktatZiel::pruefbuch(pruefbuch).vorschlaege(ergebnis))
        EXPECT_NE(v.art, A::haken) << v.key.toStdString();
}

TEST(DiktatZiel, AnwendenZaehltAusgewaehlteUndSchreibtInsLebendeDokument)
{
    Pruefprotokoll protokoll{.id = q("p1")};
    protokoll.typ = q("ISO 45");
    protokoll.funktion = {{q("f1_1"), false}, {q("f1_2"), true}};
    protokoll.stammdatenZusatz = {{q("Federtyp"), q("L210")}, {q("Farbe"), q("RAL 9016")}};
    const DiktatZiel ziel = DiktatZiel::protokoll(protokoll);

    // The repeated year gives two suggestions, because field values are compared with the document
    // and not with each other.
    DiktatErgebnis ergebnis = werte({{"tor_typ", "SPU F42"}, {"baujahr", "2019"}, {"baujahr", "2019"}});
    ergebnis.haken = {q("f1_1"),
                      q("f2_1"),
                      q("s3"),
                      q("akku_funk"),
                      q("not_akku"),
                      q("pruefplakette"),
                      q("kennzeichnungsschild"),
                      q("tordokumentation")};
    ergebnis.zusatz = {{q("Federtyp"), q("L217")}};
    std::vector<DiktatVorschlag> vorschlaege = ziel.vorschlaege(ergebnis);
    // Three field values, eight check items and one extra. The fixed positions used below rely on
    // this count and order.
    ASSERT_EQ(vorschlaege.size(), 12u);
    EXPECT_FALSE(vorschlaege[0].ausgewaehlt); // ueberschreiben tor_typ
    vorschlaege[3].ausgewaehlt = false;       // f1_1 stays open

    // The same year twice changes one field but counts twice.
    EXPECT_EQ(ziel.anwenden(vorschlaege), 10);
    EXPECT_EQ(protokoll.typ, q("ISO 45"));
    EXPECT_EQ(protokoll.baujahr, q("2019"));
    // The unticked f1_1 keeps its false entry, f1_2 is untouched and f2_1 is appended.
    EXPECT_EQ(protokoll.funktion, (HakenMap{{q("f1_1"), false}, {q("f1_2"), true}, {q("f2_1"), true}}));
    // Keys starting with s go to the safety map, the numbered points to the function map.
    EXPECT_EQ(protokoll.sicherheit, (HakenMap{{q("s3"), true}}));
    EXPECT_TRUE(protokoll.akkuFunkErneuert && protokoll.notAkkuErneuert && protokoll.pruefplaketteErhalten
                && protokoll.kennzeichnungsschild && protokoll.tordokumentation);
    // A replaced extra value keeps its place.
    EXPECT_EQ(protokoll.stammdatenZusatz, (TextMap{{q("Federtyp"), q("L217")}, {q("Farbe"), q("RAL 9016")}}));

    // What is done now is not suggested again; a ticked check item is read from the live report.
    vorschlaege = ziel.vorschlaege(ergebnis);
    // What remains are the two suggestions that were not applied, the type and f1_1. The extra and
    // the flags now match the document.
    ASSERT_EQ(vorschlaege.size(), 2u);
    EXPECT_EQ(vorschlaege[0].key, q("tor_typ"));
    EXPECT_EQ(vorschlaege[1].key, q("f1_1"));
    // Changes the report behind the target's back; without a new target, the suggestion for f1_1
    // has to disappear.
    protokoll.funktion[0].second = true;
    EXPECT_EQ(ziel.vorschlaege(ergebnis).size(), 1u);
}

TEST(DiktatZiel, MassnahmenDesErstenNachweises)
{
    Pruefbuch pruefbuch = pruefbuchMitNachweis();
    // The second entry is there to show that writing reaches only the first.
    pruefbuch.pruefnachweise.push_back(Pruefnachweis{.datum = Zeitpunkt::jetzt()});
    pruefbuch.pruefnachweise[0].massnahmen = {q("Feder prüfen"), q("  "), q(" Kette ölen"), {}};
    const DiktatZiel ziel = DiktatZiel::pruefbuch(pruefbuch);

    const auto vorschlaege = ziel.vorschlaege(werte({{"festgestellte_maengel", "Feder gebrochen. Kette trocken."}}));
    ASSERT_EQ(vorschlaege.size(), 1u);
    EXPECT_EQ(vorschlaege[0].art, A::ueberschreiben);
    // The old value joins the lines that are not blank with line breaks and leaves each line as it
    // is, so the blank before "Kette" stays.
    EXPECT_EQ(vorschlaege[0].alt, q("Feder prüfen\n Kette ölen"));
    auto angenommen = vorschlaege;
    // An overwriting suggestion has to be ticked by hand before anwenden writes it; the copy is
    // needed because the list is const.
    angenommen[0].ausgewaehlt = true;
    ziel.anwenden(angenommen);
    // The new text replaces the whole block, so the former third line is cleared and not left
    // standing under the new ones.
    EXPECT_EQ(pruefbuch.pruefnachweise[0].massnahmen, (QStringList{q("Feder gebrochen."), q("Kette trocken."), {}, {}}));
    EXPECT_EQ(pruefbuch.pruefnachweise[1].massnahmen, vierLeereZeilen());

    // The target asks for the first entry each time: one removed meanwhile is not written through.
    pruefbuch.pruefnachweise.clear();
    // The target was made while an entry existed. Reading now gives an empty text, and writing
    // must neither fail nor create a new entry.
    EXPECT_TRUE(ziel.feld(u"pruefer")->lesen().isEmpty());
    ziel.feld(u"pruefer")->schreiben(q("niemand"));
    EXPECT_TRUE(pruefbuch.pruefnachweise.empty());
}

TEST(DiktatZiel, TextInZeilen)
{
    // One call of inZeilen with the list before and after. The text is split at line breaks and at
    // full stops followed by white space, so "3.5 mm" stays whole, while a tab or a non-breaking
    // space separates sentences.
    struct Fall {
        const char *text;
        QStringList vorher;
        QStringList nachher;
    };
    // The old lines are filled so that any line left over from before would show in the result.
    const QStringList vier{q("a"), q("b"), q("c"), q("d")};
    // The list never ends up shorter than four lines, and a longer one keeps its length. Six
    // sentences in four lines give "Vier. Fünf. Sechs." at the end, joined by blanks; one sentence
    // in four lines leaves three empty.
    const Fall faelle[] = {
        // What the block has no line for joins its last line.
        {"Eins. Zwei.  Drei.\tVier.\nFünf. Sechs.", vier, {q("Eins."), q("Zwei."), q("Drei."), q("Vier. Fünf. Sechs.")}},
        {" Kette ölen \r\n\r\n Maß 3.5 mm. ", vier, {q("Kette ölen"), q("Maß 3.5 mm."), {}, {}}},
        {"Feder.\u00a0Rolle", vier, {q("Feder."), q("Rolle"), {}, {}}},
        {"", vier, {{}, {}, {}, {}}},
        {"Eins\nZwei", {q("a"), q("b"), q("c"), q("d"), q("e"), q("f")}, {q("Eins"), q("Zwei"), {}, {}, {}, {}}},
        // A list read from a file without lines still gets the printed block.
        {"Eins. Zwei.", {}, {q("Eins."), q("Zwei."), {}, {}}},
        {"Eins", {q("a")}, {q("Eins"), {}, {}, {}}},
        // A full stop after an abbreviation, a single letter or a number ends no sentence.
        {"Dichtung z. B. tauschen. Ca. 3 mm Spiel, ggf. nachstellen. Feder Nr. 2 bzw. 3 prüfen.",
         vier,
         {q("Dichtung z. B. tauschen."), q("Ca. 3 mm Spiel, ggf. nachstellen."), q("Feder Nr. 2 bzw. 3 prüfen."), {}}},
        {"Wartung am 3. Mai, d. h. vor Ort. Rollen, Kette usw. ölen. Zwei Fehler, u. a. Schlupftür. Evtl. inkl. Antrieb.",
         vier,
         {q("Wartung am 3. Mai, d. h. vor Ort."), q("Rollen, Kette usw. ölen."), q("Zwei Fehler, u. a. Schlupftür."),
          q("Evtl. inkl. Antrieb.")}},
        {"Lager defekt z.B. links. Ende.", vier, {q("Lager defekt z.B. links."), q("Ende."), {}, {}}},
        {"Eins\nZwei\nDrei\nVier\nFünf", {q("a"), q("b")}, {q("Eins"), q("Zwei"), q("Drei"), q("Vier Fünf")}},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.text);
        QStringList zeilen = fall.vorher;
        // The list is changed in place, so it serves as both the input for the length and the
        // output.
        inZeilen(q(fall.text), zeilen);
        EXPECT_EQ(zeilen, fall.nachher);
    }
}

// The dictation sequence with stand-ins for the AI client and the screen.

QCoro::Task<DiktatErgebnis> liefere(DiktatErgebnis ergebnis)
{
    // The short wait makes the coroutine really suspend and resume from the event loop, as a
    // network request would. The result is taken by value because the coroutine continues after
    // the caller's expression has ended.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return ergebnis;
}

// Throws only after the wait, so the exception reaches the sequence when it awaits the task and
// not when it calls the function.
QCoro::Task<DiktatErgebnis> scheitere(QString meldung)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error(meldung.toStdString());
}

QCoro::Task<bool> antworte(bool wert)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return wert;
}

// Plays the AI client and the screen for one run and records what the sequence asked of them. The
// callbacks made by ablauf keep a pointer to this object, so it has to stay alive and in place
// until the run has finished.
struct Bildschirm {
    bool offen = true;
    QStringList meldungen;
    // One entry per request, so the tests see both the flag and how often the client was asked.
    std::vector<bool> mitHaken;
    int dialoge = 0;
    bool zustimmen = true;
    // Imitates a screen that goes away while the confirmation is open: the answer may still be
    // yes, but nochDa then says no.
    bool schliesstImDialog = false;

    // The result is copied into the callback, so the returned object may be used for several runs
    // and a temporary may be passed in.
    DiktatAblauf ablauf(DiktatErgebnis ergebnis)
    {
        return DiktatAblauf{
            .auswerten =
                [this, ergebnis](QString, bool haken) {
                    mitHaken.push_back(haken);
                    return liefere(ergebnis);
                },
            .nochDa = [this] { return offen; },
            .melden = [this](const QString &meldung) { meldungen << meldung; },
            .bestaetigen =
                [this](std::vector<DiktatVorschlag> &vorschlaege, QString) {
                    // Unticks the last suggestion through the reference. A sequence that applied
                    // its own earlier copy would write too much and be caught by the count in the
                    // message.
                    ++dialoge;
                    if (!vorschlaege.empty())
                        vorschlaege.back().ausgewaehlt = false;
                    if (schliesstImDialog)
                        offen = false;
                    return antworte(zustimmen);
                },
        };
    }
};

TEST(DiktatAblauf, UebernimmtBestaetigteVorschlaege)
{
    // For the report this gives three suggestions with f1_1 last, so the dialog unticks f1_1 and
    // two are applied.
    DiktatErgebnis ergebnis = werte({{"tor_typ", "SPU F42"}, {"baujahr", "2019"}});
    ergebnis.haken = {q("f1_1")};

    Pruefprotokoll protokoll{.id = q("p1")};
    Bildschirm bildschirm;
    EXPECT_TRUE(
        synchron(diktatAuswertenUndUebernehmen(bildschirm.ablauf(ergebnis), q("Text"), DiktatZiel::protokoll(protokoll))));
    // The flag for check items comes from the target: true for the report, false for the logbook
    // below.
    EXPECT_EQ(bildschirm.mitHaken, std::vector<bool>{true});
    EXPECT_EQ(bildschirm.meldungen, QStringList{q("2 Angaben übernommen.")});
    EXPECT_EQ(protokoll.typ, q("SPU F42"));
    EXPECT_TRUE(protokoll.funktion.empty()); // unticked in the dialog

    // In the logbook f1_1 is not suggested, so the year is last and gets unticked. One value
    // remains, which also tests the singular in the message.
    Pruefbuch pruefbuch = pruefbuchMitNachweis();
    Bildschirm buchBildschirm;
    EXPECT_TRUE(
        synchron(diktatAuswertenUndUebernehmen(buchBildschirm.ablauf(ergebnis), q("Text"), DiktatZiel::pruefbuch(pruefbuch))));
    EXPECT_EQ(buchBildschirm.mitHaken, std::vector<bool>{false});
    EXPECT_EQ(buchBildschirm.meldungen, QStringList{q("1 Angabe übernommen.")});
    EXPECT_EQ(pruefbuch.anlage.typ, q("SPU F42"));
}

TEST(DiktatAblauf, OhneVorschlaegeOderOhneZustimmungBleibtAllesWieEsWar)
{
    // One way in which the sequence ends without writing, with the messages and the number of
    // dialogs expected from it.
    struct Fall {
        const char *name;
        DiktatErgebnis ergebnis;
        bool zustimmen;
        bool schliesstImDialog;
        QStringList meldungen;
        int dialoge;
    };
    const DiktatErgebnis mitTyp = werte({{"tor_typ", "SPU F42"}});
    // The report below already holds ISO 45, so nothing is left to suggest, and the service's hint
    // has to appear in the message.
    const DiktatErgebnis nurBekanntes = [] {
        DiktatErgebnis e = werte({{"tor_typ", "ISO 45"}});
        e.hinweis = q("Die Tor-Nr. war unklar.");
        return e;
    }();
    // Without suggestions no dialog opens. A refusal or a closed screen ends without a message,
    // whereas agreeing with everything unticked reports zero. In that case the dialog has unticked
    // the only suggestion, the year.
    const Fall faelle[] = {
        {"nichts gefunden", DiktatErgebnis{}, true, false, {q("Im Text wurden keine neuen Angaben gefunden.")}, 0},
        {"nichts Neues", nurBekanntes, true, false, {q("Nichts Neues gefunden. Die Tor-Nr. war unklar.")}, 0},
        {"verworfen", mitTyp, false, false, {}, 1},
        {"alles abgewählt", werte({{"baujahr", "2019"}}), true, false, {q("0 Angaben übernommen.")}, 1},
        {"im Dialog geschlossen", mitTyp, true, true, {}, 1},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        Pruefprotokoll protokoll{.id = q("p1")};
        protokoll.typ = q("ISO 45");
        // The full copy lets one comparison prove that no field was touched.
        const Pruefprotokoll vorher = protokoll;
        Bildschirm bildschirm{.zustimmen = fall.zustimmen, .schliesstImDialog = fall.schliesstImDialog};
        // The sequence returns true only in the runs above that wrote something, so agreeing with
        // nothing ticked counts as false as well.
        EXPECT_FALSE(synchron(
            diktatAuswertenUndUebernehmen(bildschirm.ablauf(fall.ergebnis), q("Text"), DiktatZiel::protokoll(protokoll))));
        EXPECT_EQ(bildschirm.meldungen, fall.meldungen);
        EXPECT_EQ(bildschirm.dialoge, fall.dialoge);
        EXPECT_EQ(protokoll, vorher);
    }
}

TEST(DiktatAblauf, FehlerWerdenZurMeldung)
{
    Pruefprotokoll protokoll{.id = q("p1")};
    Bildschirm bildschirm;
    DiktatAblauf ablauf = bildschirm.ablauf({});
    // Replaces only the request; messages and dialog still go to the same Bildschirm, which
    // collects them over all runs of this test.
    ablauf.auswerten = [](QString, bool) { return scheitere(q("Netz weg")); };
    // The exception must not leave the sequence: it becomes a message with a general opening and
    // the result false.
    EXPECT_FALSE(synchron(diktatAuswertenUndUebernehmen(ablauf, q("Text"), DiktatZiel::protokoll(protokoll))));

    // The client's own sentences are shown unchanged.
    ablauf.fehlermeldung = [](const std::exception &e) { return QString::fromUtf8(e.what()) + q(" (unverändert)"); };
    // With fehlermeldung set, its return value is the complete message and the general opening is
    // left out.
    EXPECT_FALSE(synchron(diktatAuswertenUndUebernehmen(ablauf, q("Text"), DiktatZiel::protokoll(protokoll))));
    EXPECT_EQ(bildschirm.meldungen, (QStringList{q("Auswertung fehlgeschlagen: Netz weg"), q("Netz weg (unverändert)")}));

    // A screen closed during the request shows nothing.
    bildschirm.offen = false;
    // The callbacks read the flag at the time of the call, so the existing ablauf notices the
    // closed screen too. Here the request fails, and no third message may appear.
    EXPECT_FALSE(synchron(diktatAuswertenUndUebernehmen(ablauf, q("Text"), DiktatZiel::protokoll(protokoll))));
    // The same with a request that succeeds: the screen has to be checked before the dialog opens,
    // since a usable suggestion is there.
    EXPECT_FALSE(synchron(diktatAuswertenUndUebernehmen(bildschirm.ablauf(werte({{"tor_typ", "X"}})), q("Text"),
                                                        DiktatZiel::protokoll(protokoll))));
    EXPECT_EQ(bildschirm.meldungen.size(), 2);
    EXPECT_EQ(bildschirm.dialoge, 0);
    EXPECT_TRUE(protokoll.typ.isEmpty());
}

} // namespace
} // namespace ostrel
