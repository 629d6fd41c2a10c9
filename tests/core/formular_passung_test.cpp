/*
 * Checks which values of a Pruefbuch the form cannot show in full, and that abgeschnitten names
 * them by dotted key in the order of the form. The helpers measure text against the actual field
 * widths, so the cases do not rest on fixed string lengths. The first test applies each change to
 * a fresh full example and judges it with the default positions. The second leaves the value alone
 * and narrows its field.
 */
#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"

#include "pdf/feld_positionen.h"
#include "pdf/formular_passung.h"
#include "pdf/schrift.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using namespace ostrel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr double seitenBreite = 595.28;

// The default width of a field in points.
double feldBreite(const char *schluessel)
{
    // breite is a fraction of the page width: 0.5 would give 297.64 pt. The key has to name a
    // known field, because the result is dereferenced unchecked.
    return FeldPositionen().of(QString::fromLatin1(schluessel))->breite * seitenBreite;
}

// Words repeated until the text is wider than `punkte` at `groesse`.
QString breiterAls(double punkte, double groesse)
{
    QString text = QStringLiteral("Tormeister");
    // Ends at the first text strictly wider than the limit, so it overshoots by less than one
    // added word unless the first word alone is already too wide.
    while (pdf::schrift::breite(text, groesse, false) <= punkte)
        text += QStringLiteral(" Bauelemente");
    return text;
}

// Too wide for the field at its own 9 pt, narrow enough for it at 6 pt.
QString nurKleinerPassend(const char *schluessel)
{
    const QString text = breiterAls(feldBreite(schluessel), 9);
    // In a narrow field the last word could overshoot so far that 6 pt does not help either. A
    // failure here points at the test text, not at abgeschnitten.
    EXPECT_LT(pdf::schrift::breite(text, 6, false), feldBreite(schluessel));
    return text;
}

QString auchKleinZuBreit(const char *schluessel)
{
    return breiterAls(feldBreite(schluessel), 6);
}

