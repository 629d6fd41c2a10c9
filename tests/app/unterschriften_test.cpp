// The signature screen in the window: drawing, a picked or dropped scan cleaned before it is
// stored, files that are no picture, and deleting after a question.
#include "core/bild_beispiel.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "unterschriften/unterschrift_feld.h"
#include "unterschriften/unterschriften.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;
using namespace Qt::Literals::StringLiterals;

// ohneBild() compares whole texts with this one, so it has to match the wording on the screen to
// the letter. Otherwise the counts drop to 0.
const QString keineUnterschrift = u"Noch keine Unterschrift hinterlegt"_s;

// A photographed sheet: slightly grey paper with a stroke of blue ink across its middle.
QImage blatt(QColor tinte)
{
    // RGB32 carries no alpha, so a transparent pixel in a stored scan can only come from the
    // processing.
    QImage bild(1000, 600, QImage::Format_RGB32);
    bild.fill(QColor(235, 235, 230));
    QPainter maler(&bild);
    // Qt's default pen has square caps, which add half the pen width at both ends. The stroke
    // covers x from 194 to 806 and y from 294 to 306, which makes it 612 × 12 pixels.
    maler.setPen(QPen(tinte, 12));
    maler.drawLine(200, 300, 800, 300);
    return bild;
}

// Googletest builds a new fixture for each test, so the folder starts afresh every time. Pictures
// that should already be stored are placed in `ordner` before oeffnen(). `model` is null until
// oeffnen() has run and belongs to the page on top, so it is only good while that page is open.
class UnterschriftScreenTest : public ::testing::Test {
protected:
    // Opens the signature screen as the menus do and waits until its images are loaded.
    void oeffnen(Oberflaeche &ui)
    {
        // The page's result is ignored. `m_kontext` ties the callback to the fixture, so nothing
        // is called once the fixture is gone.
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::unterschriften), &m_kontext, [](QVariant) {});
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
        // ASSERT_ macros need a void function, so the model reaches the tests through the member
        // and not as a return value.
        model = ui.oben()->findChild<Unterschriften *>();
        ASSERT_NE(model, nullptr);
    }

    // A file outside the data folder, as the picker or a drop hands it over.
    QString datei(const QString &name, const QByteArray &inhalt) const
    {
        const QString pfad = QDir(ordner.wurzel()).filePath(name);
        QFile f(pfad);
        // A function with a return value cannot use ASSERT_ macros, so a failed open is recorded
        // here and the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // `f` closes and flushes when it goes out of scope, so the content is complete on disk
        // before the caller uses the path.
        f.write(inhalt);
        return pfad;
    }

    QImage gespeichert(const char *rolle) const
    {
        // Data that cannot be decoded gives a null image. The tests poll for that to find out when
        // a picture has been stored.
        return QImage::fromData(ordner.lies(u"signaturen/"_s + QLatin1String(rolle) + u".png"_s), "PNG");
    }

    // Starts at 3, one for each role, and falls by one with each stored picture: with stamp and
    // operator stored it is 1.
    int ohneBild(const Oberflaeche &ui) const { return int(ui.texte().count(keineUnterschrift)); }

    // The message bar lies over the lowest card's buttons until it times out.
    static void meldungSchliessen(Oberflaeche &ui)
    {
        // A missing property converts to a null pointer, and then nothing is hidden.
        if (auto *leiste = ui.fenster()->property("meldungsleiste").value<QQuickItem *>())
            leiste->setVisible(false);
    }

    TestOrdner ordner;
    Unterschriften *model = nullptr;
    QObject m_kontext;
};

