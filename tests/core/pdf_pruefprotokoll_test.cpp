/*
 * Builds inspection report PDFs and reads them back with the poppler and qpdf tools, so the
 * assertions rest on the pages, texts and images in the finished file. Data takes one of two ways:
 * komponiere gets a complete input whose image bytes the test supplies, while erzeugeSammlung gets
 * reports whose stored paths lead to files placed in the fixture's folder beforehand. Either way
 * the resulting bytes go into a PdfDatei, which the tools then open. Expected page counts follow
 * from one main sheet per report plus its extra-data sheets and attachment pages.
 */
#include "beispiel_dokumente.h"
#include "pdf_werkzeuge.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "pdf/pdf_schreiber.h"
#include "pdf/pruefprotokoll_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Draws a diagonal line on a transparent or white ground and returns it as PNG bytes; for 700 by
// 200 it runs from (10, 190) to (690, 10). The ground matters to the image counts: a transparent
// one brings a soft mask into the PDF, while the white sketch of the full report is listed without
// one.
QByteArray png(int breite, int hoehe, QColor farbe, bool durchsichtig)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32);
    bild.fill(durchsichtig ? Qt::transparent : Qt::white);
    QPainter maler(&bild);
    maler.setPen(QPen(farbe, 6));
    maler.drawLine(10, hoehe - 10, breite - 10, 10);
    // Painting has to be finished before the image is saved, so that the PNG holds the whole line.
    maler.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// A report with nothing to print beyond its main sheet.
Pruefprotokoll schlichtesProtokoll(const QString &id)
{
    Pruefprotokoll p{.id = id};
    p.betreiberName = QStringLiteral("Stadtwerke Münster");
    p.typ = QStringLiteral("ST 50");
    p.datum = Zeitpunkt::lokal(2025, 3, 5, 10, 0);
    return p;
}

// Reports go in as the JSON they give at this moment, so a change to a Pruefprotokoll after this
// call does not reach the PDF. Images other than the logo are not set here; tests that need them
// add them to the returned value. An empty list is accepted at this point and is rejected by
// komponiere.
PruefprotokollPdfEingabe eingabe(const std::vector<Pruefprotokoll> &protokolle)
{
    PruefprotokollPdfEingabe e;
    for (const Pruefprotokoll &p : protokolle)
        e.protokolle.push_back(p.toJson());
    e.logo = PruefprotokollPdf::logo();
    e.briefkopf = {QStringLiteral("OSTREL Montage Service"), QStringLiteral("Industriestraße 12 · 48155 Münster"),
                   QStringLiteral("Tel. 0251 123456 · info@ostrel-montage.de")};
    e.fusszeileLinks = QStringLiteral("Sicher durch jede Tür · www.ostrel-montage.de");
    return e;
}

// Returns what follows the fixed sentence on the same line, for example "2 + 2 Anl." or "1". It
// needs the layout text from textSeite, where the count stays on the row of its label. If the
// sentence is not found the result is a null string, which equals none of the expected counts.
QString anzahlNachUmfang(const QString &text)
{
    const QString marke = QStringLiteral("Prüfbericht besteht aus dieser Seite");
    const qsizetype i = text.indexOf(marke);
    return i < 0 ? QString() : text.mid(i + marke.size()).section(u'\n', 0, 0).simplified();
}

