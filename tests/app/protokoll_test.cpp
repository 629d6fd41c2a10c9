// The report screen as a technician uses it: typing, ticking, leaving, closing the window.
#include "oberflaeche_hilfe.h"

#include "core/ai_test_hilfe.h"
#include "fakes/ai_server.h"

#include "data/protokoll_repository.h"
#include "dokument/dokument_oeffnen.h"
#include "domain/pruefbuch.h"
#include "fenster/navigation.h"
#include "util/json.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace ostrel::test {
namespace {

class ProtokollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The change timer of 1.5 s runs in 0.15 s.
        qputenv("OSTREL_ZEITFAKTOR", "0.1");
        protokoll.id = QStringLiteral("pk1");
        protokoll.betreiberName = QStringLiteral("Bäckerei Schulz");
        ordner.lege(QStringLiteral("protokolle/pk1.json"),
                    QJsonDocument::fromJson(QByteArray::fromStdString(protokoll.toJson().dump())).toJson());
    }
    void TearDown() override { qunsetenv("OSTREL_ZEITFAKTOR"); }

    QJsonObject gespeichert() const
    {
        return QJsonDocument::fromJson(ordner.lies(QStringLiteral("protokolle/pk1.json"))).object();
    }
    QDateTime geschrieben() const { return QFileInfo(ordner.pfad(QStringLiteral("protokolle/pk1.json"))).lastModified(); }

    // Opens the report as a tap on its tile does.
    void oeffnen(Oberflaeche &ui)
    {
        m_laeuft = std::make_unique<QCoro::Task<void>>(DokumentOeffnen::oeffnen(QStringLiteral("pk1")));
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
    }

    TestOrdner ordner;
    Pruefprotokoll protokoll;
    std::unique_ptr<QCoro::Task<void>> m_laeuft;
};

TEST_F(ProtokollTest, TippenSpeichertEinmalNachDerPauseUndZurueckSofort)
{
    Oberflaeche ui;
    oeffnen(ui);
    const QDateTime vorher = geschrieben();
    QTest::qWait(20);

    ASSERT_TRUE(ui.tippe(QStringLiteral("Straße"), QStringLiteral("Hallenstraße 4")));
    // Within the pause nothing is written yet.
    EXPECT_EQ(geschrieben(), vorher);
    EXPECT_TRUE(ui.warteBis(
        [&] { return gespeichert().value(QStringLiteral("betreiber_strasse")).toString() == QStringLiteral("Hallenstraße 4"); },
        5000));

    ASSERT_TRUE(ui.tippe(QStringLiteral("Ort"), QStringLiteral("Münster")));
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    EXPECT_EQ(gespeichert().value(QStringLiteral("betreiber_ort")).toString(), QStringLiteral("Münster"));
}

TEST_F(ProtokollTest, VorschlaegeRankenDieNamenAllerDokumente)
{
    Pruefprotokoll zwei{.id = QStringLiteral("pk2"), .betreiberName = QStringLiteral("Autohaus Brüggemann")};
    zwei.pruefer = QStringLiteral("Ada Kurz");
    zwei.hersteller = QStringLiteral("Hörmann");
    zwei.antriebHersteller = QStringLiteral("Marantec");
    Pruefprotokoll drei{.id = QStringLiteral("pk3"), .betreiberName = QStringLiteral(" Autohaus Brüggemann ")};
    drei.pruefer = QStringLiteral("Jonas Brenner");
    drei.hersteller = QStringLiteral("Novoferm");
    // A logbook gives operators and makers; its inspectors and drive makers are not the report's.
    Pruefbuch buch{.id = QStringLiteral("pb1"), .betreiber = QStringLiteral("Bäckerei Schulz")};
    buch.anlage.hersteller = QStringLiteral("Marantec");
    buch.anlage.antrieb.hersteller = QStringLiteral("Somfy");
    buch.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::lokal(2024, 5, 2, 9, 0), .pruefer = QStringLiteral("Zoe Logbuch")}};
    ordner.lege(QStringLiteral("protokolle/pk2.json"), json::dokumentText(zwei.toJson()));
    ordner.lege(QStringLiteral("protokolle/pk3.json"), json::dokumentText(drei.toJson()));
    ordner.lege(QStringLiteral("pruefungen/pb1.json"), json::dokumentText(buch.toJson()));

    Oberflaeche ui;
    oeffnen(ui);
    QObject *bearbeitung = ui.oben()->property("bearbeitung").value<QObject *>();
    ASSERT_TRUE(bearbeitung);
    ASSERT_TRUE(ui.warteBis([&] { return !bearbeitung->property("betreiberVorschlaege").toStringList().isEmpty(); }));
    EXPECT_EQ(bearbeitung->property("betreiberVorschlaege").toStringList(),
              (QStringList{QStringLiteral("Autohaus Brüggemann"), QStringLiteral("Bäckerei Schulz")}));
    EXPECT_EQ(bearbeitung->property("prueferVorschlaege").toStringList(),
              (QStringList{QStringLiteral("Ada Kurz"), QStringLiteral("Jonas Brenner")}));
    EXPECT_EQ(bearbeitung->property("herstellerVorschlaege").toStringList(),
              (QStringList{QStringLiteral("Marantec"), QStringLiteral("Hörmann"), QStringLiteral("Novoferm")}));
}

