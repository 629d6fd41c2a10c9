/*
 * Copies the values of a nameplate reading into a report or a logbook and turns the outcome into
 * label lists and German notes. besucheZeilen walks the catalogue, filters by status and hands
 * each admitted value to a lambda from inProtokoll or inPruefbuch, which finds the target field
 * and writes it if blank. The outcomes sit in a vector parallel to the catalogue until ergebnisAus
 * sorts them into labels. Extra master data takes a separate walk that ignores the status.
 * zuPruefen needs the result of a finished take-over.
 */
#include "uebernahme.h"

#include "util/geordnete_map.h"
#include "util/leerraum.h"

#include <QRegularExpression>

#include <algorithm>

namespace ostrel::Uebernahme {

namespace {

// What became of one catalogue row.
enum class Ausgang { keiner, uebernommen, ohneFormularfeld, nichtUebernommen, feder };

using Ausgaenge = std::vector<Ausgang>; // one per catalogue row, in catalogue order

// Position i in `ausgaenge` belongs to row i of the catalogue, so both must have the same length.
// Rows left at keiner or feder appear in no list; inPruefbuch replaces feder before it calls this.
UebernahmeErgebnis ergebnisAus(const Ausgaenge &ausgaenge)
{
    const auto &katalog = NameplateFields::katalog();
    UebernahmeErgebnis ergebnis;
    for (std::size_t i = 0; i < katalog.size(); ++i) {
        switch (ausgaenge[i]) {
        case Ausgang::uebernommen: ergebnis.uebernommen << katalog[i].label; break;
        case Ausgang::ohneFormularfeld: ergebnis.ohneFormularfeld << katalog[i].label; break;
        case Ausgang::nichtUebernommen: ergebnis.nichtUebernommen << katalog[i].label; break;
        case Ausgang::keiner:
        case Ausgang::feder: break;
        }
    }
    return ergebnis;
}

bool statusErlaubt(const ExtractedField &feld, bool nurBestaetigte)
{
    const FieldStatus status = feld.status();
    return status != FieldStatus::rot && (!nurBestaetigte || status == FieldStatus::gruen);
}

// Numeric rows get only the leading number as printed ("3670 mm" gives "3670", "9,7" stays);
// a value that does not begin with a number ("ca. 120 kg") is written whole.
QString zuSchreiben(const NameplateFieldSpec &zeile, const QString &wert)
{
    if (!zeile.istNumerisch())
        return wert;
    // The characters from `leerraum::zeichen()` are part of the class, so a number grouped with
    // one of them is taken whole. The match can also end in them, or consist of nothing else;
    // hence the trimming and the check for an empty rest below.
    static const QRegularExpression fuehrendeZahl(QStringLiteral("^-?[\\d.,") + leerraum::zeichen() + QStringLiteral("]+"));
    const QRegularExpressionMatch treffer = fuehrendeZahl.match(wert);
    if (treffer.hasMatch()) {
        const QString zahl = treffer.captured().trimmed();
        if (!zahl.isEmpty())
            return zahl;
    }
    return wert;
}

// What the technician or an earlier reading entered stays.
Ausgang schreibeInLeeres(QString &feld, const QString &wert)
{
    if (!feld.trimmed().isEmpty())
        return Ausgang::nichtUebernommen;
    feld = wert;
    return Ausgang::uebernommen;
}

// Visits the catalogue rows in order and hands each value that may be written, with its row,
// to `ziel`, which writes it and tells what became of it.
template <typename Ziel>
Ausgaenge besucheZeilen(const NameplateExtraction &extraction, bool nurBestaetigte, Ziel ziel)
{
    const auto &katalog = NameplateFields::katalog();
    Ausgaenge ausgaenge(katalog.size(), Ausgang::keiner);
    for (std::size_t i = 0; i < katalog.size(); ++i) {
        const NameplateFieldSpec &zeile = katalog[i];
        if (!extraction.has(zeile.key))
            continue;
        const ExtractedField &feld = extraction[zeile.key];
        if (feld.isEmpty())
            continue;
        // A value refused for its status does not reach `ziel`; its row is marked here. Rows not
        // read or read as empty were skipped above and stay at keiner.
        ausgaenge[i] = statusErlaubt(feld, nurBestaetigte) ? ziel(zeile, *feld.effectiveValue()) : Ausgang::nichtUebernommen;
    }
    return ausgaenge;
}

QString *protokollFeld(Pruefprotokoll &p, const QString &key)
{
    // Pairs a catalogue key with a member pointer. A key missing here ends in nullptr, which
    // inProtokoll takes as no field on the form and stores the value under its label instead.
    static const std::pair<const char16_t *, QString Pruefprotokoll::*> tabelle[] = {
        {u"baujahr", &Pruefprotokoll::baujahr},
        {u"produkt_nr", &Pruefprotokoll::produktNr},
        {u"typ", &Pruefprotokoll::typ},
        {u"auftrags_nr_tor", &Pruefprotokoll::auftragsNr},
        {u"tor_nr", &Pruefprotokoll::torNr},
        {u"hersteller", &Pruefprotokoll::hersteller},
        {u"breite_mm", &Pruefprotokoll::breite},
        {u"hoehe_mm", &Pruefprotokoll::hoehe},
        {u"gewicht_kg", &Pruefprotokoll::fluegelgewichtKg},
        {u"beschlagsart", &Pruefprotokoll::beschlag},
        {u"antrieb_typ", &Pruefprotokoll::antriebTyp},
        {u"antrieb_netzanschluss_v", &Pruefprotokoll::netzanschlussV},
        {u"antrieb_steuerspannung_v", &Pruefprotokoll::steuerspannungV},
        {u"antrieb_leistung_kw", &Pruefprotokoll::leistungKw},
    };
    for (const auto &[schluessel, feld] : tabelle) {
        if (key == QStringView(schluessel))
            return &(p.*feld);
    }
    return nullptr;
}

// The logbook field of a slot; none for the springs, which are a list.
QString *pruefbuchFeld(Pruefbuch &b, PdfTarget ziel)
{
    Anlagendaten &a = b.anlage;
    switch (ziel) {
    case PdfTarget::typ: return &a.typ;
    case PdfTarget::auftragsNr: return &a.auftragsNr;
    case PdfTarget::serienNr: return &a.serienNr;
    case PdfTarget::hersteller: return &a.hersteller;
    case PdfTarget::torNrProtokoll: return &a.torNrProtokoll;
    case PdfTarget::abmessungBreite: return &a.fluegel.breite;
    case PdfTarget::abmessungHoehe: return &a.fluegel.hoehe;
    case PdfTarget::gewicht: return &a.fluegel.gewichtKg;
    case PdfTarget::beschlagsart: return &a.beschlagsart;
    case PdfTarget::federspannungMin: return &a.torsionsfedern.min;
    case PdfTarget::federspannungMax: return &a.torsionsfedern.max;
    case PdfTarget::antriebHersteller: // no catalogue row leads here
        return &a.antrieb.hersteller;
    case PdfTarget::antriebTyp: return &a.antrieb.typ;
    case PdfTarget::antriebLeistung: return &a.antrieb.leistungKw;
    case PdfTarget::antriebTorlaufgeschwindigkeit: return &a.antrieb.torlaufgeschwindigkeitCmS;
    case PdfTarget::antriebNetzanschluss: return &a.antrieb.netzanschlussV;
    case PdfTarget::antriebSteuerspannung: return &a.antrieb.steuerspannungV;
    // Yields nullptr, and inPruefbuch dereferences the result unchecked: it must branch off the
    // springs before it calls this.
    case PdfTarget::federnVonLinksNachRechts: break;
    }
    return nullptr;
}

// The springs are written together, and only into a list that holds no spring yet.
Ausgang schreibeFedern(QStringList &liste, const QStringList &gesammelt)
{
    const auto leer = [](const QString &t) { return t.trimmed().isEmpty(); };
    // One entry that is not blank blocks the whole list; an empty list passes.
    if (!std::all_of(liste.cbegin(), liste.cend(), leer))
        return Ausgang::nichtUebernommen;
    // A list read from a file may be shorter than the springs read; it grows rather than dropping one.
    const qsizetype laenge = std::max(liste.size(), gesammelt.size());
    // The length must be taken before this assignment replaces the list. Four blank entries and
    // two springs read give two springs followed by two empty texts; one blank entry and three
    // springs give three.
    liste = gesammelt;
    liste.resize(laenge);
    return Ausgang::uebernommen;
}

void ergaenzeStammdaten(const NameplateExtraction &extraction, TextMap &zusatz)
{
    for (const NameplateFieldSpec &zeile : NameplateFields::katalog()) {
        // Rows with a slot are left out even if their value was refused. The status is not asked,
        // so a red value without a slot is kept.
        if (zeile.pdfTarget || !extraction.has(zeile.key))
            continue;
        const ExtractedField &feld = extraction[zeile.key];
        if (!feld.isEmpty())
            setzeEintrag(zusatz, zeile.label, *feld.effectiveValue());
    }
    for (const UnmappedValue &wert : extraction.nichtZugeordnet)
        setzeEintrag(zusatz, wert.label, wert.wert);
}

// nichtAusgewertetIn begins its notes with this text and istNichtAusgewertet recognises them by
// it. After a rewording, notes stored with the old text would no longer be found or removed.
const QString nichtAusgewertetAnfang = QStringLiteral("Typenschild noch nicht ausgewertet (");

// A reading taken over answers one failed reading's note: its photo is the one now evaluated, or
// one taken in its place. Other failed photos keep their notes.
void einmalAusgewertet(QStringList &notizen)
{
    // Only the first match goes: of two failure notes one remains after a take-over.
    const auto notiz = std::find_if(notizen.begin(), notizen.end(), [](const QString &n) { return istNichtAusgewertet(n); });
    if (notiz != notizen.end())
        notizen.erase(notiz);
}

} // namespace

bool istNichtAusgewertet(const QString &notiz)
{
    return notiz.startsWith(nichtAusgewertetAnfang);
}

UebernahmeErgebnis inProtokoll(const NameplateExtraction &extraction, Pruefprotokoll &protokoll, UebernahmeOptionen optionen)
{
    const auto ziel = [&protokoll](const NameplateFieldSpec &zeile, const QString &wert) {
        if (QString *feld = protokollFeld(protokoll, zeile.key))
            return schreibeInLeeres(*feld, zuSchreiben(zeile, wert));
        // A row with a pdfTarget but no report field gets into the extra data only here, because
        // ergaenzeStammdaten skips it. A row with neither is set twice, with the same label and
        // value.
        setzeEintrag(protokoll.stammdatenZusatz, zeile.label, wert);
        return Ausgang::ohneFormularfeld;
    };
    const Ausgaenge ausgaenge = besucheZeilen(extraction, optionen.nurBestaetigte, ziel);
    ergaenzeStammdaten(extraction, protokoll.stammdatenZusatz);
    einmalAusgewertet(protokoll.zuPruefen);
    protokoll.geaendertAm = Zeitpunkt::jetzt();
    return ergebnisAus(ausgaenge);
}

UebernahmeErgebnis inPruefbuch(const NameplateExtraction &extraction, Pruefbuch &pruefbuch, UebernahmeOptionen optionen)
{
    QStringList federn;
    const auto ziel = [&pruefbuch, &federn](const NameplateFieldSpec &zeile, const QString &wert) {
        // Reports the row without storing its value; that happens when stammdatenErgaenzen runs.
        if (!zeile.pdfTarget)
            return Ausgang::ohneFormularfeld;
        // Springs bypass zuSchreiben and the check for a blank field: each is collected as read,
        // in catalogue order, and its row stays marked feder until the fate of the whole list is
        // known.
        if (*zeile.pdfTarget == PdfTarget::federnVonLinksNachRechts) {
            federn << wert;
            return Ausgang::feder;
        }
        return schreibeInLeeres(*pruefbuchFeld(pruefbuch, *zeile.pdfTarget), zuSchreiben(zeile, wert));
    };
    Ausgaenge ausgaenge = besucheZeilen(extraction, optionen.nurBestaetigte, ziel);

    // All springs share one outcome. If two were read and the list already holds one, both labels
    // end up in nichtUebernommen.
    if (!federn.isEmpty()) {
        const Ausgang ausgang = schreibeFedern(pruefbuch.anlage.torsionsfedern.federnVonLinksNachRechts, federn);
        std::replace(ausgaenge.begin(), ausgaenge.end(), Ausgang::feder, ausgang);
    }

    Anlagendaten &anlage = pruefbuch.anlage;
    // Comes after the visit so that a type written just now can serve as the label. The label is
    // part of the key built in tor.cpp, so filling it may move the logbook to another door.
    if (anlage.bezeichnung.trimmed().isEmpty() && !anlage.typ.trimmed().isEmpty())
        anlage.bezeichnung = anlage.typ;
    einmalAusgewertet(pruefbuch.zuPruefen);
    pruefbuch.geaendertAm = Zeitpunkt::jetzt();
    return ergebnisAus(ausgaenge);
}

void stammdatenErgaenzen(const NameplateExtraction &extraction, Pruefbuch &pruefbuch)
{
    ergaenzeStammdaten(extraction, pruefbuch.anlage.stammdatenZusatz);
}

QStringList zuPruefen(const NameplateExtraction &extraction, const UebernahmeErgebnis &ergebnis)
{
    QStringList hinweise;
    for (const NameplateFieldSpec &zeile : NameplateFields::katalog()) {
        if (!extraction.has(zeile.key))
            continue;
        const ExtractedField &feld = extraction[zeile.key];
        if (feld.isEmpty())
            continue;
        const FieldStatus status = feld.status();
        if (status == FieldStatus::rot) {
            QStringList gruende;
            for (const QString &hinweis : feld.notes) {
                // Only notes that start with an exclamation mark count as reasons: "! zu groß" and
                // "geschätzt" on a red value give "nicht übernommen (zu groß)" after the label.
                if (hinweis.startsWith(u'!'))
                    gruende << hinweis.mid(1).trimmed();
            }
            const QString text = gruende.join(u' ');
            hinweise << (text.isEmpty() ? zeile.label + QStringLiteral(": nicht übernommen")
                                        : zeile.label + QStringLiteral(": nicht übernommen (") + text + u')');
        } else if (status == FieldStatus::gelb && ergebnis.uebernommen.contains(zeile.label)) {
            // Depends on `ergebnis` coming from the same reading. After a take-over with
            // nurBestaetigte no yellow value has been written, so no such note arises.
            hinweise << zeile.label + QStringLiteral(": unsicher gelesen (") + *feld.effectiveValue() + u')';
        }
    }
    return hinweise;
}

UebernahmeErgebnis ohneDurchsicht(const NameplateExtraction &extraction, Pruefprotokoll &protokoll)
{
    return inProtokoll(extraction, protokoll, UebernahmeOptionen{.nurBestaetigte = false});
}

UebernahmeErgebnis ohneDurchsicht(const NameplateExtraction &extraction, Pruefbuch &pruefbuch)
{
    UebernahmeErgebnis ergebnis = inPruefbuch(extraction, pruefbuch, UebernahmeOptionen{.nurBestaetigte = false});
    stammdatenErgaenzen(extraction, pruefbuch);
    return ergebnis;
}

namespace {

QString nichtAusgewertetIn(const QString &fehler, const QString &wo)
{
    // The failure is a sentence of its own; inside the brackets its full stop would stand twice.
    QString grund = fehler.trimmed();
    if (grund.endsWith(u'.'))
        grund.chop(1);
    // Starts with the shared prefix so that istNichtAusgewertet finds the note again. Passing both
    // texts to one arg call replaces them in a single pass, so a %2 inside the failure text stays
    // as it is; chained calls would fill it.
    return nichtAusgewertetAnfang + QStringLiteral("%1). Das Foto liegt %2 unter „Noch nicht ausgewertet“.").arg(grund, wo);
}

} // namespace

// The document only selects the overload, and with it the place named in the note.
QString nichtAusgewertet(const QString &fehler, const Pruefprotokoll &)
{
    return nichtAusgewertetIn(fehler, QStringLiteral("im Protokoll"));
}

QString nichtAusgewertet(const QString &fehler, const Pruefbuch &)
{
    return nichtAusgewertetIn(fehler, QStringLiteral("im Prüfbuch"));
}

} // namespace ostrel::Uebernahme
