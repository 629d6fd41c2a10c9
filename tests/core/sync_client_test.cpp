/*
 * Runs a SyncClient against a SyncServer in the same process, and against canned or silent fakes
 * on loopback. The fixture starts the server while folder A is the program's data folder and only
 * then creates folder B, so one process plays both devices. A test first pairs with koppeln, then
 * calls abgleichen, whose SyncBericht carries the received and sent paths and an optional error.
 * Ports, the search address and the time limits come in through OSTREL_ environment variables,
 * which must be set before the call that uses them; TearDown clears them for the next test.
 */
#include "qt_ausgabe.h"
#include "sync_netz_hilfe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "sync/sync_client.h"
#include "sync/sync_server.h"

#include <QDateTime>
#include <QDirIterator>
#include <QNetworkDatagram>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace ostrel::test {
namespace {

// Call this after the file's content is written, since a later write would move the time again.
// The ASSERT macros return only from this helper: a failure is recorded, but the calling test
// carries on.
void setzeZeit(const QString &pfad, qint64 ms)
{
    // setFileTime needs an open file, and ReadWrite without Truncate keeps the content that is
    // already there.
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), QFileDevice::FileModificationTime));
}

qint64 zeitVon(const QString &pfad)
{
    return QFileInfo(pfad).lastModified().toMSecsSinceEpoch();
}

// Device A shares its data folder on loopback; the client works on device B's folder.
class SyncAbgleichTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // real numbers are read back through httpPort() and udpPort().
        qputenv("OSTREL_SYNC_HTTP_PORT", "0");
        qputenv("OSTREL_SYNC_UDP_PORT", "0");
        // This has to come before b.emplace(): the server must start while A is still the current
        // data folder, or both ends would work on the same files.
        synchron(server.starten());
        b.emplace(); // from here on the program's data folder is B's
        synchron(Datenordner::basisordner());
    }
    void TearDown() override
    {
        // The server stops first, while both folders still exist; the members are destroyed only
        // after TearDown.
        server.dispose();
        qunsetenv("OSTREL_SYNC_HTTP_PORT");
        qunsetenv("OSTREL_SYNC_UDP_PORT");
        qunsetenv("OSTREL_SYNC_BROADCAST");
        qunsetenv("OSTREL_ZEITFAKTOR");
    }

    // Built on each call because the port is known only once the server has started.
    GefundenesGeraet geraetA() const { return {QStringLiteral("127.0.0.1"), server.httpPort(), QStringLiteral("A")}; }

    // With a list, the progress texts are collected in the order they are reported. The lambda
    // keeps only the pointer, so the list must live until synchron has returned the finished
    // report.
    SyncBericht abgleichen(QStringList *schritte = nullptr)
    {
        auto fortschritt = [schritte](const QString &t) {
            if (schritte)
                *schritte << t;
        };
        return synchron(client.abgleichen(fortschritt));
    }

    TestOrdner a;
    SyncServer server{QHostAddress(QHostAddress::LocalHost)};
    // Optional because creating a TestOrdner redirects the program's data folder, which must wait
    // until the server runs on A.
    std::optional<TestOrdner> b;
    SyncClient client;
};

