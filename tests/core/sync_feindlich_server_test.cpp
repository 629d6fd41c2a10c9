// The sharing side against clients that do not play by the rules: every case is bounded in time
// (OSTREL_ZEITFAKTOR shrinks the limits) and in the number of sockets.

#include "qt_ausgabe.h"
#include "sync_netz_hilfe.h"
#include "test_hilfe.h"

#include "sync/sync_regeln.h"
#include "sync/sync_server.h"
#include "util/json.h"

#include <QDateTime>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace ostrel::test {
namespace {

class FeindlicherClientTest : public FreigabeTest {
protected:
    // `faktor` scales the server's limits: 0.02 makes the header limit 0.2 s, a request's 3.6 s.
    void starten(const QByteArray &faktor)
    {
        qputenv("OSTREL_ZEITFAKTOR", faktor);
        synchron(server.starten());
        port = server.httpPort();
        token = koppeln();
        ASSERT_EQ(token.size(), 32);
    }

    QByteArray koppeln()
    {
        const RohAntwort a =
            roh(port, anfrage("POST", "/koppeln", {}, R"({"pin":")" + server.pin().toUtf8() + R"(","schema":3})"));
        return QByteArray::fromStdString(
            json::parse(a.koerper.isEmpty() ? QByteArray("{}") : a.koerper).value("token", std::string()));
    }

    std::unique_ptr<QTcpSocket> offen(const QByteArray &anfang)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(s->waitForConnected(3000));
        s->write(anfang);
        s->waitForBytesWritten(1000);
        return s;
    }

    bool ereignisMit(const QString &teil, int ms = 5000)
    {
        return warteBis(
            [&] { return std::any_of(ereignisse.begin(), ereignisse.end(), [&](const QString &e) { return e.contains(teil); }); },
            ms);
    }
    QByteArray token;
};

// A body trickled without a token holds nobody up, and its request ends after its own time even
// though every byte restarts the idle clock.
TEST_F(FeindlicherClientTest, LangsameKoerperHaltenDieReiheNichtAuf)
{
    starten("0.02");
    const QStringList vorher = alleDateien();
    auto tropfen = offen("POST /koppeln HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{");
    auto hochladen = offen("PUT /datei?pfad=langsam.json HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token
                           + "\r\nContent-Length: 1000\r\n\r\nx");
    warteBis([] { return false; }, 100);
    const RohAntwort katalog = roh(port, anfrage("GET", "/verzeichnis", token));
    EXPECT_EQ(katalog.status, 200);
    EXPECT_EQ(roh(port, anfrage("PUT", "/datei?pfad=ehrlich.json", token, "1")).status, 200);

    int gesendet = 0;
    QElapsedTimer uhr;
    uhr.start();
    while (tropfen->state() == QAbstractSocket::ConnectedState && uhr.elapsed() < 15'000) {
        tropfen->write(" ");
        tropfen->flush();
        ++gesendet;
        warteBis([] { return false; }, 200);
    }
    EXPECT_NE(tropfen->state(), QAbstractSocket::ConnectedState) << "nach " << gesendet << " Bytes noch verbunden";
    EXPECT_LT(gesendet, 999);
    hochladen->waitForDisconnected(5000);
    EXPECT_TRUE(warteBis(
        [&] { return alleDateien() == vorher + QStringList{QStringLiteral("/Dokumente/OstrelPruefbuch/ehrlich.json")}; }, 3000))
        << alleDateien().join(u' ').toStdString();
}

TEST_F(FeindlicherClientTest, UebergrosseKoerperWerdenAmKopfAbgewiesen)
{
    starten("1");
    const QStringList vorher = alleDateien();
    struct Fall {
        QByteArray kopf;
        int status;
        QString ereignis;
    };
    const Fall faelle[] = {
        {"POST /koppeln HTTP/1.1\r\nHost: x\r\nContent-Length: 65537\r\n\r\n", 413,
         QStringLiteral("Abgelehnt: /koppeln: Die Anfrage ist größer als 64 KB.")},
        {"PUT /datei?pfad=riesig.bin HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token + "\r\nContent-Length: 53687091200\r\n\r\n",
         413, QStringLiteral("Abgelehnt: riesig.bin: Die Datei ist mit 50,0 GB größer als die erlaubten 2,0 GB.")},
        // Without a token the body of a PUT is never looked at.
        {"PUT /datei?pfad=fremd.bin HTTP/1.1\r\nHost: x\r\nContent-Length: 53687091200\r\n\r\n", 401, QString()},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.kopf.toStdString());
        // The answer comes without a byte of the body sent.
        EXPECT_EQ(roh(port, fall.kopf, 3000).status, fall.status);
        if (!fall.ereignis.isEmpty())
            EXPECT_TRUE(ereignisMit(fall.ereignis));
    }
    EXPECT_EQ(alleDateien(), vorher);
}