// Gives one entry per image drawn on the page, such as "image 400x300". The first two lines of the
// pdfimages list are the column heads and the rule below them, so they are skipped; columns 2, 3
// and 4 hold type, width and height. A soft mask has a row of its own, so a picture with
// transparency counts twice: a logo and three such pictures make 1 + 3 * 2 = 7.
QStringList bilderAufSeite(const PdfDatei &pdf, int seite)
{
    const QString n = QString::number(seite);
    const QString liste = werkzeug(QStringLiteral("pdfimages"),
                                   {QStringLiteral("-list"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf.pfad()})
                              .aus;
    QStringList arten;
    for (const QString &z : liste.split(u'\n').mid(2)) {
        const QStringList spalten = z.simplified().split(u' ');
        if (spalten.size() > 3)
            arten << spalten[2] + u' ' + spalten[3] + u'x' + spalten[4];
    }
    return arten;
}

// GoogleTest creates a new fixture object for each test, so each has a TestOrdner of its own.
// Files have to be placed in it before erzeugeSammlung runs.
class PruefprotokollPdfTest : public ::testing::Test {
protected:
    TestOrdner ordner;
};

// Two images are handed to erzeugeSammlung as bytes; the customer signature and both attachments
// come from the folder, so the file names used here have to match the paths stored in
// vollesProtokoll().
TEST_F(PruefprotokollPdfTest, VollesProtokollMitBildernBestehtAlleLeserpruefungen)
{
    const Pruefprotokoll p = vollesProtokoll();
    ordner.lege(QStringLiteral("fotos/lx3k9a2b1c/anlagen/unterschrift_kunde.png"), png(700, 200, QColor(10, 30, 90), true));
    ordner.lege(QStringLiteral("fotos/lx3k9a2b1c/anlagen/lx3k9b0001.png"), png(1400, 1000, Qt::black, false));
    ordner.lege(QStringLiteral("fotos/lx3k9a2b1c/anlagen/lx3k9b0002.png"), png(900, 1200, Qt::red, false));

    const QByteArray bytes =
        synchron(PruefprotokollPdf::erzeugeSammlung({p}, png(400, 300, Qt::blue, true), png(1400, 400, Qt::black, true)));
    const PdfDatei pdf(bytes);

    const Werkzeuglauf check = pdf.qpdfCheck();
    // qpdf ends with 3 when it has nothing but warnings, so 0 rules out warnings as well as
    // errors.
    EXPECT_EQ(check.ende, 0) << check.aus.toStdString();
    EXPECT_TRUE(check.aus.contains(QLatin1String("No syntax or stream encoding errors found")));

    // Only the two standard faces, WinAnsi, none embedded.
    const QStringList schriften = pdf.schriften().split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Stops the test when the count is off, since the next lines index both entries. The first
    // seven words of a pdffonts row are the name, the type in two words, the encoding, and the
    // columns for embedded, subset and Unicode map.
    ASSERT_EQ(schriften.size(), 2);
    EXPECT_EQ(schriften[0].simplified().section(u' ', 0, 6), QStringLiteral("Helvetica Type 1 WinAnsi no no no"));
    EXPECT_EQ(schriften[1].simplified().section(u' ', 0, 6), QStringLiteral("Helvetica-Bold Type 1 WinAnsi no no no"));

    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Title")), QStringLiteral("Prüfprotokoll Tor 12 · ISO 45"));
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Author")), QStringLiteral("OSTREL Montage Service"));

    // Main sheet, extra-data sheet, two attachment pages.
    ASSERT_EQ(pdf.seiten(), 4);
    // With white space folded, neighbouring cells of a row become one string, so an entry such as
    // "Auftrag-Nr.: A-2024/117 Tor-Nr. 12" also proves that the two cells follow one another in
    // this order.
    const QString haupt = gefaltet(pdf.textSeite(1));
    for (const char *erwartet : {"Prüfprotokoll für kraftbetätigte Tore und Türen",
                                 "Auftrag-Nr.: A-2024/117 Tor-Nr. 12",
                                 "Hersteller der Anlage Hörmann KG",
                                 "Name und Anschrift des Betreibers",
                                 "Müller Tore GmbH",
                                 "Hafenstraße 7",
                                 "48155 Münster",
                                 "Telefon: 0251 98765",
                                 "Flügelgewicht in kg",
                                 "Datum: 17.05.2024",
                                 "Antrieb: Hörmann",
                                 "Steuerspg. V: 24",
                                 "DIN 18650 Teil 1",
                                 "PrüfVO der Bundesländer.",
                                 "7. Bericht im Prüfbogen mit Hinweisen auf Defekte, soweit sie erkennbar sind",
                                 "Wartungs- / Funktionsprüfung",
                                 "3.2 Elektromagnetische Verriegelung",
                                 "erledigt",
                                 "Sicherheitsprüfung (Überprüfung der",
                                 "Kraft Messung Max. 400 N",
                                 "Dynamische Zeit (Max. 0,75s) in ms",
                                 "Akku erneuert Funkübertragung:",
                                 "Festgestellte Mängel:",
                                 "Feder links \"angerissen\"",
                                 "Beseitigte Mängel:",
                                 "Prüfplakette erhalten",
                                 "Prüfbericht besteht aus dieser Seite 2 + 2 Anl.",
                                 "Arbeiten durchgeführt von:",
                                 "Jonas Brenner",
                                 "Anna Müller",
                                 "Name in Druckbuchstaben Unterschrift",
                                 "Sicher durch jede Tür · www.ostrel-montage.de",
                                 "Müller Tore GmbH · Tor 12 · Seite 1 von 4",
                                 "Industriestraße 12 · 48155 Münster"})
        EXPECT_TRUE(haupt.contains(QString::fromUtf8(erwartet))) << erwartet;

    const QString zusatz = gefaltet(pdf.textSeite(2));
    EXPECT_TRUE(zusatz.contains(QStringLiteral("Zusatzdatenblatt zum Prüfprotokoll")));
    EXPECT_TRUE(zusatz.contains(QStringLiteral("Tor 12 · ISO 45 · Auftrag A-2024/117 · Müller Tore GmbH")));
    // Sorted by label: Achse, Größe, Zulassung.
    EXPECT_TRUE(zusatz.contains(QStringLiteral("Bezeichnung Wert Achse links Größe 2,5 m × 2 m Zulassung Z-55")))
        << zusatz.toStdString();
    EXPECT_TRUE(gefaltet(pdf.textSeite(3)).contains(QStringLiteral("Anlage 1: Skizze 17.05.2024")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(3)).contains(QStringLiteral("Lichtschranke unten links")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(4)).contains(QStringLiteral("Anlage 2: Mangel")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(4)).contains(QStringLiteral("Seite 4 von 4")));

    // Logo, fitter's signature, stamp and customer signature, each with its soft mask but the logo.
    EXPECT_EQ(bilderAufSeite(pdf, 1).size(), 7) << bilderAufSeite(pdf, 1).join(u',').toStdString();
    EXPECT_EQ(bilderAufSeite(pdf, 3).size(), 2); // logo, sketch
}

// Two numbers are kept apart here: the count printed on the main sheet names the attachments the
// report lists, while the PDF has pages only for those whose bytes are there. With three listed
// and two read, the sheet says "1 + 3 Anl." and the file has 1 + 2 = 3 pages. The extra-data sheet
// is made, and counted, only when the flag is set and there is data for it.
TEST_F(PruefprotokollPdfTest, UmfangZaehltDieSeitenDesBerichtsUndDieGelistetenAnlagen)
{
    struct Fall {
        const char *name;
        bool zusatzImPdf;
        bool zusatzGefuellt;
        int anlagen; // listed in the report
        int dateien; // of which an image was read
        // Pages of the report itself, followed by the listed attachments if it has any.
        const char *umfang;
        // Pages in the file: main sheet, extra-data sheet if one is made, and one page per image
        // read.
        int seiten;
    };
    const Fall faelle[] = {
        {"schlicht", false, true, 0, 0, "1", 1},
        {"Zusatzblatt", true, true, 0, 0, "2", 2},
        {"Zusatzblatt leer", true, false, 0, 0, "1", 1},
        {"Zusatz nicht ins PDF", false, true, 0, 0, "1", 1},
        {"eine Datei fehlt", false, false, 3, 2, "1 + 3 Anl.", 3},
        {"alles", true, true, 2, 2, "2 + 2 Anl.", 4},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
        p.zusatzangabenImPdf = f.zusatzImPdf;
        if (f.zusatzGefuellt)
            p.stammdatenZusatz = {{QStringLiteral("Seriennummer"), QStringLiteral("SN 1")}};
        // The report is added further down, once its attachments are on it, because toJson() gives
        // what the report holds at the time of the call. Until then the input has a logo,
        // letterhead and footer but no reports.
        PruefprotokollPdfEingabe e = eingabe({});
        // For three listed and two files the threshold is 3 - 2 = 1: a0 goes without bytes, a1 and
        // a2 get theirs under the keys "p1/a1" and "p1/a2".
        for (int i = 0; i < f.anlagen; ++i) {
            const QString id = QStringLiteral("a%1").arg(i);
            p.anlagen.push_back(
                AnlageDokument{.id = id, .art = AnlageArt::foto, .pfad = QStringLiteral("fotos/p1/anlagen/%1.png").arg(id)});
            // The first listed attachment is the one whose file is missing.
            if (i >= f.anlagen - f.dateien)
                e.anlagen[QStringLiteral("p1/") + id] = png(200, 150, Qt::black, false);
        }
        e.protokolle = {p.toJson()};
        const PdfDatei pdf(PruefprotokollPdf::komponiere(e));
        EXPECT_EQ(pdf.seiten(), f.seiten);
        EXPECT_EQ(anzahlNachUmfang(pdf.textSeite(1)), QString::fromUtf8(f.umfang));
        if (f.zusatzImPdf && f.zusatzGefuellt) {
            EXPECT_TRUE(pdf.textSeite(2).contains(QStringLiteral("Zusatzdatenblatt zum Prüfprotokoll")));
        }
        // Attachment pages are numbered by the pages made: no gap for the missing file.
        const QString alles = pdf.text();
        for (int n = 1; n <= f.dateien; ++n)
            EXPECT_TRUE(alles.contains(QStringLiteral("Anlage %1: Foto").arg(n)));
        // The number after the last page made must not turn up: with two images read there is no
        // "Anlage 3:", and with none there is no "Anlage 1:".
        EXPECT_FALSE(alles.contains(QStringLiteral("Anlage %1:").arg(f.dateien + 1)));
    }
}

// The middle report has an extra-data sheet, so the three reports take page 1, pages 2 to 3, and
// page 4. Page numbers and the total run through the whole file and do not start again with each
// report. The title takes its operator from the first report although the other two name a
// different one, and it counts reports, not pages.
TEST_F(PruefprotokollPdfTest, SammlungZaehltSeitenUeberDieGanzeDatei)
{
    std::vector<Pruefprotokoll> liste{schlichtesProtokoll(QStringLiteral("a")), schlichtesProtokoll(QStringLiteral("b")),
                                      schlichtesProtokoll(QStringLiteral("c"))};
    liste[0].betreiberName = QStringLiteral("Hafen AG");
    liste[0].torNr = QStringLiteral("1");
    liste[1].torNr = QStringLiteral("2");
    liste[1].zusatzangabenImPdf = true;
    liste[1].stammdatenZusatz = {{QStringLiteral("Feder"), QStringLiteral("links")}};
    liste[2].torNr = QStringLiteral("3b");

    const PdfDatei pdf(PruefprotokollPdf::komponiere(eingabe(liste)));
    ASSERT_EQ(pdf.seiten(), 4);
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Title")), QStringLiteral("Prüfprotokolle Hafen AG (3 Tore)"));
    // The footer names the report a page belongs to, so page 3 still shows door 2. A number such
    // as 2 gets the word "Tor" before it, while "3b" stands as it is.
    const QString erwartet[] = {
        QStringLiteral("Hafen AG · Tor 1 · Seite 1 von 4"), QStringLiteral("Stadtwerke Münster · Tor 2 · Seite 2 von 4"),
        QStringLiteral("Stadtwerke Münster · Tor 2 · Seite 3 von 4"), QStringLiteral("Stadtwerke Münster · 3b · Seite 4 von 4")};
    for (int s = 1; s <= 4; ++s)
        EXPECT_TRUE(gefaltet(pdf.textSeite(s)).contains(erwartet[s - 1])) << s;
    // Each report starts on a page of its own, with its own main sheet.
    EXPECT_TRUE(pdf.textSeite(4).contains(QStringLiteral("Prüfprotokoll für kraftbetätigte Tore und Türen")));
    // The label of the order number stays even when the number is empty, unlike the telephone
    // label, which goes with its value.
    EXPECT_TRUE(gefaltet(pdf.textSeite(4)).contains(QStringLiteral("Auftrag-Nr.: Tor-Nr. 3b")));
}

// Blanks alone count as empty for both fields. A door number that is left out takes its separator
// along, so the footer goes straight from the operator to the page count, and in the folded text
// the maker's label follows directly after 815.
TEST_F(PruefprotokollPdfTest, LeereTorNummerUndLeeresTelefonFallenWeg)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.torNr = QStringLiteral("   ");
    p.telefon = QStringLiteral("  ");
    p.auftragsNr = QStringLiteral("815");
    const PdfDatei pdf(PruefprotokollPdf::komponiere(eingabe({p})));
    const QString text = gefaltet(pdf.text());
    EXPECT_FALSE(text.contains(QStringLiteral("Tor-Nr.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Telefon:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stadtwerke Münster · Seite 1 von 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Auftrag-Nr.: 815 Hersteller")));
}

