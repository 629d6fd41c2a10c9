// The field-position editor as a person uses it: markers dragged, caught on guides and nudged,
// fields put back, positions saved, reset and left; and the page image it shows.
#include "core/bild_beispiel.h"
#include "oberflaeche_hilfe.h"

#include "data/positionen_repository.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "pdf/feld_positionen.h"
#include "pdf/pruefbuch_vorlage.h"
#include "positionen/formular_seiten_bild.h"
#include "positionen/positionen_editor_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;

// ---- the page image ----

QImage streifen(QSize groesse, QImage::Format format, const QColor &farbe)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    for (int y = 0; y < groesse.height(); ++y)
        for (int x = groesse.width() / 2; x < groesse.width() / 2 + groesse.width() / 40; ++x)
            bild.setPixelColor(x, y, farbe);
    return bild.convertToFormat(format);
}

TEST(FormularSeitenBild, VerkleinertAufDieGezeigteGroesse)
{
    const struct {
        const char *name;
        QImage::Format format;
        QColor farbe;
    } faelle[] = {
        {"grau", QImage::Format_Grayscale8, Qt::black},
        {"farbig", QImage::Format_RGB888, Qt::red},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // A band 100 pixels wide at the middle of a 4000 × 3000 page becomes 10 pixels of 400.
        const QByteArray png = beispiel::kodiert(streifen(QSize(4000, 3000), f.format, f.farbe), "png");
        const QImage klein = FormularSeitenBild::verkleinern(png, QSize(400, 400));
        ASSERT_EQ(klein.size(), QSize(400, 300));
        EXPECT_EQ(klein.format() == QImage::Format_Grayscale8, f.format == QImage::Format_Grayscale8);
        EXPECT_EQ(klein.pixelColor(205, 150), f.farbe);
        EXPECT_EQ(klein.pixelColor(100, 150), QColor(Qt::white));
        // The band's edge falls on a pixel border: nothing of it bleeds beside it.
        EXPECT_EQ(klein.pixelColor(199, 10), QColor(Qt::white));
        EXPECT_EQ(klein.pixelColor(210, 10), QColor(Qt::white));
    }

    const QByteArray klein = beispiel::kodiert(streifen(QSize(80, 60), QImage::Format_Grayscale8, Qt::black), "png");
    EXPECT_EQ(FormularSeitenBild::verkleinern(klein, QSize(400, 400)).size(), QSize(80, 60)) << "never enlarged";
    EXPECT_TRUE(FormularSeitenBild::verkleinern(klein, QSize(400, 400), 80 * 60 - 1).isNull()) << "too many pixels";
    EXPECT_TRUE(FormularSeitenBild::verkleinern(QByteArray("kein Bild"), QSize(400, 400)).isNull());
    EXPECT_TRUE(FormularSeitenBild::verkleinern(klein, QSize()).isNull());
}

TEST(FormularSeitenBild, HoltDieSeiteInDerGezeigtenGroesse)
{
    TestOrdner ordner;
    FormularSeitenBild bild;
    QSignalSpy fehler(&bild, &FormularSeitenBild::fehler);
    bild.setSize(QSizeF(300, 424));
    bild.setzeSeite(99);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return bild.fehlt(); }, 300000));
    EXPECT_FALSE(bild.geladen());
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_EQ(fehler.at(0).at(0).toString(), QStringLiteral("Die Prüfbuch-Vorlage hat keine Seite 99."));

    bild.setzeSeite(3);
    EXPECT_FALSE(bild.fehlt());
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return bild.geladen(); }, 60000));
    EXPECT_EQ(bild.bild().height(), 424);
    EXPECT_NEAR(bild.bild().width(), 300, 1);
    // A little larger: the copy will do. Twice as large: a sharper one replaces it.
    bild.setSize(QSizeF(320, 452));
    QTest::qWait(200);
    EXPECT_EQ(bild.bild().height(), 424);
    bild.setSize(QSizeF(600, 848));
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return bild.bild().height() == 848; }, 60000));
    EXPECT_TRUE(bild.geladen());
}

