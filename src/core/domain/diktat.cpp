/*
 * Holds the vocabulary of dictation and reads the AI service's answer against it. The field table
 * and the check items define which keys are known; ausAntwort looks each key of the answer up
 * there and keeps only the matches, in the answer's order. Values stay plain text throughout:
 * nothing here converts units or checks numbers. A stray element costs only itself, while an
 * answer of the wrong overall shape is refused by an exception.
 */
#include "diktat.h"

#include "domain/pruefprotokoll_katalog.h"
#include "util/geordnete_map.h"

namespace ostrel {

namespace DiktatKatalog {

// The list is built on the first call and lives until the program ends, so references to it and
// the pointers from byKey stay valid.
const std::vector<DiktatFeld> &felder()
{
    // Each entry is key, label and description. Units and number formats are asked for only in the
    // description; ausAntwort does not enforce them, so an answer of "3 m" for breite_mm is kept
    // as that text. A key changed here no longer matches answers or code that use the old one.
    static const std::vector<DiktatFeld> liste{
        {QStringLiteral("betreiber_name"), QStringLiteral("Betreiber"),
         QStringLiteral("Name oder Firma des Betreibers bzw. Kunden")},
        {QStringLiteral("betreiber_strasse"), QStringLiteral("Straße"),
         QStringLiteral("Straße und Hausnummer des Betreibers bzw. des Standorts")},
        {QStringLiteral("betreiber_plz"), QStringLiteral("PLZ"), QStringLiteral("Postleitzahl, fünfstellig")},
        {QStringLiteral("betreiber_ort"), QStringLiteral("Ort"), QStringLiteral("Ortsname ohne Postleitzahl")},
        {QStringLiteral("telefon"), QStringLiteral("Telefon"), QStringLiteral("Telefonnummer des Betreibers")},
        {QStringLiteral("auftrags_nr"), QStringLiteral("Auftrags-Nr."), QStringLiteral("Auftragsnummer")},
        {QStringLiteral("tor_nr"), QStringLiteral("Tor-Nr."), QStringLiteral("Nummer oder Bezeichnung des Tores")},
        {QStringLiteral("tor_hersteller"), QStringLiteral("Hersteller (Tor)"),
         QStringLiteral("Hersteller des Tores, z. B. Hörmann")},
        {QStringLiteral("tor_typ"), QStringLiteral("Tortyp"), QStringLiteral("Typbezeichnung des Tores, z. B. SPU F42")},
        {QStringLiteral("produkt_nr"), QStringLiteral("Produkt-Nr."), QStringLiteral("Produktnummer des Tores")},
        {QStringLiteral("serien_nr"), QStringLiteral("Serien-Nr."), QStringLiteral("Seriennummer des Tores")},
        {QStringLiteral("baujahr"), QStringLiteral("Baujahr"), QStringLiteral("Baujahr, vierstellig")},
        {QStringLiteral("breite_mm"), QStringLiteral("Breite"),
         QStringLiteral("Torbreite in Millimetern, nur die Zahl (Meter umrechnen)")},
        {QStringLiteral("hoehe_mm"), QStringLiteral("Höhe"),
         QStringLiteral("Torhöhe in Millimetern, nur die Zahl (Meter umrechnen)")},
        {QStringLiteral("gewicht_kg"), QStringLiteral("Flügelgewicht"), QStringLiteral("Flügelgewicht in kg, nur Zahl")},
        {QStringLiteral("beschlag"), QStringLiteral("Beschlag"),
         QStringLiteral("Beschlagsart, z. B. L2, Normal, Höherführung, Dachneigung")},
        {QStringLiteral("werkstoff"), QStringLiteral("Werkstoff"), QStringLiteral("Werkstoff des Torblatts")},
        {QStringLiteral("antrieb_hersteller"), QStringLiteral("Antrieb Hersteller"), QStringLiteral("Hersteller des Antriebs")},
        {QStringLiteral("antrieb_typ"), QStringLiteral("Antrieb Typ"),
         QStringLiteral("Typbezeichnung des Antriebs, z. B. WA 400, ITO 400")},
        {QStringLiteral("netzanschluss_v"), QStringLiteral("Netzanschluss"),
         QStringLiteral("Netzanschluss in Volt, nur Zahl (z. B. 230 oder 400)")},
        {QStringLiteral("steuerspannung_v"), QStringLiteral("Steuerspannung"),
         QStringLiteral("Steuerspannung in Volt, nur Zahl (z. B. 24)")},
        {QStringLiteral("leistung_kw"), QStringLiteral("Leistung"),
         QStringLiteral("Antriebsleistung in kW, nur Zahl (Watt umrechnen, 550 W = 0,55)")},
        {QStringLiteral("torlaufgeschwindigkeit"), QStringLiteral("Torlaufgeschwindigkeit"),
         QStringLiteral("Torlaufgeschwindigkeit in cm/s, nur Zahl")},
        {QStringLiteral("kraftmessung_n"), QStringLiteral("Kraftmessung"),
         QStringLiteral("gemessene Schließkraft in Newton, nur Zahl")},
        {QStringLiteral("dynamische_zeit_ms"), QStringLiteral("Dynamische Zeit"),
         QStringLiteral("gemessene dynamische Zeit in Millisekunden, nur Zahl")},
        {QStringLiteral("festgestellte_maengel"), QStringLiteral("Festgestellte Mängel"),
         QStringLiteral("festgestellte Mängel als kurze, sachliche Sätze")},
        {QStringLiteral("beseitigte_maengel"), QStringLiteral("Beseitigte Mängel"),
         QStringLiteral("bereits beseitigte Mängel als kurze, sachliche Sätze")},
        {QStringLiteral("pruefer"), QStringLiteral("Prüfer"), QStringLiteral("Name des Prüfers bzw. Monteurs")},
        {QStringLiteral("kunde_name"), QStringLiteral("Protokoll erhalten von"),
         QStringLiteral("Name der Person beim Kunden, die das Protokoll entgegennimmt")},
    };
    return liste;
}

// A plain search with an exact, case-sensitive match: "PLZ" is not found, "betreiber_plz" is. The
// pointer refers to static data and must not be deleted. ausAntwort uses nullptr as the sign of an
// unknown field.
const DiktatFeld *byKey(QStringView key)
{
    // Only the logbook knows one address text; its parts are joined before a suggestion is made.
    static const DiktatFeld betriebsort{QStringLiteral("betriebsort"), QStringLiteral("Betriebsort"), QString()};
    // Checked apart from the list because an entry in felder() would also become part of the
    // schema and the prompt.
    if (key == betriebsort.key)
        return &betriebsort;
    for (const DiktatFeld &feld : felder()) {
        if (feld.key == key)
            return &feld;
    }
    return nullptr;
}

// Builds a new map on every call, so a caller that looks up several keys should keep the result.
// The meaning of a numbered point is its number, a space and its label.
TextMap haken()
{
    TextMap haken;
    for (const Pruefpunkt &punkt : PruefprotokollKatalog::alleFunktionspunkte())
        haken.emplace_back(punkt.schluessel, punkt.nummer + u' ' + punkt.label);
    // The prefix tells a safety point from a function point even where their numbers are alike.
    for (const Pruefpunkt &punkt : PruefprotokollKatalog::sicherheitsPunkte())
        haken.emplace_back(punkt.schluessel, QStringLiteral("Sicherheit ") + punkt.nummer + u' ' + punkt.label);
    // These items have no number in the catalogue, so key and meaning are written out here.
    haken.emplace_back(QStringLiteral("wartung"), QStringLiteral("Art der Prüfung: Wartung"));
    haken.emplace_back(QStringLiteral("sicherheitspruefung"), QStringLiteral("Art der Prüfung: Sicherheitsprüfung"));
    haken.emplace_back(QStringLiteral("kennzeichnungsschild"), QStringLiteral("Kennzeichnungsschild vorhanden"));
    haken.emplace_back(QStringLiteral("tordokumentation"), QStringLiteral("Tordokumentation vorhanden"));
    haken.emplace_back(QStringLiteral("akku_funk"), QStringLiteral("Akku erneuert (Funkübertragung)"));
    haken.emplace_back(QStringLiteral("not_akku"), QStringLiteral("Not-Akku erneuert"));
    haken.emplace_back(QStringLiteral("pruefplakette"), QStringLiteral("Prüfplakette erhalten"));
    return haken;
}

} // namespace DiktatKatalog

namespace {} // namespace

DiktatErgebnis DiktatErgebnis::ausAntwort(const Json &antwort, bool mitHaken)
{
    if (!antwort.is_object())
        throw LeseFehler("Die Antwort ist kein JSON-Objekt.");

    DiktatErgebnis ergebnis;
    // A field named twice gives two entries; nothing is merged or overwritten here.
    for (const Json &element : json::array(antwort, "felder")) {
        // A bare text or number in the array is skipped, and the elements after it are still read.
        if (!element.is_object())
            continue;
        const QString feld = json::textForm(element, "feld");
        const QString wert = json::textForm(element, "wert").trimmed();
        // Tested after trimming: " 7 " for tor_nr is kept as "7", while a value of blanks only is
        // dropped. The key itself is not trimmed and must match exactly.
        if (DiktatKatalog::byKey(feld) && !wert.isEmpty())
            ergebnis.werte.push_back({feld, wert});
    }

    // A form without check items ignores whatever the service ticked.
    if (mitHaken) {
        // Fetched once before the loop, since each call builds the whole map anew.
        const TextMap bekannt = DiktatKatalog::haken();
        for (const Json &element : json::array(antwort, "haken")) {
            const QString key = json::alsText(element);
            // Unknown keys are dropped without a message. A key the answer repeats stays repeated
            // in the list.
            if (findeEintrag(bekannt, key))
                ergebnis.haken << key;
        }
    }

    for (const Json &element : json::array(antwort, "zusatz")) {
        if (!element.is_object())
            continue;
        DiktatZusatz zusatz{json::textForm(element, "bezeichnung").trimmed(), json::textForm(element, "wert").trimmed()};
        // Both parts are needed: a value without a label could not be named on screen, and a label
        // without a value says nothing.
        if (!zusatz.bezeichnung.isEmpty() && !zusatz.wert.isEmpty())
            ergebnis.zusatz.push_back(std::move(zusatz));
    }

    // Trimming turns a note of blanks into an empty one, so a later isEmpty test treats it as no
    // note.
    ergebnis.hinweis = json::textForm(antwort, "hinweis").trimmed();
    return ergebnis;
}

} // namespace ostrel
