// The AI client against the stand-in of the service, over real HTTP: what it sends, how it
// retries and waits, which sentence each failure gives, how it reads answers and books usage,
// and the key test.
#include "ai_test_hilfe.h"
#include "test_hilfe.h"

#include "ai/ai_dienst.h"
#include "ai/claude_client.h"
#include "ai/diktat_schema.h"
#include "ai/nameplate_schema.h"
#include "ai/verbrauchs_hook.h"
#include "data/einstellungen_repository.h"
#include "data/schluessel_repository.h"

#include "ai_server.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace ostrel {
namespace {

using fake::AiServer;
using fake::Nachricht;
using fake::Usage;
using std::chrono::milliseconds;

const QByteArray gueltig = "sk-ant-test-0000-schluessel";
const BildDaten bild{QStringLiteral("image/jpeg"), QStringLiteral("/9j/AAECAw==")};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class KiClientTest : public ::testing::Test {
protected:
    KiClientTest()
    {
        // Waits and limits a hundredth of their nominal length: 120 s per attempt become 1.2 s.
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.01");
        EXPECT_TRUE(server.starten());
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
        VerbrauchsHook::registrieren([this](TokenVerbrauch v) -> QCoro::Task<void> {
            gebucht.push_back(v);
            co_return;
        });
    }
    ~KiClientTest() override { VerbrauchsHook::registrieren({}); }

    NameplateExtraction lesen() { return synchron(extractor.extract(bild, QStringLiteral("claude-sonnet-5"))); }

    // The failure of a reading, or an empty exception when it did not fail.
    ExtractionException fehlschlag(AiAufruf aufruf = AiAufruf::typenschild)
    {
        try {
            if (aufruf == AiAufruf::typenschild)
                lesen();
            else
                synchron(extractor.diktatAuswerten(QStringLiteral("Tor von Hörmann"), true, QStringLiteral("claude-sonnet-5")));
        } catch (const ExtractionException &e) {
            return e;
        }
        ADD_FAILURE() << "kein Fehlschlag";
        return ExtractionException(QString(), false);
    }

    test::TestOrdner ordner;
    test::Umgebung umgebung;
    AiServer server{gueltig};
    ClaudeNameplateExtractor extractor{QString::fromLatin1(gueltig)};
    std::vector<TokenVerbrauch> gebucht;
};

TEST_F(KiClientTest, SendetBildSchemaUndPromptsAnDenNachrichtenEndpunkt)
{
    lesen();
    ASSERT_EQ(server.anfragen().size(), 1);
    const AiServer::Anfrage &a = server.anfragen().first();
    EXPECT_EQ(a.methode, "POST");
    EXPECT_EQ(a.pfad, "/v1/messages");
    EXPECT_EQ(a.kopf("x-api-key"), gueltig);
    EXPECT_EQ(a.kopf("anthropic-version"), "2023-06-01");
    EXPECT_EQ(a.kopf("content-type"), "application/json");

    // Written out member by member in the documented order, so that a changed order or value shows.
    Json erwartet = Json::object();
    erwartet["model"] = "claude-sonnet-5";
    erwartet["max_tokens"] = 8000;
    erwartet["system"] = Json::array({Json{{"type", "text"},
                                           {"text", NameplateSchema::systemPrompt().toStdString()},
                                           {"cache_control", Json{{"type", "ephemeral"}}}}});
    erwartet["output_config"] =
        Json{{"effort", "medium"}, {"format", Json{{"type", "json_schema"}, {"schema", NameplateSchema::build()}}}};
    erwartet["messages"] = Json::array({Json{
        {"role", "user"},
        {"content",
         Json::array({Json{{"type", "image"},
                           {"source", Json{{"type", "base64"}, {"media_type", "image/jpeg"}, {"data", "/9j/AAECAw=="}}}},
                      Json{{"type", "text"}, {"text", "Werte dieses Typenschild aus und fülle das vorgegebene Schema."}}})}}});
    EXPECT_EQ(a.json().dump(), erwartet.dump());

    synchron(extractor.diktatAuswerten(QStringLiteral("  Tor von Hörmann\n"), false, QStringLiteral("claude-opus-5")));
    ASSERT_EQ(server.anfragen().size(), 2);
    EXPECT_EQ(server.anfragen()[1].json().dump(),
              DiktatSchema::anfrage(QStringLiteral("  Tor von Hörmann\n"), false, QStringLiteral("claude-opus-5")).dump());
    EXPECT_EQ(server.anfragen()[1].json()["messages"][0]["content"], "Text des Monteurs:\n<<<\nTor von Hörmann\n>>>");
}

TEST_F(KiClientTest, WiederholtNurVoruebergehendeFehlerHoechstensDreimal)
{
    struct Fall {
        std::vector<int> stati; // scripted answers; 200 is a readable reading
        int anfragen;
        bool gelingt;
    };
    const Fall faelle[] = {
        {{429, 200}, 2, true},       {{500, 529, 200}, 3, true}, {{529, 529, 529, 200}, 3, false},
        {{503, 503, 503}, 3, false}, {{400}, 1, false},          {{401}, 1, false},
        {{403}, 1, false},           {{413}, 1, false},          {{404}, 1, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.stati.front());
        AiServer eigener{gueltig};
        ASSERT_TRUE(eigener.starten());
        umgebung.setze("OSTREL_AI_URL", eigener.basisUrl().toUtf8());
        for (const int status : f.stati)
            eigener.folge(status == 200 ? AiServer::nachricht(AiServer::beispielTypenschild())
                                        : AiServer::fehler(status, "api_error", "Fehlerfall"));
        ClaudeNameplateExtractor client{QString::fromLatin1(gueltig)};
        bool gelungen = true;
        try {
            synchron(client.extract(bild, QStringLiteral("claude-sonnet-5")));
        } catch (const ExtractionException &) {
            gelungen = false;
        }
        EXPECT_EQ(gelungen, f.gelingt);
        EXPECT_EQ(eigener.anfragen().size(), f.anfragen);
    }
}

TEST_F(KiClientTest, WartezeitFolgtRetryAfterInDenGrenzenSonstExponentiell)
{
    struct Fall {
        const char *retryAfter;
        int versuch;
        int zufall;
        qint64 ms;
    };
    const Fall faelle[] = {
        {"5", 1, 300, 5000},
        {"1", 2, 0, 1000},
        {"60", 1, 499, 60000},
        {" 7 ", 2, 0, 7000},
        {"90", 1, 0, 1000},
        {"0", 2, 10, 2010},
        {"-3", 1, 0, 1000},
        {"2.5", 1, 0, 1000},
        {"", 1, 499, 1499},
        {"", 2, 250, 2250},
        {"Wed, 21 Oct 2026 07:28:00 GMT", 2, 0, 2000},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.retryAfter);
        EXPECT_EQ(ClaudeNameplateExtractor::warteZeit(f.versuch, f.retryAfter, f.zufall).count(), f.ms);
    }

