// The access-key screen in the window: the key states it reports, testing and storing a key
// against the AI stand-in, removing it, and that the key shows in clear nowhere but in its own
// field, and there only on request.
#include "ai_server.h"
#include "core/ai_test_hilfe.h"
#include "core/qt_ausgabe.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "zugang/zugang.h"

#include "ai/ai_config.h"
#include "data/schluessel_repository.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;
using test::Umgebung;
using namespace Qt::Literals::StringLiterals;

// The one key the stand-in accepts.
const QString gueltig = u"sk-ant-test-0000-schluessel"_s;
const QString keinSchluessel = u"Zurzeit ist kein Schlüssel hinterlegt. Das automatische Auslesen ist ausgeschaltet."_s;
const QString entfernen = u"Eigenen Schlüssel entfernen"_s;

std::string zeilen(const QStringList &texte)
{
    return texte.join(u'\n').toStdString();
}

class ZugangTest : public ::testing::Test {
protected:
    ZugangTest()
    {
        EXPECT_TRUE(server.starten());
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
        umgebung.setze("OSTREL_AI_KEY_PREFIX", "sk-ant-");
        umgebung.setze("OSTREL_AI_CONSOLE", "https://console.anthropic.com");
        umgebung.setze("OSTREL_AI_KEY", "");
        umgebung.setze("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    }

    // Opens the access-key screen as the settings do.
    void oeffnen(Oberflaeche &ui)
    {
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::zugang), &m_kontext, [](QVariant) {});
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
        model = ui.oben()->findChild<Zugang *>();
        ASSERT_NE(model, nullptr);
    }

    // Empties the key field and types `text` into it.
    void eingeben(Oberflaeche &ui, const QString &text)
    {
        QQuickItem *feld = schluesselFeld(ui);
        ASSERT_NE(feld, nullptr);
        QMetaObject::invokeMethod(feld, "clear");
        ASSERT_TRUE(ui.tippe(u"Neuer API-Schlüssel"_s, text));
    }

    static QQuickItem *schluesselFeld(Oberflaeche &ui)
    {
        for (QQuickItem *item : ui.alle(u"Neuer API-Schlüssel"_s)) {
            if (item->inherits("QQuickTextInput"))
                return item;
        }
        return nullptr;
    }

    // Clicks `knopf` and waits until the test it starts has answered.
    void pruefe(Oberflaeche &ui, const QString &knopf)
    {
        ASSERT_TRUE(ui.klicke(knopf));
        ASSERT_TRUE(ui.warteBis([&] { return !model->testLaeuft(); }, 30000));
        ui.gezeichnet();
    }

    TestOrdner ordner;
    Umgebung umgebung;
    test::OhneEigenenSchluessel ohneEigenen;
    fake::AiServer server;
    Zugang *model = nullptr;
    QObject m_kontext;
};

struct TestFall {
    const char *name;
    QString schluessel;
    std::optional<fake::AiServer::Antwort> antwort; // none: the stand-in's own answer
    QString meldung;
    bool erfolg;
    bool fragtDenDienst;
};

TEST_F(ZugangTest, TestenGegenDenDienst)
{
    const std::vector<TestFall> faelle{
        {"angenommen", gueltig, std::nullopt, u"Der Schlüssel funktioniert."_s, true, true},
        {"abgelehnt", u"sk-ant-widerrufen-1234"_s, std::nullopt, u"Der Schlüssel ist ungültig oder wurde widerrufen."_s, false,
         true},
        {"ausgelastet zählt als gültig", gueltig, fake::AiServer::fehler(429, "rate_limit_error", "Number of requests exceeded"),
         u"Der Schlüssel funktioniert."_s, true, true},
        {"ohne Berechtigung", gueltig, fake::AiServer::fehler(403, "permission_error", "not allowed"),
         u"Der Schlüssel hat keine Berechtigung für das Auslesen."_s, false, true},
        {"Dienst gestört", gueltig, fake::AiServer::fehler(500, "api_error", "internal"),
         u"Unerwartete Antwort (Fehler 500). Bitte später erneut versuchen."_s, false, true},
        {"falscher Anfang", u"ak-live-0000-schluessel"_s, std::nullopt,
         u"Das sieht nicht nach einem Anthropic-Schlüssel aus. Er beginnt immer mit \"sk-ant-\"."_s, false, false},
    };
    Oberflaeche ui;
    oeffnen(ui);
    EXPECT_FALSE(ui.finde(u"Testen"_s)->isEnabled()) << "nothing typed yet";
    EXPECT_FALSE(ui.finde(u"Prüfen und speichern"_s)->isEnabled());
    for (const TestFall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.antwort)
            server.folge(*fall.antwort);
        const qsizetype vorher = server.anfragen().size();
        eingeben(ui, u"  "_s + fall.schluessel + u" "_s);
        pruefe(ui, u"Testen"_s);
        EXPECT_EQ(model->meldung(), fall.meldung);
        EXPECT_EQ(model->erfolg(), fall.erfolg);
        EXPECT_NE(ui.finde(fall.meldung), nullptr) << zeilen(ui.texte());
        ASSERT_EQ(server.anfragen().size(), vorher + (fall.fragtDenDienst ? 1 : 0));
        if (fall.fragtDenDienst) {
            const auto anfrage = server.anfragen().last();
            EXPECT_EQ(anfrage.kopf("x-api-key"), fall.schluessel.toUtf8()) << "sent trimmed";
            EXPECT_EQ(anfrage.json().value("model", std::string()), "claude-sonnet-5");
            EXPECT_EQ(anfrage.json().value("max_tokens", 0), 5);
        }
    }
    // A test stores nothing.
    EXPECT_FALSE(QFile::exists(SchluesselRepository::datei()));
    EXPECT_FALSE(AiConfig::nutztEigenenSchluessel());

    // Typing after a failure takes the failure away.
    ASSERT_FALSE(model->meldung().isEmpty());
    ASSERT_TRUE(ui.tippe(u"Neuer API-Schlüssel"_s, u"x"_s));
    EXPECT_TRUE(model->meldung().isEmpty());
    EXPECT_EQ(ui.finde(u"Das sieht nicht nach einem Anthropic-Schlüssel aus. Er beginnt immer mit \"sk-ant-\"."_s), nullptr);
}

