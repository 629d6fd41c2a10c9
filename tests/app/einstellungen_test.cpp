// The settings screen in the window: what its rows say about the access key and the costs, the
// model and costs sheets, a backup with its dialogs, and the program's own update against the
// update stand-in, up to the hand-over to the update script.
#include "core/ai_test_hilfe.h"
#include "core/qt_ausgabe.h"
#include "core/zip_hilfe.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "platform/betriebssystem.h"
#include "update_server.h"

#include "einstellungen/einstellungen_dienste.h"
#include "einstellungen/einstellungen_seite.h"
#include "fenster/navigation.h"

#include "data/backup_service.h"
#include "data/einstellungen_repository.h"
#include "data/schluessel_repository.h"
#include "platform/prozesse.h"
#include "util/atomare_datei.h"
#include "util/json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ostrel {
namespace {

using fake::UpdateServer;
using test::Oberflaeche;
using test::TestOrdner;
using test::Umgebung;
using namespace Qt::Literals::StringLiterals;

std::string zeilen(const QStringList &texte)
{
    return texte.join(u'\n').toStdString();
}

// The run's settings and services as they were before the test.
class Zuruecksetzen {
public:
    Zuruecksetzen() { Einstellungen::aktuell() = Einstellungen{}; }
    ~Zuruecksetzen()
    {
        Einstellungen::aktuell() = Einstellungen{};
        EinstellungenDienste::aktuell() = EinstellungenDienste::system();
    }
};

// Records the programs that would start and that the process would end; "tar" runs for real.
class MerkProzesse : public SystemProzesse {
public:
    struct Aufruf {
        QString programm;
        QStringList argumente;
    };
    std::vector<Aufruf> abgeloest;
    std::optional<int> beendetMit;

    bool abloesen(QString programm, QStringList argumente) override
    {
        abgeloest.push_back({programm, argumente});
        return true;
    }
    void beenden(int exitCode) override { beendetMit = exitCode; }
};

class EinstellungenTest : public ::testing::Test {
protected:
    EinstellungenTest()
    {
        umgebung.setze("OSTREL_AI_KEY_PREFIX", "sk-ant-");
        umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut");
        // Nothing in these tests may reach the firm's server.
        umgebung.setze("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    }

    // Opens the settings as the home screen does and waits until costs and path are shown.
    void oeffnen(Oberflaeche &ui)
    {
        const int vorher = ui.tiefe();
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::einstellungen), &m_kontext, [](QVariant) {});
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == vorher + 1; }));
        ASSERT_TRUE(ui.warteBereit());
        model = ui.oben()->findChild<EinstellungenSeite *>();
        ASSERT_NE(model, nullptr);
    }

    static void schliessen(Oberflaeche &ui)
    {
        const int vorher = ui.tiefe();
        Navigation::instanz().zurueck();
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == vorher - 1; }));
        ASSERT_TRUE(ui.warteBereit());
    }

    // The settings row titled `titel`.
    static QQuickItem *eintrag(Oberflaeche &ui, const QString &titel)
    {
        for (QQuickItem *item : ui.alle(titel)) {
            if (item->property("untertitel").isValid())
                return item;
        }
        ADD_FAILURE() << "no row " << titel.toStdString();
        return nullptr;
    }

    static QString untertitel(Oberflaeche &ui, const QString &titel)
    {
        QQuickItem *zeile = eintrag(ui, titel);
        return zeile ? zeile->property("untertitel").toString() : QString();
    }

    static void meldungSchliessen(Oberflaeche &ui)
    {
        if (auto *leiste = ui.fenster()->property("meldungsleiste").value<QQuickItem *>())
            leiste->setVisible(false);
    }

    TestOrdner ordner;
    Umgebung umgebung;
    test::OhneEigenenSchluessel ohneEigenen;
    Zuruecksetzen zuruecksetzen;
    EinstellungenSeite *model = nullptr;
    QObject m_kontext;
};

struct ZugangsFall {
    const char *name;
    QByteArray eingebaut;
    std::optional<int> eigenerBisInTagen; // an own key expiring that many days from today
    bool eigener;
    QString untertitel;
    bool warnung;
};

