/*
 * Checks the inspection logbook record: its JSON form in both directions, the texts derived from
 * it and the list of obstacles to its release. JSON cases start from buch(), which supplies a
 * valid id and times, so that a case adds just the members it is about. Release cases start from a
 * complete record and alter it, so the expected list shows exactly what the alteration caused.
 * Expected sentences are constants or small helpers at the top and are compared word for word.
 */
#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"

#include "domain/pruefbuch.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using ostrel::test::golden;
using ostrel::test::jsonAus;

namespace {

// Complete sentences as the user reads them. The page numbers are part of the text, so moving an
// entry to another page of the logbook means changing them here too.
const QString betreiberFehlt = QStringLiteral("Der Betreiber ist nicht eingetragen (Seite 1).");
const QString betriebsortFehlt = QStringLiteral("Der Betriebsort ist nicht eingetragen (Seite 1).");
const QString tortypFehlt = QStringLiteral("Der Tortyp fehlt (Seite 3).");
const QString herstellerFehlt = QStringLiteral("Der Hersteller fehlt (Seite 3).");
const QString steuerungFehlt = QStringLiteral("Die Art der Steuerung ist nicht angekreuzt (Seite 4).");
const QString schutzFehlt =
    QStringLiteral("Für die Haupt- oder Nebenschließkante ist keine Schutzmaßnahme angekreuzt (Seite 4). Nach EN 12453 muss "
                   "mindestens eine wirksam sein, bitte prüfen und eintragen, oder als Mangel vermerken.");
// Used when both items are ticked, while keineZiffer below covers neither; exactly one of the two
// passes without a message.
const QString beideZiffern =
    QStringLiteral("Ziffer 1 und Ziffer 2 des Abnahmeprotokolls sind beide angekreuzt (Seite 5). Der Probelauf kann nicht "
                   "gleichzeitig stattgefunden und nicht stattgefunden haben.");
const QString keineZiffer = QStringLiteral("Im Abnahmeprotokoll ist weder Ziffer 1 noch Ziffer 2 angekreuzt (Seite 5).");
const QString keinNachweis = QStringLiteral("Es ist kein Prüfnachweis erfasst (Seite 6).");

// The number is the position in the list counted from 1, so the first and third of three records
// give 1 and 3.
QString firmaFehlt(int n)
{
    return QStringLiteral("Prüfnachweis %1: Die Firmenbezeichnung fehlt. Seite 6 verlangt sie ausdrücklich.").arg(n);
}

// A fragment without braces, to be placed inside an object. The times carry no zone and are read
// as local time.
constexpr auto zeiten = R"("erstellt_am":"2024-05-17T08:00:00.000","geaendert_am":"2024-05-17T09:00:00.000")";

// A logbook object with valid times and the given further members.
Json buch(const char *weitere = "")
{
    std::string text = std::string(R"({"id":"b1",)") + zeiten;
    // The comma is added here, so callers pass members without a leading one. Without further
    // members it must stay away, since a trailing comma is not valid JSON.
    if (*weitere)
        text += std::string(",") + weitere;
    text += "}";
    return test::jsonAus(text.c_str());
}

// Covers three steps: writing gives the stored text, reading the stored text gives an equal
// record, and writing that record gives the text again. The last step would expose a difference
// that the record's equality does not cover.
TEST(PruefbuchJson, VollesPruefbuchEntsprichtDerVorlageByteFuerByte)
{
    const Pruefbuch pruefbuch = test::vollesPruefbuch();
    const QByteArray vorlage = golden(QStringLiteral("pruefbuch_voll.json"));
    EXPECT_EQ(test::alsText(json::dokumentText(pruefbuch.toJson())), test::alsText(vorlage));

    const Pruefbuch gelesen = Pruefbuch::fromJson(json::parse(vorlage));
    EXPECT_EQ(gelesen, pruefbuch);
    EXPECT_EQ(test::alsText(json::dokumentText(gelesen.toJson())), test::alsText(vorlage));
}

// Fixes the defaults for a file that has nothing but the id and the two times.
TEST(PruefbuchJson, NurIdUndZeitenErgibtLeereUnterdatensaetzeUndLeereListen)
{
    const Pruefbuch b = Pruefbuch::fromJson(buch());
    EXPECT_EQ(b.id, QStringLiteral("b1"));
    EXPECT_EQ(b.erstelltAm, Zeitpunkt::lokal(2024, 5, 17, 8));
    EXPECT_EQ(b.geaendertAm, Zeitpunkt::lokal(2024, 5, 17, 9));
    EXPECT_TRUE(b.pruefnachweise.empty());
    EXPECT_TRUE(b.anlagen.empty() && b.zuPruefen.isEmpty());
    EXPECT_FALSE(b.freigegebenAm || b.freigegebenVon || b.gruppeId || b.gruppeName);
    EXPECT_FALSE(b.zusatzangabenImPdf || b.skizzenseitenImPdf);
    // Lists read from a file keep their length, even none; only new records start with four lines.
    EXPECT_TRUE(b.steuerung.sonstigeAngaben.isEmpty());
    EXPECT_TRUE(b.steuerung.aenderungen.isEmpty());
    EXPECT_TRUE(b.anlage.torsionsfedern.federnVonLinksNachRechts.isEmpty());
    // The counterpart to the empty lists above: a record made in the program starts with four
    // lines, and a missing list in a file must not be filled up to that.
    EXPECT_EQ(SteuerungUndZubehoer{}.sonstigeAngaben.size(), 4);

    // Builds the expected record from the defaults and then empties the lists, because a new
    // record's prefilled lines would otherwise make the two unequal. The comparison covers fields
    // that are not checked one by one above.
    Pruefbuch leer{.id = QStringLiteral("b1"), .erstelltAm = b.erstelltAm, .geaendertAm = b.geaendertAm};
    leer.steuerung.sonstigeAngaben.clear();
    leer.steuerung.aenderungen.clear();
    leer.anlage.torsionsfedern.federnVonLinksNachRechts.clear();
    EXPECT_EQ(b, leer);
}

TEST(PruefbuchJson, LiestNachDenRegelnDerUnterdatensaetze)
{
    struct Fall {
        // Further members for buch(), also shown as the trace when the case fails.
        const char *weitere;
        std::function<void(const Pruefbuch &)> pruefe;
    };
    const Fall faelle[] = {
        {R"("anlage":{"absturzsicherung":"JA","fluegel":{"durchsichtsfenster":"nein"}},"steuerung":{"art_der_steuerung":"Totmann"})",
         [](const Pruefbuch &b) {
             // The comparison is case-sensitive: "JA" is not recognised and leaves the answer
             // open, while "nein" in the same object is read normally. The control type "Totmann"
             // is treated alike.
             EXPECT_EQ(b.anlage.absturzsicherung, JaNein::offen);
             EXPECT_EQ(b.anlage.fluegel.durchsichtsfenster, JaNein::nein);
             EXPECT_EQ(b.steuerung.artDerSteuerung, SteuerungsArt::offen);
         }},
        {R"("anlage":{"absturzsicherung":"ja","fluegel":{"durchsichtsfenster":1}},"steuerung":{"art_der_steuerung":"impuls"})",
         [](const Pruefbuch &b) {
             EXPECT_EQ(b.anlage.absturzsicherung, JaNein::ja);
             // A number where a word is expected leaves the answer open too and does not make the
             // file unreadable.
             EXPECT_EQ(b.anlage.fluegel.durchsichtsfenster, JaNein::offen);
             EXPECT_EQ(b.steuerung.artDerSteuerung, SteuerungsArt::impuls);
         }},
        {R"("anlage":null,"steuerung":{"fernsteuerung":null,"zubehoer_sonstige_text":null,"sonstige_angaben":null},"abnahme":{"unterschrift_betreiber":null},"konformitaet":{"datum":null},"freigegeben_am":null)",
         [](const Pruefbuch &b) {
             // null for a whole section reads like an empty object, not like a new record with its
             // prefilled lines.
             EXPECT_EQ(b.anlage, Anlagendaten::fromJson(Json::object()));
             EXPECT_FALSE(b.steuerung.fernsteuerung);
             EXPECT_TRUE(b.steuerung.sonstigeAngaben.isEmpty());
             EXPECT_FALSE(b.abnahme.unterschriftBetreiber);
             EXPECT_FALSE(b.konformitaet.datum);
             EXPECT_FALSE(b.freigegebenAm);
         }},
        {R"("pruefnachweise":[1,"x",{"datum":"2024-05-17","firmenbezeichnung":"OSTREL"}],"zu_pruefen":[1,"Typ"])",
         [](const Pruefbuch &b) {
             // The entries 1 and "x" are no objects and are skipped, so one of three remains. An
             // object without a usable date is a different matter and throws, as the next test
             // shows.
             ASSERT_EQ(b.pruefnachweise.size(), 1u);
             // A date without a time means midnight, local time.
             EXPECT_EQ(b.pruefnachweise[0].datum, Zeitpunkt::lokal(2024, 5, 17));
             EXPECT_TRUE(b.pruefnachweise[0].massnahmen.isEmpty());
             EXPECT_TRUE(b.pruefnachweise[0].fotoPfade.isEmpty());
             // In this list a number is kept and turned into text, unlike the non-objects skipped
             // above.
             EXPECT_EQ(b.zuPruefen, (QStringList{QStringLiteral("1"), QStringLiteral("Typ")}));
         }},
        {R"("anlage":{"stammdaten_zusatz":{"Zulassung":"Z-55","Anzahl":2,"Achse":"links"}},"freigegeben_am":"2024-05-18T09:00:00+02:00")",
         [](const Pruefbuch &b) {
             // Extra master data also accepts numbers: 2 becomes the text "2".
             const TextMap erwartet{{QStringLiteral("Zulassung"), QStringLiteral("Z-55")},
                                    {QStringLiteral("Anzahl"), QStringLiteral("2")},
                                    {QStringLiteral("Achse"), QStringLiteral("links")}};
             EXPECT_EQ(b.anlage.stammdatenZusatz, erwartet);
             ASSERT_TRUE(b.freigegebenAm);
             // A time with an offset is converted to UTC: 09:00 at +02:00 becomes 07:00Z. Times
             // without a zone, such as those in zeiten, stay local.
             EXPECT_EQ(b.freigegebenAm->toIso(), QStringLiteral("2024-05-18T07:00:00.000Z"));
         }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.weitere);
        f.pruefe(Pruefbuch::fromJson(buch(f.weitere)));
    }
}

TEST(PruefbuchJson, UnlesbarOhneGueltigeZeitenOderMitFalschenTypen)
{
    // The id and both times are required. The cases cover a missing, a null, an unreadable and a
    // numeric time, a day the calendar does not have (30 February) and, in the last line, a
    // missing id.
    const char *ohneZeiten[] = {
        R"({"id":"b1","erstellt_am":"2024-05-17T08:00:00.000"})",
        R"({"id":"b1","geaendert_am":"2024-05-17T08:00:00.000"})",
        R"({"id":"b1","erstellt_am":null,"geaendert_am":"2024-05-17T08:00:00.000"})",
        R"({"id":"b1","erstellt_am":"gestern","geaendert_am":"2024-05-17T08:00:00.000"})",
        R"({"id":"b1","erstellt_am":"2024-05-17T08:00:00.000","geaendert_am":"2024-02-30T08:00:00.000"})",
        R"({"id":"b1","erstellt_am":20240517,"geaendert_am":"2024-05-17T08:00:00.000"})",
        R"({"erstellt_am":"2024-05-17T08:00:00.000","geaendert_am":"2024-05-17T08:00:00.000"})",
    };
    for (const char *text : ohneZeiten)
        EXPECT_THROW(Pruefbuch::fromJson(jsonAus(text)), std::exception) << text;

    // Wrong types that must not be ignored silently. The difference from the lenient cases above
    // is fine: massnahmen refuses the number that zu_pruefen converts, and an empty object in
    // pruefnachweise throws where a bare number is skipped.
    const char *falsch[] = {
        R"("freigegeben_am":"morgen")",
        R"("freigegeben_von":5)",
        R"("pruefnachweise":[{}])",
        R"("pruefnachweise":[{"datum":"bald"}])",
        R"("pruefnachweise":[{"datum":"2024-05-17","maengel_beseitigt_am":"später"}])",
        R"("pruefnachweise":[{"datum":"2024-05-17","massnahmen":[1]}])",
        R"("pruefnachweise":[{"datum":"2024-05-17","fotos":"a.jpg"}])",
        R"("pruefnachweise":{})",
        R"("anlage":[])",
        R"("anlage":{"fluegel":"breit"})",
        R"("anlage":{"torsionsfedern":{"federn":[true]}})",
        R"("anlage":{"antrieb":{"typ":5}})",
        R"("steuerung":{"fernsteuerung":"ja"})",
        R"("steuerung":{"aenderungen":"keine"})",
        R"("abnahme":{"unterschrift_monteur":false})",
        R"("konformitaet":{"datum":"kaputt"})",
        R"("konformitaet":{"fremdtor_datum":17})",
        R"("anlagen":[{"id":"x","pfad":"a.png"}])",
        R"("zusatzangaben_im_pdf":"ja")",
        R"("zu_pruefen":{})",
    };
    for (const char *weitere : falsch)
        EXPECT_THROW(Pruefbuch::fromJson(buch(weitere)), std::exception) << weitere;
}

TEST(Pruefbuch, AbmessungZeileUndFremdtor)
{
    struct Abmessung {
        const char *breite, *hoehe, *erwartet;
    };
    // The unit appears only when both sides are known; a single one is returned as it stands,
    // without "mm" and without the separator.
    const Abmessung abmessungen[] = {
        {"2500", "2125", "2500 x 2125 mm"},
        {"2500", "", "2500"},
        {"", "2125", "2125"},
        {"", "", ""},
    };
    for (const Abmessung &a : abmessungen) {
        const Fluegel f{.breite = QString::fromUtf8(a.breite), .hoehe = QString::fromUtf8(a.hoehe)};
        EXPECT_EQ(f.abmessungZeile().toStdString(), a.erwartet);
    }

    struct Fremdtor {
        const char *hersteller, *typ;
        bool erwartet;
    };
    // One of the two entries is enough, and blanks or a tab count as empty.
    const Fremdtor fremdtore[] = {{"", "", false}, {"  ", "\t", false}, {"Teckentrup", "", true}, {"", " DS 45 ", true}};
    for (const Fremdtor &f : fremdtore) {
        const Konformitaetsbestaetigung k{.fremdtorHersteller = QString::fromUtf8(f.hersteller),
                                          .fremdtorTyp = QString::fromUtf8(f.typ)};
        EXPECT_EQ(k.betrifftFremdtor(), f.erwartet) << f.hersteller << "|" << f.typ;
    }
}

TEST(Pruefbuch, FreigabeHindernisseInFesterReihenfolge)
{
    // Returns a record that meets each condition just barely: one protective measure and one of
    // the two items of the acceptance protocol. Taking away either is enough to bring up its
    // message.
    auto vollstaendig = [] {
        Pruefbuch b{.id = QStringLiteral("b1")};
        b.betreiber = QStringLiteral("Müller");
        b.betriebsort = QStringLiteral("Münster");
        b.anlage.typ = QStringLiteral("SPU F42");
        b.anlage.hersteller = QStringLiteral("Hörmann");
        b.steuerung.artDerSteuerung = SteuerungsArt::totmann;
        b.steuerung.sicherungSonstige = true;
        b.abnahme.probelaufNichtMoeglich = true;
        // The current time will do, because no expected message depends on the date.
        b.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::jetzt(), .firmenbezeichnung = QStringLiteral("OSTREL")}};
        return b;
    };
    // Two blanks must count as a missing company name, just like an empty text.
    const Pruefnachweis ohneFirma{.datum = Zeitpunkt::jetzt(), .firmenbezeichnung = QStringLiteral("  ")};
    struct Fall {
        const char *name;
        // Receives the complete record and may change single fields or replace it altogether, as
        // the first case does.
        std::function<void(Pruefbuch &)> aendere;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"neu wie vom Startbildschirm",
         [](Pruefbuch &b) {
             // A new record already holds one inspection entry, so the missing company name is
             // reported for entry 1 and not the absence of any entry. The eight messages also fix
             // the order, which follows the page numbers.
             b = Pruefbuch{.id = QStringLiteral("n"), .pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::jetzt()}}};
         },
         {betreiberFehlt, betriebsortFehlt, tortypFehlt, herstellerFehlt, steuerungFehlt, schutzFehlt, keineZiffer,
          firmaFehlt(1)}},
        {"vollständig", [](Pruefbuch &) {}, {}},
        {"zwei Einträge ohne Firma",
         [&](Pruefbuch &b) {
             // The list on the right is built in full before the assignment, so front() is copied
             // while the old contents still exist. The good entry in the middle still counts,
             // which makes the last one number 3.
             b.pruefnachweise = {ohneFirma, b.pruefnachweise.front(), ohneFirma};
         },
         {firmaFehlt(1), firmaFehlt(3)}},
        {"beide Ziffern", [](Pruefbuch &b) { b.abnahme.probelaufErfolgreich = true; }, {beideZiffern}},
        {"keine Ziffer, kein Nachweis",
         [](Pruefbuch &b) {
             // With the item unticked and the list emptied, the two messages must come in the
             // order of their pages, 5 before 6.
             b.abnahme.probelaufNichtMoeglich = false;
             b.pruefnachweise.clear();
         },
         {keineZiffer, keinNachweis}},
        {"jede Schutzmaßnahme genügt",
         [](Pruefbuch &b) {
             b.steuerung.sicherungSonstige = false;
             // Replaces the measure set in the complete record by another one; the empty expected
             // list shows that either is sufficient by itself.
             b.steuerung.lichtschranke = true;
         },
         {}},
        {"nur Leerzeichen und ungeprüfte Angaben",
         [](Pruefbuch &b) {
             b.betreiber = QStringLiteral(" ");
             b.anlage.typ = QStringLiteral("\n");
             // Unchecked readings give one message at the end with their number, not one for each.
             // Two use the plural, and the last case checks the wording for exactly one.
             b.zuPruefen = {QStringLiteral("a"), QStringLiteral("b")};
         },
         {betreiberFehlt, tortypFehlt, QStringLiteral("2 automatisch gelesene Angaben sind noch nicht kontrolliert.")}},
        {"eine ungeprüfte Angabe",
         [](Pruefbuch &b) { b.zuPruefen = {QStringLiteral("a")}; },
         {QStringLiteral("1 automatisch gelesene Angabe ist noch nicht kontrolliert.")}},
    };
    for (const Fall &f : faelle) {
        // Built anew for each case, so no change carries over to the next one.
        Pruefbuch b = vollstaendig();
        f.aendere(b);
        EXPECT_EQ(b.freigabeHindernisse(), f.erwartet) << f.name;
    }
}

// The title is the designation, then the type, then a fixed text. Both are trimmed first, so a
// designation of one blank falls through to the type, and " Halle 3 " appears as "Halle 3".
TEST(Pruefbuch, TitelFuerDieListen)
{
    struct Fall {
        const char *bezeichnung, *typ, *erwartet;
    };
    const Fall faelle[] = {
        {" Halle 3 ", "SPU F42", "Halle 3"},
        {" ", " SPU F42 ", "SPU F42"},
        {"", "", "Ohne Bezeichnung"},
    };
    for (const Fall &f : faelle) {
        Pruefbuch b{.id = QStringLiteral("b")};
        b.anlage.bezeichnung = QString::fromUtf8(f.bezeichnung);
        b.anlage.typ = QString::fromUtf8(f.typ);
        EXPECT_EQ(b.titel().toStdString(), f.erwartet);
    }
}

} // namespace