// Takes the text from a report field all the way to the page; the replacements one by one are the
// subject of the latin1Sicher test. The emoji is two UTF-16 units in the QString but has to come
// out as a single question mark.
TEST_F(PruefprotokollPdfTest, ZeichenAusserhalbVonLatin1WerdenLesbarErsetzt)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.beseitigteMaengel = QStringLiteral("Preis 250 € \u201Enetto\u201C\u2026 \U0001F44D");
    const PdfDatei pdf(PruefprotokollPdf::komponiere(eingabe({p})));
    EXPECT_TRUE(gefaltet(pdf.text()).contains(QStringLiteral("Preis 250 EUR \"netto\"... ?")));
}

// Bytes that are there but cannot be decoded are handled unlike missing ones: the attachment keeps
// its page and gets a note in place of the picture, which makes two pages with the main sheet.
// Stamp and signatures are dropped from the main sheet, so the logo is its one image.
TEST_F(PruefprotokollPdfTest, UnlesbareBilderBringenDieKompositionNichtZuFall)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.anlagen.push_back(AnlageDokument{.id = QStringLiteral("a1"), .art = AnlageArt::skizze, .pfad = QStringLiteral("x")});
    PruefprotokollPdfEingabe e = eingabe({p});
    // The key is the report id and the attachment id with a slash between them. The PNG signature
    // is intact and only what follows it is no image, so looking at the first bytes would not be
    // enough to reject it.
    e.anlagen[QStringLiteral("p1/a1")] = QByteArray("\x89PNG\r\n\x1a\n kaputt", 16);
    e.stempel = QByteArray("kein Bild");
    e.unterschrift = QByteArray();
    e.kundenUnterschriften[QStringLiteral("p1")] = QByteArray("\xff\xd8\xff\xe0 abgeschnitten", 18);
    const PdfDatei pdf(PruefprotokollPdf::komponiere(e));
    EXPECT_EQ(pdf.qpdfCheck().ende, 0);
    ASSERT_EQ(pdf.seiten(), 2);
    EXPECT_TRUE(gefaltet(pdf.textSeite(2)).contains(QStringLiteral("Anlage 1: Skizze")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(2)).contains(QStringLiteral("Das Bild dieser Anlage lässt sich nicht darstellen.")));
    EXPECT_EQ(bilderAufSeite(pdf, 1).size(), 1); // the logo alone
}