TEST_F(ZugangTest, PruefenUndSpeichernNurMitFunktionierendemSchluessel)
{
    Oberflaeche ui;
    oeffnen(ui);
    EXPECT_TRUE(ui.texte().contains(keinSchluessel)) << zeilen(ui.texte());
    EXPECT_EQ(ui.finde(entfernen), nullptr);
    EXPECT_TRUE(
        ui.texte().contains(u"Einen neuen Schlüssel gibt es in der Anthropic-Konsole (https://console.anthropic.com). Er "
                            "beginnt mit \"sk-ant-\". Ein hier eingetragener Schlüssel hat Vorrang vor dem eingebauten und "
                            "bleibt nur auf diesem Gerät. Er wird weder beim Abgleich noch in der Sicherung weitergegeben."_s))
        << zeilen(ui.texte());

    // Refused, and with the wrong beginning: nothing stored, the screen stays.
    for (const QString &falsch : {u"sk-ant-widerrufen-1234"_s, u"ak-live-0000-schluessel"_s}) {
        eingeben(ui, falsch);
        pruefe(ui, u"Prüfen und speichern"_s);
        EXPECT_FALSE(model->erfolg());
        EXPECT_EQ(ui.tiefe(), 2);
        EXPECT_FALSE(QFile::exists(SchluesselRepository::datei()));
    }

    // A busy account still means the key works: stored with the chosen expiry, and the screen closes.
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    const QDate bis = QDate::currentDate().addDays(100);
    model->setGueltigBis(bis.toString(u"yyyy-MM-dd"_s));
    ui.gezeichnet();
    EXPECT_TRUE(ui.texte().contains(bis.toString(u"dd.MM.yyyy"_s))) << zeilen(ui.texte());
    server.folge(fake::AiServer::fehler(429, "rate_limit_error", "Number of requests exceeded"));
    eingeben(ui, gueltig);
    ASSERT_TRUE(ui.klicke(u"Prüfen und speichern"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }, 30000));
    ASSERT_EQ(meldungen.count(), 1);
    EXPECT_EQ(meldungen.at(0).at(0).toString(), u"Neuer Schlüssel ist aktiv."_s);
    EXPECT_TRUE(AiConfig::nutztEigenenSchluessel());
    EXPECT_EQ(AiConfig::apiKey(), gueltig);
    ASSERT_TRUE(AiConfig::schluesselGueltigBis());
    EXPECT_EQ(AiConfig::schluesselGueltigBis()->datum(), bis);

    // Stored on this device: after a fresh start of the key store it is still there.
    SchluesselRepository::vergessen();
    synchron(SchluesselRepository().laden());
    EXPECT_EQ(AiConfig::apiKey(), gueltig);
    EXPECT_EQ(AiConfig::schluesselGueltigBis()->datum(), bis);

    // Opened again: the expiry is preset, and the own key can be removed.
    ASSERT_TRUE(ui.warteBereit());
    oeffnen(ui);
    EXPECT_EQ(model->gueltigBis(), bis.toString(u"yyyy-MM-dd"_s));
    EXPECT_TRUE(
        ui.texte().contains(u"Aktiv: eigener Schlüssel sk-ant-…ssel. Das automatische Auslesen der Typenschilder ist noch 100 "
                            "Tage freigeschaltet (bis %1). Danach braucht die App eine neue Version mit frischer "
                            "Berechtigung."_s.arg(bis.toString(u"dd.MM.yyyy"_s))))
        << zeilen(ui.texte());
    ASSERT_TRUE(ui.klicke(entfernen));
    ASSERT_TRUE(ui.warteBis([&] { return model->erfolg(); }));
    EXPECT_EQ(model->meldung(), u"Es gilt wieder der eingebaute Schlüssel."_s);
    EXPECT_FALSE(AiConfig::nutztEigenenSchluessel());
    EXPECT_FALSE(QFile::exists(SchluesselRepository::datei()));
    EXPECT_EQ(model->gueltigBis(), QString());
    EXPECT_TRUE(schluesselFeld(ui)->property("text").toString().isEmpty());
    ui.gezeichnet();
    EXPECT_EQ(ui.finde(entfernen), nullptr);
    EXPECT_TRUE(ui.texte().contains(keinSchluessel)) << zeilen(ui.texte());
    EXPECT_TRUE(ui.texte().contains(u"nicht gesetzt"_s)) << zeilen(ui.texte());
}