TEST(PositionenEditorModel, HilfslinienFangenInDerReihenfolgeIhresEntstehens)
{
    const struct {
        double wert;
        QList<double> linien;
        double erwartet;
    } faelle[] = {
        {0.503, {}, 0.503},
        {0.503, {0.5}, 0.5},
        {0.4951, {0.5}, 0.5},
        {0.5051, {0.5}, 0.5051},
        {0.503, {0.5, 0.504}, 0.5}, // the first one added, though the second is nearer
        {0.503, {0.2, 0.504, 0.5}, 0.504},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(PositionenEditorModel::einrasten(f.wert, f.linien), f.erwartet) << f.wert;
}

// ---- the screen ----

class PositionenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template's pages are rendered once per process; the first test pays for it here,
        // not inside a window's wait.
        ASSERT_NO_THROW(synchron(pdf::PruefbuchVorlage::seiten()));
    }

    // Opens the editor as the logbook preview's menu does and waits until its page is shown.
    void oeffnen(Oberflaeche &ui)
    {
        // A screen still sliding out would carry the new one along in its transition.
        ASSERT_TRUE(ui.warteBereit());
        const int vorher = ui.tiefe();
        m_laeuft = std::make_unique<QCoro::Task<QVariant>>(Navigation::instanz().zeigen(bildschirme::positionen));
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == vorher + 1; }));
        ASSERT_TRUE(ui.warteBereit(60000));
    }

    static Pos pos(const char *schluessel) { return FeldPositionen::aktuell().of(QLatin1String(schluessel)).value(); }
    static Pos vorgabe(const char *schluessel) { return FeldPositionen().of(QLatin1String(schluessel)).value(); }

    static QQuickItem *marker(Oberflaeche &ui, const char *schluessel)
    {
        for (QQuickItem *item : ui.alle(QLatin1String(schluessel))) {
            if (item->property("schluessel").isValid())
                return item;
        }
        ADD_FAILURE() << "no marker " << schluessel;
        return nullptr;
    }

    static QQuickItem *blatt(Oberflaeche &ui) { return ui.finde(QStringLiteral("Formularseite")); }

    // Presses on the item's centre, moves by each step in turn (window pixels) and lets go.
    static void ziehe(Oberflaeche &ui, QQuickItem *item, const QList<QPoint> &schritte)
    {
        ASSERT_NE(item, nullptr);
        QPoint ort = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mousePress(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ort);
        for (const QPoint &schritt : schritte) {
            ort += schritt;
            QTest::mouseMove(ui.fenster(), ort);
        }
        QTest::mouseRelease(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ort);
        QCoreApplication::processEvents();
    }

    bool zeigt(Oberflaeche &ui, const QString &text) const { return ui.texte().contains(text); }

    void legeGespeichert(const char *schluessel, double x) const
    {
        Pos p = vorgabe(schluessel);
        p.x = x;
        const Json json = FeldPositionen::alsJson({{QLatin1String(schluessel), p}});
        ordner.lege(QStringLiteral("feldpositionen.json"), QByteArray::fromStdString(json.dump(2)));
    }

    QJsonObject gespeichert() const
    {
        return QJsonDocument::fromJson(ordner.lies(QStringLiteral("feldpositionen.json"))).object();
    }

    static bool dialogOffen(Oberflaeche &ui)
    {
        const auto *dialog = ui.fenster()->property("rueckfrage").value<QObject *>();
        return dialog && dialog->property("visible").toBool();
    }

    TestOrdner ordner;
    std::unique_ptr<QCoro::Task<QVariant>> m_laeuft;
};

TEST_F(PositionenTest, ZiehenVerschiebtUndHaeltAmRand)
{
    Oberflaeche ui;
    oeffnen(ui);
    const qsizetype felder = FeldPositionen::aktuell().aufSeite(3).size();
    EXPECT_EQ(ui.finde(QStringLiteral("Seite wählen"))->property("displayText").toString(),
              QStringLiteral("3  (%1 Felder)").arg(felder));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("%1 Felder").arg(felder)));
    QQuickItem *seite = blatt(ui);
    ASSERT_NE(seite, nullptr);
    EXPECT_NEAR(seite->width() / seite->height(), 0.7070757462376319, 0.005);
    // What stays in memory is the page at the size shown, not the 600 dpi raster.
    const QImage bild = qobject_cast<FormularSeitenBild *>(seite)->bild();
    EXPECT_LE(bild.width(), seite->width() * 1.1 + 1);
    EXPECT_GE(bild.width(), seite->width() * 0.9);

    const double breite = seite->width();
    const double hoehe = seite->height();
    const Pos vorher = pos("typ");
    ziehe(ui, marker(ui, "typ"), {{12, 0}, {10, 6}, {-4, 4}});
    EXPECT_NEAR(pos("typ").x, vorher.x + 18 / breite, 1e-9);
    EXPECT_NEAR(pos("typ").y, vorher.y + 10 / hoehe, 1e-9);
    EXPECT_EQ(pos("bezeichnung").x, vorgabe("bezeichnung").x) << "only the dragged marker moves";
    EXPECT_TRUE(marker(ui, "typ")->property("geaendert").toBool());
    EXPECT_TRUE(ui.finde(QStringLiteral("Speichern"))->property("punkt").toBool());
    EXPECT_TRUE(zeigt(ui, pos("typ").text())) << "the panel of the dragged field is open";

    // Far beyond the right edge and above the top: the field stops on the page.
    ziehe(ui, marker(ui, "typ"), {{40, 0}, {int(breite), 0}});
    EXPECT_EQ(pos("typ").x, 0.98);
    ziehe(ui, marker(ui, "typ"), {{0, -40}, {0, -int(hoehe) / 4}});
    EXPECT_EQ(pos("typ").y, 0.0);
    // A tap selects and moves nothing.
    ziehe(ui, marker(ui, "hersteller"), {{1, 1}});
    EXPECT_TRUE(pos("hersteller").gleichWie(vorgabe("hersteller")));
    EXPECT_TRUE(zeigt(ui, vorgabe("hersteller").text()));
}

