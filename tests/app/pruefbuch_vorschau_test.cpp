// The logbook preview in the window: switches that only work with stored images, the draft and
// calibration banners, the file name, and the menu's signature screen after which the preview is
// loaded and made afresh.
#include "core/bild_beispiel.h"
#include "core/pdf_werkzeuge.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "vorschau/pruefbuch_vorschau.h"

#include "data/pruefbuch_repository.h"
#include "pdf/feld_positionen.h"
#include "pdf/pruefbuch_pdf.h"
#include "pdf/pruefbuch_vorlage.h"
#include "util/atomare_datei.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;
using namespace Qt::Literals::StringLiterals;

// Sizes no page of the form has, so that the image list tells which stored image went in.
const QSize unterschriftGroesse(640, 160);
const QSize stempelGroesse(300, 240);

QByteArray bild(QSize groesse, QColor farbe)
{
    QImage b(groesse, QImage::Format_ARGB32);
    b.fill(Qt::transparent);
    QPainter(&b).fillRect(QRect(QPoint(10, 10), groesse - QSize(20, 20)), farbe);
    return beispiel::kodiert(b, "png");
}

// How many images of that size the document holds.
int bilderMit(const QString &pdf, QSize groesse)
{
    const QString liste = test::werkzeug(u"pdfimages"_s, {u"-list"_s, pdf}).aus;
    const QRegularExpression zeile(
        QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\s+%1\\s+%2\\s").arg(groesse.width()).arg(groesse.height()),
        QRegularExpression::MultilineOption);
    return int(liste.count(zeile));
}

const QString keineUnterschrift = u"Keine Unterschrift hinterlegt, über das Menü oben rechts erfassen."_s;
const QString keinStempel = u"Kein Stempel hinterlegt (Menü oben rechts, Unterschriften und Stempel)."_s;
const QString kalibrierung = u"Kalibrierung: Jedes Feld ist rot umrandet und beschriftet. Sitzt ein Rahmen falsch, lässt er "
                             "sich über das Menü mit „Felder verschieben“ korrigieren."_s;

class PruefbuchVorschauTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rendered form pages are cached on disk across runs, as for the logbook PDF's own tests.
        qputenv("OSTREL_TEMP", QFile::encodeName(QDir::temp().filePath(u"ostrel_pdfvorschau_test"_s)));
        FeldPositionen::aktuell().zuruecksetzen();
        buch.id = u"halle2"_s;
        buch.anlage.bezeichnung = u"Halle 2"_s;
        buch.betreiber = u"Stadtwerke Münster"_s;
        buch.geaendertAm = Zeitpunkt::lokal(2025, 3, 5, 14, 30);
    }
    void TearDown() override { FeldPositionen::aktuell().zuruecksetzen(); }

    // Opens the preview as the logbook screen does and waits until its pages are drawn.
    PruefbuchVorschau *oeffnen(Oberflaeche &ui)
    {
        synchron(PruefbuchRepository().speichern(buch));
        const QVariantMap eigenschaften{{u"pruefbuchId"_s, buch.id}};
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::pruefbuchVorschau, eigenschaften), &m_kontext, [](QVariant) {});
        EXPECT_TRUE(ui.warteAuf(u"Firmenstempel einsetzen"_s));
        EXPECT_TRUE(ui.warteBereit(180000)) << "the preview did not settle";
        return ui.oben() ? ui.oben()->findChild<PruefbuchVorschau *>() : nullptr;
    }

    // Waits for the document after a change that asks for a new one.
    static bool neuesDokument(Oberflaeche &ui, PruefbuchVorschau *model, const QString &vorher)
    {
        return Oberflaeche::warteBis([&] { return model->pdfPfad() != vorher && !model->pdfPfad().isEmpty(); }, 120000)
            && ui.warteBereit(120000);
    }

    TestOrdner ordner;
    Pruefbuch buch;
    QObject m_kontext;
};

