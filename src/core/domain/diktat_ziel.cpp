/*
 * Compares a dictation result with an open report or logbook and writes the accepted changes into
 * it. One builder per form pairs dictation keys with readers and writers bound to the live
 * document. vorschlaege uses the readers to list the differences without changing anything;
 * anwenden sends the selected ones through the writers, the tick function or the extra data. The
 * line helpers at the end spread free text over the measures of a logbook entry.
 */
#include "diktat_ziel.h"

#include "domain/pruefprotokoll_katalog.h"
#include "util/geordnete_map.h"
#include "util/leerraum.h"

#include <QRegularExpression>

#include <algorithm>

namespace ostrel {

namespace vorschlag_art {

// zusatz leaves the switch and shares the final return, so even a value outside the enumeration
// yields a text.
QString name(VorschlagArt art)
{
    switch (art) {
    case VorschlagArt::eintragen: return QStringLiteral("eintragen");
    case VorschlagArt::ueberschreiben: return QStringLiteral("ueberschreiben");
    case VorschlagArt::haken: return QStringLiteral("haken");
    case VorschlagArt::zusatz: break;
    }
    return QStringLiteral("zusatz");
}

} // namespace vorschlag_art

namespace {

// Both lambdas capture the referenced QString itself, not the parameter, so they stay valid after
// the return for as long as the document keeps that string.
FeldZugriff textFeld(QString &text)
{
    return FeldZugriff{
        .lesen = [&text] { return text; },
        .schreiben = [&text](const QString &neu) { text = neu; },
    };
}

// The report's fields by dictation key; serien_nr, werkstoff and torlaufgeschwindigkeit have none.
struct ProtokollFeld {
    const char *key;
    QString Pruefprotokoll::*feld;
};

constexpr ProtokollFeld protokollFelder[] = {
    {"betreiber_name", &Pruefprotokoll::betreiberName},
    {"betreiber_strasse", &Pruefprotokoll::betreiberStrasse},
    {"betreiber_plz", &Pruefprotokoll::betreiberPlz},
    {"betreiber_ort", &Pruefprotokoll::betreiberOrt},
    {"telefon", &Pruefprotokoll::telefon},
    {"auftrags_nr", &Pruefprotokoll::auftragsNr},
    {"tor_nr", &Pruefprotokoll::torNr},
    {"tor_hersteller", &Pruefprotokoll::hersteller},
    {"tor_typ", &Pruefprotokoll::typ},
    {"produkt_nr", &Pruefprotokoll::produktNr},
    {"baujahr", &Pruefprotokoll::baujahr},
    {"breite_mm", &Pruefprotokoll::breite},
    {"hoehe_mm", &Pruefprotokoll::hoehe},
    {"gewicht_kg", &Pruefprotokoll::fluegelgewichtKg},
    {"beschlag", &Pruefprotokoll::beschlag},
    {"antrieb_hersteller", &Pruefprotokoll::antriebHersteller},
    {"antrieb_typ", &Pruefprotokoll::antriebTyp},
    {"netzanschluss_v", &Pruefprotokoll::netzanschlussV},
    {"steuerspannung_v", &Pruefprotokoll::steuerspannungV},
    {"leistung_kw", &Pruefprotokoll::leistungKw},
    {"kraftmessung_n", &Pruefprotokoll::kraftMessungN},
    {"dynamische_zeit_ms", &Pruefprotokoll::dynamischeZeitMs},
    {"festgestellte_maengel", &Pruefprotokoll::festgestellteMaengel},
    {"beseitigte_maengel", &Pruefprotokoll::beseitigteMaengel},
    {"pruefer", &Pruefprotokoll::pruefer},
    {"kunde_name", &Pruefprotokoll::kundeName},
};

// The report's ticks beside its two point maps.
struct ProtokollHaken {
    const char *key;
    bool Pruefprotokoll::*feld;
};

constexpr ProtokollHaken protokollHaken[] = {
    {"wartung", &Pruefprotokoll::wartung},
    {"sicherheitspruefung", &Pruefprotokoll::sicherheitspruefung},
    {"kennzeichnungsschild", &Pruefprotokoll::kennzeichnungsschild},
    {"tordokumentation", &Pruefprotokoll::tordokumentation},
    {"akku_funk", &Pruefprotokoll::akkuFunkErneuert},
    {"not_akku", &Pruefprotokoll::notAkkuErneuert},
    {"pruefplakette", &Pruefprotokoll::pruefplaketteErhalten},
};

bool enthaelt(const std::vector<Pruefpunkt> &punkte, const QString &key)
{
    return std::any_of(punkte.begin(), punkte.end(), [&](const Pruefpunkt &p) { return p.schluessel == key; });
}

// The point map of the report that holds a check item, or nullptr for the other check items.
HakenMap *punkteFuer(Pruefprotokoll &protokoll, const QString &key)
{
    // The function points are asked first, so a key listed in both catalogues would be ticked in
    // funktion only.
    if (enthaelt(PruefprotokollKatalog::alleFunktionspunkte(), key))
        return &protokoll.funktion;
    if (enthaelt(PruefprotokollKatalog::sicherheitsPunkte(), key))
        return &protokoll.sicherheit;
    return nullptr;
}

bool *hakenFeld(Pruefprotokoll &protokoll, const QString &key)
{
    for (const ProtokollHaken &h : protokollHaken) {
        if (key == QLatin1String(h.key))
            return &(protokoll.*h.feld);
    }
    return nullptr;
}

// The logbook's fields by dictation key. Street, postcode and town are joined into "betriebsort"
// before suggestions are made.
struct PruefbuchFeld {
    const char *key;
    // A function instead of a pointer to member, since many of these texts lie in nested records
    // such as anlage.antrieb, which one member pointer cannot reach. It returns a reference, so
    // the same entry serves reading and writing.
    QString &(*feld)(Pruefbuch &);
};

// A dictated key without an entry, such as telefon or baujahr, is offered as extra data under its
// label. pruefer and festgestellte_maengel are added by DiktatZiel::pruefbuch, because they belong
// to an inspection entry that may not exist.
const PruefbuchFeld pruefbuchFelder[] = {
    {"betreiber_name", [](Pruefbuch &b) -> QString & { return b.betreiber; }},
    {"betriebsort", [](Pruefbuch &b) -> QString & { return b.betriebsort; }},
    {"auftrags_nr", [](Pruefbuch &b) -> QString & { return b.anlage.auftragsNr; }},
    {"tor_nr", [](Pruefbuch &b) -> QString & { return b.anlage.torNrProtokoll; }},
    {"tor_hersteller", [](Pruefbuch &b) -> QString & { return b.anlage.hersteller; }},
    {"tor_typ", [](Pruefbuch &b) -> QString & { return b.anlage.typ; }},
    {"serien_nr", [](Pruefbuch &b) -> QString & { return b.anlage.serienNr; }},
    {"breite_mm", [](Pruefbuch &b) -> QString & { return b.anlage.fluegel.breite; }},
    {"hoehe_mm", [](Pruefbuch &b) -> QString & { return b.anlage.fluegel.hoehe; }},
    {"gewicht_kg", [](Pruefbuch &b) -> QString & { return b.anlage.fluegel.gewichtKg; }},
    {"werkstoff", [](Pruefbuch &b) -> QString & { return b.anlage.fluegel.werkstoff; }},
    {"beschlag", [](Pruefbuch &b) -> QString & { return b.anlage.beschlagsart; }},
    {"antrieb_hersteller", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.hersteller; }},
    {"antrieb_typ", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.typ; }},
    {"netzanschluss_v", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.netzanschlussV; }},
    {"steuerspannung_v", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.steuerspannungV; }},
    {"leistung_kw", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.leistungKw; }},
    {"torlaufgeschwindigkeit", [](Pruefbuch &b) -> QString & { return b.anlage.antrieb.torlaufgeschwindigkeitCmS; }},
};

