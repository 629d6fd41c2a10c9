#include "ai_server.h"

#include <QHostAddress>

namespace ostrel::fake {

namespace {

// A request header larger than this is no request of the program's.
constexpr qsizetype kopfGrenze = 64 * 1024;
// The real service takes requests of up to 32 MB.
constexpr qsizetype koerperGrenze = 32 * 1024 * 1024;

QByteArray alsText(const AiServer::Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

AiServer::Json AiServer::Anfrage::json() const
{
    // The last two arguments mean no callback and no exceptions: a malformed body comes back as a
    // discarded value, which the caller has to test with is_discarded().
    return Json::parse(koerper.constData(), koerper.constData() + koerper.size(), nullptr, false);
}

// The `true` makes Content-Length compulsory, so a request without it ends in abweisen with 411
// and is not read as having an empty body.
AiServer::AiServer(QByteArray schluessel)
    : HttpStellvertreter(Grenzen{kopfGrenze, koerperGrenze, true}), m_schluessel(std::move(schluessel))
{
    // Arrival times of recorded requests count from this point, not from the start of listening.
    m_uhr.start();
}

AiServer::~AiServer() = default;

// Useful only after starten() has succeeded, since the port is 0 while the server is not
// listening.
QString AiServer::basisUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

// Answers are used up in the order they were queued, one for each request that passes the checks
// in antwortAuf.
void AiServer::folge(Antwort antwort)
{
    m_folge.push_back(std::move(antwort));
}

void AiServer::vorgabe(Vorgabe vorgabe)
{
    m_vorgabe = std::move(vorgabe);
}

void AiServer::halten(bool halten)
{
    m_halten = halten;
    if (halten)
        return;
    for (const Wartend &w : std::exchange(m_wartend, {})) {
        // Gone or cut meanwhile: the client gave up, or the server stopped.
        if (w.verbindung && w.verbindung->state() == QAbstractSocket::ConnectedState)
            senden(w.verbindung, w.antwort);
    }
}

AiServer::Antwort AiServer::fehler(int status, const QByteArray &typ, const QByteArray &meldung, Kopfzeilen extra)
{
    // The counter is shared by all servers in the process, so a test should not expect a fixed id.
    // The first is req_fake_000001, and the same id goes into both body and header.
    static int zaehler = 0;
    const QByteArray id = "req_fake_" + QByteArray::number(++zaehler).rightJustified(6, '0');
    Json koerper = Json::object();
    koerper["type"] = "error";
    koerper["error"] = Json{{"type", typ.toStdString()}, {"message", meldung.toStdString()}};
    koerper["request_id"] = id.toStdString();
    extra.append({"request-id", id});
    return Antwort{status, alsText(koerper), std::move(extra), "application/json", Verhalten::normal};
}

AiServer::Antwort AiServer::nachricht(const QByteArray &text, Nachricht art)
{
    static int zaehler = 0;
    Json koerper = Json::object();
    koerper["id"] = "msg_fake_" + std::to_string(++zaehler);
    koerper["type"] = "message";
    koerper["role"] = "assistant";
    koerper["model"] = art.model.toStdString();
    Json inhalt = Json::array();
    if (art.nichtTextZuerst)
        inhalt.push_back(Json{{"type", "thinking"}, {"thinking", "Schild betrachten."}, {"signature", "c2ln"}});
    inhalt.push_back(Json{{"type", "text"}, {"text", text.toStdString()}});
    koerper["content"] = std::move(inhalt);
    koerper["stop_reason"] = art.stopReason.toStdString();
    koerper["stop_sequence"] = nullptr;
    switch (art.usage) {
    case Usage::mitCache:
        koerper["usage"] = Json{{"input_tokens", 1830},
                                {"cache_creation_input_tokens", 0},
                                {"cache_read_input_tokens", 4210},
                                {"output_tokens", 612}};
        break;
    case Usage::null:
        koerper["usage"] =
            Json{{"input_tokens", 0}, {"cache_creation_input_tokens", 0}, {"cache_read_input_tokens", 0}, {"output_tokens", 0}};
        break;
    case Usage::fehlt: break;
    }
    return Antwort{200, alsText(koerper), {}, "application/json", Verhalten::normal};
}

// The inner JSON travels as a string inside the text block, so a client parses twice: first the
// message, then its text.
AiServer::Antwort AiServer::nachricht(const Json &inneres, Nachricht art)
{
    return nachricht(alsText(inneres), std::move(art));
}

AiServer::Json AiServer::beispielTypenschild()
{
    const auto feld = [](const char *key, const char *wert, double konfidenz, const char *label) {
        return Json{{"feld", key}, {"wert", wert}, {"konfidenz", konfidenz}, {"quelle_label", label}};
    };
    Json j = Json::object();
    j["schild_typ"] = "tor";
    j["felder"] =
        Json::array({feld("hersteller", "Hörmann KG Verkaufsgesellschaft", 0.97, "Hersteller"),
                     feld("auftrags_nr_tor", "02-13663929", 0.93, "Auftrags-Nr."), feld("tor_nr", "003", 0.9, "Tor Nr."),
                     feld("typ", "SPU F42", 0.95, "Tortyp"), feld("breite_mm", "3670", 0.92, "Breite (mm)"),
                     feld("hoehe_mm", "4070", 0.91, "Höhe (mm)"), feld("gewicht_kg", "182", 0.62, "Gewicht")});
    j["nicht_zugeordnet"] = Json::array({Json{{"label", "Prüfzeichen"}, {"wert", "CE 0123"}}});
    j["bildqualitaet"] = Json{{"ausreichend", true}, {"hinweis", ""}};
    return j;
}

AiServer::Json AiServer::beispielDiktat()
{
    Json j = Json::object();
    // `quelle` keeps the spoken wording and `wert` the bare value, as in "380 Newton" and "380".
    j["felder"] = Json::array({Json{{"feld", "betreiber_name"}, {"wert", "Bäckerei Schulz"}, {"quelle", "Bäckerei Schulz"}},
                               Json{{"feld", "tor_hersteller"}, {"wert", "Hörmann"}, {"quelle", "Hörmann"}},
                               Json{{"feld", "kraftmessung_n"}, {"wert", "380"}, {"quelle", "380 Newton"}}});
    j["haken"] = Json::array({"f1_1", "wartung"});
    j["zusatz"] = Json::array({Json{{"bezeichnung", "Federn"}, {"wert", "2022 getauscht"}}});
    j["hinweis"] = "";
    return j;
}

void AiServer::abweisen(QTcpSocket *verbindung, Abweisung grund)
{
    switch (grund) {
    case Abweisung::keinHttp: senden(verbindung, {400, "Bad Request", {}, "text/plain", Verhalten::normal}); return;
    case Abweisung::kopfZuGross: senden(verbindung, {431, "Header too large", {}, "text/plain", Verhalten::normal}); return;
    case Abweisung::ohneLaenge: senden(verbindung, fehler(411, "invalid_request_error", "Content-Length required")); return;
    case Abweisung::koerperZuGross:
        senden(verbindung, fehler(413, "request_too_large", "Request exceeds the maximum allowed number of bytes."));
        return;
    }
}

void AiServer::beantworten(QTcpSocket *verbindung, const HttpAnfrage &anfrage)
{
    Anfrage eingang{anfrage, m_uhr.elapsed()};
    m_anfragen.append(eingang);
    Antwort antwort = antwortAuf(eingang);
    if (m_halten)
        m_wartend.append({verbindung, std::move(antwort)});
    else
        senden(verbindung, antwort);
}

AiServer::Antwort AiServer::antwortAuf(const Anfrage &anfrage)
{
    if (anfrage.methode != "POST" || anfrage.pfad != "/v1/messages")
        return fehler(404, "not_found_error", "Not found");
    // The service's own checks come before anything scripted: a request it would refuse is
    // refused here too.
    if (anfrage.kopf("x-api-key").isEmpty())
        return fehler(401, "authentication_error", "x-api-key header is required");
    if (anfrage.kopf("x-api-key") != m_schluessel)
        return fehler(401, "authentication_error", "invalid x-api-key");
    if (anfrage.kopf("anthropic-version").isEmpty())
        return fehler(400, "invalid_request_error", "anthropic-version: header is required");
    if (!anfrage.kopf("content-type").startsWith("application/json"))
        return fehler(400, "invalid_request_error", "content-type must be application/json");
    const Json koerper = anfrage.json();
    if (koerper.is_discarded() || !koerper.is_object())
        return fehler(400, "invalid_request_error", "The request body is not valid JSON.");
    for (const char *pflicht : {"model", "max_tokens", "messages"}) {
        if (!koerper.contains(pflicht))
            return fehler(400, "invalid_request_error", QByteArray(pflicht) + ": Field required");
    }
    if (!koerper["messages"].is_array() || koerper["messages"].empty())
        return fehler(400, "invalid_request_error", "messages: at least one message is required");

    if (!m_folge.empty()) {
        Antwort antwort = std::move(m_folge.front());
        m_folge.pop_front();
        return antwort;
    }
    if (m_vorgabe)
        return m_vorgabe(anfrage);
    return standardAntwort(koerper);
}

AiServer::Antwort AiServer::standardAntwort(const Json &koerper)
{
    Nachricht art;
    if (koerper["model"].is_string())
        art.model = QByteArray::fromStdString(koerper["model"].get<std::string>());
    const Json &inhalt = koerper["messages"][0].contains("content") ? koerper["messages"][0]["content"] : Json();
    if (inhalt.is_array())
        return nachricht(beispielTypenschild(), art);
    if (inhalt.is_string() && inhalt.get<std::string>().rfind("Text des Monteurs", 0) == 0)
        return nachricht(beispielDiktat(), art);
    return nachricht(QByteArray("ok"), art);
}

void AiServer::senden(QTcpSocket *verbindung, const Antwort &antwort)
{
    // Nothing is written and the connection stays open, so the client has to run into its own
    // timeout.
    if (antwort.verhalten == Verhalten::stumm)
        return;
    // The announced length is that of the full body even for `abbruch`. With 101 bytes the client
    // is promised 101, receives at most 50 and sees the connection break.
    verbindung->write(kopf(antwort.status, antwort.typ, antwort.koerper.size(), antwort.kopfzeilen));
    if (antwort.verhalten == Verhalten::abbruch) {
        verbindung->write(antwort.koerper.left(antwort.koerper.size() / 2));
        // abort() discards whatever is still buffered, so the half body has to be pushed out
        // first.
        verbindung->flush();
        verbindung->abort();
        return;
    }
    verbindung->write(antwort.koerper);
    // Unlike abort(), this closes only after the pending bytes have been written.
    verbindung->disconnectFromHost();
}

} // namespace ostrel::fake
