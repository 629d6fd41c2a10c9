#include "ai_server.h"

#include <QHostAddress>

namespace ostrel::fake {

namespace {

// A request header larger than this is no request of the program's.
constexpr qsizetype kopfGrenze = 64 * 1024;
// The real service takes requests of up to 32 MB.
constexpr qsizetype koerperGrenze = 32 * 1024 * 1024;

QByteArray grund(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Request Entity Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 529: return "Overloaded";
    default: return "Status";
    }
}

QByteArray kopfWert(const AiServer::Kopfzeilen &kopfzeilen, QByteArrayView name)
{
    for (const auto &[n, wert] : kopfzeilen) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return wert;
    }
    return {};
}

QByteArray alsText(const AiServer::Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

QByteArray AiServer::Anfrage::kopf(QByteArrayView name) const
{
    return kopfWert(kopfzeilen, name);
}

AiServer::Json AiServer::Anfrage::json() const
{
    return Json::parse(koerper.constData(), koerper.constData() + koerper.size(), nullptr, false);
}

AiServer::AiServer(QByteArray schluessel) : m_schluessel(std::move(schluessel))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] { annehmen(); });
    m_uhr.start();
}

AiServer::~AiServer()
{
    stoppen();
}

bool AiServer::starten(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void AiServer::stoppen()
{
    m_server.close();
    const auto verbindungen = m_verbindungen;
    m_verbindungen.clear();
    for (const QPointer<QTcpSocket> &v : verbindungen) {
        if (v) {
            v->abort();
            v->deleteLater();
        }
    }
}

QString AiServer::basisUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void AiServer::folge(Antwort antwort)
{
    m_folge.push_back(std::move(antwort));
}

AiServer::Antwort AiServer::fehler(int status, const QByteArray &typ, const QByteArray &meldung, Kopfzeilen extra)
{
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
        koerper["usage"] = Json{{"input_tokens", 0}, {"cache_creation_input_tokens", 0},
                                {"cache_read_input_tokens", 0}, {"output_tokens", 0}};
        break;
    case Usage::fehlt:
        break;
    }
    return Antwort{200, alsText(koerper), {}, "application/json", Verhalten::normal};
}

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
    j["felder"] = Json::array({feld("hersteller", "Hörmann KG Verkaufsgesellschaft", 0.97, "Hersteller"),
                               feld("auftrags_nr_tor", "02-13663929", 0.93, "Auftrags-Nr."),
                               feld("tor_nr", "003", 0.9, "Tor Nr."),
                               feld("typ", "SPU F42", 0.95, "Tortyp"),
                               feld("breite_mm", "3670", 0.92, "Breite (mm)"),
                               feld("hoehe_mm", "4070", 0.91, "Höhe (mm)"),
                               feld("gewicht_kg", "182", 0.62, "Gewicht")});
    j["nicht_zugeordnet"] = Json::array({Json{{"label", "Prüfzeichen"}, {"wert", "CE 0123"}}});
    j["bildqualitaet"] = Json{{"ausreichend", true}, {"hinweis", ""}};
    return j;
}

AiServer::Json AiServer::beispielDiktat()
{
    Json j = Json::object();
    j["felder"] = Json::array({Json{{"feld", "betreiber_name"}, {"wert", "Bäckerei Schulz"}, {"quelle", "Bäckerei Schulz"}},
                               Json{{"feld", "tor_hersteller"}, {"wert", "Hörmann"}, {"quelle", "Hörmann"}},
                               Json{{"feld", "kraftmessung_n"}, {"wert", "380"}, {"quelle", "380 Newton"}}});
    j["haken"] = Json::array({"f1_1", "wartung"});
    j["zusatz"] = Json::array({Json{{"bezeichnung", "Federn"}, {"wert", "2022 getauscht"}}});
    j["hinweis"] = "";
    return j;
}