// The first inspection entry as it is when asked: the list may change while the target lives, so
// no reference into it is kept.
Pruefnachweis *erstesNachweis(Pruefbuch &pruefbuch)
{
    return pruefbuch.pruefnachweise.empty() ? nullptr : &pruefbuch.pruefnachweise.front();
}

// Gives the text that counts as the current value of the measures: the lines "A", "" and "B"
// become "A" and "B" on two lines. A block of blank lines becomes empty, so dictation offers
// eintragen for it and not ueberschreiben.
QString nichtLeereZeilen(const QStringList &zeilen)
{
    QStringList volle;
    for (const QString &zeile : zeilen) {
        if (!zeile.trimmed().isEmpty())
            volle << zeile;
    }
    return volle.join(u'\n');
}

// The logbook has one address text; the parts of a dictated address become it, joined as the
// report joins its own address parts. Values of the three parts are removed.
std::vector<DiktatWert> mitBetriebsort(std::vector<DiktatWert> werte)
{
    // The first value that is not blank wins when a part was dictated twice; a part that was not
    // dictated stays empty. The lambda reads werte by reference, so all three calls must come
    // before the parts are erased below.
    auto ersterWert = [&werte](QStringView key) {
        for (const DiktatWert &wert : werte) {
            const QString text = wert.wert.trimmed();
            if (wert.feld == key && !text.isEmpty())
                return text;
        }
        return QString();
    };
    Pruefprotokoll adresse;
    adresse.betreiberStrasse = ersterWert(u"betreiber_strasse");
    adresse.betreiberPlz = ersterWert(u"betreiber_plz");
    adresse.betreiberOrt = ersterWert(u"betreiber_ort");

    std::erase_if(werte, [](const DiktatWert &wert) {
        return wert.feld == u"betreiber_strasse" || wert.feld == u"betreiber_plz" || wert.feld == u"betreiber_ort";
    });
    const QString betriebsort = adresse.betriebsort();
    // Appended last, so the suggestion for the site follows those for the other field values,
    // wherever its parts stood in the dictation.
    if (!betriebsort.isEmpty())
        werte.push_back({QStringLiteral("betriebsort"), betriebsort});
    return werte;
}

} // namespace

