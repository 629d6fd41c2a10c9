#include "beispiel_dokumente.h"
#include "pdf_werkzeuge.h"
#include "test_hilfe.h"

#include "data/pruefbuch_repository.h"
#include "data/unterschrift_repository.h"
#include "pdf/feld_positionen.h"
#include "pdf/formular_passung.h"
#include "pdf/pdf_schreiber.h"
#include "pdf/pruefbuch_pdf.h"
#include "pdf/pruefbuch_vorlage.h"
#include "pdf/schrift.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Makes a PNG with one filled bar in the middle: for 400 x 300 it starts at 40, 75 and measures
// 320 x 150. With a transparent ground the image carries alpha, which shows up in the PDF as a
// separate soft mask.
QByteArray png(int breite, int hoehe, QColor farbe, bool transparent)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32);
    bild.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter maler(&bild);
    maler.fillRect(breite / 10, hoehe / 4, breite * 8 / 10, hoehe / 2, farbe);
    maler.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// The number runs through the date and the texts, so page text reveals which inspection it shows:
// 1 gives 01.03.2021 with "Massnahme 1a" and "1b", 5 gives 05.03.2025.
Pruefnachweis nachweis(int n)
{
    return Pruefnachweis{.datum = Zeitpunkt::lokal(2020 + n, 3, n),
                         .massnahmen = {QStringLiteral("Massnahme %1a").arg(n), QStringLiteral("Massnahme %1b").arg(n)},
                         .pruefer = QStringLiteral("Prüfer%1").arg(n),
                         .firmenbezeichnung = QStringLiteral("Firma%1").arg(n)};
}

// Page images of pdfimages -list for one page: "page num type width height color ...".
QStringList bilderAufSeite(const PdfDatei &pdf, int seite)
{
    const QString n = QString::number(seite);
    const Werkzeuglauf lauf = werkzeug(QStringLiteral("pdfimages"),
                                       {QStringLiteral("-list"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf.pfad()});
    QStringList zeilen = lauf.aus.split(u'\n', Qt::SkipEmptyParts);
    return zeilen.mid(2);
}

// The template is rendered once per process; its disk cache lives in a folder of this test run
// that all tests share, so that each test process does not render the form again.
class PruefbuchPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("OSTREL_TEMP", QFile::encodeName(QDir::temp().filePath(QStringLiteral("ostrel_pruefbuch_pdf_test"))));
        FeldPositionen::aktuell().zuruecksetzen();
        buch = vollesPruefbuch();
        buch.pruefnachweise = {nachweis(1), nachweis(2), nachweis(3), nachweis(4), nachweis(5)};
        buch.anlagen.push_back(AnlageDokument{
            .id = QStringLiteral("weg"), .art = AnlageArt::skizze, .pfad = QStringLiteral("fotos/lx3kbuch01/anlagen/weg.png")});
        ordner.lege(QStringLiteral("fotos/lx3kbuch01/anlagen/lx3kbanl01.png"), png(400, 300, Qt::darkRed, false));
    }
    void TearDown() override { FeldPositionen::aktuell().zuruecksetzen(); }

    // Composes the document and waits for it. By default it has neither calibration marks nor
    // images; the optional ones are stamp, operator's signature and fitter's signature, in that
    // order.
    QByteArray erzeuge(bool kalibrierung = false, std::optional<QByteArray> stempel = std::nullopt,
                       std::optional<QByteArray> betreiber = std::nullopt, std::optional<QByteArray> monteur = std::nullopt)
    {
        return synchron(PruefbuchPdf::erzeuge(buch, kalibrierung, std::move(stempel), std::move(betreiber), std::move(monteur)));
    }

    TestOrdner ordner;
    Pruefbuch buch;
};

