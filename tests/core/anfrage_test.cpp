/*
 * Sends requests through net::Anfragen to a fake HTTP server and checks how each one ends:
 * answered, timed out, broken off or cancelled. The server is told beforehand how to misbehave for
 * the path "datei", then the request runs until synchron() hands back its result. Limits and
 * progress callback travel in net::Optionen, so a test steers the client there and the server
 * through UpdateServer::Verhalten.
 */
#include "net/anfrage.h"

#include "test_hilfe.h"
#include "update_server.h"

#include <QTimer>

#include <chrono>
#include <memory>

namespace ostrel::test {
namespace {

using namespace std::chrono_literals;
using fake::UpdateServer;

class AnfrageTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no request is sent to a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server.starten()); }

    // The answer must be set before the request starts. The client is local, but synchron()
    // returns first, so it outlives its request.
    net::Antwort hole(UpdateServer::Antwort antwort, net::Optionen optionen)
    {
        server.setze(QStringLiteral("datei"), std::move(antwort));
        net::Anfragen client;
        return synchron(client.get(QUrl(server.url(QStringLiteral("datei"))), std::move(optionen)));
    }

    UpdateServer server;
};

TEST_F(AnfrageTest, ZeitlimitUndAbgerisseneVerbindungBleibenUnterscheidbar)
{
    net::Optionen gesamt;
    gesamt.limits.gesamt = 300ms;
    const net::Antwort stumm = hole({200, "x", UpdateServer::Verhalten::stummVorKopf}, gesamt);
    EXPECT_EQ(stumm.ausgang, net::Ausgang::zeitUeberschritten);
    // Status 0 means that no status line ever arrived.
    EXPECT_EQ(stumm.status, 0);

    net::Optionen stille;
    stille.limits.stille = 300ms;
    const net::Antwort stockt = hole({200, QByteArray(4000, 'a'), UpdateServer::Verhalten::stummNachKopf}, stille);
    EXPECT_EQ(stockt.ausgang, net::Ausgang::zeitUeberschritten);
    // The text tells the silence limit apart from the total limit, since both end as
    // zeitUeberschritten.
    EXPECT_TRUE(stockt.fehler.contains(QStringLiteral("keine Daten mehr"))) << stockt.fehler.toStdString();

    const net::Antwort nieBegonnen = hole({200, "x", UpdateServer::Verhalten::stummVorKopf}, stille);
    EXPECT_EQ(nieBegonnen.ausgang, net::Ausgang::zeitUeberschritten);

    const net::Antwort abgerissen = hole({200, QByteArray(4000, 'a'), UpdateServer::Verhalten::abbruchNachKopf}, gesamt);
    EXPECT_EQ(abgerissen.ausgang, net::Ausgang::netzFehler);
    EXPECT_FALSE(abgerissen.fehler.isEmpty());

    // A 404 still counts as answered: beantwortet() speaks of the transfer, not of success.
    const net::Antwort fehlerStatus = hole({404, "fehlt"}, gesamt);
    EXPECT_TRUE(fehlerStatus.beantwortet());
    EXPECT_EQ(fehlerStatus.status, 404);
    EXPECT_EQ(fehlerStatus.koerper, "fehlt");

    const net::Antwort ohneLaenge = hole({200, "ganz", UpdateServer::Verhalten::ohneLaenge, "text/plain"}, gesamt);
    EXPECT_TRUE(ohneLaenge.beantwortet());
    EXPECT_EQ(ohneLaenge.koerper, "ganz");
    // Header names must be found in whatever letter case they are asked for, as HTTP demands.
    EXPECT_EQ(ohneLaenge.kopf("CONTENT-type"), "text/plain");

    // Refused before anything was sent: still an end, never a wait.
    net::Anfragen client;
    EXPECT_EQ(synchron(client.get(QUrl(QStringLiteral("unbekannt://x/y")), gesamt)).ausgang, net::Ausgang::netzFehler);
}

TEST_F(AnfrageTest, FortschrittNachJedemStueck)
{
    // 3 MiB, or 3,145,728 bytes, leaves room for the body to arrive in several pieces.
    const QByteArray inhalt(3 * 1024 * 1024, 'z');
    std::vector<std::pair<qint64, qint64>> stuecke;
    net::Optionen optionen;
    optionen.limits.gesamt = 60s;
    optionen.fortschritt = [&](qint64 empfangen, qint64 angekuendigt) { stuecke.emplace_back(empfangen, angekuendigt); };
    const net::Antwort antwort = hole({200, inhalt}, optionen);
    ASSERT_TRUE(antwort.beantwortet());
    EXPECT_EQ(antwort.koerper, inhalt);
    ASSERT_FALSE(stuecke.empty());
    EXPECT_EQ(stuecke.back(), std::make_pair(inhalt.size(), inhalt.size()));
    // Strictly growing, so no report may come without new bytes. With a single report there is
    // nothing to compare.
    for (size_t i = 1; i < stuecke.size(); ++i)
        EXPECT_GT(stuecke[i].first, stuecke[i - 1].first);
}

TEST_F(AnfrageTest, DisposeBeendetLaufendeAnfragen)
{
    server.setze(QStringLiteral("datei"), {200, "x", UpdateServer::Verhalten::stummVorKopf});
    const QUrl url(server.url(QStringLiteral("datei")));

    net::Anfragen client;
    // The server stays silent, so the timer has to end the request; it fires while synchron()
    // waits.
    QTimer::singleShot(50ms, [&client] { client.dispose(); });
    EXPECT_EQ(synchron(client.get(url, {})).ausgang, net::Ausgang::abgebrochen);
    // No timer this time: a disposed client must refuse a new request by itself.
    EXPECT_EQ(synchron(client.get(url, {})).ausgang, net::Ausgang::abgebrochen);

    // The client may go while its request runs; the request still ends, without touching it.
    auto vergaenglich = std::make_unique<net::Anfragen>();
    // QCoro tasks start at once, so the request is already under way when the timer destroys its
    // client.
    QCoro::Task<net::Antwort> laufend = vergaenglich->get(url, {});
    QTimer::singleShot(50ms, [&vergaenglich] { vergaenglich.reset(); });
    EXPECT_EQ(synchron(std::move(laufend)).ausgang, net::Ausgang::abgebrochen);
}

} // namespace
} // namespace ostrel::test
