/*
 * Pins down what is sent to the service for reading nameplates, and the field catalogue it has to
 * agree with. The schema is compared with a JSON fixture, the system prompt with a literal in this
 * file, and the catalogue with a table written out by hand. Further checks tie the three together:
 * the schema's key list must follow the catalogue's order, and the keys listed in the prompt must
 * be found by the catalogue's lookup. A new field therefore touches the fixture, the prompt
 * literal, the table and the literal counts of 24 together. The tests share no mutable state and
 * can run in any order.
 */
#include "ai/nameplate_schema.h"
#include "domain/nameplate_fields.h"

#include <QFile>

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// The system prompt as the service must receive it, byte for byte.
const char *const erwarteterSystemPrompt = R"TEXT(Du wertest Typenschilder von Industrie- und Garagentoren sowie deren Antrieben
aus. Deine Ausgabe wird in ein Prüfbuch nach EN 12635 übernommen, das ein
Sachkundiger unterschreibt. Ein falscher Wert ist deshalb deutlich schädlicher
als ein fehlender.

Arbeitsweise:

1. Gib ausschließlich wieder, was auf dem Schild gedruckt steht. Leite nichts
   ab, rechne nichts um, ergänze nichts aus Erfahrungswerten. Wenn du den
   Tortyp erkennst, aber das Gewicht nicht lesen kannst, fehlt das Gewicht,
   auch wenn du den typischen Wert für diesen Tortyp kennst.

2. Nimm in "felder" nur auf, was auf dem Schild tatsächlich einen Wert trägt.
   Viele Schilder führen Zeilen mit, die für die konkrete Anlage nicht
   ausgefüllt sind, diese Felder lässt du weg. Ein fehlendes Feld ist ein
   gültiges Ergebnis und kein Grund, etwas einzusetzen.

3. Übernimm die Schreibweise unverändert: führende Nullen ("003" bleibt "003"),
   Dezimalkomma ("9,2" bleibt "9,2", nicht "9.2"), Bindestriche in Nummern.
   Entferne nur Leerzeichen innerhalb zusammenhängender Kennungen ("R 218"
   wird "R218") und schneide den Beschriftungstext ab.

4. Setze die Konfidenz ehrlich. Über 0.95 nur, wenn jedes einzelne Zeichen
   zweifelsfrei lesbar ist. Bei Ziffernfolgen prüfe jede Ziffer einzeln:
   6/8, 1/8, 3/8, 5/6 und 0/8 werden auf geprägten oder abgenutzten Schildern
   regelmäßig verwechselt. Ist eine einzelne Ziffer unsicher, gehört das
   gesamte Feld unter 0.85, auch wenn der Rest klar ist.

5. Ordne Nummern niemals nach Plausibilität zu, sondern nur nach ihrer
   gedruckten Beschriftung. Eine Produkt-Nr. ist keine Serien-Nr. Eine
   Auftrags-Nr. ist keine Serien-Nr. Gibt es kein Feld, das ausdrücklich
   "Serien-Nr." oder "Serial no." heißt, lässt du serien_nr weg.

6. Trage jeden weiteren lesbaren Wert in "nicht_zugeordnet" ein, auch wenn du
   seine Bedeutung nicht kennst. Ausgenommen sind nur die mehrsprachigen
   Pflege- und Warnhinweise sowie Anschrift und Web-Adresse des Herstellers.

7. Ist das Foto zu unscharf, zu dunkel, gespiegelt oder teilweise verdeckt,
   setze bildqualitaet.ausreichend auf false und schreibe eine knappe
   Anweisung, wie das Foto zu wiederholen ist. Lies trotzdem aus, was du
   sicher erkennst.

Untersuche das Bild sorgfältig. Vergrößere gedanklich die kleingedruckten
Bereiche, bevor du dich auf einen Wert festlegst.

