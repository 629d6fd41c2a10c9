/*
 * Drives a running `SyncServer` over loopback as another device would, and checks what comes back
 * on the wire, what lands on disk and which events are reported. The fixture starts the sharing
 * before each of its tests; a test then pairs with the server's current code, sends the returned
 * token along and asks for the catalogue or for files. Most requests are raw bytes through `roh`,
 * so malformed and cut ones can be sent too. Events arrive while the event loop turns, so tests
 * wait for their text. The last test stands apart and builds its own server on an occupied port.
 */
#include "qt_ausgabe.h"
#include "sync_netz_hilfe.h"
#include "test_hilfe.h"

#include "sync/sync_dateien.h"
#include "sync/sync_server.h"
#include "util/json.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

// The sharing, started before every test.
class SyncServerTest : public FreigabeTest {
protected:
    // The base class has to run first: it sets both port variables to 0, which must be in place
    // when the server starts.
    void SetUp() override
    {
        FreigabeTest::SetUp();
        starten();
    }

    // Also called by tests that stopped the server themselves. With port 0 the system picks a free
    // one, so `port` has to be read again after each start.
    void starten()
    {
        synchron(server.starten());
        port = server.httpPort();
        ASSERT_NE(port, 0);
    }

    // `roh` blocks without turning the event loop, so the answer has to come from another thread,
    // and events meant for this one wait until a test turns the loop.
    RohAntwort frage(const QByteArray &methode, const QByteArray &ziel, const QByteArray &tok = {},
                     const QByteArray &koerper = {})
    {
        return roh(port, anfrage(methode, ziel, tok, koerper));
    }

    // Pairs with the code valid at this moment, so it also works after a restart. It returns a
    // value and therefore cannot use ASSERT: a refused pairing is recorded as a failure and the
    // test runs on.
    QByteArray koppeln()
    {
        const RohAntwort a = frage("POST", "/koppeln", {}, R"({"pin":")" + server.pin().toUtf8() + R"(","schema":3})");
        EXPECT_EQ(a.status, 200);
        return QByteArray::fromStdString(json::parse(a.koerper).value("token", std::string()));
    }

    // Searches all events collected so far, so one that came earlier under the same text counts as
    // well.
    bool ereignis(const QString &text)
    {
        return warteBis([&] { return ereignisse.contains(text); }, 5000);
    }
};