TEST_F(PruefbuchVorschauTest, OhneBilderAusgeschaltetMitEntwurfUndKalibrierung)
{
    for (const QSize fenster : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(fenster.width());
        Oberflaeche ui(fenster);
        PruefbuchVorschau *model = oeffnen(ui);
        ASSERT_NE(model, nullptr);
        ASSERT_FALSE(model->pdfPfad().isEmpty()) << model->fehler().toStdString();

        const QString entwurf = QStringLiteral("Entwurf, %1 Pflichtangaben fehlen noch. Das Dokument ist noch nicht freigegeben.")
                                    .arg(buch.freigabeHindernisse().size());
        const QStringList texte = ui.texte();
        for (const QString &text :
             {u"Prüfbuch"_s, entwurf, u"Unterschrift einsetzen"_s, keineUnterschrift, u"Firmenstempel einsetzen"_s, keinStempel})
            EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
        EXPECT_FALSE(texte.contains(kalibrierung));
        EXPECT_FALSE(ui.finde(u"Unterschrift einsetzen"_s)->isEnabled());
        EXPECT_FALSE(ui.finde(u"Firmenstempel einsetzen"_s)->isEnabled());
        EXPECT_EQ(model->dateiname(), u"Pruefbuch_Halle_2_2025-03-05.pdf"_s);
        const QString ohne = model->pdfPfad();
        EXPECT_FALSE(test::PdfDatei(leseDatei(ohne)).textSeite(1).contains(u"betriebsort"_s));

        // The grid icon switches the calibration banner and the framed fields on.
        ASSERT_TRUE(ui.klicke(u"Feldpositionen einblenden"_s));
        EXPECT_TRUE(model->kalibrierung());
        ASSERT_TRUE(neuesDokument(ui, model, ohne));
        EXPECT_TRUE(ui.texte().contains(kalibrierung)) << ui.texte().join(u'\n').toStdString();
        EXPECT_TRUE(test::PdfDatei(leseDatei(model->pdfPfad())).textSeite(1).contains(u"betriebsort"_s));
        ASSERT_TRUE(ui.klicke(u"Feldpositionen einblenden"_s));
        ASSERT_TRUE(ui.warteBis([&] { return !ui.texte().contains(kalibrierung); }));

        ui.taste(Qt::Key_Escape);
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 1; }, 5000));
    }
}

TEST_F(PruefbuchVorschauTest, BilderSchaltenFreiUndDieRueckkehrVomUnterschriftsbildschirmLaedtNeu)
{
    ordner.lege(u"signaturen/stempel.png"_s, bild(stempelGroesse, Qt::blue));
    Oberflaeche ui;
    PruefbuchVorschau *model = oeffnen(ui);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(ui.finde(u"Unterschrift einsetzen"_s)->isEnabled());
    ASSERT_TRUE(ui.finde(u"Firmenstempel einsetzen"_s)->isEnabled());
    EXPECT_TRUE(
        ui.texte().contains(u"Neben die Monteur-Unterschrift auf den Seiten 5 und 7. Position im Positions-Editor anpassbar."_s));
    EXPECT_EQ(bilderMit(model->pdfPfad(), stempelGroesse), 0) << "nothing is inserted unless switched on";

    QString vorher = model->pdfPfad();
    ASSERT_TRUE(ui.klicke(u"Firmenstempel einsetzen"_s));
    ASSERT_TRUE(neuesDokument(ui, model, vorher));
    EXPECT_EQ(bilderMit(model->pdfPfad(), stempelGroesse), 2) << "pages 5 and 7";

    // Meanwhile on the signature screen: a fitter's signature arrives, the stamp goes.
    ASSERT_TRUE(ui.klicke(u"Menü"_s));
    ASSERT_TRUE(ui.klicke(u"Unterschriften und Stempel"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(u"Unterschriften und Stempel"_s));
    ordner.lege(u"signaturen/monteur.png"_s, bild(unterschriftGroesse, QColor(20, 30, 60)));
    ASSERT_TRUE(QFile::remove(ordner.pfad(u"signaturen/stempel.png"_s)));
    vorher = model->pdfPfad();
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));

    ASSERT_TRUE(neuesDokument(ui, model, vorher));
    EXPECT_FALSE(model->stempelEinsetzen()) << "the stamp's switch goes off with its image";
    EXPECT_FALSE(ui.finde(u"Firmenstempel einsetzen"_s)->isEnabled());
    EXPECT_EQ(bilderMit(model->pdfPfad(), stempelGroesse), 0);
    ASSERT_TRUE(ui.finde(u"Unterschrift einsetzen"_s)->isEnabled());
    EXPECT_TRUE(ui.texte().contains(u"Setzt die hinterlegten Unterschriften auf die Seiten 5 und 7."_s));

    vorher = model->pdfPfad();
    ASSERT_TRUE(ui.klicke(u"Unterschrift einsetzen"_s));
    ASSERT_TRUE(neuesDokument(ui, model, vorher));
    // Only the fitter's is stored: his boxes on pages 5 and 7, the operator's stay empty.
    EXPECT_EQ(bilderMit(model->pdfPfad(), unterschriftGroesse), 2);
}