TEST_F(EinstellungenTest, ZugangszeileNachSchluesselZustand)
{
    const QString eigener = u"sk-ant-api03-eigener-schluessel-7Q2x"_s;
    const QString maskiert = u"Eigener Schlüssel sk-ant-…7Q2x"_s;
    const std::vector<ZugangsFall> faelle{
        {"kein Schlüssel", "", std::nullopt, false, u"Kein Schlüssel hinterlegt, Auslesen ist aus"_s, true},
        {"nur der eingebaute", "sk-ant-eingebaut", std::nullopt, false, u"Eingebauter Schlüssel"_s, false},
        {"eigener ohne Ablauf", "", std::nullopt, true, maskiert, false},
        {"eigener, gestern abgelaufen", "sk-ant-eingebaut", -1, true, maskiert + u", abgelaufen"_s, true},
        {"eigener, läuft heute ab", "", 0, true, maskiert + u", noch 0 Tage gültig"_s, false},
        {"eigener, noch 20 Tage", "", 20, true, maskiert + u", noch 20 Tage gültig"_s, false},
        {"eigener, noch ein Tag", "", 1, true, maskiert + u", noch 1 Tag gültig"_s, false},
    };
    Oberflaeche ui;
    for (const ZugangsFall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        umgebung.setze("OSTREL_AI_KEY", fall.eingebaut);
        synchron(SchluesselRepository().entfernen());
        if (fall.eigener) {
            std::optional<Zeitpunkt> bis;
            if (fall.eigenerBisInTagen) {
                const QDate tag = QDate::currentDate().addDays(*fall.eigenerBisInTagen);
                bis = Zeitpunkt::lokal(tag.year(), tag.month(), tag.day(), 12);
            }
            synchron(SchluesselRepository().speichern(eigener, bis));
        }
        oeffnen(ui);
        QQuickItem *zeile = eintrag(ui, u"Zugang (API-Schlüssel)"_s);
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->property("untertitel").toString(), fall.untertitel);
        EXPECT_EQ(zeile->property("warnung").toBool(), fall.warnung);
        EXPECT_EQ(zeile->property("symbol").toString(), fall.warnung ? u"key_off"_s : u"key"_s);
        // The key itself is never shown on the settings screen.
        for (const QString &text : ui.texte())
            EXPECT_FALSE(text.contains(u"eigener-schluessel"_s)) << text.toStdString();
        schliessen(ui);
    }
}

struct KostenFall {
    const char *name;
    std::vector<std::pair<QString, QByteArray>> dateien;
    QString untertitel;
    QStringList blatt; // the sheet's texts, in order
};

TEST_F(EinstellungenTest, KostenzeileUndKostenblatt)
{
    const QString hinweis = u"Ein Typenschild kostet rund 3 bis 4 Cent, ein Diktat etwa einen halben Cent. Zwanzig Tore an einem "
                            "Tag liegen bei rund einem Euro. Abgerechnet wird zentral, die App zählt nur mit, deshalb "
                            "\"geschätzt\". Gezählt wird auf allen Geräten, die sich abgleichen."_s;
    const std::vector<KostenFall> faelle{
        {"nichts gezählt",
         {},
         u"Noch keine Auswertung"_s,
         {u"Auswertungen"_s, u"0"_s, u"Zusammen"_s, u"0,0 Cent"_s, u"Im Schnitt je Auswertung"_s, u"noch keine"_s,
          u"Guthaben am 08.09.2026"_s, u"8,59 $"_s, u"Geschätzt noch übrig"_s, u"~ 8,59 $"_s}},
        // Two devices' ledgers add up; a damaged file and one that only looks like a ledger are left out.
        {"zwei Geräte",
         {{u"kosten_tablet_1a2b3c4d.json"_s, R"({"anfragen":2,"usd":0.07,"seit":null,"zuletzt":null})"},
          {u"kosten_buero_5e6f7a8b.json"_s, R"({"anfragen":1,"usd":0.035})"},
          {u"kosten_kaputt_00000000.json"_s, "{nicht json"},
          {u"kosten_alt_00000000.json.bak"_s, R"({"anfragen":50,"usd":5})"}},
         u"3 Auswertungen, 11 Cent, ~ 8,49 $ übrig"_s,
         {u"Auswertungen"_s, u"3"_s, u"Zusammen"_s, u"11 Cent"_s, u"Im Schnitt je Auswertung"_s, u"3,5 Cent"_s,
          u"Guthaben am 08.09.2026"_s, u"8,59 $"_s, u"Geschätzt noch übrig"_s, u"~ 8,49 $"_s}},
        {"mehr als das Guthaben",
         {{u"kosten_tablet_1a2b3c4d.json"_s, R"({"anfragen":300,"usd":9.0})"}},
         u"300 Auswertungen, 9,00 $, ~ 0,00 $ übrig"_s,
         {u"Auswertungen"_s, u"300"_s, u"Zusammen"_s, u"9,00 $"_s, u"Im Schnitt je Auswertung"_s, u"3,0 Cent"_s,
          u"Guthaben am 08.09.2026"_s, u"8,59 $"_s, u"Geschätzt noch übrig"_s, u"~ 0,00 $"_s}},
    };
    Oberflaeche ui;
    for (const KostenFall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        for (const QString &datei : QDir(ordner.daten()).entryList({u"kosten_*"_s}, QDir::Files))
            QFile::remove(ordner.pfad(datei));
        for (const auto &[name, inhalt] : fall.dateien)
            ordner.lege(name, inhalt);
        oeffnen(ui);
        EXPECT_EQ(untertitel(ui, u"Kosten"_s), fall.untertitel);

        ASSERT_TRUE(ui.klicke(u"Kosten"_s));
        ASSERT_NE(ui.warteAuf(u"Was hat das Auslesen bisher gekostet?"_s), nullptr);
        ASSERT_TRUE(ui.warteBereit());
        ui.gezeichnet();
        const QStringList texte = ui.texte();
        const qsizetype anfang = texte.indexOf(u"Was hat das Auslesen bisher gekostet?"_s);
        ASSERT_GE(anfang, 0) << zeilen(texte);
        EXPECT_EQ(texte.mid(anfang + 1, fall.blatt.size()), fall.blatt) << zeilen(texte);
        EXPECT_EQ(texte.value(anfang + 1 + fall.blatt.size()), hinweis) << zeilen(texte);
        ui.taste(Qt::Key_Escape);
        ASSERT_TRUE(ui.warteBis([&] { return ui.finde(u"Was hat das Auslesen bisher gekostet?"_s) == nullptr; }));
        schliessen(ui);
    }
}