// The operator's address typed in one go with Tab between the fields: Tab passes the
// suggestion button by, every space lands in its field, and the suggestions still open with
// Alt+Down.
TEST_F(ProtokollTest, TabGehtVonFeldZuFeld)
{
    Pruefprotokoll zwei{.id = QStringLiteral("pk2"), .betreiberName = QStringLiteral("Autohaus Brüggemann")};
    ordner.lege(QStringLiteral("protokolle/pk2.json"), QByteArray::fromStdString(zwei.toJson().dump(2)));
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(QStringLiteral("Bereits verwendet")) != nullptr; }));

    ASSERT_TRUE(ui.tippe(QStringLiteral("Auftrag-Nr."), QStringLiteral("A 17")));
    for (const QString &text : {QStringLiteral("7"), QStringLiteral(" und Söhne"), QStringLiteral("Am Hang 3"),
                                QStringLiteral("02826"), QStringLiteral("Görlitz")}) {
        ui.taste(Qt::Key_Tab);
        ui.schreibe(text);
    }
    EXPECT_EQ(ui.tiefe(), 2) << "a key opened another screen";
    EXPECT_FALSE(ui.finde(QStringLiteral("Autohaus Brüggemann"))) << "a space opened the suggestions";

    ASSERT_TRUE(ui.warteBis(
        [&] { return gespeichert().value(QStringLiteral("betreiber_ort")).toString() == QStringLiteral("Görlitz"); }, 5000));
    const QJsonObject json = gespeichert();
    EXPECT_EQ(json.value(QStringLiteral("auftrags_nr")).toString(), QStringLiteral("A 17"));
    EXPECT_EQ(json.value(QStringLiteral("tor_nr")).toString(), QStringLiteral("7"));
    EXPECT_EQ(json.value(QStringLiteral("betreiber_name")).toString(), QStringLiteral("Bäckerei Schulz und Söhne"));
    EXPECT_EQ(json.value(QStringLiteral("betreiber_strasse")).toString(), QStringLiteral("Am Hang 3"));
    EXPECT_EQ(json.value(QStringLiteral("betreiber_plz")).toString(), QStringLiteral("02826"));

    // Back in the operator's field, Alt+Down opens what was used before; a pick returns the focus.
    ui.taste(Qt::Key_Backtab);
    ui.taste(Qt::Key_Backtab);
    ui.taste(Qt::Key_Backtab);
    ui.taste(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Autohaus Brüggemann")));
    QQuickItem *fokus = ui.fenster()->activeFocusItem();
    ASSERT_TRUE(fokus);
    EXPECT_EQ(fokus->property("text").toString(), QStringLiteral("Autohaus Brüggemann"));
}

