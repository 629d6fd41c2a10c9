#include "update_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ostrel::fake {

namespace {

// A request header larger than this is no request of the program's.
constexpr qsizetype kopfGrenze = 16 * 1024;

QByteArray grund(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

UpdateServer::UpdateServer(QString ordner, Verhalten ordnerVerhalten)
    : m_ordner(std::move(ordner)), m_ordnerVerhalten(ordnerVerhalten)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] { annehmen(); });
    m_ende.setSingleShot(true);
}

UpdateServer::~UpdateServer()
{
    stoppen();
}

bool UpdateServer::starten(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void UpdateServer::stoppen()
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

void UpdateServer::lebensdauer(std::chrono::milliseconds dauer, std::function<void()> danach)
{
    disconnect(&m_ende, nullptr, this, nullptr);
    connect(&m_ende, &QTimer::timeout, this, [this, danach] {
        stoppen();
        if (danach)
            danach();
    });
    m_ende.start(dauer);
}

QString UpdateServer::basisUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

QString UpdateServer::url(const QString &pfad) const
{
    return basisUrl() + pfad;
}

void UpdateServer::setze(const QString &pfad, Antwort antwort)
{
    m_antworten[pfad] = std::move(antwort);
}

void UpdateServer::setzeVersion(const QByteArray &json)
{
    setze(QStringLiteral("version.json"), {200, json, Verhalten::normal, "application/json"});
}

void UpdateServer::annehmen()
{
    while (QTcpSocket *verbindung = m_server.nextPendingConnection()) {
        m_verbindungen.append(verbindung);
        connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung] { lesen(verbindung); });
        connect(verbindung, &QTcpSocket::disconnected, verbindung, &QObject::deleteLater);
    }
}

void UpdateServer::lesen(QTcpSocket *verbindung)
{
    if (verbindung->property("beantwortet").toBool()) {
        verbindung->readAll();
        return;
    }
    QByteArray puffer = verbindung->property("puffer").toByteArray() + verbindung->readAll();
    const qsizetype ende = puffer.indexOf("\r\n\r\n");
    if (ende < 0) {
        if (puffer.size() > kopfGrenze) {
            senden(verbindung, {400, "Anfrage zu groß", Verhalten::normal, "text/plain"});
            verbindung->setProperty("beantwortet", true);
        } else {
            verbindung->setProperty("puffer", puffer);
        }
        return;
    }
    verbindung->setProperty("beantwortet", true);
    // Only the request line matters: method, target, version.
    const QList<QByteArray> zeile = puffer.left(puffer.indexOf("\r\n")).split(' ');
    if (zeile.size() != 3) {
        senden(verbindung, {400, "Anfrage nicht lesbar", Verhalten::normal, "text/plain"});
        return;
    }
    if (zeile[0] != "GET") {
        senden(verbindung, {405, "Nur GET", Verhalten::normal, "text/plain"});
        return;
    }
    const QString pfad = QUrl::fromEncoded(zeile[1]).path().mid(1);
    m_anfragen << pfad;
    beantworten(verbindung, pfad);
}

void UpdateServer::beantworten(QTcpSocket *verbindung, const QString &pfad)
{
    const auto gesetzt = m_antworten.find(pfad);
    if (gesetzt != m_antworten.end()) {
        senden(verbindung, gesetzt->second);
        return;
    }
    if (!m_ordner.isEmpty()) {
        // Only files inside the folder, whatever the path says.
        const QString wurzel = QDir::cleanPath(QDir(m_ordner).absolutePath());
        const QString datei = QDir::cleanPath(wurzel + u'/' + pfad);
        QFile f(datei);
        if (datei.startsWith(wurzel + u'/') && QFileInfo(datei).isFile() && f.open(QIODevice::ReadOnly)) {
            const QByteArray typ = datei.endsWith(QLatin1String(".json")) ? "application/json" : "application/octet-stream";
            senden(verbindung, {200, f.readAll(), m_ordnerVerhalten, typ});
            return;
        }
    }
    senden(verbindung, {404, "Nicht gefunden", Verhalten::normal, "text/plain"});
}

void UpdateServer::senden(QTcpSocket *verbindung, const Antwort &antwort)
{
    if (antwort.verhalten == Verhalten::stummVorKopf)
        return;
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(antwort.status) + ' ' + grund(antwort.status) + "\r\n";
    kopf += "Content-Type: " + antwort.typ + "\r\n";
    if (antwort.verhalten != Verhalten::ohneLaenge)
        kopf += "Content-Length: " + QByteArray::number(antwort.koerper.size()) + "\r\n";
    kopf += "Connection: close\r\n\r\n";
    verbindung->write(kopf);
    switch (antwort.verhalten) {
    case Verhalten::normal:
    case Verhalten::ohneLaenge:
        verbindung->write(antwort.koerper);
        verbindung->disconnectFromHost();
        break;
    case Verhalten::stummNachKopf:
        verbindung->write(antwort.koerper.left(antwort.koerper.size() / 2));
        verbindung->flush();
        break;
    case Verhalten::abbruchNachKopf:
        verbindung->write(antwort.koerper.left(antwort.koerper.size() / 2));
        verbindung->flush();
        verbindung->abort();
        break;
    case Verhalten::stummVorKopf:
        break;
    }
}

} // namespace ostrel::fake
