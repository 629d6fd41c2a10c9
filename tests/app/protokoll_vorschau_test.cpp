// The report preview: which stored images go into the document, the preview file kept in the
// temporary folder, saving with the file manager shown, printing page by page, and the screen in
// a window.
#include "core/pdf_werkzeuge.h"
#include "core/qt_ausgabe.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "vorschau/pdf_ausgabe.h"
#include "vorschau/protokoll_vorschau.h"

#include "data/protokoll_repository.h"
#include "platform/prozesse.h"
#include "util/atomare_datei.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;

using test::q;

// Sizes no other image of the report has, so that the image list shows which one went in.
const QSize unterschriftGroesse(640, 160);
const QSize stempelGroesse(300, 240);

// Draws an ellipse outline on a transparent background. The alpha channel matters: it is what
// makes the PDF carry an smask next to the image, and the image count in the first preview test
// relies on that pair.
QByteArray png(QSize groesse, QColor farbe)
{
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setPen(QPen(farbe, 8));
    maler.drawEllipse(QRect(QPoint(10, 10), groesse - QSize(20, 20)));
    maler.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Uses the same WxH form that bilder() builds from its columns, so "image " plus this text can be
// looked up directly in that list, for example "image 640x160".
QString groesse(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// "image WxH" and "smask WxH" for every image of the file.
QStringList bilder(const QString &pdf)
{
    // pdfimages -list prints two header lines before its table, which mid(2) drops. What follows
    // has one row per image, with the type in column 2, the width in column 3 and the height in
    // column 4, counted from 0.
    const QString liste = test::werkzeug(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).aus;
    QStringList arten;
    for (const QString &z : liste.split(u'\n').mid(2)) {
        // The table is padded with runs of blanks, and simplified() reduces them to single ones so
        // that the split yields real columns. The text after the last line break becomes a list
        // with one empty entry, which the size check skips.
        const QStringList spalten = z.simplified().split(u' ');
        if (spalten.size() > 4)
            arten << spalten[2] + u' ' + spalten[3] + u'x' + spalten[4];
    }
    return arten;
}

// Fills just enough of a report to tell it from others; the tests recognise a page by its operator
// name.
Pruefprotokoll protokoll(const QString &id, const QString &betreiber)
{
    Pruefprotokoll p{.id = id};
    p.betreiberName = betreiber;
    p.torNr = QStringLiteral("3");
    p.typ = QStringLiteral("ST 50");
    return p;
}

// Records detached program starts instead of carrying them out, so a test can compare the command
// without opening a file manager. The other two operations mark the test as failed, because saving
// a preview must not use them.
class MerkProzesse : public Prozesse {
public:
    QCoro::Task<ProzessErgebnis> ausfuehren(QString, QStringList) override
    {
        // ADD_FAILURE does not leave the function, so an empty result still goes back to the
        // awaiting caller and the test can run on to its end.
        ADD_FAILURE() << "no program is run to its end here";
        co_return ProzessErgebnis{};
    }
    bool abloesen(QString programm, QStringList argumente) override
    {
        gestartet.push_back({programm, argumente});
        // Reports a successful start, so the code under test follows its normal path after saving.
        return true;
    }
    void beenden(int) override { ADD_FAILURE() << "the program must not end"; }

    std::vector<PdfAusgabe::Aufruf> gestartet;
};

class ProtokollVorschauTest : public ::testing::Test {
protected:
    void speichere(const std::vector<Pruefprotokoll> &protokolle)
    {
        for (const Pruefprotokoll &p : protokolle)
            synchron(ProtokollRepository().speichern(p));
    }

    // Hands out the model once its first preview has settled. A gtest ASSERT cannot be used in a
    // function that returns a value, so after a timeout the caller still gets the unsettled model
    // and the test is marked as failed.
    std::unique_ptr<ProtokollVorschau> oeffne(const QStringList &ids)
    {
        auto model = std::make_unique<ProtokollVorschau>();
        model->setProtokollIds(ids);
        EXPECT_TRUE(fertig(*model)) << "the preview did not settle";
        return model;
    }

    // Loaded, nothing composing, and a document or a failure to show.
    static bool fertig(const ProtokollVorschau &m)
    {
        // After a switch has been changed, the previous path would satisfy the last condition at
        // once. The wait therefore covers the new composition only if arbeitet() is already true,
        // or the old path already gone, when the setter returns.
        return Oberflaeche::warteBis(
            [&m] { return m.geladen() && !m.arbeitet() && (!m.pdfPfad().isEmpty() || !m.fehler().isEmpty()); }, 60000);
    }

    // Lies below the root of the test folder, so the files that the tests plant and expect to
    // vanish are not those of a real session.
    QString vorschauOrdner() const { return QDir(ordner.wurzel()).filePath(QStringLiteral("Temp/ostrel_vorschau")); }

    TestOrdner ordner;
};

TEST_F(ProtokollVorschauTest, NurGespeicherteUndEingeschalteteBilderKommenInsDokument)
{
    // One row holds what is stored, what is switched on and which hints are expected. The hints
    // depend on storage alone: the row with both switches off still expects the texts for images
    // that are present.
    struct Fall {
        const char *name;
        bool unterschriftGespeichert;
        bool stempelGespeichert;
        bool unterschriftEin;
        bool stempelEin;
        const char *unterschriftHinweis;
        const char *stempelHinweis;
    };
    const char *keineUnterschrift = "Keine Monteur-Unterschrift hinterlegt (Einstellungen, Unterschriften und Firmenstempel).";
    const char *keinStempel = "Kein Stempel hinterlegt (Einstellungen, Unterschriften und Firmenstempel).";
    const char *unterschriftDa = "Wird unter „Arbeiten durchgeführt von\" gesetzt.";
    const char *stempelDa = "Rechts neben der Monteur-Unterschrift.";
    const Fall faelle[] = {
        {"nothing stored, both switched on", false, false, true, true, keineUnterschrift, keinStempel},
        {"stamp without a signature", false, true, true, true, keineUnterschrift, stempelDa},
        {"both stored, signature only", true, true, true, false, unterschriftDa, stempelDa},
        {"both stored, both on", true, true, true, true, unterschriftDa, stempelDa},
        {"both stored, both off", true, true, false, false, unterschriftDa, stempelDa},
    };
    // One report serves all rows; only the image folder and the switches differ between them.
    speichere({protokoll(q("p1"), q("Stadtwerke Münster"))});

    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Empties the image folder first, so that each row states its full starting condition and
        // the rows can be reordered or extended without inheriting images.
        QDir(ordner.pfad(q("signaturen"))).removeRecursively();
        if (f.unterschriftGespeichert)
            ordner.lege(q("signaturen/monteur.png"), png(unterschriftGroesse, QColor(20, 30, 60)));
        if (f.stempelGespeichert)
            ordner.lege(q("signaturen/stempel.png"), png(stempelGroesse, Qt::blue));

        // The images must be in place before the model is opened, since the stored flags and hints
        // are checked on this freshly loaded model.
        auto model = oeffne({q("p1")});
        EXPECT_EQ(model->titel(), q("Prüfprotokoll"));
        EXPECT_EQ(model->unterschriftHinterlegt(), f.unterschriftGespeichert);
        EXPECT_EQ(model->stempelHinterlegt(), f.stempelGespeichert);
        EXPECT_EQ(model->unterschriftHinweis(), q(f.unterschriftHinweis));
        EXPECT_EQ(model->stempelHinweis(), q(f.stempelHinweis));
        // The path before either switch is touched is the baseline: comparing with it later shows
        // whether a new document was composed.
        const QString ohne = model->pdfPfad();
        ASSERT_FALSE(ohne.isEmpty()) << model->fehler().toStdString();

        model->setUnterschriftEinsetzen(f.unterschriftEin);
        model->setStempelEinsetzen(f.stempelEin);
        ASSERT_TRUE(fertig(*model));
        // An image goes in only when it is both stored and switched on. In the second row the
        // signature is switched on but not stored, so only the stamp counts and the path must
        // still change.
        const bool mitUnterschrift = f.unterschriftGespeichert && f.unterschriftEin;
        const bool mitStempel = f.stempelGespeichert && f.stempelEin;
        // A switch without its image changes nothing, so nothing is composed again.
        EXPECT_EQ(model->pdfPfad() == ohne, !mitUnterschrift && !mitStempel);

        // With one entry for the logo and two for each inserted image, the five rows expect 1, 3,
        // 3, 5 and 1 entries.
        const QStringList liste = bilder(model->pdfPfad());
        EXPECT_EQ(liste.contains(q("image ") + groesse(unterschriftGroesse)), mitUnterschrift) << liste.join(u',').toStdString();
        EXPECT_EQ(liste.contains(q("image ") + groesse(stempelGroesse)), mitStempel) << liste.join(u',').toStdString();
        // The logo is the one image every report carries; each stored PNG brings its mask.
        EXPECT_EQ(liste.size(), 1 + 2 * (int(mitUnterschrift) + int(mitStempel))) << liste.join(u',').toStdString();
    }
}

TEST_F(ProtokollVorschauTest, SerieWirdEineSammlungInDerGegebenenReihenfolge)
{
    speichere({protokoll(q("s1"), q("Erster Betreiber")), protokoll(q("s2"), q("Zweiter Betreiber")),
               protokoll(q("s3"), q("Dritter Betreiber"))});
    // The requested order differs from both the order of saving and the order of the ids, so a
    // collection sorted by either would fail the page checks below.
    auto model = oeffne({q("s3"), q("s1"), q("s2")});
    EXPECT_EQ(model->titel(), q("Sammel-PDF (3 Protokolle)"));
    // The name takes the operator of the first requested report, here s3, and the number of
    // reports; blanks become underscores.
    EXPECT_EQ(model->dateiname(), q("Pruefprotokolle_Dritter_Betreiber_3_Tore.pdf"));
    const test::PdfDatei pdf(leseDatei(model->pdfPfad()));
    // Stops here on a wrong page count, so that the text checks, which count pages from 1, do not
    // ask for a page that does not exist.
    ASSERT_EQ(pdf.seiten(), 3);
    EXPECT_TRUE(pdf.textSeite(1).contains(q("Dritter Betreiber")));
    EXPECT_TRUE(pdf.textSeite(2).contains(q("Erster Betreiber")));
    EXPECT_TRUE(pdf.textSeite(3).contains(q("Zweiter Betreiber")));
}

TEST_F(ProtokollVorschauTest, OhneLesbareProtokolleStehtDerGrundStattDerSeiten)
{
    speichere({protokoll(q("da"), q("Betreiber"))});
    struct Fall {
        QStringList ids;
        const char *fehler;
    };
    // The second row mixes a readable report with a missing one: a single missing id is enough to
    // refuse the whole document, and the message names that id. An empty selection has its own
    // sentence.
    const Fall faelle[] = {
        {{q("fehlt")}, "Das Prüfprotokoll „fehlt“ wurde nicht gefunden."},
        {{q("da"), q("weg")}, "Das Prüfprotokoll „weg“ wurde nicht gefunden."},
        {{}, "Es ist kein Prüfprotokoll gewählt."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ids.join(u',').toStdString());
        ProtokollVorschau model;
        model.setProtokollIds(f.ids);
        // Waits for an error in particular, unlike fertig(), which a finished PDF would also
        // satisfy. A document composed by mistake therefore ends in a timeout.
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return model.geladen() && !model.fehler().isEmpty(); }, 30000));
        EXPECT_EQ(model.fehler(), q(f.fehler));
        EXPECT_TRUE(model.pdfPfad().isEmpty());
        EXPECT_FALSE(model.arbeitet());
    }
}