// At the top of the page too: the first key in the operator's field shortens the "Noch offen"
// card above it, and the field stays where the person clicked.
TEST_F(ProtokollTest, ObenAmAnfangBleibtDasFeldStehen)
{
    protokoll.betreiberName.clear();
    ordner.lege(QStringLiteral("protokolle/pk1.json"), QByteArray::fromStdString(protokoll.toJson().dump(2)));
    Oberflaeche ui(QSize(800, 1280));
    oeffnen(ui);
    QQuickItem *feld = nullptr;
    for (QQuickItem *item : ui.alle(QStringLiteral("Betreiber (Name / Firma)")))
        feld = Oberflaeche::istTextfeld(item) ? item : feld;
    ASSERT_TRUE(feld);
    ui.gezeichnet();
    const qreal vorher = feld->mapToScene(QPointF()).y();
    ASSERT_TRUE(ui.tippe(feld, QStringLiteral("B")));
    for (int i = 0; i < 3; ++i)
        ui.gezeichnet();
    EXPECT_FALSE(ui.texte().join(u'\n').contains(QStringLiteral("Der Betreiber ist nicht eingetragen.")));
    EXPECT_EQ(feld->mapToScene(QPointF()).y() - vorher, 0.0) << "the field moved under the pointer";
}

// The suggestions hold what is typed, searched as the home screen searches.
TEST_F(ProtokollTest, VorschlaegeFolgenDemGetipptenText)
{
    for (const auto &[id, name] : {std::pair{"pk2", "Autohaus Brüggemann"}, std::pair{"pk3", "Stadtwerke Görlitz"}}) {
        const Pruefprotokoll p{.id = QString::fromLatin1(id), .betreiberName = QString::fromUtf8(name)};
        ordner.lege(QStringLiteral("protokolle/%1.json").arg(QString::fromLatin1(id)),
                    QByteArray::fromStdString(p.toJson().dump(2)));
    }
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(QStringLiteral("Bereits verwendet")) != nullptr; }));
    ASSERT_TRUE(ui.tippe(QStringLiteral("Betreiber (Name / Firma)"), QString()));
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(QStringLiteral("goerl"));
    ui.taste(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Stadtwerke Görlitz"), 3000));
    EXPECT_FALSE(ui.finde(QStringLiteral("Autohaus Brüggemann")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Stadtwerke Görlitz")));
    EXPECT_TRUE(ui.warteBis(
        [&] { return gespeichert().value(QStringLiteral("betreiber_name")).toString() == QStringLiteral("Stadtwerke Görlitz"); },
        5000));
}

// The dynamic time is kept in milliseconds: a value in seconds is kept as typed and the row says
// what it wants.
TEST_F(ProtokollTest, DynamischeZeitNenntIhreEinheit)
{
    Oberflaeche ui;
    oeffnen(ui);
    // The section's heading, not the tick of the same name.
    QQuickItem *kopf = nullptr;
    for (QQuickItem *item : ui.alle(QStringLiteral("Sicherheitsprüfung")))
        kopf = item->inherits("QQuickItemDelegate") ? item : kopf;
    ASSERT_TRUE(ui.klicke(kopf));
    const QString hilfe = QStringLiteral("Bitte in Millisekunden als ganze Zahl eintragen: 0,5 s sind 500 ms.");
    ASSERT_TRUE(ui.tippe(QStringLiteral("Dynamische Zeit (max. 750 ms)"), QStringLiteral("0,5")));
    EXPECT_TRUE(ui.warteAuf(hilfe, 3000));
    ASSERT_TRUE(ui.warteBis(
        [&] { return gespeichert().value(QStringLiteral("dynamische_zeit_ms")).toString() == QStringLiteral("0,5"); }, 5000));

    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(QStringLiteral("500"));
    EXPECT_TRUE(ui.warteBis([&] { return !ui.finde(hilfe); }, 3000));
    EXPECT_TRUE(ui.warteBis(
        [&] { return gespeichert().value(QStringLiteral("dynamische_zeit_ms")).toString() == QStringLiteral("500"); }, 5000));
}

TEST_F(ProtokollTest, AlleErledigtHaktNurDieseGruppeAb)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Wartungs- / Funktionsprüfung (0/13)")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("2. Mechanische Funktion: alle erledigt")));
    EXPECT_TRUE(ui.warteAuf(QStringLiteral("Wartungs- / Funktionsprüfung (4/13)"), 10000))
        << ui.texte().join(u'\n').toStdString();
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return !gespeichert().value(QStringLiteral("funktion")).toObject().isEmpty(); }));
    const QJsonObject funktion = gespeichert().value(QStringLiteral("funktion")).toObject();
    for (const char *punkt : {"f2_1", "f2_2", "f2_3", "f2_4"})
        EXPECT_TRUE(funktion.value(QLatin1String(punkt)).toBool()) << punkt;
    EXPECT_FALSE(funktion.value(QStringLiteral("f1_1")).toBool());
    EXPECT_TRUE(ui.warteBis([&] { return ui.texte().contains(QStringLiteral("Gespeichert.")); }, 10000));
}

