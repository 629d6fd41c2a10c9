// Draws the stand-in logbook form and writes it as assets/pruefbuch_vorlage.pdf: twelve A4 pages
// of our own design whose labels, lines and boxes sit exactly where the built-in field positions
// of the core put the values.
//
//   cmake -S tools -B build/tools -G Ninja && cmake --build build/tools
//   QT_QPA_PLATFORM=offscreen build/tools/vorlage_erzeugen assets/pruefbuch_vorlage.pdf
//
// Plain black and grey line art only, so the pages rasterise small and in one grey channel.
#include "pdf/standard_positionen.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using ostrel::pdf::StandardPosition;
using ostrel::pdf::standardPositionen;

// Composes the form page by page: seite() draws header and footer, then any fixed body of that
// page, then the free-standing headings, and last the fields that standardPositionen places there.
// Positions are fractions of the page, and multiplying by W and H turns them into points measured
// from the top left. zeichneFeld() looks up a field's caption by its key in beschriftungen() and
// picks a shape from the key and the width. The limit helpers search the same position table for
// neighbours on the row, so moving one field can also change how its neighbours are labelled.
constexpr double W = 595.28;
constexpr double H = 841.89;
constexpr double rand = 42;   // left and right margin of the printed frame
// Drives both the page loop and the "Blatt n von 12" footer. Page numbers count from 1 in every
// table here, and a page beyond 12 would get the default title from titel().
constexpr int seitenZahl = 12;

const QColor grau(0x70, 0x70, 0x70);
const QColor hellgrau(0xB0, 0xB0, 0xB0);
const QColor rasterGrau(0xD0, 0xD0, 0xD0);

// How a field is labelled on the form.
enum class Art {
    links,   // label in front of the line or box, on the same row (falls back to above when too narrow)
    oben,    // a small label just above the field's start
    zeile,   // one of several numbered lines: the number in front
};

// Filled by position in the table below, so the order of the members matters. Left-out members
// keep their defaults: label in front, no heading, no question. An empty text means the field gets
// its line but no label.
struct Beschriftung {
    QString text;
    Art art = Art::links;
    QString ueberschrift;   // a heading above the field (groups, sections)
    QString frage;          // the question in front of the first box of a ja/nein pair
};