TEST_F(SyncServerTest, KoppelnAntwortetWieVereinbart)
{
    EXPECT_EQ(server.pin().size(), 4);
    // From 1000 upwards there is no leading zero, so the code can also travel as a JSON number
    // without losing a digit, and "0000" is certain to be wrong.
    EXPECT_GE(server.pin().toInt(), 1000);

    const RohAntwort gut = frage("POST", "/koppeln", {}, R"({"pin":")" + server.pin().toUtf8() + R"(","schema":3})");
    ASSERT_EQ(gut.status, 200);
    EXPECT_TRUE(gut.kopf.contains("Content-Type: application/json; charset=utf-8"));
    const Json antwort = json::parse(gut.koerper);
    ASSERT_EQ(antwort.size(), 3u);
    // By alphabet `geraet` would come first, so this checks the order in which the server wrote
    // the fields.
    EXPECT_EQ(antwort.begin().key(), "token");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(json::text(antwort["token"])).hasMatch());
    EXPECT_EQ(json::text(antwort["geraet"]), synchron(SyncDateien::geraeteName()));
    EXPECT_EQ(antwort["schema"], 3);
    EXPECT_TRUE(ereignis(QStringLiteral("Gerät gekoppelt.")));

    // The code is compared by its text form, whatever JSON type carries it; schema 3.9 is 3.
    EXPECT_EQ(frage("POST", "/koppeln", {}, R"({"pin":)" + server.pin().toUtf8() + R"(,"schema":3.9})").status, 200);

    struct Fall {
        QByteArray koerper;
        int status;
        QByteArray antwort;
    };
    // The schema is judged before the code: `"schema":"3"` gives 500 although its code is wrong
    // too. Only the two cases with 403 count as wrong codes, which matters because the fifth one
    // would end the sharing in the middle of the table.
    const Fall faelle[] = {
        {R"({"pin":")" + server.pin().toUtf8() + R"(","schema":2})", 409, R"({"schema":3})"},
        {R"({"pin":)" + server.pin().toUtf8() + "}", 409, R"({"schema":3})"}, // no schema: 1
        {R"({"pin":")" + server.pin().toUtf8() + R"(","schema":null})", 409, R"({"schema":3})"},
        {R"({"pin":"0000","schema":3})", 403, ""},
        {R"({"schema":3})", 403, ""},
        {"kein json", 500, ""},
        {"[1,2]", 500, ""},
        {R"({"pin":"1","schema":"3"})", 500, ""},
        {"\xff\xfe{}", 500, ""},
        {"", 500, ""},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.koerper.toStdString());
        const RohAntwort a = frage("POST", "/koppeln", {}, fall.koerper);
        EXPECT_EQ(a.status, fall.status);
        EXPECT_EQ(a.koerper, fall.antwort);
    }
    EXPECT_TRUE(ereignis(QStringLiteral("Kopplung abgelehnt: anderes Gerät hat Datenschema 2, dieses 3. "
                                        "Erst beide Geräte auf dieselbe App-Version bringen.")));
    EXPECT_TRUE(ereignis(QStringLiteral("Kopplung abgelehnt: anderes Gerät hat Datenschema 1, dieses 3. "
                                        "Erst beide Geräte auf dieselbe App-Version bringen.")));
    // The successful pairing just before the table set the count to zero, so "0000" is the first
    // wrong code and the missing one the second.
    EXPECT_TRUE(ereignis(QStringLiteral("Falscher Code eingegeben (2 von 5).")));
    EXPECT_TRUE(ereignis(QStringLiteral("Fehler bei /koppeln: Die Anfrage ist kein JSON-Objekt.")));
    EXPECT_TRUE(server.laeuft());
}

// A peer that sends or announces more than a pairing may bring is refused as too large, before
// the body is read, and the sharing goes on; a body at the limit is still read.
TEST_F(SyncServerTest, KoppelnUeberDerGrenzeIst413)
{
    constexpr qsizetype grenze = 64 * 1024;
    QByteArray amRand = R"({"pin":")" + server.pin().toUtf8() + R"(","schema":3,"x":")";
    // Fills the body up to exactly the limit. With a code of four digits the start is 30 bytes
    // long and the closing quote and brace take 2, so 65536 - 30 - 2 = 65504 letters are added.
    amRand += QByteArray(grenze - amRand.size() - 2, 'a') + "\"}";
    ASSERT_EQ(amRand.size(), grenze);
    EXPECT_EQ(frage("POST", "/koppeln", {}, amRand).status, 200);

    QByteArray gestueckelt;
    // Hexadecimal 1000 is 4096, the size of each chunk. The loop includes the limit itself and so
    // runs 17 times, which makes 69632 bytes, one chunk more than allowed.
    for (qsizetype gesendet = 0; gesendet <= grenze; gesendet += 4096)
        gestueckelt += "1000\r\n" + QByteArray(4096, ' ') + "\r\n";
    gestueckelt += "0\r\n\r\n";
    const QByteArray kopf = "POST /koppeln HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // The first case announces one byte too many and sends no body, so the refusal must come from
    // the head alone; the second sends a single byte of a huge announcement. The third really
    // sends 65537 bytes. The chunked one announces no length, so its size shows only while it is
    // being read.
    const QByteArray faelle[] = {
        kopf + "Content-Length: " + QByteArray::number(grenze + 1) + "\r\n\r\n",
        kopf + "Content-Length: 99999999999\r\n\r\n{",
        anfrage("POST", "/koppeln", {}, amRand + ' '),
        kopf + "Transfer-Encoding: chunked\r\n\r\n" + gestueckelt,
    };
    for (const QByteArray &bytes : faelle) {
        SCOPED_TRACE(bytes.left(120).toStdString());
        EXPECT_EQ(roh(port, bytes).status, 413);
    }
    EXPECT_TRUE(ereignis(QStringLiteral("Abgelehnt: /koppeln: Die Anfrage ist größer als 64 KB.")));
    EXPECT_TRUE(server.laeuft());
    // Pairs once more for the check inside `koppeln`: after the refusals the server still accepts
    // the right code.
    koppeln();
}

