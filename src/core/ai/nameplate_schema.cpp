/*
 * Builds what the AI service is given for reading a nameplate: a JSON schema for the reply, a long
 * system prompt and a one-sentence user prompt. build() assembles the schema from one helper per
 * top-level property. The field keys come from NameplateFields::katalog() in both the schema and
 * the system prompt, so a key added there reaches both. The prompt text names schema properties
 * literally and repeats some of their rules, so the two have to be changed together.
 */
#include "nameplate_schema.h"

#include "ai/json_schema.h"

#include "domain/nameplate_fields.h"

namespace ostrel::NameplateSchema {

namespace {

// Gives a string property whose only guidance is its description. Properties limited to fixed
// values, such as the plate type, are built separately because they also need an enum.
Json textEigenschaft(const char *beschreibung)
{
    Json j = Json::object();
    j["type"] = "string";
    j["description"] = beschreibung;
    return j;
}

Json schildTyp()
{
    Json j = Json::object();
    j["type"] = "string";
    // schild_typ is required in build(), so "unbekannt" gives an undecidable plate a valid answer
    // instead of forcing a choice between the other two.
    j["enum"] = Json::array({"tor", "antrieb", "unbekannt"});
    j["description"] = "Art des abgebildeten Schilds: \"tor\" für ein Tor-Typenschild, \"antrieb\" für ein "
                       "Antriebs- oder Motorschild, \"unbekannt\" wenn nicht entscheidbar.";
    return j;
}

// Describes the list of recognised values, one object per field found. Unprinted fields are left
// out of the array, so an empty array is a valid result.
Json felder()
{
    // The permitted keys are collected in catalogue order, the order in which baueSystemPrompt()
    // explains them. The enum carries the bare keys; their meaning stands only in the prompt.
    Json schluessel = Json::array();
    for (const NameplateFieldSpec &zeile : NameplateFields::katalog())
        schluessel.push_back(json::von(zeile.key));

    Json feld = Json::object();
    feld["type"] = "string";
    feld["enum"] = std::move(schluessel);
    feld["description"] = "Schlüssel des Feldes.";

    Json konfidenz = Json::object();
    konfidenz["type"] = "number";
    // The 0.95 threshold also stands in rule 4 of the introduction; keep both in step.
    konfidenz["description"] = "Wie sicher der Wert gelesen wurde, 0.0 bis 1.0. Über 0.95 nur, wenn jedes "
                               "einzelne Zeichen zweifelsfrei erkennbar ist.";

    Json eigenschaften = Json::object();
    eigenschaften["feld"] = std::move(feld);
    // A string even for numeric fields: "003" keeps its leading zeros and "9,2" its decimal comma,
    // as rule 3 of the introduction demands. A number type would lose both.
    eigenschaften["wert"] = textEigenschaft("Der Wert exakt so, wie er auf dem Schild gedruckt steht.");
    eigenschaften["konfidenz"] = std::move(konfidenz);
    eigenschaften["quelle_label"] =
        textEigenschaft("Die Feldbezeichnung, wie sie neben dem Wert auf dem Schild gedruckt ist. Leerer String, wenn der Wert "
                        "ohne Beschriftung dasteht.");

    Json j = Json::object();
    j["type"] = "array";
    j["description"] = "Ein Eintrag je Feld, das auf dem Schild tatsächlich einen Wert trägt. Leere oder "
                       "unbeschriftete Felder werden weggelassen, nicht mit leerem Wert aufgeführt. Die zulässigen "
                       "Feldschlüssel und was jeweils gemeint ist, stehen im Systemprompt.";
    // All four members are required, which is why a value printed without a caption reports an
    // empty quelle_label rather than omitting it.
    j["items"] = json_schema::objekt(std::move(eigenschaften), Json::array({"feld", "wert", "konfidenz", "quelle_label"}));
    return j;
}

// Catches readable values that match no catalogue key. These entries carry a free label instead of
// an enum key, and no confidence. The exclusions in the description mirror rule 6 of the
// introduction.
Json nichtZugeordnet()
{
    Json eigenschaften = Json::object();
    eigenschaften["label"] =
        textEigenschaft("Die gedruckte Feldbezeichnung, oder eine kurze Ortsangabe, wenn keine Beschriftung vorhanden ist.");
    eigenschaften["wert"] = textEigenschaft("Der gelesene Wert.");

    Json j = Json::object();
    j["type"] = "array";
    j["description"] = "Jeder lesbare Wert auf dem Schild, der zu keinem der bekannten Feldschlüssel gehört, "
                       "auch Kurzcodes, deren Bedeutung unklar ist. Hier nichts weglassen: Diese Liste stellt "
                       "sicher, dass keine Information verloren geht. Mehrsprachige Pflege- und Warnhinweise sowie "
                       "Anschrift und Web-Adresse des Herstellers gehören nicht hierher.";
    j["items"] = json_schema::objekt(std::move(eigenschaften), Json::array({"label", "wert"}));
    return j;
}

Json bildqualitaet()
{
    Json ausreichend = Json::object();
    ausreichend["type"] = "boolean";
    ausreichend["description"] = "false, wenn Unschärfe, Spiegelung, Überbelichtung oder Verdeckung eine sichere "
                                 "Auswertung verhindern.";

    Json eigenschaften = Json::object();
    eigenschaften["ausreichend"] = std::move(ausreichend);
    eigenschaften["hinweis"] =
        textEigenschaft("Falls nicht ausreichend: knappe, umsetzbare Anweisung an den Monteur auf Deutsch, etwa \"Zu dunkel, "
                        "bitte mit Blitz wiederholen.\" Sonst leerer String.");

    // Assembled by hand with the same four members that json_schema::objekt() sets, plus a
    // description. A change to objekt() therefore does not reach this object; additionalProperties
    // must stay false here too.
    Json j = Json::object();
    j["type"] = "object";
    j["description"] = "Einschätzung, ob das Foto zur zuverlässigen Auswertung taugt.";
    j["properties"] = std::move(eigenschaften);
    j["required"] = Json::array({"ausreichend", "hinweis"});
    j["additionalProperties"] = false;
    return j;
}

// Everything before the field list, with its own line breaks and indentation.
constexpr const char *einleitung = R"(Du wertest Typenschilder von Industrie- und Garagentoren sowie deren Antrieben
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

)";

// Appends the catalogue to the introduction, two lines per field: the key indented by two spaces,
// then label and description indented by six.
QString baueSystemPrompt()
{
    QString text = QString::fromUtf8(einleitung);
    for (const NameplateFieldSpec &zeile : NameplateFields::katalog()) {
        // A label that ends in a full stop ("Tor-Nr.") still gets the separating one.
        text += QStringLiteral("  ") + zeile.key + u'\n';
        text += QStringLiteral("      ") + zeile.label + QStringLiteral(". ") + zeile.description + u'\n';
    }
    // Drops the line break after the last field. With an empty catalogue it would remove the blank
    // line after the introduction's last heading instead. The emptiness test has to come first,
    // since back() needs at least one character.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

Json build()
{
    Json eigenschaften = Json::object();
    eigenschaften["schild_typ"] = schildTyp();
    eigenschaften["felder"] = felder();
    eigenschaften["nicht_zugeordnet"] = nichtZugeordnet();
    eigenschaften["bildqualitaet"] = bildqualitaet();
    // Each name here must match a key set above, because objekt() does not compare the two lists.
    return json_schema::objekt(std::move(eigenschaften),
                               Json::array({"schild_typ", "felder", "nicht_zugeordnet", "bildqualitaet"}));
}

const QString &systemPrompt()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. Initialisation of a local static is thread-safe.
    // build(), by contrast, reads the catalogue again on each call.
    static const QString text = baueSystemPrompt();
    return text;
}

// Only the request itself; the reading rules and field explanations are in systemPrompt(), so this
// sentence is not enough alone.
QString userPrompt()
{
    return QStringLiteral("Werte dieses Typenschild aus und fülle das vorgegebene Schema.");
}

} // namespace ostrel::NameplateSchema
