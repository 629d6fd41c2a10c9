#include "core/qt_ausgabe.h"
#include "core/sync_netz_hilfe.h"
#include "test_hilfe.h"

#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace ostrel::test {
namespace {

// Two command-line tools keep two data folders in step over loopback.
TEST(AbgleichBefehle, FreigebenSuchenVerbinden)
{
    TestOrdner a;
    a.lege(QStringLiteral("pruefungen/a.json"), "{}");
    const quint16 httpPort = freierTcpPort();
    const quint16 udpPort = freierUdpPort();
    qputenv("OSTREL_SYNC_HTTP_PORT", QByteArray::number(httpPort));
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(udpPort));
    qputenv("OSTREL_SYNC_BROADCAST", "127.0.0.1");
    qputenv("OSTREL_ZEITFAKTOR", "0.1");

    QProcess freigabe;
    freigabe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    freigabe.start(QStringLiteral(OSTREL_CLI), {QStringLiteral("abgleich"), QStringLiteral("freigeben")});
    QStringList zeilen;
    auto lesen = [&] {
        while (freigabe.canReadLine())
            zeilen << QString::fromUtf8(freigabe.readLine()).trimmed();
    };
    QObject::connect(&freigabe, &QProcess::readyReadStandardOutput, lesen);
    ASSERT_TRUE(warteBis([&] { return zeilen.size() >= 2; })) << freigabe.readAllStandardError().toStdString();
    ASSERT_TRUE(zeilen[0].startsWith(QStringLiteral("Kopplungscode: ")));
    const QString code = zeilen[0].mid(15);
    EXPECT_EQ(zeilen[1], QStringLiteral("Erreichbar unter: 127.0.0.1:%1").arg(httpPort));

    TestOrdner b;
    b.lege(QStringLiteral("fotos/b.jpg"), "jpg");
    const Lauf suche = ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("suchen")});
    EXPECT_EQ(suche.ende, 0) << suche.fehler.toStdString();
    ASSERT_EQ(suche.zeilen().size(), 1);
    EXPECT_TRUE(suche.zeilen()[0].endsWith(QStringLiteral("\t127.0.0.1:%1").arg(httpPort)));

    const QString ziel = QStringLiteral("127.0.0.1:%1").arg(httpPort);
    const Lauf falsch = ostrelLauf(
        {QStringLiteral("abgleich"), QStringLiteral("verbinden"), ziel, QStringLiteral("--code"), QStringLiteral("x")});
    EXPECT_EQ(falsch.ende, 1);
    EXPECT_TRUE(falsch.zeilen().value(0).startsWith(QStringLiteral("Der Code stimmt nicht.")));

    const Lauf lauf = ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("verbinden"), ziel, QStringLiteral("--code"), code});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.zeilen(), QStringList{QStringLiteral("1 Datei empfangen, 1 gesendet.")});
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Empfange pruefungen/a.json")));
    EXPECT_EQ(b.lies(QStringLiteral("pruefungen/a.json")), "{}");
    EXPECT_EQ(a.lies(QStringLiteral("fotos/b.jpg")), "jpg");
    const Lauf nochmal =
        ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("verbinden"), ziel, QStringLiteral("--code"), code});
    EXPECT_EQ(nochmal.zeilen(), QStringList{QStringLiteral("Beide Geräte waren bereits auf demselben Stand.")});

    EXPECT_TRUE(warteBis([&] { return zeilen.contains(QStringLiteral("Empfangen: fotos/b.jpg")); }));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Gerät gekoppelt.")));
    ::kill(pid_t(freigabe.processId()), SIGTERM);
    EXPECT_TRUE(warteBis([&] { return freigabe.state() == QProcess::NotRunning; }));
    EXPECT_EQ(freigabe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(freigabe.exitCode(), 0);

    EXPECT_EQ(ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("verbinden"), ziel}).ende, 2);
    EXPECT_EQ(ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("tanzen")}).ende, 2);
    const Lauf leer = ostrelLauf({QStringLiteral("abgleich"), QStringLiteral("suchen")});
    EXPECT_EQ(leer.ende, 1);
    EXPECT_EQ(leer.fehler.trimmed(), QStringLiteral("Noch kein Gerät gefunden."));

    for (const char *name : {"OSTREL_SYNC_HTTP_PORT", "OSTREL_SYNC_UDP_PORT", "OSTREL_SYNC_BROADCAST", "OSTREL_ZEITFAKTOR"})
        qunsetenv(name);
}

} // namespace
} // namespace ostrel::test