TEST_F(PruefbuchPdfTest, VolleAusgabeMitFuenfPruefungenAnlageUndZusatzseite)
{
    const PdfDatei pdf(erzeuge(false, png(300, 300, Qt::blue, true), std::nullopt, png(600, 200, Qt::black, true)));
    EXPECT_EQ(pdf.qpdfCheck().ende, 0) << pdf.qpdfCheck().aus.toStdString();
    const QString schriften = pdf.schriften();
    EXPECT_TRUE(schriften.contains(QStringLiteral("Helvetica ")));
    EXPECT_TRUE(schriften.contains(QStringLiteral("Helvetica-Bold")));
    for (const QString &zeile : schriften.split(u'\n').mid(2)) {
        if (zeile.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(zeile.startsWith(QLatin1String("Helvetica"))) << zeile.toStdString();
        EXPECT_TRUE(zeile.contains(QLatin1String(" no "))) << zeile.toStdString(); // not embedded
    }
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Title")), QStringLiteral("Prüfbuch Tor 3 Halle Nord"));
    EXPECT_EQ(pdf.infoFeld(QStringLiteral("Author")), QStringLiteral("OSTREL Montage Service"));

    // 12 form pages without the two sketch pages, two further copies of page 6, one attachment
    // (the missing file makes none), the extra-data page.
    ASSERT_EQ(pdf.seiten(), 10 + 2 + 1 + 1);
    EXPECT_TRUE(gefaltet(pdf.textSeite(1)).contains(QStringLiteral("Müller Tore GmbH")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(3)).contains(QStringLiteral("2500 x 2125 mm")));
    const QString seite6 = gefaltet(pdf.textSeite(6));
    EXPECT_TRUE(seite6.contains(QStringLiteral("01.03.2021 Prüfer1 Firma1"))) << seite6.toStdString();
    EXPECT_TRUE(seite6.contains(QStringLiteral("Massnahme 2b")));
    const QString kopie1 = gefaltet(pdf.textSeite(7));
    EXPECT_TRUE(kopie1.contains(QStringLiteral("Massnahme 3a")) && kopie1.contains(QStringLiteral("Massnahme 4b")));
    EXPECT_FALSE(kopie1.contains(QStringLiteral("Müller Tore GmbH")));
    const QString kopie2 = gefaltet(pdf.textSeite(8));
    EXPECT_TRUE(kopie2.contains(QStringLiteral("05.03.2025 Prüfer5 Firma5")));
    EXPECT_FALSE(kopie2.contains(QStringLiteral("Massnahme 4")));
    EXPECT_TRUE(gefaltet(pdf.textSeite(9)).contains(QStringLiteral("A-2024/118"))); // page 7, the copy
    EXPECT_TRUE(gefaltet(pdf.textSeite(11)).contains(QStringLiteral("Teckentrup / DS 45")));

    const QString anlage = gefaltet(pdf.textSeite(13));
    EXPECT_TRUE(anlage.contains(QStringLiteral("Anlage 1 - Foto"))) << anlage.toStdString();
    EXPECT_TRUE(anlage.contains(QStringLiteral("Tor 3 Halle Nord · Auftrags-Nr. A-2024/118 · Hafenstraße 7, 48155 Münster")));
    EXPECT_TRUE(anlage.contains(QStringLiteral("Anlage zum Prüfbuch TR50A001-F")));
    const QString zusatz = gefaltet(pdf.textSeite(14));
    EXPECT_TRUE(zusatz.contains(QStringLiteral("Zusätzliche Angaben vom Typenschild")));
    EXPECT_LT(zusatz.indexOf(QStringLiteral("Baujahr")), zusatz.indexOf(QStringLiteral("Zulassung")));
    EXPECT_TRUE(zusatz.contains(QStringLiteral("Erfasst am 17.05.2024 · Anlage zum Prüfbuch TR50A001-F")));

    // The form page is one grey raster at 600 dpi; page 5 adds the fitter's signature and the
    // stamp (each with its soft mask), the operator's slot stays empty.
    const QStringList seite1 = bilderAufSeite(pdf, 1);
    ASSERT_EQ(seite1.size(), 1);
    EXPECT_TRUE(seite1.front().contains(QRegularExpression(QStringLiteral("image\\s+49[56]\\d\\s+70[01]\\d\\s+gray"))))
        << seite1.front().toStdString();
    EXPECT_EQ(bilderAufSeite(pdf, 5).size(), 5);
    EXPECT_EQ(bilderAufSeite(pdf, 9).size(), 5);
}

TEST_F(PruefbuchPdfTest, SkizzenseitenNurAufWunschUndSeitenbilder)
{
    buch.pruefnachweise.resize(1);
    buch.anlagen.clear();
    buch.zusatzangabenImPdf = false;
    EXPECT_EQ(PdfDatei(erzeuge()).seiten(), 10);
    buch.skizzenseitenImPdf = true;
    buch.geaendertAm = Zeitpunkt::lokal(2024, 6, 1);
    EXPECT_EQ(PdfDatei(erzeuge()).seiten(), 12);

    EXPECT_FALSE(synchron(PruefbuchPdf::seitenBild(0)));
    EXPECT_FALSE(synchron(PruefbuchPdf::seitenBild(13)));
    const auto erste = synchron(PruefbuchPdf::seitenBild(1));
    ASSERT_TRUE(erste);
    QByteArray bytes = *erste;
    QBuffer puffer(&bytes);
    QImageReader leser(&puffer, "png");
    leser.setAllocationLimit(512);
    const QImage bild = leser.read();
    // 600 dpi of an A4 page (the generator's page is A4 rounded to whole points).
    EXPECT_NEAR(bild.width(), 4961, 4);
    EXPECT_NEAR(bild.height(), 7016, 4);
    // Line art in as few bits as keep its look: black and white only, or a few greys.
    EXPECT_TRUE(bild.allGray());
    EXPECT_LE(int(uchar(bytes.at(24))), 4) << "bit depth in the PNG header";
    EXPECT_EQ(synchron(PruefbuchPdf::vorlagenSeiten()).size(), 12u);
}

TEST_F(PruefbuchPdfTest, KalibrierungZeichnetRasterUndRahmen)
{
    // Clears the tick, so that a key found on the page comes from the calibration frame.
    buch.abnahme.probelaufNichtMoeglich = false;
    const QString ohne = gefaltet(PdfDatei(erzeuge(false)).textSeite(5));
    const QString mit = gefaltet(PdfDatei(erzeuge(true)).textSeite(5));
    // Neither the grid labels nor the field keys may reach a normal document.
    EXPECT_FALSE(ohne.contains(QStringLiteral("0.35")));
    EXPECT_FALSE(ohne.contains(QStringLiteral("ab5_ziffer2")));
    EXPECT_TRUE(mit.contains(QStringLiteral("0.35")));
    // Every field's frame carries its key, also where nothing is ticked.
    EXPECT_TRUE(mit.contains(QStringLiteral("ab5_ziffer2")));
    EXPECT_TRUE(mit.contains(QStringLiteral("ab5_sigBetreiber")));
}

TEST_F(PruefbuchPdfTest, ZwischenspeicherNurBeiUnveraenderterAnfrage)
{
    const QByteArray erste = erzeuge();
    const int zaehler = PruefbuchPdf::kompositionen();
    const QByteArray zweite = erzeuge();
    EXPECT_EQ(zweite, erste);
    EXPECT_EQ(zweite.constData(), erste.constData()); // the very same bytes
    EXPECT_EQ(PruefbuchPdf::kompositionen(), zaehler);

    // An edit, calibration, an image or a moved field each make a new document.
    buch.betreiber = QStringLiteral("Neuer Betreiber");
    EXPECT_EQ(erzeuge(), erste); // same change time: the cached document
    buch.geaendertAm = Zeitpunkt::lokal(2025, 1, 2);
    const QByteArray geaendert = erzeuge();
    EXPECT_TRUE(gefaltet(PdfDatei(geaendert).textSeite(1)).contains(QStringLiteral("Neuer Betreiber")));
    EXPECT_NE(erzeuge(true), geaendert);
    EXPECT_NE(erzeuge(true, png(10, 10, Qt::blue, true)), geaendert);
    FeldPositionen::aktuell().setze(QStringLiteral("betreiber"),
                                    FeldPositionen::aktuell().of(QStringLiteral("betreiber"))->verschoben(0, 0.1));
    const int vorher = PruefbuchPdf::kompositionen();
    erzeuge(true, png(10, 10, Qt::blue, true));
    EXPECT_EQ(PruefbuchPdf::kompositionen(), vorher + 1);

    // A stamp drawn again differs in its content, not necessarily in its length.
    const auto bmp = [](QColor farbe) {
        QImage bild(40, 20, QImage::Format_RGB32);
        bild.fill(farbe);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "BMP");
        return bytes;
    };
    const QByteArray blau = bmp(Qt::blue);
    const QByteArray rot = bmp(Qt::red);
    ASSERT_EQ(blau.size(), rot.size());
    EXPECT_NE(erzeuge(true, blau), erzeuge(true, rot));
}