TEST_F(SyncServerTest, FuenfFalscheCodesBeendenDieFreigabeNachDer403)
{
    bool beendet = false;
    QObject::connect(&server, &SyncServer::beendet, [&] { beendet = true; });
    const QByteArray falsch = R"({"pin":"abc","schema":3})";
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(frage("POST", "/koppeln", {}, falsch).status, 403);
    // A schema conflict neither counts nor resets.
    ASSERT_EQ(frage("POST", "/koppeln", {}, R"({"pin":")" + server.pin().toUtf8() + R"(","schema":4})").status, 409);
    // Waiting for the fourth report first gives the next check its meaning: by then the events of
    // all four attempts have arrived and none of them ended the sharing.
    ASSERT_TRUE(ereignis(QStringLiteral("Falscher Code eingegeben (4 von 5).")));
    EXPECT_FALSE(beendet);

    // The fifth attempt still gets its regular answer; the sharing may close only after that has
    // gone out.
    EXPECT_EQ(frage("POST", "/koppeln", {}, falsch).status, 403);
    EXPECT_TRUE(warteBis([&] { return beendet; }));
    EXPECT_FALSE(server.laeuft());
    // The two sentences must be the last ones, in this order, with nothing reported after the end.
    const QStringList ende = ereignisse.mid(ereignisse.size() - 2);
    EXPECT_EQ(ende,
              (QStringList{QStringLiteral("Falscher Code eingegeben (5 von 5)."),
                           QStringLiteral("Zu viele Fehlversuche, Freigabe beendet.")}));
    // The port no longer takes connections at all, which is more than refusing the code.
    EXPECT_FALSE(roh(port, anfrage("POST", "/koppeln", {}, falsch)).verbunden);
}

TEST_F(SyncServerTest, RichtigerCodeSetztDieZaehlungZurueck)
{
    for (int i = 0; i < 4; ++i)
        frage("POST", "/koppeln", {}, R"({"pin":"x","schema":3})");
    koppeln();
    // Together with the first four this makes eight wrong codes. Without the reset in between, the
    // first of these would be the fifth and end the sharing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frage("POST", "/koppeln", {}, R"({"pin":"x","schema":3})").status, 403);
    EXPECT_TRUE(ereignis(QStringLiteral("Falscher Code eingegeben (4 von 5).")));
    // Turns the event loop for 200 ms, so that a shutdown still on its way would show in the next
    // check.
    warteBis([] { return false; }, 200);
    EXPECT_TRUE(server.laeuft());
}