const QHash<QString, Beschriftung> &beschriftungen()
{
    // Built once, on the first call, and shared afterwards. Callers read it with value(), so a key
    // without an entry yields a default Beschriftung: the field is still drawn, but without label
    // or heading.
    static const QHash<QString, Beschriftung> tabelle = [] {
        QHash<QString, Beschriftung> t;
        // insert() replaces an existing entry, so when a key is set twice the later caption wins.
        auto setze = [&t](const QString &schluessel, Beschriftung b) { t.insert(schluessel, b); };
        setze(QStringLiteral("betreiber"), {QStringLiteral("Betreiber")});
        setze(QStringLiteral("betriebsort"), {QStringLiteral("Betriebsort")});
        setze(QStringLiteral("bezeichnung"), {QStringLiteral("Bezeichnung")});
        setze(QStringLiteral("typ"), {QStringLiteral("Typ")});
        setze(QStringLiteral("auftragsNr"), {QStringLiteral("Auftrags-Nr.")});
        setze(QStringLiteral("serienNr"), {QStringLiteral("Serien-Nr.")});
        setze(QStringLiteral("hersteller"), {QStringLiteral("Hersteller")});
        setze(QStringLiteral("lieferant"), {QStringLiteral("Lieferant")});
        setze(QStringLiteral("abmessung"), {QStringLiteral("Abmessung (B x H)")});
        setze(QStringLiteral("werkstoff"), {QStringLiteral("Werkstoff")});
        setze(QStringLiteral("gewicht"), {QStringLiteral("Gewicht kg")});
        setze(QStringLiteral("profilGitter"), {QStringLiteral("Profil / Gitter / Füllung")});
        // In a pair of boxes the question belongs to the first one only; each box carries its own
        // answer to its right. zeichneFeld() draws frage for tick boxes alone, so on a text field
        // it would have no effect.
        setze(QStringLiteral("fensterJa"), {QStringLiteral("ja"), Art::links, QString(), QStringLiteral("Durchsichtsfenster")});
        setze(QStringLiteral("fensterNein"), {QStringLiteral("nein")});
        setze(QStringLiteral("beschlagsart1"), {QStringLiteral("1"), Art::zeile, QStringLiteral("Beschlagsart (nur Sectionaltore)")});
        setze(QStringLiteral("beschlagsart2"), {QStringLiteral("2"), Art::zeile});
        setze(QStringLiteral("federMin"), {QStringLiteral("Federspannung min (U)")});
        setze(QStringLiteral("federMax"), {QStringLiteral("max (U)"), Art::oben});
        setze(QStringLiteral("feder1"), {QStringLiteral("1"), Art::zeile, QStringLiteral("Federn von links nach rechts")});
        setze(QStringLiteral("feder2"), {QStringLiteral("2"), Art::zeile});
        setze(QStringLiteral("feder3"), {QStringLiteral("3"), Art::zeile});
        setze(QStringLiteral("feder4"), {QStringLiteral("4"), Art::zeile});
        setze(QStringLiteral("absturzNein"), {QStringLiteral("nein"), Art::links, QStringLiteral("Sicherung gegen Absturz des Flügels")});
        setze(QStringLiteral("absturzJa"), {QStringLiteral("ja")});
        setze(QStringLiteral("absturzText"), {QStringLiteral("Art der Absturzsicherung"), Art::oben});
        setze(QStringLiteral("antriebHersteller"), {QStringLiteral("Hersteller")});
        setze(QStringLiteral("antriebLieferant"), {QStringLiteral("Lieferant")});
        setze(QStringLiteral("antriebTyp"), {QStringLiteral("Typ")});
        setze(QStringLiteral("antriebLeistung"), {QStringLiteral("Leistung kW")});
        setze(QStringLiteral("antriebTempo"), {QStringLiteral("Torlaufgeschw. cm/s")});
        setze(QStringLiteral("antriebNetz"), {QStringLiteral("Netzanschluss V")});
        setze(QStringLiteral("antriebSteuer"), {QStringLiteral("Steuerspannung V")});
        setze(QStringLiteral("stTotmann"), {QStringLiteral("Totmannsteuerung"), Art::links, QStringLiteral("Art der Steuerung")});
        setze(QStringLiteral("stImpuls"), {QStringLiteral("Impulssteuerung")});
        setze(QStringLiteral("zbFern"), {QStringLiteral("Fernsteuerung")});
        setze(QStringLiteral("zbCode"), {QStringLiteral("Code-Taster")});
        setze(QStringLiteral("zbSchluessel"), {QStringLiteral("Schlüsseltaster")});
        setze(QStringLiteral("zbInnen"), {QStringLiteral("Innentaster")});
        setze(QStringLiteral("zbNotentriegelung"), {QStringLiteral("Notentriegelung Antrieb")});
        setze(QStringLiteral("zbSonstige"), {QStringLiteral("Sonstige:")});
        // The empty text is deliberate data: the line is drawn bare, because the "Sonstige:" entry
        // before it already carries the caption.
        setze(QStringLiteral("zbSonstigeText"), {QStringLiteral(""), Art::oben});
        setze(QStringLiteral("skKraft"), {QStringLiteral("Kraftbegrenzung"), Art::links, QStringLiteral("Haupt- und Nebenschließkanten gesichert durch")});
        setze(QStringLiteral("skSchliesskante"), {QStringLiteral("Schließkantensicherung")});
        setze(QStringLiteral("skLichtschranke"), {QStringLiteral("Lichtschranke")});
        setze(QStringLiteral("skSonstige"), {QStringLiteral("Sonstige:")});
        setze(QStringLiteral("skSonstigeText"), {QStringLiteral(""), Art::oben});
        // Yields the keys sonstige1 to sonstige4 and aenderung1 to aenderung4. Only number 1 of
        // each group gets a heading, so the heading stands once above the group and not above
        // every line.
        for (const QString s : {QStringLiteral("sonstige"), QStringLiteral("aenderung")}) {
            for (int i = 1; i <= 4; ++i) {
                const QString kopf = i > 1 ? QString() : s == QLatin1String("sonstige") ? QStringLiteral("Sonstige Angaben") : QStringLiteral("Änderungen");
                setze(s + QString::number(i), {QString::number(i), Art::zeile, kopf});
            }
        }
        // Both copies of the protocol take their captions from this one block, so they cannot
        // drift apart: "ziffer1" becomes ab5_ziffer1 and ab7_ziffer1. Entries that exist for one
        // copy only follow after the loop.
        for (const QString p : {QStringLiteral("ab5_"), QStringLiteral("ab7_")}) {
            auto k = [p](const QString &rest) { return p + rest; };
            // The leading "1. " is more than text: zeichneFeld() recognises "1. ", "2. " and "3. "
            // at the start of a box label and sets those labels larger and bold.
            setze(k(QStringLiteral("ziffer1")), {QStringLiteral("1. Ein Probelauf hat fachgerecht und erfolgreich stattgefunden")});
            setze(k(QStringLiteral("endgueltig")), {QStringLiteral("mit endgültiger Installation und Einstellung aller elektrotechnischen Einrichtungen")});
            setze(k(QStringLiteral("provisorisch")), {QStringLiteral("mit provisorischer Zuleitung, jedoch Justierung aller elektronischen Einrichtungen")});
            setze(k(QStringLiteral("eingewiesen")), {QStringLiteral("der Betreiber wurde in die Bedienung eingewiesen")});
            setze(k(QStringLiteral("maengelfrei")), {QStringLiteral("die Toranlage wurde mängelfrei übergeben")});
            setze(k(QStringLiteral("ziffer2")), {QStringLiteral("2. Ein Probelauf konnte zum Zeitpunkt der Übergabe nicht stattfinden")});
            setze(k(QStringLiteral("keinStrom")), {QStringLiteral("weil kein Strom vorhanden war")});
            setze(k(QStringLiteral("spaeter")), {QStringLiteral("die Installation später erfolgt")});
            setze(k(QStringLiteral("weil")), {QStringLiteral("weil")});
            setze(k(QStringLiteral("weilText")), {QStringLiteral(""), Art::oben});
            setze(k(QStringLiteral("wiederholung")), {QStringLiteral("und somit eine Wiederholung mit separater Aufforderung erfolgt")});
            setze(k(QStringLiteral("ziffer3")), {QStringLiteral("3. Folgende Unterlagen wurden übergeben")});
            setze(k(QStringLiteral("uPruefbuch")), {QStringLiteral("Prüfbuch")});
            setze(k(QStringLiteral("uAnleitung")), {QStringLiteral("Anleitung zur Montage, Betrieb und Wartung")});
            setze(k(QStringLiteral("uHersteller")), {QStringLiteral("Herstellererklärung")});
            setze(k(QStringLiteral("uKonformitaet")), {QStringLiteral("Konformitätserklärung")});
            setze(k(QStringLiteral("uSonstiges")), {QStringLiteral("Sonstiges:")});
            setze(k(QStringLiteral("uSonstigesText")), {QStringLiteral(""), Art::oben});
            setze(k(QStringLiteral("ortDatum")), {QStringLiteral("Ort, Datum")});
            // The key decides the shape here: with its prefix it contains "_sig", which istBild()
            // takes as a signature line. Renaming it would turn the field into a box or an
            // ordinary text line.
            setze(k(QStringLiteral("sigBetreiber")), {QStringLiteral("Unterschrift Betreiber")});
            setze(k(QStringLiteral("sigMonteur")), {QStringLiteral("Unterschrift Monteur / Sachkundiger")});
            setze(k(QStringLiteral("stempel")), {QStringLiteral("Firmenstempel")});
        }
        setze(QStringLiteral("ab5_nachtrag"), {QStringLiteral("Nachtrag: Der Probelauf hat inzwischen erfolgreich stattgefunden"), Art::links, QStringLiteral("Nachtrag zu Ziffer 2")});
        setze(QStringLiteral("ab5_nachtragOrtDatum"), {QStringLiteral("Ort, Datum")});
        setze(QStringLiteral("ab7_auftragsNr"), {QStringLiteral("Auftrags-Nr.")});
        setze(QStringLiteral("ab7_torNr"), {QStringLiteral("Tor-Nr.")});
        for (const QString p : {QStringLiteral("pn1_"), QStringLiteral("pn2_")}) {
            const bool erste = p == QLatin1String("pn1_");
            auto k = [p](const QString &rest) { return p + rest; };
            // The first block numbers this line "1" and puts a heading above it. The second has no
            // heading and carries its title in the label itself, as Art::links, which moves above
            // the line when there is too little room in front.
            setze(k(QStringLiteral("m1")), {erste ? QStringLiteral("1") : QStringLiteral("Prüfung B: Prüfnachweis und Maßnahmen 1"), erste ? Art::zeile : Art::links,
                            erste ? QStringLiteral("Prüfung A: Prüfnachweis und erforderliche Maßnahmen") : QString()});
            setze(k(QStringLiteral("m2")), {QStringLiteral("2"), Art::zeile});
            setze(k(QStringLiteral("m3")), {QStringLiteral("3"), Art::zeile});
            setze(k(QStringLiteral("m4")), {QStringLiteral("4"), Art::zeile});
            // A heading without a label works because zeichneFeld() draws the heading before it
            // returns early for an empty text.
            setze(k(QStringLiteral("pruefer")), {QStringLiteral(""), Art::links, QStringLiteral("Prüfdatum   Prüfer   Firmenbezeichnung")});
            setze(k(QStringLiteral("maengel")), {QStringLiteral(""), Art::links, QStringLiteral("Mängel beseitigt am")});
        }
        setze(QStringLiteral("kf_firma"), {QStringLiteral("Firma"), Art::oben});
        setze(QStringLiteral("kf_datum"), {QStringLiteral("Datum"), Art::oben});
        setze(QStringLiteral("kf_funktion"), {QStringLiteral("Funktion"), Art::oben});
        setze(QStringLiteral("kf_torhersteller"), {QStringLiteral("Torhersteller / Typ")});
        setze(QStringLiteral("kf_fremdFirma"), {QStringLiteral("Firma"), Art::oben});
        setze(QStringLiteral("kf_fremdDatum"), {QStringLiteral("Datum"), Art::oben});
        setze(QStringLiteral("kf_fremdFunktion"), {QStringLiteral("Funktion"), Art::oben});
        return t;
    }();
    return tabelle;
}