TEST_F(EinstellungenTest, ModellblattWaehltUndSpeichert)
{
    Oberflaeche ui(QSize(800, 1280));
    oeffnen(ui);
    EXPECT_EQ(untertitel(ui, u"KI-Modell"_s), u"Claude Sonnet 5"_s);

    const auto gewaehlt = [&ui](const QString &titel) {
        QQuickItem *zeile = ui.finde(titel);
        return zeile ? zeile->property("gewaehlt").toBool() : false;
    };
    const QString kopf = u"KI-Modell für das Auslesen"_s;

    // Closed without a choice, nothing changes.
    ASSERT_TRUE(ui.klicke(u"KI-Modell"_s));
    ASSERT_NE(ui.warteAuf(kopf), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    for (const QString &text : {u"Gilt ab der nächsten Auswertung und wandert beim Geräteabgleich mit."_s, u"Claude Opus 5"_s,
                                u"Höchste Genauigkeit, rund 4 bis 7 Cent je Schild. Für Schilder, an denen Sonnet scheitert."_s,
                                u"Standard. Gleiche Bildauflösung wie Opus, etwa halbe Kosten (rund 2 bis 4 Cent je Schild). An "
                                "den Testschildern gleichwertig."_s})
        EXPECT_TRUE(ui.texte().contains(text)) << text.toStdString() << "\n" << zeilen(ui.texte());
    EXPECT_TRUE(gewaehlt(u"Claude Sonnet 5"_s));
    EXPECT_FALSE(gewaehlt(u"Claude Opus 5"_s));
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(kopf) == nullptr; }));
    EXPECT_FALSE(QFile::exists(ordner.pfad(u"einstellungen.json"_s)));

    ASSERT_TRUE(ui.klicke(u"KI-Modell"_s));
    ASSERT_NE(ui.warteAuf(kopf), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(u"Claude Opus 5"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(kopf) == nullptr; }));
    EXPECT_EQ(untertitel(ui, u"KI-Modell"_s), u"Claude Opus 5"_s);
    EXPECT_EQ(Einstellungen::aktuell().modell, u"claude-opus-5"_s);
    ASSERT_TRUE(ui.warteBis([&] { return !ordner.lies(u"einstellungen.json"_s).isEmpty(); }));
    EXPECT_EQ(Einstellungen::fromJson(json::parse(ordner.lies(u"einstellungen.json"_s))).modell, u"claude-opus-5"_s);

    // An identifier from elsewhere is named as it is, and no choice is marked.
    Einstellungen::aktuell().modell = u"claude-haiku-9"_s;
    schliessen(ui);
    oeffnen(ui);
    EXPECT_EQ(untertitel(ui, u"KI-Modell"_s), u"claude-haiku-9"_s);
    ASSERT_TRUE(ui.klicke(u"KI-Modell"_s));
    ASSERT_NE(ui.warteAuf(kopf), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(gewaehlt(u"Claude Sonnet 5"_s));
    EXPECT_FALSE(gewaehlt(u"Claude Opus 5"_s));
}

