#include "ai_test_hilfe.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "ai/ai_config.h"
#include "ai/verbrauchs_hook.h"
#include "data/datenordner.h"
#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/kostenbuch.h"
#include "platform/start.h"
#include "util/atomare_datei.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::Lauf;
using ostrel::test::ostrelLauf;
using ostrel::test::synchron;

namespace {

const QString opus = QStringLiteral("claude-opus-5");
const QString sonnet = QStringLiteral("claude-sonnet-5");

class EinstellungenTest : public ::testing::Test {
protected:
    EinstellungenTest() { Einstellungen::aktuell() = {}; }
    ~EinstellungenTest() override { Einstellungen::aktuell() = {}; }

    test::TestOrdner ordner;
};

TEST_F(EinstellungenTest, SpeichernUndLadenBringenDasModellZurueck)
{
    Einstellungen::aktuell().modell = opus;
    synchron(EinstellungenRepository().speichern());
    EXPECT_EQ(ordner.lies(QStringLiteral("einstellungen.json")),
              QByteArray("{\n  \"modell\": \"claude-opus-5\",\n  \"monteur\": \"Jonas Brenner\",\n"
                         "  \"firma\": \"OSTREL Montage Service\",\n  \"pruefintervall_monate\": 12\n}"));
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(QStringLiteral("einstellungen.json.tmp"))));

    Einstellungen::aktuell() = {};
    synchron(EinstellungenRepository().laden());
    EXPECT_EQ(Einstellungen::aktuell().modell, opus);
}

TEST_F(EinstellungenTest, NurDieBeidenBekanntenModelleZaehlen)
{
    const std::pair<const char *, QString> faelle[] = {
        {R"({"modell":"claude-opus-5"})", opus},
        {R"({"modell":"claude-sonnet-5"})", sonnet},
        {R"({"modell":"claude-opus-5 "})", sonnet},
        {R"({"modell":"Claude-Opus-5"})", sonnet},
        {R"({"modell":"claude-opus-4"})", sonnet},
        {R"({"modell":5})", sonnet},
        {R"({"modell":null})", sonnet},
        {R"({})", sonnet},
    };
    for (const auto &[text, erwartet] : faelle) {
        SCOPED_TRACE(text);
        Einstellungen::aktuell().modell = QStringLiteral("vorher");
        ordner.lege(QStringLiteral("einstellungen.json"), text);
        synchron(EinstellungenRepository().laden());
        EXPECT_EQ(Einstellungen::aktuell().modell, erwartet);
    }
}

TEST_F(EinstellungenTest, FehlendeOderKaputteDateiLaesstDieEinstellungen)
{
    Einstellungen::aktuell().modell = opus;
    synchron(EinstellungenRepository().laden()); // no file yet
    EXPECT_EQ(Einstellungen::aktuell().modell, opus);

    for (const char *kaputt : {"", "{\"modell\":", "[\"claude-sonnet-5\"]", "\"claude-sonnet-5\"", "\xff\xfe"}) {
        SCOPED_TRACE(kaputt);
        ordner.lege(QStringLiteral("einstellungen.json"), kaputt);
        synchron(EinstellungenRepository().laden());
        EXPECT_EQ(Einstellungen::aktuell().modell, opus);
    }
}

TEST_F(EinstellungenTest, GescheitertesSpeichernErreichtDenAufruferUndLaesstDieAlteDatei)
{
    ordner.lege(QStringLiteral("einstellungen.json"), R"({"modell":"claude-opus-5"})");
    // A folder in the temporary file's place makes the write fail.
    ASSERT_TRUE(QDir().mkpath(ordner.pfad(QStringLiteral("einstellungen.json.tmp"))));
    Einstellungen::aktuell().modell = sonnet;
    EXPECT_THROW(synchron(EinstellungenRepository().speichern()), DateiFehler);
    EXPECT_EQ(ordner.lies(QStringLiteral("einstellungen.json")), QByteArray(R"({"modell":"claude-opus-5"})"));
}