TEST_F(UnterschriftScreenTest, GezeichneteUnterschriftWirdGespeichertUndGezeigt)
{
    // The window is a local of the test body, so it is destroyed before the fixture's folder.
    Oberflaeche ui;
    oeffnen(ui);
    const QStringList texte = ui.texte();
    for (const QString &text :
         {u"Unterschriften und Stempel"_s, u"Monteur / Sachkundiger"_s, u"Betreiber"_s, u"Firmenstempel"_s,
          u"Die Unterschrift wird erst beim Erzeugen des PDF eingesetzt, nie automatisch beim Ausfüllen. So "
          "steht sie nur unter einem Dokument, das vorher durchgesehen wurde."_s,
          u"Stempel kräftig auf weißes Papier setzen, gerade von oben fotografieren oder einscannen. Das "
          "Papier wird entfernt, die Stempelfarbe bleibt."_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
    EXPECT_EQ(ohneBild(ui), 3);
    EXPECT_TRUE(ui.finde(u"Betreiber: Zeichnen"_s));
    // Buttons are looked up by role and action together, since the cards share the same actions.
    EXPECT_FALSE(ui.finde(u"Firmenstempel: Zeichnen"_s)) << "a stamp is not drawn";
    EXPECT_TRUE(ui.finde(u"Firmenstempel: Scan einlesen"_s));
    EXPECT_FALSE(ui.finde(u"Monteur / Sachkundiger: Löschen"_s)) << "nothing to delete yet";

    ASSERT_TRUE(ui.klicke(u"Monteur / Sachkundiger: Zeichnen"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(u"Unterschrift Monteur / Sachkundiger"_s));
    // The cast gives null both for a missing item and for one of another type, so the next check
    // covers both.
    auto *feld = qobject_cast<UnterschriftFeld *>(ui.finde(u"Unterschriftsfeld"_s));
    ASSERT_NE(feld, nullptr);
    // Turns fractions of the field into window pixels, so the stroke does not depend on the window
    // size.
    const auto ort = [feld](double x, double y) {
        return feld->mapToScene(QPointF(x * feld->width(), y * feld->height())).toPoint();
    };
    QTest::mousePress(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ort(0.1, 0.5));
    // Eight steps of a tenth each lead from 0.1 to 0.9. The movements matter: a press and release
    // alone would leave a stroke that cannot be accepted.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(ui.fenster(), ort(0.1 + 0.1 * i, 0.5));
    QTest::mouseRelease(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ort(0.9, 0.5));
    ASSERT_TRUE(ui.klicke(u"Übernehmen"_s));

    // Closing the page and writing the file are two results, so the wait ends only when both have
    // happened.
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2 && !gespeichert("monteur").isNull(); }));
    const QImage bild = gespeichert("monteur");
    EXPECT_EQ(bild.size(), QSize(1400, 400));
    EXPECT_TRUE(bild.hasAlphaChannel());
    EXPECT_EQ(qAlpha(bild.pixel(10, 10)), 0);
    // The stroke ran at half the field's height, so it passes through the centre of the 1400 × 400
    // picture. The pixel at (10, 10) is far away from it.
    EXPECT_EQ(qAlpha(bild.pixel(700, 200)), 255);
    // The file existing does not yet mean the card has been redrawn, hence a wait of its own for
    // the count to go from 3 to 2.
    ASSERT_TRUE(ui.warteBis([&] { return ohneBild(ui) == 2; })) << ui.texte().join(u'\n').toStdString();
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.finde(u"Monteur / Sachkundiger: Löschen"_s));
    EXPECT_TRUE(ui.finde(u"Monteur / Sachkundiger: hinterlegtes Bild"_s));

    // Leaving the drawing screen without "Übernehmen" changes nothing.
    ASSERT_TRUE(ui.klicke(u"Betreiber: Zeichnen"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteBereit());
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(QFile::exists(ordner.pfad(u"signaturen/betreiber.png"_s)));
    // Cancelling also has to give the card back: a button left disabled would block the next
    // attempt.
    EXPECT_TRUE(ui.finde(u"Betreiber: Zeichnen"_s)->isEnabled());
}