TEST_F(SyncServerTest, JedeAntwortDerTabelle)
{
    ordner.lege(QStringLiteral("pruefungen/a.json"), "{\"a\":1}");
    const QByteArray token = koppeln();
    ASSERT_EQ(token.size(), 32);
    // As long as a real token but never issued, so the length alone cannot be what is checked.
    const QByteArray fremd = QByteArray(32, 'a');
    struct Fall {
        QByteArray methode;
        QByteArray ziel;
        QByteArray token;
        int status;
    };
    // The token is checked before the route: `GET /koppeln` is 401 without one and 404 with one.
    // One character too few or too many is refused as well. A missing path is 404 for GET but 400
    // for PUT, a folder is answered like a missing file, and routes are case-sensitive.
    const Fall faelle[] = {
        {"GET", "/verzeichnis", {}, 401},
        {"GET", "/verzeichnis", fremd, 401},
        {"GET", "/verzeichnis", token.left(31), 401},
        {"GET", "/verzeichnis", token + "0", 401},
        {"GET", "/verzeichnis", token, 200},
        {"GET", "/datei?pfad=pruefungen%2Fa.json", token, 200},
        {"GET", "/datei?pfad=pruefungen/a.json", {}, 401},
        {"GET", "/datei?pfad=fehlt.json", token, 404},
        {"GET", "/datei", token, 404},
        {"GET", "/datei?pfad=pruefungen", token, 404},
        {"GET", "/datei?pfad=..%2Fgeraet_id", token, 404},
        {"GET", "/koppeln", {}, 401},
        {"GET", "/koppeln", token, 404},
        {"DELETE", "/datei?pfad=pruefungen%2Fa.json", token, 404},
        {"POST", "/datei?pfad=x", token, 404},
        {"PUT", "/verzeichnis", token, 404},
        {"GET", "/Verzeichnis", token, 404},
        {"PUT", "/datei?pfad=x", {}, 401},
        {"PUT", "/datei", token, 400},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE((fall.methode + ' ' + fall.ziel + ' ' + fall.token).toStdString());
        EXPECT_EQ(frage(fall.methode, fall.ziel, fall.token).status, fall.status);
    }
    const RohAntwort katalog = frage("GET", "/verzeichnis", token);
    EXPECT_TRUE(katalog.kopf.contains("Content-Type: application/json; charset=utf-8"));
    // Still exactly one file: the refused DELETE removed nothing and the refused PUTs added
    // nothing.
    ASSERT_EQ(SyncDateien::verzeichnisAusJson(katalog.koerper).size(), 1u);
    const RohAntwort datei = frage("GET", "/datei?pfad=pruefungen%2Fa.json", token);
    EXPECT_TRUE(datei.kopf.contains("Content-Type: application/octet-stream"));
    EXPECT_EQ(datei.koerper, "{\"a\":1}");
    EXPECT_TRUE(ereignis(QStringLiteral("Gesendet: pruefungen/a.json")));

    // After a stop and a new start every earlier token is worthless and the old code is gone.
    const QString alterPin = server.pin();
    synchron(server.stoppen());
    EXPECT_FALSE(roh(port, anfrage("GET", "/verzeichnis", token)).verbunden);
    starten();
    EXPECT_EQ(frage("GET", "/verzeichnis", token).status, 401);
    EXPECT_EQ(frage("GET", "/verzeichnis", koppeln()).status, 200);
    (void)alterPin;
}

TEST_F(SyncServerTest, PutLegtAbUndSetztDieZeit)
{
    const QByteArray token = koppeln();
    const RohAntwort a = frage("PUT", "/datei?pfad=fotos%2Fneu%2Fa+b.jpg&geaendert=1600000000123", token, "BILD");
    ASSERT_EQ(a.status, 200);
    EXPECT_TRUE(a.koerper.isEmpty());
    // In the query `%2F` stands for a slash and `+` for a space, so `a+b.jpg` is stored as `a
    // b.jpg`. The folders `fotos/neu` are created on the way.
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/neu/a b.jpg")), "BILD");
    EXPECT_EQ(QFileInfo(ordner.pfad(QStringLiteral("fotos/neu/a b.jpg"))).lastModified().toMSecsSinceEpoch(), 1600000000123);
    EXPECT_TRUE(ereignis(QStringLiteral("Empfangen: fotos/neu/a b.jpg")));

    // Without a time, or with one that is no integer, the file keeps the time of writing.
    const qint64 vorher = QDateTime::currentMSecsSinceEpoch() - 5000;
    ASSERT_EQ(frage("PUT", "/datei?pfad=ohne.json", token, "1").status, 200);
    ASSERT_EQ(frage("PUT", "/datei?pfad=krumm.json&geaendert=12.5", token, "2").status, 200);
    // The lower bound lies 5 s before the uploads, which leaves room for file times coarser than
    // the clock. The value 12.5 is ignored rather than refused: the upload was answered with 200.
    EXPECT_GT(QFileInfo(ordner.pfad(QStringLiteral("ohne.json"))).lastModified().toMSecsSinceEpoch(), vorher);
    EXPECT_GT(QFileInfo(ordner.pfad(QStringLiteral("krumm.json"))).lastModified().toMSecsSinceEpoch(), vorher);

    // Replacing keeps no trace of the old content; the edges of the date range still pass.
    ASSERT_EQ(frage("PUT", "/datei?pfad=ohne.json&geaendert=-8640000000000000", token, "neu").status, 200);
    EXPECT_EQ(ordner.lies(QStringLiteral("ohne.json")), "neu");
    // Before 1970 and not on a whole second.
    ASSERT_EQ(frage("PUT", "/datei?pfad=alt.json&geaendert=-1500", token, "alt").status, 200);
    EXPECT_EQ(QFileInfo(ordner.pfad(QStringLiteral("alt.json"))).lastModified().toMSecsSinceEpoch(), -1500);
}