TEST_F(EinstellungenTest, DerDatenordnerEntstehtNeuWennErWeg)
{
    synchron(Datenordner::basisordner());
    ASSERT_TRUE(QDir(ordner.daten()).removeRecursively());
    Einstellungen::aktuell().modell = opus;
    synchron(EinstellungenRepository().speichern());
    EXPECT_TRUE(QFileInfo::exists(ordner.pfad(QStringLiteral("einstellungen.json"))));
}

TEST_F(EinstellungenTest, MonteurUndFirmaAusDerDatei)
{
    const QString brenner = QStringLiteral("Jonas Brenner");
    const QString ostrel = QStringLiteral("OSTREL Montage Service");
    struct Fall {
        const char *text;
        QString monteur;
        QString firma;
        int intervall = 12;
    };
    const Fall faelle[] = {
        {R"({"modell":"claude-opus-5"})", brenner, ostrel}, // a file of an older version
        {R"({"monteur":"Anna Schmidt","firma":"Tore Nord GmbH","pruefintervall_monate":6})", QStringLiteral("Anna Schmidt"),
         QStringLiteral("Tore Nord GmbH"), 6},
        {R"({"monteur":"  Anna  ","firma":"","pruefintervall_monate":120})", QStringLiteral("  Anna  "), QString(),
         120}, // as typed
        {R"({"monteur":7,"firma":null,"pruefintervall_monate":0})", brenner, ostrel},
        {R"({"monteur":["Anna"],"firma":{"name":"x"},"pruefintervall_monate":"6"})", brenner, ostrel},
        {R"({"pruefintervall_monate":121})", brenner, ostrel},
        {R"({"pruefintervall_monate":6.5})", brenner, ostrel},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        Einstellungen::aktuell().monteur = QStringLiteral("vorher");
        Einstellungen::aktuell().pruefintervallMonate = 3;
        ordner.lege(QStringLiteral("einstellungen.json"), f.text);
        synchron(EinstellungenRepository().laden());
        EXPECT_EQ(Einstellungen::aktuell().monteur, f.monteur);
        EXPECT_EQ(Einstellungen::aktuell().firma, f.firma);
        EXPECT_EQ(Einstellungen::aktuell().pruefintervallMonate, f.intervall);
    }
}

TEST_F(EinstellungenTest, SpeichernBehaeltWasEineNeuereVersionSchrieb)
{
    ordner.lege(QStringLiteral("einstellungen.json"),
                R"({"farbe":"blau","modell":"claude-opus-5","monteur":"Anna","liste":[1,{"b":2,"a":1}]})");
    synchron(EinstellungenRepository().laden());
    Einstellungen::aktuell().firma = QStringLiteral("Tore Nord GmbH");
    synchron(EinstellungenRepository().speichern());
    EXPECT_EQ(ordner.lies(QStringLiteral("einstellungen.json")), QByteArray(R"({
  "modell": "claude-opus-5",
  "monteur": "Anna",
  "firma": "Tore Nord GmbH",
  "pruefintervall_monate": 12,
  "farbe": "blau",
  "liste": [
    1,
    {
      "b": 2,
      "a": 1
    }
  ]
})"));
}