// Three attachments are listed, of which a3 alone can be read. The sheet still counts 3, but a1
// and a2 get no page, so the file has two pages and a3 is headed as number 1. The file of the
// customer signature is missing too, which leaves the logo alone on page 1.
TEST_F(PruefprotokollPdfTest, FehlendeDateienLassenSlotUndSeiteLeer)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.unterschriftKundePfad = QStringLiteral("fotos/p1/anlagen/unterschrift_kunde.png");
    p.anlagen.push_back(
        AnlageDokument{.id = QStringLiteral("a1"), .art = AnlageArt::skizze, .pfad = QStringLiteral("fotos/p1/anlagen/a1.png")});
    // A stored path that would leave the data folder counts as missing.
    p.anlagen.push_back(
        AnlageDokument{.id = QStringLiteral("a2"), .art = AnlageArt::foto, .pfad = QStringLiteral("../../geheim.png")});
    p.anlagen.push_back(
        AnlageDokument{.id = QStringLiteral("a3"), .art = AnlageArt::mangel, .pfad = QStringLiteral("fotos/p1/anlagen/a3.png")});
    ordner.lege(QStringLiteral("fotos/p1/anlagen/a3.png"), png(300, 200, Qt::black, false));
    QFile geheim(QDir(ordner.dokumente()).filePath(QStringLiteral("../geheim.png")));
    ASSERT_TRUE(geheim.open(QIODevice::WriteOnly));
    geheim.write(png(300, 200, Qt::black, false));
    // Closing flushes what is still buffered, so the picture is complete on disk before the PDF is
    // made.
    geheim.close();

    const PdfDatei pdf(synchron(PruefprotokollPdf::erzeugeSammlung({p})));
    ASSERT_EQ(pdf.seiten(), 2);
    EXPECT_TRUE(gefaltet(pdf.textSeite(2)).contains(QStringLiteral("Anlage 1: Mangel")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(1)).contains(QStringLiteral("1 + 3 Anl.")));
    EXPECT_EQ(bilderAufSeite(pdf, 1).size(), 1);
}

