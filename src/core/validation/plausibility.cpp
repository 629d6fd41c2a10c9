/*
 * Checks the values read from a nameplate against each other and against usual formats and ranges,
 * and attaches German notes to the fields that look wrong. The values themselves stay as they were
 * read. pruefe() runs a fixed series of rules; each reads the unchanged extraction and puts its
 * findings into one shared list, grouped by field key. At the end the collected notes are added to
 * copies of the fields. A rule says nothing about a field that has no value, so a missing reading
 * is not reported here.
 */
#include "plausibility.h"

#include "util/dateiname.h"
#include "util/geordnete_map.h"
#include "util/leerraum.h"

#include <QDate>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace ostrel::Plausibility {

namespace {

using Hinweise = std::vector<std::pair<QString, QStringList>>;

// Keeps one entry per key and adds further notes to its list. pruefe() looks up each key once and
// relies on finding all its notes together.
void fuegeHinzu(Hinweise &hinweise, const QString &key, const QString &hinweis)
{
    for (auto &[k, liste] : hinweise) {
        if (k == key) {
            liste << hinweis;
            return;
        }
    }
    hinweise.emplace_back(key, QStringList{hinweis});
}

// The effective value of a field; none if the field was not read.
std::optional<QString> wertVon(const NameplateExtraction &e, QStringView key)
{
    return e.has(key) ? e[key].effectiveValue() : std::nullopt;
}

// A field that was not read and a field for which asDouble() yields no number both come back
// empty, so the range rules pass over both.
std::optional<double> zahlVon(const NameplateExtraction &e, QStringView key)
{
    return e.has(key) ? e[key].asDouble() : std::nullopt;
}

// Rounded half away from zero as asInt does, but kept as a double so that an absurdly large
// reading still gets its range note instead of falling outside 64 bits.
std::optional<double> ganzeZahlVon(const NameplateExtraction &e, QStringView key)
{
    const std::optional<double> zahl = zahlVon(e, key);
    if (!zahl)
        return std::nullopt;
    // The range checks see the rounded value: 499.5 becomes 500 and still counts as a plausible
    // width.
    return std::round(*zahl);
}

// The 'f' format writes large numbers out in full instead of with an exponent. Callers pass values
// that are already rounded.
QString ganzzahlText(double wert)
{
    return QString::number(wert, 'f', 0);
}

// Shortest exact decimal form with a decimal point: 12 is "12.0", 9.7 stays "9.7".
QString kommazahlText(double wert)
{
    // Fixed notation has no exponent, so the buffer must hold all digits: the largest double has
    // 309 before the point, and very small ones need somewhat more than 320 characters.
    char puffer[400];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed);
    QString text = QString::fromLatin1(puffer, fehler == std::errc() ? ende - puffer : 0);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

// Joins the ASCII digits across whatever stands between them: "12-34 5" becomes "12345". A text
// without digits gives an empty string.
QString nurZiffern(const QString &text)
{
    QString ziffern;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ziffern += c;
    }
    return ziffern;
}

// A text of zeros alone becomes empty. leistungserklaerung() takes an empty reading as nothing to
// compare.
QString ohneFuehrendeNullen(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return text.mid(i);
}

QString ohneBlanks(QString text)
{
    return text.remove(u' ');
}

// The whole text must match; unlike "$", the anchor does not let a final line break through.
QRegularExpression ganz(const QString &muster, QRegularExpression::PatternOptions optionen = QRegularExpression::NoPatternOption)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(muster), optionen);
}

// Finds the pattern anywhere in the text; the whole text is tested only if the pattern was built
// with ganz().
bool passt(const QRegularExpression &muster, const QString &text)
{
    return muster.match(text).hasMatch();
}