TEST_F(EinstellungenTest, ZeigtAlleEintraegeUndNachDerRueckkehrDenNeuenStand)
{
    Oberflaeche ui;
    oeffnen(ui);
    const QStringList texte = ui.texte();
    for (const QString &text :
         {u"Einstellungen"_s, u"Automatisches Auslesen"_s, u"Dokumente"_s, u"Unterschriften und Firmenstempel"_s,
          u"Monteur, Betreiber, Stempel hinterlegen"_s, u"Feldpositionen im Prüfbuch"_s, u"Wo die Werte im Hörmann-PDF stehen"_s,
          u"Daten"_s, u"Geräte abgleichen"_s, u"Tablet und Windows über WLAN"_s, u"Sicherung erstellen"_s,
          u"Alles in eine ZIP-Datei"_s, u"Ablageort"_s, QDir::toNativeSeparators(ordner.pfad(u"pruefungen"_s)), u"App"_s,
          u"Nach Updates suchen"_s, u"Installiert: Version 1.4.0 (Build 5)"_s, u"Ostrel Prüfbuch 1.4.0"_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << zeilen(texte);
    EXPECT_LT(texte.indexOf(u"Automatisches Auslesen"_s), texte.indexOf(u"Dokumente"_s));
    EXPECT_LT(texte.indexOf(u"Daten"_s), texte.indexOf(u"App"_s));
    EXPECT_LT(texte.indexOf(u"Nach Updates suchen"_s), texte.indexOf(u"Ostrel Prüfbuch 1.4.0"_s));

    // Back from the access-key screen, the rows show what changed meanwhile: a key stored there,
    // and the model choice that a sync brought from the other device.
    ASSERT_TRUE(ui.klicke(u"Zugang (API-Schlüssel)"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_NE(ui.finde(u"Neuer API-Schlüssel"_s), nullptr);
    synchron(SchluesselRepository().speichern(u"sk-ant-api03-neu-gesetzt-ABCD"_s, std::nullopt));
    Einstellungen::aktuell().modell = u"claude-opus-5"_s;
    Navigation::instanz().zurueck();
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_EQ(untertitel(ui, u"Zugang (API-Schlüssel)"_s), u"Eigener Schlüssel sk-ant-…ABCD"_s);
    EXPECT_EQ(untertitel(ui, u"KI-Modell"_s), u"Claude Opus 5"_s);
}

// Typed over as a person does: click, everything selected, the new text, Tab out of the field.
void ueberschreibe(Oberflaeche &ui, const QString &feld, const QString &text)
{
    ASSERT_TRUE(ui.tippe(feld, QString()));
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(text);
    ui.taste(Qt::Key_Tab);
}

TEST_F(EinstellungenTest, MeineAngabenZeichnenJedesNeueDokument)
{
    Oberflaeche ui;
    oeffnen(ui);
    const QStringList texte = ui.texte();
    EXPECT_LT(texte.indexOf(u"Meine Angaben"_s), texte.indexOf(u"Automatisches Auslesen"_s)) << zeilen(texte);
    EXPECT_TRUE(texte.contains(u"Jonas Brenner"_s)) << zeilen(texte);
    EXPECT_TRUE(texte.contains(u"OSTREL Montage Service"_s)) << zeilen(texte);

    ueberschreibe(ui, u"Monteur"_s, u"Anna Schmidt"_s);
    ueberschreibe(ui, u"Firma"_s, u"Tore Nord GmbH"_s);
    ASSERT_TRUE(ui.warteBis([&] {
        const Einstellungen datei = Einstellungen::fromJson(json::parse(ordner.lies(u"einstellungen.json"_s)));
        return datei.monteur == u"Anna Schmidt"_s && datei.firma == u"Tore Nord GmbH"_s;
    })) << ordner.lies(u"einstellungen.json"_s).toStdString();
    schliessen(ui);

    // A new report from the home screen carries both.
    ASSERT_TRUE(ui.klicke(u"Einzelne Prüfung"_s));
    ASSERT_NE(ui.warteAuf(u"Welches Formular soll ausgefüllt werden?"_s), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(u"Prüfprotokoll"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    const QStringList dateien = QDir(ordner.pfad(u"protokolle"_s)).entryList(QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    const Json bericht = json::parse(ordner.lies(u"protokolle/"_s + dateien.first()));
    EXPECT_EQ(bericht["monteur"], "Anna Schmidt");
    EXPECT_EQ(bericht["firma"], "Tore Nord GmbH");

    // Opened again, the rows show what is stored.
    schliessen(ui);
    oeffnen(ui);
    EXPECT_TRUE(ui.texte().contains(u"Anna Schmidt"_s)) << zeilen(ui.texte());
    EXPECT_TRUE(ui.texte().contains(u"Tore Nord GmbH"_s)) << zeilen(ui.texte());
}

TEST_F(EinstellungenTest, EintraegeFuehrenZuIhrenBildschirmen)
{
    // Without a window: the requests are seen and answered here, as the window would answer them.
    EinstellungenSeite einstellungen;
    QSignalSpy gewuenscht(&Navigation::instanz(), &Navigation::bildschirmGewuenscht);
    const struct {
        void (EinstellungenSeite::*oeffnen)();
        QString bildschirm;
    } ziele[] = {
        {&EinstellungenSeite::zugangOeffnen, bildschirme::zugang},
        {&EinstellungenSeite::unterschriftenOeffnen, bildschirme::unterschriften},
        {&EinstellungenSeite::positionenOeffnen, bildschirme::positionen},
        {&EinstellungenSeite::abgleichOeffnen, bildschirme::abgleich},
    };
    for (const auto &ziel : ziele) {
        gewuenscht.clear();
        (einstellungen.*ziel.oeffnen)();
        // A second tap while the screen is being opened opens nothing more.
        (einstellungen.*ziel.oeffnen)();
        einstellungen.zugangOeffnen();
        ASSERT_EQ(gewuenscht.count(), 1);
        EXPECT_EQ(gewuenscht.at(0).at(1).toString(), ziel.bildschirm);
        QSignalSpy neu(&einstellungen, &EinstellungenSeite::anzeigeChanged);
        Navigation::instanz().beantworten(gewuenscht.at(0).at(0).toInt(), QVariant());
        ASSERT_TRUE(neu.count() > 0 || neu.wait(5000));
    }
}

TEST_F(EinstellungenTest, AblageortDerNichtAngelegtWerdenKannEndetMitMeldung)
{
    // A file where the logbook folder belongs: the path cannot be had.
    ordner.lege(u"pruefungen"_s, "kein Ordner");
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    EinstellungenSeite einstellungen;
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return einstellungen.geladen(); }));
    EXPECT_EQ(einstellungen.ablageort(), u"…"_s);
    EXPECT_EQ(einstellungen.kostenUntertitel(), u"Noch keine Auswertung"_s);
    ASSERT_EQ(meldungen.count(), 1);
    EXPECT_TRUE(meldungen.at(0).at(0).toString().startsWith(u"Der Ablageort lässt sich nicht ermitteln: Der Ordner "_s))
        << meldungen.at(0).at(0).toString().toStdString();
}

TEST_F(EinstellungenTest, SicherungAusDenEinstellungen)
{
    ordner.lege(u"protokolle/p1.json"_s, R"({"id":"p1"})");
    ordner.lege(u"fotos/p1/anlagen/a.png"_s, QByteArray(3 * 1024 * 1024, 'x'));
    ordner.lege(u"protokolle/p2.json.tmp"_s, "halb");
    QStringList gezeigt;
    EinstellungenDienste::aktuell().ordnerZeigen = [&gezeigt](const QString &datei) {
        gezeigt << datei;
        return true;
    };

    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(u"Sicherung erstellen"_s));
    ASSERT_NE(ui.warteAuf(u"Sicherung erstellt"_s, 30000), nullptr) << zeilen(ui.texte());
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_FALSE(model->sicherungLaeuft());
    EXPECT_EQ(ui.finde(u"Sicherung wird gepackt …"_s), nullptr);

    const QFileInfoList sicherungen =
        QDir(ordner.dokumente() + u"/OstrelPruefbuch-Sicherungen"_s).entryInfoList({u"ostrel_sicherung_*.zip"_s}, QDir::Files);
    ASSERT_EQ(sicherungen.size(), 1);
    const QString zip = sicherungen.at(0).absoluteFilePath();
    QStringList eintraege;
    for (const test::ZipEintrag &e : test::zipEintraege(zip))
        eintraege << QString::fromStdString(e.name);
    eintraege.sort();
    EXPECT_EQ(eintraege, (QStringList{u"fotos/p1/anlagen/a.png"_s, u"protokolle/p1.json"_s}));
    const QString erwartet = QDir::toNativeSeparators(zip)
        + u" 3.0 MB. Diese eine Datei enthält alle Prüfbücher, Protokolle, Fotos, "
          "Skizzen, Unterschriften und Einstellungen. Zum Aufbewahren zu "
          "Dropbox, auf einen Stick oder in einen Cloud-Ordner kopieren. Der "
          "API-Schlüssel ist aus Sicherheitsgründen nicht enthalten."_s;
    EXPECT_TRUE(ui.texte().contains(erwartet)) << zeilen(ui.texte());
    // The text keeps its paragraph break and can be selected.
    QQuickItem *text = ui.finde(u"Sicherung"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("text").toString().startsWith(QDir::toNativeSeparators(zip) + u"\n\n3.0 MB. "_s));
    EXPECT_TRUE(text->property("selectByMouse").toBool());
    EXPECT_TRUE(text->property("readOnly").toBool());

    ASSERT_TRUE(ui.klicke(Bedienhinweis::ordnerZeigen()));
    EXPECT_EQ(gezeigt, QStringList{zip});
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(u"Sicherung erstellt"_s) == nullptr; }));

    // "Fertig" only closes; a second backup within the minute replaces the first.
    ASSERT_TRUE(ui.klicke(u"Sicherung erstellen"_s));
    ASSERT_NE(ui.warteAuf(u"Fertig"_s, 30000), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(u"Fertig"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(u"Sicherung erstellt"_s) == nullptr; }));
    EXPECT_EQ(gezeigt.size(), 1);
    EXPECT_EQ(ui.tiefe(), 2);
}

