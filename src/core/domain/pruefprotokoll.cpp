/*
 * Converts the inspection report to and from JSON, derives new reports from an existing one,
 * builds its display texts and lists what still blocks its release. The two JSON functions share
 * one set of keys, and copying a report runs through both, so a field missing from either is lost
 * on saving and on copying alike. The follow-up report takes the other route and fills a fresh
 * object field by field. Display texts and the release check trim their inputs, so fields holding
 * only blanks count as empty, while the stored texts stay as typed.
 */
#include "pruefprotokoll.h"

#include "domain/dokument_grenzen.h"
#include "util/anzahl_text.h"

#include <algorithm>

namespace ostrel {

// Reads the keys that toJson writes. Only id goes through pflichtText; the other texts use the
// lenient readers, and the fallbacks passed for flags, firma and monteur repeat the member
// initialisers in the header, so both places must change together.
Pruefprotokoll Pruefprotokoll::fromJson(const Json &j)
{
    // Before any record is built: an oversized list or text must not be copied first.
    dokument_grenzen::pruefeInhalt(j);
    using namespace json;
    // Designated initialisers must follow the declaration order of the struct, so moving a member
    // in the header means moving its line here. A member left out still compiles and silently
    // takes its default.
    return Pruefprotokoll{
        .id = pflichtText(j, "id"),
        .auftragsNr = text(j, "auftrags_nr"),
        .torNr = text(j, "tor_nr"),
        .betreiberName = text(j, "betreiber_name"),
        .betreiberStrasse = text(j, "betreiber_strasse"),
        .betreiberOrt = text(j, "betreiber_ort"),
        .telefon = text(j, "telefon"),
        .betreiberPlz = text(j, "betreiber_plz"),
        .antriebHersteller = text(j, "antrieb_hersteller"),
        .antriebTyp = text(j, "antrieb_typ"),
        .netzanschlussV = text(j, "netzanschluss_v"),
        .steuerspannungV = text(j, "steuerspannung_v"),
        .leistungKw = text(j, "leistung_kw"),
        .gruppeId = textOderNull(j, "gruppe_id"),
        .gruppeName = textOderNull(j, "gruppe_name"),
        .zuPruefen = textFormListe(j, "zu_pruefen"),
        .zusatzangabenImPdf = wahrheit(j, "zusatzangaben_im_pdf", false),
        .hersteller = text(j, "hersteller"),
        .baujahr = text(j, "baujahr"),
        .produktNr = text(j, "produkt_nr"),
        .typ = text(j, "typ"),
        .breite = text(j, "breite"),
        .hoehe = text(j, "hoehe"),
        .beschlag = text(j, "beschlag"),
        .fluegelgewichtKg = text(j, "fluegelgewicht_kg"),
        .wartung = wahrheit(j, "wartung", true),
        .sicherheitspruefung = wahrheit(j, "sicherheitspruefung", true),
        .pruefer = text(j, "pruefer"),
        .datum = zeitpunktOderJetzt(j, "datum"),
        .funktion = hakenMap(j, "funktion"),
        .sicherheit = hakenMap(j, "sicherheit"),
        .kraftMessungN = text(j, "kraft_messung_n"),
        .dynamischeZeitMs = text(j, "dynamische_zeit_ms"),
        .kennzeichnungsschild = wahrheit(j, "kennzeichnungsschild", false),
        .tordokumentation = wahrheit(j, "tordokumentation", false),
        .akkuFunkErneuert = wahrheit(j, "akku_funk_erneuert", false),
        .notAkkuErneuert = wahrheit(j, "not_akku_erneuert", false),
        .festgestellteMaengel = text(j, "festgestellte_maengel"),
        .beseitigteMaengel = text(j, "beseitigte_maengel"),
        .pruefplaketteErhalten = wahrheit(j, "pruefplakette_erhalten", false),
        .firma = text(j, "firma", vorgabeFirma()),
        .monteur = text(j, "monteur", vorgabeMonteur()),
        .kundeName = text(j, "kunde_name"),
        .unterschriftKundePfad = textOderNull(j, "unterschrift_kunde"),
        .stammdatenZusatz = textMap(j, "stammdaten_zusatz"),
        .anlagen = objektListe<AnlageDokument>(j, "anlagen", AnlageDokument::fromJson),
        .erstelltAm = zeitpunktOderJetzt(j, "erstellt_am"),
        .geaendertAm = zeitpunktOderJetzt(j, "geaendert_am"),
    };
}

// Flags are assigned directly, while the Qt texts, times, maps and optionals pass through
// json::von. A renamed key has to change here, in fromJson and, where it is reset, in kopie.
Json Pruefprotokoll::toJson() const
{
    using json::von;
    Json j = Json::object();
    j["id"] = von(id);
    j["auftrags_nr"] = von(auftragsNr);
    j["tor_nr"] = von(torNr);
    j["betreiber_name"] = von(betreiberName);
    j["betreiber_strasse"] = von(betreiberStrasse);
    j["betreiber_ort"] = von(betreiberOrt);
    j["telefon"] = von(telefon);
    j["betreiber_plz"] = von(betreiberPlz);
    j["antrieb_hersteller"] = von(antriebHersteller);
    j["antrieb_typ"] = von(antriebTyp);
    j["netzanschluss_v"] = von(netzanschlussV);
    j["steuerspannung_v"] = von(steuerspannungV);
    j["leistung_kw"] = von(leistungKw);
    j["gruppe_id"] = von(gruppeId);
    j["gruppe_name"] = von(gruppeName);
    j["zu_pruefen"] = von(zuPruefen);
    j["zusatzangaben_im_pdf"] = zusatzangabenImPdf;
    j["hersteller"] = von(hersteller);
    j["baujahr"] = von(baujahr);
    j["produkt_nr"] = von(produktNr);
    j["typ"] = von(typ);
    j["breite"] = von(breite);
    j["hoehe"] = von(hoehe);
    j["beschlag"] = von(beschlag);
    j["fluegelgewicht_kg"] = von(fluegelgewichtKg);
    j["wartung"] = wartung;
    j["sicherheitspruefung"] = sicherheitspruefung;
    j["pruefer"] = von(pruefer);
    j["datum"] = von(datum);
    j["funktion"] = von(funktion);
    j["sicherheit"] = von(sicherheit);
    j["kraft_messung_n"] = von(kraftMessungN);
    j["dynamische_zeit_ms"] = von(dynamischeZeitMs);
    j["kennzeichnungsschild"] = kennzeichnungsschild;
    j["tordokumentation"] = tordokumentation;
    j["akku_funk_erneuert"] = akkuFunkErneuert;
    j["not_akku_erneuert"] = notAkkuErneuert;
    j["festgestellte_maengel"] = von(festgestellteMaengel);
    j["beseitigte_maengel"] = von(beseitigteMaengel);
    j["pruefplakette_erhalten"] = pruefplaketteErhalten;
    j["firma"] = von(firma);
    j["monteur"] = von(monteur);
    j["kunde_name"] = von(kundeName);
    // The key lacks the "Pfad" of the member name; fromJson and kopie use this same shorter key.
    j["unterschrift_kunde"] = von(unterschriftKundePfad);
    j["stammdaten_zusatz"] = von(stammdatenZusatz);
    j["anlagen"] = json::alsArray(anlagen);
    j["erstellt_am"] = von(erstelltAm);
    j["geaendert_am"] = von(geaendertAm);
    return j;
}

// Copies by round trip: everything in the JSON is carried over unless a line below overwrites it.
// A new field is therefore copied by default, and one that must not travel needs its own reset
// here. The inspection date, ticks, defects, order number and series stay as they were. Since the
// result passes through fromJson, its content check applies to copies too and may throw.
Pruefprotokoll Pruefprotokoll::kopie(const QString &neueId) const
{
    Json j = toJson();
    // Read once, so that the creation and change times of the copy are identical.
    const Json jetzt = json::von(Zeitpunkt::jetzt());
    j["id"] = json::von(neueId);
    j["anlagen"] = Json::array();
    // Null is read back by textOderNull as an empty optional, so the copy counts as unsigned.
    j["unterschrift_kunde"] = nullptr;
    // Without this reset the copy would inherit the unchecked entries and freigabeHindernisse
    // would report them for the new report.
    j["zu_pruefen"] = Json::array();
    j["erstellt_am"] = jetzt;
    j["geaendert_am"] = jetzt;
    return fromJson(j);
}

// Works the opposite way to kopie: it starts from a default report and carries over only what is
// listed, so a new door or operator field is dropped until a line is added here. Both wartung and
// sicherheitspruefung begin ticked while pruefer and the two tick maps are empty. A follow-up of a
// report with operator, maker and type filled in thus starts with three release obstacles: the
// missing inspector and one for each kind of work.
Pruefprotokoll Pruefprotokoll::folgepruefung(const QString &neueId, const QString &neuerMonteur, const QString &neueFirma) const
{
    // The default initialisers supply the current time for datum, erstelltAm and geaendertAm, each
    // through its own call, so the three may differ slightly.
    Pruefprotokoll folge;
    folge.id = neueId;
    folge.firma = neueFirma;
    folge.monteur = neuerMonteur;
    // The operator and the door stay what they were.
    folge.torNr = torNr;
    folge.betreiberName = betreiberName;
    folge.betreiberStrasse = betreiberStrasse;
    folge.betreiberPlz = betreiberPlz;
    folge.betreiberOrt = betreiberOrt;
    folge.telefon = telefon;
    folge.antriebHersteller = antriebHersteller;
    folge.antriebTyp = antriebTyp;
    folge.netzanschlussV = netzanschlussV;
    folge.steuerspannungV = steuerspannungV;
    folge.leistungKw = leistungKw;
    folge.hersteller = hersteller;
    folge.baujahr = baujahr;
    folge.produktNr = produktNr;
    folge.typ = typ;
    folge.breite = breite;
    folge.hoehe = hoehe;
    folge.beschlag = beschlag;
    folge.fluegelgewichtKg = fluegelgewichtKg;
    folge.stammdatenZusatz = stammdatenZusatz;
    folge.zusatzangabenImPdf = zusatzangabenImPdf;
    return folge;
}

QString Pruefprotokoll::betreiber() const
{
    return betreiberName.trimmed();
}

QString Pruefprotokoll::plzOrt() const
{
    // The outer trim removes the joining space when one part is blank: postcode "12345" with no
    // town gives "12345 " and then "12345", and two blank parts give an empty text.
    return (betreiberPlz.trimmed() + u' ' + betreiberOrt.trimmed()).trimmed();
}

// Joins only the parts that have content, so no stray comma appears: "Weg 3" and "12345 Ort" give
// "Weg 3, 12345 Ort", while a missing street gives "12345 Ort" alone.
QString Pruefprotokoll::betriebsort() const
{
    QStringList teile;
    const QString strasse = betreiberStrasse.trimmed();
    if (!strasse.isEmpty())
        teile << strasse;
    const QString ort = plzOrt();
    if (!ort.isEmpty())
        teile << ort;
    return teile.join(QStringLiteral(", "));
}

// Puts "Tor " before a purely numeric door number and leaves other texts alone: "12" becomes "Tor
// 12", "T12" stays "T12", and a blank number yields an empty text.
QString Pruefprotokoll::torAnzeige() const
{
    const QString nr = torNr.trimmed();
    // The isEmpty test is needed because all_of is true for an empty range, which would turn a
    // blank number into "Tor ". The comparison admits ASCII digits only, whereas QChar::isDigit
    // would also accept digits of other scripts.
    const bool nurZiffern = !nr.isEmpty() && std::all_of(nr.cbegin(), nr.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return nurZiffern ? QStringLiteral("Tor ") + nr : nr;
}

// Never returns an empty text. Door and type come first, as in "Tor 12 · Sektionaltor"; the order
// number is used only if both are blank, and the fixed word only if that is blank too.
QString Pruefprotokoll::bezeichnung() const
{
    QStringList teile;
    const QString tor = torAnzeige();
    if (!tor.isEmpty())
        teile << tor;
    const QString t = typ.trimmed();
    if (!t.isEmpty())
        teile << t;
    if (!teile.isEmpty())
        return teile.join(QStringLiteral(" · "));
    const QString auftrag = auftragsNr.trimmed();
    return auftrag.isEmpty() ? QStringLiteral("Prüfprotokoll") : QStringLiteral("Auftrag ") + auftrag;
}

namespace {

// An entry that is present but false does not count, and an empty map gives false.
bool irgendeinHaken(const HakenMap &punkte)
{
    return std::any_of(punkte.cbegin(), punkte.cend(), [](const auto &p) { return p.second; });
}

} // namespace

// Collects every obstacle in a fixed order instead of stopping at the first, so the caller can
// show them all at once.
QStringList Pruefprotokoll::freigabeHindernisse() const
{
    QStringList gruende;
    if (betreiberName.trimmed().isEmpty())
        gruende << QStringLiteral("Der Betreiber ist nicht eingetragen.");
    if (hersteller.trimmed().isEmpty())
        gruende << QStringLiteral("Der Hersteller der Anlage fehlt.");
    if (typ.trimmed().isEmpty())
        gruende << QStringLiteral("Produkt-Nr./Typ fehlt.");
    if (pruefer.trimmed().isEmpty())
        gruende << QStringLiteral("Der Prüfer ist nicht eingetragen.");
    // With both boxes unticked only this message appears, because the next two checks each require
    // their own box to be ticked.
    if (!wartung && !sicherheitspruefung)
        gruende << QStringLiteral("Weder Wartung noch Sicherheitsprüfung ist angekreuzt.");
    if (sicherheitspruefung && !irgendeinHaken(sicherheit))
        gruende << QStringLiteral("Sicherheitsprüfung angekreuzt, aber kein Punkt als erledigt markiert.");
    if (wartung && !irgendeinHaken(funktion))
        gruende << QStringLiteral("Wartung angekreuzt, aber kein Funktionspunkt als erledigt markiert.");
    // Adds one sentence carrying the count, not one per entry, so the list of reasons stays short
    // however many readings are open.
    if (!zuPruefen.isEmpty())
        gruende << mitAnzahl(zuPruefen.size(), QStringLiteral("%1 automatisch gelesene Angabe ist noch nicht kontrolliert."),
                             QStringLiteral("%1 automatisch gelesene Angaben sind noch nicht kontrolliert."));
    return gruende;
}

// Searches linearly by key and takes the first match. The end test must come before it->second,
// since a missing key leaves nothing to dereference.
bool Pruefprotokoll::erledigt(const HakenMap &punkte, const QString &schluessel)
{
    const auto it = std::find_if(punkte.cbegin(), punkte.cend(), [&](const auto &p) { return p.first == schluessel; });
    return it != punkte.cend() && it->second;
}

} // namespace ostrel