DiktatZiel DiktatZiel::protokoll(Pruefprotokoll &protokoll)
{
    DiktatZiel ziel{.zusatz = protokoll.stammdatenZusatz};
    for (const ProtokollFeld &f : protokollFelder)
        ziel.felder.emplace_back(QString::fromLatin1(f.key), textFeld(protokoll.*f.feld));

    // Walks the catalogue of check items on each call and collects the ticked ones from the point
    // map or the plain flag. The set is a snapshot; later ticks need a new call.
    ziel.erledigt = [&protokoll] {
        QSet<QString> erledigt;
        for (const auto &[key, bedeutung] : DiktatKatalog::haken()) {
            const HakenMap *punkte = punkteFuer(protokoll, key);
            const bool *feld = hakenFeld(protokoll, key);
            if ((punkte && Pruefprotokoll::erledigt(*punkte, key)) || (feld && *feld))
                erledigt.insert(key);
        }
        return erledigt;
    };
    // Only sets true, so dictation can add a tick but not take one away. A key that is in neither
    // point catalogue nor in protokollHaken changes nothing.
    ziel.haken = [&protokoll](const QString &key) {
        if (HakenMap *punkte = punkteFuer(protokoll, key))
            setzeEintrag(*punkte, key, true);
        else if (bool *feld = hakenFeld(protokoll, key))
            *feld = true;
    };
    return ziel;
}

DiktatZiel DiktatZiel::pruefbuch(Pruefbuch &pruefbuch)
{
    // haken and erledigt stay empty for a logbook, which makes hatHaken() false and lets
    // vorschlaege skip dictated check items.
    DiktatZiel ziel{.zusatz = pruefbuch.anlage.stammdatenZusatz, .betriebsortZusammensetzen = true};
    for (const PruefbuchFeld &f : pruefbuchFelder)
        ziel.felder.emplace_back(QString::fromLatin1(f.key), textFeld(f.feld(pruefbuch)));

    // These two keys exist only if the logbook has an inspection entry at this moment. Otherwise
    // feld() finds nothing for them and vorschlaege offers them as extra data, so a target built
    // before the first entry was added does not learn of it.
    if (erstesNachweis(pruefbuch)) {
        ziel.felder.emplace_back(QStringLiteral("pruefer"),
                                 FeldZugriff{
                                     .lesen =
                                         [&pruefbuch] {
                                             // The check above holds only for the moment of
                                             // building. If the entries have been removed since,
                                             // reading yields an empty text and the writer does
                                             // nothing.
                                             const Pruefnachweis *nachweis = erstesNachweis(pruefbuch);
                                             return nachweis ? nachweis->pruefer : QString();
                                         },
                                     .schreiben =
                                         [&pruefbuch](const QString &neu) {
                                             if (Pruefnachweis *nachweis = erstesNachweis(pruefbuch))
                                                 nachweis->pruefer = neu;
                                         },
                                 });
        ziel.felder.emplace_back(QStringLiteral("festgestellte_maengel"),
                                 FeldZugriff{
                                     .lesen =
                                         [&pruefbuch] {
                                             const Pruefnachweis *nachweis = erstesNachweis(pruefbuch);
                                             return nachweis ? nichtLeereZeilen(nachweis->massnahmen) : QString();
                                         },
                                     .schreiben =
                                         [&pruefbuch](const QString &neu) {
                                             if (Pruefnachweis *nachweis = erstesNachweis(pruefbuch))
                                                 inZeilen(neu, nachweis->massnahmen);
                                         },
                                 });
    }
    return ziel;
}

