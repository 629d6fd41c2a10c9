/*
 * Sets text runs into a given width, either on one line that shrinks before it wraps, or as a
 * paragraph wrapped at its own size. The constructor cleans the text once, and everything later
 * works on that cleaned copy. Height, lines, size and painting all go through one cached fitting
 * for the width asked for, so what was measured is what gets painted at that width. Only painting
 * looks at the height of the area, and it shortens a copy of the lines when they do not all fit.
 */
#include "text_lauf.h"

#include "pdf/pdf_text.h"

#include <algorithm>
#include <cmath>

namespace ostrel::pdf {

namespace {

// Room for rounding: a text measured exactly as wide as its cell must not be cut.
constexpr double toleranz = 0.01;

// Tabs become blanks, other control characters have no glyph and are dropped; line breaks stay
// for wrapping runs and become blanks in single-line ones.
QString bereinigt(const QString &roh, bool zeilenBehalten)
{
    const QString sicher = latin1Sicher(roh);
    QString ergebnis;
    ergebnis.reserve(sicher.size());
    for (qsizetype i = 0; i < sicher.size(); ++i) {
        const QChar c = sicher.at(i);
        // The pair \r\n is one line break: the \r is skipped and the \n that follows makes the
        // break.
        if (c == u'\r' && i + 1 < sicher.size() && sicher.at(i + 1) == u'\n')
            continue;
        if (c == u'\n' || c == u'\r')
            ergebnis.append(zeilenBehalten ? QChar(u'\n') : QChar(u' '));
        else if (c == u'\t')
            ergebnis.append(u' ');
        else if (schrift::druckbar(c))
            ergebnis.append(c);
    }
    return ergebnis;
}

// Greedy wrapping of one paragraph; a word wider than the line is broken between characters.
void umbrechen(QStringView absatz, double breite, const TextStil &stil, QStringList &zeilen)
{
    // The blank is measured once and added by hand, so a line's width grows without measuring the
    // whole line again.
    const double leer = schrift::breite(u" ", stil);
    QString zeile;
    double zeilenBreite = 0;
    auto abschliessen = [&] {
        zeilen << zeile;
        zeile.clear();
        zeilenBreite = 0;
    };
    const auto woerter = absatz.split(u' ', Qt::SkipEmptyParts);
    for (QStringView wort : woerter) {
        double wortBreite = schrift::breite(wort, stil);
        if (!zeile.isEmpty() && zeilenBreite + leer + wortBreite <= breite + toleranz) {
            zeile += u' ';
            zeile += wort;
            zeilenBreite += leer + wortBreite;
            continue;
        }
        if (!zeile.isEmpty())
            abschliessen();
        // Cuts off full lines until the remainder fits; that remainder opens a line which later
        // words may join. Since n starts at 1, each pass takes at least one character, so even a
        // width below a single character cannot loop forever.
        while (wortBreite > breite + toleranz && wort.size() > 1) {
            qsizetype n = 1;
            double teil = schrift::breite(wort.first(1), stil);
            while (n < wort.size()) {
                const double weiter = teil + schrift::breite(wort.sliced(n, 1), stil);
                if (weiter > breite + toleranz)
                    break;
                teil = weiter;
                ++n;
            }
            zeilen << wort.first(n).toString();
            wort = wort.sliced(n);
            wortBreite = schrift::breite(wort, stil);
        }
        zeile = wort.toString();
        zeilenBreite = wortBreite;
    }
    // Writes out the last line. For a paragraph without words this is an empty line, which keeps
    // blank lines in the text.
    abschliessen();
}

// Greedy wrapping of a text with line breaks.
QStringList umbrochen(QStringView text, double breite, const TextStil &stil)
{
    QStringList zeilen;
    for (QStringView absatz : text.split(u'\n'))
        umbrechen(absatz, breite, stil, zeilen);
    return zeilen;
}

} // namespace

// A text 60 wide at size 9 that has to fit 50 gets 9 * 50 / 60 = 7.5. Rounding goes down, since
// rounding up could make it too wide again; the 1e-6 keeps a result such as 74.9999999 from losing
// a whole tenth.
std::optional<double> einzeiligeGroesse(QStringView text, double breite, const TextStil &stil)
{
    const double eigene = schrift::breite(text, stil);
    if (eigene <= breite + toleranz)
        return stil.groesse;
    // Widths grow in proportion to the size; tenths of a point keep the sizes tidy in the file.
    const double passend = std::floor(stil.groesse * breite / eigene * 10 + 1e-6) / 10;
    if (passend < kleinsteGroesse)
        return std::nullopt;
    return passend;
}

Einpassung einpassen(const QString &text, double breite, const TextStil &stil)
{
    if (const std::optional<double> groesse = einzeiligeGroesse(text, breite, stil))
        return {*groesse, {text}};
    TextStil klein = stil;
    // The minimum keeps a style already below kleinsteGroesse at its own size instead of enlarging
    // it.
    klein.groesse = std::min(stil.groesse, kleinsteGroesse);
    return {klein.groesse, umbrochen(text, breite, klein)};
}

QString kuerzen(const QString &text, double breite, const TextStil &stil, bool auslassung)
{
    if (schrift::breite(text, stil) <= breite + toleranz)
        return text;
    const QString punkte = QStringLiteral("...");
    // The width of the dots is set aside first, so that the shortened text still has room for
    // them.
    const double rest = auslassung ? breite - schrift::breite(punkte, stil) : breite;
    double summe = 0;
    qsizetype n = 0;
    while (n < text.size()) {
        const double weiter = summe + schrift::breite(QStringView(text).sliced(n, 1), stil);
        if (weiter > rest + toleranz)
            break;
        summe = weiter;
        ++n;
    }
    QString kurz = text.first(n);
    if (auslassung) {
        // Blanks before the cut are dropped so that the dots follow the last word directly.
        while (kurz.endsWith(u' '))
            kurz.chop(1);
        kurz += punkte;
    }
    return kurz;
}

TextLauf::TextLauf(const QString &text, TextStil stil, Lage ausrichtung, bool umbrechen)
    : m_text(bereinigt(text, umbrechen)), m_stil(stil), m_ausrichtung(ausrichtung), m_umbrechen(umbrechen)
{}

// The cache holds one width only and is compared exactly. The returned reference points into it,
// so a call with another width changes what an earlier reference shows. The initial -1 makes the
// first call with a real width measure.
const Einpassung &TextLauf::satz(double breite) const
{
    if (breite != m_gemesseneBreite) {
        m_gemessen =
            m_umbrechen ? Einpassung{m_stil.groesse, umbrochen(m_text, breite, m_stil)} : einpassen(m_text, breite, m_stil);
        m_gemesseneBreite = breite;
    }
    return m_gemessen;
}

QStringList TextLauf::zeilen(double breite) const
{
    return satz(breite).zeilen;
}

double TextLauf::groesse(double breite) const
{
    return satz(breite).groesse;
}

// The natural width before any wrapping or shrinking, which for a wrapping run is its longest
// paragraph, capped at what is available.
double TextLauf::breite(double verfuegbar) const
{
    double breitest = 0;
    if (m_umbrechen) {
        for (QStringView absatz : QStringView(m_text).split(u'\n'))
            breitest = std::max(breitest, schrift::breite(absatz, m_stil));
    } else {
        breitest = schrift::breite(m_text, m_stil);
    }
    return std::min(breitest, verfuegbar);
}

// A value of size 9 shrunk to 6 on one line still takes 0.925 * 9 = 8.325 points; wrapped into two
// lines at 6 it takes 2 * 5.55 = 11.1.
double TextLauf::hoehe(double breite) const
{
    const Einpassung &s = satz(breite);
    return std::max(schrift::zeilenhoehe(m_stil.groesse), double(s.zeilen.size()) * schrift::zeilenhoehe(s.groesse));
}

void TextLauf::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    const Einpassung &s = satz(bereich.breite);
    TextStil stil = m_stil;
    stil.groesse = s.groesse;
    // A copy, because the list may be shortened below while the cached lines must stay complete
    // for later calls.
    QStringList liste = s.zeilen;
    const double zeilenhoehe = schrift::zeilenhoehe(stil.groesse);
    // At least one line shows, even in an area that is a hair too low.
    const qsizetype passend = std::max<qsizetype>(1, qsizetype(std::floor((bereich.hoehe + 0.5) / zeilenhoehe)));
    // With room for two of three lines, the second gets \" ...\" appended. If that is too wide,
    // kuerzen cuts the line further back and puts the dots on again.
    if (liste.size() > passend) {
        liste.resize(passend);
        liste.last() = kuerzen(liste.last() + QStringLiteral(" ..."), bereich.breite, stil, true);
    }
    // One line set smaller stands on the baseline of its own size.
    double y = bereich.y + (liste.size() == 1 ? schrift::grundlinie(m_stil.groesse) : schrift::grundlinie(stil.groesse));
    for (const QString &zeile : liste) {
        // An empty line paints nothing but still moves y down by one line.
        if (!zeile.isEmpty()) {
            const double w = schrift::breite(zeile, stil);
            leinwand.text(bereich.x + versatz(m_ausrichtung, bereich.breite, w), y, zeile, stil);
        }
        y += zeilenhoehe;
    }
}

ElementPtr text(const QString &text, TextStil stil, Lage ausrichtung)
{
    return std::make_shared<TextLauf>(text, stil, ausrichtung, false);
}

ElementPtr absatz(const QString &text, TextStil stil, Lage ausrichtung)
{
    return std::make_shared<TextLauf>(text, stil, ausrichtung, true);
}

} // namespace ostrel::pdf