TEST_F(ProtokollTest, SchliessenDesFenstersSpeichertWasNochWartet)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.tippe(QStringLiteral("Telefon"), QStringLiteral("0251 4711")));
    QTest::qWait(20);
    ui.fenster()->close();
    EXPECT_TRUE(ui.warteBis([&] { return !ui.fenster()->isVisible(); }, 5000));
    EXPECT_EQ(gespeichert().value(QStringLiteral("telefon")).toString(), QStringLiteral("0251 4711"));
}

TEST_F(ProtokollTest, FehlgeschlagenesSpeichernHaeltDenBildschirmOffen)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.tippe(QStringLiteral("Auftrag-Nr."), QStringLiteral("A-17")));
    // The reports' folder vanishes under the screen: a file in its place cannot be written over.
    QDir(ordner.pfad(QStringLiteral("protokolle"))).removeRecursively();
    ordner.lege(QStringLiteral("protokolle"), "kein Ordner");
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(ui.warteBis(
        [&] {
            const QStringList t = ui.texte();
            return std::any_of(t.begin(), t.end(),
                               [](const QString &z) { return z.startsWith(QStringLiteral("Speichern fehlgeschlagen: ")); });
        },
        5000))
        << ui.texte().join(u'\n').toStdString();
    EXPECT_EQ(ui.tiefe(), 2);
}

// The AI stand-in on loopback, and the program pointed at it for as long as it lives.
struct KiDienst {
    static constexpr const char *schluessel = "sk-ant-test-0000-schluessel";
    fake::AiServer server{schluessel};
    Umgebung umgebung;
    bool laeuft = server.starten();

    KiDienst()
    {
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
        umgebung.setze("OSTREL_AI_KEY", schluessel);
    }
};

// A picture sharp enough that the reading asks nothing about it.
QString scharfesFoto(const TestOrdner &ordner)
{
    QImage bild(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(210, 210, 210) : qRgb(50, 50, 50));
    }
    const QString pfad = ordner.wurzel() + QStringLiteral("/typenschild.jpg");
    EXPECT_TRUE(bild.save(pfad, "JPEG", 95));
    return pfad;
}

TEST_F(ProtokollTest, TypenschildUeberDieKontrolleOderDasFotoWartet)
{
    KiDienst ki;
    ASSERT_TRUE(ki.laeuft);
    fake::AiServer &server = ki.server;
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    Oberflaeche ui;
    oeffnen(ui);
    const QString offen = ordner.pfad(QStringLiteral("fotos/pk1/offen"));

    // The service refuses: the photo is kept and waits, the message says where.
    server.folge(fake::AiServer::fehler(400, "invalid_request_error", "kaputt"));
    bilderVorgeben({{scharfesFoto(ordner)}});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Bild wählen")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Noch nicht ausgewertet (1)")));
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }));
    EXPECT_TRUE(meldungen.last().first().toString().endsWith(QStringLiteral("„Noch nicht ausgewertet\" bereit.")))
        << meldungen.last().first().toString().toStdString();
    EXPECT_EQ(QDir(offen).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(ui.warteBereit());
    // A tap puts the message away; it would cover the review screen's buttons.
    ASSERT_TRUE(ui.klicke(ui.fenster()->property("meldungsleiste").value<QQuickItem *>()));

    // Read later: reviewed, taken over, saved, and the photo counts as evaluated.
    const auto feld = [](const char *key, const char *wert) {
        return fake::AiServer::Json{{"feld", key}, {"wert", wert}, {"konfidenz", 0.97}, {"quelle_label", ""}};
    };
    fake::AiServer::Json lesung = fake::AiServer::beispielTypenschild();
    lesung["felder"] = fake::AiServer::Json::array({feld("hersteller", "Hörmann"), feld("typ", "SPU F42")});
    server.folge(fake::AiServer::nachricht(lesung));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Foto 1 auswerten")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Werte kontrollieren")));
    ASSERT_TRUE(ui.warteBereit());
    // The photo is named by its file name, not by its path in the data folder.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Technische Angaben")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Datei")));
    const QStringList technisch = ui.texte();
    const qsizetype datei = technisch.indexOf(QStringLiteral("Datei"));
    ASSERT_TRUE(datei >= 0 && datei + 1 < technisch.size()) << technisch.join(u'\n').toStdString();
    EXPECT_TRUE(technisch.at(datei + 1).endsWith(QStringLiteral(".jpg"))) << technisch.join(u'\n').toStdString();
    EXPECT_FALSE(technisch.at(datei + 1).contains(u'/')) << technisch.at(datei + 1).toStdString();
    ASSERT_TRUE(ui.klicke(QStringLiteral("Ins Prüfbuch")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Werte übernommen"))) << ui.texte().join(u'\n').toStdString();
    ASSERT_TRUE(ui.warteBereit());
    const QStringList bericht = ui.texte();
    EXPECT_TRUE(std::any_of(bericht.begin(), bericht.end(), [](const QString &z) {
        return z.startsWith(QStringLiteral("Ins Protokoll: "));
    })) << bericht.join(u'\n').toStdString();
    ASSERT_TRUE(ui.klicke(QStringLiteral("Verstanden")));
    EXPECT_EQ(gespeichert().value(QStringLiteral("hersteller")).toString(), QStringLiteral("Hörmann"));
    EXPECT_EQ(gespeichert().value(QStringLiteral("typ")).toString(), QStringLiteral("SPU F42"));
    EXPECT_TRUE(QDir(offen).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("fotos/pk1/ausgewertet"))).entryList(QDir::Files).size(), 1);
}