TEST_F(ProtokollVorschauTest, VorschaudateienWerdenErsetztUndAufgeraeumt)
{
    speichere({protokoll(q("p1"), q("Betreiber"))});
    // The stored stamp is needed further down: without it, switching the stamp on would not lead
    // to a second preview file.
    ordner.lege(q("signaturen/stempel.png"), png(stempelGroesse, Qt::blue));
    // Left behind by an earlier run, and a file of another program in the same folder.
    ASSERT_TRUE(QDir().mkpath(vorschauOrdner()));
    const QString liegengeblieben = QDir(vorschauOrdner()).filePath(q("protokoll_alt.pdf"));
    const QString fremd = QDir(vorschauOrdner()).filePath(q("anderes.pdf"));
    // Both files get the same content and the same age, so the name alone can explain why one is
    // removed and the other kept.
    for (const QString &pfad : {liegengeblieben, fremd}) {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("%PDF-1.4");
        // The data has to reach the file before its time is set back; a buffered write happening
        // on close would move the modification time to the present again.
        datei.flush();
        ASSERT_TRUE(datei.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }

    auto model = oeffne({q("p1")});
    const QString erste = model->pdfPfad();
    EXPECT_TRUE(QFileInfo(erste).absolutePath() == QFileInfo(vorschauOrdner()).absoluteFilePath()) << erste.toStdString();
    EXPECT_FALSE(QFile::exists(liegengeblieben));
    EXPECT_TRUE(QFile::exists(fremd));

    model->setStempelEinsetzen(true);
    ASSERT_TRUE(fertig(*model));
    const QString zweite = model->pdfPfad();
    EXPECT_NE(zweite, erste);
    EXPECT_TRUE(QFile::exists(zweite));
    // The replaced file may disappear a little after the new path is published, so its removal is
    // waited for rather than checked at once.
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return !QFile::exists(erste); }, 5000)) << "the replaced preview stays";

    // Destroying the model closes the preview, and its last file has to go with it.
    model.reset();
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return !QFile::exists(zweite); }, 5000)) << "the closed preview stays";
}