// New documents are signed by the settings; a file that lacks the keys still reads with the
// record's own defaults.
TEST_F(EinstellungenTest, NeueDokumenteTragenMonteurUndFirma)
{
    Einstellungen::aktuell().monteur = QStringLiteral("Anna Schmidt");
    Einstellungen::aktuell().firma = QStringLiteral("Tore Nord GmbH");
    synchron(Datenordner::basisordner());

    const auto protokoll = std::get<Pruefprotokoll>(synchron(DokumentListe::anlegen(Formular::protokoll)));
    EXPECT_EQ(protokoll.monteur, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(protokoll.firma, QStringLiteral("Tore Nord GmbH"));
    EXPECT_EQ(protokoll.pruefer, QString());
    const auto gespeichert = synchron(DokumentListe::finden(protokoll.id));
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(std::get<Pruefprotokoll>(*gespeichert).monteur, QStringLiteral("Anna Schmidt"));

    const auto buch = std::get<Pruefbuch>(synchron(DokumentListe::anlegen(Formular::pruefbuch)));
    ASSERT_EQ(buch.pruefnachweise.size(), 1u);
    EXPECT_EQ(buch.pruefnachweise[0].pruefer, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(buch.pruefnachweise[0].firmenbezeichnung, QStringLiteral("Tore Nord GmbH"));

    const Pruefprotokoll nurId = Pruefprotokoll::fromJson(Json::parse(R"({"id":"alt"})"));
    EXPECT_EQ(nurId.monteur, QStringLiteral("Jonas Brenner"));
    EXPECT_EQ(nurId.firma, QStringLiteral("OSTREL Montage Service"));
}

// The command line reads and sets the same file the settings screen writes.
TEST_F(EinstellungenTest, BefehlZeigtUndSetztMonteurUndFirma)
{
    const Lauf vorher = ostrelLauf({QStringLiteral("einstellungen")});
    ASSERT_EQ(vorher.ende, 0) << vorher.fehler.toStdString();
    EXPECT_EQ(vorher.zeilen(),
              (QStringList{QStringLiteral("Monteur: Jonas Brenner"), QStringLiteral("Firma: OSTREL Montage Service"),
                           QStringLiteral("KI-Modell: claude-sonnet-5"), QStringLiteral("Prüfintervall: 12 Monate")}));

    ordner.lege(QStringLiteral("einstellungen.json"), R"({"modell":"claude-opus-5","farbe":"blau"})");
    const Lauf monteur = ostrelLauf(
        {QStringLiteral("einstellungen"), QStringLiteral("setzen"), QStringLiteral("monteur"), QStringLiteral("Anna Schmidt")});
    ASSERT_EQ(monteur.ende, 0) << monteur.fehler.toStdString();
    EXPECT_EQ(monteur.aus, QStringLiteral("Monteur: Anna Schmidt\n"));
    const Lauf firma = ostrelLauf(
        {QStringLiteral("einstellungen"), QStringLiteral("setzen"), QStringLiteral("firma"), QStringLiteral("Tore Nord GmbH")});
    ASSERT_EQ(firma.ende, 0) << firma.fehler.toStdString();
    const Json datei = json::parse(ordner.lies(QStringLiteral("einstellungen.json")));
    EXPECT_EQ(
        datei.dump(),
        R"({"modell":"claude-opus-5","monteur":"Anna Schmidt","firma":"Tore Nord GmbH","pruefintervall_monate":12,"farbe":"blau"})");
    EXPECT_EQ(ostrelLauf({QStringLiteral("einstellungen")}).zeilen(),
              (QStringList{QStringLiteral("Monteur: Anna Schmidt"), QStringLiteral("Firma: Tore Nord GmbH"),
                           QStringLiteral("KI-Modell: claude-opus-5"), QStringLiteral("Prüfintervall: 12 Monate")}));

    // "neu" creates the document as the home screen does: signed by the settings.
    const Lauf neu = ostrelLauf({QStringLiteral("neu"), QStringLiteral("protokoll")});
    ASSERT_EQ(neu.ende, 0) << neu.fehler.toStdString();
    const Json bericht = json::parse(ordner.lies(QStringLiteral("protokolle/") + neu.aus.trimmed() + QStringLiteral(".json")));
    EXPECT_EQ(bericht["monteur"], "Anna Schmidt");
    EXPECT_EQ(bericht["firma"], "Tore Nord GmbH");

    const Lauf intervall = ostrelLauf(
        {QStringLiteral("einstellungen"), QStringLiteral("setzen"), QStringLiteral("pruefintervall"), QStringLiteral("6")});
    ASSERT_EQ(intervall.ende, 0) << intervall.fehler.toStdString();
    EXPECT_EQ(intervall.aus, QStringLiteral("Prüfintervall: 6 Monate\n"));
    EXPECT_EQ(json::parse(ordner.lies(QStringLiteral("einstellungen.json")))["pruefintervall_monate"], 6);

    const QByteArray stand = ordner.lies(QStringLiteral("einstellungen.json"));
    const QStringList falsch[] = {
        {QStringLiteral("setzen"), QStringLiteral("pruefintervall"), QStringLiteral("0")},
        {QStringLiteral("setzen"), QStringLiteral("pruefintervall"), QStringLiteral("121")},
        {QStringLiteral("setzen"), QStringLiteral("pruefintervall"), QStringLiteral("ein Jahr")},
        {QStringLiteral("setzen")},
        {QStringLiteral("setzen"), QStringLiteral("monteur")},
        {QStringLiteral("setzen"), QStringLiteral("pruefer"), QStringLiteral("Anna")},
        {QStringLiteral("setzen"), QStringLiteral("monteur"), QStringLiteral("Anna"), QStringLiteral("Schmidt")},
        {QStringLiteral("loeschen")},
    };
    for (const QStringList &argumente : falsch) {
        SCOPED_TRACE(argumente.join(u' ').toStdString());
        const Lauf lauf = ostrelLauf(QStringList{QStringLiteral("einstellungen")} + argumente);
        EXPECT_EQ(lauf.ende, 2);
        EXPECT_TRUE(lauf.aus.isEmpty());
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("ostrel einstellungen --help"))) << lauf.fehler.toStdString();
    }
    EXPECT_EQ(ordner.lies(QStringLiteral("einstellungen.json")), stand);

    // A file that cannot be written: the sentence, exit 1, the old file intact.
    ASSERT_TRUE(QDir().mkpath(ordner.pfad(QStringLiteral("einstellungen.json.tmp"))));
    const Lauf gescheitert = ostrelLauf(
        {QStringLiteral("einstellungen"), QStringLiteral("setzen"), QStringLiteral("firma"), QStringLiteral("Andere GmbH")});
    EXPECT_EQ(gescheitert.ende, 1);
    EXPECT_FALSE(gescheitert.fehler.trimmed().isEmpty());
    EXPECT_EQ(ordner.lies(QStringLiteral("einstellungen.json")), stand);
}