// The template's pages rendered afresh, as on the first preview after installing: no pages in
// the process and none in the disk cache.
class VorlageFrischTest : public PruefbuchVorschauTest {
protected:
    void SetUp() override
    {
        PruefbuchVorschauTest::SetUp();
        qputenv("OSTREL_TEMP", QFile::encodeName(ordner.wurzel() + u"/Temp"_s));
        pdf::PruefbuchVorlage::ersetzen(std::nullopt);
    }
    void TearDown() override
    {
        pdf::PruefbuchVorlage::ersetzen(std::nullopt);
        PruefbuchVorschauTest::TearDown();
    }

    // Opens the preview without waiting for its pages; every step of the template's progress is
    // recorded as the model reports it.
    PruefbuchVorschau *oeffnenLaufend(Oberflaeche &ui)
    {
        synchron(PruefbuchRepository().speichern(buch));
        const QVariantMap eigenschaften{{u"pruefbuchId"_s, buch.id}};
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::pruefbuchVorschau, eigenschaften), &m_kontext, [](QVariant) {});
        if (!ui.warteAuf(u"Firmenstempel einsetzen"_s) || !ui.oben())
            return nullptr;
        auto *model = ui.oben()->findChild<PruefbuchVorschau *>();
        if (!model)
            return nullptr;
        const auto aufzeichnen = [this, model] {
            stufen.emplace_back(model->vorlageFertig(), model->vorlageSeiten());
            if (texte.isEmpty() || texte.last() != model->arbeitetText())
                texte << model->arbeitetText();
        };
        aufzeichnen();
        QObject::connect(model, &PruefbuchVorschau::aufbereitungChanged, &m_kontext, aufzeichnen);
        return model;
    }

    // Pages at hand and the template's page count, in the order the model reported them.
    std::vector<std::pair<int, int>> stufen;
    QStringList texte;
};