TEST_F(ProtokollVorschauTest, SpeichernSchreibtDieDateiUndZeigtIhrenOrdner)
{
    speichere({protokoll(q("p1"), q("Stadtwerke Münster"))});
    auto model = oeffne({q("p1")});
    MerkProzesse prozesse;
    // Set before the first save, so that showing the folder ends up in the recorder and no program
    // is started.
    model->setzeProzesse(prozesse);
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    // The blanks check that the path reaches the file manager call as part of one argument and is
    // not split.
    const QString ablage = QDir(ordner.wurzel()).filePath(q("Ablage mit Leerzeichen"));
    ASSERT_TRUE(QDir().mkpath(ablage));

    // The extension is added when the name lacks it.
    model->speichernNach(QDir(ablage).filePath(q("Tor 3")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !meldungen.isEmpty(); }, 30000));
    const QString ziel = QDir(ablage).filePath(q("Tor 3.pdf"));
    // takeFirst() also empties the spy, so the wait for the second message further down cannot be
    // satisfied by this one.
    EXPECT_EQ(meldungen.takeFirst().at(0).toString(), q("Gespeichert: ") + QDir::toNativeSeparators(ziel));
    // The saved file must match the preview byte for byte: saving copies the document shown and
    // does not compose another.
    EXPECT_EQ(leseDatei(ziel), leseDatei(model->pdfPfad()));
    EXPECT_FALSE(QFile::exists(ziel + q(".tmp")));
    // Guards the index access in the next check and shows that one save leads to exactly one
    // start.
    ASSERT_EQ(prozesse.gestartet.size(), 1u);
    EXPECT_EQ(prozesse.gestartet[0], PdfAusgabe::dateiZeigen(ziel));
    EXPECT_FALSE(model->gibtAus());

    // A folder that does not exist: a sentence, nothing shown, the preview stays.
    model->speichernNach(QDir(ordner.wurzel()).filePath(q("gibt es nicht/x.pdf")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !meldungen.isEmpty(); }, 30000));
    EXPECT_TRUE(meldungen.takeFirst().at(0).toString().startsWith(q("Die Datei "))) << "German sentence of the file error";
    // The count is still 1 from the first save, so the failed save has started nothing.
    EXPECT_EQ(prozesse.gestartet.size(), 1u);
    EXPECT_TRUE(QFile::exists(model->pdfPfad()));
}

