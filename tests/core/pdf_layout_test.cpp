/*
 * Tests the PDF layout from font metrics through text runs, rows and tables up to page breaking,
 * without producing a PDF. Elements are drawn onto a recording canvas, whose texts, frames and
 * clip calls are then compared with computed positions; y grows downwards from the top of the
 * page. For whole documents, fliessen() and seite() first collect pages, and zeichne() then
 * requests a canvas per page by its one-based number. Footers get the total across the collected
 * pages, so drawing has to come after the last page was added.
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
    std::vector<Text> texte;
    std::vector<Rechteck> rahmenListe;
    // Counts the calls that start clipping; ending it is not recorded.
    int beschnitten = 0;

    void text(double x, double grundlinie, const QString &t, const TextStil &stil) override { texte.push_back({x, grundlinie, t, stil}); }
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

// Style shared by the tests below, which is why their expected heights use zeilenhoehe(9).
const TextStil neun{9, false, schwarz};

TEST(Schrift, MisstMitDenMetrikenDerStandardschrift)
{
    // Helvetica's widths: H 722, a 556, l 222, o 556; ä 556, ß 611; Helvetica-Bold: H 722, a 556, l 278, o 611.
    EXPECT_NEAR(schrift::breite(u"Hallo", 10, false), (722 + 556 + 222 + 222 + 556) / 100.0, 1e-9);
    EXPECT_NEAR(schrift::breite(u"Hallo", 10, true), (722 + 556 + 278 + 278 + 611) / 100.0, 1e-9);
    // At size 1000 the width equals the metric units themselves, here 1167.
    EXPECT_NEAR(schrift::breite(u"äß", 1000, false), 556 + 611, 1e-9);
    // Line height is 0.925 and the baseline 0.718 of the font size; at size 9 that makes 8.325 and
    // 6.462.
    EXPECT_NEAR(schrift::zeilenhoehe(10), 9.25, 1e-9);
    EXPECT_NEAR(schrift::grundlinie(10), 7.18, 1e-9);
}

TEST(TextLauf, EinzeiligWirdAbgeschnittenUmbrechendFolgtDerBreite)
{
    const QString satz = QStringLiteral("Lichtschranke unten links verschmutzt");
    const double ganz = schrift::breite(satz, neun);

    // In single-line mode a line break becomes a blank, so the second line is joined on and not
    // dropped.
    TextLauf einzeilig(satz + QStringLiteral("\nzweite Zeile"), neun);
    EXPECT_EQ(einzeilig.text(), satz + QStringLiteral(" zweite Zeile"));
    // At half the width the text is cut to a plain beginning of the sentence, with no dots added.
    const QStringList gekappt = einzeilig.zeilen(ganz / 2);
    ASSERT_EQ(gekappt.size(), 1);
    EXPECT_TRUE(satz.startsWith(gekappt.first()));
    EXPECT_LE(schrift::breite(gekappt.first(), neun), ganz / 2);
    // Even a width of 10 leaves the height at one line, because this run never wraps.
    EXPECT_DOUBLE_EQ(einzeilig.hoehe(10), schrift::zeilenhoehe(9));

    TextLauf umbrechend(satz + QStringLiteral("\n\nEnde"), neun, Lage::anfang, true);
    // The width is exactly that of the first two words, so a line that just fits must not be
    // broken. The double line break yields an empty line, which counts towards the height: four
    // lines in all.
    const QStringList zeilen = umbrechend.zeilen(schrift::breite(u"Lichtschranke unten", neun));
    EXPECT_EQ(zeilen, (QStringList{QStringLiteral("Lichtschranke unten"), QStringLiteral("links verschmutzt"), QString(),
                                   QStringLiteral("Ende")}));
    EXPECT_DOUBLE_EQ(umbrechend.hoehe(schrift::breite(u"Lichtschranke unten", neun)), 4 * schrift::zeilenhoehe(9));

    // A word wider than the line is broken between characters, nothing is lost.
    TextLauf wort(QStringLiteral("Donaudampfschifffahrtsgesellschaft"), neun, Lage::anfang, true);
    // The pieces are joined with nothing between them, so a hyphen added at a break would fail
    // here too.
    EXPECT_EQ(wort.zeilen(40).join(QString()), QStringLiteral("Donaudampfschifffahrtsgesellschaft"));
    EXPECT_GT(wort.zeilen(40).size(), 2);
}

TEST(TextLauf, ZuNiedrigerBereichZeigtDassEsWeitergeht)
{
    const ElementPtr lang = absatz(QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn"), neun);
    const double breite = schrift::breite(u"eins zwei", neun) + 1;
    Protokoll p;
    // Ten words at about two per line need more than the two lines this height allows. The second
    // line therefore ends in dots, and those have to fit within the width as well.
    lang->zeichne(p, {0, 0, breite, 2 * schrift::zeilenhoehe(9)});
    ASSERT_EQ(p.texte.size(), 2u);
    EXPECT_EQ(p.texte[0].text, QStringLiteral("eins zwei"));
    EXPECT_TRUE(p.texte[1].text.endsWith(QStringLiteral("...")));
    EXPECT_LE(schrift::breite(p.texte[1].text, neun), breite);
}

TEST(TextLauf, RechtsbuendigEndetAnDerRechtenKante)
{
    Protokoll p;
    // The area starts at 100 and is 58 wide, so the right edge lies at 158. It is taller than one
    // line; the text stays at the top, with its baseline at 50 + 6.462.
    text(QStringLiteral("380"), neun, Lage::ende)->zeichne(p, {100, 50, 58, 11});
    ASSERT_EQ(p.texte.size(), 1u);
    EXPECT_NEAR(p.texte[0].x + schrift::breite(u"380", neun), 158, 1e-9);
    EXPECT_NEAR(p.texte[0].grundlinie, 50 + schrift::grundlinie(9), 1e-9);
}

TEST(Zeile, FesteKinderNehmenIhreBreiteFlexibleTeilenDenRest)
{
    const ElementPtr feld = kasten(nullptr, {.breite = 58});
    Zeile z({flexibel(text(QStringLiteral("a"), neun), 1), fest(feld), flexibel(text(QStringLiteral("b"), neun), 3)}, Lage::mitte);
    // The fixed child takes 58 of 258; the remaining 200 are shared 1 to 3, giving 50 and 150.
    const std::vector<double> b = z.breiten(258);
    EXPECT_DOUBLE_EQ(b[1], 58);
    EXPECT_DOUBLE_EQ(b[0], 50);
    EXPECT_DOUBLE_EQ(b[2], 150);
}

TEST(Tabelle, SpaltenFolgenDenVerhaeltnissenUndZellenFuellenIhreZeile)
{
    // The ratios add up to 9.2 and need not be normalised: the first column gets 4.2/9.2 of
    // 515.28, about 235.24.
    Tabelle t({4.2, 2.2, 1.4, 1.4}, {}, TabellenLinien{});
    const std::vector<double> b = t.spaltenBreiten(515.28);
    EXPECT_NEAR(b[0], 515.28 * 4.2 / 9.2, 1e-9);
    EXPECT_NEAR(b[3], 515.28 * 1.4 / 9.2, 1e-9);

    // The lower cell is stretched to the row's height: its frame is as high as the taller cell.
    const ElementPtr hoch = kasten(nullptr, {.hoehe = 30});
    const ElementPtr niedrig = kasten(nullptr, {.rahmen = Rahmen::ringsum({0.6, schwarz}), .hoehe = 10});
    Tabelle zeile({1, 1}, {{{hoch, niedrig}}}, TabellenLinien{});
    Protokoll p;
    // The row's height comes from its tallest cell, 30, and is handed back as the area to draw
    // into.
    zeile.zeichne(p, {0, 0, 200, zeile.hoehe(200)});
    // Only the lower cell has a frame, so the single recorded one is its own. It starts at 100,
    // the second of two equal columns across 200.
    ASSERT_EQ(p.rahmenListe.size(), 1u);
    EXPECT_DOUBLE_EQ(p.rahmenListe[0].hoehe, 30);
    EXPECT_DOUBLE_EQ(p.rahmenListe[0].x, 100);
}

// A box of fixed height whose text identifies it in the recording.
ElementPtr block(double hoehe, const QString &name)
{
    return kasten(text(name, neun), {.hoehe = hoehe});
}

// Builds the function that supplies a page's footer. The name is captured by value because the
// function outlives this call.
Fusszeile fuss(const QString &name)
{
    return [name](int seite, int seiten) { return text(QStringLiteral("%1 Seite %2 von %3").arg(name).arg(seite).arg(seiten), neun); };
}

TEST(Seitensatz, BloeckeFliessenAufNeueSeitenUndFusszeilenZaehlenUeberDieGanzeDatei)
{
    Seitensatz satz;
    // Height left for content once both margins and the footer line are taken off.
    const double platz = satz.format().hoehe - satz.format().rand.senkrecht() - schrift::zeilenhoehe(9);
    // Two blocks of 49 % fill the first page; the gap after them does not fit and is not carried
    // to the top of the second page, where the third block starts.
    const std::vector<ElementPtr> erste{block(platz * 0.49, QStringLiteral("A")), luecke(5), block(platz * 0.49, QStringLiteral("B")),
                                        luecke(20), block(platz * 0.49, QStringLiteral("C"))};
    // Only counts the pages; the next line confirms that nothing was added.
    EXPECT_EQ(satz.seitenFuer(erste, fuss(QStringLiteral("eins"))), 2);
    EXPECT_TRUE(satz.seiten().empty());
    EXPECT_EQ(satz.fliessen(erste, fuss(QStringLiteral("eins"))), 2);
    // Starts a page of its own, although ten points would still fit below block C.
    satz.seite(block(10, QStringLiteral("D")), fuss(QStringLiteral("zwei")));

    ASSERT_EQ(satz.seiten().size(), 3u);
    EXPECT_EQ(satz.seiten()[1].inhalt.size(), 1u);
    EXPECT_DOUBLE_EQ(satz.seiten()[1].inhalt[0].bereich.y, satz.format().rand.oben);

    std::vector<Protokoll> seiten(3);
    // Page numbers start at 1, vector indexes at 0. The vector has its full size beforehand, so
    // the references handed out stay valid.
    satz.zeichne([&](int n) -> Leinwand & { return seiten[std::size_t(n - 1)]; });
    // The total is 3 although this flow made only two pages, and the footer is drawn after the
    // content.
    EXPECT_EQ(seiten[0].alleTexte(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("eins Seite 1 von 3")}));
    EXPECT_EQ(seiten[1].alleTexte(), (QStringList{QStringLiteral("C"), QStringLiteral("eins Seite 2 von 3")}));
    EXPECT_EQ(seiten[2].alleTexte(), (QStringList{QStringLiteral("D"), QStringLiteral("zwei Seite 3 von 3")}));
    // The footer sits on the bottom margin.
    EXPECT_NEAR(seiten[2].texte.back().grundlinie,
                satz.format().hoehe - satz.format().rand.unten - schrift::zeilenhoehe(9) + schrift::grundlinie(9), 1e-9);
}

TEST(Seitensatz, LangeTabellenWerdenZwischenZeilenGeteiltMitWiederholtemKopf)
{
    // The first row is the header. The 120 rows after it are one line plus padding of 4 above and
    // below, about 16.3 points, so together they need some 1960 points and several pages.
    std::vector<TabellenZeile> zeilen{{{text(QStringLiteral("Kopf"), neun)}}};
    for (int i = 1; i <= 120; ++i)
        zeilen.push_back({{kasten(text(QStringLiteral("Zeile %1").arg(i), neun), {.innen = Innen::alle(4)})}});
    Seitensatz satz;
    // The last argument is the number of leading rows repeated on top of the pages that follow.
    const int seiten = satz.fliessen({tabelle({1}, zeilen, TabellenLinien::alle({0.5, schwarz}), 1)}, fuss(QStringLiteral("x")));
    EXPECT_GE(seiten, 3);

    std::vector<Protokoll> gemalt(static_cast<std::size_t>(seiten));
    satz.zeichne([&](int n) -> Leinwand & { return gemalt[std::size_t(n - 1)]; });
    QStringList alle;
    for (const Protokoll &p : gemalt) {
        EXPECT_EQ(p.texte.front().text, QStringLiteral("Kopf"));
        // No clipping means that a row which does not fit moves to the next page whole.
        EXPECT_EQ(p.beschnitten, 0);
        for (const Protokoll::Text &t : p.texte) {
            // Leaves out header and footer, so exactly the 120 body rows remain if none is lost or
            // drawn twice.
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
    // The 2000-point block takes the first page for itself and is clipped there; what follows
    // starts on a new page.
    EXPECT_EQ(satz.fliessen({block(2000, QStringLiteral("riesig")), block(10, QStringLiteral("danach"))}, fuss(QStringLiteral("x"))), 2);
    std::vector<Protokoll> gemalt(2);
    satz.zeichne([&](int n) -> Leinwand & { return gemalt[std::size_t(n - 1)]; });
    EXPECT_EQ(gemalt[0].beschnitten, 1);
    EXPECT_EQ(gemalt[1].texte.front().text, QStringLiteral("danach"));
}

} // namespace
