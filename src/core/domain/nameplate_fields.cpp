/*
 * Holds the fixed table of values that can be read from door and drive plates, and converts the
 * plate kind to and from its text. Each row joins a key, a German label, a reading rule, a value
 * kind, a plate scope and, for most rows, the document slot the value goes to. The table is built
 * on the first call of katalog() and does not change afterwards. finde() searches that same table,
 * so its results point at the rows which katalog() lists. Adding, moving or rewording a row here
 * reaches the service's prompt and schema as well as the screens.
 */
#include "nameplate_fields.h"

namespace ostrel {

namespace schild_typ {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. Until it gets its own case, a new kind would be written as "unbekannt".
QString name(SchildTyp typ)
{
    switch (typ) {
    case SchildTyp::tor: return QStringLiteral("tor");
    case SchildTyp::antrieb: return QStringLiteral("antrieb");
    case SchildTyp::unbekannt: break;
    }
    return QStringLiteral("unbekannt");
}

// Reads back what name() writes, so all three kinds survive a round trip. The comparison neither
// trims nor ignores case: "Tor" or "tor " gives unbekannt.
SchildTyp fromJson(const QString &text)
{
    if (text == u"tor")
        return SchildTyp::tor;
    if (text == u"antrieb")
        return SchildTyp::antrieb;
    return SchildTyp::unbekannt;
}

} // namespace schild_typ

namespace NameplateFields {

namespace {

using K = FieldKind;
using S = FieldScope;
using T = PdfTarget;

// The descriptions are sent to the AI service inside the cached system prompt: every byte counts.
std::vector<NameplateFieldSpec> baueKatalog()
{
    // Fills the members by position, so the arguments must keep the member order of
    // NameplateFieldSpec. Key, label and description share one type, and swapping them would still
    // compile. The texts need fromUtf8 because of their umlauts: "Höhe" is four characters but
    // five bytes.
    const auto zeile = [](const char *key, const char *label, const char *description, K kind, S scope, std::optional<T> ziel) {
        return NameplateFieldSpec{
            QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(description), kind, scope, ziel};
    };
    // Marks the rows whose value is read and shown but has no slot of its own in the document.
    // There are six: the frame's order number, product number, high-lift, year of manufacture, DoP
    // number and CE number.
    constexpr std::nullopt_t keinZiel = std::nullopt;
    // The position of a row is part of its meaning. The left spring stands before the right one,
    // and both lead to the same slot, federnVonLinksNachRechts, so a slot does not identify a
    // single row. Three rows, maker, serial number and year, apply to both kinds of plate.
    return {
        zeile("hersteller", "Hersteller",
              "Herstellername, meist in der Kopfzeile des Schilds, z. B. \"Hörmann KG Verkaufsgesellschaft\".", K::text, S::beide,
              T::hersteller),
        zeile("auftrags_nr_tor", "Auftrags-Nr. Tor",
              "Beschriftet mit \"Auftrags-Nr.\", \"Auftr.-Nr. Tor\" oder \"Order no. door\". Format meist "
              "\"02-13663929\". Bindestrich und führende Nullen exakt übernehmen.",
              K::text, S::tor, T::auftragsNr),
        zeile("auftrags_nr_zarge", "Auftrags-Nr. Zarge",
              "Eigene Zeile \"Auftr.-Nr. Zarge\" / \"Order no. frame\". Nur auf neueren Schildern vorhanden. "
              "Nicht mit der Tor-Auftrags-Nr. verwechseln, auch wenn beide gleich lauten.",
              K::text, S::tor, keinZiel),
        zeile("tor_nr", "Tor-Nr.", "Beschriftet \"Tor Nr.\" / \"Door no.\". Führende Nullen erhalten (\"003\", nicht \"3\").",
              K::text, S::tor, T::torNrProtokoll),
        zeile("produkt_nr", "Produkt-Nr.",
              "Beschriftet \"Produkt Nr.\" / \"Product no.\". Dies ist NICHT die Serien-Nr. und NICHT die "
              "Auftrags-Nr. Ziffern einzeln prüfen, 6 und 8 sowie 1 und 8 sind hier häufige Verwechslungen.",
              K::text, S::tor, keinZiel),
        zeile("serien_nr", "Serien-Nr.",
              "Nur ausfüllen, wenn das Schild ausdrücklich \"Serien-Nr.\", \"Serial no.\" oder \"S/N\" trägt. "
              "Wenn es kein so beschriftetes Feld gibt, leer lassen, keine andere Nummer einsetzen.",
              K::text, S::beide, T::serienNr),
        zeile("typ", "Tortyp",
              "Beschriftet \"Tortyp\" / \"Door type\", z. B. \"SPU F42\", \"BPU 40\". Leerzeichen wie gedruckt "
              "übernehmen.",
              K::text, S::tor, T::typ),
        zeile("breite_mm", "Breite",
              "Millimeterangabe. Entweder eigene Zeile \"Breite (mm)\" / \"Width (mm)\", oder erster Wert aus "
              "\"Breite x Höhe\" (z. B. bei \"3670 x 4070\" ist 3670 die Breite).",
              K::ganzzahl, S::tor, T::abmessungBreite),
        zeile("hoehe_mm", "Höhe",
              "Millimeterangabe. Eigene Zeile \"Höhe (mm)\" / \"Height (mm)\", oder zweiter Wert aus \"Breite x "
              "Höhe\".",
              K::ganzzahl, S::tor, T::abmessungHoehe),
        zeile("gewicht_kg", "Gewicht", "Beschriftet \"Gewicht\" / \"Weight\", in kg.", K::dezimal, S::tor, T::gewicht),
        zeile("beschlagsart", "Beschlag",
              "Beschriftet \"Beschlag\" / \"Track application\". Kurzcode wie \"L1\", \"L2\", \"N\", \"H\". Nur "
              "den Code, nicht die Zeilenbeschriftung.",
              K::text, S::tor, T::beschlagsart),
        zeile("hoehenfuehrung", "Höhenführung",
              "Beschriftet \"Höhenführung\" / \"High-lift\". Häufig ohne Wert, wenn hinter der Beschriftung "
              "nichts steht, leer lassen.",
              K::text, S::tor, keinZiel),
        zeile("federspannung_min", "Federspannung min",
              "Kleinere Zahl der Federspannung in Umdrehungen. Steht als \"Min 9,7\" oder als linker Wert eines "
              "Bereichs \"9,2 - 9,6\". Dezimalkomma wie gedruckt übernehmen.",
              K::dezimal, S::tor, T::federspannungMin),
        zeile("federspannung_max", "Federspannung max",
              "Größere Zahl der Federspannung in Umdrehungen. Steht als \"Max 10,2\" oder als rechter Wert eines "
              "Bereichs \"9,2 - 9,6\".",
              K::dezimal, S::tor, T::federspannungMax),
        zeile("feder_links", "Feder links",
              "Beschriftet \"Feder links\" / \"Spring left\". Kennung aus Buchstabe und Ziffern, z. B. \"L217\". "
              "Ältere Schilder führen oft nur eine einzelne Federkennung ohne Seitenangabe, die dann in "
              "feder_rechts eintragen, wenn sie mit R beginnt, sonst hier.",
              K::text, S::tor, T::federnVonLinksNachRechts),
        zeile("feder_rechts", "Feder rechts",
              "Beschriftet \"Feder rechts\" / \"Spring right\", z. B. \"R222\". Auch eine freistehende Kennung wie "
              "\"R 218\" ohne Beschriftung zählt hierher. Leerzeichen entfernen.",
              K::text, S::tor, T::federnVonLinksNachRechts),
        zeile("baujahr", "Baujahr", "Beschriftet \"Baujahr\" / \"Year of manufacture\". Vierstellig.", K::jahr, S::beide,
              keinZiel),
        zeile("dop_nummer", "DoP-Nummer",
              "Leistungserklärung, beginnt mit \"DoP\", z. B. \"DoP 0020-0013663929T003\". Vollständig "
              "übernehmen, ohne das Präfix \"DoP\". Wird zur Gegenprüfung der Auftragsnummer verwendet.",
              K::text, S::tor, keinZiel),
        zeile("ce_kennnummer", "CE-Kennnummer",
              "Vierstellige Nummer der notifizierten Stelle direkt unter dem CE-Zeichen, z. B. \"0757\".", K::text, S::tor,
              keinZiel),
        zeile("antrieb_typ", "Antriebstyp", "Typenbezeichnung des Antriebs, z. B. \"SupraMatic HT\", \"WA 400\", \"STA 400\".",
              K::text, S::antrieb, T::antriebTyp),
        // Kind text although the key names kilowatts: plates often print watts, taken over with the unit.
        zeile("antrieb_leistung_kw", "Leistung",
              "Motorleistung in kW. Achtung: Steht oft in Watt (z. B. \"550 W\"). Dann den Wert mit Einheit "
              "übernehmen, nicht umrechnen.",
              K::text, S::antrieb, T::antriebLeistung),
        zeile("antrieb_netzanschluss_v", "Netzanschluss",
              "Versorgungsspannung, z. B. \"230 V\", \"400 V 3~\". Mit Einheit und Phasenangabe übernehmen.", K::text, S::antrieb,
              T::antriebNetzanschluss),
        zeile("antrieb_steuerspannung_v", "Steuerspannung",
              "Steuerspannung, z. B. \"24 V\". Nur ausfüllen, wenn ausdrücklich als Steuerspannung beschriftet.", K::text,
              S::antrieb, T::antriebSteuerspannung),
        zeile("antrieb_torlaufgeschwindigkeit", "Torlaufgeschwindigkeit",
              "Geschwindigkeit in cm/s oder m/s, falls angegeben. Steht selten auf dem Typenschild, dann leer "
              "lassen.",
              K::text, S::antrieb, T::antriebTorlaufgeschwindigkeit),
    };
}

} // namespace

// The local static is built on the first call, which C++ makes thread-safe, and later calls return
// the same vector. As it is const and never grows, references and row pointers stay valid until
// the program's statics are destroyed.
const std::vector<NameplateFieldSpec> &katalog()
{
    static const std::vector<NameplateFieldSpec> zeilen = baueKatalog();
    return zeilen;
}

// Returns a pointer into the catalogue's own storage, which the caller must not delete. An unknown
// or empty key gives nullptr, so the result has to be checked before use.
const NameplateFieldSpec *finde(QStringView key)
{
    // A linear search is enough for 24 rows, and it keeps the ordered list as the only copy of the
    // data, with no index to maintain. The first match wins, so keys must stay unique.
    for (const NameplateFieldSpec &zeile : katalog()) {
        if (zeile.key == key)
            return &zeile;
    }
    return nullptr;
}

} // namespace NameplateFields

} // namespace ostrel