TEST(PdfAusgabe, DateiverwaltungZeigtDieGespeicherteDatei)
{
    using PdfAusgabe::Aufruf;
    using PdfAusgabe::Dateiverwaltung;
    struct Fall {
        Dateiverwaltung verwaltung;
        QString datei;
        Aufruf erwartet;
    };
    // The file manager is passed explicitly, so all three forms are checked on whatever platform
    // the test runs. Explorer and Finder select the file itself, Explorer with backslashes in the
    // path; xdg-open gets the containing folder, because given the file it would open the PDF in a
    // viewer.
    const Fall faelle[] = {
        {Dateiverwaltung::explorer,
         q("C:/Users/Jonas Brenner/Documents/Pruefprotokoll_Tor_3.pdf"),
         {q("explorer.exe"), {q("/select,"), q("C:\\Users\\Jonas Brenner\\Documents\\Pruefprotokoll_Tor_3.pdf")}}},
        {Dateiverwaltung::xdgOpen,
         q("/home/jonas/Dokumente/Pruefprotokoll_Tor_3.pdf"),
         {q("xdg-open"), {q("/home/jonas/Dokumente")}}},
        {Dateiverwaltung::finder,
         q("/Users/jonas/Documents/Pruefprotokoll_Tor_3.pdf"),
         {q("open"), {q("-R"), q("/Users/jonas/Documents/Pruefprotokoll_Tor_3.pdf")}}},
    };
    for (const Fall &f : faelle) {
        const Aufruf a = PdfAusgabe::dateiZeigen(f.datei, f.verwaltung);
        EXPECT_EQ(a.programm, f.erwartet.programm);
        EXPECT_EQ(a.argumente, f.erwartet.argumente);
    }
}