QFont schrift(double groesse, bool fett = false)
{
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(groesse);
    f.setBold(fett);
    return f;
}

void schreibe(QPainter &p, double x, double grundlinie, const QString &text, double groesse, bool fett = false,
              const QColor &farbe = Qt::black)
{
    // Font and pen stay changed on the painter after this call, so code that draws lines after
    // text has to set its own pen first. The y value is the baseline, not the top of the letters.
    p.setFont(schrift(groesse, fett));
    p.setPen(farbe);
    p.drawText(QPointF(x, grundlinie), text);
}

double breiteVon(const QString &text, double groesse, bool fett = false)
{
    // Size and weight have to match those later handed to schreibe(), otherwise the width belongs
    // to a different font.
    return QFontMetricsF(schrift(groesse, fett)).horizontalAdvance(text);
}

// A paragraph wrapped into a column; yields the baseline after the last line.
double absatz(QPainter &p, double x, double grundlinie, double breite, const QString &text, double groesse)
{
    QString zeile;
    for (const QString &wort : text.split(u' ')) {
        const QString versuch = zeile.isEmpty() ? wort : zeile + u' ' + wort;
        // Words are added until the next one would exceed the column. The second condition keeps a
        // single word wider than the column on a line of its own; without it an empty line would
        // be written before such a word.
        if (breiteVon(versuch, groesse) > breite && !zeile.isEmpty()) {
            schreibe(p, x, grundlinie, zeile, groesse);
            grundlinie += groesse * 1.35;
            zeile = wort;
        } else {
            zeile = versuch;
        }
    }
    if (!zeile.isEmpty())
        schreibe(p, x, grundlinie, zeile, groesse);
    // The result is always one line step further down, even for an empty text. At 9.5 pt a step is
    // 9.5 × 1.35 = 12.825 pt.
    return grundlinie + groesse * 1.35;
}