TEST_F(VorlageFrischTest, ZeigtDieSeitenDerVorlageUndEinSchalterFaengtNichtVonVornAn)
{
    ordner.lege(u"signaturen/monteur.png"_s, bild(unterschriftGroesse, QColor(20, 30, 60)));
    const int kompositionenVorher = PruefbuchPdf::kompositionen();
    Oberflaeche ui(QSize(800, 1280));
    PruefbuchVorschau *model = oeffnenLaufend(ui);
    ASSERT_NE(model, nullptr);

    // The first page of the form is on its way: its number and the form's count under a spinner.
    QQuickItem *fortschritt = ui.warteAuf(u"Seite 1 von 12 wird aufbereitet"_s, 60000);
    ASSERT_NE(fortschritt, nullptr) << texte.join(u" | "_s).toStdString();
    bool dreht = false;
    for (QQuickItem *nachbar : fortschritt->parentItem()->childItems()) {
        const auto *kreis =
            nachbar->inherits("QQuickBusyIndicator") ? nachbar->property("contentItem").value<QQuickItem *>() : nullptr;
        dreht = dreht || (kreis && nachbar->property("running").toBool() && nachbar->isVisible() && kreis->opacity() > 0.5);
    }
    EXPECT_TRUE(dreht) << "a spinner runs, drawn, above the text";

    // The logbook on the first pages of the form as soon as they are at hand, while the rest is
    // still being made; not to be printed yet.
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return model->vorab(); }, 60000)) << texte.join(u" | "_s).toStdString();
    EXPECT_TRUE(model->arbeitet());
    EXPECT_LT(model->vorlageFertig(), 12);
    const test::PdfDatei ersterBlick(leseDatei(model->pdfPfad()));
    EXPECT_GE(ersterBlick.seiten(), 1);
    EXPECT_LT(ersterBlick.seiten(), 10);
    EXPECT_TRUE(ersterBlick.textSeite(1).contains(u"Stadtwerke Münster"_s)) << ersterBlick.textSeite(1).toStdString();
    EXPECT_FALSE(ui.finde(u"Drucken"_s)->isEnabled());
    EXPECT_NE(ui.warteAuf(model->arbeitetText()), nullptr) << "the progress stays in sight below the page";

    // Both switches while the template's pages are still being made, as an impatient person does,
    // once a few pages are done that must stay done.
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return model->vorlageFertig() >= 2; }, 60000)) << texte.join(u" | "_s).toStdString();
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(u"Unterschrift einsetzen"_s)->isEnabled(); }));
    ASSERT_TRUE(ui.klicke(u"Unterschrift einsetzen"_s));
    ASSERT_TRUE(ui.klicke(u"Feldpositionen einblenden"_s));
    const int fertigBeimSchalten = model->vorlageFertig();
    EXPECT_LT(fertigBeimSchalten, 12) << "the switches came too late to show anything";
    EXPECT_GE(fertigBeimSchalten, 2);

    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !model->pdfPfad().isEmpty() && !model->vorab(); }, 180000));
    ASSERT_TRUE(ui.warteBereit(120000));

    // Counted on, page by page, never back to the start.
    ASSERT_FALSE(stufen.empty());
    for (std::size_t i = 1; i < stufen.size(); ++i) {
        EXPECT_GE(stufen[i].first, stufen[i - 1].first) << "step " << i << ": the template's pages started again";
        if (stufen[i - 1].second > 0) {
            EXPECT_EQ(stufen[i].second, stufen[i - 1].second);
        }
    }
    EXPECT_EQ(stufen.back(), std::make_pair(12, 12));
    EXPECT_EQ(texte.count(u"Seite 1 von 12 wird aufbereitet"_s), 1) << texte.join(u" | "_s).toStdString();

    // Only the composition was made again, for what the switches say now.
    EXPECT_EQ(PruefbuchPdf::kompositionen() - kompositionenVorher, 2);
    EXPECT_TRUE(model->unterschriftEinsetzen());
    EXPECT_TRUE(model->kalibrierung());
    EXPECT_EQ(bilderMit(model->pdfPfad(), unterschriftGroesse), 2) << "pages 5 and 7";
    EXPECT_TRUE(test::PdfDatei(leseDatei(model->pdfPfad())).textSeite(1).contains(u"betriebsort"_s));
}

// The count is the template's own: a form of two pages counts to two.
TEST_F(VorlageFrischTest, ZaehltDieSeitenDerVorlageDieGiltNichtEineFesteZahl)
{
    QByteArray zweiSeiten;
    {
        QBuffer puffer(&zweiSeiten);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter schreiber(&puffer);
        schreiber.setPageSize(QPageSize(QPageSize::A4));
        QPainter maler(&schreiber);
        maler.drawText(QPointF(200, 200), u"Formular Seite 1"_s);
        schreiber.newPage();
        maler.drawText(QPointF(200, 200), u"Formular Seite 2"_s);
    }
    pdf::PruefbuchVorlage::ersetzen(zweiSeiten);

    Oberflaeche ui;
    PruefbuchVorschau *model = oeffnenLaufend(ui);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !model->pdfPfad().isEmpty() && !model->vorab(); }, 120000))
        << model->fehler().toStdString();
    EXPECT_EQ(model->vorlageSeiten(), 2);
    EXPECT_EQ(model->vorlageFertig(), 2);
    for (const QString &text : texte) {
        if (text.startsWith(u"Seite "_s)) {
            EXPECT_TRUE(text.endsWith(u" von 2 wird aufbereitet"_s)) << text.toStdString();
        }
    }
    EXPECT_EQ(test::PdfDatei(leseDatei(model->pdfPfad())).seiten(), 2);
}

TEST_F(PruefbuchVorschauTest, UnbekanntesPruefbuchNenntDenGrund)
{
    Oberflaeche ui;
    const QVariantMap eigenschaften{{u"pruefbuchId"_s, u"gibtsnicht"_s}};
    QCoro::connect(Navigation::instanz().zeigen(bildschirme::pruefbuchVorschau, eigenschaften), &m_kontext, [](QVariant) {});
    ASSERT_TRUE(ui.warteAuf(u"Das Prüfbuch „gibtsnicht“ wurde nicht gefunden."_s));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(ui.finde(u"Drucken"_s)->isEnabled());
    EXPECT_FALSE(ui.finde(u"Unterschrift einsetzen"_s)->isEnabled());
}

} // namespace
} // namespace ostrel
