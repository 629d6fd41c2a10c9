/*
 * Collects the bytes of each connection until one HTTP request is complete, then passes it to the
 * subclass. annehmen wires up every new socket, and lesen runs again whenever bytes arrive,
 * starting over from the first byte collected. What must last between those runs sits in two
 * dynamic properties on the socket itself, so it disappears with the socket. A connection leads to
 * one call of beantworten or abweisen at most, and later bytes are thrown away.
 */
#include "http_stellvertreter.h"

#include <QHostAddress>

namespace ostrel::fake {

namespace {

QByteArray grund(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Request Entity Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 529: return "Overloaded";
    // Keeps the status line complete for codes not listed, so a test can send any number.
    default: return "Status";
    }
}

// The announced body length: 0 when none is announced and none is required, none when it is
// unreadable or required but missing.
std::optional<qsizetype> angekuendigteLaenge(const QByteArray &text, bool pflicht)
{
    // A header that is present but has no value is treated like a missing one.
    if (text.isEmpty())
        return pflicht ? std::nullopt : std::optional<qsizetype>(0);
    bool zahl = false;
    // "12abc" is unreadable and gives none, but "-5" is a readable number and passes. The range
    // check in lesen refuses it.
    const qsizetype laenge = text.toLongLong(&zahl);
    return zahl ? std::optional<qsizetype>(laenge) : std::nullopt;
}

// Per connection: the bytes so far, until the request is complete.
constexpr char pufferName[] = "ostrel_puffer";
// Set once the request has been handed over or refused; from then on lesen only discards.
constexpr char erledigtName[] = "ostrel_erledigt";

} // namespace

QByteArray HttpAnfrage::kopf(QByteArrayView name) const
{
    // The first match wins when a header is repeated.
    for (const auto &[n, wert] : kopfzeilen) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return wert;
    }
    return {};
}

HttpStellvertreter::HttpStellvertreter(Grenzen grenzen) : m_grenzen(grenzen)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] { annehmen(); });
}

HttpStellvertreter::~HttpStellvertreter()
{
    stoppen();
}

bool HttpStellvertreter::starten(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void HttpStellvertreter::stoppen()
{
    m_server.close();
    // Works on a copy with the member already emptied, because abort() can emit disconnected while
    // the loop is running.
    const auto verbindungen = m_verbindungen;
    m_verbindungen.clear();
    for (const QPointer<QTcpSocket> &v : verbindungen) {
        // Sockets that closed earlier have deleted themselves and left a null pointer in the list.
        if (v) {
            v->abort();
            v->deleteLater();
        }
    }
}

QByteArray HttpStellvertreter::kopf(int status, const QByteArray &typ, std::optional<qsizetype> laenge, const Kopfzeilen &extra)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + grund(status) + "\r\n";
    text += "Content-Type: " + typ + "\r\n";
    if (laenge)
        text += "Content-Length: " + QByteArray::number(*laenge) + "\r\n";
    // Names and values go out as they are, so neither may contain a line break.
    for (const auto &[name, wert] : extra)
        text += name + ": " + wert + "\r\n";
    text += "Connection: close\r\n\r\n";
    return text;
}

void HttpStellvertreter::annehmen()
{
    while (QTcpSocket *verbindung = m_server.nextPendingConnection()) {
        m_verbindungen.append(verbindung);
        connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung] { lesen(verbindung); });
        // Deletion is deferred to the event loop, so a handler still working with the socket can
        // finish.
        connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
    }
}

void HttpStellvertreter::lesen(QTcpSocket *verbindung)
{
    if (verbindung->property(erledigtName).toBool()) {
        // Reading on empties the socket's buffer, which would otherwise keep filling.
        verbindung->readAll();
        return;
    }
    const QByteArray puffer = verbindung->property(pufferName).toByteArray() + verbindung->readAll();
    // Runs before every call of abweisen or beantworten, so bytes that arrive while the answer
    // goes out cannot start a second one.
    auto erledigt = [verbindung] {
        verbindung->setProperty(erledigtName, true);
        verbindung->setProperty(pufferName, QByteArray());
    };
    auto weiterLesen = [verbindung, &puffer] { verbindung->setProperty(pufferName, puffer); };

    // Methods begin with a capital letter, so one byte is enough to decide. A TLS handshake starts
    // with byte 22, below 'A' (65), and might never send the blank line awaited below.
    if (!puffer.isEmpty() && (puffer[0] < 'A' || puffer[0] > 'Z')) {
        erledigt();
        abweisen(verbindung, Abweisung::keinHttp);
        return;
    }
    const qsizetype kopfEnde = puffer.indexOf("\r\n\r\n");
    if (kopfEnde < 0) {
        // Stops a header that never ends from growing the buffer without limit.
        if (puffer.size() > m_grenzen.kopf) {
            erledigt();
            abweisen(verbindung, Abweisung::kopfZuGross);
        } else {
            weiterLesen();
        }
        return;
    }
    HttpAnfrage anfrage;
    const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
    // Splitting at '\n' leaves a '\r' that trimmed() removes. Method, target and version must make
    // three parts: "GET /" has two and is refused.
    const QList<QByteArray> anfangszeile = zeilen.value(0).trimmed().split(' ');
    if (anfangszeile.size() != 3) {
        erledigt();
        abweisen(verbindung, Abweisung::keinHttp);
        return;
    }
    anfrage.methode = anfangszeile[0];
    anfrage.pfad = anfangszeile[1];
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QByteArray zeile = zeilen[i].trimmed();
        // Only the first colon separates, so "Host: localhost:8080" keeps its port. A line with no
        // colon, or with nothing before it, is skipped.
        const qsizetype doppelpunkt = zeile.indexOf(':');
        if (doppelpunkt > 0)
            anfrage.kopfzeilen.append({zeile.left(doppelpunkt).trimmed(), zeile.mid(doppelpunkt + 1).trimmed()});
    }
    const std::optional<qsizetype> angekuendigt = angekuendigteLaenge(anfrage.kopf("content-length"), m_grenzen.laengePflicht);
    if (!angekuendigt) {
        erledigt();
        abweisen(verbindung, Abweisung::ohneLaenge);
        return;
    }
    const qsizetype laenge = *angekuendigt;
    // Decided on the announced length alone, before the body has arrived: with the default limit
    // of 1048576, an announced 1048577 is refused at once.
    if (laenge < 0 || laenge > m_grenzen.koerper) {
        erledigt();
        abweisen(verbindung, Abweisung::koerperZuGross);
        return;
    }
    // The 4 skips the "\r\n\r\n" that ends the header.
    const QByteArray koerper = puffer.mid(kopfEnde + 4);
    if (koerper.size() < laenge) {
        weiterLesen();
        return;
    }
    erledigt();
    // Bytes beyond the announced length are dropped; with length 0 the body stays empty even if
    // more was sent.
    anfrage.koerper = koerper.left(laenge);
    beantworten(verbindung, anfrage);
}

} // namespace ostrel::fake