// A photo too large for the small-image memory of the PDF thread: noise does not compress.
QByteArray grossesFoto()
{
    // 1600 by 1200 pixels with three bytes of noise each are 5.76 million bytes, well above the
    // 4,194,304 that the test asks for.
    QImage bild(1600, 1200, QImage::Format_RGB32);
    std::uint32_t zustand = 12345;
    for (int y = 0; y < bild.height(); ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            // The unsigned product wraps modulo 2^32, which C++ defines, and the fixed start gives
            // the same picture on each run. The low bits of such a generator repeat after short
            // cycles; the shift by 8 drops them and puts the upper 24 bits into red, green and
            // blue under full alpha.
            zustand = zustand * 1664525u + 1013904223u;
            zeile[x] = 0xff000000u | (zustand >> 8);
        }
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // Quality 0 asks Qt for the smallest PNG, so the size does not come from weak compression.
    bild.save(&puffer, "PNG", 0);
    return bytes;
}

// Five attachments point at a.png and the sixth at a file with the same bytes under another name.
// At most two distinct objects are allowed, which the logo and the photo already use up, so the
// copy has to share the photo's object; comparing paths would not achieve that.
TEST_F(PruefprotokollPdfTest, EinBildMitVielenVerweisenWirdEinmalEingebettet)
{
    const QByteArray foto = grossesFoto();
    ASSERT_GT(foto.size(), 4 * 1024 * 1024);
    ordner.lege(QStringLiteral("fotos/p1/anlagen/a.png"), foto);
    ordner.lege(QStringLiteral("fotos/p1/anlagen/kopie.png"), foto);
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    for (int i = 0; i < 6; ++i) {
        const QString datei = i == 5 ? QStringLiteral("kopie") : QStringLiteral("a");
        p.anlagen.push_back(AnlageDokument{.id = QStringLiteral("v%1").arg(i),
                                           .art = AnlageArt::foto,
                                           .pfad = QStringLiteral("fotos/p1/anlagen/%1.png").arg(datei)});
    }

    const QByteArray bytes = synchron(PruefprotokollPdf::erzeugeSammlung({p}));
    const PdfDatei pdf(bytes);
    ASSERT_EQ(pdf.seiten(), 7);
    const QStringList objekte = pdf.bildObjekte();
    ASSERT_EQ(objekte.size(), 7 + 6); // the logo on every page, the photo on six
    EXPECT_LE(QSet<QString>(objekte.begin(), objekte.end()).size(), 2);
    EXPECT_LT(bytes.size(), 2 * foto.size());
}