TEST_F(EinstellungenTest, SicherungsdialogBleibtBisZumEndeUndFehlerEndetMitMeldung)
{
    // A backup that ends when the test says so, with a failure.
    bool ende = false;
    EinstellungenDienste::aktuell().sicherungErstellen = [&ende]() -> QCoro::Task<QString> {
        while (!ende)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        throw DateiFehler(u"Auf dem Datenträger ist kein Platz mehr."_s);
    };
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);

    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(u"Sicherung erstellen"_s));
    ASSERT_NE(ui.warteAuf(u"Sicherung wird gepackt …"_s), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    // Neither the back action nor a tap beside it closes it, and it keeps a second backup out.
    ui.taste(Qt::Key_Escape);
    Navigation::instanz().zurueck();
    QTest::mouseClick(ui.fenster(), Qt::LeftButton, Qt::NoModifier, QPoint(5, ui.fenster()->height() - 5));
    ui.gezeichnet();
    EXPECT_NE(ui.finde(u"Sicherung wird gepackt …"_s), nullptr);
    EXPECT_EQ(ui.tiefe(), 2);
    EXPECT_TRUE(model->sicherungLaeuft());

    ende = true;
    ASSERT_TRUE(ui.warteBis([&] { return !model->sicherungLaeuft() && ui.finde(u"Sicherung wird gepackt …"_s) == nullptr; }));
    ASSERT_EQ(meldungen.count(), 1);
    EXPECT_EQ(meldungen.at(0).at(0).toString(), u"Sicherung fehlgeschlagen: Auf dem Datenträger ist kein Platz mehr."_s);
    EXPECT_EQ(ui.finde(u"Sicherung erstellt"_s), nullptr);
    meldungSchliessen(ui);

    // The real backup, with a file where its folder belongs, fails the same way.
    EinstellungenDienste::aktuell() = EinstellungenDienste::system();
    QFile sperre(ordner.dokumente() + u"/OstrelPruefbuch-Sicherungen"_s);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    meldungen.clear();
    ASSERT_TRUE(ui.klicke(u"Sicherung erstellen"_s));
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty() && !model->sicherungLaeuft(); }));
    EXPECT_TRUE(meldungen.at(0).at(0).toString().startsWith(u"Sicherung fehlgeschlagen: "_s))
        << meldungen.at(0).at(0).toString().toStdString();
    ASSERT_TRUE(ui.warteBis([&] { return ui.finde(u"Sicherung wird gepackt …"_s) == nullptr; }));
    EXPECT_EQ(ui.finde(u"Sicherung erstellt"_s), nullptr);
}