bool istBild(const QString &schluessel)
{
    // The underscore is part of the test, so ab5_sigMonteur matches through its prefix, while
    // ab7_stempel matches through its ending.
    return schluessel.contains(QLatin1String("_sig")) || schluessel.endsWith(QLatin1String("stempel"));
}

bool istHaken(const StandardPosition &pos)
{
    // The width alone separates boxes from text fields: 0.035 of the page is about 20.8 pt. A text
    // field made narrower than that would be drawn as a box.
    return pos.breite < 0.035;
}

// The right edge of the nearest field that lies left of `pos` on the same row, else the margin.
double linkeGrenze(const StandardPosition &pos)
{
    double grenze = rand;
    for (const StandardPosition &andere : standardPositionen) {
        // Fields count as one row when their tops differ by at most 0.008 of the page height,
        // about 6.7 pt. The field itself is recognised by its address, so pos has to be a
        // reference into standardPositionen and not a copy.
        if (andere.seite != pos.seite || &andere == &pos || std::abs(andere.y - pos.y) > 0.008 || andere.x >= pos.x)
            continue;
        // A box has its label on the right, so 80 pt are reserved behind it. The cap keeps the
        // limit at least 12 pt left of pos: a box at 0.50 with width 0.03 ends at 315.5, plus 80
        // gives 395.5, but for a field at 0.60 the limit becomes 357.2 − 12 = 345.2.
        const double rechts = (andere.x + andere.breite) * W + (istHaken(andere) ? 80 : 0);
        grenze = std::max(grenze, std::min(rechts, pos.x * W - 12));
    }
    return grenze;
}