// A file over the limit is not handled like a missing one: its attachment keeps a page, which
// carries a note on the size. The three pages are therefore the main sheet, the note, and the
// picture from the file that is exactly at the limit.
TEST_F(PruefprotokollPdfTest, ZuGrosseBilddateienWerdenNichtGelesen)
{
    // 33,554,432 bytes. Testing this size and one byte more pins down the comparison: a file is
    // refused only when it is larger than the limit.
    const qint64 grenze = 32 * 1024 * 1024;
    // Writes a small valid PNG and then extends the file to the wanted size. The picture stays
    // intact at the front, so the size alone decides whether it is printed.
    const auto legeMitGroesse = [this](const QString &relativ, qint64 groesse) {
        ordner.lege(relativ, png(300, 200, Qt::black, false));
        QFile datei(ordner.pfad(relativ));
        ASSERT_TRUE(datei.resize(groesse)); // sparse: the test writes no 32 MB
    };
    legeMitGroesse(QStringLiteral("fotos/p1/anlagen/gross.png"), grenze + 1);
    legeMitGroesse(QStringLiteral("fotos/p1/anlagen/grenze.png"), grenze);
    legeMitGroesse(QStringLiteral("fotos/p1/anlagen/unterschrift_kunde.png"), grenze + 1);
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.unterschriftKundePfad = QStringLiteral("fotos/p1/anlagen/unterschrift_kunde.png");
    p.anlagen.push_back(
        AnlageDokument{.id = QStringLiteral("g"), .art = AnlageArt::foto, .pfad = QStringLiteral("fotos/p1/anlagen/gross.png")});
    p.anlagen.push_back(
        AnlageDokument{.id = QStringLiteral("k"), .art = AnlageArt::foto, .pfad = QStringLiteral("fotos/p1/anlagen/grenze.png")});

    const PdfDatei pdf(synchron(PruefprotokollPdf::erzeugeSammlung({p})));
    ASSERT_EQ(pdf.seiten(), 3);
    EXPECT_EQ(bilderAufSeite(pdf, 1).size(), 1); // the logo; the signature is left out
    EXPECT_TRUE(gefaltet(pdf.textSeite(2))
                    .contains(QStringLiteral("Das Bild dieser Anlage ist größer als 32 MB und wird nicht gedruckt.")));
    // At the limit the file is read: the PNG with zeros after it still shows.
    EXPECT_FALSE(gefaltet(pdf.textSeite(3)).contains(QStringLiteral("Das Bild dieser Anlage")));
}