// Digits, a hyphen, digits, the letter T, digits, with optional white space between.
const QRegularExpression &dopMuster()
{
    // Not anchored, so other text may stand before and after the number. "12-0013663929T0001" is
    // split into "12", "0013663929" and "0001"; leistungserklaerung() uses the second part as
    // order number and the third as door number.
    static const QRegularExpression muster = [] {
        const QString s = leerraum::klasse() + u'*';
        return QRegularExpression(QStringLiteral("(\\d+)") + s + u'-' + s + QStringLiteral("(\\d+)") + s + u'T' + s
                                      + QStringLiteral("(\\d+)"),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return muster;
}

// The order-number format is Hörmann's own: a plate that names another maker numbers its orders
// its own way. A plate without a maker read is taken for the form's maker. "Hormann" is how a
// reading without the umlaut spells it.
bool vonAnderemHersteller(const NameplateExtraction &e)
{
    const auto hersteller = wertVon(e, u"hersteller");
    if (!hersteller || hersteller->trimmed().isEmpty())
        return false;
    const QString name = umlauteAusschreiben(*hersteller).toLower();
    return !name.contains(u"hoermann") && !name.contains(u"hormann");
}

void auftragsnummern(const NameplateExtraction &e, Hinweise &h)
{
    if (vonAnderemHersteller(e))
        return;
    // Two digits, a hyphen and six to ten digits. No blanks are removed first, so "02 - 13663929"
    // gets the note too.
    static const QRegularExpression format = ganz(QStringLiteral("\\d{2}-\\d{6,10}"));
    for (const QString &key : {QStringLiteral("auftrags_nr_tor"), QStringLiteral("auftrags_nr_zarge")}) {
        const auto wert = wertVon(e, key);
        if (wert && !passt(format, *wert))
            fuegeHinzu(h, key, QStringLiteral("Ungewohntes Format. Hörmann-Auftragsnummern haben die Form \"02-13663929\"."));
    }
}

// The declaration of performance repeats the order number and the door number: a reading that
// disagrees with it has misread at least one digit.
void leistungserklaerung(const NameplateExtraction &e, Hinweise &h)
{
    const auto dop = wertVon(e, u"dop_nummer");
    if (!dop)
        return;
    const QRegularExpressionMatch treffer = dopMuster().match(*dop);
    if (!treffer.hasMatch())
        return;
    // Leading zeros are dropped on both sides of the comparison, so a number padded to a fixed
    // width still equals its short form.
    const QString a = ohneFuehrendeNullen(treffer.captured(2));
    const QString n = treffer.captured(3);

    if (const auto auftrag = wertVon(e, u"auftrags_nr_tor")) {
        const QStringList teile = auftrag->split(u'-');
        // Only the part after the last hyphen is compared: "02-0013663929" gives "13663929",
        // without the "02". A reading with no hyphen is taken whole.
        const QString g = ohneFuehrendeNullen(nurZiffern(teile.size() >= 2 ? teile.last() : *auftrag));
        if (!g.isEmpty() && g != a) {
            // Either number may be the misread one, so both fields get the same note.
            const QString hinweis = QStringLiteral("!Widerspruch zur Leistungserklärung: Die DoP enthält die "
                                                   "Auftragsnummer %1, gelesen wurde %2. Mindestens eine der "
                                                   "beiden Zahlen ist falsch erkannt.")
                                        .arg(a, g);
            fuegeHinzu(h, QStringLiteral("auftrags_nr_tor"), hinweis);
            fuegeHinzu(h, QStringLiteral("dop_nummer"), hinweis);
        }
    }
    if (const auto torNr = wertVon(e, u"tor_nr")) {
        // The zeros are removed for the comparison alone, so "1" and "0001" agree. The note shows
        // both numbers as they were read.
        const QString t = ohneFuehrendeNullen(nurZiffern(*torNr));
        if (!t.isEmpty() && t != ohneFuehrendeNullen(n))
            fuegeHinzu(h, QStringLiteral("tor_nr"),
                       QStringLiteral("!Widerspruch zur Leistungserklärung: Die DoP nennt Tor-Nr. %1, gelesen "
                                      "wurde %2.")
                           .arg(n, *torNr));
    }
}

void federn(const NameplateExtraction &e, Hinweise &h)
{
    const auto links = wertVon(e, u"feder_links");
    const auto rechts = wertVon(e, u"feder_rechts");
    // Either letter is accepted on both sides. "R222" in the left field therefore passes the
    // format test and is caught by the test of the first letter further down; "R2" there gets both
    // notes.
    static const QRegularExpression muster = ganz(QStringLiteral("[LR]\\d{2,4}"), QRegularExpression::CaseInsensitiveOption);
    // Blanks inside the code do not count: "L 217" is as good as "L217".
    const auto ueblich = [](const QString &wert) { return passt(muster, ohneBlanks(wert)); };
    if (links && !ueblich(*links))
        fuegeHinzu(h, QStringLiteral("feder_links"),
                   QStringLiteral("Federkennung weicht vom üblichen Muster ab (z. B. \"L217\")."));
    if (rechts && !ueblich(*rechts))
        fuegeHinzu(h, QStringLiteral("feder_rechts"),
                   QStringLiteral("Federkennung weicht vom üblichen Muster ab (z. B. \"R222\")."));
    if (links && links->toUpper().startsWith(u'R'))
        fuegeHinzu(h, QStringLiteral("feder_links"),
                   QStringLiteral("Kennung beginnt mit R, steht aber im Feld \"links\". Vertauscht?"));
    if (rechts && rechts->toUpper().startsWith(u'L'))
        fuegeHinzu(h, QStringLiteral("feder_rechts"),
                   QStringLiteral("Kennung beginnt mit L, steht aber im Feld \"rechts\". Vertauscht?"));
}

void federspannung(const NameplateExtraction &e, Hinweise &h)
{
    const auto min = zahlVon(e, u"federspannung_min");
    const auto max = zahlVon(e, u"federspannung_max");
    const auto bereich = [&h](const QString &key, const std::optional<double> &zahl) {
        // Zero is outside the range and 30 is inside. Written as a negated range, the test also
        // reports a value that is not a number, for which every comparison is false.
        if (zahl && !(*zahl > 0 && *zahl <= 30))
            fuegeHinzu(h, key, QStringLiteral("!Wert außerhalb des sinnvollen Bereichs (0 bis 30 Umdrehungen)."));
    };
    bereich(QStringLiteral("federspannung_min"), min);
    bereich(QStringLiteral("federspannung_max"), max);
    // Equal values are fine. This test does not depend on the range test, so a field can get both
    // notes.
    if (min && max && *min > *max) {
        const QString hinweis = QStringLiteral("!Minimum (%1) ist größer als Maximum (%2). Vermutlich vertauscht.")
                                    .arg(kommazahlText(*min), kommazahlText(*max));
        fuegeHinzu(h, QStringLiteral("federspannung_min"), hinweis);
        fuegeHinzu(h, QStringLiteral("federspannung_max"), hinweis);
    }
}

void abmessungen(const NameplateExtraction &e, Hinweise &h)
{
    // Both limits are still plausible. A width of 250, which would be 2500 mm if it was read in
    // cm, is reported with that question. A key added here must also exist in NameplateFields,
    // because its label goes into the note.
    for (const QString &key : {QStringLiteral("breite_mm"), QStringLiteral("hoehe_mm")}) {
        const auto n = ganzeZahlVon(e, key);
        if (n && (*n < 500 || *n > 12000))
            fuegeHinzu(h, key,
                       QStringLiteral("!%1 von %2 mm liegt außerhalb des plausiblen Bereichs (500 bis 12000 mm). "
                                      "Steht der Wert vielleicht in cm?")
                           .arg(NameplateFields::finde(key)->label, ganzzahlText(*n)));
    }
}

void gewicht(const NameplateExtraction &e, Hinweise &h)
{
    const auto n = zahlVon(e, u"gewicht_kg");
    // Compared without rounding, unlike the dimensions: 14.9 kg is reported, 15 and 3000 are not.
    if (n && (*n < 15 || *n > 3000))
        fuegeHinzu(h, QStringLiteral("gewicht_kg"),
                   QStringLiteral("!Gewicht von %1 kg ist für ein Torblatt unplausibel.").arg(kommazahlText(*n)));
}

void baujahr(const NameplateExtraction &e, Hinweise &h, int aktuellesJahr)
{
    const auto n = ganzeZahlVon(e, u"baujahr");
    // The coming year is still accepted: with 2025 as the current year, 2026 passes and 2027 is
    // reported.
    const int spaetestens = aktuellesJahr + 1;
    if (n && (*n < 1960 || *n > spaetestens))
        fuegeHinzu(h, QStringLiteral("baujahr"),
                   QStringLiteral("!Baujahr %1 liegt außerhalb des plausiblen Bereichs (1960 bis %2).")
                       .arg(ganzzahlText(*n))
                       .arg(spaetestens));
}

void beschlag(const NameplateExtraction &e, Hinweise &h)
{
    const auto wert = wertVon(e, u"beschlagsart");
    // One to three letters and at most two digits, in either case and with blanks ignored: "l 1"
    // passes, "L123" gets the note.
    static const QRegularExpression kurzcode =
        ganz(QStringLiteral("[A-Z]{1,3}\\d{0,2}"), QRegularExpression::CaseInsensitiveOption);
    if (wert && !passt(kurzcode, ohneBlanks(*wert)))
        fuegeHinzu(h, QStringLiteral("beschlagsart"),
                   QStringLiteral("Ungewohnte Beschlagskennung. Üblich sind Kurzcodes wie \"L1\", \"L2\", \"N\", "
                                  "\"H\"."));
}

// A serial number equal to another number on the plate was most likely put there by guessing.
void nummernGleich(const NameplateExtraction &e, Hinweise &h)
{
    const auto serie = wertVon(e, u"serien_nr");
    if (!serie)
        return;
    const std::pair<const char16_t *, const char16_t *> vergleiche[] = {
        {u"produkt_nr", u"Produkt-Nr."}, {u"auftrags_nr_tor", u"Auftrags-Nr."}, {u"tor_nr", u"Tor-Nr."}};
    for (const auto &[key, label] : vergleiche) {
        const auto anderer = wertVon(e, key);
        // Compares the exact text, so "4711" and "04711" count as different. Each match adds its
        // own note, and the note goes to the serial number alone.
        if (anderer && *anderer == *serie)
            fuegeHinzu(h, QStringLiteral("serien_nr"),
                       QStringLiteral("!Identisch mit der %1. Diese Nummern haben unterschiedliche Bedeutung, die "
                                      "Serien-Nr. darf nur eingetragen werden, wenn das Schild ein so beschriftetes "
                                      "Feld führt.")
                           .arg(QString::fromUtf16(label)));
    }
}

} // namespace

// Takes the current year from the machine's local date. The other overload gets it as an argument,
// so its result does not depend on the clock.
NameplateExtraction pruefe(const NameplateExtraction &extraction)
{
    return pruefe(extraction, QDate::currentDate().year());
}

NameplateExtraction pruefe(const NameplateExtraction &extraction, int aktuellesJahr)
{
    Hinweise h;
    // The order of these calls is the order of the notes within a field: for the order number, the
    // format note comes before the contradiction with the declaration. Otherwise the rules are
    // independent, since none of them reads the notes of another.
    auftragsnummern(extraction, h);
    leistungserklaerung(extraction, h);
    federn(extraction, h);
    federspannung(extraction, h);
    abmessungen(extraction, h);
    gewicht(extraction, h);
    baujahr(extraction, h, aktuellesJahr);
    beschlag(extraction, h);
    nummernGleich(extraction, h);
    if (h.empty())
        return extraction;

    FeldMap felder = extraction.felder;
    // Works on a copy of the field map, so the caller's extraction stays unchanged. Notes that a
    // field already has come first and the new ones follow. Nothing here compares the two, so
    // checking a result again would add the same notes once more.
    for (auto &[key, feld] : felder) {
        if (const QStringList *neu = findeEintrag(h, key))
            feld = feld.copyWith({.notes = feld.notes + *neu});
    }
    return extraction.copyWith(std::move(felder));
}

} // namespace ostrel::Plausibility