TEST_F(SyncAbgleichTest, GleichtInBeideRichtungenAbUndBehaeltZeiten)
{
    constexpr qint64 t = 1'700'000'000'000;
    struct Datei {
        const char *pfad;
        // An empty time means the file does not exist on that side.
        std::optional<qint64> zeitA, zeitB;
    };
    // Of these nine files four travel from A to B, three from B to A and two stay as they are. The
    // b_ pair brackets the tolerance of one second: 800 ms apart counts as equal, 1200 ms apart
    // makes A's copy the newer one.
    const Datei dateien[] = {
        {"nur_a.json", t, {}},         {"fotos/x/offen/bild 1.jpg", t + 7, {}}, {"gleich.json", t, t},
        {"neuer_a.json", t + 5000, t}, {"neuer_b.json", t, t + 5000},           {"nur_b.json", {}, t + 3},
        {"ä ö+&=%.json", {}, t},       {"b_800_aelter.json", t + 800, t},       {"b_1200_aelter.json", t + 1200, t},
    };
    for (const Datei &d : dateien) {
        if (d.zeitA) {
            // The prefixes A: and B: show afterwards whose copy survived. They are equally long,
            // so the two versions of a file differ in content and time but not in size.
            a.lege(QString::fromUtf8(d.pfad), QByteArray("A:") + d.pfad);
            setzeZeit(a.pfad(QString::fromUtf8(d.pfad)), *d.zeitA);
        }
        if (d.zeitB) {
            b->lege(QString::fromUtf8(d.pfad), QByteArray("B:") + d.pfad);
            setzeZeit(b->pfad(QString::fromUtf8(d.pfad)), *d.zeitB);
        }
    }
    // Unfinished and lock files stay at home; one lies on each side, so both directions are
    // checked below.
    a.lege(QStringLiteral("halb.json.tmp"), "x");
    b->lege(QStringLiteral("sperre.lock"), "x");

    ASSERT_EQ(synchron(client.koppeln(geraetA(), server.pin())), std::nullopt);
    QStringList schritte;
    const SyncBericht erster = abgleichen(&schritte);
    EXPECT_EQ(erster.fehler, std::nullopt);
    // The lists are compared in order too: the paths come sorted, not in the order of the table
    // above.
    EXPECT_EQ(erster.empfangen,
              (QStringList{QStringLiteral("b_1200_aelter.json"), QStringLiteral("fotos/x/offen/bild 1.jpg"),
                           QStringLiteral("neuer_a.json"), QStringLiteral("nur_a.json")}));
    EXPECT_EQ(erster.gesendet,
              (QStringList{QStringLiteral("neuer_b.json"), QStringLiteral("nur_b.json"), QString::fromUtf8("ä ö+&=%.json")}));
    EXPECT_EQ(erster.zusammenfassung(), QStringLiteral("4 Dateien empfangen, 3 gesendet."));
    EXPECT_EQ(schritte.value(0), QStringLiteral("Verzeichnis wird abgeglichen …"));
    EXPECT_TRUE(schritte.contains(QStringLiteral("Empfange nur_a.json")));
    EXPECT_TRUE(schritte.contains(QStringLiteral("Sende nur_b.json")));

    for (const Datei &d : dateien) {
        const QString pfad = QString::fromUtf8(d.pfad);
        SCOPED_TRACE(d.pfad);
        if (pfad == QLatin1String("b_800_aelter.json") || pfad == QLatin1String("gleich.json")) {
            EXPECT_NE(a.lies(pfad), b->lies(pfad)); // within a second: left alone
            continue;
        }
        EXPECT_EQ(a.lies(pfad), b->lies(pfad));
        // The copy must keep its source's time to the millisecond. If the picture at t + 7 arrived
        // as t, this would fail; if copies took the time of their arrival, they would look newer
        // in the next run and travel back.
        EXPECT_EQ(zeitVon(a.pfad(pfad)), zeitVon(b->pfad(pfad)));
    }
    EXPECT_FALSE(QFileInfo::exists(b->pfad(QStringLiteral("halb.json.tmp"))));
    EXPECT_FALSE(QFileInfo::exists(a.pfad(QStringLiteral("sperre.lock"))));

    // Nothing moves the second time. The pair 800 ms apart is still within the tolerance, and the
    // copied files now have equal times.
    const SyncBericht zweiter = abgleichen();
    EXPECT_EQ(zweiter.gesamt(), 0);
    EXPECT_EQ(zweiter.zusammenfassung(), QStringLiteral("Beide Geräte waren bereits auf demselben Stand."));

    // Deleted here, still there: it comes back, nothing is deleted anywhere.
    ASSERT_TRUE(QFile::remove(b->pfad(QStringLiteral("nur_a.json"))));
    EXPECT_EQ(abgleichen().empfangen, QStringList{QStringLiteral("nur_a.json")});
}