// Down to a phone-sized window every control of the page strip lies inside the window and works.
TEST_F(PositionenTest, SeitenleistePasstInEinSchmalesFenster)
{
    for (const QSize fenster : {QSize(360, 640), QSize(800, 1280), QSize(1280, 800)}) {
        SCOPED_TRACE(fenster.width());
        Oberflaeche ui(fenster);
        oeffnen(ui);
        const auto innen = [&](const QString &name) {
            QQuickItem *item = ui.finde(name);
            if (!item)
                return ::testing::AssertionFailure() << name.toStdString() << " missing";
            const QRectF ort = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (ort.left() < 0 || ort.right() > fenster.width())
                return ::testing::AssertionFailure()
                    << name.toStdString() << " runs from " << ort.left() << " to " << ort.right();
            return ::testing::AssertionSuccess();
        };
        const QString waagerecht =
            QStringLiteral("Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen.");
        const QString felder = QStringLiteral("%1 Felder").arg(FeldPositionen::aktuell().aufSeite(3).size());
        for (const QString &name : {QStringLiteral("Seite wählen"), waagerecht, QStringLiteral("Senkrechte Hilfslinie"), felder})
            EXPECT_TRUE(innen(name));

        ASSERT_TRUE(ui.klicke(waagerecht));
        ASSERT_TRUE(ui.warteAuf(QStringLiteral("Alle Hilfslinien entfernen")));
        EXPECT_TRUE(innen(QStringLiteral("Alle Hilfslinien entfernen")));
        EXPECT_TRUE(innen(felder));
        ASSERT_TRUE(ui.klicke(QStringLiteral("Alle Hilfslinien entfernen")));
        EXPECT_TRUE(ui.warteBis([&] { return ui.finde(QStringLiteral("Alle Hilfslinien entfernen")) == nullptr; }));
        ui.taste(Qt::Key_Escape);
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    }
}