// The 80 entries run over two sheets, so with the main sheet the report has three pages and prints
// 3 as its count. The second sheet repeats the table head. The labels are padded to two digits
// because the sheet sorts by label: unpadded, "Angabe 8" and "Angabe 9" would come after "Angabe
// 79", and entry 79 would no longer be the last.
TEST_F(PruefprotokollPdfTest, LangesZusatzblattFliesstWeiterUndWirdMitgezaehlt)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.zusatzangabenImPdf = true;
    for (int i = 0; i < 80; ++i)
        p.stammdatenZusatz.push_back(
            {QStringLiteral("Angabe %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Wert %1").arg(i)});
    const PdfDatei pdf(PruefprotokollPdf::komponiere(eingabe({p})));
    ASSERT_EQ(pdf.seiten(), 3);
    EXPECT_EQ(anzahlNachUmfang(pdf.textSeite(1)), QStringLiteral("3"));
    EXPECT_TRUE(pdf.textSeite(3).contains(QStringLiteral("Bezeichnung")));
    EXPECT_TRUE(pdf.textSeite(3).contains(QStringLiteral("Angabe 79")));
}

// An umlaut is spelled out, and blanks, slash and ampersand turn into underscores, with a run of
// blanks giving just one: "../A&B  GmbH" becomes ".._A_B_GmbH", which has no directory part left.
// A single report is named by door, type and operator, a collection by operator and number of
// reports, even if the same one is in it twice. Dates pad day and month to two digits but leave
// the year as it is, as 812 shows.
TEST(PruefprotokollPdfNamen, DateinameUndDatumWieInDerVorschau)
{
    Pruefprotokoll p = schlichtesProtokoll(QStringLiteral("p1"));
    p.torNr = QStringLiteral("3");
    EXPECT_EQ(PruefprotokollPdf::dateiname({p}), QStringLiteral("Pruefprotokoll_Tor_3_ST_50_Stadtwerke_Muenster.pdf"));
    p.betreiberName = QStringLiteral("../A&B  GmbH");
    EXPECT_EQ(PruefprotokollPdf::dateiname({p, p}), QStringLiteral("Pruefprotokolle_.._A_B_GmbH_2_Tore.pdf"));
    EXPECT_EQ(PruefprotokollPdf::datum(Zeitpunkt::lokal(2025, 3, 5)), QStringLiteral("05.03.2025"));
    EXPECT_EQ(PruefprotokollPdf::datum(Zeitpunkt::lokal(812, 12, 24)), QStringLiteral("24.12.812"));
}