// nullptr is a normal answer: vorschlaege then turns to the extra data, and anwenden passes over
// the suggestion.
const FeldZugriff *DiktatZiel::feld(QStringView key) const
{
    return findeEintrag(felder, key);
}

std::vector<DiktatVorschlag> DiktatZiel::vorschlaege(const DiktatErgebnis &ergebnis) const
{
    std::vector<DiktatVorschlag> liste;
    const TextMap &zusatzDaten = zusatz.get();

    // The values are copied because joining the address removes and adds some, while the caller's
    // result stays as it was.
    const std::vector<DiktatWert> werte = betriebsortZusammensetzen ? mitBetriebsort(ergebnis.werte) : ergebnis.werte;
    for (const DiktatWert &wert : werte) {
        const QString neu = wert.wert.trimmed();
        if (neu.isEmpty())
            continue;
        const DiktatFeld *katalogFeld = DiktatKatalog::byKey(wert.feld);
        const QString label = katalogFeld ? katalogFeld->label : wert.feld;

        if (const FeldZugriff *zugriff = feld(wert.feld)) {
            // Trimmed before comparing, so a field holding " 3000 " gets no suggestion for a
            // dictated "3000". With "2900" in the field the suggestion is ueberschreiben,
            // unticked, with "2900" as alt; with a blank field it is eintragen and ticked.
            const QString alt = zugriff->lesen().trimmed();
            if (alt == neu)
                continue;
            const bool leer = alt.isEmpty();
            liste.push_back({leer ? VorschlagArt::eintragen : VorschlagArt::ueberschreiben, wert.feld, label, neu, alt, leer});
        } else {
            // Looked up by label and not by key, since anwenden stores extra data under the label.
            // The suggestion starts ticked even when it replaces a different text, which alt then
            // carries.
            const QString *alt = findeEintrag(zusatzDaten, label);
            if (alt && *alt == neu)
                continue;
            liste.push_back({VorschlagArt::zusatz, wert.feld, label, neu, alt ? *alt : QString(), true});
        }
    }

    if (hatHaken()) {
        const TextMap bekannt = DiktatKatalog::haken();
        const QSet<QString> schonErledigt = erledigt ? erledigt() : QSet<QString>();
        QSet<QString> gesehen;
        for (const QString &key : ergebnis.haken) {
            // A check item dictated twice yields one suggestion. Items unknown to the catalogue
            // have no meaning text to show and are left out below.
            if (gesehen.contains(key))
                continue;
            gesehen.insert(key);
            const QString *bedeutung = findeEintrag(bekannt, key);
            if (bedeutung && !schonErledigt.contains(key))
                liste.push_back({VorschlagArt::haken, key, *bedeutung, QStringLiteral("erledigt"), QString(), true});
        }
    }

    // Free details have no dictation key of their own: they share the key "zusatz" and are told
    // apart by label alone. One without a label or a value is skipped.
    for (const DiktatZusatz &detail : ergebnis.zusatz) {
        const QString label = detail.bezeichnung.trimmed();
        const QString neu = detail.wert.trimmed();
        if (label.isEmpty() || neu.isEmpty())
            continue;
        const QString *alt = findeEintrag(zusatzDaten, label);
        if (alt && *alt == neu)
            continue;
        liste.push_back({VorschlagArt::zusatz, QStringLiteral("zusatz"), label, neu, alt ? *alt : QString(), true});
    }
    return liste;
}