TEST_F(UnterschriftScreenTest, GewaehlterScanWirdFreigestelltGespeichert)
{
    // The stamp keeps its colour, a signature gets the ink colour; the paper goes.
    struct Fall {
        const char *rolle;
        QString knopf;
        QColor tinte;
        QColor erwartet;
    };
    // The operator's ink goes in as a bright blue and must come out as (20, 30, 60), the colour
    // drawn signatures have too. The stamp expects exactly the colour it was given.
    const Fall faelle[] = {
        {"betreiber", u"Betreiber: Scan einlesen"_s, QColor(30, 60, 200), QColor(20, 30, 60)},
        {"stempel", u"Firmenstempel: Scan einlesen"_s, QColor(20, 40, 160), QColor(20, 40, 160)},
    };
    Oberflaeche ui(QSize(800, 1280));
    oeffnen(ui);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.rolle);
        // The picker's answer has to be set before the click that asks for it.
        test::bilderVorgeben({{datei(QLatin1String(f.rolle) + u".jpg"_s, beispiel::kodiert(blatt(f.tinte), "jpeg", 95))}});
        ASSERT_TRUE(ui.klicke(f.knopf));
        // Neither role has a picture at the start, so the first one that decodes is the new one.
        // Cleaning takes longer than a page change, hence the 30 seconds.
        ASSERT_TRUE(ui.warteBis([&] { return !gespeichert(f.rolle).isNull(); }, 30000));
        ASSERT_TRUE(ui.warteBereit());
        const QImage bild = gespeichert(f.rolle);
        // The stroke with 8 pixels of margin: 600 + 12 + 16 wide, 12 + 16 high (JPEG blurs a little).
        EXPECT_NEAR(bild.width(), 628, 6);
        EXPECT_NEAR(bild.height(), 28, 6);
        EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0) << "the paper is transparent";
        // The stroke is centred in the cropped picture: at 28 pixels height it fills rows 8 to 19,
        // and row 14 lies well inside.
        const QRgb mitte = bild.pixel(bild.width() / 2, bild.height() / 2);
        EXPECT_EQ(qAlpha(mitte), 255);
        // The tolerance of 12 allows for JPEG's colour shifts but still tells a recoloured stroke
        // from an untouched one: blue 200 is far from the expected 60.
        EXPECT_NEAR(qRed(mitte), f.erwartet.red(), 12);
        EXPECT_NEAR(qGreen(mitte), f.erwartet.green(), 12);
        EXPECT_NEAR(qBlue(mitte), f.erwartet.blue(), 12);
    }
    EXPECT_EQ(ohneBild(ui), 1);
}

TEST_F(UnterschriftScreenTest, WasKeinBildIstWirdAbgewiesen)
{
    // An old stamp that must survive every refused file.
    QImage alt(200, 100, QImage::Format_ARGB32);
    alt.fill(QColor(200, 0, 0, 255));
    // The encoded bytes are kept so that the stored file can be compared byte for byte after each
    // refusal.
    const QByteArray altPng = beispiel::kodiert(alt, "png");
    ordner.lege(u"signaturen/stempel.png"_s, altPng);

    struct Fall {
        const char *name;
        QString datei;
        bool abgelegt; // dropped onto the card instead of picked
        QString meldung;
    };
    const QString text = datei(u"notiz.txt"_s, "Stempel liegt im Büro.");
    // A valid PNG signature followed by junk: it passes as a picture and fails only when decoded,
    // so its message differs from the text file's.
    const QString kaputt = datei(u"kaputt.png"_s, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    // The ink has the colour of the paper, so this is a readable picture with nothing on it to
    // find.
    const QString weiss = datei(u"weiss.png"_s, beispiel::kodiert(blatt(QColor(235, 235, 230)), "png"));
    // The last row names a file that is never written, so opening it must fail.
    const Fall faelle[] = {
        {"a text file picked", text, false,
         u"„notiz.txt“ ist kein Bild. Bitte ein Foto oder einen Scan als JPEG, PNG oder WebP wählen."_s},
        {"a text file dropped", text, true,
         u"„notiz.txt“ ist kein Bild. Bitte ein Foto oder einen Scan als JPEG, PNG oder WebP wählen."_s},
        {"a damaged picture", kaputt, false, u"Das Bild konnte nicht gelesen werden."_s},
        {"a white sheet", weiss, false,
         u"Auf dem Bild war kein Stempel zu erkennen. Bitte den Stempel kräftig auf weißes Papier setzen und gerade von oben "
         "fotografieren oder einscannen."_s},
        {"a file that has gone", QDir(ordner.wurzel()).filePath(u"weg.jpg"_s), true,
         u"Bild konnte nicht geöffnet werden: „"_s + QDir::toNativeSeparators(QDir(ordner.wurzel()).filePath(u"weg.jpg"_s))
             + u"“ lässt sich nicht lesen."_s},
    };
    Oberflaeche ui;
    oeffnen(ui);
    // Created after the screen is open, so it records only what the cases below cause.
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.abgelegt) {
            // Calls the model directly in place of a real drop event, which needs the pointer
            // oeffnen() has set.
            model->bildAblegen(u"stempel"_s, {f.datei});
        } else {
            test::bilderVorgeben({{f.datei}});
            ASSERT_TRUE(ui.klicke(u"Firmenstempel: Scan einlesen"_s));
        }
        ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }, 30000));
        // Taking the message out empties the spy again. A message left behind would end the next
        // case's wait at once.
        EXPECT_EQ(meldungen.takeFirst().at(0).toString(), f.meldung);
        ASSERT_TRUE(ui.warteBereit());
        EXPECT_EQ(ordner.lies(u"signaturen/stempel.png"_s), altPng);
        EXPECT_TRUE(ui.finde(u"Firmenstempel: hinterlegtes Bild"_s));
        // The next case may click this same card, whose buttons the message bar would cover.
        meldungSchliessen(ui);
    }
    // Picking nothing is no failure.
    test::bilderVorgeben({{}});
    ASSERT_TRUE(ui.klicke(u"Firmenstempel: Scan einlesen"_s));
    ASSERT_TRUE(ui.warteBereit());
    // There is no signal to wait for when nothing should happen, so a short pause gives a late
    // message the chance to show up.
    QTest::qWait(50);
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_TRUE(ui.finde(u"Firmenstempel: Scan einlesen"_s)->isEnabled());
}