    // Over the wire, stretched by the time factor 0.01: "retry-after: 5" waits 50 ms, a value out of
    // range about 10 to 15 ms instead of 900.
    server.folge(AiServer::fehler(429, "rate_limit_error", "Zu viele Anfragen", {{"retry-after", "5"}}));
    server.folge(AiServer::fehler(429, "rate_limit_error", "Zu viele Anfragen", {{"retry-after", "90"}}));
    lesen();
    ASSERT_EQ(server.anfragen().size(), 3);
    EXPECT_GE(server.anfragen()[1].eingangMs - server.anfragen()[0].eingangMs, 50);
    EXPECT_LT(server.anfragen()[2].eingangMs - server.anfragen()[1].eingangMs, 900);
}

TEST_F(KiClientTest, JederFehlerHatSeinenSatz)
{
    struct Fall {
        AiServer::Antwort antwort;
        AiAufruf aufruf;
        const char *satz;
        bool wiederholbar;
    };
    const QByteArray html = "<html><body>413 Request Entity Too Large</body></html>";
    const Fall faelle[] = {
        {AiServer::fehler(400, "invalid_request_error", "max_tokens: zu groß"), AiAufruf::typenschild,
         "Die Anfrage wurde abgelehnt. Technische Meldung: max_tokens: zu groß", false},
        {AiServer::fehler(401, "authentication_error", "invalid x-api-key"), AiAufruf::typenschild,
         "Der API-Schlüssel ist ungültig oder wurde widerrufen. Bitte in der Anthropic-Konsole einen neuen "
         "erzeugen und die App damit neu bauen.",
         false},
        {AiServer::fehler(403, "permission_error", "nein"), AiAufruf::diktat,
         "Der API-Schlüssel hat keine Berechtigung für dieses Modell.", false},
        {AiServer::Antwort{413, html, {}, "text/html"}, AiAufruf::typenschild, "Das Foto ist zu groß für die Übertragung.",
         false},
        {AiServer::Antwort{413, html, {}, "text/html"}, AiAufruf::diktat, "Der Text ist zu lang für die Übertragung.", false},
        {AiServer::fehler(429, "rate_limit_error", "langsam"), AiAufruf::typenschild,
         "Das Anfragekontingent ist vorübergehend erschöpft.", true},
        {AiServer::fehler(404, "not_found_error", "model: claude-x"), AiAufruf::typenschild,
         "Unerwartete Antwort des Auswertungsdienstes (Fehler 404). model: claude-x", false},
        {AiServer::Antwort{418, "kein JSON", {}, "text/plain"}, AiAufruf::typenschild,
         "Unerwartete Antwort des Auswertungsdienstes (Fehler 418).", false},
        {AiServer::Antwort{409, "kein JSON", {}, "text/plain"}, AiAufruf::typenschild,
         "Unerwartete Antwort des Auswertungsdienstes (Fehler 409).", false},
        {AiServer::fehler(500, "api_error", "intern"), AiAufruf::diktat,
         "Der Auswertungsdienst ist vorübergehend nicht erreichbar (Fehler 500).", true},
        {AiServer::fehler(529, "overloaded_error", "Overloaded"), AiAufruf::typenschild,
         "Der Auswertungsdienst ist vorübergehend nicht erreichbar (Fehler 529).", true},
        {AiServer::Antwort{200, "{\"type\":\"message\",", {}, "application/json"}, AiAufruf::typenschild,
         "Die Antwort war nicht lesbar. Bitte erneut versuchen.", true},
        {AiServer::Antwort{200, "[1,2]", {}, "application/json"}, AiAufruf::diktat,
         "Die Antwort war nicht lesbar. Bitte erneut versuchen.", true},
        {AiServer::Antwort{200, "{\"a\":\"\xff\"}", {}, "application/json"}, AiAufruf::typenschild,
         "Die Antwort war nicht lesbar. Bitte erneut versuchen.", true},
        {AiServer::Antwort{200, "{}", {}, "application/json", AiServer::Verhalten::abbruch}, AiAufruf::typenschild,
         "Die Verbindung wurde unterbrochen. Bitte erneut versuchen.", true},
        {AiServer::Antwort{200, {}, {}, "application/json", AiServer::Verhalten::stumm}, AiAufruf::diktat,
         "Der Auswertungsdienst hat nicht rechtzeitig geantwortet. Bitte erneut versuchen.", true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.satz);
        AiServer eigener{gueltig};
        ASSERT_TRUE(eigener.starten());
        umgebung.setze("OSTREL_AI_URL", eigener.basisUrl().toUtf8());
        for (int i = 0; i < ClaudeNameplateExtractor::maxVersuche; ++i)
            eigener.folge(f.antwort);
        const ExtractionException e = fehlschlag(f.aufruf);
        EXPECT_EQ(e.message(), text(f.satz));
        EXPECT_EQ(e.wiederholbar(), f.wiederholbar);
        const bool unlesbar = e.message().startsWith(QStringLiteral("Die Antwort war nicht lesbar"));
        EXPECT_EQ(eigener.anfragen().size(), f.wiederholbar && !unlesbar ? 3 : 1);
    }
    EXPECT_TRUE(gebucht.empty());

    // The service's own text: "error"."message" of a JSON body, else nothing.
    const ExtractionException mitText = ClaudeNameplateExtractor::fehlerFuerStatus(
        400, AiServer::fehler(400, "invalid_request_error", "max_tokens: zu groß").koerper, AiAufruf::diktat);
    EXPECT_EQ(mitText.message(), text("Die Anfrage wurde abgelehnt. Technische Meldung: max_tokens: zu groß"));
    EXPECT_EQ(mitText.ursache(), text("max_tokens: zu groß"));
    for (const QByteArray &koerper : {QByteArray("<html/>"), QByteArray(R"({"error":{"message":7}})"),
                                      QByteArray(R"({"error":"kaputt"})"), QByteArray("{\"error\":{\"message\":\"\xff\"}}")})
        EXPECT_EQ(ClaudeNameplateExtractor::fehlerFuerStatus(422, koerper, AiAufruf::typenschild).message(),
                  text("Unerwartete Antwort des Auswertungsdienstes (Fehler 422)."));
}