TEST(SyncRegeln, PlatzRechnetMitReserveUndZusagen)
{
    constexpr qint64 mb = 1024 * 1024;
    struct Fall {
        qint64 groesse, frei, vergeben;
        bool passt;
    };
    const Fall faelle[] = {
        {10 * mb, 200 * mb, 0, true},
        {100 * mb, 200 * mb, 0, true}, // exactly the reserve left
        {100 * mb + 1, 200 * mb, 0, false},
        {50 * mb, 200 * mb, 60 * mb, false}, // promised to an upload under way
        {SyncRegeln::maxDateiGroesse + 1, 1LL << 50, 0, false},
        {0, 0, 0, false}, // the disk is already below the reserve
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(!SyncRegeln::platzMangel(f.groesse, f.frei, f.vergeben), f.passt)
            << f.groesse << " " << f.frei << " " << f.vergeben;
}

#ifndef Q_OS_WIN
// A write that fails ends the upload at once: the rest of the body is not read, no part stays,
// and the event names the cause in German.
TEST_F(FeindlicherClientTest, SchreibfehlerBeendetDenEmpfang)
{
    starten("1");
    const QStringList vorher = alleDateien();
    rlimit alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
    const auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit klein = alt;
    klein.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &klein), 0);
    auto s = offen("PUT /datei?pfad=gross.bin HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token
                   + "\r\nContent-Length: 67108864\r\n\r\n");
    qint64 gesendet = 0;
    const QByteArray stueck(64 * 1024, 'g');
    QElapsedTimer uhr;
    uhr.start();
    while (s->state() == QAbstractSocket::ConnectedState && gesendet < 64 * 1024 * 1024 && uhr.elapsed() < 10'000) {
        gesendet += s->write(stueck);
        s->waitForBytesWritten(200);
    }
    const bool gekappt = ereignisMit(QStringLiteral("gross.bin"));
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, altesSignal);
    ASSERT_TRUE(gekappt);
    EXPECT_TRUE(ereignisMit(QStringLiteral(
        "Fehler bei /datei: Die Datei gross.bin lässt sich nicht schreiben: Die Datei ist zu groß für das Dateisystem.")))
        << ereignisse.join(u'\n').toStdString();
    EXPECT_FALSE(ereignisse.join(u'\n').contains(QStringLiteral("Unknown error")));
    EXPECT_LT(gesendet, 64 * 1024 * 1024);
    s->waitForDisconnected(5000);
    EXPECT_NE(s->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(warteBis([&] { return alleDateien() == vorher; }, 3000));
}
#endif

// Seventy sockets that never finish their headers: an honest client still gets through at once,
// and a socket that trickles header bytes is cut after the header limit.
TEST_F(FeindlicherClientTest, VolleSlotsLassenEhrlicheDurch)
{
    starten("1");
    std::vector<std::unique_ptr<QTcpSocket>> tropfen;
    for (int i = 0; i < 70; ++i)
        tropfen.push_back(offen("G"));
    warteBis([] { return false; }, 300);
    for (int versuch = 0; versuch < 3; ++versuch)
        EXPECT_EQ(roh(port, anfrage("GET", "/verzeichnis", token), 5000).status, 200) << versuch;
    const auto verbunden = std::count_if(tropfen.begin(), tropfen.end(),
                                         [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; });
    EXPECT_LE(verbunden, 64);
}

TEST_F(FeindlicherClientTest, KopfzeilenHabenEineFrist)
{
    starten("0.05"); // headers within 0.5 s
    auto s = offen("G");
    const QByteArray rest = "ET /verzeichnis HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token + "\r\n";
    qsizetype i = 0;
    QElapsedTimer uhr;
    uhr.start();
    while (s->state() == QAbstractSocket::ConnectedState && uhr.elapsed() < 10'000) {
        s->write(rest.mid(i++ % rest.size(), 1));
        s->flush();
        warteBis([] { return false; }, 100);
    }
    EXPECT_NE(s->state(), QAbstractSocket::ConnectedState);
    EXPECT_LT(uhr.elapsed(), 5000);
}