TEST(EinstellungenOrdnerZeigen, ExplorerMitAuswahlSonstDerOrdnerAlsUrl)
{
    MerkProzesse prozesse;
    QList<QUrl> geoeffnet;
    const auto oeffnen = [&geoeffnet](const QUrl &url) {
        geoeffnet << url;
        return true;
    };
    const QString zip = u"/home/t/Dokumente/OstrelPruefbuch-Sicherungen/ostrel_sicherung_2025-03-05_0907.zip"_s;

    EXPECT_TRUE(ordnerZeigen(zip, PdfAusgabe::Dateiverwaltung::explorer, prozesse, oeffnen));
    ASSERT_EQ(prozesse.abgeloest.size(), 1u);
    EXPECT_EQ(prozesse.abgeloest[0].programm, u"explorer.exe"_s);
    EXPECT_EQ(prozesse.abgeloest[0].argumente,
              (QStringList{u"/select,"_s,
                           u"\\home\\t\\Dokumente\\OstrelPruefbuch-Sicherungen\\ostrel_sicherung_2025-03-05_0907.zip"_s}));
    EXPECT_TRUE(geoeffnet.isEmpty());

    EXPECT_TRUE(ordnerZeigen(zip, PdfAusgabe::Dateiverwaltung::xdgOpen, prozesse, oeffnen));
    EXPECT_EQ(prozesse.abgeloest.size(), 1u);
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl::fromLocalFile(u"/home/t/Dokumente/OstrelPruefbuch-Sicherungen"_s)});
}

// The real installation, with programs that are only recorded and `programm` as the running one.
QCoro::Task<bool> installiereMit(Prozesse *prozesse, QString programm, UpdateInfo info, UpdateService::Fortschritt fortschritt)
{
    const UpdateService dienst(*prozesse, programm);
    co_await dienst.installieren(std::move(info), std::move(fortschritt));
    co_return true;
}

// The update stand-in with the tests' update package: a program folder inside one top-level
// folder, large enough to arrive in several pieces.
class UpdateTest : public EinstellungenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.starten());
        umgebung.setze("OSTREL_UPDATE_URL", server.basisUrl().toUtf8());
        const QString quelle = QDir(ordner.wurzel()).filePath(u"paket"_s);
        QDir().mkpath(quelle + u"/Ostrel"_s);
        QByteArray programm(2 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator zufall(11);
        zufall.fillRange(reinterpret_cast<quint32 *>(programm.data()), programm.size() / 4);
        schreibeAtomar(quelle + u"/Ostrel/ostrel-pruefbuch.exe"_s, programm);
        const QString zip = QDir(ordner.wurzel()).filePath(u"update.zip"_s);
        BackupService::packen(quelle, zip);
        paket = leseDatei(zip);
        server.setze(u"pakete/ostrel_1.5.0.zip"_s, {200, paket});
    }

    void anbieten(const QString &digest, const QString &notizen = u"Schneller beim Auslesen."_s)
    {
        server.setzeVersion(
            QStringLiteral(
                R"({"version":"1.5.0","build":7,"windows":"pakete/ostrel_1.5.0.zip","windows_sha256":"%1","notizen":"%2"})")
                .arg(digest, notizen)
                .toUtf8());
    }

    QString digest() const { return QString::fromLatin1(QCryptographicHash::hash(paket, QCryptographicHash::Sha256).toHex()); }

    // Clicks "Nach Updates suchen" and waits for the check's outcome.
    void suchen(Oberflaeche &ui)
    {
        ASSERT_TRUE(ui.klicke(u"Nach Updates suchen"_s));
        ASSERT_TRUE(ui.warteBis([&] { return !model->updateBeschaeftigt(); }));
        ASSERT_TRUE(ui.warteBereit());
        ui.gezeichnet();
    }

    fake::UpdateServer server;
    QByteArray paket;
};

