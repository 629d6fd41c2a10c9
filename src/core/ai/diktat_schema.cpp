/*
 * Assembles the whole request for evaluating a dictated text. anfrage() is the entry that puts the
 * rest together: the answer's schema from build(), the instructions from systemPrompt() and the
 * dictation wrapped by userText(). Schema and prompt both walk DiktatKatalog, so the keys the
 * answer may use and the keys explained to the model come from one source. The functions keep no
 * state between calls.
 */
#include "diktat_schema.h"

#include "ai/json_schema.h"

#include "domain/diktat.h"

namespace ostrel::DiktatSchema {

namespace {

Json textTyp()
{
    Json j = Json::object();
    j["type"] = "string";
    return j;
}

// Restricts a string to the values in the array `werte`, so the schema admits catalogue keys and
// no free wording.
Json aufzaehlung(Json werte)
{
    Json j = textTyp();
    j["enum"] = std::move(werte);
    return j;
}

Json arrayVon(Json elemente)
{
    Json j = Json::object();
    j["type"] = "array";
    j["items"] = std::move(elemente);
    return j;
}

Json feldSchluessel()
{
    Json schluessel = Json::array();
    for (const DiktatFeld &feld : DiktatKatalog::felder())
        schluessel.push_back(json::von(feld.key));
    return schluessel;
}

// Takes the keys alone; their meanings reach the model through systemPrompt().
Json hakenSchluessel()
{
    Json schluessel = Json::array();
    for (const auto &[key, bedeutung] : DiktatKatalog::haken())
        schluessel.push_back(json::von(key));
    return schluessel;
}

// The prompt's pieces, each with its own line breaks. Rule 5 stands between the introduction and
// the middle and is the only part that depends on the form.
constexpr const char *einleitung = R"(Du liest Freitext oder ein per Spracherkennung diktiertes Protokoll eines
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
5. )";

// The adjacent literals join into one line, so each piece but the last must end in a space or two
// words would run together.
constexpr const char *regelMitHaken =
    R"("haken": nur Prüfpunkte, die laut Text geprüft, erledigt oder in Ordnung sind. Was als defekt oder )"
    R"(mangelhaft genannt wird, wird NICHT abgehakt, sondern gehört zu den festgestellten Mängeln. "Alles )"
    R"(geprüft" ohne Einschränkung heißt: alle Punkte der Checklisten, die zur genannten Prüfart gehören.)";

constexpr const char *regelOhneHaken = R"("haken" bleibt leer, dieses Formular hat keine Prüfpunkte zum Abhaken.)";

// The leading line break ends rule 5, whose two variants carry none; the trailing one puts the
// first field on its own line.
constexpr const char *mitte = R"(
6. "quelle": das kurze Textstück, aus dem der Wert stammt.
7. "hinweis": ein kurzer Satz, falls etwas unklar oder widersprüchlich war,
   sonst leerer Text.

Feldkatalog (feld: Bedeutung):
)";

// The first line break ends the last field line, because join() adds none after it; the second
// leaves a blank line.
constexpr const char *hakenUeberschrift = R"(

Prüfpunkte (haken: Bedeutung):
)";

} // namespace

Json build()
{
    Json feld = Json::object();
    feld["feld"] = aufzaehlung(feldSchluessel());
    // Text even for number fields: rule 3 of the prompt asks for a decimal comma, so 550 Watt
    // arrives as "0,55", which is no JSON number.
    feld["wert"] = textTyp();
    feld["quelle"] = textTyp();

    Json zusatz = Json::object();
    zusatz["bezeichnung"] = textTyp();
    zusatz["wert"] = textTyp();

    Json eigenschaften = Json::object();
    // The array repeats the property names set above; a property added to `feld` has to be entered
    // here too.
    eigenschaften["felder"] = arrayVon(json_schema::objekt(std::move(feld), Json::array({"feld", "wert", "quelle"})));
    // Present for forms without check items as well; there only rule 5 of the prompt asks for an
    // empty list.
    eigenschaften["haken"] = arrayVon(aufzaehlung(hakenSchluessel()));
    eigenschaften["zusatz"] = arrayVon(json_schema::objekt(std::move(zusatz), Json::array({"bezeichnung", "wert"})));
    eigenschaften["hinweis"] = textTyp();
    return json_schema::objekt(std::move(eigenschaften), Json::array({"felder", "haken", "zusatz", "hinweis"}));
}

QString systemPrompt(bool mitHaken)
{
    QStringList feldZeilen;
    for (const DiktatFeld &feld : DiktatKatalog::felder())
        feldZeilen << QStringLiteral("- ") + feld.key + QStringLiteral(": ") + feld.beschreibung;
    QStringList hakenZeilen;
    for (const auto &[key, bedeutung] : DiktatKatalog::haken())
        hakenZeilen << QStringLiteral("- ") + key + QStringLiteral(": ") + bedeutung;

    // The order matters, since rule 5 has to land between einleitung, which ends in "5. ", and
    // mitte, which goes on with rule 6. The check-item list is appended even when `mitHaken` is
    // false.
    return QString::fromUtf8(einleitung) + QString::fromUtf8(mitHaken ? regelMitHaken : regelOhneHaken) + QString::fromUtf8(mitte)
        + feldZeilen.join(u'\n') + QString::fromUtf8(hakenUeberschrift) + hakenZeilen.join(u'\n') + u'\n';
}

QString userText(const QString &text)
{
    return QStringLiteral("Text des Monteurs:\n<<<\n") + text.trimmed() + QStringLiteral("\n>>>");
}

Json anfrage(const QString &text, bool mitHaken, const QString &modell)
{
    Json format = Json::object();
    format["type"] = "json_schema";
    format["schema"] = build();

    Json ausgabe = Json::object();
    ausgabe["effort"] = "medium";
    ausgabe["format"] = std::move(format);

    Json nachricht = Json::object();
    nachricht["role"] = "user";
    nachricht["content"] = json::von(userText(text));

    Json body = Json::object();
    body["model"] = json::von(modell);
    // Upper limit for the length of the answer; one cut off at this limit would be incomplete
    // JSON.
    body["max_tokens"] = 8000;
    body["system"] = json::von(systemPrompt(mitHaken));
    body["output_config"] = std::move(ausgabe);
    body["messages"] = Json::array({std::move(nachricht)});
    return body;
}

} // namespace ostrel::DiktatSchema