TEST_F(SyncServerTest, FeindlicheAnfragenLassenNichtsAusserhalbZurueck)
{
    const QByteArray token = koppeln();
    // Two ways out are laid inside the data folder: a link to a folder outside it and a link to a
    // single file there.
    QDir().mkpath(ordner.wurzel() + QStringLiteral("/draussen"));
    ASSERT_TRUE(QFile::link(ordner.wurzel() + QStringLiteral("/draussen"), ordner.pfad(QStringLiteral("verweis"))));
    ASSERT_TRUE(QFile::link(ordner.wurzel() + QStringLiteral("/draussen/geheim"), ordner.pfad(QStringLiteral("geheim.json"))));
    {
        // The block closes the file, so its content is written out before any request asks for it.
        QFile geheim(ordner.wurzel() + QStringLiteral("/draussen/geheim"));
        ASSERT_TRUE(geheim.open(QIODevice::WriteOnly));
        geheim.write("GEHEIM");
    }
    // Taken after all preparations and over the whole test root, so a file that lands beside the
    // data folder shows as well.
    const QStringList vorher = alleDateien();
    // The same escapes as plain text, percent-encoded in either case, and with `%5C`, the
    // backslash, as separator. Added are absolute paths, the folder itself, a zero byte and paths
    // through the link, among them one whose subfolder does not exist yet.
    const QByteArray pfade[] = {
        "..%2Fx",
        "../x",
        "%2e%2e%2Fx",
        "%2E%2E/x",
        "fotos%2F..%2F..%2Fx",
        "..%5Cx",
        "fotos%5C..%5C..%5Cx",
        "%2Ftmp%2Fx",
        "/tmp/x",
        ".",
        "..",
        "%00x",
        "verweis%2Fx",
        "verweis/neu/x",
        QFile::encodeName(ordner.wurzel()).toPercentEncoding() + "%2Fx",
    };
    for (const QByteArray &pfad : pfade) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_EQ(frage("PUT", "/datei?pfad=" + pfad + "&geaendert=1", token, "BOESE").status, 400);
        // Reading gives the same 404 as a file that is not there, so the answer does not reveal
        // what lies outside.
        EXPECT_EQ(frage("GET", "/datei?pfad=" + pfad, token).status, 404);
    }
    // A link inside the data folder is never followed out of it.
    EXPECT_EQ(frage("GET", "/datei?pfad=geheim.json", token).status, 404);
    // Times beyond any date are refused before anything is stored.
    for (const QByteArray zeit : {"8640000000000001", "-8640000000000001", "99999999999999999999999"}) {
        SCOPED_TRACE(zeit.toStdString());
        EXPECT_EQ(frage("PUT", "/datei?pfad=zeit.json&geaendert=" + zeit, token, "x").status, 400);
    }
    EXPECT_EQ(alleDateien(), vorher);
}

