#pragma once

// Loopback helpers of the sync tests: free ports, raw HTTP requests and waiting for events.

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "sync/sync_client.h"
#include "sync/sync_server.h"
#include "test_hilfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace ostrel::test {

inline quint16 freierTcpPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

inline quint16 freierUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// Every file below `wurzel`, as paths relative to it with a leading "/", sorted: a write outside
// the data folder shows.
inline QStringList alleDateien(const QString &wurzel)
{
    QStringList dateien;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next().mid(wurzel.size());
    dateien.sort();
    return dateien;
}

// Turns the event loop until `fertig` holds or `ms` pass; yields `fertig()`.
inline bool warteBis(const std::function<bool()> &fertig, int ms = 10'000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig() && uhr.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return fertig();
}

struct RohAntwort {
    bool verbunden = false;
    int status = 0; // 0: no status line came back
    QByteArray kopf;
    QByteArray koerper;
};

// One request as raw bytes, written as given; the answer is read until the server closes.
inline RohAntwort roh(quint16 port, const QByteArray &bytes, int ms = 10'000)
{
    RohAntwort antwort;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000))
        return antwort;
    antwort.verbunden = true;
    s.write(bytes);
    s.waitForBytesWritten(3000);
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    while (s.state() == QAbstractSocket::ConnectedState && uhr.elapsed() < ms) {
        if (s.waitForReadyRead(50))
            alles += s.readAll();
    }
    alles += s.readAll();
    const qsizetype ende = alles.indexOf("\r\n\r\n");
    antwort.kopf = ende < 0 ? alles : alles.left(ende);
    antwort.koerper = ende < 0 ? QByteArray() : alles.mid(ende + 4);
    if (alles.startsWith("HTTP/1.1 ") || alles.startsWith("HTTP/1.0 "))
        antwort.status = alles.mid(9, 3).toInt();
    return antwort;
}

// A complete request that asks the server to close afterwards.
inline QByteArray anfrage(const QByteArray &methode, const QByteArray &ziel, const QByteArray &token = {},
                          const QByteArray &koerper = {})
{
    QByteArray bytes = methode + ' ' + ziel + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.isEmpty())
        bytes += "x-ostrel-token: " + token + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(koerper.size()) + "\r\n\r\n" + koerper;
    return bytes;
}

// An HTTP stand-in that answers each path with fixed bytes, to play a misbehaving device. It
// keeps the head of every request it was sent.
class FesteAntworten : public QObject {
public:
    explicit FesteAntworten(std::map<QByteArray, QByteArray> antworten) : m_antworten(std::move(antworten))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_puffer[s] += s->readAll();
                    const QByteArray &p = m_puffer[s];
                    const qsizetype ende = p.indexOf("\r\n\r\n");
                    if (ende < 0)
                        return;
                    anfragen << p.left(ende);
                    const QByteArray pfad = p.split(' ').value(1).split('?').value(0);
                    const auto it = m_antworten.find(pfad);
                    s->write(it == m_antworten.end() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                                                     : it->second);
                    s->disconnectFromHost();
                    m_puffer.erase(s);
                });
            }
        });
    }
    GefundenesGeraet geraet() const { return {QStringLiteral("127.0.0.1"), m_server.serverPort(), QStringLiteral("Fake")}; }
    quint16 port() const { return m_server.serverPort(); }

    static QByteArray antwort(int status, const QByteArray &koerper, const QByteArray &kopf = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(koerper.size())
            + "\r\nConnection: close\r\n" + kopf + "\r\n" + koerper;
    }

    QByteArrayList anfragen;

private:
    QTcpServer m_server;
    std::map<QByteArray, QByteArray> m_antworten;
    std::map<QTcpSocket *, QByteArray> m_puffer;
};

// A sharing side on loopback with free ports over a fresh data folder, its events collected: the
// ground of every server test. Starting it is the test's own step.
class FreigabeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("OSTREL_SYNC_HTTP_PORT", "0");
        qputenv("OSTREL_SYNC_UDP_PORT", "0");
    }
    void TearDown() override
    {
        server.dispose();
        qunsetenv("OSTREL_SYNC_HTTP_PORT");
        qunsetenv("OSTREL_SYNC_UDP_PORT");
        qunsetenv("OSTREL_ZEITFAKTOR");
    }

    // Every file below the test's root, so a write outside the data folder shows.
    QStringList alleDateien() const { return test::alleDateien(ordner.wurzel()); }

    TestOrdner ordner;
    SyncServer server{QHostAddress(QHostAddress::LocalHost)};
    QStringList ereignisse;
    QMetaObject::Connection verbindung =
        QObject::connect(&server, &SyncServer::ereignis, [this](const QString &t) { ereignisse << t; });
    quint16 port = 0;
};

} // namespace ostrel::test
