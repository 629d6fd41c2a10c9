#pragma once

// Loopback helpers of the sync tests: free ports, raw HTTP requests and waiting for events.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <functional>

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
    int status = 0;            // 0: no status line came back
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

} // namespace ostrel::test
