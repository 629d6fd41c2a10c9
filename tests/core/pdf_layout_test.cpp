/*
 * Checks the layout from character widths up to numbered pages. Measured widths decide the font
 * size and the line breaks, these give a text its height, and heights decide how rows and pages
 * are filled. What is painted goes to a recording canvas instead of a PDF, so the tests compare
 * texts, positions and frames as plain values. Coordinates run downwards from the top, and a
 * baseline is the top of its line plus an offset from the font. Page tests first fill the document
 * and then draw it, because footers need the final number of pages.
 */
#include "qt_ausgabe.h"

#include "pdf/kasten.h"
#include "pdf/schrift.h"
#include "pdf/seitensatz.h"
#include "pdf/tabelle.h"
#include "pdf/text_lauf.h"
#include "pdf/zeile.h"

#include <gtest/gtest.h>

using namespace ostrel::pdf;

namespace {

// Records what the layout paints, in the layout's own coordinates.
struct Protokoll : Leinwand {
    struct Text {
        double x, grundlinie;
        QString text;
        TextStil stil;
    };
    // Kept in painting order. The page tests rely on this when they take the first text as the top
    // of a page and the last as its footer.
    std::vector<Text> texte;
    std::vector<Rechteck> rahmenListe;
    // Counts how often clipping was switched on. The page tests read it as the sign that something
    // did not fit its area.
    int beschnitten = 0;

    void text(double x, double grundlinie, const QString &t, const TextStil &stil) override
    {
        texte.push_back({x, grundlinie, t, stil});
    }
    // Lines, like fills and images below, are dropped because no test here looks at them.
    void linie(double, double, double, double, const Strich &) override {}
    void rahmen(const Rechteck &r, const Strich &) override { rahmenListe.push_back(r); }
    void flaeche(const Rechteck &, Farbe) override {}
    void bild(const Rechteck &, const PdfBild &) override {}
    void beschneiden(const Rechteck &) override { ++beschnitten; }
    void aufheben() override {}