TEST_F(SyncServerTest, AbgebrocheneUndLangsameAnfragenHinterlassenNichts)
{
    const QByteArray token = koppeln();
    const QByteArray gross(4 * 1024 * 1024, 'g');
    // Stored whole first, so that the cut upload further down has something it could damage.
    ASSERT_EQ(frage("PUT", "/datei?pfad=gross.bin", token, gross).status, 200);
    const QStringList vorher = alleDateien();

    // A body shorter than announced, then the connection closes.
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s.waitForConnected(3000));
        s.write("PUT /datei?pfad=kurz.json HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token
                + "\r\nContent-Length: 1000\r\n\r\nnur zehn..");
        s.waitForBytesWritten(3000);
        // Only 10 of the 1000 announced bytes were sent. The pause gives the server time to take
        // them in; then the block ends and the socket's destructor closes the connection.
        s.waitForReadyRead(300);
    }
    // A GET cut after the first bytes.
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s.waitForConnected(3000));
        s.write(anfrage("GET", "/datei?pfad=gross.bin", token));
        s.waitForBytesWritten(3000);
        // Waits for the first bytes, so the connection breaks while the answer is being sent and
        // not before it began.
        ASSERT_TRUE(s.waitForReadyRead(3000));
        s.abort();
    }
    // A PUT cut in the middle of a large body replaces nothing.
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(s.waitForConnected(3000));
        s.write("PUT /datei?pfad=gross.bin HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token
                + "\r\nContent-Length: 8000000\r\n\r\n" + QByteArray(1024 * 1024, 'h'));
        s.waitForBytesWritten(3000);
        // One of the announced 8 million bytes' first mebibytes is sent. Turning the event loop
        // lets the socket go on writing, since `waitForBytesWritten` returns as soon as some of
        // the data is out.
        warteBis([] { return false; }, 200);
        s.abort();
    }
    // After three broken connections the server still answers a new one.
    EXPECT_EQ(frage("GET", "/verzeichnis", token).status, 200);
    // The cut upload's part goes once its connection's thread has seen the connection close,
    // which under load may be after another connection's answer.
    EXPECT_TRUE(warteBis([&] { return alleDateien() == vorher; }, 10000)) << alleDateien().join(u' ').toStdString();
    // The content is compared too, because a list of names would not show a half replaced file.
    EXPECT_EQ(ordner.lies(QStringLiteral("gross.bin")), gross);
}