TEST_F(ZugangTest, EingebauterSchluesselImHinweis)
{
    umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut-0000");
    Oberflaeche ui;
    oeffnen(ui);
    EXPECT_TRUE(
        ui.texte().contains(u"Aktiv: der in die App eingebaute Schlüssel. Das automatische Auslesen der Typenschilder ist "
                            "freigeschaltet. Für diesen Zugang ist kein Ablaufdatum hinterlegt."_s))
        << zeilen(ui.texte());
    EXPECT_EQ(ui.finde(entfernen), nullptr);
    EXPECT_EQ(model->gueltigBis(), QString());
}

TEST_F(ZugangTest, SchluesselNurImEigenenFeldUndNurAufWunschLesbar)
{
    const QString geheim = u"sk-ant-api03-GEHEIM-9f8e7d6c5b4a"_s;
    Oberflaeche ui;
    oeffnen(ui);
    eingeben(ui, geheim);
    QQuickItem *feld = schluesselFeld(ui);
    ASSERT_NE(feld, nullptr);
    ASSERT_EQ(feld->property("text").toString(), geheim);
    EXPECT_EQ(feld->property("displayText").toString(), QString(geheim.size(), u'•'));
    const auto zeigtGeheim = [&] {
        QStringList funde;
        for (const QString &text : ui.texte()) {
            if (text.contains(u"GEHEIM"_s))
                funde << text;
        }
        return funde;
    };
    EXPECT_EQ(zeigtGeheim(), QStringList()) << zeilen(ui.texte());

    // Shown on request, in its own field only; hidden again.
    ASSERT_TRUE(ui.klicke(u"Anzeigen"_s));
    EXPECT_EQ(feld->property("displayText").toString(), geheim);
    EXPECT_EQ(zeigtGeheim(), QStringList{geheim});
    ASSERT_TRUE(ui.klicke(u"Verbergen"_s));
    EXPECT_EQ(feld->property("displayText").toString(), QString(geheim.size(), u'•'));

    // Neither the refusal nor the message bar after storing repeats it.
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);
    pruefe(ui, u"Prüfen und speichern"_s);
    EXPECT_EQ(model->meldung(), u"Der Schlüssel ist ungültig oder wurde widerrufen."_s);
    EXPECT_EQ(zeigtGeheim(), QStringList()) << zeilen(ui.texte());
    eingeben(ui, gueltig);
    ASSERT_TRUE(ui.klicke(u"Prüfen und speichern"_s));
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }, 30000));
    for (const QList<QVariant> &meldung : meldungen)
        EXPECT_FALSE(meldung.at(0).toString().contains(u"0000-schluessel"_s));
    oeffnen(ui);
    for (const QString &text : ui.texte())
        EXPECT_FALSE(text.contains(u"0000-schluessel"_s)) << text.toStdString();
}

TEST_F(ZugangTest, GeschlossenWaehrendDesTestsVerwirftDasErgebnis)
{
    Umgebung zeit;
    zeit.setze("OSTREL_ZEITFAKTOR", "0.02");
    server.folge({.verhalten = fake::AiServer::Verhalten::stumm});
    Oberflaeche ui;
    oeffnen(ui);
    eingeben(ui, gueltig);
    QPointer<Zugang> offen = model;
    ASSERT_TRUE(ui.klicke(u"Prüfen und speichern"_s));
    EXPECT_TRUE(offen->testLaeuft());
    EXPECT_FALSE(ui.finde(u"Testen"_s)->isEnabled());
    EXPECT_NE(ui.finde(u"Schlüssel wird geprüft …"_s), nullptr);
    Navigation::instanz().zurueck();
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1 && !offen; }));
    // The stand-in never answers; the test's time limit passes and nothing is stored.
    ASSERT_TRUE(ui.warteBis([&] { return server.anfragen().size() == 1; }));
    QTest::qWait(1500);
    EXPECT_FALSE(AiConfig::nutztEigenenSchluessel());
    EXPECT_FALSE(QFile::exists(SchluesselRepository::datei()));
}

} // namespace
} // namespace ostrel