TEST_F(UnterschriftScreenTest, LoeschenFragtErst)
{
    // Two roles are stored so that the end of the test can show that deleting one leaves the other
    // alone.
    ordner.lege(u"signaturen/stempel.png"_s, beispiel::kodiert(blatt(Qt::blue).convertToFormat(QImage::Format_ARGB32), "png"));
    ordner.lege(u"signaturen/betreiber.png"_s, beispiel::kodiert(blatt(Qt::black).convertToFormat(QImage::Format_ARGB32), "png"));
    Oberflaeche ui;
    oeffnen(ui);
    EXPECT_EQ(ohneBild(ui), 1);

    ASSERT_TRUE(ui.klicke(u"Firmenstempel: Löschen"_s));
    ASSERT_TRUE(ui.warteAuf(u"Stempel löschen?"_s));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(u"Das hinterlegte Bild „Firmenstempel“ wird von diesem Gerät entfernt und in kein neues PDF "
                                    "mehr eingesetzt. Bereits erstellte PDF-Dateien behalten es."_s))
        << ui.texte().join(u'\n').toStdString();
    ASSERT_TRUE(ui.klicke(u"Abbrechen"_s));
    // The dialog has to be gone before the card's button is clicked again, or it could take the
    // click.
    ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(u"Stempel löschen?"_s); }));
    EXPECT_TRUE(QFile::exists(ordner.pfad(u"signaturen/stempel.png"_s)));

    ASSERT_TRUE(ui.klicke(u"Firmenstempel: Löschen"_s));
    ASSERT_TRUE(ui.warteAuf(u"Stempel löschen?"_s));
    // The dialog's button has the bare name, while those on the cards carry the role in front.
    ASSERT_TRUE(ui.klicke(u"Löschen"_s));
    // The count rises from 1 to 2 once the stamp's card is empty again.
    ASSERT_TRUE(ui.warteBis([&] { return ohneBild(ui) == 2; }));
    EXPECT_FALSE(QFile::exists(ordner.pfad(u"signaturen/stempel.png"_s)));
    EXPECT_TRUE(QFile::exists(ordner.pfad(u"signaturen/betreiber.png"_s)));
    EXPECT_FALSE(ui.finde(u"Firmenstempel: Löschen"_s));
    EXPECT_TRUE(ui.finde(u"Betreiber: Löschen"_s));
}

} // namespace
} // namespace ostrel