// A photo too poor to read well is questioned with the camera before its title.
TEST_F(ProtokollTest, FotoPruefenZeigtDieKamera)
{
    QImage grau(800, 600, QImage::Format_RGB32);
    grau.fill(qRgb(128, 128, 128));
    const QString pfad = ordner.wurzel() + QStringLiteral("/grau.jpg");
    ASSERT_TRUE(grau.save(pfad, "JPEG", 90));
    Oberflaeche ui;
    oeffnen(ui);
    bilderVorgeben({{pfad}});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Bild wählen")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Foto prüfen")));
    ASSERT_TRUE(ui.warteBereit());

    const std::function<bool(const QQuickItem *)> kamera = [&](const QQuickItem *item) {
        if (!item->isVisible())
            return false;
        if (item->property("istSymbol").toBool() && item->property("name").toString() == QStringLiteral("photo_camera"))
            return true;
        const QList<QQuickItem *> kinder = item->childItems();
        return std::any_of(kinder.begin(), kinder.end(), kamera);
    };
    EXPECT_TRUE(kamera(ui.fenster()->contentItem()));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Später / neu aufnehmen")));
    EXPECT_TRUE(ui.warteAuf(QStringLiteral("Noch nicht ausgewertet (1)")));
}

// While a nameplate is read, back keeps the screen, which the reading will write into, and says
// why instead of doing nothing.
TEST_F(ProtokollTest, ZurueckWaehrendDesLesensSagtWarum)
{
    KiDienst ki;
    ASSERT_TRUE(ki.laeuft);
    fake::AiServer &server = ki.server;
    server.folge(fake::AiServer::Antwort{.verhalten = fake::AiServer::Verhalten::stumm});
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    Oberflaeche ui;
    oeffnen(ui);
    bilderVorgeben({{scharfesFoto(ordner)}});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Bild wählen")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Typenschild wird ausgewertet …")));

    for (const auto &[taste, mod] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Left, Qt::AltModifier}}) {
        meldungen.clear();
        ui.taste(taste, mod);
        ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }, 3000)) << "nothing said for key " << taste;
        EXPECT_EQ(meldungen.last().first().toString(),
                  QStringLiteral("Das Typenschild wird gerade gelesen … Zurück geht es, sobald das Lesen fertig ist."));
        EXPECT_EQ(ui.tiefe(), 2);
    }
}

