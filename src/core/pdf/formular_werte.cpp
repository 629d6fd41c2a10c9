/*
 * Turns a logbook into a map from form field keys to texts and ticks, and works out how much of a
 * text fits its field. Texts record which JSON members they came from and which span each fills,
 * so a cut can be traced back to a member; non-blank lines without a field go to ohneFeld instead.
 * sammleWerte fills the form including the first two inspection entries, while
 * sammlePruefnachweise serves later ones with a higher start and a fresh map. feldText counts what
 * it shows in the same unit as the spans, UTF-16 code units of the value.
 */
#include "formular_werte.h"

#include "pdf/pdf_text.h"
#include "pdf/pruefprotokoll_pdf.h"
#include "pdf/text_lauf.h"

#include <QRegularExpression>

#include <algorithm>

namespace ostrel::pdf {

namespace {

// Room for rounding, as the layout's text runs allow it.
constexpr double toleranz = 0.01;

// How many lines the form has for each list of lines.
constexpr int formularZeilen = 4;

// One source covers the entire text. An empty value still gets its field, with a span of 0 to 0,
// which can never count as cut.
FormularWert text(const QString &t, const QString &pfad)
{
    return {FormularWert::Art::text, t, true, nullptr, {{pfad, 0, t.size()}}};
}

FormularWert haken(bool ja)
{
    return {FormularWert::Art::haken, QString(), ja, nullptr, {}};
}

QString datum(const std::optional<Zeitpunkt> &zeit)
{
    return zeit ? PruefprotokollPdf::datum(*zeit) : QString();
}

// The parts that are not blank, joined; each keeps the span it fills.
FormularWert verbunden(const std::vector<std::pair<QString, QString>> &teile, const QString &trennung)
{
    FormularWert wert{FormularWert::Art::text, QString(), true, nullptr, {}};
    for (const auto &[pfad, teil] : teile) {
        if (teil.trimmed().isEmpty())
            continue;
        // The separator goes in only before a second or later part, and the span is taken after
        // it. "ab", a blank part and "cd" joined by " / " give "ab / cd" with spans 0 to 2 and 5
        // to 7; the separator itself belongs to no member.
        if (!wert.text.isEmpty())
            wert.text += trennung;
        wert.quellen.push_back({pfad, wert.text.size(), wert.text.size() + teil.size()});
        wert.text += teil;
    }
    return wert;
}

// A list of lines into the numbered fields `schluessel`1 … 4; lines beyond them have no field.
void zeilenFelder(FormularWerte &werte, const QString &schluessel, const QStringList &zeilen, const QString &pfad)
{
    // Runs to whichever is greater, four or the number of lines. One line still creates four
    // fields, the last three empty; with six lines, those at index 4 and 5 get no field and their
    // paths are noted unless they are blank.
    for (int i = 0; i < std::max<int>(formularZeilen, int(zeilen.size())); ++i) {
        const QString zeilenPfad = pfad + u'.' + QString::number(i);
        const QString zeile = i < zeilen.size() ? zeilen[i] : QString();
        if (i < formularZeilen)
            werte.felder.insert(schluessel + QString::number(i + 1), text(zeile, zeilenPfad));
        else if (!zeile.trimmed().isEmpty())
            werte.ohneFeld << zeilenPfad;
    }
}

// The size line "B x H mm", or the one of the two that is there; the unit goes with the height.
FormularWert abmessung(const Fluegel &f)
{
    FormularWert wert{FormularWert::Art::text, f.abmessungZeile(), true, nullptr, {}};
    if (!f.breite.isEmpty())
        wert.quellen.push_back({QStringLiteral("anlage.fluegel.breite"), 0, f.breite.size()});
    // The 3 stands for the " x " between the two, so it has to match what abmessungZeile builds.
    // For "3000 x 2500 mm" the width spans 0 to 4 and the height 7 to 14, unit included; without a
    // width the height starts at 0.
    if (!f.hoehe.isEmpty())
        wert.quellen.push_back(
            {QStringLiteral("anlage.fluegel.hoehe"), f.breite.isEmpty() ? 0 : f.breite.size() + 3, wert.text.size()});
    return wert;
}

const QRegularExpression &zeilenbruch()
{
    // Takes in the Unicode line and paragraph separators and NEL besides CR and LF. Single
    // characters suffice, as only the position of the first break is used.
    static const QRegularExpression muster(QStringLiteral("[\r\n\u2028\u2029\u0085]"));
    return muster;
}

} // namespace

bool FormularWert::traegtEtwas() const
{
    switch (art) {
    case Art::text: return !text.trimmed().isEmpty();
    case Art::haken: return ja;
    case Art::bild: return bild != nullptr;
    }
    return false;
}

void sammlePruefnachweise(FormularWerte &werte, const Pruefbuch &b, std::size_t s)
{
    // k is the half of the sheet and s + k - 1 the entry: with s = 2, pn1_ takes entry 2 and pn2_
    // entry 3. When the entries run out, the break leaves the remaining keys out of the map, so
    // readers have to expect absent keys.
    for (std::size_t k = 1; k <= 2; ++k) {
        if (s + k - 1 >= b.pruefnachweise.size())
            break;
        const Pruefnachweis &n = b.pruefnachweise[s + k - 1];
        const QString feld = QStringLiteral("pn%1_").arg(k);
        const QString pfad = QStringLiteral("pruefnachweise.%1.").arg(s + k - 1);
        zeilenFelder(werte, feld + u'm', n.massnahmen, pfad + QStringLiteral("massnahmen"));
        // Date, inspector and company share one field but keep their own paths, so a cut names
        // just the members it hits. As the date comes first, it is the last to be lost.
        werte.felder.insert(feld + QStringLiteral("pruefer"),
                            verbunden({{pfad + QStringLiteral("datum"), PruefprotokollPdf::datum(n.datum)},
                                       {pfad + QStringLiteral("pruefer"), n.pruefer},
                                       {pfad + QStringLiteral("firmenbezeichnung"), n.firmenbezeichnung}},
                                      QStringLiteral("   ")));
        werte.felder.insert(feld + QStringLiteral("maengel"),
                            text(datum(n.maengelBeseitigtAm), pfad + QStringLiteral("maengel_beseitigt_am")));
    }
}

FormularWerte sammleWerte(const Pruefbuch &b)
{
    FormularWerte werte;
    auto &w = werte.felder;
    const Anlagendaten &a = b.anlage;
    const Fluegel &f = a.fluegel;
    const Antrieb &an = a.antrieb;
    const SteuerungUndZubehoer &st = b.steuerung;
    const Konformitaetsbestaetigung &kf = b.konformitaet;

    w.insert(QStringLiteral("betreiber"), text(b.betreiber, QStringLiteral("betreiber")));
    w.insert(QStringLiteral("betriebsort"), text(b.betriebsort, QStringLiteral("betriebsort")));
    w.insert(QStringLiteral("bezeichnung"), text(a.bezeichnung, QStringLiteral("anlage.bezeichnung")));
    w.insert(QStringLiteral("typ"), text(a.typ, QStringLiteral("anlage.typ")));
    w.insert(QStringLiteral("hersteller"), text(a.hersteller, QStringLiteral("anlage.hersteller")));
    w.insert(QStringLiteral("lieferant"), text(a.lieferant, QStringLiteral("anlage.lieferant")));
    w.insert(QStringLiteral("auftragsNr"), text(a.auftragsNr, QStringLiteral("anlage.auftrags_nr")));
    w.insert(QStringLiteral("serienNr"), text(a.serienNr, QStringLiteral("anlage.serien_nr")));
    w.insert(QStringLiteral("abmessung"), abmessung(f));
    w.insert(QStringLiteral("werkstoff"), text(f.werkstoff, QStringLiteral("anlage.fluegel.werkstoff")));
    w.insert(QStringLiteral("gewicht"), text(f.gewichtKg, QStringLiteral("anlage.fluegel.gewicht_kg")));
    w.insert(QStringLiteral("profilGitter"),
             text(f.profilGitterFuellungen, QStringLiteral("anlage.fluegel.profil_gitter_fuellungen")));
    // Two boxes for one answer: each is compared separately, so a value that is neither leaves
    // both empty.
    w.insert(QStringLiteral("fensterJa"), haken(f.durchsichtsfenster == JaNein::ja));
    w.insert(QStringLiteral("fensterNein"), haken(f.durchsichtsfenster == JaNein::nein));
    // The CR LF pair comes first in the alternation; otherwise a Windows line end would match
    // twice and put an empty line in between.
    static const QRegularExpression zeilen(QStringLiteral("\r\n|\r|\n"));
    const QStringList beschlag = a.beschlagsart.split(zeilen);
    const QString beschlagPfad = QStringLiteral("anlage.beschlagsart");
    // All lines carry the same path, since the value is one text rather than a list; the contains
    // test therefore notes it once, however many lines are left over. Splitting an empty text
    // still gives one empty line, so beschlagsart1 always gets a value.
    for (int i = 0; i < beschlag.size(); ++i) {
        if (i < 2)
            w.insert(QStringLiteral("beschlagsart%1").arg(i + 1), text(beschlag[i], beschlagPfad));
        else if (!beschlag[i].trimmed().isEmpty() && !werte.ohneFeld.contains(beschlagPfad))
            werte.ohneFeld << beschlagPfad;
    }
    if (beschlag.size() < 2)
        w.insert(QStringLiteral("beschlagsart2"), text(QString(), beschlagPfad));
    w.insert(QStringLiteral("federMin"), text(a.torsionsfedern.min, QStringLiteral("anlage.torsionsfedern.min")));
    w.insert(QStringLiteral("federMax"), text(a.torsionsfedern.max, QStringLiteral("anlage.torsionsfedern.max")));
    zeilenFelder(werte, QStringLiteral("feder"), a.torsionsfedern.federnVonLinksNachRechts,
                 QStringLiteral("anlage.torsionsfedern.federn"));
    w.insert(QStringLiteral("absturzNein"), haken(a.absturzsicherung == JaNein::nein));
    w.insert(QStringLiteral("absturzJa"), haken(a.absturzsicherung == JaNein::ja));
    w.insert(QStringLiteral("absturzText"), text(a.absturzsicherungText, QStringLiteral("anlage.absturzsicherung_text")));
    w.insert(QStringLiteral("antriebHersteller"), text(an.hersteller, QStringLiteral("anlage.antrieb.hersteller")));
    w.insert(QStringLiteral("antriebLieferant"), text(an.lieferant, QStringLiteral("anlage.antrieb.lieferant")));
    w.insert(QStringLiteral("antriebTyp"), text(an.typ, QStringLiteral("anlage.antrieb.typ")));
    w.insert(QStringLiteral("antriebLeistung"), text(an.leistungKw, QStringLiteral("anlage.antrieb.leistung_kw")));
    w.insert(QStringLiteral("antriebTempo"),
             text(an.torlaufgeschwindigkeitCmS, QStringLiteral("anlage.antrieb.torlaufgeschwindigkeit_cm_s")));
    w.insert(QStringLiteral("antriebNetz"), text(an.netzanschlussV, QStringLiteral("anlage.antrieb.netzanschluss_v")));
    w.insert(QStringLiteral("antriebSteuer"), text(an.steuerspannungV, QStringLiteral("anlage.antrieb.steuerspannung_v")));

    w.insert(QStringLiteral("stTotmann"), haken(st.artDerSteuerung == SteuerungsArt::totmann));
    w.insert(QStringLiteral("stImpuls"), haken(st.artDerSteuerung == SteuerungsArt::impuls));
    w.insert(QStringLiteral("zbFern"), haken(st.fernsteuerung));
    w.insert(QStringLiteral("zbCode"), haken(st.codeTaster));
    w.insert(QStringLiteral("zbSchluessel"), haken(st.schluesseltaster));
    w.insert(QStringLiteral("zbInnen"), haken(st.innentaster));
    w.insert(QStringLiteral("zbNotentriegelung"), haken(st.notentriegelungAntrieb));
    w.insert(QStringLiteral("zbSonstige"), haken(st.zubehoerSonstige));
    w.insert(QStringLiteral("zbSonstigeText"), text(st.zubehoerSonstigeText, QStringLiteral("steuerung.zubehoer_sonstige_text")));
    w.insert(QStringLiteral("skKraft"), haken(st.kraftbegrenzung));
    w.insert(QStringLiteral("skSchliesskante"), haken(st.schliesskantensicherung));
    w.insert(QStringLiteral("skLichtschranke"), haken(st.lichtschranke));
    w.insert(QStringLiteral("skSonstige"), haken(st.sicherungSonstige));
    w.insert(QStringLiteral("skSonstigeText"),
             text(st.sicherungSonstigeText, QStringLiteral("steuerung.sicherung_sonstige_text")));
    zeilenFelder(werte, QStringLiteral("sonstige"), st.sonstigeAngaben, QStringLiteral("steuerung.sonstige_angaben"));
    zeilenFelder(werte, QStringLiteral("aenderung"), st.aenderungen, QStringLiteral("steuerung.aenderungen"));

    w.insert(QStringLiteral("kf_firma"), text(kf.firma, QStringLiteral("konformitaet.firma")));
    w.insert(QStringLiteral("kf_funktion"), text(kf.funktion, QStringLiteral("konformitaet.funktion")));
    // A missing date gives an empty text rather than no field.
    w.insert(QStringLiteral("kf_datum"), text(datum(kf.datum), QStringLiteral("konformitaet.datum")));
    w.insert(QStringLiteral("kf_torhersteller"),
             verbunden({{QStringLiteral("konformitaet.fremdtor_hersteller"), kf.fremdtorHersteller},
                        {QStringLiteral("konformitaet.fremdtor_typ"), kf.fremdtorTyp}},
                       QStringLiteral(" / ")));
    w.insert(QStringLiteral("kf_fremdFirma"), text(kf.fremdtorFirma, QStringLiteral("konformitaet.fremdtor_firma")));
    w.insert(QStringLiteral("kf_fremdFunktion"), text(kf.fremdtorFunktion, QStringLiteral("konformitaet.fremdtor_funktion")));
    w.insert(QStringLiteral("kf_fremdDatum"), text(datum(kf.fremdtorDatum), QStringLiteral("konformitaet.fremdtor_datum")));

    const Abnahmeprotokoll &ab = b.abnahme;
    w.insert(QStringLiteral("ab5_nachtrag"), haken(ab.nachtragProbelaufErfolgt));
    w.insert(QStringLiteral("ab5_nachtragOrtDatum"), text(ab.nachtragOrtDatum, QStringLiteral("abnahme.nachtrag_ort_datum")));
    // Same member as the field auftragsNr; both name one path, so FormularPassung reports it once
    // even if both are cut.
    w.insert(QStringLiteral("ab7_auftragsNr"), text(a.auftragsNr, QStringLiteral("anlage.auftrags_nr")));
    w.insert(QStringLiteral("ab7_torNr"), text(a.torNrProtokoll, QStringLiteral("anlage.tor_nr_protokoll")));
    // The acceptance page and its duplicate show the same values under their own prefix, so a
    // field added here needs a position for both ab5 and ab7. The supplement above is filled only
    // for ab5, the order and door numbers only for ab7.
    for (const QString &p : {QStringLiteral("ab5"), QStringLiteral("ab7")}) {
        w.insert(p + QStringLiteral("_ziffer1"), haken(ab.probelaufErfolgreich));
        w.insert(p + QStringLiteral("_endgueltig"), haken(ab.mitEndgueltigerInstallation));
        w.insert(p + QStringLiteral("_provisorisch"), haken(ab.mitProvisorischerZuleitung));
        w.insert(p + QStringLiteral("_eingewiesen"), haken(ab.betreiberEingewiesen));
        w.insert(p + QStringLiteral("_maengelfrei"), haken(ab.maengelfreiUebergeben));
        w.insert(p + QStringLiteral("_ziffer2"), haken(ab.probelaufNichtMoeglich));
        w.insert(p + QStringLiteral("_keinStrom"), haken(ab.keinStromVorhanden));
        w.insert(p + QStringLiteral("_spaeter"), haken(ab.installationSpaeter));
        w.insert(p + QStringLiteral("_weil"), haken(ab.sonstigerGrund));
        w.insert(p + QStringLiteral("_weilText"), text(ab.sonstigerGrundText, QStringLiteral("abnahme.sonstiger_grund_text")));
        w.insert(p + QStringLiteral("_wiederholung"), haken(ab.wiederholungMitAufforderung));
        w.insert(p + QStringLiteral("_ziffer3"), haken(ab.unterlagenUebergeben));
        w.insert(p + QStringLiteral("_uPruefbuch"), haken(ab.uPruefbuch));
        w.insert(p + QStringLiteral("_uAnleitung"), haken(ab.uAnleitung));
        w.insert(p + QStringLiteral("_uHersteller"), haken(ab.uHerstellererklaerung));
        w.insert(p + QStringLiteral("_uKonformitaet"), haken(ab.uKonformitaetserklaerung));
        w.insert(p + QStringLiteral("_uSonstiges"), haken(ab.uSonstiges));
        w.insert(p + QStringLiteral("_uSonstigesText"), text(ab.uSonstigesText, QStringLiteral("abnahme.u_sonstiges_text")));
        w.insert(p + QStringLiteral("_ortDatum"), text(ab.ortDatum, QStringLiteral("abnahme.ort_datum")));
    }
    // Starts at entry 0 and so covers the first two. Later entries use the same keys and would
    // overwrite these in this map.
    sammlePruefnachweise(werte, b, 0);
    return werte;
}

FeldText feldText(const QString &wert, double breite, double groesse)
{
    // Everything from the first line break on is dropped here, so later lines count as not shown;
    // a value that starts with a break shows nothing.
    const qsizetype bruch = wert.indexOf(zeilenbruch());
    const QStringView erste = QStringView(wert).first(bruch < 0 ? wert.size() : bruch);
    // The converted text is measured and returned, but the count comes from the unconverted line,
    // because conversion could change the length and the spans refer to the original.
    const QString sicher = latin1Sicher(erste.toString());
    if (const std::optional<double> passend = einzeiligeGroesse(sicher, breite, {groesse, false, schwarz}))
        return {sicher, *passend, erste.size()};

    // Character by character, so that the count names the value's own code units.
    // A field set smaller than the smallest size by hand keeps its own.
    FeldText feld{QString(), std::min(groesse, kleinsteGroesse), 0};
    // Reached when einzeiligeGroesse finds no size at which the line fits. Widths add up per
    // character: in a field 10 wide with characters of width 4, the sums 4 and 8 pass, 12 does
    // not, and two are shown. If the first one is already too wide, the text stays empty and the
    // count 0.
    double summe = 0;
    while (feld.gezeigt < erste.size()) {
        // A surrogate pair is taken as one character, so the cut never falls inside it; a lone
        // half advances by one, and the loop still ends.
        const bool paar =
            erste[feld.gezeigt].isHighSurrogate() && feld.gezeigt + 1 < erste.size() && erste[feld.gezeigt + 1].isLowSurrogate();
        const qsizetype laenge = paar ? 2 : 1;
        const QString zeichen = latin1Sicher(erste.sliced(feld.gezeigt, laenge).toString());
        const double w = schrift::breite(zeichen, feld.groesse, false);
        if (summe + w > breite + toleranz)
            break;
        summe += w;
        feld.text += zeichen;
        feld.gezeigt += laenge;
    }
    return feld;
}

} // namespace ostrel::pdf