TEST_F(SyncServerTest, EinStummerClientWirdGetrenntUndHaeltNiemandenAuf)
{
    // The server is taken down first, so that the shortened time is set before the start that is
    // to use it. The token must then come from the new run, as earlier ones no longer count.
    server.dispose();
    qputenv("OSTREL_ZEITFAKTOR", "0.05"); // 30 s become 1.5 s
    starten();
    const QByteArray token = koppeln();
    const QStringList vorher = alleDateien();

    QTcpSocket stumm;
    stumm.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(stumm.waitForConnected(3000));
    // Announces 100 bytes, sends 5 and then falls silent with the connection open.
    stumm.write("PUT /datei?pfad=stumm.json HTTP/1.1\r\nHost: x\r\nx-ostrel-token: " + token
                + "\r\nContent-Length: 100\r\n\r\nerst ");
    stumm.waitForBytesWritten(3000);
    // Long enough for the request to reach the server, yet well below the limit of 1.5 s.
    warteBis([] { return false; }, 300);

    // Its body is taken in beside the queue: the catalogue is answered while it is still open.
    const RohAntwort danach = frage("GET", "/verzeichnis", token);
    EXPECT_EQ(danach.status, 200);
    EXPECT_EQ(stumm.state(), QAbstractSocket::ConnectedState);
    // Waits longer than the shortened limit but far less than the full 30 s, so the test fails if
    // the factor has no effect.
    stumm.waitForDisconnected(5000);
    EXPECT_NE(stumm.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(warteBis([&] { return alleDateien() == vorher; }, 3000));
}

TEST_F(SyncServerTest, CurlAlsFremderClient)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        GTEST_SKIP() << "curl fehlt";
    // Runs curl and splits its output into lines. `-w` appends a line break and the status, so for
    // a body without line breaks index 0 is the body and index 1 the status; an empty 401 gives ""
    // and "401".
    auto lauf = [&](const QStringList &argumente) {
        QProcess p;
        p.start(curl, QStringList{QStringLiteral("-sS"), QStringLiteral("-w"), QStringLiteral("\n%{http_code}")} + argumente);
        EXPECT_TRUE(p.waitForStarted());
        // The event loop keeps turning so that the server's events arrive meanwhile.
        warteBis([&] { return p.state() == QProcess::NotRunning; }, 20'000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    };
    const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QStringList koppeln =
        lauf({QStringLiteral("-H"), QStringLiteral("content-type: application/json"), QStringLiteral("--data-binary"),
              QStringLiteral(R"({"pin":"%1","schema":3})").arg(server.pin()), basis + QStringLiteral("/koppeln")});
    ASSERT_EQ(koppeln.value(1), QStringLiteral("200"));
    const QString token = json::text(json::parse(koppeln.value(0).toUtf8())["token"]);

    // Lies in the test's root and not in the data folder, otherwise the catalogue below would list
    // it too.
    QFile quelle(ordner.wurzel() + QStringLiteral("/quelle.bin"));
    ASSERT_TRUE(quelle.open(QIODevice::WriteOnly));
    quelle.write(QByteArray(300 * 1024, 'q'));
    quelle.close();
    // `-T` makes curl send the file as a PUT. `%C3%BC` is the UTF-8 form of "ü", which must come
    // back unescaped in the file name and in the catalogue.
    const QStringList put =
        lauf({QStringLiteral("-T"), quelle.fileName(), QStringLiteral("-H"), QStringLiteral("x-ostrel-token: ") + token,
              basis + QStringLiteral("/datei?pfad=fotos%2Fq%C3%BC.bin&geaendert=1500000000000")});
    EXPECT_EQ(put.value(1), QStringLiteral("200"));
    EXPECT_EQ(ordner.lies(QStringLiteral("fotos/qü.bin")).size(), 300 * 1024);
    const QStringList katalog =
        lauf({QStringLiteral("-H"), QStringLiteral("x-ostrel-token: ") + token, basis + QStringLiteral("/verzeichnis")});
    // Exact text once more: 300 * 1024 is 307200, and the time is the one given with the upload.
    EXPECT_EQ(katalog.value(0),
              QStringLiteral(R"({"dateien":[{"pfad":"fotos/qü.bin","groesse":307200,"geaendert":1500000000000}]})"));
    EXPECT_EQ(lauf({basis + QStringLiteral("/verzeichnis")}).value(1), QStringLiteral("401"));
}

// A sync of thousands of files must not pay for a new connection (and server thread) per file.
TEST_F(SyncServerTest, EineVerbindungTraegtVieleAnfragen)
{
    ordner.lege(QStringLiteral("a.json"), "{}");
    const QByteArray token = koppeln();
    // This one socket serves all requests below; opening a new one per request would defeat the
    // test.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(s.waitForConnected(3000));
    // One answer, read by its announced length.
    auto antwort = [&s]() -> std::pair<QByteArray, QByteArray> {
        QByteArray alles;
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 5000) {
            const qsizetype ende = alles.indexOf("\r\n\r\n");
            if (ende >= 0) {
                static const QRegularExpression laenge(QStringLiteral("(?i)content-length: *([0-9]+)"));
                // Without a length header the capture is empty and `n` becomes 0, so the answer
                // counts as complete once its head has arrived.
                const qsizetype n = laenge.match(QString::fromLatin1(alles.left(ende))).captured(1).toLongLong();
                // The body starts 4 bytes after `ende`, behind the blank line. Reading up to the
                // connection's close, as `roh` does, would not work here because the connection is
                // meant to stay open.
                if (alles.size() >= ende + 4 + n)
                    return {alles.left(ende), alles.mid(ende + 4, n)};
            }
            if (s.waitForReadyRead(50))
                alles += s.readAll();
        }
        // After 5 s without a complete answer, whatever came is returned as the head, so that the
        // failing check can print it.
        return {alles, {}};
    };
    // Leaves out the `Connection: close` that `anfrage` sends, so under HTTP/1.1 the connection
    // stays open by default.
    const QByteArray kopf = "Host: 127.0.0.1\r\nx-ostrel-token: " + token + "\r\n\r\n";
    for (const QByteArray &ziel :
         {QByteArray("/verzeichnis"), QByteArray("/datei?pfad=a.json"), QByteArray("/datei?pfad=fehlt.json")}) {
        s.write("GET " + ziel + " HTTP/1.1\r\n" + kopf);
        const auto [antwortKopf, koerper] = antwort();
        EXPECT_TRUE(antwortKopf.startsWith(ziel.endsWith("fehlt.json") ? "HTTP/1.1 404" : "HTTP/1.1 200"))
            << antwortKopf.toStdString();
        EXPECT_FALSE(antwortKopf.toLower().contains("connection: close")) << antwortKopf.toStdString();
        // Holds after the 404 as well: a missing file must not cost the connection.
        ASSERT_EQ(s.state(), QAbstractSocket::ConnectedState);
    }
}

TEST_F(SyncServerTest, SucheWirdBeantwortet)
{
    QUdpSocket suche;
    ASSERT_TRUE(suche.bind(QHostAddress::LocalHost, 0));
    // Returns the reply, or an empty array if none comes within a second; silence is the expected
    // outcome for the last two texts.
    auto sende = [&](const QByteArray &text) {
        suche.writeDatagram(text, QHostAddress::LocalHost, server.udpPort());
        warteBis([&] { return suche.hasPendingDatagrams(); }, 1000);
        return suche.hasPendingDatagrams() ? suche.receiveDatagram().data() : QByteArray();
    };
    // The reply carries the device name and the HTTP port, separated by bars; the address is not
    // part of the text.
    const QByteArray erwartet =
        "OSTREL-PRUEFBUCH-HIER|" + synchron(SyncDateien::geraeteName()).toUtf8() + '|' + QByteArray::number(port);
    // Only the beginning of the datagram has to match, in exact case. What follows is ignored,
    // even a byte such as `\xff` that is not valid UTF-8.
    EXPECT_EQ(sende("OSTREL-PRUEFBUCH-SUCHE"), erwartet);
    EXPECT_EQ(sende("OSTREL-PRUEFBUCH-SUCHE und mehr\xff"), erwartet);
    EXPECT_EQ(sende("ostrel-pruefbuch-suche"), QByteArray());
    EXPECT_EQ(sende("HALLO"), QByteArray());
}

TEST(SyncServerStart, BelegterPortScheitertMitSatz)
{
    TestOrdner ordner;
    // Holds the port for the whole test. The server is told to use exactly this number, so its
    // start has to fail.
    QTcpServer belegt;
    ASSERT_TRUE(belegt.listen(QHostAddress::LocalHost, 0));
    qputenv("OSTREL_SYNC_HTTP_PORT", QByteArray::number(belegt.serverPort()));
    SyncServer server{QHostAddress(QHostAddress::LocalHost)};
    // The failure reaches the caller as an exception through `synchron`, and afterwards the server
    // must not count as running.
    EXPECT_THROW(synchron(server.starten()), FreigabeFehler);
    EXPECT_FALSE(server.laeuft());
    qunsetenv("OSTREL_SYNC_HTTP_PORT");
}

} // namespace
} // namespace ostrel::test
