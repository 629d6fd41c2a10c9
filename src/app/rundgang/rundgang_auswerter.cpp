#include "rundgang_auswerter.h"

#include "rundgang/rundgang_daten.h"

#include "util/json.h"

#include <QHostAddress>

namespace ostrel::Rundgang {

namespace {

// A request's header and body together; a nameplate photo as sent stays far below this.
constexpr qsizetype hoechstensAnfrage = 16 * 1024 * 1024;

// The answer a vendor gives to a nameplate request, with the tour's reading as its text, or its
// refusal of a picture that shows no nameplate.
QByteArray antwortKoerper(bool ablehnen)
{
    Json antwort = Json::object();
    antwort["id"] = "msg_rundgang";
    antwort["type"] = "message";
    antwort["role"] = "assistant";
    antwort["model"] = "claude-sonnet-4-5";
    antwort["content"] = Json::array(
        {Json{{"type", "text"}, {"text", ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")).dump()}}});
    antwort["stop_reason"] = ablehnen ? "refusal" : "end_turn";
    antwort["usage"] = Json{{"input_tokens", 1830}, {"cache_read_input_tokens", 4210}, {"output_tokens", 612}};
    return QByteArray::fromStdString(antwort.dump());
}

// The whole request is in once the header is and as many body bytes as it announces.
bool vollstaendig(const QByteArray &eingang)
{
    const qsizetype kopfEnde = eingang.indexOf("\r\n\r\n");
    if (kopfEnde < 0)
        return false;
    qsizetype laenge = 0;
    for (const QByteArray &zeile : eingang.left(kopfEnde).split('\n')) {
        const QByteArray z = zeile.trimmed();
        if (z.toLower().startsWith("content-length:"))
            laenge = z.mid(15).trimmed().toLongLong();
    }
    return eingang.size() - (kopfEnde + 4) >= laenge;
}

std::optional<QByteArray> gesetzt(const char *variable)
{
    return qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt;
}

void zuruecksetzen(const char *variable, const std::optional<QByteArray> &wert)
{
    if (wert)
        qputenv(variable, *wert);
    else
        qunsetenv(variable);
}

} // namespace

Auswerter::Auswerter()
{
    connect(&m_server, &QTcpServer::newConnection, this, &Auswerter::annehmen);
}

Auswerter::~Auswerter()
{
    beenden();
}

void Auswerter::beenden()
{
    m_server.close();
    for (const Wartend &w : std::exchange(m_wartend, {})) {
        if (w.verbindung)
            w.verbindung->abort();
    }
    if (const std::optional<Vorher> vorher = std::exchange(m_vorher, std::nullopt)) {
        zuruecksetzen("OSTREL_AI_URL", vorher->url);
        zuruecksetzen("OSTREL_AI_KEY", vorher->schluessel);
    }
}

bool Auswerter::starten()
{
    if (m_server.isListening())
        return true;
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    m_vorher = Vorher{gesetzt("OSTREL_AI_URL"), gesetzt("OSTREL_AI_KEY")};
    qputenv("OSTREL_AI_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(m_server.serverPort()));
    // Only this stand-in ever sees it.
    qputenv("OSTREL_AI_KEY",
            qgetenv("OSTREL_AI_KEY_PREFIX").isEmpty() ? "sk-ant-rundgang" : qgetenv("OSTREL_AI_KEY_PREFIX") + "rundgang");
    return true;
}

void Auswerter::halten(bool halten)
{
    m_halten = halten;
    if (halten)
        return;
    const QList<Wartend> wartend = std::exchange(m_wartend, {});
    for (const Wartend &w : wartend) {
        if (w.verbindung)
            antworten(w.verbindung, w.ablehnen);
    }
}

void Auswerter::annehmen()
{
    while (QTcpSocket *verbindung = m_server.nextPendingConnection()) {
        verbindung->setParent(this);
        connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung] { lesen(verbindung); });
        connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
        connect(verbindung, &QObject::destroyed, this, [this, verbindung] { m_eingang.remove(verbindung); });
    }
}

void Auswerter::lesen(QTcpSocket *verbindung)
{
    QByteArray &eingang = m_eingang[verbindung];
    eingang += verbindung->readAll();
    if (eingang.size() > hoechstensAnfrage) {
        verbindung->abort();
        return;
    }
    if (!vollstaendig(eingang))
        return;
    m_eingang.remove(verbindung);
    const bool ablehnung = ++m_anfragen == m_ablehnenBei;
    if (m_halten)
        m_wartend.append({verbindung, ablehnung});
    else
        antworten(verbindung, ablehnung);
}

void Auswerter::ablehnen(int nummer)
{
    m_ablehnenBei = m_anfragen + nummer;
}

void Auswerter::antworten(QTcpSocket *verbindung, bool ablehnen)
{
    const QByteArray koerper = antwortKoerper(ablehnen);
    verbindung->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(koerper.size())
                      + "\r\nConnection: close\r\n\r\n" + koerper);
    verbindung->disconnectFromHost();
}

} // namespace ostrel::Rundgang