Zulässige Feldschlüssel:

  hersteller
      Hersteller. Herstellername, meist in der Kopfzeile des Schilds, z. B. "Hörmann KG Verkaufsgesellschaft".
  auftrags_nr_tor
      Auftrags-Nr. Tor. Beschriftet mit "Auftrags-Nr.", "Auftr.-Nr. Tor" oder "Order no. door". Format meist "02-13663929". Bindestrich und führende Nullen exakt übernehmen.
  auftrags_nr_zarge
      Auftrags-Nr. Zarge. Eigene Zeile "Auftr.-Nr. Zarge" / "Order no. frame". Nur auf neueren Schildern vorhanden. Nicht mit der Tor-Auftrags-Nr. verwechseln, auch wenn beide gleich lauten.
  tor_nr
      Tor-Nr.. Beschriftet "Tor Nr." / "Door no.". Führende Nullen erhalten ("003", nicht "3").
  produkt_nr
      Produkt-Nr.. Beschriftet "Produkt Nr." / "Product no.". Dies ist NICHT die Serien-Nr. und NICHT die Auftrags-Nr. Ziffern einzeln prüfen, 6 und 8 sowie 1 und 8 sind hier häufige Verwechslungen.
  serien_nr
      Serien-Nr.. Nur ausfüllen, wenn das Schild ausdrücklich "Serien-Nr.", "Serial no." oder "S/N" trägt. Wenn es kein so beschriftetes Feld gibt, leer lassen, keine andere Nummer einsetzen.
  typ
      Tortyp. Beschriftet "Tortyp" / "Door type", z. B. "SPU F42", "BPU 40". Leerzeichen wie gedruckt übernehmen.
  breite_mm
      Breite. Millimeterangabe. Entweder eigene Zeile "Breite (mm)" / "Width (mm)", oder erster Wert aus "Breite x Höhe" (z. B. bei "3670 x 4070" ist 3670 die Breite).
  hoehe_mm
      Höhe. Millimeterangabe. Eigene Zeile "Höhe (mm)" / "Height (mm)", oder zweiter Wert aus "Breite x Höhe".
  gewicht_kg
      Gewicht. Beschriftet "Gewicht" / "Weight", in kg.
  beschlagsart
      Beschlag. Beschriftet "Beschlag" / "Track application". Kurzcode wie "L1", "L2", "N", "H". Nur den Code, nicht die Zeilenbeschriftung.
  hoehenfuehrung
      Höhenführung. Beschriftet "Höhenführung" / "High-lift". Häufig ohne Wert, wenn hinter der Beschriftung nichts steht, leer lassen.
  federspannung_min
      Federspannung min. Kleinere Zahl der Federspannung in Umdrehungen. Steht als "Min 9,7" oder als linker Wert eines Bereichs "9,2 - 9,6". Dezimalkomma wie gedruckt übernehmen.
  federspannung_max
      Federspannung max. Größere Zahl der Federspannung in Umdrehungen. Steht als "Max 10,2" oder als rechter Wert eines Bereichs "9,2 - 9,6".
  feder_links
      Feder links. Beschriftet "Feder links" / "Spring left". Kennung aus Buchstabe und Ziffern, z. B. "L217". Ältere Schilder führen oft nur eine einzelne Federkennung ohne Seitenangabe, die dann in feder_rechts eintragen, wenn sie mit R beginnt, sonst hier.
  feder_rechts
      Feder rechts. Beschriftet "Feder rechts" / "Spring right", z. B. "R222". Auch eine freistehende Kennung wie "R 218" ohne Beschriftung zählt hierher. Leerzeichen entfernen.
  baujahr
      Baujahr. Beschriftet "Baujahr" / "Year of manufacture". Vierstellig.
  dop_nummer
      DoP-Nummer. Leistungserklärung, beginnt mit "DoP", z. B. "DoP 0020-0013663929T003". Vollständig übernehmen, ohne das Präfix "DoP". Wird zur Gegenprüfung der Auftragsnummer verwendet.
  ce_kennnummer
      CE-Kennnummer. Vierstellige Nummer der notifizierten Stelle direkt unter dem CE-Zeichen, z. B. "0757".
  antrieb_typ
      Antriebstyp. Typenbezeichnung des Antriebs, z. B. "SupraMatic HT", "WA 400", "STA 400".
  antrieb_leistung_kw
      Leistung. Motorleistung in kW. Achtung: Steht oft in Watt (z. B. "550 W"). Dann den Wert mit Einheit übernehmen, nicht umrechnen.
  antrieb_netzanschluss_v
      Netzanschluss. Versorgungsspannung, z. B. "230 V", "400 V 3~". Mit Einheit und Phasenangabe übernehmen.
  antrieb_steuerspannung_v
      Steuerspannung. Steuerspannung, z. B. "24 V". Nur ausfüllen, wenn ausdrücklich als Steuerspannung beschriftet.
  antrieb_torlaufgeschwindigkeit
      Torlaufgeschwindigkeit. Geschwindigkeit in cm/s oder m/s, falls angegeben. Steht selten auf dem Typenschild, dann leer lassen.)TEXT";

// Reads the expected schema afresh on each call. The open is checked with EXPECT_TRUE because
// gtest's ASSERT macros return without a value and so don't compile in a function that returns
// Json. A failed open is therefore recorded, but execution goes on and the parser is handed an
// empty byte array.
Json goldenesSchema()
{
    // OSTREL_FIXTURES has to be a string literal supplied by the build: it is joined to the path
    // by the compiler, so a variable would not work here.
    QFile datei(QStringLiteral(OSTREL_FIXTURES "/ai/nameplate_schema.json"));
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    return json::parse(datei.readAll());
}