TEST_F(KiClientTest, FehlerOhneAntwortUndOhneSchluessel)
{
    // Nobody listens on the port of a stopped server.
    const QString url = server.basisUrl();
    server.stoppen();
    EXPECT_EQ(fehlschlag().message(),
              text("Keine Verbindung zum Auswertungsdienst. Bitte Internetverbindung prüfen. Das "
                   "Foto bleibt gespeichert und kann später ausgewertet werden."));

    // TLS towards a server that speaks plain HTTP: the handshake fails.
    AiServer klartext{gueltig};
    ASSERT_TRUE(klartext.starten());
    umgebung.setze("OSTREL_AI_URL", QStringLiteral("https://127.0.0.1:%1").arg(klartext.port()).toUtf8());
    EXPECT_EQ(fehlschlag().message(),
              text("Keine sichere Verbindung zum Auswertungsdienst möglich. Bitte Netz prüfen und erneut versuchen."));

    umgebung.setze("OSTREL_AI_URL", klartext.basisUrl().toUtf8());
    ClaudeNameplateExtractor ohneSchluessel{QStringLiteral("   ")};
    for (const AiAufruf aufruf : {AiAufruf::typenschild, AiAufruf::diktat}) {
        try {
            if (aufruf == AiAufruf::typenschild)
                synchron(ohneSchluessel.extract(bild, QStringLiteral("claude-sonnet-5")));
            else
                synchron(ohneSchluessel.diktatAuswerten(QStringLiteral("x"), false, QStringLiteral("claude-sonnet-5")));
            ADD_FAILURE() << "kein Fehlschlag";
        } catch (const ExtractionException &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kein API-Schlüssel hinterlegt. ")));
            EXPECT_TRUE(e.message().contains(QStringLiteral("ANTHROPIC_API_KEY")));
            EXPECT_FALSE(e.wiederholbar());
        }
    }
    EXPECT_TRUE(klartext.anfragen().isEmpty());
}