TEST_F(FeindlicherClientTest, PfadeUndZeitenJenseitsDerGrenzen)
{
    starten("1");
    const QStringList vorher = alleDateien();
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    QByteArray tief;
    for (int i = 0; i < 16; ++i)
        tief += "o%2F";
    struct Fall {
        QByteArray abfrage;
        int status;
        QString ereignis;
    };
    const Fall faelle[] = {
        {"pfad=" + tief + "x.json", 400, QStringLiteral("Der Pfad liegt tiefer als 16 Ordner.")},
        {"pfad=" + QByteArray(513, 'l'), 400, QStringLiteral("Der Pfad ist länger als 512 Zeichen.")},
        {"pfad=a%0AGer%C3%A4t+gekoppelt..json", 400,
         QStringLiteral("Abgelehnt: a\\nGerät gekoppelt..json: Der Pfad enthält Steuerzeichen.")},
        {"pfad=a.json%00.jpg", 400, QStringLiteral("Abgelehnt: a.json\\x7f.jpg: Der Pfad enthält Steuerzeichen.")},
        {"pfad=a%1B%5B2J.json", 400, QStringLiteral("Abgelehnt: a\\x1b[2J.json: Der Pfad enthält Steuerzeichen.")},
        {"pfad=zukunft.json&geaendert=" + QByteArray::number(jetzt + 2 * 86'400'000), 400,
         QStringLiteral("Abgelehnt: zukunft.json: Die Änderungszeit liegt mehr als einen Tag in der Zukunft")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.abfrage.toStdString());
        EXPECT_EQ(roh(port, anfrage("PUT", "/datei?" + fall.abfrage, token, "x")).status, fall.status);
        EXPECT_TRUE(ereignisMit(fall.ereignis)) << ereignisse.join(u'\n').toStdString();
        EXPECT_EQ(roh(port, anfrage("GET", "/datei?" + fall.abfrage, token)).status, 404);
    }
    EXPECT_EQ(alleDateien(), vorher);
    // No event line is anything but one event.
    for (const QString &e : ereignisse)
        EXPECT_FALSE(e.contains(u'\n') || e.contains(QChar(0x1b))) << e.toStdString();
    EXPECT_EQ(ereignisse.count(QStringLiteral("Gerät gekoppelt.")), 1);

    // Just inside the limits everything passes.
    QByteArray erlaubt;
    for (int i = 0; i < 15; ++i)
        erlaubt += "o%2F";
    EXPECT_EQ(roh(port, anfrage("PUT", "/datei?pfad=" + erlaubt + "x.json", token, "x")).status, 200);
    EXPECT_EQ(
        roh(port, anfrage("PUT", "/datei?pfad=bald.json&geaendert=" + QByteArray::number(jetzt + 3'600'000), token, "x")).status,
        200);
    // A time the file system cannot hold is clamped, so the copy does not travel again and again.
    ASSERT_EQ(roh(port, anfrage("PUT", "/datei?pfad=uralt.json&geaendert=-8640000000000000", token, "x")).status, 200);
    EXPECT_EQ(QFileInfo(ordner.pfad(QStringLiteral("uralt.json"))).lastModified().toMSecsSinceEpoch(), 315'532'800'000);
}

// A tree far deeper than any sync can carry is not walked to its bottom: its files are not listed.
TEST_F(FeindlicherClientTest, TiefeBaeumeBleibenAusDemVerzeichnis)
{
    starten("1");
    QString tief;
    for (int i = 0; i < 60; ++i)
        tief += QStringLiteral("t/");
    ordner.lege(tief + QStringLiteral("x.json"), "x");
    ordner.lege(QStringLiteral("oben.json"), "x");
    const RohAntwort katalog = roh(port, anfrage("GET", "/verzeichnis", token));
    ASSERT_EQ(katalog.status, 200);
    EXPECT_EQ(katalog.koerper.count("\"pfad\""), 1) << katalog.koerper.toStdString();
}

} // namespace
} // namespace ostrel::test