TEST_F(PositionenTest, HilfslinieFaengtDenFeldrand)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen.")));
    ASSERT_NE(ui.warteAuf(QStringLiteral("Waagerechte Hilfslinie 1")), nullptr);
    const double hoehe = blatt(ui)->height();

    // federMin lies at 0.5245: slowly up across the guide at 0.5. The first step of the drag is
    // its start distance, then a pixel at a time, each well within the catch distance.
    QList<QPoint> langsam{{0, -12}};
    for (int i = 0; i < 20; ++i)
        langsam << QPoint(0, -1);
    ziehe(ui, marker(ui, "federMin"), langsam);
    EXPECT_EQ(pos("federMin").y, 0.5) << "held by the guide";
    // One step further than the catch distance carries it off.
    const int weit = int(std::ceil(0.005 * hoehe)) + 1;
    ziehe(ui, marker(ui, "federMin"), {{0, 12}, {0, -12}, {0, -weit}});
    EXPECT_NEAR(pos("federMin").y, 0.5 - weit / hoehe, 1e-9);

    // The arrow buttons do not snap.
    ASSERT_TRUE(ui.klicke(QStringLiteral("fein")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Nach unten")));
    EXPECT_NEAR(pos("federMin").y, 0.5 - weit / hoehe + 0.0005, 1e-9);

    // A guide let go near the top edge is gone; "Alle Hilfslinien entfernen" takes the rest.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Senkrechte Hilfslinie")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen.")));
    ASSERT_NE(ui.warteAuf(QStringLiteral("Waagerechte Hilfslinie 2")), nullptr);
    // Both lie at the middle; the one added last is on top.
    ziehe(ui, ui.finde(QStringLiteral("Waagerechte Hilfslinie 2")), {{0, -20}, {0, -int(0.49 * hoehe) + 20}});
    EXPECT_TRUE(ui.warteBis([&] { return ui.finde(QStringLiteral("Waagerechte Hilfslinie 2")) == nullptr; }));
    EXPECT_NE(ui.finde(QStringLiteral("Waagerechte Hilfslinie 1")), nullptr);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Alle Hilfslinien entfernen")));
    EXPECT_TRUE(ui.warteBis([&] { return ui.finde(QStringLiteral("Senkrechte Hilfslinie 1")) == nullptr; }));
    EXPECT_EQ(ui.finde(QStringLiteral("Waagerechte Hilfslinie 1")), nullptr);
    EXPECT_EQ(ui.finde(QStringLiteral("Alle Hilfslinien entfernen")), nullptr);
}

TEST_F(PositionenTest, PfeileSchritteUndFeldZurueck)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6280 y=0.1115 b=0.27 g=9.0")));
    EXPECT_EQ(ui.finde(QStringLiteral("Feld zurück")), nullptr);

    ui.taste(Qt::Key_Right); // "mittel" at the start
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6300 y=0.1115 b=0.27 g=9.0")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("fein")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Nach rechts")));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6305 y=0.1115 b=0.27 g=9.0")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("grob")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Nach unten")));
    ui.taste(Qt::Key_Left);
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6205 y=0.1215 b=0.27 g=9.0"))) << ui.texte().join(u'\n').toStdString();
    EXPECT_EQ(marker(ui, "typ")->property("farbe").value<QColor>(), QColor(0x84, 0x54, 0x00)) << "selected: primary";
    EXPECT_EQ(marker(ui, "bezeichnung")->property("farbe").value<QColor>(), QColor(0xEF, 0x53, 0x50));

    // A tap in the middle of a slider: size 5 … 16 in halves, width 0.02 … 0.9 in fiftieths.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Schriftgröße")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Feldbreite")));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6205 y=0.1215 b=0.46 g=10.5"))) << ui.texte().join(u'\n').toStdString();
    EXPECT_TRUE(zeigt(ui, QStringLiteral("10,5")));

    ASSERT_TRUE(ui.klicke(QStringLiteral("Feld zurück")));
    EXPECT_TRUE(pos("typ").gleichWie(vorgabe("typ")));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6280 y=0.1115 b=0.27 g=9.0")));
    EXPECT_EQ(ui.finde(QStringLiteral("Feld zurück")), nullptr);
    EXPECT_FALSE(marker(ui, "typ")->property("geaendert").toBool());
    EXPECT_TRUE(ui.finde(QStringLiteral("Speichern"))->property("punkt").toBool()) << "unsaved until saved";

    // Closing the panel deselects; the arrow keys then move nothing.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Auswahl aufheben")));
    EXPECT_EQ(ui.finde(QStringLiteral("Nach rechts")), nullptr);
    ui.taste(Qt::Key_Right);
    EXPECT_TRUE(pos("typ").gleichWie(vorgabe("typ")));
}

TEST_F(PositionenTest, SpeichernBleibtUndSeitenwechselLeertDieAuswahl)
{
    Oberflaeche ui(QSize(800, 1280));
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("grob")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Nach rechts")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return zeigt(ui, QStringLiteral("Positionen gespeichert.")); }));
    EXPECT_FALSE(ui.finde(QStringLiteral("Speichern"))->property("punkt").toBool());
    EXPECT_EQ(gespeichert().keys(), QStringList{QStringLiteral("typ")});
    EXPECT_DOUBLE_EQ(gespeichert()[QStringLiteral("typ")].toObject()[QStringLiteral("x")].toDouble(), 0.638);

    // Another page: its fields, nothing selected.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Seite wählen")));
    const QString fuenf = QStringLiteral("5  (%1 Felder)").arg(FeldPositionen::aktuell().aufSeite(5).size());
    ASSERT_TRUE(ui.klicke(fuenf));
    ASSERT_TRUE(ui.warteBereit(60000));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("%1 Felder").arg(FeldPositionen::aktuell().aufSeite(5).size())));
    EXPECT_NE(marker(ui, "ab5_stempel"), nullptr);
    EXPECT_EQ(ui.finde(QStringLiteral("typ")), nullptr);
    EXPECT_EQ(ui.finde(QStringLiteral("Nach rechts")), nullptr);

    // Without changes the screen closes at once; after a new start the saved place is in force.
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    FeldPositionen::aktuell().zuruecksetzen();
    synchron(PositionenRepository().laden());
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("S3 x=0.6380 y=0.1115 b=0.27 g=9.0"))) << ui.texte().join(u'|').toStdString();
    EXPECT_TRUE(marker(ui, "typ")->property("geaendert").toBool());
}