TEST_F(KiClientTest, LiestDenTextblockNachEinemAnderenBlockUndBuchtDenVerbrauch)
{
    Nachricht art;
    art.nichtTextZuerst = true;
    art.model = "claude-opus-5";
    server.folge(AiServer::nachricht(AiServer::beispielTypenschild(), art));
    const NameplateExtraction e = lesen();
    EXPECT_EQ(e.schildTyp, SchildTyp::tor);
    EXPECT_EQ(e[u"hersteller"].value, QStringLiteral("Hörmann KG Verkaufsgesellschaft"));
    EXPECT_EQ(e.felder.size(), 7u);
    EXPECT_EQ(e.model, QStringLiteral("claude-opus-5"));
    EXPECT_EQ(e.inputTokens, 1830);
    EXPECT_EQ(e.outputTokens, 612);
    EXPECT_EQ(e.cacheReadInputTokens, 4210);
    ASSERT_EQ(gebucht.size(), 1u);
    EXPECT_EQ(gebucht[0].inputTokens, 1830);
    EXPECT_EQ(gebucht[0].cacheReadInputTokens, 4210);
    EXPECT_EQ(gebucht[0].model, QStringLiteral("claude-opus-5"));

    // Without "usage" the hook is still called, with nothing used; an unknown stop reason reads on.
    for (const Usage usage : {Usage::fehlt, Usage::null}) {
        Nachricht ohne;
        ohne.usage = usage;
        ohne.stopReason = "pause_turn";
        server.folge(AiServer::nachricht(AiServer::beispielDiktat(), ohne));
        const DiktatErgebnis d =
            synchron(extractor.diktatAuswerten(QStringLiteral("Bäckerei Schulz"), true, QStringLiteral("claude-sonnet-5")));
        EXPECT_EQ(d.werte.size(), 3u);
        EXPECT_EQ(d.haken, (QStringList{QStringLiteral("f1_1"), QStringLiteral("wartung")}));
    }
    ASSERT_EQ(gebucht.size(), 3u);
    for (const TokenVerbrauch &v : {gebucht[1], gebucht[2]}) {
        EXPECT_EQ(v.inputTokens + v.outputTokens + v.cacheCreationInputTokens + v.cacheReadInputTokens, 0);
        EXPECT_EQ(v.model, QStringLiteral("claude-sonnet-5"));
    }
}

