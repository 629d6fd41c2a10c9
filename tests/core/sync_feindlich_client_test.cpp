// The client against a device that answers in bad faith: redirects, forged tokens, oversized,
// packed or short answers, odd catalogue entries and discovery floods. Every fake listens on
// 127.0.0.1 and answers at once.

#include "qt_ausgabe.h"
#include "sync_netz_hilfe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "sync/sync_client.h"

#include <QDateTime>
#include <QDirIterator>
#include <QNetworkDatagram>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

// The form the client accepts: 32 lowercase hex digits. The bad tokens below are mostly variations
// of it.
const QByteArray gutesToken = "0123456789abcdef0123456789abcdef";

// The token is pasted into the JSON text unescaped, so a caller can smuggle in escapes such as
// \r\n that turn into real control characters only when the client parses the answer.
QByteArray gekoppelt(const QByteArray &token = gutesToken)
{
    return FesteAntworten::antwort(200, R"({"token":")" + token + R"(","geraet":"X","schema":3})");
}

// The path goes in as raw JSON text, as in gekoppelt. The default time lies in the past, so an
// entry is not refused for its time unless a test asks for that.
QByteArray eintrag(const QByteArray &pfad, qint64 groesse, qint64 geaendert = 1'600'000'000'000)
{
    return R"({"pfad":")" + pfad + R"(","groesse":)" + QByteArray::number(groesse) + R"(,"geaendert":)"
        + QByteArray::number(geaendert) + "}";
}

QByteArray verzeichnis(const QByteArrayList &eintraege)
{
    return FesteAntworten::antwort(200, R"({"dateien":[)" + eintraege.join(',') + "]}");
}

// Fixture with a client and its folder but no server: each test brings its own FesteAntworten,
// which returns fixed answers by path and records the requests it got. The time and search
// variables are cleared after each test, because they would otherwise change the next one.
class FeindlichesGeraetTest : public ::testing::Test {
protected:
    void SetUp() override { synchron(Datenordner::basisordner()); }
    void TearDown() override
    {
        qunsetenv("OSTREL_ZEITFAKTOR");
        qunsetenv("OSTREL_SYNC_BROADCAST");
        qunsetenv("OSTREL_SYNC_UDP_PORT");
    }

    // Pairs anew on each call, so the run goes to the given fake even if the client was paired
    // with another before. The fakes do not check the code, so "1" will do. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    SyncBericht abgleichenMit(FesteAntworten &fake)
    {
        EXPECT_EQ(synchron(client.koppeln(fake.geraet(), QStringLiteral("1"))), std::nullopt);
        return synchron(client.abgleichen({}));
    }

    // The test:: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    QStringList alleDateien() const { return test::alleDateien(b.daten()); }

    TestOrdner b;
    SyncClient client;
};

// No request follows a redirect, so the token never reaches the host named in it.
TEST_F(FeindlichesGeraetTest, UmleitungenWerdenNichtVerfolgt)
{
    // The target of the redirects would answer each step properly, so a client that followed one
    // would carry on unnoticed except for the request recorded here.
    FesteAntworten anderswo(
        {{"/koppeln", gekoppelt()}, {"/verzeichnis", verzeichnis({})}, {"/datei", FesteAntworten::antwort(200, "x")}});
    const QByteArray ort = "Location: http://127.0.0.1:" + QByteArray::number(anderswo.port());
    // Extra header lines are handed over complete with their line end.
    FesteAntworten umleiter({{"/koppeln", FesteAntworten::antwort(302, "", ort + "/koppeln\r\n")}});
    EXPECT_EQ(synchron(client.koppeln(umleiter.geraet(), QStringLiteral("1"))),
              QStringLiteral("Das Gerät hat die Kopplung abgelehnt (Fehler 302)."));

    // From here on pairing succeeds, so the client holds a token that it could give away.
    FesteAntworten halb(
        {{"/koppeln", gekoppelt()}, {"/verzeichnis", FesteAntworten::antwort(307, "", ort + "/verzeichnis\r\n")}});
    EXPECT_EQ(abgleichenMit(halb).fehler, QStringLiteral("Verzeichnis nicht lesbar (307)."));

    FesteAntworten datei({{"/koppeln", gekoppelt()},
                          {"/verzeichnis", verzeichnis({eintrag("a.json", 1)})},
                          {"/datei", FesteAntworten::antwort(301, "", ort + "/datei?pfad=a.json\r\n")}});
    // A redirected file costs only that file and leaves a hint, while a redirected catalogue, as
    // above, ends the run with an error.
    const SyncBericht bericht = abgleichenMit(datei);
    EXPECT_EQ(bericht.fehler, std::nullopt);
    EXPECT_TRUE(bericht.empfangen.isEmpty());
    EXPECT_EQ(bericht.hinweise,
              QStringList{QStringLiteral("Übersprungen: a.json: Das andere Gerät leitet an eine andere "
                                         "Adresse weiter (301); dorthin wird nichts geschickt.")});
    EXPECT_TRUE(anderswo.anfragen.isEmpty()) << anderswo.anfragen.join("\n").toStdString();
}