// A document whose pages tell themselves apart at a glance: page i has a black bar in band i.
QString streifenPdf(const QString &ordner, int seiten)
{
    const QString pfad = QDir(ordner).filePath(q("streifen.pdf"));
    QPdfWriter schreiber(pfad);
    schreiber.setPageSize(QPageSize(QPageSize::A4));
    schreiber.setPageMargins(QMarginsF());
    // At 72 dots per inch one painter unit is one point, so the bar coordinates below are in
    // points on an A4 page of about 595 by 842. The resolution is set before the painter starts on
    // the writer.
    schreiber.setResolution(72);
    QPainter maler(&schreiber);
    for (int i = 0; i < seiten; ++i) {
        // The writer already begins with an open page, so a new one is needed only from the second
        // pass on; otherwise the file would start with a blank page.
        if (i > 0)
            schreiber.newPage();
        // The bars start at 80, 300 and 520 and are 120 high, which leaves gaps of 100 between the
        // bands. A fourth page would put its bar at 740 to 860, beyond the lower edge of the
        // paper.
        maler.fillRect(QRectF(60, 80 + i * 220, 475, 120), Qt::black);
    }
    // Ending the painter completes the PDF; the callers open the file right after this function
    // returns.
    maler.end();
    return pfad;
}

// A small render on white paper.
QImage klein(QPdfDocument &dokument, int seite)
{
    // 60 by 85 keeps roughly the proportions of A4 and is coarse enough that small shifts from
    // printing hardly count, while the bars remain clear.
    const QImage bild = dokument.render(seite, QSize(60, 85));
    // The render can have transparent areas, whose grey value would not be that of paper, so it is
    // laid over white before pixels are compared.
    QImage weiss(bild.size(), QImage::Format_RGB32);
    weiss.fill(Qt::white);
    QPainter(&weiss).drawImage(0, 0, bild);
    return weiss;
}

// Mean grey difference of two small renders.
double abstand(const QImage &a, const QImage &b)
{
    // The result runs from 0 for equal images to 255 for black against white. Both images must
    // have the same size, since the bounds come from the first one alone.
    double summe = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            summe += std::abs(int(qGray(a.pixel(x, y))) - int(qGray(b.pixel(x, y))));
    return summe / (a.width() * a.height());
}