void AiServer::annehmen()
{
    while (QTcpSocket *verbindung = m_server.nextPendingConnection()) {
        m_verbindungen.append(verbindung);
        connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung] { lesen(verbindung); });
        connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
    }
}

void AiServer::lesen(QTcpSocket *verbindung)
{
    if (verbindung->property("beantwortet").toBool()) {
        verbindung->readAll();
        return;
    }
    const QByteArray puffer = verbindung->property("puffer").toByteArray() + verbindung->readAll();
    // Not HTTP at all (such as a TLS handshake): refused at once, as a plain server would.
    if (!puffer.isEmpty() && (puffer[0] < 'A' || puffer[0] > 'Z')) {
        verbindung->setProperty("beantwortet", true);
        senden(verbindung, {400, "Bad Request", {}, "text/plain", Verhalten::normal});
        return;
    }
    const qsizetype kopfEnde = puffer.indexOf("\r\n\r\n");
    if (kopfEnde < 0) {
        if (puffer.size() > kopfGrenze) {
            verbindung->setProperty("beantwortet", true);
            senden(verbindung, {431, "Header too large", {}, "text/plain", Verhalten::normal});
        } else {
            verbindung->setProperty("puffer", puffer);
        }
        return;
    }
    Anfrage anfrage;
    const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
    const QList<QByteArray> anfangszeile = zeilen.value(0).trimmed().split(' ');
    if (anfangszeile.size() != 3) {
        verbindung->setProperty("beantwortet", true);
        senden(verbindung, {400, "Bad Request", {}, "text/plain", Verhalten::normal});
        return;
    }
    anfrage.methode = anfangszeile[0];
    anfrage.pfad = anfangszeile[1];
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QByteArray zeile = zeilen[i].trimmed();
        const qsizetype doppelpunkt = zeile.indexOf(':');
        if (doppelpunkt > 0)
            anfrage.kopfzeilen.append({zeile.left(doppelpunkt).trimmed(), zeile.mid(doppelpunkt + 1).trimmed()});
    }
    bool zahl = false;
    const qsizetype laenge = anfrage.kopf("content-length").toLongLong(&zahl);
    if (!zahl || laenge < 0 || laenge > koerperGrenze) {
        verbindung->setProperty("beantwortet", true);
        senden(verbindung, zahl ? fehler(413, "request_too_large", "Request exceeds the maximum allowed number of bytes.")
                                : fehler(411, "invalid_request_error", "Content-Length required"));
        return;
    }
    const QByteArray koerper = puffer.mid(kopfEnde + 4);
    if (koerper.size() < laenge) {
        verbindung->setProperty("puffer", puffer);
        return;
    }
    verbindung->setProperty("beantwortet", true);
    verbindung->setProperty("puffer", QByteArray());
    anfrage.koerper = koerper.left(laenge);
    anfrage.eingangMs = m_uhr.elapsed();
    m_anfragen.append(anfrage);
    senden(verbindung, beantworten(anfrage));
}

AiServer::Antwort AiServer::beantworten(const Anfrage &anfrage)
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
    if (antwort.verhalten == Verhalten::stumm)
        return;
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(antwort.status) + ' ' + grund(antwort.status) + "\r\n";
    kopf += "Content-Type: " + antwort.typ + "\r\n";
    kopf += "Content-Length: " + QByteArray::number(antwort.koerper.size()) + "\r\n";
    for (const auto &[name, wert] : antwort.kopfzeilen)
        kopf += name + ": " + wert + "\r\n";
    kopf += "Connection: close\r\n\r\n";
    verbindung->write(kopf);
    if (antwort.verhalten == Verhalten::abbruch) {
        verbindung->write(antwort.koerper.left(antwort.koerper.size() / 2));
        verbindung->flush();
        verbindung->abort();
        return;
    }
    verbindung->write(antwort.koerper);
    verbindung->disconnectFromHost();
}

} // namespace ostrel::fake
