/*
 * Pins down the request that DiktatSchema builds for the AI service: the system prompt in both
 * variants, the JSON schema and the complete message body. The prompt with check items stands here
 * once as a literal, and the variant without them is derived from it by swapping rule 5. The
 * expected schema comes from a JSON fixture instead, which is read afresh on each call. A wording
 * change in the prompt has to be repeated here, and a change to rule 5 in two places, the full
 * literal and regelMitHaken.
 */
#include "ai/diktat_schema.h"
#include "domain/diktat.h"

#include <QFile>

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel {
namespace {

// The system prompt for a form with check items, byte for byte, with its final line break.
const char *const promptMitHaken = R"TEXT(Du liest Freitext oder ein per Spracherkennung diktiertes Protokoll eines
Monteurs im Tor- und Antriebsservice (Wartung und Prüfung kraftbetätigter
Tore). Du ziehst daraus die Angaben für ein Prüfformular heraus.

Regeln:
1. Nur übernehmen, was im Text steht. Nichts erfinden, nichts ergänzen,
   keine Werte schätzen.
2. Typische Fehler der Spracherkennung sinnvoll korrigieren, z. B.
   "vierundzwanzig Volt" -> 24, "Hermann" bei Torherstellern -> Hörmann,
   "WA vierhundert" -> WA 400.
3. Zahlenfelder bekommen nur die Zahl ohne Einheit. Einheiten umrechnen:
   1,80 m -> 1800 (mm), 550 Watt -> 0,55 (kW). Dezimaltrennzeichen Komma.
4. Passt eine Angabe zu einem Feld aus dem Katalog, gehört sie dorthin.
   Weitere technische Angaben, die für die Dokumentation wichtig sind
   (z. B. Seriennummer des Antriebs, Funkfrequenz, Federtyp), kommen in
   "zusatz" mit einer kurzen Bezeichnung. Füllwörter, Smalltalk und
   Arbeitsanweisungen an Kollegen ignorieren.
5. "haken": nur Prüfpunkte, die laut Text geprüft, erledigt oder in Ordnung sind. Was als defekt oder mangelhaft genannt wird, wird NICHT abgehakt, sondern gehört zu den festgestellten Mängeln. "Alles geprüft" ohne Einschränkung heißt: alle Punkte der Checklisten, die zur genannten Prüfart gehören.
6. "quelle": das kurze Textstück, aus dem der Wert stammt.
7. "hinweis": ein kurzer Satz, falls etwas unklar oder widersprüchlich war,
   sonst leerer Text.

Feldkatalog (feld: Bedeutung):
- betreiber_name: Name oder Firma des Betreibers bzw. Kunden
- betreiber_strasse: Straße und Hausnummer des Betreibers bzw. des Standorts
- betreiber_plz: Postleitzahl, fünfstellig
- betreiber_ort: Ortsname ohne Postleitzahl
- telefon: Telefonnummer des Betreibers
- auftrags_nr: Auftragsnummer
- tor_nr: Nummer oder Bezeichnung des Tores
- tor_hersteller: Hersteller des Tores, z. B. Hörmann
- tor_typ: Typbezeichnung des Tores, z. B. SPU F42
- produkt_nr: Produktnummer des Tores
- serien_nr: Seriennummer des Tores
- baujahr: Baujahr, vierstellig
- breite_mm: Torbreite in Millimetern, nur die Zahl (Meter umrechnen)
- hoehe_mm: Torhöhe in Millimetern, nur die Zahl (Meter umrechnen)
- gewicht_kg: Flügelgewicht in kg, nur Zahl
- beschlag: Beschlagsart, z. B. L2, Normal, Höherführung, Dachneigung
- werkstoff: Werkstoff des Torblatts
- antrieb_hersteller: Hersteller des Antriebs
- antrieb_typ: Typbezeichnung des Antriebs, z. B. WA 400, ITO 400
- netzanschluss_v: Netzanschluss in Volt, nur Zahl (z. B. 230 oder 400)
- steuerspannung_v: Steuerspannung in Volt, nur Zahl (z. B. 24)
- leistung_kw: Antriebsleistung in kW, nur Zahl (Watt umrechnen, 550 W = 0,55)
- torlaufgeschwindigkeit: Torlaufgeschwindigkeit in cm/s, nur Zahl
- kraftmessung_n: gemessene Schließkraft in Newton, nur Zahl
- dynamische_zeit_ms: gemessene dynamische Zeit in Millisekunden, nur Zahl
- festgestellte_maengel: festgestellte Mängel als kurze, sachliche Sätze
- beseitigte_maengel: bereits beseitigte Mängel als kurze, sachliche Sätze
- pruefer: Name des Prüfers bzw. Monteurs
- kunde_name: Name der Person beim Kunden, die das Protokoll entgegennimmt

Prüfpunkte (haken: Bedeutung):
- f1_1: 1.1 Sichtkontrolle
- f1_2: 1.2 Funktion
- f2_1: 2.1 Befestigung
- f2_2: 2.2 Laufwagen
- f2_3: 2.3 Nothandbetätigung
- f2_4: 2.4 Bremswirkung, Nachlauf
- f3_1: 3.1 Programmschalter
- f3_2: 3.2 Elektromagnetische Verriegelung
- f3_3: 3.3 Auslöseorgane
- f3_4: 3.4 Offenhaltezeit
- f3_5: 3.5 Reduzierte Öffnungsweite
- f3_6: 3.6 Bewegungsabläufe
- f3_7: 3.7 Sonderschaltung/ Typ
- s1: Sicherheit 1. elektrische Anschlüsse
- s2: Sicherheit 2. Fluchtwegfunktion
- s3: Sicherheit 3. Not-Akku
- s4: Sicherheit 4. Mech. Kraftspeicher
- s5: Sicherheit 5. Notschalter
- s6: Sicherheit 6. Lichtschranken
- s7: Sicherheit 7. Lichtvorhänge
- wartung: Art der Prüfung: Wartung
- sicherheitspruefung: Art der Prüfung: Sicherheitsprüfung
- kennzeichnungsschild: Kennzeichnungsschild vorhanden
- tordokumentation: Tordokumentation vorhanden
- akku_funk: Akku erneuert (Funkübertragung)
- not_akku: Not-Akku erneuert
- pruefplakette: Prüfplakette erhalten
)TEXT";

// Rule 5 of the two variants; everything else is the same.
const char *const regelMitHaken =
    R"(5. "haken": nur Prüfpunkte, die laut Text geprüft, erledigt oder in Ordnung sind. Was als defekt oder mangelhaft genannt wird, wird NICHT abgehakt, sondern gehört zu den festgestellten Mängeln. "Alles geprüft" ohne Einschränkung heißt: alle Punkte der Checklisten, die zur genannten Prüfart gehören.)";
// Only this sentence differs in the variant without check items. The list under "Prüfpunkte" stays
// in that prompt, so it is this rule that tells the service to leave "haken" empty.
const char *const regelOhneHaken = R"(5. "haken" bleibt leer, dieses Formular hat keine Prüfpunkte zum Abhaken.)";

// Derives the second expected prompt by replacing rule 5 in the full one, so the long text is kept
// only once. If regelMitHaken no longer matches the literal exactly, replace gets npos as its
// position and throws std::out_of_range; the expectation before it names the cause.
std::string promptOhneHaken()
{
    std::string text = promptMitHaken;
    const std::string alt = regelMitHaken;
    const auto stelle = text.find(alt);
    EXPECT_NE(stelle, std::string::npos);
    // The rule has to occur exactly once, because replace below changes a single occurrence and a
    // second one would stay in the text.
    EXPECT_EQ(text.find(alt, stelle + 1), std::string::npos);
    return text.replace(stelle, alt.size(), regelOhneHaken);
}

Json goldenesSchema()
{
    // The path is joined from adjacent literals at compile time, so OSTREL_FIXTURES has to be
    // defined by the build as a string literal.
    QFile datei(QStringLiteral(OSTREL_FIXTURES "/diktat/diktat_schema.json"));
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    return json::parse(datei.readAll());
}

TEST(DiktatSchema, SystemPromptBeiderVariantenBytegenau)
{
    // toStdString gives UTF-8, so umlauts, the long unbroken line of rule 5 and the final line
    // break all take part in the comparison.
    EXPECT_EQ(DiktatSchema::systemPrompt(true).toStdString(), std::string(promptMitHaken));
    EXPECT_EQ(DiktatSchema::systemPrompt(false).toStdString(), promptOhneHaken());
}

TEST(DiktatSchema, GleichtDemVorgegebenenSchemaSamtReihenfolge)
{
    const Json golden = goldenesSchema();
    Json schema = DiktatSchema::build();
    // Member order is part of what the service receives; dump compares it, == alone would too,
    // but the dump shows where they differ.
    EXPECT_EQ(schema.dump(2), golden.dump(2));

    // Changing the returned schema must not reach into the next build(): after "haken" is erased
    // from this copy, a fresh call still has to equal the fixture.
    schema["properties"].erase("haken");
    EXPECT_EQ(DiktatSchema::build(), golden);
}

TEST(DiktatSchema, AnfrageMitGetrimmtemTextZwischenDenMarken)
{
    // The blanks, line break and tab around the text have to go, while the line break between the
    // two sentences has to stay.
    const Json anfrage = DiktatSchema::anfrage(QStringLiteral(" \n Antrieb WA 400,\nSteuerspannung 24 V.\t "), false,
                                               QStringLiteral("claude-sonnet-5"));

    // Members are added in the order the request has to have, since the comparison of the dumps
    // below is sensitive to it.
    Json erwartet = Json::object();
    erwartet["model"] = "claude-sonnet-5";
    // The token limit and the effort are set by anfrage itself; the caller passes only the text,
    // the check item flag and the model.
    erwartet["max_tokens"] = 8000;
    erwartet["system"] = promptOhneHaken();
    erwartet["output_config"] = {{"effort", "medium"}, {"format", {{"type", "json_schema"}, {"schema", goldenesSchema()}}}};
    // Json::array makes it explicit that the single message stays wrapped in a list. Each marker
    // stands on its own line, with the trimmed text between them.
    erwartet["messages"] =
        Json::array({{{"role", "user"}, {"content", "Text des Monteurs:\n<<<\nAntrieb WA 400,\nSteuerspannung 24 V.\n>>>"}}});
    EXPECT_EQ(anfrage.dump(2), erwartet.dump(2));

    // The check items stay in the schema for the logbook: only the prompt tells the service.
    EXPECT_EQ(DiktatSchema::anfrage(QStringLiteral("x"), true, QStringLiteral("m"))["output_config"], anfrage["output_config"]);
    // The flag therefore changes the system text alone, while the output format compared above
    // stays equal for both values.
    EXPECT_EQ(DiktatSchema::anfrage(QStringLiteral("x"), true, QStringLiteral("m"))["system"], std::string(promptMitHaken));
}

} // namespace
} // namespace ostrel