// The left edge of the nearest field right of `pos` on the same row, else the right margin.
double rechteGrenze(const StandardPosition &pos)
{
    double grenze = W - rand;
    for (const StandardPosition &andere : standardPositionen) {
        if (andere.seite != pos.seite || &andere == &pos || std::abs(andere.y - pos.y) > 0.008 || andere.x <= pos.x)
            continue;
        // Only the neighbour's own left edge counts here, not a label in front of it. With no
        // neighbour the limit stays at the right margin, 553.28 pt.
        grenze = std::min(grenze, andere.x * W);
    }
    return grenze;
}

// Whether a field on the row of `pos` carries a small label above its start within [von, bis].
bool kleinesLabelDarueber(const StandardPosition &pos, double von, double bis)
{
    for (const StandardPosition &andere : standardPositionen) {
        if (andere.seite != pos.seite || &andere == &pos || std::abs(andere.y - pos.y) > 0.008)
            continue;
        const Beschriftung b = beschriftungen().value(QString::fromLatin1(andere.schluessel));
        const double x = andere.x * W;
        // Tests whether the label's span overlaps the range from von to bis. The 5.5 has to stay
        // equal to the size zeichneFeld() uses for small labels. Only entries declared Art::oben
        // with a text are considered.
        if (b.art == Art::oben && !b.text.isEmpty() && x < bis && x + breiteVon(b.text, 5.5) > von)
            return true;
    }
    return false;
}

// A group heading stands just above its first field, and above the small labels of that row.
void ueberschrift(QPainter &p, const StandardPosition &pos, const QString &text)
{
    const double x = pos.x * W;
    // A small label has its baseline 1.5 pt above the row and is 5.5 pt in size, so it reaches up
    // to about 7 pt. A heading over such a label therefore sits 11 pt above the row, and otherwise
    // 4 pt. For y = 0.5 that gives a baseline of 409.9 or 416.9.
    const double grundlinie = pos.y * H - (kleinesLabelDarueber(pos, x, x + breiteVon(text, 8, true)) ? 11 : 4);
    schreibe(p, x, grundlinie, text, 8, true);
}