TEST(NameplateSchema, GleichtDemVorgegebenenSchemaSamtReihenfolge)
{
    const Json golden = goldenesSchema();
    // A copy that is not const, because the end of the test removes a member from it.
    Json schema = NameplateSchema::build();
    // Ordered comparison: member order is part of what the service receives.
    EXPECT_EQ(schema.dump(2), golden.dump(2));
    // Compares the parsed values as well as the text. The indented dump above is there for its
    // multi-line form, in which a failure points to the differing lines.
    EXPECT_EQ(schema, golden);

    // Each call gives a fresh schema; changing one leaves the next untouched.
    schema["properties"].erase("felder");
    EXPECT_EQ(NameplateSchema::build(), golden);
}

TEST(NameplateSchema, FeldAufzaehlungIstDerKatalogInSeinerReihenfolge)
{
    // Held by value on purpose: the chain of lookups leads into the temporary returned by build(),
    // which is gone at the end of this statement, so a reference would dangle.
    const Json schluessel = NameplateSchema::build()["properties"]["felder"]["items"]["properties"]["feld"]["enum"];
    const auto &katalog = NameplateFields::katalog();
    // Both sizes are asserted before the loop, since it runs to the catalogue's size and indexes
    // both lists. With 24 catalogue entries and 23 keys, the last step would read schluessel[23],
    // past the end. The fixed number also catches a field dropped from both sides at once, which
    // comparing the two with each other would not.
    ASSERT_EQ(schluessel.size(), 24u);
    ASSERT_EQ(katalog.size(), 24u);
    for (std::size_t i = 0; i < katalog.size(); ++i)
        EXPECT_EQ(json::text(schluessel[i]), katalog[i].key);
}

TEST(NameplateSchema, SystemPromptBytegenau)
{
    // Must stay a reference: the test later compares its address with that of a second call, and a
    // copied QString would have an address of its own.
    const QString &prompt = NameplateSchema::systemPrompt();
    // Compared as UTF-8, so this source file has to be saved as UTF-8 for the umlauts to match.
    // Double dots such as "Tor-Nr.." belong to the expected text: the label "Tor-Nr." ends in a
    // dot and the separator adds another. The literal starts right after its opening bracket and
    // ends without a newline.
    EXPECT_EQ(prompt.toStdString(), std::string(erwarteterSystemPrompt));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("dann leer lassen.")));
    // Built once: the cached prompt is the very same text in every request.
    EXPECT_EQ(&prompt, &NameplateSchema::systemPrompt());

    // Counts key lines by their indent. Keys stand behind exactly two spaces, continued lines of
    // the numbered rules behind three, field descriptions behind six. So "  tor_nr" is cut to
    // "tor_nr", found in the catalogue and counted, while "   ab, rechne nichts um" is dropped by
    // the three-space test.
    int schluesselZeilen = 0;
    for (const QString &zeile : prompt.split(u'\n')) {
        if (zeile.startsWith(QStringLiteral("  ")) && !zeile.startsWith(QStringLiteral("   "))
            && NameplateFields::finde(zeile.mid(2)))
            ++schluesselZeilen;
    }
    // A key spelt differently in prompt and catalogue is not found by finde() and leaves the count
    // at 23.
    EXPECT_EQ(schluesselZeilen, 24);
}

TEST(NameplateSchema, UserPrompt)
{
    EXPECT_EQ(NameplateSchema::userPrompt(), QStringLiteral("Werte dieses Typenschild aus und fülle das vorgegebene Schema."));
}