TEST_F(SyncAbgleichTest, KoppelnUndAbgleichenErklaerenJedesScheitern)
{
    // Must stay the first step, as long as no pairing has succeeded.
    EXPECT_EQ(abgleichen().zusammenfassung(), QStringLiteral("Noch kein Gerät gekoppelt."));
    EXPECT_EQ(synchron(client.koppeln(geraetA(), QStringLiteral("0000"))),
              QStringLiteral("Der Code stimmt nicht. Bitte die vier Ziffern vom anderen Gerät ablesen, nach fünf "
                             "Fehlversuchen wird die Freigabe dort automatisch beendet."));
    // Nothing listens on this port, so the connection is refused at once. The silent device at the
    // end of this test gets a different message.
    EXPECT_EQ(synchron(client.koppeln({QStringLiteral("127.0.0.1"), freierTcpPort(), QString()}, QStringLiteral("1234"))),
              QStringLiteral("Keine Verbindung zum Gerät. Sind beide im selben WLAN, und ist der Abgleich dort noch geöffnet?"));

    const QString unverstaendlich = QStringLiteral("Das Gerät hat die Kopplung mit einer unverständlichen Antwort bestätigt. "
                                                   "Bitte beide Geräte auf dieselbe App-Version bringen und erneut koppeln.");
    struct Fall {
        QByteArray antwort;
        QString text;
    };
    // The schema is judged before the token: "t" with schema 2 yields the version message,
    // although "t" is no usable token. A missing schema counts as 1. With schema 3, a token that
    // is missing or a number makes the answer unintelligible, just like a body that is not JSON.
    const Fall faelle[] = {
        {FesteAntworten::antwort(409, R"({"schema":3})"),
         QStringLiteral("Die beiden Geräte haben unterschiedliche App-Versionen mit verschiedenen Datenformaten. Ein Abgleich "
                        "würde den Datenbestand der älteren Seite beschädigen. Bitte zuerst auf beiden Geräten das Update "
                        "installieren, dann erneut abgleichen.")},
        {FesteAntworten::antwort(500, ""), QStringLiteral("Das Gerät hat die Kopplung abgelehnt (Fehler 500).")},
        {FesteAntworten::antwort(200, R"({"token":"t","schema":2})"),
         QStringLiteral(
             "Das andere Gerät hat eine ältere App-Version (Datenschema 2 statt 3). Bitte dort zuerst das Update installieren.")},
        {FesteAntworten::antwort(200, R"({"token":"t"})"),
         QStringLiteral(
             "Das andere Gerät hat eine ältere App-Version (Datenschema 1 statt 3). Bitte dort zuerst das Update installieren.")},
        {FesteAntworten::antwort(200, R"({"schema":3})"), unverstaendlich},
        {FesteAntworten::antwort(200, R"({"token":7,"schema":3})"), unverstaendlich},
        {FesteAntworten::antwort(200, "<html>"), unverstaendlich},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.antwort.toStdString());
        // A new fake for each case, gone at the end of the loop body, so no case can be answered
        // by the one before.
        FesteAntworten fake({{"/koppeln", fall.antwort}});
        EXPECT_EQ(synchron(client.koppeln(fake.geraet(), QStringLiteral("1234"))), fall.text);
    }

    // A device that accepts and then stays silent.
    qputenv("OSTREL_ZEITFAKTOR", "0.02");
    // The system completes connections for a listening socket even though nobody accepts them
    // here, so the client connects and then waits in vain for an answer.
    QTcpServer stumm;
    ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(synchron(client.koppeln({QStringLiteral("127.0.0.1"), stumm.serverPort(), QString()}, QStringLiteral("1"))),
              QStringLiteral("Das Gerät antwortet nicht. Sind beide im selben WLAN?"));
}