// Draws one field in one of three shapes, tested in a fixed order: signature or stamp by key, tick
// box by width, and a text line for the rest. The image test comes first so that the width does
// not matter for those keys. A heading is drawn ahead of all three and so works with each shape.
void zeichneFeld(QPainter &p, const StandardPosition &pos)
{
    const QString schluessel = QString::fromLatin1(pos.schluessel);
    const Beschriftung b = beschriftungen().value(schluessel);
    const QString label = b.text;
    const double x = pos.x * W;
    const double y = pos.y * H;
    const double breite = pos.breite * W;

    if (!b.ueberschrift.isEmpty())
        ueberschrift(p, pos, b.ueberschrift);

    if (istBild(schluessel)) {
        // Signature and stamp: the image stands on the bottom edge of a box groesse × 5 high.
        const double hoehe = pos.groesse * 5;
        p.setPen(QPen(Qt::black, 0.6));
        if (schluessel.endsWith(QLatin1String("stempel"))) {
            p.setPen(QPen(hellgrau, 0.6, Qt::DashLine));
            p.drawRect(QRectF(x, y, breite, hoehe));
        } else {
            p.drawLine(QPointF(x, y + hoehe), QPointF(x + breite, y + hoehe));
        }
        // The caption goes below the box, which leaves the area above free for the image. With a
        // type size of 10 the box is 50 pt high and the caption's baseline lies 58 pt below the
        // field's top.
        schreibe(p, x, y + hoehe + 8, label, 6.5, false, grau);
        return;
    }

    if (istHaken(pos)) {
        // The tick is a bold "X" one point larger than the type size, set at the field's corner:
        // the box is drawn around where it lands.
        const double seite = pos.groesse;
        p.setPen(QPen(Qt::black, 0.6));
        p.drawRect(QRectF(x - 1.2, y + 1.2, seite, seite));
        // Labels of boxes run to the right, so the room ends 4 pt before the next field on the
        // row, or 4 pt before the margin.
        const double rechts = rechteGrenze(pos) - 4;
        const double groesse = label.startsWith(QLatin1String("1. ")) || label.startsWith(QLatin1String("2. "))
                || label.startsWith(QLatin1String("3. "))
            ? 8.5
            : 8;
        // Fixed before the shrinking starts, so a numbered clause stays bold even when its size
        // drops to 8 or below.
        const bool fett = groesse > 8;
        double g = groesse;
        // Shrinks in quarter points until the label fits, but not below 5.5 pt. At that size it is
        // written whatever its width, since boxes have no fallback position for their label.
        while (g > 5.5 && x + seite + 5 + breiteVon(label, g, fett) > rechts)
            g -= 0.25;
        schreibe(p, x + seite + 5, y + seite - 0.5, label, g, fett);
        // The measured width is subtracted to put the question left of the box, with a gap of 8 pt
        // from its edge at x − 1.2.
        if (!b.frage.isEmpty())
            schreibe(p, x - 1.2 - 8 - breiteVon(b.frage, 8), y + seite - 0.5, b.frage, 8);
        return;
    }

    // A text field: the value's baseline lies about 7 pt below the box's top; the line under it.
    const double linie = y + pos.groesse + 2;
    p.setPen(QPen(hellgrau, 0.5));
    p.drawLine(QPointF(x, linie), QPointF(x + breite, linie));
    if (label.isEmpty())
        return;
    const double grenze = linkeGrenze(pos);
    Art art = b.art;
    if (art == Art::links || art == Art::zeile) {
        // Line numbers start at 7 pt and other labels at 8 pt, and both may shrink to 6 pt to stay
        // in front of the line. The 4 pt are the gap between label and line.
        double g = art == Art::zeile ? 7 : 8;
        while (g > 6 && x - 4 - breiteVon(label, g) < grenze)
            g -= 0.25;
        // Has to be tested again, because the loop also stops at 6 pt without a fit. In that case
        // the label changes to Art::oben and is written above the line, where it no longer depends
        // on the room to the left.
        if (x - 4 - breiteVon(label, g) >= grenze) {
            schreibe(p, x - 4 - breiteVon(label, g), y + pos.groesse - 1, label, g, false, art == Art::zeile ? grau : Qt::black);
            return;
        }
        art = Art::oben;
    }
    schreibe(p, x, y - 1.5, label, 5.5, false, grau);
}

// Section headings and explanations that carry no value, per page: (page, y fraction, text).
struct Ueberschrift {
    int seite;
    double y;
    const char *text;
    double groesse;
};

// The order of entries does not matter, as seite() scans the whole table for each page. Sizes from
// 9 upwards are set bold. The y values are baselines independent of standardPositionen, so after
// moving fields they have to be checked by hand: 0.245 is 206.3 pt from the top.
const Ueberschrift ueberschriften[] = {
    {3, 0.245, "Daten des Torflügels", 9},
    // Between the second line of the fitting and the small labels of the spring tension.
    {3, 0.5105, "Torsionsfedern (nur Sectionaltore)", 9},
    {3, 0.775, "Antrieb", 9},
    {4, 0.175, "Zubehör und Befehlsgeber", 9},
    {4, 0.365, "Schutz gegen Quetsch- und Scherstellen", 9},
    {5, 0.155, "Die Toranlage wurde dem Betreiber übergeben. Zutreffendes ist angekreuzt.", 8},
    {5, 0.700, "Wird nachgetragen, sobald der Probelauf nach Ziffer 2 stattgefunden hat.", 7.5},
    {7, 0.170, "Durchschlag für den Monteur", 8},
    {6, 0.175, "Jede Prüfung wird mit Datum, Prüfer und Firma eingetragen. Weitere Prüfungen folgen auf Folgeblättern.", 7.5},
    {11, 0.555, "Die Toranlage wurde nach den geltenden Normen errichtet und geprüft.", 8},
    {11, 0.575, "Die Bestätigung gibt die Firma ab, die die Anlage montiert hat.", 8},
    {11, 0.830, "Nur bei einem Antrieb auf einem Tor eines anderen Herstellers:", 8},
};