    QStringList alleTexte() const
    {
        QStringList liste;
        for (const Text &t : texte)
            liste << t.text;
        return liste;
    }
};

const TextStil neun{9, false, schwarz};

TEST(Schrift, MisstMitDenMetrikenDerStandardschrift)
{
    // Helvetica's widths: H 722, a 556, l 222, o 556; ä 556, ß 611; Helvetica-Bold: H 722, a 556, l 278, o 611.
    EXPECT_NEAR(schrift::breite(u"Hallo", 10, false), (722 + 556 + 222 + 222 + 556) / 100.0, 1e-9);
    // The widths are thousandths of the font size, so at 10 pt the sum is divided by 100: 2445
    // becomes 24.45 points. The bold face has its own widths for l and o, so measuring with the
    // wrong face would show.
    EXPECT_NEAR(schrift::breite(u"Hallo", 10, true), (722 + 556 + 278 + 278 + 611) / 100.0, 1e-9);
    EXPECT_NEAR(schrift::breite(u"äß", 1000, false), 556 + 611, 1e-9);
    EXPECT_NEAR(schrift::zeilenhoehe(10), 9.25, 1e-9);
    // The baseline is measured from the top of the line, not from its bottom.
    EXPECT_NEAR(schrift::grundlinie(10), 7.18, 1e-9);
}

TEST(Einpassung, ZuBreiteWerteWerdenKleinerGesetztUndErstBeiSechsPunktUmbrochen)
{
    const QString firma = QStringLiteral("Tormeister Bauelemente GmbH");
    const QString nummer = QStringLiteral("4711-0815-ABCD-2024-XYZ");
    // The widths of the cases are fractions of this one, so the expected sizes follow by
    // proportion from 9 pt.
    const double firmaBreite = schrift::breite(firma, neun);
    struct Fall {
        const char *name;
        QString text;
        double breite;
        double groesse; // expected size
        int zeilen;     // expected number of lines
    };
    // Width grows in proportion to the size. At 96 % of the width 9 pt would shrink to 8.64, which
    // is expected as 8.6, in tenths of a point. At 6/9 it comes to exactly 6 pt and must still
    // stay on one line, so the lower limit itself is allowed. An empty text keeps its full size
    // and yields one empty line, not none.
    const Fall faelle[] = {
        {"passt in eigener Größe", firma, firmaBreite + 0.001, 9, 1},
        {"passt knapp nicht", firma, firmaBreite * 0.96, 8.6, 1},
        {"ein Drittel kleiner", firma, firmaBreite * 6 / 9, 6, 1},
        {"zu breit auch in 6 pt, Umbruch am Leerzeichen", firma, 70, 6, 2},
        {"ein Wort ohne Leerzeichen bricht zwischen Zeichen", nummer, 45, 6, 2},
        {"leer", QString(), 10, 9, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const Einpassung e = einpassen(f.text, f.breite, neun);
        EXPECT_DOUBLE_EQ(e.groesse, f.groesse);
        ASSERT_EQ(e.zeilen.size(), f.zeilen) << e.zeilen.join(u'|').toStdString();
        const TextStil gesetzt{e.groesse, false, schwarz};
        for (const QString &z : e.zeilen)
            EXPECT_LE(schrift::breite(z, gesetzt), f.breite + 0.01) << z.toStdString();
        // Nothing is lost: the lines are the text, broken at a blank or between characters.
        const QString zusammen = e.zeilen.join(QString());
        // A break at a blank swallows the blank, while a break inside a word swallows nothing. No
        // case has more than two lines, so there is at most one break and one of the two joins
        // must restore the text.
        EXPECT_TRUE(zusammen == f.text || e.zeilen.join(u' ') == f.text) << zusammen.toStdString();
        // The one-line size is that of the fitting, and none where only wrapping helps.
        const std::optional<double> einzeilig = einzeiligeGroesse(f.text, f.breite, neun);
        // A single line means both functions must agree on the size. The assertion comes first
        // because reading an empty optional is undefined.
        if (f.zeilen == 1) {
            ASSERT_TRUE(einzeilig);
            EXPECT_DOUBLE_EQ(*einzeilig, f.groesse);
        } else {
            EXPECT_FALSE(einzeilig);
        }
    }
}

TEST(TextLauf, EinzeiligWirdEingepasstUmbrechendFolgtDerBreite)
{
    const QString satz = QStringLiteral("Lichtschranke unten links verschmutzt");
    const double ganz = schrift::breite(satz, neun);

    // Without the wrapping flag a line break in the text becomes a blank, so the run starts out as
    // one line.
    TextLauf einzeilig(satz + QStringLiteral("\nzweite Zeile"), neun);
    EXPECT_EQ(einzeilig.text(), satz + QStringLiteral(" zweite Zeile"));
    EXPECT_DOUBLE_EQ(einzeilig.hoehe(1000), schrift::zeilenhoehe(9));
    // Set smaller, it keeps the height and the baseline of a line of its own size.
    const double enger = schrift::breite(einzeilig.text(), neun) * 0.8;
    // Four fifths of the needed width asks for about 7.2 pt, which is above the 6 pt limit, so the
    // run shrinks without wrapping.
    EXPECT_LT(einzeilig.groesse(enger), 9);
    EXPECT_DOUBLE_EQ(einzeilig.hoehe(enger), schrift::zeilenhoehe(9));
    Protokoll kleiner;
    einzeilig.zeichne(kleiner, {0, 20, enger, einzeilig.hoehe(enger)});
    ASSERT_EQ(kleiner.texte.size(), 1u);
    EXPECT_EQ(kleiner.texte[0].text, einzeilig.text());
    // The offset is that of 9 pt although the text is set smaller. Neighbours in the same row
    // therefore share a baseline whether or not one of them had to shrink.
    EXPECT_NEAR(kleiner.texte[0].grundlinie, 20 + schrift::grundlinie(9), 1e-9);
    // Half as wide would need 4.5 pt: it wraps at 6 pt and the run grows by its lines.
    const QStringList gebrochen = einzeilig.zeilen(ganz / 2);
    ASSERT_GE(gebrochen.size(), 2);
    EXPECT_EQ(gebrochen.join(u' '), einzeilig.text());
    EXPECT_DOUBLE_EQ(einzeilig.hoehe(ganz / 2), double(gebrochen.size()) * schrift::zeilenhoehe(6));
    Protokoll umbrochen;
    einzeilig.zeichne(umbrochen, {0, 0, ganz / 2, einzeilig.hoehe(ganz / 2)});
    // Each line is painted by its own call, with the same breaks that the measuring reported. If
    // the two differed, the height reserved for the run would be wrong.
    ASSERT_EQ(umbrochen.alleTexte(), gebrochen);
    EXPECT_DOUBLE_EQ(umbrochen.texte.back().stil.groesse, 6);

    // With the flag set the size stays at 9 pt and line breaks in the text are kept.
    TextLauf umbrechend(satz + QStringLiteral("\n\nEnde"), neun, Lage::anfang, true);
    const QStringList zeilen = umbrechend.zeilen(schrift::breite(u"Lichtschranke unten", neun));
    // The sentence takes two lines, the empty paragraph keeps a line of its own and the last word
    // takes the fourth, which gives the height checked next.
    EXPECT_EQ(zeilen,
              (QStringList{QStringLiteral("Lichtschranke unten"), QStringLiteral("links verschmutzt"), QString(),
                           QStringLiteral("Ende")}));
    EXPECT_DOUBLE_EQ(umbrechend.hoehe(schrift::breite(u"Lichtschranke unten", neun)), 4 * schrift::zeilenhoehe(9));

    // A word wider than the line is broken between characters, nothing is lost.
    TextLauf wort(QStringLiteral("Donaudampfschifffahrtsgesellschaft"), neun, Lage::anfang, true);
    EXPECT_EQ(wort.zeilen(40).join(QString()), QStringLiteral("Donaudampfschifffahrtsgesellschaft"));
    EXPECT_GT(wort.zeilen(40).size(), 2);
}

TEST(TextLauf, ZuNiedrigerBereichZeigtDassEsWeitergeht)
{
    const ElementPtr lang = absatz(QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn"), neun);
    const double breite = schrift::breite(u"eins zwei", neun) + 1;
    Protokoll p;
    // The area is two lines high, but at this width the text needs more.
    lang->zeichne(p, {0, 0, breite, 2 * schrift::zeilenhoehe(9)});
    ASSERT_EQ(p.texte.size(), 2u);
    EXPECT_EQ(p.texte[0].text, QStringLiteral("eins zwei"));
    EXPECT_TRUE(p.texte[1].text.endsWith(QStringLiteral("...")));
    // The dots count towards the width, so the last visible line has to give up text until both
    // fit.
    EXPECT_LE(schrift::breite(p.texte[1].text, neun), breite);
}

TEST(TextLauf, RechtsbuendigEndetAnDerRechtenKante)
{
    Protokoll p;
    text(QStringLiteral("380"), neun, Lage::ende)->zeichne(p, {100, 50, 58, 11});
    ASSERT_EQ(p.texte.size(), 1u);
    // The area starts at 100 and is 58 wide, so the text must end at 158.
    EXPECT_NEAR(p.texte[0].x + schrift::breite(u"380", neun), 158, 1e-9);
    EXPECT_NEAR(p.texte[0].grundlinie, 50 + schrift::grundlinie(9), 1e-9);
}

TEST(Zeile, FesteKinderNehmenIhreBreiteFlexibleTeilenDenRest)
{
    const ElementPtr feld = kasten(nullptr, {.breite = 58});
    Zeile z({flexibel(text(QStringLiteral("a"), neun), 1), fest(feld), flexibel(text(QStringLiteral("b"), neun), 3)},
            Lage::mitte);
    // The fixed child takes its 58 first. The remaining 200 are shared 1 to 3, giving 50 and 150.
    const std::vector<double> b = z.breiten(258);
    EXPECT_DOUBLE_EQ(b[1], 58);
    EXPECT_DOUBLE_EQ(b[0], 50);
    EXPECT_DOUBLE_EQ(b[2], 150);
}

TEST(Tabelle, SpaltenFolgenDenVerhaeltnissenUndZellenFuellenIhreZeile)
{
    Tabelle t({4.2, 2.2, 1.4, 1.4}, {}, TabellenLinien{});
    // The numbers are shares, not points. They add up to 9.2, so the first column gets 4.2/9.2 of
    // the width, about 235.2 points.
    const std::vector<double> b = t.spaltenBreiten(515.28);
    EXPECT_NEAR(b[0], 515.28 * 4.2 / 9.2, 1e-9);
    EXPECT_NEAR(b[3], 515.28 * 1.4 / 9.2, 1e-9);

    // The lower cell is stretched to the row's height: its frame is as high as the taller cell.
    const ElementPtr hoch = kasten(nullptr, {.hoehe = 30});
    // Only this cell has a frame and the table draws none, so the single recorded frame must be
    // its own.
    const ElementPtr niedrig = kasten(nullptr, {.rahmen = Rahmen::ringsum({0.6, schwarz}), .hoehe = 10});
    Tabelle zeile({1, 1}, {{{hoch, niedrig}}}, TabellenLinien{});
    Protokoll p;
    zeile.zeichne(p, {0, 0, 200, zeile.hoehe(200)});
    ASSERT_EQ(p.rahmenListe.size(), 1u);
    EXPECT_DOUBLE_EQ(p.rahmenListe[0].hoehe, 30);
    // Two equal columns share 200 points, so the second starts at 100.
    EXPECT_DOUBLE_EQ(p.rahmenListe[0].x, 100);
}

// The height is fixed whatever the text needs, so page breaks can be worked out by hand. The name
// shows on which page the block landed.
ElementPtr block(double hoehe, const QString &name)
{
    return kasten(text(name, neun), {.hoehe = hoehe});
}

// The name is captured by copy because the callback runs later, when the pages are drawn.
Fusszeile fuss(const QString &name)
{
    return [name](int seite, int seiten) {
        return text(QStringLiteral("%1 Seite %2 von %3").arg(name).arg(seite).arg(seiten), neun);
    };
}

TEST(Seitensatz, BloeckeFliessenAufNeueSeitenUndFusszeilenZaehlenUeberDieGanzeDatei)
{
    Seitensatz satz;
    // The room for blocks is the page without its margins and without the one line kept for the
    // footer.
    const double platz = satz.format().hoehe - satz.format().rand.senkrecht() - schrift::zeilenhoehe(9);
    // Two blocks of 49 % fill the first page; the gap after them does not fit and is not carried
    // to the top of the second page, where the third block starts.
    const std::vector<ElementPtr> erste{block(platz * 0.49, QStringLiteral("A")), luecke(5),
                                        block(platz * 0.49, QStringLiteral("B")), luecke(20),
                                        block(platz * 0.49, QStringLiteral("C"))};
    EXPECT_EQ(satz.seitenFuer(erste, fuss(QStringLiteral("eins"))), 2);
    // Counting the pages must not add any, so a caller can ask first and fill afterwards.
    EXPECT_TRUE(satz.seiten().empty());
    EXPECT_EQ(satz.fliessen(erste, fuss(QStringLiteral("eins"))), 2);
    // The second page is only about half full, yet this block gets a page of its own.
    satz.seite(block(10, QStringLiteral("D")), fuss(QStringLiteral("zwei")));

    ASSERT_EQ(satz.seiten().size(), 3u);
    // The footer is not part of the content, so the third block is the only entry.
    EXPECT_EQ(satz.seiten()[1].inhalt.size(), 1u);
    EXPECT_DOUBLE_EQ(satz.seiten()[1].inhalt[0].bereich.y, satz.format().rand.oben);

    std::vector<Protokoll> seiten(3);
    // Page numbers start at 1 and the recorders at 0. The list has its full size before drawing,
    // since the returned references must stay valid.
    satz.zeichne([&](int n) -> Leinwand & { return seiten[std::size_t(n - 1)]; });
    // The first footer already says 3, although the last page was added after its blocks.
    EXPECT_EQ(seiten[0].alleTexte(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("eins Seite 1 von 3")}));
    EXPECT_EQ(seiten[1].alleTexte(), (QStringList{QStringLiteral("C"), QStringLiteral("eins Seite 2 von 3")}));
    EXPECT_EQ(seiten[2].alleTexte(), (QStringList{QStringLiteral("D"), QStringLiteral("zwei Seite 3 von 3")}));
    // The footer sits on the bottom margin.
    EXPECT_NEAR(seiten[2].texte.back().grundlinie,
                satz.format().hoehe - satz.format().rand.unten - schrift::zeilenhoehe(9) + schrift::grundlinie(9), 1e-9);
}

TEST(Seitensatz, LangeTabellenWerdenZwischenZeilenGeteiltMitWiederholtemKopf)
{
    std::vector<TabellenZeile> zeilen{{{text(QStringLiteral("Kopf"), neun)}}};
    for (int i = 1; i <= 120; ++i)
        zeilen.push_back({{kasten(text(QStringLiteral("Zeile %1").arg(i), neun), {.innen = Innen::alle(4)})}});
    Seitensatz satz;
    // The final 1 marks the first row as the heading to repeat.
    const int seiten = satz.fliessen({tabelle({1}, zeilen, TabellenLinien::alle({0.5, schwarz}), 1)}, fuss(QStringLiteral("x")));
    // A row is one line plus 4 points above and below, about 16.3 points. 120 of them need roughly
    // 1960 points.
    EXPECT_GE(seiten, 3);

    std::vector<Protokoll> gemalt(static_cast<std::size_t>(seiten));
    satz.zeichne([&](int n) -> Leinwand & { return gemalt[std::size_t(n - 1)]; });
    QStringList alle;
    for (const Protokoll &p : gemalt) {
        EXPECT_EQ(p.texte.front().text, QStringLiteral("Kopf"));
        // No clipping means that every break fell between two rows.
        EXPECT_EQ(p.beschnitten, 0);
        for (const Protokoll::Text &t : p.texte) {
            // Skips the repeated headings and the footers, so the count below covers the numbered
            // rows alone. A row lost or painted twice at a page break would change it.
            if (t.text.startsWith(QLatin1String("Zeile")))
                alle << t.text;
        }
    }
    ASSERT_EQ(alle.size(), 120);
    EXPECT_EQ(alle.last(), QStringLiteral("Zeile 120"));
}

TEST(Seitensatz, EinBlockHoeherAlsEineSeiteWirdBeschnittenStattVerloren)
{
    Seitensatz satz;
    EXPECT_EQ(
        satz.fliessen({block(2000, QStringLiteral("riesig")), block(10, QStringLiteral("danach"))}, fuss(QStringLiteral("x"))),
        2);
    std::vector<Protokoll> gemalt(2);
    satz.zeichne([&](int n) -> Leinwand & { return gemalt[std::size_t(n - 1)]; });
    // The block that is too high stays on the first page and is cut there once, and the next block
    // moves on to a new page. Without this rule a block that fits nowhere could never be placed.
    EXPECT_EQ(gemalt[0].beschnitten, 1);
    EXPECT_EQ(gemalt[1].texte.front().text, QStringLiteral("danach"));
}

} // namespace