TEST(PdfAusgabe, DruckerBekommtDieGewaehltenSeitenInDerGewaehltenFolge)
{
    // The range counts pages from 1 as QPrinter does, while the expected pages count from 0: pages
    // 2 to 3 are written as {1, 2}. Two unsorted copies of pages 1 to 2 become {0, 0, 1, 1},
    // sorted ones would be {0, 1, 0, 1}.
    struct Fall {
        const char *name;
        int von = 0; // 0: all pages
        int bis = 0;
        int kopien = 1;
        bool sortiert = true;
        bool rueckwaerts = false;
        int dpi = 100;
        std::vector<int> seiten;
    };
    const Fall faelle[] = {
        {.name = "all pages", .seiten = {0, 1, 2}},
        {.name = "a range", .von = 2, .bis = 3, .seiten = {1, 2}},
        {.name = "two sorted copies", .kopien = 2, .seiten = {0, 1, 2, 0, 1, 2}},
        {.name = "two unsorted copies of a range", .von = 1, .bis = 2, .kopien = 2, .sortiert = false, .seiten = {0, 0, 1, 1}},
        {.name = "last page first", .rueckwaerts = true, .seiten = {2, 1, 0}},
        {.name = "a fine printer, its resolution divided", .dpi = 1200, .seiten = {0, 1, 2}},
    };
    QTemporaryDir ordner;
    const QString quelle = streifenPdf(ordner.path(), 3);
    QPdfDocument vorlage;
    ASSERT_EQ(vorlage.load(quelle), QPdfDocument::Error::None);
    // The source pages are rendered once with the same klein() as the printed ones, so both sides
    // of each comparison go through the same scaling.
    std::vector<QImage> vorlagen;
    for (int i = 0; i < 3; ++i)
        vorlagen.push_back(klein(vorlage, i));

    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ausgabe = QDir(ordner.path()).filePath(q("gedruckt.pdf"));
        // Removes the output of the previous row, so a run that prints nothing cannot be judged by
        // an older file.
        QFile::remove(ausgabe);
        {
            // The printer lives in its own block, so it is destroyed and its output closed before
            // the file is loaded for checking.
            QPrinter drucker(QPrinter::HighResolution);
            drucker.setOutputFormat(QPrinter::PdfFormat);
            drucker.setOutputFileName(ausgabe);
            drucker.setResolution(f.dpi);
            drucker.setPageSize(QPageSize(QPageSize::A4));
            // Puts the origin at the edge of the paper instead of the printable area, so that the
            // printed bars can line up with those of the source.
            drucker.setFullPage(true);
            if (f.von > 0) {
                drucker.setPrintRange(QPrinter::PageRange);
                drucker.setFromTo(f.von, f.bis);
            }
            drucker.setCopyCount(f.kopien);
            drucker.setCollateCopies(f.sortiert);
            drucker.setPageOrder(f.rueckwaerts ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
            // Makes sure the printer does not repeat pages on its own. The expected sequences for
            // two copies then depend on druckeSeiten() writing each copy itself.
            ASSERT_FALSE(drucker.supportsMultipleCopies());
            PdfAusgabe::druckeSeiten(quelle, drucker);
        }
        QPdfDocument gedruckt;
        ASSERT_EQ(gedruckt.load(ausgabe), QPdfDocument::Error::None);
        // Must hold before the loop, because each printed page is looked up in f.seiten by its
        // index.
        ASSERT_EQ(gedruckt.pageCount(), int(f.seiten.size()));
        for (int i = 0; i < gedruckt.pageCount(); ++i) {
            SCOPED_TRACE(i);
            // A4 in points, whatever the printer resolution: the 1200 dpi row must give the same
            // page size as the others.
            EXPECT_NEAR(gedruckt.pagePointSize(i).width(), 595.3, 1.0);
            EXPECT_NEAR(gedruckt.pagePointSize(i).height(), 841.9, 1.0);
            const QImage seite = klein(gedruckt, i);
            // Close to its own page, far from the others.
            for (int v = 0; v < 3; ++v) {
                // One bar covers about 11 percent of the page. Two different pages disagree in two
                // bars, about 23 percent of the pixels, which gives a mean difference near 58,
                // well above 20; the limit of 4 leaves room for edge smoothing on the matching
                // page.
                if (v == f.seiten[std::size_t(i)])
                    EXPECT_LT(abstand(seite, vorlagen[std::size_t(v)]), 4.0);
                else
                    EXPECT_GT(abstand(seite, vorlagen[std::size_t(v)]), 20.0);
            }
        }
    }
}

TEST(PdfAusgabe, UnlesbaresPdfWirdEinSatz)
{
    QTemporaryDir ordner;
    const QString kaputt = QDir(ordner.path()).filePath(q("kaputt.pdf"));
    QFile datei(kaputt);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("kein PDF");
    // Closing writes the text to disk, so that the printing code meets a file that exists but is
    // not a PDF, rather than an empty one.
    datei.close();
    QPrinter drucker;
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QDir(ordner.path()).filePath(q("aus.pdf")));
    try {
        PdfAusgabe::druckeSeiten(kaputt, drucker);
        // Reached only when nothing was thrown. An exception of another type is not caught here,
        // and gtest reports it as a failure.
        ADD_FAILURE() << "printed an unreadable file";
    } catch (const PdfAusgabe::DruckFehler &fehler) {
        EXPECT_EQ(fehler.meldung(), q("Das PDF lässt sich nicht zum Drucken öffnen."));
    }
}

// The first and last pixel of white paper on the first row of the window that shows the page's
// white top margin; (-1, -1) when there is none.
std::pair<int, int> papier(const QImage &bild)
{
    // Goes through the rows from the top and looks for exact white. More than 300 pixels must lie
    // between the first and last hit, so a row with only a small white detail, such as part of a
    // label, is passed over.
    for (int y = 0; y < bild.height(); ++y) {
        int links = -1;
        int rechts = -1;
        for (int x = 0; x < bild.width(); ++x) {
            if (bild.pixel(x, y) == qRgb(255, 255, 255)) {
                links = links < 0 ? x : links;
                rechts = x;
            }
        }
        if (rechts - links > 300)
            return {links, rechts};
    }
    return {-1, -1};
}