TEST_F(PruefbuchPdfTest, NurDieErsteZeileUndAbgeschnittenStattUmbrochen)
{
    buch.betreiber = QStringLiteral("Erste Zeile\nZweite Zeile");
    // "SCHLUSS" marks the far end: if it appears in the page text, the value was not cut off.
    buch.betriebsort = QStringLiteral("Anfang ") + QStringLiteral("Langer Ort ").repeated(40) + QStringLiteral("SCHLUSS");
    buch.anlagen.clear();
    const QString text = PdfDatei(erzeuge()).textSeite(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Erste Zeile")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zweite")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anfang Langer Ort")));
    EXPECT_FALSE(text.contains(QStringLiteral("SCHLUSS")));
    // Exactly one occurrence shows that the value was printed once and not repeated elsewhere on
    // the page.
    EXPECT_EQ(text.count(QStringLiteral("Anfang")), 1);
    // The box is 0.65 of the page wide: far fewer than the 40 repetitions fit.
    const int gezeigt = text.count(QStringLiteral("Langer Ort"));
    EXPECT_GT(gezeigt, 3);
    EXPECT_LT(gezeigt, 20);
}

TEST_F(PruefbuchPdfTest, ZuBreiteWerteWerdenKleinerGesetztUndNurWasAuchDannNichtPasstFehlt)
{
    // The operator's field is 0.66 of the page wide: this is too wide at 9 pt, not at 6 pt.
    const double feld = 0.66 * 595.28;
    buch.betreiber =
        QStringLiteral("Tormeister Bauelemente GmbH, Niederlassung Westfalen-Lippe, Hauptverwaltung und Kundendienst ENDE");
    ASSERT_GT(pdf::schrift::breite(buch.betreiber, 9, false), feld);
    ASSERT_LT(pdf::schrift::breite(buch.betreiber, 6, false), feld);
    buch.betriebsort = QStringLiteral("Anfang ") + QStringLiteral("Langer Ort ").repeated(40) + QStringLiteral("SCHLUSS");
    buch.anlagen.clear();
    // Stamped as an edit stamps it: the last document is kept under the change time.
    buch.geaendertAm = Zeitpunkt::lokal(2031, 2, 3, 4, 5);

    const QString text = gefaltet(PdfDatei(erzeuge()).textSeite(1));
    EXPECT_TRUE(text.contains(buch.betreiber)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SCHLUSS")));
    // The form's check names what is cut, and only that.
    EXPECT_EQ(FormularPassung::abgeschnitten(buch, FeldPositionen::aktuell()), QStringList{QStringLiteral("betriebsort")});
}

TEST_F(PruefbuchPdfTest, BeschaedigteVorlageScheitertUndDerNaechsteAufrufVersuchtEsNeu)
{
    pdf::PruefbuchVorlage::ersetzen(QByteArray("kein PDF"));
    EXPECT_THROW(synchron(PruefbuchPdf::seitenBild(1)), pdf::PdfFehler);
    buch.geaendertAm = Zeitpunkt::lokal(2026, 1, 1); // not the document another test left in the cache
    EXPECT_THROW(erzeuge(), pdf::PdfFehler);
    pdf::PruefbuchVorlage::ersetzen(std::nullopt);
    EXPECT_TRUE(synchron(PruefbuchPdf::seitenBild(1)));
}

TEST_F(PruefbuchPdfTest, GleichzeitigeAufrufeTeilenEineAufbereitung)
{
    pdf::PruefbuchVorlage::ersetzen(std::nullopt);
    // Both calls start before either can finish: the second joins the first one's rendering.
    QCoro::Task<pdf::VorlagenSeiten> a = pdf::PruefbuchVorlage::seiten();
    // QCoro tasks start running when they are called, so both are under way before the first wait
    // below.
    QCoro::Task<pdf::VorlagenSeiten> b = pdf::PruefbuchVorlage::seiten();
    const pdf::VorlagenSeiten erste = synchron(std::move(a));
    const pdf::VorlagenSeiten zweite = synchron(std::move(b));
    ASSERT_TRUE(erste);
    // Equal pointers mean one shared set of pages and not two equal renderings; the later third
    // call gets that set as well.
    EXPECT_EQ(erste.get(), zweite.get());
    EXPECT_EQ(synchron(pdf::PruefbuchVorlage::seiten()).get(), erste.get());
}

TEST_F(PruefbuchPdfTest, BefehlSchreibtDasPruefbuchUnterDemNamenDerVorschau)
{
    buch.anlagen.clear();
    synchron(PruefbuchRepository().speichern(buch));
    synchron(UnterschriftRepository().speichernGezeichnet(UnterschriftRolle::betreiber, png(300, 100, Qt::black, true)));
    const QString arbeit = QDir(ordner.wurzel()).filePath(QStringLiteral("arbeit"));
    QDir().mkpath(arbeit);
    QProcess prozess;
    prozess.setWorkingDirectory(arbeit);
    prozess.start(QStringLiteral(OSTREL_CLI),
                  {QStringLiteral("pdf"), QStringLiteral("pruefbuch"), buch.id, QStringLiteral("--unterschrift"),
                   QStringLiteral("--kalibrierung")});
    ASSERT_TRUE(prozess.waitForFinished(300'000));
    ASSERT_EQ(prozess.exitCode(), 0) << prozess.readAllStandardError().toStdString();
    const QString ziel =
        QDir(arbeit).filePath(QStringLiteral("Pruefbuch_Tor_3_Halle_Nord_Hafenstrasse_7_48155_Muenster_2024-05-17.pdf"));
    EXPECT_EQ(QString::fromUtf8(prozess.readAllStandardOutput()).trimmed(), ziel);
    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const PdfDatei pdf(datei.readAll());
    EXPECT_EQ(pdf.qpdfCheck().ende, 0);
    EXPECT_TRUE(gefaltet(pdf.textSeite(5)).contains(QStringLiteral("ab5_sigMonteur")));
    // Only the operator's signature is stored: raster plus one image with its mask.
    EXPECT_EQ(bilderAufSeite(pdf, 5).size(), 3);
}

} // namespace