TEST_F(ProtokollTest, SkizzeWirdAnlageMitBildunterschrift)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Mängelfotos und Skizzen (0)")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Skizze")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Zeichenfläche")));
    ASSERT_TRUE(ui.warteBereit());
    ui.ziehe(ui.finde(QStringLiteral("Zeichenfläche")), {0.2, 0.2}, {0.7, 0.6});
    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Bildunterschrift")));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.tippe(QStringLiteral("z. B. „Lichtschranke unten links defekt\""), QStringLiteral("Dichtung unten")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));

    ASSERT_TRUE(ui.warteAuf(QStringLiteral("Mängelfotos und Skizzen (1)"))) << ui.texte().join(u'\n').toStdString();
    const auto beschriftung = [&] {
        return gespeichert()
            .value(QStringLiteral("anlagen"))
            .toArray()
            .first()
            .toObject()
            .value(QStringLiteral("beschriftung"))
            .toString();
    };
    EXPECT_TRUE(ui.warteBis([&] { return beschriftung() == QStringLiteral("Dichtung unten"); })) << beschriftung().toStdString();
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("fotos/pk1/anlagen"))).entryList(QDir::Files).size(), 1);
}

TEST_F(ProtokollTest, KundenunterschriftWirdGespeichertUndEntfernt)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Abschluss und Unterschrift")));
    // One stroke across the pad, from and to fractions of its size.
    const auto unterschreiben = [&](QPointF von, QPointF bis) {
        ASSERT_TRUE(ui.klicke(QStringLiteral("Unterschreiben")));
        ASSERT_TRUE(ui.warteAuf(QStringLiteral("Unterschriftsfeld")));
        ASSERT_TRUE(ui.warteBereit());
        ui.ziehe(ui.finde(QStringLiteral("Unterschriftsfeld")), von, bis);
        ASSERT_TRUE(ui.klicke(QStringLiteral("Übernehmen")));
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
    };
    const auto seitenstand = [&] {
        QQuickItem *knopf = ui.finde(QStringLiteral("Unterschreiben"));
        return knopf ? knopf->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    // Aimed once the opened section has settled, as a person scrolls to it.
    for (int i = 0; i < 3; ++i) {
        ui.zeigeIn(ui.finde(QStringLiteral("Unterschreiben")));
        ui.gezeichnet();
    }
    const qreal vorher = seitenstand();
    unterschreiben({0.1, 0.5}, {0.9, 0.4});
    // Back from the pad, the page is where it was: the button just pressed is where the pointer is.
    ASSERT_TRUE(ui.warteBereit());
    ui.gezeichnet();
    EXPECT_EQ(seitenstand(), vorher);

    ASSERT_TRUE(ui.warteBis([&] { return gespeichert().value(QStringLiteral("unterschrift_kunde")).isString(); }));
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("fotos/pk1/anlagen"))).entryList(QDir::Files).size(), 1);

    // Signing again stores under the same name, and the frame shows the new strokes at once.
    const auto rahmen = [&] {
        ui.warteBereit();
        for (int i = 0; i < 3; ++i)
            ui.gezeichnet();
        QQuickItem *bild = nullptr;
        for (QQuickItem *item : ui.alle(QStringLiteral("Unterschrift des Kunden")))
            bild = item->inherits("QQuickImage") ? item : bild;
        // Read on a worker: only a picture that has arrived shows which signature it is.
        if (!bild || !ui.warteBis([&] { return bild->property("status").toInt() == 1; }, 3000))
            return QImage();
        Oberflaeche::zeigeIn(bild);
        ui.gezeichnet();
        return ui.fenster()->grabWindow().copy(bild->mapRectToScene(bild->boundingRect()).toRect());
    };
    const QImage erste = rahmen();
    unterschreiben({0.5, 0.1}, {0.5, 0.9});
    EXPECT_TRUE(ui.warteBis([&] { return rahmen() != erste; }, 5000)) << "the frame still shows the first signature";
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("fotos/pk1/anlagen"))).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(QStringLiteral("Unterschrift entfernen")));
    // Only the reference goes; the picture stays, and signing again replaces it.
    ASSERT_TRUE(ui.warteBis([&] { return gespeichert().value(QStringLiteral("unterschrift_kunde")).isNull(); }));
    EXPECT_TRUE(ui.warteAuf(QStringLiteral("Unterschrift des Kunden")));
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("fotos/pk1/anlagen"))).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace ostrel::test