TEST(ProtokollVorschauFenster, StempelSchalterBautDieVorschauNeu)
{
    // Runs once in landscape and once in portrait, each time with its own folder and user
    // interface, so nothing carries over from the first window to the second.
    for (const QSize fenster : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(fenster.width());
        TestOrdner ordner;
        ordner.lege(q("protokolle/pk3fertig.json"),
                    leseDatei(q(OSTREL_FIXTURES "/app/Dokumente/OstrelPruefbuch/protokolle/pk3fertig.json")));
        // Only a stamp is stored, no signature. That is why the signature switch is expected to be
        // disabled below, while the stamp switch can be clicked.
        ordner.lege(q("signaturen/stempel.png"), png(stempelGroesse, Qt::blue));
        Oberflaeche ui(fenster);

        const QVariantMap eigenschaften{{q("protokollIds"), QStringList{q("pk3fertig")}}};
        // This lambda is a coroutine that uses its captures, so the closure has to outlive the
        // suspended call. Keeping it in a named variable for the whole pass ensures that; a
        // temporary lambda would leave the captures dangling.
        auto oeffnen = [&]() -> QCoro::Task<void> {
            co_await Navigation::instanz().zeigen(bildschirme::protokollVorschau, eigenschaften);
        };
        // The task is not awaited here. The test goes on by waiting for visible text and for the
        // screen to be ready.
        auto lauf = oeffnen();
        ASSERT_TRUE(ui.warteAuf(q("Firmenstempel einsetzen")));
        ASSERT_TRUE(ui.warteBereit(60000));
        // The model is taken from the topmost screen, so the checks can follow the very object
        // that the visible switches control.
        auto *model = ui.oben()->findChild<ProtokollVorschau *>();
        ASSERT_TRUE(model);

        const QStringList texte = ui.texte();
        for (const char *text : {"Prüfprotokoll", "Unterschrift des Monteurs einsetzen",
                                 "Keine Monteur-Unterschrift hinterlegt (Einstellungen, Unterschriften und Firmenstempel).",
                                 "Firmenstempel einsetzen", "Rechts neben der Monteur-Unterschrift."})
            EXPECT_TRUE(texte.contains(q(text))) << text << "\n" << texte.join(u'\n').toStdString();
        EXPECT_FALSE(ui.finde(q("Unterschrift des Monteurs einsetzen"))->isEnabled());
        ASSERT_TRUE(ui.finde(q("Drucken")) && ui.finde(q("Drucken"))->isEnabled());

        // The page is drawn 620 pixels wide, centred: white paper inside a one-pixel outline.
        const QImage vorher = ui.fenster()->grabWindow();
        const auto [links, rechts] = papier(vorher);
        // Of the 620 pixels the outline takes one on each side, leaving 618. In a window 1280 wide
        // the white runs from about 331 to 948, with its middle at 639.5 against 640. If papier()
        // finds nothing, the width comes out as 1 and the check fails.
        EXPECT_NEAR(rechts - links + 1, 618, 3);
        EXPECT_NEAR((links + rechts) / 2.0, vorher.width() / 2.0, 3);
        const QString ohneStempel = model->pdfPfad();
        EXPECT_FALSE(bilder(ohneStempel).contains(q("image ") + groesse(stempelGroesse)));

        ASSERT_TRUE(ui.klicke(q("Firmenstempel einsetzen")));
        EXPECT_TRUE(model->stempelEinsetzen());
        // Waits first for the path to change and then for the screen to be ready, so the image
        // list is not read from the document without the stamp.
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return model->pdfPfad() != ohneStempel; }, 60000));
        ASSERT_TRUE(ui.warteBereit(60000));
        EXPECT_TRUE(bilder(model->pdfPfad()).contains(q("image ") + groesse(stempelGroesse)));

        // Escape must bring the stack back to the one screen below. The wait lets the preview
        // close before the window and folder of this pass are destroyed.
        ui.taste(Qt::Key_Escape);
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 1; }, 5000));
    }
}

} // namespace
} // namespace ostrel