TEST(FormularPassung, NenntGenauDieWerteDieDasFormularNichtGanzZeigt)
{
    struct Fall {
        const char *name;
        std::function<void(Pruefbuch &)> aendern;
        QStringList erwartet;
    };
    // Trailing blanks are no loss, so "Kurz" plus 400 spaces expects no key. A field can print two
    // values: a long pruefer also pushes out the firmenbezeichnung behind it, and then both keys
    // are expected.
    const std::vector<Fall> faelle{
        {"das volle Beispiel passt", [](Pruefbuch &) {}, {}},
        {"kleiner gesetzt passt es noch", [](Pruefbuch &b) { b.betreiber = nurKleinerPassend("betreiber"); }, {}},
        {"auch in 6 pt zu breit",
         [](Pruefbuch &b) { b.anlage.bezeichnung = auchKleinZuBreit("bezeichnung"); },
         {u"anlage.bezeichnung"_s}},
        {"nur Leerzeichen laufen über", [](Pruefbuch &b) { b.betreiber = QStringLiteral("Kurz") + QString(400, u' '); }, {}},
        {"eine zweite Zeile druckt das Formular nicht",
         [](Pruefbuch &b) { b.betriebsort = QStringLiteral("Hafen\nTor 2"); },
         {u"betriebsort"_s}},
        {"die Auftragsnummer passt auf Seite 3, aber nicht in das schmalere Feld auf Seite 7",
         [](Pruefbuch &b) {
             b.anlage.auftragsNr = breiterAls(feldBreite("ab7_auftragsNr"), 6);
             // The field on page 3 takes this number even at 9 pt, so the expected key can only
             // come from the narrower one.
             EXPECT_LT(pdf::schrift::breite(b.anlage.auftragsNr, 9, false), feldBreite("auftragsNr"));
         },
         {u"anlage.auftrags_nr"_s}},
        {"Beschlagsart mit drei Zeilen",
         [](Pruefbuch &b) { b.anlage.beschlagsart = QStringLiteral("eins\nzwei\ndrei"); },
         {u"anlage.beschlagsart"_s}},
        {"Beschlagsart, zweite Zeile zu breit",
         [](Pruefbuch &b) { b.anlage.beschlagsart = QStringLiteral("eins\n") + auchKleinZuBreit("beschlagsart2"); },
         {u"anlage.beschlagsart"_s}},
        {"eine fünfte Feder hat kein Feld",
         [](Pruefbuch &b) {
             // All five entries are short. The last is expected, at index 4 counted from zero, for
             // want of a field and not for its width.
             b.anlage.torsionsfedern.federnVonLinksNachRechts = {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s};
         },
         {u"anlage.torsionsfedern.federn.4"_s}},
        {"eine Zeile der Änderungen zu breit",
         [](Pruefbuch &b) {
             // Field names count from 1 and keys from 0, so aenderung2 belongs to index 1.
             b.steuerung.aenderungen = {QString(), auchKleinZuBreit("aenderung2")};
         },
         {u"steuerung.aenderungen.1"_s}},
        {"zu lange Firma im Prüfnachweis: nur sie ist abgeschnitten",
         [](Pruefbuch &b) { b.pruefnachweise[0].firmenbezeichnung = auchKleinZuBreit("pn1_pruefer"); },
         {u"pruefnachweise.0.firmenbezeichnung"_s}},
        {"zu langer Prüfer verdrängt auch die Firma dahinter",
         [](Pruefbuch &b) { b.pruefnachweise[0].pruefer = auchKleinZuBreit("pn1_pruefer"); },
         {u"pruefnachweise.0.pruefer"_s, u"pruefnachweise.0.firmenbezeichnung"_s}},
        {"im zweiten Block, ohne Firma",
         [](Pruefbuch &b) { b.pruefnachweise[1].pruefer = auchKleinZuBreit("pn2_pruefer"); },
         {u"pruefnachweise.1.pruefer"_s}},
        {"Maßnahmen des dritten Prüfnachweises auf der Folgeseite",
         [](Pruefbuch &b) {
             Pruefnachweis dritter;
             // The fifth entry is short but has no row, so it is expected beside the one that is
             // too wide.
             dritter.massnahmen = {u"eins"_s, auchKleinZuBreit("pn1_m2"), u"drei"_s, u"vier"_s, u"fünf"_s};
             // The expected index 2 relies on the full example holding exactly two records.
             b.pruefnachweise.push_back(dritter);
         },
         {u"pruefnachweise.2.massnahmen.1"_s, u"pruefnachweise.2.massnahmen.4"_s}},
        {"Torhersteller und Typ teilen ein Feld",
         [](Pruefbuch &b) { b.konformitaet.fremdtorTyp = auchKleinZuBreit("kf_torhersteller"); },
         {u"konformitaet.fremdtor_typ"_s}},
        {"auf Seite 5 und 7 gedruckt, einmal genannt",
         [](Pruefbuch &b) { b.abnahme.sonstigerGrundText = auchKleinZuBreit("ab5_weilText"); },
         {u"abnahme.sonstiger_grund_text"_s}},
        {"Reihenfolge des Formulars",
         [](Pruefbuch &b) {
             // Set in another order than the expected list, which therefore cannot simply mirror
             // the order of the changes.
             b.konformitaet.firma = auchKleinZuBreit("kf_firma");
             b.betreiber = auchKleinZuBreit("betreiber");
             b.anlage.antrieb.typ = auchKleinZuBreit("antriebTyp");
         },
         {u"betreiber"_s, u"anlage.antrieb.typ"_s, u"konformitaet.firma"_s}},
    };
    const FeldPositionen standard;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        Pruefbuch b = vollesPruefbuch();
        f.aendern(b);
        EXPECT_EQ(FormularPassung::abgeschnitten(b, standard), f.erwartet);
    }
}

TEST(FormularPassung, FolgtDenVerschobenenPositionen)
{
    Pruefbuch b = vollesPruefbuch();
    b.betreiber = nurKleinerPassend("betreiber");
    FeldPositionen positionen;
    // The same value has to pass first, so that the later hit comes from the narrowing alone.
    EXPECT_TRUE(FormularPassung::abgeschnitten(b, positionen).isEmpty());
    // Narrowed to a third, the operator no longer fits even at the smallest size.
    positionen.setze(QStringLiteral("betreiber"), positionen.of(QStringLiteral("betreiber"))->copyWith({}, {}, 0.22));
    // 0.22 of the page width is about 131 pt.
    EXPECT_EQ(FormularPassung::abgeschnitten(b, positionen), QStringList{u"betreiber"_s});
}

} // namespace