TEST_F(KiClientTest, StoppgruendeUndUnlesbareAntwortenNachArtDesAufrufs)
{
    struct Fall {
        AiServer::Antwort antwort;
        AiAufruf aufruf;
        const char *satz;
        bool wiederholbar;
        bool gebucht;
    };
    Nachricht ablehnung;
    ablehnung.stopReason = "refusal";
    Nachricht abgeschnitten;
    abgeschnitten.stopReason = "max_tokens";
    const Json leer = Json::object();
    const Fall faelle[] = {
        {AiServer::nachricht(leer, ablehnung), AiAufruf::typenschild,
         "Das Modell hat die Auswertung dieses Bildes abgelehnt. Bitte prüfen, ob wirklich ein Typenschild "
         "fotografiert wurde.",
         false, false},
        {AiServer::nachricht(leer, ablehnung), AiAufruf::diktat, "Das Modell hat die Auswertung abgelehnt.", false, false},
        {AiServer::nachricht(AiServer::beispielTypenschild(), abgeschnitten), AiAufruf::typenschild,
         "Die Antwort wurde abgeschnitten. Bitte erneut versuchen.", true, false},
        {AiServer::nachricht(AiServer::beispielDiktat(), abgeschnitten), AiAufruf::diktat,
         "Die Antwort wurde abgeschnitten. Bitte einen kürzeren Text verwenden oder erneut versuchen.", true, false},
        {AiServer::nachricht(QByteArray("{\"felder\": [")), AiAufruf::typenschild,
         "Die Antwort war nicht lesbar. Bitte erneut versuchen.", true, false},
        {AiServer::Antwort{200, R"({"content":[{"type":"tool_use","id":"x"}],"stop_reason":"end_turn"})", {}}, AiAufruf::diktat,
         "Die Antwort enthielt kein Ergebnis. Bitte erneut versuchen.", true, false},
        {AiServer::Antwort{200, R"({"stop_reason":"end_turn"})", {}}, AiAufruf::typenschild,
         "Die Antwort enthielt kein Ergebnis. Bitte erneut versuchen.", true, false},
        // Readable, but its containers are of the wrong kind: billed, and still no result.
        {AiServer::nachricht(Json{{"felder", 5}}), AiAufruf::typenschild, "Die Antwort war nicht lesbar. Bitte erneut versuchen.",
         true, true},
        {AiServer::nachricht(Json::array({1})), AiAufruf::diktat, "Die Antwort war nicht lesbar. Bitte erneut versuchen.", true,
         true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.satz);
        gebucht.clear();
        const qsizetype vorher = server.anfragen().size();
        server.folge(f.antwort);
        const ExtractionException e = fehlschlag(f.aufruf);
        EXPECT_EQ(e.message(), text(f.satz));
        EXPECT_EQ(e.wiederholbar(), f.wiederholbar);
        EXPECT_EQ(server.anfragen().size(), vorher + 1); // never retried
        EXPECT_EQ(gebucht.size(), f.gebucht ? 1u : 0u);
    }
}

