// Series capture as a technician uses it: the shared details, the photos in order, one run against
// the AI stand-in, the doors it leaves, a stop after the door in hand, a second run, and closing
// the window while a run goes. The naming and the logbook made from the shared details are checked
// without a window.
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "serie/serie_tor.h"

#include "ai/claude_client.h"
#include "core/ai_test_hilfe.h"
#include "fakes/ai_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace ostrel::test {
namespace {

using fake::AiServer;

constexpr const char *schluessel = "sk-ant-test-0000-schluessel";

// The stand-in, holding back its answers from the `ab`-th request on until they are released:
// the run then stands at a known door for as long as the test needs.
class HaltenderServer : public AiServer {
public:
    HaltenderServer() : AiServer(schluessel) {}

    void haltenAb(int nummer) { m_ab = nummer; }
    int gehalten() const { return int(m_gehalten.size()); }
    int eingegangen() const { return m_eingegangen; }

    // Answers what was held back and answers at once from now on.
    void freigeben()
    {
        m_ab = 0;
        const std::vector<Gehalten> alle = std::exchange(m_gehalten, {});
        for (const Gehalten &g : alle) {
            if (g.verbindung)
                AiServer::beantworten(g.verbindung, g.anfrage);
        }
    }

protected:
    void beantworten(QTcpSocket *verbindung, const fake::HttpAnfrage &anfrage) override
    {
        ++m_eingegangen;
        if (m_ab > 0 && m_eingegangen >= m_ab) {
            m_gehalten.push_back({verbindung, anfrage});
            return;
        }
        AiServer::beantworten(verbindung, anfrage);
    }

private:
    struct Gehalten {
        QPointer<QTcpSocket> verbindung;
        fake::HttpAnfrage anfrage;
    };
    int m_ab = 0;
    int m_eingegangen = 0;
    std::vector<Gehalten> m_gehalten;
};

AiServer::Json feld(const char *key, const char *wert, double konfidenz)
{
    return AiServer::Json{{"feld", key}, {"wert", wert}, {"konfidenz", konfidenz}, {"quelle_label", ""}};
}

AiServer::Json lesung(AiServer::Json felder)
{
    AiServer::Json j = AiServer::beispielTypenschild();
    j["felder"] = std::move(felder);
    j["nicht_zugeordnet"] = AiServer::Json::array();
    return j;
}

class SerieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Waits of the AI client run ten times faster.
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.1");
        ASSERT_TRUE(server.starten());
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
        umgebung.setze("OSTREL_AI_KEY", schluessel);
    }

    // Screens above the home screen leave one by one, so that each waiting flow ends on its own.
    void TearDown() override
    {
        server.freigeben();
        if (!ui)
            return;
        while (ui->fenster() && ui->fenster()->isVisible() && ui->tiefe() > 1) {
            const int tiefe = ui->tiefe();
            Navigation::instanz().zurueck();
            if (!ui->warteBis([&] { return ui->tiefe() < tiefe; }, 5000))
                break;
        }
        ui.reset();
    }

    // The window with the series screen on top of the home screen.
    Oberflaeche &oeffnen()
    {
        ui = std::make_unique<Oberflaeche>();
        m_laeuft = std::make_unique<QCoro::Task<QVariant>>(Navigation::instanz().zeigen(bildschirme::serie));
        EXPECT_TRUE(ui->warteBis([&] { return ui->tiefe() == 2; }));
        EXPECT_TRUE(ui->warteBereit());
        return *ui;
    }

    // `anzahl` sharp pictures, so that no photo note is made.
    QStringList fotos(int anzahl) const
    {
        QImage bild(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); ++y) {
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(210, 210, 210) : qRgb(50, 50, 50));
        }
        QStringList pfade;
        for (int i = 1; i <= anzahl; ++i) {
            const QString pfad = ordner.wurzel() + QStringLiteral("/schild%1.jpg").arg(i);
            EXPECT_TRUE(bild.save(pfad, "JPEG", 95));
            pfade << pfad;
        }
        return pfade;
    }

    // Clicks once the window has settled and laid out what the last step changed.
    bool klick(const QString &name)
    {
        ui->warteBereit(5000);
        ui->gezeichnet();
        return ui->klicke(name);
    }

    // Replaces the text of a row: everything selected, then typed over.
    void ersetze(const QString &feld, const QString &text)
    {
        ASSERT_TRUE(ui->tippe(feld, QString()));
        ui->taste(Qt::Key_A, Qt::ControlModifier);
        ui->taste(Qt::Key_Backspace);
        ASSERT_TRUE(ui->tippe(feld, text));
    }

    // A message bar lies over the lower edge of the window, where buttons come to stand when they
    // are scrolled into view: the technician taps it away.
    void meldungWeg()
    {
        auto *leiste = ui->fenster()->property("meldungsleiste").value<QQuickItem *>();
        ASSERT_TRUE(leiste);
        if (!leiste->isVisible())
            return;
        ASSERT_TRUE(ui->klicke(leiste));
        ASSERT_TRUE(ui->warteBis([&] { return !leiste->isVisible(); }));
    }

    bool enthaelt(const QString &text) const { return ui->texte().contains(text); }
    std::string texte() const { return ui->texte().join(u'\n').toStdString(); }

    // The stored documents of one folder, ordered by their door number.
    std::vector<QJsonObject> dokumente(const QString &unterordner, const char *nummer) const
    {
        std::vector<QJsonObject> liste;
        const QDir dir(ordner.pfad(unterordner));
        for (const QString &name : dir.entryList({q("*.json")}, QDir::Files))
            liste.push_back(QJsonDocument::fromJson(ordner.lies(unterordner + u'/' + name)).object());
        const auto nr = [nummer](const QJsonObject &o) {
            QJsonValue v = o;
            for (const QString &teil : QString::fromLatin1(nummer).split(u'.'))
                v = v.toObject().value(teil);
            return v.toString().section(u' ', -1).toInt();
        };
        std::sort(liste.begin(), liste.end(), [&](const QJsonObject &a, const QJsonObject &b) { return nr(a) < nr(b); });
        return liste;
    }

    int fotosIn(const QString &id, const char *art) const
    {
        return int(QDir(ordner.pfad(QStringLiteral("fotos/%1/%2").arg(id, QLatin1String(art)))).entryList(QDir::Files).size());
    }

    Umgebung umgebung;
    TestOrdner ordner;
    HaltenderServer server;
    std::unique_ptr<Oberflaeche> ui;
    std::unique_ptr<QCoro::Task<QVariant>> m_laeuft;
};