const char *titel(int seite)
{
    switch (seite) {
    case 1: return "Prüfbuch";
    case 2: return "Hinweise zur Führung des Prüfbuchs";
    case 3: return "Daten der Anlage";
    case 4: return "Steuerung, Zubehör und Schließkanten";
    case 5: return "Abnahme- und Übergabeprotokoll";
    case 6: return "Wiederkehrende Prüfungen";
    case 7: return "Abnahme- und Übergabeprotokoll (Durchschlag)";
    case 8: return "Skizzen (1)";
    case 9: return "Skizzen (2)";
    case 10: return "Hinweise zur Prüfung";
    case 11: return "Bestätigung der Konformität";
    default: return "Notizen";
    }
}

void kopfUndFuss(QPainter &p, int seite)
{
    // The cover has no header, since deckblatt() sets its own large title, but it does get the
    // footer and its sheet number.
    if (seite != 1) {
        schreibe(p, rand, 52, QString::fromUtf8(titel(seite)), 14, true);
        p.setPen(QPen(Qt::black, 1.2));
        p.drawLine(QPointF(rand, 60), QPointF(W - rand, 60));
    }
    p.setPen(QPen(hellgrau, 0.5));
    p.drawLine(QPointF(rand, H - 36), QPointF(W - rand, H - 36));
    schreibe(p, rand, H - 26, QStringLiteral("Prüfbuch für kraftbetätigte Tore · Formularvorlage Ostrel"), 6.5, false, grau);
    const QString nummer = QStringLiteral("Blatt %1 von %2").arg(seite).arg(seitenZahl);
    schreibe(p, W - rand - breiteVon(nummer, 6.5), H - 26, nummer, 6.5, false, grau);
}

void deckblatt(QPainter &p)
{
    p.setPen(QPen(Qt::black, 2));
    // The frame runs from 90 to 240 pt, and the three baselines below, at 150, 180 and 212, have
    // to stay inside it.
    p.drawRect(QRectF(rand, 90, W - 2 * rand, 150));
    schreibe(p, rand + 24, 150, QStringLiteral("Prüfbuch"), 34, true);
    schreibe(p, rand + 24, 180, QStringLiteral("für kraftbetätigte Tore"), 16);
    schreibe(p, rand + 24, 212, QStringLiteral("Abnahme, Übergabe und wiederkehrende Prüfungen"), 10, false, grau);
    schreibe(p, rand, 0.375 * H, QStringLiteral("Aufstellungsort der Anlage"), 9, true);
    absatz(p, rand, 0.56 * H, W - 2 * rand,
           QStringLiteral("Dieses Prüfbuch bleibt beim Betreiber der Anlage. Es begleitet das Tor über seine ganze "
                          "Nutzungsdauer und wird bei jeder Prüfung und jeder Änderung fortgeschrieben."),
           9);
}

void hinweise(QPainter &p, int seite)
{
    // Every page other than 2 gets the second set of texts, so seite() may call this for pages 2
    // and 10 only.
    const QStringList texte = seite == 2
        ? QStringList{
              QStringLiteral("Das Prüfbuch hält fest, wie die Anlage beschaffen ist, wie sie übergeben wurde und wann sie "
                             "geprüft wurde. Es wird vom Betreiber aufbewahrt und bei jeder Prüfung vorgelegt."),
              QStringLiteral("Die Daten der Anlage trägt der Monteur bei der Montage ein. Spätere Änderungen an Steuerung, "
                             "Zubehör oder Schließkantensicherung werden auf Blatt 4 nachgetragen."),
              QStringLiteral("Das Abnahme- und Übergabeprotokoll wird zweifach ausgefüllt: Blatt 5 bleibt im Prüfbuch, "
                             "Blatt 7 erhält der Monteur."),
              QStringLiteral("Jede wiederkehrende Prüfung wird auf Blatt 6 mit Datum, Namen des Prüfers und Firma "
                             "eingetragen, ebenso die Beseitigung festgestellter Mängel.")}
        : QStringList{
              QStringLiteral("Kraftbetätigte Tore sind vor der ersten Inbetriebnahme und danach in regelmäßigen Abständen, "
                             "mindestens einmal jährlich, durch einen Sachkundigen zu prüfen."),
              QStringLiteral("Geprüft werden unter anderem die Befestigung und der Zustand des Torflügels, die Federn und "
                             "Seile, der Antrieb, die Steuerung und alle Einrichtungen zur Sicherung der Schließkanten."),
              QStringLiteral("Festgestellte Mängel sind dem Betreiber mitzuteilen und im Prüfbuch zu vermerken. Bis zu "
                             "ihrer Beseitigung darf das Tor nur betrieben werden, wenn keine Gefahr von ihm ausgeht.")};
    double y = 96;
    // Each paragraph starts 8 pt below where the previous one ended, so a longer text pushes the
    // rest down. Two lines starting at 96 put the next paragraph at 96 + 2 × 12.825 + 8 = 129.65.
    // Nothing here breaks onto a new page.
    for (const QString &t : texte)
        y = absatz(p, rand, y, W - 2 * rand, t, 9.5) + 8;
}