TEST_F(KiClientTest, DisposeBeendetLaufendeAnfrageUndWartezeit)
{
    server.folge(AiServer::Antwort{200, {}, {}, "application/json", AiServer::Verhalten::stumm});
    QTimer::singleShot(100, [this] { extractor.dispose(); });
    EXPECT_EQ(fehlschlag().message(), text("Die Verbindung wurde unterbrochen. Bitte erneut versuchen."));
    EXPECT_EQ(server.anfragen().size(), 1);
    // Afterwards every request fails at once.
    EXPECT_EQ(fehlschlag().message(), text("Die Verbindung wurde unterbrochen. Bitte erneut versuchen."));
    EXPECT_EQ(server.anfragen().size(), 1);

    // Disposed during a 60-second wait (0.6 s here): no second attempt. A client dropped while its
    // request runs leaves the request to fail, not to touch freed memory.
    auto zweiter = std::make_unique<ClaudeNameplateExtractor>(QString::fromLatin1(gueltig));
    server.folge(AiServer::fehler(529, "overloaded_error", "Overloaded", {{"retry-after", "60"}}));
    QCoro::Task<NameplateExtraction> lauf = zweiter->extract(bild, QStringLiteral("claude-sonnet-5"));
    QTimer::singleShot(100, [&zweiter] { zweiter.reset(); });
    EXPECT_THROW(synchron(std::move(lauf)), ExtractionException);
    EXPECT_EQ(server.anfragen().size(), 2);
}

class SchluesselTestTest : public KiClientTest {};

TEST_F(SchluesselTestTest, StatusUndFehlerWerdenZuSaetzen)
{
    struct Fall {
        AiServer::Antwort antwort;
        std::optional<const char *> satz;
    };
    const Fall faelle[] = {
        {AiServer::nachricht(QByteArray("ok")), std::nullopt},
        {AiServer::fehler(429, "rate_limit_error", "busy"), std::nullopt},
        {AiServer::fehler(401, "authentication_error", "invalid x-api-key"), "Der Schlüssel ist ungültig oder wurde widerrufen."},
        {AiServer::fehler(403, "permission_error", "no"), "Der Schlüssel hat keine Berechtigung für das Auslesen."},
        {AiServer::fehler(400, "invalid_request_error", "model: unbekannt"),
         "Unerwartete Antwort (Fehler 400). Bitte später erneut versuchen."},
        {AiServer::fehler(500, "api_error", "intern"), "Unerwartete Antwort (Fehler 500). Bitte später erneut versuchen."},
        {AiServer::fehler(529, "overloaded_error", "busy"), "Unerwartete Antwort (Fehler 529). Bitte später erneut versuchen."},
        {AiServer::Antwort{200, {}, {}, "application/json", AiServer::Verhalten::stumm},
         "Keine Antwort vom Dienst. Bitte Internetverbindung prüfen."},
    };
    // The model of the settings never reaches the key test.
    Einstellungen::aktuell().modell = QStringLiteral("claude-opus-5");
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.satz.value_or("ok"));
        server.folge(f.antwort);
        const std::optional<QString> satz = synchron(SchluesselRepository::testen(QString::fromLatin1(" " + gueltig + " ")));
        EXPECT_EQ(satz, f.satz ? std::optional(text(*f.satz)) : std::nullopt);
        const AiServer::Anfrage &a = server.anfragen().last();
        EXPECT_EQ(a.kopf("x-api-key"), gueltig);
        EXPECT_EQ(a.json().dump(),
                  R"({"model":"claude-sonnet-5","max_tokens":5,"messages":[{"role":"user","content":"Antworte nur mit: ok"}]})");
    }
    EXPECT_EQ(server.anfragen().size(), qsizetype(std::size(faelle)));
    Einstellungen::aktuell().modell = QStringLiteral("claude-sonnet-5");

    // The stand-in's own check: an unknown key is refused.
    EXPECT_EQ(synchron(SchluesselRepository::testen(QStringLiteral("sk-ant-unbekannt"))),
              text("Der Schlüssel ist ungültig oder wurde widerrufen."));
    EXPECT_EQ(synchron(SchluesselRepository::testen(QStringLiteral("api-0000-schluessel"))),
              text("Das sieht nicht nach einem Anthropic-Schlüssel aus. Er beginnt immer mit \"sk-ant-\"."));
    EXPECT_EQ(server.anfragen().size(), qsizetype(std::size(faelle)) + 1);
    server.stoppen();
    EXPECT_EQ(synchron(SchluesselRepository::testen(QString::fromLatin1(gueltig))),
              text("Keine Verbindung. Bitte Internetverbindung prüfen."));
    EXPECT_TRUE(gebucht.empty());
}

} // namespace
} // namespace ostrel