// Values far wider than their cells: the head table's narrow columns, the drive table and the
// closing block. `merkmal` tells two reports of a collection apart.
Pruefprotokoll langesProtokoll(const QString &id, const QString &merkmal)
{
    Pruefprotokoll p = schlichtesProtokoll(id);
    // The marker stands at the end of each long value, so a value cut off on the right loses it
    // and no longer matches.
    p.hersteller = QStringLiteral("Tormeister Bauelemente GmbH ") + merkmal;
    p.typ = QStringLiteral("Sektionaltor SPU F42 Plus ") + merkmal;
    p.produktNr = QStringLiteral("4711-0815-ABCD-2024-") + merkmal;
    p.beschlag = QStringLiteral("Höherführung mit Dachneigung ") + merkmal;
    p.pruefer = QStringLiteral("Maximilian Mustermann-Schulze ") + merkmal;
    p.antriebHersteller = QStringLiteral("Tormeister Antriebstechnik ") + merkmal;
    p.antriebTyp = QStringLiteral("SupraMatic E Serie 4 BiSecur ") + merkmal;
    p.betreiberName = QStringLiteral("Tormeister Bauelemente GmbH Niederlassung ") + merkmal;
    p.kraftMessungN = QStringLiteral("ca. 350 N an der Hauptschließkante ") + merkmal;
    p.firma = QStringLiteral("OSTREL Montage Service Tor- und Antriebstechnik ") + merkmal;
    return p;
}

// Holds the ten fields that langesProtokoll lengthens. A field added there has to be added here as
// well, or its printed value goes unchecked.
QStringList langeWerte(const Pruefprotokoll &p)
{
    return {p.hersteller,        p.typ,        p.produktNr,     p.beschlag,      p.pruefer,
            p.antriebHersteller, p.antriebTyp, p.betreiberName, p.kraftMessungN, p.firma};
}

TEST_F(PruefprotokollPdfTest, LangeWerteStehenGanzImPdfEinzelnUndInDerSammlung)
{
    const Pruefprotokoll nord = langesProtokoll(QStringLiteral("a"), QStringLiteral("Nord"));
    const Pruefprotokoll sued = langesProtokoll(QStringLiteral("b"), QStringLiteral("Süd"));
    for (const std::vector<Pruefprotokoll> &liste : {std::vector{nord}, std::vector{nord, sued}}) {
        SCOPED_TRACE(liste.size());
        const PdfDatei pdf(PruefprotokollPdf::komponiere(eingabe(liste)));
        // The grown rows push the rest down, and each main sheet still fits its page.
        ASSERT_EQ(pdf.seiten(), int(liste.size()));
        // Raw order keeps the lines of one wrapped value together, where the layout text would mix
        // in the neighbouring cells of the row. enthaeltGanz ignores white space on both sides, so
        // a line break inside a value does no harm, but a lost character fails the test.
        const QString folge = pdf.textInZeichenfolge();
        for (const Pruefprotokoll &p : liste) {
            for (const QString &wert : langeWerte(p))
                EXPECT_TRUE(enthaeltGanz(folge, wert)) << wert.toStdString() << "\n" << folge.toStdString();
        }
        // A value that fits at a smaller size stays on one line, as typed.
        const QString seite = gefaltet(pdf.textSeite(1));
        EXPECT_TRUE(seite.contains(QStringLiteral("Antrieb: Tormeister Antriebstechnik Nord"))) << seite.toStdString();
        EXPECT_TRUE(seite.contains(QStringLiteral("Tormeister Bauelemente GmbH Niederlassung Nord")));
        // What follows the head table is all there.
        EXPECT_TRUE(seite.contains(QStringLiteral("Name in Druckbuchstaben Unterschrift")));
    }
}

// Both entry points report an empty list with the same exception type instead of giving a PDF
// without pages.
TEST_F(PruefprotokollPdfTest, LeereListeIstEinFehler)
{
    EXPECT_THROW(PruefprotokollPdf::komponiere(eingabe({})), std::invalid_argument);
    EXPECT_THROW(synchron(PruefprotokollPdf::erzeugeSammlung({})), std::invalid_argument);
}

} // namespace
