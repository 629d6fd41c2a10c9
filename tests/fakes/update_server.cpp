#include "update_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace ostrel::fake {

UpdateServer::UpdateServer(QString ordner, Verhalten ordnerVerhalten)
    : HttpStellvertreter(Grenzen{}), m_ordner(std::move(ordner)), m_ordnerVerhalten(ordnerVerhalten)
{
    m_ende.setSingleShot(true);
}

UpdateServer::~UpdateServer() = default;

void UpdateServer::lebensdauer(std::chrono::milliseconds dauer, std::function<void()> danach)
{
    // Drops the handler of an earlier call, so that a second call replaces the lifetime and an old
    // `danach` does not run as well.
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

void UpdateServer::abweisen(QTcpSocket *verbindung, Abweisung grund)
{
    const bool zuGross = grund == Abweisung::kopfZuGross || grund == Abweisung::koerperZuGross;
    senden(verbindung, {400, zuGross ? "Anfrage zu groß" : "Anfrage nicht lesbar", Verhalten::normal, "text/plain"});
}

void UpdateServer::beantworten(QTcpSocket *verbindung, const HttpAnfrage &anfrage)
{
    if (anfrage.methode != "GET") {
        senden(verbindung, {405, "Nur GET", Verhalten::normal, "text/plain"});
        return;
    }
    // Decodes percent escapes and drops the query and the leading slash: "/a%20b.zip?x=1" is
    // logged and looked up as "a b.zip".
    const QString pfad = QUrl::fromEncoded(anfrage.pfad).path().mid(1);
    m_anfragen << pfad;
    senden(verbindung, antwortAuf(pfad));
}

UpdateServer::Antwort UpdateServer::antwortAuf(const QString &pfad) const
{
    const auto gesetzt = m_antworten.find(pfad);
    if (gesetzt != m_antworten.end())
        return gesetzt->second;
    if (!m_ordner.isEmpty()) {
        // Only files inside the folder, whatever the path says.
        const QString wurzel = QDir::cleanPath(QDir(m_ordner).absolutePath());
        // Resolves ".." before the prefix test below: with the root "/tmp/a", "../ab" becomes
        // "/tmp/ab", which does not start with "/tmp/a/" and ends in the 404.
        const QString datei = QDir::cleanPath(wurzel + u'/' + pfad);
        QFile f(datei);
        if (datei.startsWith(wurzel + u'/') && QFileInfo(datei).isFile() && f.open(QIODevice::ReadOnly)) {
            const QByteArray typ = datei.endsWith(QLatin1String(".json")) ? "application/json" : "application/octet-stream";
            return {200, f.readAll(), m_ordnerVerhalten, typ};
        }
    }
    return {404, "Nicht gefunden", Verhalten::normal, "text/plain"};
}

void UpdateServer::senden(QTcpSocket *verbindung, const Antwort &antwort)
{
    if (antwort.verhalten == Verhalten::stummVorKopf)
        return;
    const std::optional<qsizetype> laenge =
        antwort.verhalten == Verhalten::ohneLaenge ? std::nullopt : std::optional<qsizetype>(antwort.koerper.size());
    verbindung->write(kopf(antwort.status, antwort.typ, laenge));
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
    case Verhalten::stueckweise: {
        // A download that a client sees arrive in parts, however fast the loopback is.
        verbindung->write(antwort.koerper.left(antwort.koerper.size() / 2));
        verbindung->flush();
        const QByteArray rest = antwort.koerper.mid(antwort.koerper.size() / 2);
        QTimer::singleShot(50, verbindung, [verbindung, rest] {
            verbindung->write(rest);
            verbindung->disconnectFromHost();
        });
        break;
    }
    case Verhalten::stummVorKopf: break;
    }
}

} // namespace ostrel::fake