TEST_F(SerieTest, DreiFotosEinesOhneTypenschildHinterlassenDreiDokumenteUndKarten)
{
    Oberflaeche &ui = oeffnen();
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    for (const QString &t : {q("Serien-Erfassung"), q("Formular"), q("Betreiber"), q("Gemeinsame Angaben für alle Tore"),
                             q("Typenschilder fotografieren"),
                             q("Die Tore heißen dann „Tor 1“, „… 2“ und so weiter, in der Reihenfolge der Fotos.")})
        EXPECT_TRUE(enthaelt(t)) << t.toStdString() << "\n" << texte();

    // A file that is no picture does not join the photos.
    const QString notiz = ordner.wurzel() + q("/notiz.txt");
    {
        QFile datei(notiz);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("Kein Bild");
    }
    bilderVorgeben({fotos(3) << notiz});
    ASSERT_TRUE(klick(q("Fotos wählen")));
    ASSERT_TRUE(ui.warteAuf(q("3 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }));
    EXPECT_EQ(meldungen.last().first().toString(),
              q("„notiz.txt“ ist kein lesbares Bild (JPEG, PNG, WebP) und wurde nicht übernommen."));
    for (const QString &t : {q("Tor 1"), q("Tor 2"), q("Tor 3")})
        EXPECT_TRUE(enthaelt(t)) << t.toStdString();
    EXPECT_FALSE(enthaelt(q("Tor 4")));
    meldungWeg();

    // Without an operator nothing starts.
    meldungen.clear();
    ASSERT_TRUE(klick(q("3 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }));
    EXPECT_EQ(meldungen.last().first().toString(), q("Bitte zuerst den Betreiber eintragen."));
    EXPECT_TRUE(QDir(ordner.pfad(q("protokolle"))).entryList(QDir::Files).isEmpty());
    meldungWeg();

    // Dictation fills the shared details (the stand-in's dictation names the operator).
    ASSERT_TRUE(ui.tippe(q("Gemeinsame Angaben sprechen oder schreiben"), q("Alles geprüft")));
    ASSERT_TRUE(klick(q("Auswerten")));
    ASSERT_TRUE(ui.warteAuf(q("Erkannte Angaben"))) << texte();
    ASSERT_TRUE(klick(q("5 Angaben übernehmen")));
    ASSERT_TRUE(ui.warteAuf(q("Aus dem Diktat: 1 Prüfpunkt abgehakt, Kraftmessung 380 N, 1 Zusatzangabe."))) << texte();
    EXPECT_TRUE(enthaelt(q("Bäckerei Schulz")));
    ASSERT_TRUE(ui.tippe(q("Antrieb Typ"), q("WA 400")));

    // Door 1 is read without doubt, door 2 is refused by the service, door 3 has a doubtful value.
    server.folge(
        AiServer::nachricht(lesung(AiServer::Json::array({feld("typ", "SPU F42", 0.97), feld("baujahr", "2019", 0.97)}))));
    server.folge(AiServer::fehler(400, "invalid_request_error", "kaputt"));
    server.folge(
        AiServer::nachricht(lesung(AiServer::Json::array({feld("typ", "SPU F42", 0.97), feld("gewicht_kg", "182", 0.62)}))));
    meldungWeg();
    ASSERT_TRUE(klick(q("3 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteAuf(q("3 Tore angelegt, 2 mit Hinweisen zum Kontrollieren"), 30000)) << texte();
    ASSERT_TRUE(ui.warteBereit());

    const std::vector<QJsonObject> tore = dokumente(q("protokolle"), "tor_nr");
    ASSERT_EQ(tore.size(), 3u);
    const QString gruppe = tore[0].value(q("gruppe_id")).toString();
    EXPECT_FALSE(gruppe.isEmpty());
    for (int i = 0; i < 3; ++i) {
        const QJsonObject &tor = tore[std::size_t(i)];
        EXPECT_EQ(tor.value(q("tor_nr")).toString(), QString::number(i + 1));
        EXPECT_EQ(tor.value(q("gruppe_id")).toString(), gruppe);
        EXPECT_EQ(tor.value(q("gruppe_name")).toString(), q("Bäckerei Schulz ") + QDate::currentDate().toString(q("dd.MM.yyyy")));
        EXPECT_EQ(tor.value(q("betreiber_name")).toString(), q("Bäckerei Schulz"));
        EXPECT_EQ(tor.value(q("antrieb_typ")).toString(), q("WA 400"));
        EXPECT_EQ(tor.value(q("kraft_messung_n")).toString(), q("380"));
    }
    const auto id = [&](int i) { return tore[std::size_t(i)].value(q("id")).toString(); };
    const auto notizen = [&](int i) { return tore[std::size_t(i)].value(q("zu_pruefen")).toArray(); };

    // Door 1: values taken over, nothing to check, the photo evaluated.
    EXPECT_EQ(tore[0].value(q("typ")).toString(), q("SPU F42"));
    EXPECT_EQ(tore[0].value(q("baujahr")).toString(), q("2019"));
    EXPECT_TRUE(notizen(0).isEmpty());
    EXPECT_EQ(fotosIn(id(0), "ausgewertet"), 1);
    EXPECT_EQ(fotosIn(id(0), "offen"), 0);
    // Door 2: saved all the same, with the note, the photo waiting.
    EXPECT_EQ(tore[1].value(q("typ")).toString(), QString());
    ASSERT_EQ(notizen(1).size(), 1);
    EXPECT_EQ(notizen(1).at(0).toString(),
              q("Typenschild noch nicht ausgewertet (Die Anfrage wurde abgelehnt. Technische Meldung: "
                "kaputt). Das Foto liegt im Protokoll unter „Noch nicht ausgewertet“."));
    EXPECT_EQ(fotosIn(id(1), "offen"), 1);
    EXPECT_EQ(fotosIn(id(1), "ausgewertet"), 0);
    // Door 3: the doubtful weight is taken over and noted.
    EXPECT_EQ(tore[2].value(q("fluegelgewicht_kg")).toString(), q("182"));
    EXPECT_GE(notizen(2).size(), 1);

    for (const QString &t :
         {q("Tor 1 · SPU F42"), q("2 Werte vom Typenschild übernommen"), q("Tor 2"),
          q("Typenschild nicht ausgewertet: Die Anfrage wurde abgelehnt. Technische Meldung: kaputt"), q("Tor 3 · SPU F42"),
          q("2 Werte vom Typenschild übernommen, %1 zum Kontrollieren").arg(notizen(2).size())})
        EXPECT_TRUE(enthaelt(t)) << t.toStdString() << "\n" << texte();
    // Every photo became a door: the strip and the start button are gone, the form is fixed.
    EXPECT_FALSE(ui.finde(q("Foto 1 entfernen")));
    EXPECT_FALSE(ui.finde(q("0 Tore anlegen und automatisch ausfüllen")));
    QQuickItem *pruefbuch = ui.finde(q("Prüfbuch (Hörmann)"));
    ASSERT_TRUE(pruefbuch);
    EXPECT_FALSE(pruefbuch->isEnabled());

    // The collective PDF of the reports, in the order of the doors.
    QString bildschirm;
    QVariantMap eigenschaften;
    QObject::connect(&Navigation::instanz(), &Navigation::bildschirmGewuenscht, ui.fenster(),
                     [&](int, const QString &b, const QVariantMap &e) {
                         bildschirm = b;
                         eigenschaften = e;
                     });
    ASSERT_TRUE(klick(q("Sammel-PDF")));
    ASSERT_TRUE(ui.warteBis([&] { return !bildschirm.isEmpty(); }));
    EXPECT_EQ(bildschirm, bildschirme::protokollVorschau);
    EXPECT_EQ(eigenschaften.value(q("protokollIds")).toStringList(), (QStringList{id(0), id(1), id(2)}));
}

TEST_F(SerieTest, NachDiesemTorBeendenUndZweiterLaufZaehltInDerSelbenGruppeWeiter)
{
    Oberflaeche &ui = oeffnen();
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    ASSERT_TRUE(klick(q("Prüfbuch (Hörmann)")));
    ASSERT_TRUE(ui.warteAuf(q("Das zwölfseitige Original-Prüfbuch TR50A001-F nach EN 12635 für Hörmann-Anlagen.")));
    EXPECT_FALSE(ui.finde(q("Wartung")));
    ASSERT_TRUE(ui.tippe(q("Name / Firma"), q("Spedition Krüger")));
    ASSERT_TRUE(ui.tippe(q("Straße und Hausnummer"), q("Hafenweg 2")));
    ASSERT_TRUE(ui.tippe(q("PLZ"), q("48155")));
    ASSERT_TRUE(ui.tippe(q("Ort"), q("Münster")));
    ASSERT_TRUE(ui.tippe(q("Prüfer"), q("Arndt")));
    ASSERT_TRUE(ui.tippe(q("Antrieb Typ"), q("WA 400")));
    ersetze(q("Bezeichnung"), q("Halle"));
    ASSERT_TRUE(ui.warteAuf(q("Die Tore heißen dann „Halle 1“, „… 2“ und so weiter, in der Reihenfolge der Fotos.")));

    // The third reading waits until the test lets it go.
    server.haltenAb(3);
    bilderVorgeben({fotos(5)});
    ASSERT_TRUE(klick(q("Fotos wählen")));
    ASSERT_TRUE(klick(q("5 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteBis([&] { return server.gehalten() == 1; }, 30000)) << texte();
    ASSERT_TRUE(ui.warteAuf(q("Halle 3 wird ausgewertet (3 von 5) …")));

    // While the run goes the screen stays, and says why.
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }));
    EXPECT_EQ(meldungen.last().first().toString(), q("Die Auswertung läuft noch. Erst „Nach diesem Tor beenden“ antippen."));
    EXPECT_EQ(ui.tiefe(), 2);
    meldungWeg();
    ASSERT_TRUE(klick(q("Nach diesem Tor beenden")));
    QQuickItem *wird = ui.warteAuf(q("Wird nach diesem Tor beendet …"));
    ASSERT_TRUE(wird);
    EXPECT_FALSE(wird->isEnabled());

    // Door 3 is finished; photos 4 and 5 stay selected under the names they will get.
    server.freigeben();
    ASSERT_TRUE(ui.warteAuf(q("2 Tore anlegen und automatisch ausfüllen"), 30000)) << texte();
    EXPECT_EQ(server.eingegangen(), 3);
    EXPECT_TRUE(enthaelt(q("Halle 4")));
    EXPECT_TRUE(enthaelt(q("Halle 5")));
    EXPECT_TRUE(ui.texte().contains(q("3 Tore angelegt, 3 mit Hinweisen zum Kontrollieren"))) << texte();
    // Logbooks only: no collective report PDF.
    EXPECT_FALSE(ui.finde(q("Sammel-PDF")));

    std::vector<QJsonObject> buecher = dokumente(q("pruefungen"), "anlage.bezeichnung");
    ASSERT_EQ(buecher.size(), 3u);
    const QString gruppe = buecher[0].value(q("gruppe_id")).toString();
    for (int i = 0; i < 3; ++i) {
        const QJsonObject &buch = buecher[std::size_t(i)];
        const QJsonObject anlage = buch.value(q("anlage")).toObject();
        EXPECT_EQ(anlage.value(q("bezeichnung")).toString(), q("Halle %1").arg(i + 1));
        EXPECT_EQ(anlage.value(q("tor_nr_protokoll")).toString(), QString::number(i + 1));
        EXPECT_EQ(anlage.value(q("typ")).toString(), q("SPU F42"));
        EXPECT_EQ(anlage.value(q("antrieb")).toObject().value(q("typ")).toString(), q("WA 400"));
        EXPECT_EQ(buch.value(q("betreiber")).toString(), q("Spedition Krüger"));
        EXPECT_EQ(buch.value(q("betriebsort")).toString(), q("Hafenweg 2, 48155 Münster"));
        EXPECT_EQ(buch.value(q("pruefnachweise")).toArray().at(0).toObject().value(q("pruefer")).toString(), q("Arndt"));
        EXPECT_EQ(buch.value(q("gruppe_id")).toString(), gruppe);
    }

    // The second run goes on after the doors listed, in the same group.
    ASSERT_TRUE(klick(q("2 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteAuf(q("5 Tore angelegt, 5 mit Hinweisen zum Kontrollieren"), 30000)) << texte();
    EXPECT_FALSE(ui.finde(q("Foto 1 entfernen")));
    buecher = dokumente(q("pruefungen"), "anlage.bezeichnung");
    ASSERT_EQ(buecher.size(), 5u);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(buecher[std::size_t(i)].value(q("anlage")).toObject().value(q("bezeichnung")).toString(),
                  q("Halle %1").arg(i + 1));
        EXPECT_EQ(buecher[std::size_t(i)].value(q("gruppe_id")).toString(), gruppe);
    }
}

TEST_F(SerieTest, SchliessenWaehrendDesLaufsFragtUndEndetNachDemGespeichertenTor)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(ui.tippe(q("Name / Firma"), q("Stadtwerke")));
    server.haltenAb(2);
    bilderVorgeben({fotos(3)});
    ASSERT_TRUE(klick(q("Fotos wählen")));
    ASSERT_TRUE(klick(q("3 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteBis([&] { return server.gehalten() == 1; }, 30000)) << texte();

    // Asked first; going on keeps the window and the run.
    ui.fenster()->close();
    ASSERT_TRUE(ui.warteAuf(q("Die Serie läuft noch")));
    ASSERT_TRUE(klick(q("Weiter auswerten")));
    ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(q("Die Serie läuft noch")); }));
    EXPECT_TRUE(ui.fenster()->isVisible());
    EXPECT_TRUE(ui.finde(q("Nach diesem Tor beenden")));

    // Insisting ends the run after door 2 has been read and saved; door 3 is never made.
    ui.fenster()->close();
    ASSERT_TRUE(ui.warteAuf(q("Die Serie läuft noch")));
    ASSERT_TRUE(klick(q("Nach diesem Tor schließen")));
    ASSERT_TRUE(ui.warteAuf(q("Wird nach diesem Tor beendet …")));
    EXPECT_TRUE(ui.fenster()->isVisible());
    server.freigeben();
    ASSERT_TRUE(ui.warteBis([&] { return !ui.fenster()->isVisible(); }, 30000));
    const std::vector<QJsonObject> tore = dokumente(q("protokolle"), "tor_nr");
    ASSERT_EQ(tore.size(), 2u);
    EXPECT_EQ(tore[1].value(q("tor_nr")).toString(), q("2"));
    EXPECT_EQ(tore[1].value(q("typ")).toString(), q("SPU F42"));
    EXPECT_EQ(server.eingegangen(), 2);
}

// A person clicks where a row stands and types, also when the row takes no input.
void klickeUndTippe(Oberflaeche &ui, QQuickItem *item, const QString &text)
{
    Oberflaeche::zeigeIn(item);
    ui.gezeichnet();
    const QPointF mitte = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(ui.fenster(), Qt::LeftButton, Qt::NoModifier, mitte.toPoint());
    ui.schreibe(text);
}

// The text field of a row, found by the row's title.
QQuickItem *textfeld(Oberflaeche &ui, const QString &titel)
{
    for (QQuickItem *item : ui.alle(titel)) {
        if (Oberflaeche::istTextfeld(item))
            return item;
    }
    ADD_FAILURE() << "no field " << titel.toStdString();
    return nullptr;
}

TEST_F(SerieTest, WaehrendDesLaufsStimmenDieNamenUndDieAngabenSindGesperrtDieKarteFolgtDemDokument)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(ui.tippe(q("Name / Firma"), q("Stadtwerke")));
    ASSERT_TRUE(ui.tippe(q("Antrieb Typ"), q("WA 400")));

    // Door 2 is refused by the service three times over; doors 1 and 3 are read.
    const auto gelesen = [] { return AiServer::nachricht(lesung(AiServer::Json::array({feld("typ", "SPU F42", 0.97)}))); };
    server.folge(gelesen());
    for (int i = 0; i < ClaudeNameplateExtractor::maxVersuche; ++i)
        server.folge(AiServer::fehler(500, "api_error", "intern"));
    server.folge(gelesen());
    server.haltenAb(2);
    bilderVorgeben({fotos(3)});
    ASSERT_TRUE(klick(q("Fotos wählen")));
    ASSERT_TRUE(klick(q("3 Tore anlegen und automatisch ausfüllen")));
    ASSERT_TRUE(ui.warteBis([&] { return server.gehalten() == 1; }, 30000)) << texte();
    ASSERT_TRUE(ui.warteAuf(q("Tor 1 · SPU F42"))) << texte();

    // Door 1 is listed, door 2 is being read: every photo keeps the name of its own door.
    for (const QString &t : {q("Tor 1"), q("Tor 2"), q("Tor 3")})
        EXPECT_TRUE(enthaelt(t)) << t.toStdString() << "\n" << texte();
    EXPECT_FALSE(enthaelt(q("Tor 4"))) << texte();

    // The shared details are locked and say so; typing into them changes nothing.
    EXPECT_TRUE(enthaelt(q("Gesperrt, solange die Serie läuft."))) << texte();
    for (const QString &titel : {q("Antrieb Typ"), q("Name / Firma"), q("Prüfer")}) {
        SCOPED_TRACE(titel.toStdString());
        QQuickItem *feld = textfeld(ui, titel);
        ASSERT_TRUE(feld);
        EXPECT_FALSE(feld->isEnabled());
        klickeUndTippe(ui, feld, q("X"));
        EXPECT_FALSE(feld->hasActiveFocus());
    }
    EXPECT_EQ(textfeld(ui, q("Antrieb Typ"))->property("text").toString(), q("WA 400"));

    server.freigeben();
    ASSERT_TRUE(ui.warteAuf(q("3 Tore angelegt, 1 mit Hinweisen zum Kontrollieren"), 30000)) << texte();
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(enthaelt(q("Gesperrt, solange die Serie läuft.")));
    const std::vector<QJsonObject> tore = dokumente(q("protokolle"), "tor_nr");
    ASSERT_EQ(tore.size(), 3u);
    for (const QJsonObject &tor : tore) {
        EXPECT_EQ(tor.value(q("antrieb_typ")).toString(), q("WA 400"));
        EXPECT_EQ(tor.value(q("betreiber_name")).toString(), q("Stadtwerke"));
    }
    const QString fehler =
        q("Typenschild nicht ausgewertet: Der Auswertungsdienst ist vorübergehend nicht erreichbar (Fehler 500).");
    ASSERT_TRUE(enthaelt(fehler)) << texte();
    const QString zweites = tore[1].value(q("id")).toString();
    ASSERT_EQ(fotosIn(zweites, "offen"), 1);

    // Read later from its report: the card and the report drop the failure.
    server.folge(gelesen());
    ASSERT_TRUE(klick(q("Tor 2")));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteAuf(q("Foto 1 auswerten")));
    ASSERT_TRUE(klick(q("Foto 1 auswerten")));
    ASSERT_TRUE(ui.warteAuf(q("Werte kontrollieren"), 30000)) << texte();
    ASSERT_TRUE(klick(q("Ins Prüfbuch")));
    ASSERT_TRUE(ui.warteAuf(q("Verstanden"))) << texte();
    ASSERT_TRUE(klick(q("Verstanden")));
    ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(q("Verstanden")); }));
    auto *rueckfrage = ui.fenster()->property("rueckfrage").value<QObject *>();
    ASSERT_TRUE(rueckfrage);
    ASSERT_TRUE(ui.warteBis([&] { return !rueckfrage->property("visible").toBool(); }));
    ASSERT_TRUE(klick(q("Zurück")));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; })) << texte();
    ASSERT_TRUE(ui.warteAuf(q("Tor 2 · SPU F42"))) << texte();
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(enthaelt(fehler)) << texte();
    EXPECT_TRUE(enthaelt(q("Typenschild nachträglich ausgewertet"))) << texte();
    EXPECT_TRUE(enthaelt(q("3 Tore angelegt"))) << texte();
    EXPECT_EQ(fotosIn(zweites, "offen"), 0);
    const QJsonObject bericht = dokumente(q("protokolle"), "tor_nr")[1];
    EXPECT_EQ(bericht.value(q("typ")).toString(), q("SPU F42"));
    for (const QJsonValue notiz : bericht.value(q("zu_pruefen")).toArray())
        EXPECT_FALSE(notiz.toString().startsWith(q("Typenschild noch nicht ausgewertet"))) << notiz.toString().toStdString();
}

TEST(SerieTor, NamenUndNummernDerTore)
{
    struct Fall {
        const char *praefix;
        const char *start;
        const char *name;  // of the first door, in the strip and the logbook
        const char *torNr; // of the first door's report
    };
    const Fall faelle[] = {
        {"Tor", "1", "Tor 1", "1"},
        {"  tor ", "7", "tor 7", "7"},
        {"", "3", "Tor 3", "3"},
        {" Halle ", "1", "Halle 1", "Halle 1"},
        {"Halle", "zwei", "Halle 1", "Halle 1"},
        {"Tor", "2,5", "Tor 1", "1"},
        {"Tor", " 12 ", "Tor 12", "12"},
    };
    for (const Fall &f : faelle) {
        const int n = SerieTor::startNummer(q(f.start));
        EXPECT_EQ(SerieTor::name(q(f.praefix), n), q(f.name)) << f.praefix << " / " << f.start;
        EXPECT_EQ(SerieTor::torNr(q(f.praefix), n), q(f.torNr)) << f.praefix << " / " << f.start;
    }
}

TEST(SerieTor, PruefbuchAusDenGemeinsamenAngaben)
{
    Pruefprotokoll vorlage;
    vorlage.id = q("vorlage");
    vorlage.betreiberName = q("  Spedition Krüger ");
    vorlage.betreiberStrasse = q("Hafenweg 2");
    vorlage.betreiberPlz = q("48155");
    vorlage.betreiberOrt = q("Münster");
    vorlage.hersteller = q("Hörmann");
    vorlage.beschlag = q("L2");
    vorlage.fluegelgewichtKg = q("182");
    vorlage.antriebHersteller = q("Hörmann");
    vorlage.leistungKw = q("0,55");
    vorlage.pruefer = q("Arndt");
    vorlage.datum = Zeitpunkt::lokal(2025, 3, 7);
    vorlage.festgestellteMaengel =
        q("Feder links gebrochen.\n\n  Lichtschranke verschmutzt \nSchlupftür klemmt\nDichtung fehlt\nRolle laut");
    vorlage.stammdatenZusatz = {{q("Federn"), q("2022 getauscht")}};

    const Pruefbuch buch =
        SerieTor::pruefbuchAusVorlage(vorlage, q("pb7"), q(""), 4, SerienGruppe{q("g1"), q("Krüger 07.03.2025")});
    EXPECT_EQ(buch.id, q("pb7"));
    EXPECT_EQ(buch.betreiber, q("Spedition Krüger"));
    EXPECT_EQ(buch.betriebsort, q("Hafenweg 2, 48155 Münster"));
    EXPECT_EQ(buch.gruppeId, q("g1"));
    EXPECT_EQ(buch.gruppeName, q("Krüger 07.03.2025"));
    EXPECT_EQ(buch.anlage.bezeichnung, q("Tor 4"));
    EXPECT_EQ(buch.anlage.torNrProtokoll, q("4"));
    EXPECT_EQ(buch.anlage.hersteller, q("Hörmann"));
    EXPECT_EQ(buch.anlage.beschlagsart, q("L2"));
    EXPECT_EQ(buch.anlage.fluegel.gewichtKg, q("182"));
    EXPECT_EQ(buch.anlage.antrieb.leistungKw, q("0,55"));
    EXPECT_EQ(buch.anlage.stammdatenZusatz, (TextMap{{q("Federn"), q("2022 getauscht")}}));
    ASSERT_EQ(buch.pruefnachweise.size(), 1u);
    const Pruefnachweis &nachweis = buch.pruefnachweise.front();
    EXPECT_EQ(nachweis.datum, Zeitpunkt::lokal(2025, 3, 7));
    EXPECT_EQ(nachweis.pruefer, q("Arndt"));
    EXPECT_EQ(nachweis.firmenbezeichnung, Pruefprotokoll::vorgabeFirma());
    // The lines that say something; what the printed block has no line for joins its last line.
    EXPECT_EQ(nachweis.massnahmen,
              (QStringList{q("Feder links gebrochen."), q("Lichtschranke verschmutzt"), q("Schlupftür klemmt"),
                           q("Dichtung fehlt Rolle laut")}));
}

TEST(SerieTor, DiktatZusammenfassungNenntNurWasDaIst)
{
    Pruefprotokoll vorlage;
    EXPECT_EQ(SerieTor::diktatZusammenfassung(vorlage), QString());
    vorlage.funktion = {{q("f1_1"), true}, {q("f1_2"), false}};
    vorlage.sicherheit = {{q("s1"), true}};
    EXPECT_EQ(SerieTor::diktatZusammenfassung(vorlage), q("Aus dem Diktat: 2 Prüfpunkte abgehakt."));
    vorlage.kraftMessungN = q("280");
    vorlage.festgestellteMaengel = q("Feder gebrochen");
    vorlage.stammdatenZusatz = {{q("Federn"), q("neu")}, {q("Funk"), q("868 MHz")}};
    EXPECT_EQ(SerieTor::diktatZusammenfassung(vorlage),
              q("Aus dem Diktat: 2 Prüfpunkte abgehakt, Kraftmessung 280 N, Mängel eingetragen, 2 Zusatzangaben."));
}

} // namespace
} // namespace ostrel::test