// The access-key state, driven by the own key in its file (OSTREL_APPDATEN keeps it there).
class ZugangTest : public ::testing::Test {
protected:
    void eigenerSchluessel(const QString &schluessel, std::optional<Zeitpunkt> gueltigBis)
    {
        synchron(SchluesselRepository().speichern(schluessel, gueltigBis));
    }

    test::TestOrdner ordner;
    test::OhneEigenenSchluessel ohne;
    test::Umgebung umgebung;
    const QDate heute{2026, 9, 1};
    const QString eigen = QStringLiteral("sk-ant-api03-eigenerSchluessel-4711");
};

TEST_F(ZugangTest, ZustandssaetzeNachRestlaufzeit)
{
    umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut-0000");
    const QString ohneDatum = QStringLiteral(
        "Das automatische Auslesen der Typenschilder ist freigeschaltet. Für diesen Zugang ist kein Ablaufdatum hinterlegt.");
    const QString neuer = QStringLiteral(" Neuer Schlüssel: Einstellungen, Zugang.");
    struct Fall {
        std::optional<Zeitpunkt> gueltigBis;
        std::optional<int> tage;
        bool abgelaufen;
        bool laeuftBaldAb;
        QString satz;
        std::optional<AiConfig::ZugangsHinweis::Art> start;
    };
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, false, false, ohneDatum, std::nullopt},
        {Zeitpunkt::lokal(2026, 8, 31, 23, 59), -1, true, false,
         QStringLiteral(
             "Die Zugangsberechtigung für das automatische Auslesen der Typenschilder ist am 31.08.2026 abgelaufen. "
             "Das Auslesen funktioniert erst wieder, wenn eine neue App-Version mit frischer Berechtigung installiert ist. "
             "Alle Felder lassen sich weiterhin von Hand ausfüllen."),
         AiConfig::ZugangsHinweis::abgelaufen},
        {Zeitpunkt::lokal(2026, 9, 1, 0, 0), 0, false, true,
         QStringLiteral(
             "Die Zugangsberechtigung für das automatische Auslesen läuft heute ab. Bitte rechtzeitig um eine neue App-Version kümmern."),
         AiConfig::ZugangsHinweis::laeuftBaldAb},
        {Zeitpunkt::lokal(2026, 9, 15, 23, 59), 14, false, true,
         QStringLiteral("Das automatische Auslesen der Typenschilder ist noch 14 Tage freigeschaltet (bis 15.09.2026). "
                        "Danach braucht die App eine neue Version mit frischer Berechtigung."),
         AiConfig::ZugangsHinweis::laeuftBaldAb},
        {Zeitpunkt::lokal(2026, 9, 16, 0, 0), 15, false, false,
         QStringLiteral("Das automatische Auslesen der Typenschilder ist noch 15 Tage freigeschaltet (bis 16.09.2026). "
                        "Danach braucht die App eine neue Version mit frischer Berechtigung."),
         std::nullopt},
        {Zeitpunkt::lokal(2027, 1, 2), 123, false, false,
         QStringLiteral("Das automatische Auslesen der Typenschilder ist noch 123 Tage freigeschaltet (bis 02.01.2027). "
                        "Danach braucht die App eine neue Version mit frischer Berechtigung."),
         std::nullopt},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.satz.toStdString());
        eigenerSchluessel(eigen, f.gueltigBis);
        EXPECT_EQ(AiConfig::schluesselResttage(heute), f.tage);
        EXPECT_EQ(AiConfig::schluesselAbgelaufen(heute), f.abgelaufen);
        EXPECT_EQ(AiConfig::schluesselLaeuftBaldAb(heute), f.laeuftBaldAb);
        EXPECT_EQ(AiConfig::schluesselHinweis(heute), f.satz);
        const std::optional<AiConfig::ZugangsHinweis> start = AiConfig::startHinweis(heute);
        ASSERT_EQ(start.has_value(), f.start.has_value());
        if (start) {
            EXPECT_EQ(start->art, *f.start);
            EXPECT_EQ(start->text, f.satz + neuer);
        }
        EXPECT_EQ(AiConfig::zugangsInfo(heute), QStringLiteral("Aktiv: eigener Schlüssel sk-ant-…4711. ") + f.satz);
    }
}