TEST_F(PositionenTest, AllesZuruecksetzenLoeschtDieDatei)
{
    legeGespeichert("typ", 0.7);
    Oberflaeche ui;
    oeffnen(ui);
    EXPECT_TRUE(marker(ui, "typ")->property("geaendert").toBool());

    ASSERT_TRUE(ui.klicke(QStringLiteral("Alles zurücksetzen")));
    ASSERT_TRUE(ui.warteBis([&] { return zeigt(ui, QStringLiteral("Alle Positionen zurücksetzen?")); }));
    EXPECT_TRUE(zeigt(ui,
                      QStringLiteral("Sämtliche eigenen Anpassungen werden verworfen und die eingebauten Vorgaben "
                                     "wiederhergestellt, auf allen Seiten, nicht nur auf dieser.")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Abbrechen")));
    ASSERT_TRUE(ui.warteBis([&] { return !dialogOffen(ui); }));
    EXPECT_EQ(pos("typ").x, 0.7);

    ASSERT_TRUE(ui.klicke(QStringLiteral("Alles zurücksetzen")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Zurücksetzen")));
    ASSERT_TRUE(ui.warteBis([&] { return !QFile::exists(ordner.pfad(QStringLiteral("feldpositionen.json"))); }));
    EXPECT_TRUE(ui.warteBis([&] { return !marker(ui, "typ")->property("geaendert").toBool(); }));
    EXPECT_TRUE(FeldPositionen::aktuell().abweichungen().empty());
    EXPECT_FALSE(ui.finde(QStringLiteral("Speichern"))->property("punkt").toBool());
}

TEST_F(PositionenTest, VerlassenFragtUndVerwerfenHoltDasGespeicherte)
{
    legeGespeichert("typ", 0.7);
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    ui.taste(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(pos("typ").x, 0.702);

    // Escape asks; dismissing the question decides nothing and keeps the screen.
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return zeigt(ui, QStringLiteral("Änderungen speichern?")); }));
    EXPECT_TRUE(zeigt(ui, QStringLiteral("Die verschobenen Felder sind noch nicht gespeichert.")));
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return !dialogOffen(ui); }));
    EXPECT_EQ(ui.tiefe(), 2);
    EXPECT_DOUBLE_EQ(pos("typ").x, 0.702);

    // The back arrow asks as well; "Verwerfen" closes and brings back what was saved.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Zurück")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Verwerfen")));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    EXPECT_EQ(pos("typ").x, 0.7);
    EXPECT_DOUBLE_EQ(gespeichert()[QStringLiteral("typ")].toObject()[QStringLiteral("x")].toDouble(), 0.7);

    // "Speichern" saves, then closes.
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    ui.taste(Qt::Key_Left);
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return dialogOffen(ui); }));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    EXPECT_DOUBLE_EQ(gespeichert()[QStringLiteral("typ")].toObject()[QStringLiteral("x")].toDouble(), 0.698);
}

TEST_F(PositionenTest, FehlgeschlagenesSpeichernBehaeltDieAenderungen)
{
    Oberflaeche ui;
    oeffnen(ui);
    // A folder where the file belongs cannot be written over.
    ASSERT_TRUE(QDir().mkpath(ordner.pfad(QStringLiteral("feldpositionen.json"))));
    ASSERT_TRUE(ui.klicke(marker(ui, "typ")));
    ui.taste(Qt::Key_Down);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    const auto meldet = [&] {
        const QStringList t = ui.texte();
        return std::any_of(t.begin(), t.end(), [](const QString &z) {
            return z.startsWith(QStringLiteral("Die Positionen lassen sich nicht speichern: "));
        });
    };
    ASSERT_TRUE(ui.warteBis(meldet)) << ui.texte().join(u'\n').toStdString();
    EXPECT_FALSE(zeigt(ui, QStringLiteral("Positionen gespeichert.")));
    EXPECT_TRUE(ui.finde(QStringLiteral("Speichern"))->property("punkt").toBool());

    // Saving on the way out fails the same way: the screen stays with its changes.
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return dialogOffen(ui); }));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return !dialogOffen(ui); }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_EQ(ui.tiefe(), 2);
    EXPECT_DOUBLE_EQ(pos("typ").y, vorgabe("typ").y + 0.002);
}

} // namespace
} // namespace ostrel