void kariert(QPainter &p)
{
    // 5 mm squares, every second line a little darker.
    const double schritt = 72.0 / 25.4 * 5;
    const QRectF feld(rand, 76, W - 2 * rand, H - 76 - 48);
    int i = 0;
    // The step of about 14.17 pt is added up repeatedly, and the 0.01 keeps rounding errors from
    // dropping a line that falls exactly on the edge. Even counts take the darker grey, so the
    // first line is dark.
    for (double x = feld.left(); x <= feld.right() + 0.01; x += schritt, ++i) {
        p.setPen(QPen(i % 2 ? rasterGrau : hellgrau, 0.4));
        p.drawLine(QPointF(x, feld.top()), QPointF(x, feld.bottom()));
    }
    // Starting again at 0 makes the topmost horizontal line dark as well, matching the left edge.
    i = 0;
    for (double y = feld.top(); y <= feld.bottom() + 0.01; y += schritt, ++i) {
        p.setPen(QPen(i % 2 ? rasterGrau : hellgrau, 0.4));
        p.drawLine(QPointF(feld.left(), y), QPointF(feld.right(), y));
    }
}

void notizen(QPainter &p)
{
    p.setPen(QPen(hellgrau, 0.5));
    // Gives 31 lines, from 100 to 760 pt; the next one at 782 would pass the limit of 781.89 and
    // come too close to the footer.
    for (double y = 100; y < H - 60; y += 22)
        p.drawLine(QPointF(rand, y), QPointF(W - rand, y));
}

// Draws one complete page, with the fields last so that they lie on top of the rest. Pages without
// a fixed body, such as 3 to 5, consist only of header, footer, headings and fields. A position
// whose page number lies outside the loop in main() is never drawn.
void seite(QPainter &p, int n)
{
    kopfUndFuss(p, n);
    if (n == 1)
        deckblatt(p);
    else if (n == 2 || n == 10)
        hinweise(p, n);
    else if (n == 8 || n == 9)
        kariert(p);
    else if (n == 12)
        notizen(p);
    for (const Ueberschrift &u : ueberschriften) {
        if (u.seite == n)
            schreibe(p, rand, u.y * H, QString::fromUtf8(u.text), u.groesse, u.groesse >= 9);
    }
    if (n == 6) {
        // The two inspection blocks, each framed.
        p.setPen(QPen(Qt::black, 0.8));
        // The first frame ends at 0.515 of the height and the second begins at 0.52, which leaves
        // a gap of about 4.2 pt between them.
        p.drawRect(QRectF(rand, 0.195 * H, W - 2 * rand, 0.32 * H));
        p.drawRect(QRectF(rand, 0.52 * H, W - 2 * rand, 0.285 * H));
    }
    for (const StandardPosition &pos : standardPositionen) {
        if (pos.seite == n)
            zeichneFeld(p, pos);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before any font is created or measured, because Qt's font system depends on it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: vorlage_erzeugen ZIEL.pdf\n");
        return 2;
    }
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    // Page size, margins and resolution are set before the painter starts on the writer, as they
    // shape the first page. Without margins the origin is the corner of the paper, so page
    // fractions refer to the whole sheet, and at 72 dpi one unit is one point.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Prüfbuch – Formularvorlage"));
    writer.setCreator(QStringLiteral("Ostrel vorlage_erzeugen"));
    QPainter p(&writer);
    p.setRenderHint(QPainter::Antialiasing);
    // QPdfWriter's A4 is 595 × 842 at 72 dpi; scale so that fractions of the page land exactly.
    const QRect flaeche = p.viewport();
    // Set once for all pages, as the painter keeps its transform across newPage().
    p.scale(flaeche.width() / W, flaeche.height() / H);
    for (int n = 1; n <= seitenZahl; ++n) {
        // The painter has already opened the first page, so calling newPage() for it as well would
        // leave a blank sheet in front.
        if (n > 1)
            writer.newPage();
        seite(p, n);
    }
    // Ending the painter completes the PDF while the writer still exists.
    p.end();
    return 0;
}
