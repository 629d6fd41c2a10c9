#include "rundgang.h"

#include "rundgang/rundgang_schritte.h"

#include <QDir>
#include <QQuickWindow>
#include <QTcpServer>
#include <QUdpSocket>

#include <iterator>
#include <vector>

namespace ostrel::Rundgang {

namespace {

// A port of 127.0.0.1 that is free at this moment.
quint16 freierPort(QAbstractSocket::SocketType art)
{
    if (art == QAbstractSocket::UdpSocket) {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

std::unique_ptr<QTemporaryDir> ordnerVorbereiten()
{
    auto ordner = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("ostrel-rundgang-XXXXXX")));
    if (!ordner->isValid())
        return nullptr;
    const QDir wurzel(ordner->path());
    for (const char *name : {"Dokumente", "Anwendungsdaten", "Temp"})
        wurzel.mkpath(QString::fromLatin1(name));
    qputenv("OSTREL_DOKUMENTE", wurzel.filePath(QStringLiteral("Dokumente")).toLocal8Bit());
    qputenv("OSTREL_APPDATEN", wurzel.filePath(QStringLiteral("Anwendungsdaten")).toLocal8Bit());
    qputenv("OSTREL_TEMP", wurzel.filePath(QStringLiteral("Temp")).toLocal8Bit());
    // The tour must not ask the internet for updates or read nameplates for real; the series
    // stations bring their own reading service and key.
    qputenv("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    qputenv("OSTREL_AI_URL", "http://127.0.0.1:9");
    qputenv("OSTREL_AI_KEY", "");
    // Device sync stays on this machine, on ports nothing else uses.
    qputenv("OSTREL_SYNC_BROADCAST", "127.0.0.1");
    qputenv("OSTREL_SYNC_HTTP_PORT", QByteArray::number(freierPort(QAbstractSocket::TcpSocket)));
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(freierPort(QAbstractSocket::UdpSocket)));
    return ordner;
}

QCoro::Task<int> laufen(QPointer<QQuickWindow> fenster, QString ordner)
{
    if (!QDir().mkpath(ordner)) {
        fehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(ordner)));
        co_return 1;
    }
    Gang gang(fenster, ordner);
    const Zuege zuege(gang);
    // The review screen's model lives until the tour ends.
    auto traeger = std::make_shared<QObject>();
    std::vector<Schritt> schritte = berichtSchritte(zuege, traeger);
    for (std::vector<Schritt> weitere : {pruefbuchSchritte(zuege), werkzeugSchritte(zuege)})
        schritte.insert(schritte.end(), std::make_move_iterator(weitere.begin()), std::make_move_iterator(weitere.end()));
    const bool fertig = co_await durchlaufen(gang, schritte);
    co_return fertig ? 0 : 1;
}

} // namespace ostrel::Rundgang