TEST_F(FeindlichesGeraetTest, NurEinTokenInDerAusgegebenenFormGilt)
{
    // In turn: too short, uppercase, 33 digits, a line break followed by a header line, and 32
    // spaces. The token is later sent as a header value, where a line break would start a header
    // of its own. The spaces show that the right length alone is not enough.
    for (const QByteArray token : {QByteArray("abc"), QByteArray("0123456789ABCDEF0123456789ABCDEF"), gutesToken + "0",
                                   gutesToken.left(31) + "\\r\\nx-evil: 1", QByteArray(32, ' ')}) {
        SCOPED_TRACE(token.toStdString());
        FesteAntworten fake({{"/koppeln", gekoppelt(token)}});
        EXPECT_EQ(synchron(client.koppeln(fake.geraet(), QStringLiteral("1"))),
                  QStringLiteral("Die Antwort des anderen Geräts ist ungültig."));
    }
    // An answer beyond any pairing answer's size is not read into memory.
    FesteAntworten riesig(
        {{"/koppeln",
          FesteAntworten::antwort(200, R"({"token":")" + gutesToken + R"(","x":")" + QByteArray(70'000, 'x') + "\"}")}});
    EXPECT_EQ(synchron(client.koppeln(riesig.geraet(), QStringLiteral("1"))),
              QStringLiteral("Die Antwort des anderen Geräts ist ungültig."));
}

// Answers that are not the file the catalogue announced are stored nowhere; the run goes on.
TEST_F(FeindlichesGeraetTest, FalscheDateiantwortenWerdenNichtGespeichert)
{
    struct Fall {
        QByteArray datei;
        QString hinweis;
    };
    // The catalogue announces 5 bytes for each case. The first is refused for its
    // Content-Encoding, whatever its length; "kurz" has 4 bytes, one too few; "viel zu lang" has
    // 12 and is refused as soon as more than 5 have come.
    const Fall faelle[] = {
        {FesteAntworten::antwort(200, QByteArray::fromBase64("H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA=="),
                                 "Content-Encoding: gzip\r\n"),
         QStringLiteral("Übersprungen: a.json: Die Datei kam verpackt an (gzip).")},
        {FesteAntworten::antwort(200, "kurz"), QStringLiteral("Übersprungen: a.json: Es kamen 4 statt 5 Bytes an.")},
        {FesteAntworten::antwort(200, "viel zu lang"),
         QStringLiteral("Übersprungen: a.json: Es kamen mehr als die angekündigten 5 Bytes.")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.hinweis.toStdString());
        FesteAntworten fake(
            {{"/koppeln", gekoppelt()}, {"/verzeichnis", verzeichnis({eintrag("a.json", 5)})}, {"/datei", fall.datei}});
        const SyncBericht bericht = abgleichenMit(fake);
        EXPECT_EQ(bericht.fehler, std::nullopt);
        EXPECT_EQ(bericht.hinweise, QStringList{fall.hinweis});
        // The filter matches parts of names, so a leftover such as a.json.tmp would be found as
        // well.
        EXPECT_TRUE(alleDateien().filter(QStringLiteral("a.json")).isEmpty()) << alleDateien().join(u' ').toStdString();
        // Every request asked for the bytes as they are stored.
        for (const QByteArray &kopf : fake.anfragen)
            EXPECT_TRUE(kopf.toLower().contains("accept-encoding: identity")) << kopf.toStdString();
    }
    // A catalogue that announces more than any data folder holds ends the run before it is read.
    FesteAntworten riesig({{"/koppeln", gekoppelt()},
                           {"/verzeichnis", "HTTP/1.1 200 X\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\n{"}});
    EXPECT_EQ(abgleichenMit(riesig).fehler,
              QStringLiteral("Das andere Gerät hat ein unlesbares Verzeichnis geschickt. Bitte beide Geräte auf dieselbe "
                             "App-Version bringen und erneut abgleichen."));
}