TEST_F(SyncAbgleichTest, FremdeVerzeichnisseWerdenVorsichtigGelesen)
{
    // A valid pairing answer, so that each case gets as far as the catalogue.
    const QByteArray gekoppelt =
        FesteAntworten::antwort(200, R"({"token":"0123456789abcdef0123456789abcdef","geraet":"X","schema":3})");
    struct Fall {
        QByteArray verzeichnis;
        QString fehler;
    };
    // In the last case a.json stays inside the folder, but its time is absurdly large and the 5
    // bytes of "BOESE" do not match the announced size of 1, so it is not received either.
    const Fall faelle[] = {
        {FesteAntworten::antwort(401, ""), QStringLiteral("Verzeichnis nicht lesbar (401).")},
        {FesteAntworten::antwort(200, "kein Verzeichnis"),
         QStringLiteral("Das andere Gerät hat ein unlesbares Verzeichnis geschickt. Bitte beide Geräte auf dieselbe App-Version "
                        "bringen und erneut abgleichen.")},
        // Paths that lead out are asked for, but nothing lands outside the data folder.
        {FesteAntworten::antwort(200,
                                 R"({"dateien":[{"pfad":"../x","groesse":1,"geaendert":1},)"
                                 R"({"pfad":"/tmp/ostrel_x","groesse":1,"geaendert":1},)"
                                 R"({"pfad":"a.json","groesse":1,"geaendert":9e18}]})"),
         QString()},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.verzeichnis.toStdString());
        FesteAntworten fake(
            {{"/koppeln", gekoppelt}, {"/verzeichnis", fall.verzeichnis}, {"/datei", FesteAntworten::antwort(200, "BOESE")}});
        ASSERT_EQ(synchron(client.koppeln(fake.geraet(), QStringLiteral("1"))), std::nullopt);
        const SyncBericht bericht = abgleichen();
        // An empty expected text stands for a run without an error.
        EXPECT_EQ(bericht.fehler.value_or(QString()), fall.fehler);
        EXPECT_TRUE(bericht.empfangen.isEmpty());
    }
    // The data folder lies below dokumente(), so "../x" would have ended up here.
    EXPECT_FALSE(QFileInfo::exists(b->dokumente() + QStringLiteral("/x")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ostrel_x")));
}

TEST_F(SyncAbgleichTest, AbbruchMittenImLaufBehaeltDasBisherigeUndWiederholtSich)
{
    for (int i = 0; i < 3; ++i)
        a.lege(QStringLiteral("d%1.json").arg(i), "x");
    ASSERT_EQ(synchron(client.koppeln(geraetA(), server.pin())), std::nullopt);
    // The sharing ends after the first file arrived.
    bool gestoppt = false;
    // The text for d1 is reported before its transfer, so d0 is already complete and d1 meets a
    // closed server. The flag keeps a repeated report from stopping the server twice.
    auto fortschritt = [&](const QString &t) {
        if (t == QLatin1String("Empfange d1.json") && !gestoppt) {
            gestoppt = true;
            server.dispose();
        }
    };
    const SyncBericht bericht = synchron(client.abgleichen(fortschritt));
    EXPECT_EQ(bericht.empfangen, QStringList{QStringLiteral("d0.json")});
    EXPECT_EQ(bericht.zusammenfassung(),
              QStringLiteral("Verbindung unterbrochen. Der Abgleich lässt sich wiederholen, "
                             "bereits übertragene Dateien werden übersprungen."));
    // The server is still gone, but the pairing survived the broken run: the message speaks of the
    // connection, not of a missing pairing.
    EXPECT_EQ(abgleichen().zusammenfassung(),
              QStringLiteral("Verbindung unterbrochen. Der Abgleich lässt sich wiederholen, "
                             "bereits übertragene Dateien werden übersprungen."));
}

TEST_F(SyncAbgleichTest, AbbruchBeimSendenWartetAufDieLaufendenSendungen)
{
    for (int i = 0; i < 4; ++i)
        b->lege(QStringLiteral("d%1.json").arg(i), "x");
    ASSERT_EQ(synchron(client.koppeln(geraetA(), server.pin())), std::nullopt);
    // Stops the receiving side when the third of four files is about to be sent, while earlier
    // uploads may still be under way.
    auto fortschritt = [&](const QString &t) {
        if (t == QLatin1String("Sende d2.json"))
            server.dispose();
    };
    const SyncBericht bericht = synchron(client.abgleichen(fortschritt));
    EXPECT_EQ(bericht.fehler,
              QStringLiteral("Verbindung unterbrochen. Der Abgleich lässt sich wiederholen, "
                             "bereits übertragene Dateien werden übersprungen."));
    // Whatever was reported as sent is complete on the other side.
    EXPECT_LE(bericht.gesendet.size(), 2);
    for (const QString &pfad : bericht.gesendet)
        EXPECT_EQ(a.lies(pfad), "x") << pfad.toStdString();
}

TEST_F(SyncAbgleichTest, SucheFindetDieFreigabe)
{
    // The search waits a tenth of its usual time and asks only loopback instead of the whole
    // network.
    qputenv("OSTREL_ZEITFAKTOR", "0.1");
    qputenv("OSTREL_SYNC_BROADCAST", "127.0.0.1");
    // Replaces the 0 from SetUp with the port the server really got, since the client takes the
    // port to ask from this variable.
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(server.udpPort()));
    const std::vector<GefundenesGeraet> gefunden = synchron(client.geraeteSuchen());
    ASSERT_EQ(gefunden.size(), 1u);
    EXPECT_EQ(gefunden[0].adresse, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(gefunden[0].port, server.httpPort());
    EXPECT_TRUE(gefunden[0].name.startsWith(QSysInfo::machineHostName() + u'-'));

    // Replies as a foreign device might send them.
    QUdpSocket fremd;
    ASSERT_TRUE(fremd.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&fremd, &QUdpSocket::readyRead, [&] {
        // Read until nothing is pending: readyRead is not raised anew for datagrams that are left
        // waiting.
        while (fremd.hasPendingDatagrams()) {
            const QNetworkDatagram d = fremd.receiveDatagram();
            // Two of the four replies count. "nur zwei" lacks the third field, and HIERX is not
            // the expected keyword.
            for (const QByteArray text : {"OSTREL-PRUEFBUCH-HIER|Tablet|abc", "OSTREL-PRUEFBUCH-HIER|nur zwei",
                                          "OSTREL-PRUEFBUCH-HIER|Anders|9", "OSTREL-PRUEFBUCH-HIERX|Y|1"})
                fremd.writeDatagram(text, d.senderAddress(), quint16(d.senderPort()));
        }
    });
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(fremd.localPort()));
    const std::vector<GefundenesGeraet> fremde = synchron(client.geraeteSuchen());
    // Tablet was sent first but comes second, as the result is sorted by name. Its port "abc" is
    // not a number, so the default 47653 takes its place.
    ASSERT_EQ(fremde.size(), 2u);
    EXPECT_EQ(fremde[0].name, QStringLiteral("Anders"));
    EXPECT_EQ(fremde[0].port, 9);
    EXPECT_EQ(fremde[1].name, QStringLiteral("Tablet"));
    EXPECT_EQ(fremde[1].port, 47653);

    // Nobody listens on this port; silence gives an empty list, not an error.
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(freierUdpPort()));
    EXPECT_TRUE(synchron(client.geraeteSuchen()).empty());
}

} // namespace
} // namespace ostrel::test