struct PruefFall {
    const char *name;
    int status;
    QByteArray versionJson;
    QString zeile;
    QString knopf;   // empty: no install button
    QString notizen; // empty: no notes line
};

TEST_F(UpdateTest, SucheZeigtDasErgebnisUnterDemEintrag)
{
    const std::vector<PruefFall> faelle{
        {"neuer mit Notizen", 200, R"({"version":"1.5.0","build":7,"notizen":"Schneller beim Auslesen."})",
         u"Version 1.5.0 ist verfügbar."_s, u"Version 1.5.0 installieren"_s, u"Neu: Schneller beim Auslesen."_s},
        {"neuer ohne Notizen", 200, R"({"version":"1.5.0","build":7,"notizen":"  "})", u"Version 1.5.0 ist verfügbar."_s,
         u"Version 1.5.0 installieren"_s, QString()},
        {"aktuell", 200, R"({"version":"1.4.0","build":5})", u"Die App ist auf dem neuesten Stand."_s, QString(), QString()},
        {"Serverfehler", 503, "weg", u"Update-Server antwortet mit Fehler 503."_s, QString(), QString()},
        {"kaputt", 200, "{nicht json", u"version.json ist nicht lesbar."_s, QString(), QString()},
        // Values of the wrong type end the check with a sentence too, not with a spinner.
        {"falscher Typ", 200, R"({"version":150})", u"version.json ist nicht lesbar."_s, QString(), QString()},
    };
    Oberflaeche ui;
    oeffnen(ui);
    for (const PruefFall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        server.setze(u"version.json"_s, {fall.status, fall.versionJson});
        suchen(ui);
        EXPECT_EQ(untertitel(ui, u"Nach Updates suchen"_s), fall.zeile);
        EXPECT_EQ(eintrag(ui, u"Nach Updates suchen"_s)->property("beschaeftigt").toBool(), false);
        const QStringList texte = ui.texte();
        EXPECT_EQ(texte.filter(u" installieren"_s), fall.knopf.isEmpty() ? QStringList() : QStringList{fall.knopf})
            << zeilen(texte);
        EXPECT_EQ(texte.filter(u"Neu: "_s), fall.notizen.isEmpty() ? QStringList() : QStringList{fall.notizen}) << zeilen(texte);
    }

    // Without a server: its sentence, no button, nothing turning.
    server.setze(u"version.json"_s, {200, R"({"version":"1.5.0","build":7})"});
    suchen(ui);
    ASSERT_NE(ui.finde(u"Version 1.5.0 installieren"_s), nullptr);
    umgebung.setze("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    suchen(ui);
    EXPECT_EQ(
        untertitel(ui, u"Nach Updates suchen"_s),
        u"Update-Server nicht erreichbar. Ohne Internet oder wenn der Server aus ist, läuft die App einfach weiter wie bisher."_s);
    EXPECT_EQ(ui.finde(u"Version 1.5.0 installieren"_s), nullptr);
}

TEST_F(UpdateTest, AngebotWirdGeladenGeprueftUndDemSkriptUebergeben)
{
    MerkProzesse prozesse;
    const QString programm = QDir(ordner.wurzel()).filePath(u"Programm/ostrel-pruefbuch.exe"_s);
    EinstellungenDienste::aktuell().updateInstallieren = [&prozesse, programm](UpdateInfo info, UpdateService::Fortschritt f) {
        return installiereMit(&prozesse, programm, std::move(info), std::move(f));
    };
    anbieten(digest());
    // In two parts, so that the progress has a share between none and all to show.
    server.setze(u"pakete/ostrel_1.5.0.zip"_s, {200, paket, UpdateServer::Verhalten::stueckweise});

    Oberflaeche ui;
    oeffnen(ui);
    suchen(ui);
    ASSERT_EQ(untertitel(ui, u"Nach Updates suchen"_s), u"Version 1.5.0 ist verfügbar."_s);

    std::vector<double> fortschritte;
    QObject::connect(model, &EinstellungenSeite::downloadFortschrittChanged, &m_kontext,
                     [&] { fortschritte.push_back(model->downloadFortschritt()); });
    ASSERT_TRUE(ui.klicke(u"Version 1.5.0 installieren"_s));
    EXPECT_EQ(untertitel(ui, u"Nach Updates suchen"_s), u"Update wird heruntergeladen …"_s);
    EXPECT_FALSE(ui.finde(u"Version 1.5.0 installieren"_s)->isEnabled());
    EXPECT_FALSE(eintrag(ui, u"Nach Updates suchen"_s)->isEnabled());
    ASSERT_TRUE(ui.warteBis([&] { return !model->updateBeschaeftigt(); }, 60000));

    EXPECT_EQ(untertitel(ui, u"Nach Updates suchen"_s), u"Installation geöffnet, bitte den Anweisungen folgen."_s);
    // Progress from 0 through shares of the download, cleared at the end.
    ASSERT_GE(fortschritte.size(), 3u);
    EXPECT_EQ(fortschritte.front(), 0.0);
    EXPECT_EQ(fortschritte.back(), -1.0);
    EXPECT_TRUE(std::any_of(fortschritte.begin(), fortschritte.end(), [](double a) { return a > 0.0 && a < 1.0; }));
    EXPECT_TRUE(std::is_sorted(fortschritte.begin(), fortschritte.end() - 1));

    // Handed over to the script, which would replace the program folder once the program ended.
    const QString skript = QDir(ordner.wurzel()).filePath(u"Temp/ostrel_update.bat"_s);
    ASSERT_EQ(prozesse.abgeloest.size(), 1u);
    EXPECT_EQ(prozesse.abgeloest[0].programm, u"cmd.exe"_s);
    EXPECT_EQ(prozesse.abgeloest[0].argumente, (QStringList{u"/c"_s, QDir::toNativeSeparators(skript)}));
    EXPECT_EQ(prozesse.beendetMit, 0);
    const QString text = QString::fromUtf8(leseDatei(skript));
    EXPECT_TRUE(text.contains(
        u"robocopy \"%1\" \"%2\""_s.arg(QDir::toNativeSeparators(ordner.wurzel() + u"/Temp/ostrel_update/neu/Ostrel"_s),
                                        QDir::toNativeSeparators(ordner.wurzel() + u"/Programm"_s))))
        << text.toStdString();
    EXPECT_EQ(leseDatei(ordner.wurzel() + u"/Temp/ostrel_update/neu/Ostrel/ostrel-pruefbuch.exe"_s).size(), 2 * 1024 * 1024);
}

TEST_F(UpdateTest, FehlgeschlagenesUpdateEndetMitSeinemSatz)
{
    MerkProzesse prozesse;
    const QString programm = QDir(ordner.wurzel()).filePath(u"Programm/ostrel-pruefbuch.exe"_s);
    EinstellungenDienste::aktuell().updateInstallieren = [&prozesse, programm](UpdateInfo info, UpdateService::Fortschritt f) {
        return installiereMit(&prozesse, programm, std::move(info), std::move(f));
    };
    struct Fall {
        const char *name;
        QString digest;
        UpdateServer::Antwort datei;
        QString zeile;
    };
    const Fall faelle[] = {
        {"verändert",
         QString(64, u'0'),
         {200, paket},
         u"Die Prüfsumme stimmt nicht, der Download ist unvollständig oder verändert. Es "
         "wurde nichts installiert. Einfach erneut versuchen."_s},
        {"nicht da", digest(), {404, "Nicht gefunden"}, u"Download fehlgeschlagen (Fehler 404)."_s},
        {"ohne Prüfsumme",
         QString(),
         {200, paket},
         u"Die version.json enthält keine Prüfsumme, ohne die wird nicht installiert. Bitte "
         "das Update mit deploy_update.ps1 hochladen."_s},
    };
    Oberflaeche ui;
    oeffnen(ui);
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        anbieten(fall.digest);
        server.setze(u"pakete/ostrel_1.5.0.zip"_s, fall.datei);
        suchen(ui);
        ASSERT_TRUE(ui.klicke(u"Version 1.5.0 installieren"_s));
        ASSERT_TRUE(ui.warteBis([&] { return !model->updateBeschaeftigt(); }, 60000));
        EXPECT_EQ(untertitel(ui, u"Nach Updates suchen"_s), fall.zeile);
        EXPECT_EQ(model->downloadFortschritt(), -1.0);
        // The offer stays, for another try.
        ui.gezeichnet();
        EXPECT_TRUE(ui.finde(u"Version 1.5.0 installieren"_s)->isEnabled());
    }
    EXPECT_TRUE(prozesse.abgeloest.empty());
    EXPECT_FALSE(prozesse.beendetMit);
    EXPECT_FALSE(QFile::exists(ordner.wurzel() + u"/Temp/ostrel_update.bat"_s));
}

TEST_F(UpdateTest, HierWirdNurGeladenUndGeprueft)
{
    if constexpr (UpdateService::installiertHier)
        GTEST_SKIP() << "on the Windows desktop the update installs";
    anbieten(digest());
    Oberflaeche ui;
    oeffnen(ui);
    suchen(ui);
    ASSERT_TRUE(ui.klicke(u"Version 1.5.0 installieren"_s));
    ASSERT_TRUE(ui.warteBis([&] { return !model->updateBeschaeftigt(); }, 60000));
    EXPECT_EQ(untertitel(ui, u"Nach Updates suchen"_s),
              u"Update 1.5.0 ist geladen und geprüft. Installiert wird es auf dem Windows-Desktop."_s);
    EXPECT_TRUE(server.anfragen().contains(u"pakete/ostrel_1.5.0.zip"_s));
    EXPECT_FALSE(QDir(ordner.wurzel() + u"/Temp/ostrel_update"_s).exists());
}

} // namespace
} // namespace ostrel