// Entries this device cannot or must not take are skipped with a line each; the others arrive.
TEST_F(FeindlichesGeraetTest, SeltsameEintraegeKostenNurSichSelbst)
{
    // A file where the catalogue entry protokolle/p0.json/x needs a folder. The next line sets up
    // the reverse, a folder where a file should go.
    b.lege(QStringLiteral("protokolle/p0.json"), "hier");
    QDir().mkpath(b.pfad(QStringLiteral("fotos/ordner.jpg")));
    // Two days ahead, clearly beyond the one day that is tolerated, however long the test takes.
    const qint64 morgenUebermorgen = QDateTime::currentMSecsSinceEpoch() + 2 * 86'400'000;
    b.lege(QStringLiteral("uhr_falsch.json"), "lokal");
    {
        QFile f(b.pfad(QStringLiteral("uhr_falsch.json")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::fromMSecsSinceEpoch(morgenUebermorgen, Qt::UTC), QFileDevice::FileModificationTime);
    }
    // Seventeen folders, one more than the 16 allowed.
    QByteArray tief;
    for (int i = 0; i < 17; ++i)
        tief += "t/";
    // Only a.json is acceptable. The \\n in the fifth path reaches the client as a JSON escape and
    // becomes a real line break there.
    FesteAntworten fake({{"/koppeln", gekoppelt()},
                         {"/verzeichnis",
                          verzeichnis({eintrag("a.json", 3), eintrag("fotos/ordner.jpg", 3), eintrag("protokolle/p0.json/x", 3),
                                       eintrag(tief + "x", 3), eintrag("zeile\\nGerät gekoppelt.", 3),
                                       eintrag("zukunft.json", 3, morgenUebermorgen)})},
                         {"/datei", FesteAntworten::antwort(200, "neu")}});
    const SyncBericht bericht = abgleichenMit(fake);
    EXPECT_EQ(bericht.fehler, std::nullopt);
    EXPECT_EQ(bericht.empfangen, QStringList{QStringLiteral("a.json")});
    const QString d = QDir::toNativeSeparators(b.daten());
    // The line break is shown as a written-out \n, so a name cannot forge a second line in the
    // hints. The last hint concerns this device's own file, which is not sent because of its time;
    // it follows zeile and zukunft although it would sort before them, so receiving comes before
    // sending.
    EXPECT_EQ(bericht.hinweise,
              (QStringList{
                  QStringLiteral("Übersprungen: fotos/ordner.jpg: %1/fotos/ordner.jpg ist auf diesem Gerät ein Ordner.").arg(d),
                  QStringLiteral("Übersprungen: protokolle/p0.json/x: Der Ordner %1/protokolle/p0.json lässt sich nicht anlegen.")
                      .arg(d),
                  QStringLiteral("Übersprungen: ") + QString::fromLatin1(tief)
                      + QStringLiteral("x: Der Pfad liegt tiefer als 16 Ordner."),
                  QStringLiteral("Übersprungen: zeile\\nGerät gekoppelt.: Der Pfad enthält Steuerzeichen."),
                  QStringLiteral("Übersprungen: zukunft.json: Die Änderungszeit liegt mehr als einen Tag in der Zukunft; "
                                 "die Uhr des anderen Geräts geht wohl falsch."),
                  QStringLiteral("Übersprungen: uhr_falsch.json: Die Änderungszeit liegt mehr als einen Tag in der Zukunft; "
                                 "die Uhr des anderen Geräts geht wohl falsch.")}));
    // The file that stood in the way of a folder is unchanged.
    EXPECT_EQ(b.lies(QStringLiteral("protokolle/p0.json")), "hier");
    EXPECT_EQ(b.lies(QStringLiteral("a.json")), "neu");
    EXPECT_TRUE(alleDateien().filter(QStringLiteral(".tmp")).isEmpty()) << alleDateien().join(u' ').toStdString();
}

TEST_F(FeindlichesGeraetTest, SucheNimmtNurWasPasst)
{
    qputenv("OSTREL_ZEITFAKTOR", "0.1");
    qputenv("OSTREL_SYNC_BROADCAST", "127.0.0.1");
    QUdpSocket fremd;
    ASSERT_TRUE(fremd.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&fremd, &QUdpSocket::readyRead, [&] {
        while (fremd.hasPendingDatagrams()) {
            const QNetworkDatagram d = fremd.receiveDatagram();
            // Replies to the address and port the question came from, as the client listens there
            // for answers.
            auto antworte = [&](const QByteArray &text) {
                fremd.writeDatagram(text, d.senderAddress(), quint16(d.senderPort()));
            };
            // Ports 0 and 65536 lie just outside the range on both sides; cut to 16 bits, 65536
            // would turn into 0. The name of 65 characters is one over the limit. The checks below
            // do not ask what becomes of these replies, only that no such value shows up in the
            // result.
            antworte("OSTREL-PRUEFBUCH-HIER|Null|0");
            antworte("OSTREL-PRUEFBUCH-HIER|Gross|65536");
            antworte("OSTREL-PRUEFBUCH-HIER|" + QByteArray(65, 'n') + "|1");
            antworte("OSTREL-PRUEFBUCH-HIER|Zeile\nGerät gekoppelt.|2");
            // With the reply before them these make 71 acceptable devices with different names and
            // ports, more than the 64 the search keeps.
            for (int i = 0; i < 70; ++i)
                antworte("OSTREL-PRUEFBUCH-HIER|G" + QByteArray::number(100 + i) + '|' + QByteArray::number(1000 + i));
        }
    });
    qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(fremd.localPort()));
    const std::vector<GefundenesGeraet> gefunden = synchron(client.geraeteSuchen());
    ASSERT_EQ(gefunden.size(), 64u);
    for (const GefundenesGeraet &g : gefunden) {
        EXPECT_GE(g.port, 1);
        EXPECT_LE(g.port, 65535);
        EXPECT_LE(g.name.size(), 64);
        EXPECT_FALSE(g.name.contains(u'\n'));
    }
    // This device is kept with its line break written out. Its name sorts behind all the G names,
    // so it would be missing if the list were cut to 64 only after sorting.
    EXPECT_TRUE(std::any_of(gefunden.begin(), gefunden.end(),
                            [](const GefundenesGeraet &g) { return g.name == QStringLiteral("Zeile\\nGerät gekoppelt."); }));
}

} // namespace
} // namespace ostrel::test