TEST(NameplateFields, KatalogZeilen)
{
    using K = FieldKind;
    using S = FieldScope;
    using T = PdfTarget;
    // One expected catalogue row. Texts are plain UTF-8 literals and are converted to QString only
    // when compared, which matters for labels such as "Höhe".
    struct Zeile {
        const char *key;
        const char *label;
        K kind;
        S scope;
        // Empty for a field that has no target in the PDF, such as produkt_nr or baujahr.
        std::optional<T> ziel;
    };
    // Row order counts, as rows are matched by index. Targets need not be unique: feder_links and
    // feder_rechts share one. antrieb_leistung_kw is text despite its name, in keeping with the
    // prompt, which wants the value with its unit, as in "550 W", and not converted.
    const Zeile erwartet[] = {
        {"hersteller", "Hersteller", K::text, S::beide, T::hersteller},
        {"auftrags_nr_tor", "Auftrags-Nr. Tor", K::text, S::tor, T::auftragsNr},
        {"auftrags_nr_zarge", "Auftrags-Nr. Zarge", K::text, S::tor, std::nullopt},
        {"tor_nr", "Tor-Nr.", K::text, S::tor, T::torNrProtokoll},
        {"produkt_nr", "Produkt-Nr.", K::text, S::tor, std::nullopt},
        {"serien_nr", "Serien-Nr.", K::text, S::beide, T::serienNr},
        {"typ", "Tortyp", K::text, S::tor, T::typ},
        {"breite_mm", "Breite", K::ganzzahl, S::tor, T::abmessungBreite},
        {"hoehe_mm", "Höhe", K::ganzzahl, S::tor, T::abmessungHoehe},
        {"gewicht_kg", "Gewicht", K::dezimal, S::tor, T::gewicht},
        {"beschlagsart", "Beschlag", K::text, S::tor, T::beschlagsart},
        {"hoehenfuehrung", "Höhenführung", K::text, S::tor, std::nullopt},
        {"federspannung_min", "Federspannung min", K::dezimal, S::tor, T::federspannungMin},
        {"federspannung_max", "Federspannung max", K::dezimal, S::tor, T::federspannungMax},
        {"feder_links", "Feder links", K::text, S::tor, T::federnVonLinksNachRechts},
        {"feder_rechts", "Feder rechts", K::text, S::tor, T::federnVonLinksNachRechts},
        {"baujahr", "Baujahr", K::jahr, S::beide, std::nullopt},
        {"dop_nummer", "DoP-Nummer", K::text, S::tor, std::nullopt},
        {"ce_kennnummer", "CE-Kennnummer", K::text, S::tor, std::nullopt},
        {"antrieb_typ", "Antriebstyp", K::text, S::antrieb, T::antriebTyp},
        {"antrieb_leistung_kw", "Leistung", K::text, S::antrieb, T::antriebLeistung},
        {"antrieb_netzanschluss_v", "Netzanschluss", K::text, S::antrieb, T::antriebNetzanschluss},
        {"antrieb_steuerspannung_v", "Steuerspannung", K::text, S::antrieb, T::antriebSteuerspannung},
        {"antrieb_torlaufgeschwindigkeit", "Torlaufgeschwindigkeit", K::text, S::antrieb, T::antriebTorlaufgeschwindigkeit},
    };
    const auto &katalog = NameplateFields::katalog();
    // Stops the test on a size mismatch, before the loop could index past the end of the table.
    ASSERT_EQ(katalog.size(), std::size(erwartet));
    for (std::size_t i = 0; i < katalog.size(); ++i) {
        // Adds the key to each failure message in this round; without it, a mismatch in kind or
        // scope would not say which row it belongs to.
        SCOPED_TRACE(erwartet[i].key);
        EXPECT_EQ(katalog[i].key, QString::fromUtf8(erwartet[i].key));
        EXPECT_EQ(katalog[i].label, QString::fromUtf8(erwartet[i].label));
        EXPECT_EQ(katalog[i].kind, erwartet[i].kind);
        EXPECT_EQ(katalog[i].scope, erwartet[i].scope);
        EXPECT_EQ(katalog[i].pdfTarget, erwartet[i].ziel);
        // No field may target antriebHersteller. It is stated apart from the table, so changing a
        // row and the catalogue together still fails here. Rows without a target pass, because an
        // empty optional differs from every value.
        EXPECT_NE(katalog[i].pdfTarget, PdfTarget::antriebHersteller);
    }
}

TEST(NameplateFields, SucheNurNachGenauemSchluessel)
{
    // ASSERT rather than EXPECT, because the next line dereferences the result and a null pointer
    // would crash the whole test run.
    ASSERT_NE(NameplateFields::finde(u"hersteller"), nullptr);
    EXPECT_EQ(NameplateFields::finde(u"hersteller")->label, QStringLiteral("Hersteller"));
    // Lookup neither folds case nor trims, and a miss gives a null pointer. Callers have to cut
    // the key out exactly, as the prompt test does with mid(2).
    EXPECT_EQ(NameplateFields::finde(u"Hersteller"), nullptr);
    EXPECT_EQ(NameplateFields::finde(u"hersteller "), nullptr);
    EXPECT_EQ(NameplateFields::finde(u""), nullptr);
}

TEST(NameplateFields, SchildTypNamen)
{
    // Round trip through the name, including unbekannt, whose name must also read back as
    // unbekannt.
    for (const SchildTyp typ : {SchildTyp::tor, SchildTyp::antrieb, SchildTyp::unbekannt})
        EXPECT_EQ(schild_typ::fromJson(schild_typ::name(typ)), typ);
    // Fixes the actual spelling; the round trip alone would also hold if name() and fromJson()
    // changed it together.
    EXPECT_EQ(schild_typ::name(SchildTyp::antrieb), QStringLiteral("antrieb"));
    // Matching is case-sensitive here too, but a miss yields the value unbekannt, so there is no
    // separate error to handle. A null string takes the same way.
    EXPECT_EQ(schild_typ::fromJson(QStringLiteral("Tor")), SchildTyp::unbekannt);
    EXPECT_EQ(schild_typ::fromJson(QString()), SchildTyp::unbekannt);
}

} // namespace
} // namespace ostrel