// const covers the target, not the document, which the writers, the tick function and zusatz.get()
// reach through references. When two selected suggestions name the same field, the later one
// stands.
int DiktatZiel::anwenden(const std::vector<DiktatVorschlag> &vorschlaege) const
{
    int angewendet = 0;
    for (const DiktatVorschlag &vorschlag : vorschlaege) {
        if (!vorschlag.ausgewaehlt)
            continue;
        ++angewendet;
        switch (vorschlag.art) {
        case VorschlagArt::eintragen:
        case VorschlagArt::ueberschreiben:
            if (const FeldZugriff *zugriff = feld(vorschlag.key))
                zugriff->schreiben(vorschlag.neu);
            break;
        case VorschlagArt::haken:
            if (haken)
                haken(vorschlag.key);
            break;
        case VorschlagArt::zusatz: setzeEintrag(zusatz.get(), vorschlag.label, vorschlag.neu); break;
        }
    }
    return angewendet;
}

namespace {

// Words whose full stop belongs to them, in lower case: a sentence goes on after them.
bool kuerzelOhneSatzende(const QString &wortMitPunkt)
{
    static const QStringList kuerzel{
        QStringLiteral("ca."), QStringLiteral("bzw."), QStringLiteral("ggf."), QStringLiteral("evtl."), QStringLiteral("inkl."),
        QStringLiteral("nr."), QStringLiteral("usw."), QStringLiteral("z.b."), QStringLiteral("u.a."),  QStringLiteral("d.h.")};
    // The caller passes the word including its full stop, so chopping one character leaves the
    // bare word. The single-letter rule also covers spaced forms: "z. B." arrives as "z." and then
    // as "B.".
    const QString wort = wortMitPunkt.chopped(1);
    if (wort.size() == 1 && wort.front().isLetter())
        return true;
    bool zahl = false;
    // A whole number before the full stop is taken as an ordinal or part of a date, so "am 12.
    // Mai" stays in one piece.
    wort.toLongLong(&zahl);
    if (zahl)
        return true;
    return kuerzel.contains(wortMitPunkt.toLower());
}

// The sentences of one line: a full stop followed by white space ends one, unless it belongs to
// the word before it.
QStringList saetze(const QString &zeile)
{
    static const QRegularExpression satzende(QStringLiteral("\\.") + leerraum::klasse() + u'+');
    static const QRegularExpression wortAnfang(leerraum::klasse());
    QStringList stuecke;
    qsizetype anfang = 0;
    for (QRegularExpressionMatchIterator treffer = satzende.globalMatch(zeile); treffer.hasNext();) {
        const QRegularExpressionMatch ende = treffer.next();
        const qsizetype punkt = ende.capturedStart();
        // The word begins after the last white space before the full stop; at the start of the
        // line lastIndexOf gives -1 and the sum is 0. In "Feder ca. 3 mm" the stop is at 8 and the
        // word at 6, so "ca." is tested. If it ends no sentence, anfang stays put and the text
        // runs on into the next piece.
        const qsizetype wortBeginn = zeile.lastIndexOf(wortAnfang, punkt) + 1;
        if (kuerzelOhneSatzende(zeile.mid(wortBeginn, punkt + 1 - wortBeginn)))
            continue;
        stuecke << zeile.mid(anfang, punkt + 1 - anfang);
        anfang = ende.capturedEnd();
    }
    // The rest after the last sentence end, including a closing full stop with no white space
    // behind it. It is empty when the line ends in a full stop and a blank; inZeilen drops such a
    // piece.
    stuecke << zeile.mid(anfang);
    return stuecke;
}

} // namespace

void inZeilen(const QString &text, QStringList &zeilen)
{
    static const QRegularExpression zeilenumbruch(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]"));
    QStringList stuecke;
    for (const QString &zeile : text.split(zeilenumbruch)) {
        for (const QString &satz : saetze(zeile)) {
            const QString getrimmt = satz.trimmed();
            if (!getrimmt.isEmpty())
                stuecke << getrimmt;
        }
    }
    inZeilenVerteilen(stuecke, zeilen);
}

void inZeilenVerteilen(const QStringList &stuecke, QStringList &zeilen)
{
    // A list read from a file may be shorter than the printed block, even empty; the text still
    // gets the block's lines instead of vanishing.
    constexpr qsizetype zeilenImBlock = 4;
    const qsizetype laenge = std::max(zeilen.size(), zeilenImBlock);
    zeilen.resize(laenge);
    for (qsizetype i = 0; i < laenge; ++i)
        zeilen[i] = i < stuecke.size() ? stuecke[i] : QString();
    // Replaces what the loop put into the last line; mid starts at that same piece, so it appears
    // once and in order.
    if (stuecke.size() > laenge)
        zeilen[laenge - 1] = stuecke.mid(laenge - 1).join(u' ');
}

} // namespace ostrel