TEST_F(ZugangTest, WirksamerSchluesselEigenerVorEingebautem)
{
    const QString frei = QStringLiteral("Das automatische Auslesen der Typenschilder ist freigeschaltet. Für diesen "
                                        "Zugang ist kein Ablaufdatum hinterlegt.");
    struct Fall {
        const char *name;
        QByteArray eingebaut;
        std::optional<QString> eigener;
        QString apiKey;
        bool eigenerInGebrauch;
        QString info;
    };
    const Fall faelle[] = {
        {"nichts", "", std::nullopt, QString(), false,
         QStringLiteral("Zurzeit ist kein Schlüssel hinterlegt. Das automatische Auslesen ist ausgeschaltet.")},
        {"nur eingebaut", "sk-ant-eingebaut-0000", std::nullopt, QStringLiteral("sk-ant-eingebaut-0000"), false,
         QStringLiteral("Aktiv: der in die App eingebaute Schlüssel. ") + frei},
        {"eigener vor eingebautem", "sk-ant-eingebaut-0000", QStringLiteral("  sk-ant-eigen-abcdefgh-9876 \n"),
         QStringLiteral("sk-ant-eigen-abcdefgh-9876"), true, QStringLiteral("Aktiv: eigener Schlüssel sk-ant-…9876. ") + frei},
        {"eigener ohne eingebauten", "", QStringLiteral("sk-ant-eigen-abcdefgh-9876"),
         QStringLiteral("sk-ant-eigen-abcdefgh-9876"), true, QStringLiteral("Aktiv: eigener Schlüssel sk-ant-…9876. ") + frei},
        // Blanks are no key: the built-in one applies, and the stored expiry that has passed counts for nothing.
        {"eigener nur aus Leerzeichen", "sk-ant-eingebaut-0000", QStringLiteral("   "), QStringLiteral("sk-ant-eingebaut-0000"),
         false, QStringLiteral("Aktiv: der in die App eingebaute Schlüssel. ") + frei},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SchluesselRepository::vergessen();
        umgebung.setze("OSTREL_AI_KEY", f.eingebaut);
        if (f.eigener)
            eigenerSchluessel(*f.eigener, f.eigenerInGebrauch ? std::nullopt : std::optional(Zeitpunkt::lokal(2026, 8, 1)));
        EXPECT_EQ(AiConfig::apiKey(), f.apiKey);
        EXPECT_EQ(AiConfig::hasApiKey(), !f.apiKey.isEmpty());
        EXPECT_EQ(AiConfig::nutztEigenenSchluessel(), f.eigenerInGebrauch);
        EXPECT_FALSE(AiConfig::schluesselGueltigBis());
        EXPECT_EQ(AiConfig::zugangsInfo(heute), f.info);
        const std::optional<AiConfig::ZugangsHinweis> start = AiConfig::startHinweis(heute);
        ASSERT_EQ(start.has_value(), f.apiKey.isEmpty());
        if (start) {
            EXPECT_EQ(start->art, AiConfig::ZugangsHinweis::keinSchluessel);
            EXPECT_EQ(start->text,
                      QStringLiteral("Kein Zugang für das automatische Auslesen hinterlegt. Alle Felder "
                                     "lassen sich von Hand ausfüllen. Einen Schlüssel trägst du in den "
                                     "Einstellungen ein."));
        }
    }
}

