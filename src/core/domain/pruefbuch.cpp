/*
 * Converts the inspection book to and from JSON, record by record, and judges whether its content
 * is complete enough for release. Pruefbuch::fromJson checks the size limits first, then hands
 * each nested object to the reader of its own record; toJson walks the same tree in the other
 * direction. The keys are written out in both directions, so the two lists of a record must be
 * changed together. Enumerations travel as words, and an unknown word reads as offen. titel() and
 * freigabeHindernisse() work on the loaded values and change nothing.
 */
#include "pruefbuch.h"

#include "domain/dokument_grenzen.h"
#include "util/anzahl_text.h"

namespace ostrel {

using namespace json;

namespace ja_nein {

// These words are what fromJson compares against, so changing one here alone would make stored
// answers read back as offen.
QString name(JaNein wert)
{
    switch (wert) {
    case JaNein::ja: return QStringLiteral("ja");
    case JaNein::nein: return QStringLiteral("nein");
    case JaNein::offen: break;
    }
    return QStringLiteral("offen");
}

// Accepts the exact lower-case words. Everything else, including an empty text, becomes offen, so
// an unclear answer is never taken for a yes or a no.
JaNein fromJson(const QString &text)
{
    if (text == QLatin1String("ja"))
        return JaNein::ja;
    if (text == QLatin1String("nein"))
        return JaNein::nein;
    return JaNein::offen;
}

} // namespace ja_nein

namespace steuerungs_art {

// The word for the JSON form; anzeige() gives the wording for people. Keeping the two apart lets
// the display text change without touching stored documents.
QString name(SteuerungsArt wert)
{
    switch (wert) {
    case SteuerungsArt::totmann: return QStringLiteral("totmann");
    case SteuerungsArt::impuls: return QStringLiteral("impuls");
    case SteuerungsArt::offen: break;
    }
    return QStringLiteral("offen");
}

// For offen this returns an empty text where name() returns "offen", so a control type not yet
// chosen shows as blank.
QString anzeige(SteuerungsArt wert)
{
    switch (wert) {
    case SteuerungsArt::totmann: return QStringLiteral("Totmannsteuerung");
    case SteuerungsArt::impuls: return QStringLiteral("Impulssteuerung");
    case SteuerungsArt::offen: break;
    }
    return QString();
}

// Matches the words of name(), not those of anzeige(): "impuls" is recognised, "Impulssteuerung"
// gives offen.
SteuerungsArt fromJson(const QString &text)
{
    if (text == QLatin1String("totmann"))
        return SteuerungsArt::totmann;
    if (text == QLatin1String("impuls"))
        return SteuerungsArt::impuls;
    return SteuerungsArt::offen;
}

} // namespace steuerungs_art

namespace {

// The enumerations are matched by exact text; anything else, also a number, reads as the default.
QString aufzaehlung(const Json &objekt, std::string_view schluessel)
{
    // The type is checked before the text is taken, because a number or a boolean could otherwise
    // be turned into text. A missing key and a wrong type both give an empty text, which the
    // enumeration readers turn into offen.
    const Json *wert = feld(objekt, schluessel);
    return wert && wert->is_string() ? json::text(*wert) : QString();
}

} // namespace

// --- Fluegel ---------------------------------------------------------------------------------

QString Fluegel::abmessungZeile() const
{
    // The unit is added only when both measures are there. Width "3670" and height "4070" give
    // "3670 x 4070 mm", while width "3670" alone gives "3670". With neither, the line is empty.
    if (breite.isEmpty() && hoehe.isEmpty())
        return QString();
    if (hoehe.isEmpty())
        return breite;
    if (breite.isEmpty())
        return hoehe;
    return breite + QStringLiteral(" x ") + hoehe + QStringLiteral(" mm");
}

Fluegel Fluegel::fromJson(const Json &j)
{
    // Designated initialisers must follow the order in which the members are declared, or the code
    // does not compile. A member left out here compiles but silently keeps its default, so a new
    // member needs a line here and one in toJson.
    return Fluegel{
        .breite = text(j, "breite"),
        .hoehe = text(j, "hoehe"),
        .werkstoff = text(j, "werkstoff"),
        .gewichtKg = text(j, "gewicht_kg"),
        .profilGitterFuellungen = text(j, "profil_gitter_fuellungen"),
        .durchsichtsfenster = ja_nein::fromJson(aufzaehlung(j, "durchsichtsfenster")),
    };
}

Json Fluegel::toJson() const
{
    // Starts from an explicit object, so the result is an object from the outset and not a null
    // value.
    Json j = Json::object();
    j["breite"] = von(breite);
    j["hoehe"] = von(hoehe);
    j["werkstoff"] = von(werkstoff);
    // The key carries the unit, but the value stays text: it is passed on as entered, and no
    // number is parsed or rounded.
    j["gewicht_kg"] = von(gewichtKg);
    j["profil_gitter_fuellungen"] = von(profilGitterFuellungen);
    // Written as a word, not as the enumerator's number, so reordering the enumeration leaves
    // stored documents readable.
    j["durchsichtsfenster"] = von(ja_nein::name(durchsichtsfenster));
    return j;
}

// --- Torsionsfedern --------------------------------------------------------------------------

Torsionsfedern Torsionsfedern::fromJson(const Json &j)
{
    // The springs are a list whose order carries the meaning, from left to right, so it must not
    // be sorted or stripped of duplicates: two equal springs are two entries.
    return Torsionsfedern{
        .min = text(j, "min"),
        .max = text(j, "max"),
        .federnVonLinksNachRechts = textListe(j, "federn"),
    };
}

Json Torsionsfedern::toJson() const
{
    Json j = Json::object();
    j["min"] = von(min);
    j["max"] = von(max);
    // The key is the short "federn", unlike the member's name; the reader above looks for the same
    // short key.
    j["federn"] = von(federnVonLinksNachRechts);
    return j;
}

// --- Antrieb ---------------------------------------------------------------------------------

Antrieb Antrieb::fromJson(const Json &j)
{
    // The units in the keys are names only. Power, speed and voltages are read as text and nothing
    // is converted, so an entry such as "550 W" under "leistung_kw" is not turned into 0.55.
    return Antrieb{
        .hersteller = text(j, "hersteller"),
        .lieferant = text(j, "lieferant"),
        .typ = text(j, "typ"),
        .leistungKw = text(j, "leistung_kw"),
        .torlaufgeschwindigkeitCmS = text(j, "torlaufgeschwindigkeit_cm_s"),
        .netzanschlussV = text(j, "netzanschluss_v"),
        .steuerspannungV = text(j, "steuerspannung_v"),
    };
}

Json Antrieb::toJson() const
{
    // Each of the seven values is written, empty ones too, so the object has the same keys for
    // every drive.
    Json j = Json::object();
    j["hersteller"] = von(hersteller);
    j["lieferant"] = von(lieferant);
    j["typ"] = von(typ);
    j["leistung_kw"] = von(leistungKw);
    j["torlaufgeschwindigkeit_cm_s"] = von(torlaufgeschwindigkeitCmS);
    j["netzanschluss_v"] = von(netzanschlussV);
    j["steuerspannung_v"] = von(steuerspannungV);
    return j;
}

// --- Anlagendaten ----------------------------------------------------------------------------

Anlagendaten Anlagendaten::fromJson(const Json &j)
{
    // Reads the flat texts itself and passes the sub-objects "fluegel", "torsionsfedern" and
    // "antrieb" to their own readers. Maker, supplier and type occur both here and in the drive;
    // they stay apart because each reader sees only its own object.
    return Anlagendaten{
        .bezeichnung = text(j, "bezeichnung"),
        .typ = text(j, "typ"),
        .auftragsNr = text(j, "auftrags_nr"),
        .serienNr = text(j, "serien_nr"),
        .hersteller = text(j, "hersteller"),
        .lieferant = text(j, "lieferant"),
        .torNrProtokoll = text(j, "tor_nr_protokoll"),
        .stammdatenZusatz = textMap(j, "stammdaten_zusatz"),
        .fluegel = Fluegel::fromJson(objekt(j, "fluegel")),
        .beschlagsart = text(j, "beschlagsart"),
        .torsionsfedern = Torsionsfedern::fromJson(objekt(j, "torsionsfedern")),
        .absturzsicherung = ja_nein::fromJson(aufzaehlung(j, "absturzsicherung")),
        .absturzsicherungText = text(j, "absturzsicherung_text"),
        .antrieb = Antrieb::fromJson(objekt(j, "antrieb")),
    };
}

Json Anlagendaten::toJson() const
{
    Json j = Json::object();
    j["bezeichnung"] = von(bezeichnung);
    j["typ"] = von(typ);
    j["auftrags_nr"] = von(auftragsNr);
    j["serien_nr"] = von(serienNr);
    j["hersteller"] = von(hersteller);
    j["lieferant"] = von(lieferant);
    j["tor_nr_protokoll"] = von(torNrProtokoll);
    j["stammdaten_zusatz"] = von(stammdatenZusatz);
    // The nested records write themselves, so a new member of the door leaf, springs or drive
    // needs no change in this method.
    j["fluegel"] = fluegel.toJson();
    j["beschlagsart"] = von(beschlagsart);
    j["torsionsfedern"] = torsionsfedern.toJson();
    // The fall protection is stored in two parts, the yes/no answer and a free text. Neither is
    // derived from the other, so the text survives even when the answer is offen.
    j["absturzsicherung"] = von(ja_nein::name(absturzsicherung));
    j["absturzsicherung_text"] = von(absturzsicherungText);
    j["antrieb"] = antrieb.toJson();
    return j;
}

// --- SteuerungUndZubehoer --------------------------------------------------------------------

SteuerungUndZubehoer SteuerungUndZubehoer::fromJson(const Json &j)
{
    // Each tick box is read with false as its fallback, so a box counts as ticked only if the
    // document says so. This matters for the four protective measures, from kraftbegrenzung to
    // sicherungSonstige, since one ticked box among them satisfies the check in
    // freigabeHindernisse().
    return SteuerungUndZubehoer{
        .artDerSteuerung = steuerungs_art::fromJson(aufzaehlung(j, "art_der_steuerung")),
        .fernsteuerung = wahrheit(j, "fernsteuerung", false),
        .codeTaster = wahrheit(j, "code_taster", false),
        .schluesseltaster = wahrheit(j, "schluesseltaster", false),
        .innentaster = wahrheit(j, "innentaster", false),
        .notentriegelungAntrieb = wahrheit(j, "notentriegelung_antrieb", false),
        .zubehoerSonstige = wahrheit(j, "zubehoer_sonstige", false),
        .zubehoerSonstigeText = text(j, "zubehoer_sonstige_text"),
        .kraftbegrenzung = wahrheit(j, "kraftbegrenzung", false),
        .schliesskantensicherung = wahrheit(j, "schliesskantensicherung", false),
        .lichtschranke = wahrheit(j, "lichtschranke", false),
        .sicherungSonstige = wahrheit(j, "sicherung_sonstige", false),
        .sicherungSonstigeText = text(j, "sicherung_sonstige_text"),
        .sonstigeAngaben = textListe(j, "sonstige_angaben"),
        .aenderungen = textListe(j, "aenderungen"),
    };
}

Json SteuerungUndZubehoer::toJson() const
{
    Json j = Json::object();
    j["art_der_steuerung"] = von(steuerungs_art::name(artDerSteuerung));
    // Booleans are assigned directly because the JSON type takes them as they are; Qt texts and
    // lists have to go through von() first.
    j["fernsteuerung"] = fernsteuerung;
    j["code_taster"] = codeTaster;
    j["schluesseltaster"] = schluesseltaster;
    j["innentaster"] = innentaster;
    j["notentriegelung_antrieb"] = notentriegelungAntrieb;
    j["zubehoer_sonstige"] = zubehoerSonstige;
    j["zubehoer_sonstige_text"] = von(zubehoerSonstigeText);
    j["kraftbegrenzung"] = kraftbegrenzung;
    j["schliesskantensicherung"] = schliesskantensicherung;
    j["lichtschranke"] = lichtschranke;
    j["sicherung_sonstige"] = sicherungSonstige;
    j["sicherung_sonstige_text"] = von(sicherungSonstigeText);
    j["sonstige_angaben"] = von(sonstigeAngaben);
    j["aenderungen"] = von(aenderungen);
    return j;
}

// --- Abnahmeprotokoll ------------------------------------------------------------------------

Abnahmeprotokoll Abnahmeprotokoll::fromJson(const Json &j)
{
    // The record keeps the paper form's boxes as independent booleans and does not reject
    // contradictions while loading. A document with both test-run boxes ticked can therefore be
    // opened and corrected; freigabeHindernisse() reports it. Signatures are optional values, so
    // "not signed" differs from an empty text.
    return Abnahmeprotokoll{
        .probelaufErfolgreich = wahrheit(j, "probelauf_erfolgreich", false),
        .mitEndgueltigerInstallation = wahrheit(j, "mit_endgueltiger_installation", false),
        .mitProvisorischerZuleitung = wahrheit(j, "mit_provisorischer_zuleitung", false),
        .betreiberEingewiesen = wahrheit(j, "betreiber_eingewiesen", false),
        .maengelfreiUebergeben = wahrheit(j, "maengelfrei_uebergeben", false),
        .probelaufNichtMoeglich = wahrheit(j, "probelauf_nicht_moeglich", false),
        .keinStromVorhanden = wahrheit(j, "kein_strom_vorhanden", false),
        .installationSpaeter = wahrheit(j, "installation_spaeter", false),
        .sonstigerGrund = wahrheit(j, "sonstiger_grund", false),
        .sonstigerGrundText = text(j, "sonstiger_grund_text"),
        .wiederholungMitAufforderung = wahrheit(j, "wiederholung_mit_aufforderung", false),
        .unterlagenUebergeben = wahrheit(j, "unterlagen_uebergeben", false),
        .uPruefbuch = wahrheit(j, "u_pruefbuch", false),
        .uAnleitung = wahrheit(j, "u_anleitung", false),
        .uHerstellererklaerung = wahrheit(j, "u_herstellererklaerung", false),
        .uKonformitaetserklaerung = wahrheit(j, "u_konformitaetserklaerung", false),
        .uSonstiges = wahrheit(j, "u_sonstiges", false),
        .uSonstigesText = text(j, "u_sonstiges_text"),
        .ortDatum = text(j, "ort_datum"),
        .unterschriftBetreiber = textOderNull(j, "unterschrift_betreiber"),
        .unterschriftMonteur = textOderNull(j, "unterschrift_monteur"),
        .nachtragProbelaufErfolgt = wahrheit(j, "nachtrag_probelauf_erfolgt", false),
        .nachtragOrtDatum = text(j, "nachtrag_ort_datum"),
        .nachtragUnterschriftBetreiber = textOderNull(j, "nachtrag_unterschrift_betreiber"),
        .nachtragUnterschriftMonteur = textOderNull(j, "nachtrag_unterschrift_monteur"),
    };
}

Json Abnahmeprotokoll::toJson() const
{
    Json j = Json::object();
    j["probelauf_erfolgreich"] = probelaufErfolgreich;
    j["mit_endgueltiger_installation"] = mitEndgueltigerInstallation;
    j["mit_provisorischer_zuleitung"] = mitProvisorischerZuleitung;
    j["betreiber_eingewiesen"] = betreiberEingewiesen;
    j["maengelfrei_uebergeben"] = maengelfreiUebergeben;
    j["probelauf_nicht_moeglich"] = probelaufNichtMoeglich;
    j["kein_strom_vorhanden"] = keinStromVorhanden;
    j["installation_spaeter"] = installationSpaeter;
    j["sonstiger_grund"] = sonstigerGrund;
    j["sonstiger_grund_text"] = von(sonstigerGrundText);
    j["wiederholung_mit_aufforderung"] = wiederholungMitAufforderung;
    j["unterlagen_uebergeben"] = unterlagenUebergeben;
    // The "u_" keys are the single documents under "unterlagen_uebergeben". They are written
    // whatever that box says, so unticking it does not lose the single choices.
    j["u_pruefbuch"] = uPruefbuch;
    j["u_anleitung"] = uAnleitung;
    j["u_herstellererklaerung"] = uHerstellererklaerung;
    j["u_konformitaetserklaerung"] = uKonformitaetserklaerung;
    j["u_sonstiges"] = uSonstiges;
    j["u_sonstiges_text"] = von(uSonstigesText);
    j["ort_datum"] = von(ortDatum);
    j["unterschrift_betreiber"] = von(unterschriftBetreiber);
    j["unterschrift_monteur"] = von(unterschriftMonteur);
    // The supplement for a test run made later has its own place, date and signatures, so
    // recording it does not overwrite those of the first acceptance.
    j["nachtrag_probelauf_erfolgt"] = nachtragProbelaufErfolgt;
    j["nachtrag_ort_datum"] = von(nachtragOrtDatum);
    j["nachtrag_unterschrift_betreiber"] = von(nachtragUnterschriftBetreiber);
    j["nachtrag_unterschrift_monteur"] = von(nachtragUnterschriftMonteur);
    return j;
}

// --- Pruefnachweis ---------------------------------------------------------------------------

Pruefnachweis Pruefnachweis::fromJson(const Json &j)
{
    // The date of the inspection is read as a mandatory value, while the date on which defects
    // were remedied may be absent. An absent date must stay distinct from a real one, hence the
    // optional reader.
    return Pruefnachweis{
        .datum = pflichtZeitpunkt(j, "datum"),
        .massnahmen = textListe(j, "massnahmen"),
        .pruefer = text(j, "pruefer"),
        .firmenbezeichnung = text(j, "firmenbezeichnung"),
        .unterschriftPrueferPfad = textOderNull(j, "unterschrift_pruefer"),
        .maengelBeseitigtAm = zeitpunktOderNull(j, "maengel_beseitigt_am"),
        .unterschriftMaengelPfad = textOderNull(j, "unterschrift_maengel"),
        .fotoPfade = textListe(j, "fotos"),
    };
}

Json Pruefnachweis::toJson() const
{
    Json j = Json::object();
    j["datum"] = von(datum);
    j["massnahmen"] = von(massnahmen);
    j["pruefer"] = von(pruefer);
    j["firmenbezeichnung"] = von(firmenbezeichnung);
    // The keys are shorter than the members: "unterschrift_pruefer", "unterschrift_maengel" and
    // "fotos" stand for members ending in Pfad or Pfade. What is stored is the text of these
    // members, not image data.
    j["unterschrift_pruefer"] = von(unterschriftPrueferPfad);
    j["maengel_beseitigt_am"] = von(maengelBeseitigtAm);
    j["unterschrift_maengel"] = von(unterschriftMaengelPfad);
    j["fotos"] = von(fotoPfade);
    return j;
}

// --- Konformitaetsbestaetigung ---------------------------------------------------------------

bool Konformitaetsbestaetigung::betrifftFremdtor() const
{
    // Maker or type alone decides. A third-party company, date, function or signature without
    // either of them does not count, and neither does a maker made up of blanks only.
    return !fremdtorHersteller.trimmed().isEmpty() || !fremdtorTyp.trimmed().isEmpty();
}

Konformitaetsbestaetigung Konformitaetsbestaetigung::fromJson(const Json &j)
{
    // Holds two parallel sets, one for the own confirmation and one, prefixed with "fremdtor", for
    // a third-party door. Both are read in full whatever betrifftFremdtor() would say, so values
    // entered for the third-party door are kept.
    return Konformitaetsbestaetigung{
        .firma = text(j, "firma"),
        .datum = zeitpunktOderNull(j, "datum"),
        .funktion = text(j, "funktion"),
        .unterschrift = textOderNull(j, "unterschrift"),
        .fremdtorHersteller = text(j, "fremdtor_hersteller"),
        .fremdtorTyp = text(j, "fremdtor_typ"),
        .fremdtorFirma = text(j, "fremdtor_firma"),
        .fremdtorDatum = zeitpunktOderNull(j, "fremdtor_datum"),
        .fremdtorFunktion = text(j, "fremdtor_funktion"),
        .fremdtorUnterschrift = textOderNull(j, "fremdtor_unterschrift"),
    };
}

Json Konformitaetsbestaetigung::toJson() const
{
    Json j = Json::object();
    j["firma"] = von(firma);
    j["datum"] = von(datum);
    j["funktion"] = von(funktion);
    j["unterschrift"] = von(unterschrift);
    // Written even if no third-party door is concerned, so the reader finds the same keys in every
    // document.
    j["fremdtor_hersteller"] = von(fremdtorHersteller);
    j["fremdtor_typ"] = von(fremdtorTyp);
    j["fremdtor_firma"] = von(fremdtorFirma);
    j["fremdtor_datum"] = von(fremdtorDatum);
    j["fremdtor_funktion"] = von(fremdtorFunktion);
    j["fremdtor_unterschrift"] = von(fremdtorUnterschrift);
    return j;
}

// --- Pruefbuch -------------------------------------------------------------------------------

Pruefbuch Pruefbuch::fromJson(const Json &j)
{
    // Before any record is built: an oversized list or text must not be copied first.
    dokument_grenzen::pruefeInhalt(j);
    // Three values are read as mandatory: the id and the times of creation and last change. The
    // others go through readers for optional values, fallbacks, lists or nested objects. The two
    // record lists pass the reader of their element type, which is called for the entries.
    return Pruefbuch{
        .id = pflichtText(j, "id"),
        .betreiber = text(j, "betreiber"),
        .betriebsort = text(j, "betriebsort"),
        .anlage = Anlagendaten::fromJson(objekt(j, "anlage")),
        .steuerung = SteuerungUndZubehoer::fromJson(objekt(j, "steuerung")),
        .abnahme = Abnahmeprotokoll::fromJson(objekt(j, "abnahme")),
        .pruefnachweise = objektListe<Pruefnachweis>(j, "pruefnachweise", Pruefnachweis::fromJson),
        .konformitaet = Konformitaetsbestaetigung::fromJson(objekt(j, "konformitaet")),
        .anlagen = objektListe<AnlageDokument>(j, "anlagen", AnlageDokument::fromJson),
        .zusatzangabenImPdf = wahrheit(j, "zusatzangaben_im_pdf", false),
        .skizzenseitenImPdf = wahrheit(j, "skizzenseiten_im_pdf", false),
        .gruppeId = textOderNull(j, "gruppe_id"),
        .gruppeName = textOderNull(j, "gruppe_name"),
        .zuPruefen = textFormListe(j, "zu_pruefen"),
        .erstelltAm = pflichtZeitpunkt(j, "erstellt_am"),
        .geaendertAm = pflichtZeitpunkt(j, "geaendert_am"),
        .freigegebenAm = zeitpunktOderNull(j, "freigegeben_am"),
        .freigegebenVon = textOderNull(j, "freigegeben_von"),
    };
}

Json Pruefbuch::toJson() const
{
    // The counterpart of fromJson with the same 18 keys. It writes the state as it is and neither
    // updates geaendertAm nor checks the release, so a caller has to set such values beforehand.
    Json j = Json::object();
    j["id"] = von(id);
    j["betreiber"] = von(betreiber);
    j["betriebsort"] = von(betriebsort);
    j["anlage"] = anlage.toJson();
    j["steuerung"] = steuerung.toJson();
    j["abnahme"] = abnahme.toJson();
    // Lists of records need alsArray, which builds the array from the records; von() serves the
    // plain values and text lists.
    j["pruefnachweise"] = alsArray(pruefnachweise);
    j["konformitaet"] = konformitaet.toJson();
    j["anlagen"] = alsArray(anlagen);
    j["zusatzangaben_im_pdf"] = zusatzangabenImPdf;
    j["skizzenseiten_im_pdf"] = skizzenseitenImPdf;
    j["gruppe_id"] = von(gruppeId);
    j["gruppe_name"] = von(gruppeName);
    j["zu_pruefen"] = von(zuPruefen);
    j["erstellt_am"] = von(erstelltAm);
    j["geaendert_am"] = von(geaendertAm);
    // Release time and name are two separate optional values and are written independently of each
    // other.
    j["freigegeben_am"] = von(freigegebenAm);
    j["freigegeben_von"] = von(freigegebenVon);
    return j;
}

// Picks the first usable text: designation, then door type, then a fixed placeholder, so the title
// is never empty. A designation of blanks only and the type " SPU F42 " give "SPU F42".
QString Pruefbuch::titel() const
{
    const QString bezeichnung = anlage.bezeichnung.trimmed();
    if (!bezeichnung.isEmpty())
        return bezeichnung;
    const QString typ = anlage.typ.trimmed();
    return typ.isEmpty() ? QStringLiteral("Ohne Bezeichnung") : typ;
}

// Collects every reason instead of stopping at the first, so the user can settle them in one pass.
// An empty list means that no check here objects. The checks mostly follow the pages of the form,
// which gives the messages their order. Texts are trimmed first, so blanks do not pass as an
// entry.
QStringList Pruefbuch::freigabeHindernisse() const
{
    QStringList gruende;
    if (betreiber.trimmed().isEmpty())
        gruende << QStringLiteral("Der Betreiber ist nicht eingetragen (Seite 1).");
    if (betriebsort.trimmed().isEmpty())
        gruende << QStringLiteral("Der Betriebsort ist nicht eingetragen (Seite 1).");
    if (anlage.typ.trimmed().isEmpty())
        gruende << QStringLiteral("Der Tortyp fehlt (Seite 3).");
    if (anlage.hersteller.trimmed().isEmpty())
        gruende << QStringLiteral("Der Hersteller fehlt (Seite 3).");
    // An unknown word in the stored document was read as offen, so it is reported here too and
    // cannot slip through as a valid choice.
    if (steuerung.artDerSteuerung == SteuerungsArt::offen)
        gruende << QStringLiteral("Die Art der Steuerung ist nicht angekreuzt (Seite 4).");
    // One ticked measure out of the four is enough. The accessories, such as the remote control or
    // the other-accessories box, do not count as protection.
    if (!steuerung.kraftbegrenzung && !steuerung.schliesskantensicherung && !steuerung.lichtschranke
        && !steuerung.sicherungSonstige)
        gruende << QStringLiteral("Für die Haupt- oder Nebenschließkante ist keine Schutzmaßnahme angekreuzt (Seite 4). "
                                  "Nach EN 12453 muss mindestens eine wirksam sein, bitte prüfen und eintragen, oder "
                                  "als Mangel vermerken.");
    // Together with the next check this demands exactly one of the two boxes. Both ticked and none
    // ticked are separate cases because the user has to do something different in each; at most
    // one of the two messages can appear.
    if (abnahme.probelaufErfolgreich && abnahme.probelaufNichtMoeglich)
        gruende << QStringLiteral("Ziffer 1 und Ziffer 2 des Abnahmeprotokolls sind beide angekreuzt (Seite 5). Der "
                                  "Probelauf kann nicht gleichzeitig stattgefunden und nicht stattgefunden haben.");
    if (!abnahme.probelaufErfolgreich && !abnahme.probelaufNichtMoeglich)
        gruende << QStringLiteral("Im Abnahmeprotokoll ist weder Ziffer 1 noch Ziffer 2 angekreuzt (Seite 5).");
    // Without any record this is the only message about them, as the loop below then has nothing
    // to visit.
    if (pruefnachweise.empty())
        gruende << QStringLiteral("Es ist kein Prüfnachweis erfasst (Seite 6).");
    // Each record without a company name gets its own message. The index starts at zero but the
    // text counts from one: if the second of three records lacks the name, the message says
    // "Prüfnachweis 2".
    for (std::size_t i = 0; i < pruefnachweise.size(); ++i) {
        if (pruefnachweise[i].firmenbezeichnung.trimmed().isEmpty())
            gruende
                << QStringLiteral("Prüfnachweis %1: Die Firmenbezeichnung fehlt. Seite 6 verlangt sie ausdrücklich.").arg(i + 1);
    }
    // Values read automatically block the release until the list is empty. The message gives only
    // their number, in the singular or plural wording, and comes last because it belongs to no
    // single page.
    if (!zuPruefen.isEmpty())
        gruende << mitAnzahl(zuPruefen.size(), QStringLiteral("%1 automatisch gelesene Angabe ist noch nicht kontrolliert."),
                             QStringLiteral("%1 automatisch gelesene Angaben sind noch nicht kontrolliert."));
    return gruende;
}

} // namespace ostrel