TEST(AiConfigTest, MaskiertZeigtHoechstensAnfangUndEnde)
{
    const std::pair<QString, QString> faelle[] = {
        {QString(), QStringLiteral("••••")},
        {QStringLiteral("abcdefghijk"), QStringLiteral("••••")},
        {QStringLiteral("  abcdefghijk  "), QStringLiteral("••••")},
        {QStringLiteral("abcdefghijkl"), QStringLiteral("abcdefg…ijkl")},
        {QStringLiteral(" sk-ant-api03-0123456789-wxyz\n"), QStringLiteral("sk-ant-…wxyz")},
    };
    for (const auto &[schluessel, erwartet] : faelle)
        EXPECT_EQ(AiConfig::maskiert(schluessel), erwartet) << schluessel.toStdString();
}

TEST(StartTest, LaedtEinstellungenUndSchluesselUndMeldetVerbrauchAnsKostenbuch)
{
    test::TestOrdner ordner;
    test::OhneEigenenSchluessel ohne;
    Einstellungen::aktuell() = {};
    ordner.lege(QStringLiteral("einstellungen.json"), R"({"modell":"claude-opus-5"})");
    QDir().mkpath(ordner.appDaten());
    schreibeAtomar(ordner.appDaten() + QStringLiteral("/api_schluessel.json"),
                   R"({"schluessel":"sk-ant-aus-der-datei-1234","gueltig_bis":null})");

    VerbrauchsHook::registrieren({});
    synchron(VerbrauchsHook::melden(TokenVerbrauch{.inputTokens = 1000})); // nobody registered: nothing booked
    EXPECT_EQ(synchron(Kostenbuch::gesamt()).anfragen, 0);

    synchron(Datenordner::basisordner());
    synchron(Start::laden());
    EXPECT_EQ(Einstellungen::aktuell().modell, opus);
    EXPECT_EQ(AiConfig::apiKey(), QStringLiteral("sk-ant-aus-der-datei-1234"));
    synchron(VerbrauchsHook::melden(TokenVerbrauch{.inputTokens = 1000}));
    const Kostenstand stand = synchron(Kostenbuch::gesamt());
    EXPECT_EQ(stand.anfragen, 1);
    EXPECT_DOUBLE_EQ(stand.usd, 0.003);

    VerbrauchsHook::registrieren({});
    Einstellungen::aktuell() = {};
}

} // namespace
