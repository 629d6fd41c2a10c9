// The sync screen in the window: sharing to the command-line tool and connecting to it on
// loopback, the code, addresses and log of the sharing, the address typed by hand, and the
// failures of the other side, of the search socket and of the start.
#include "core/qt_ausgabe.h"
#include "core/sync_netz_hilfe.h"
#include "oberflaeche_hilfe.h"

#include "abgleich/abgleich_sitzung.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "http_stellvertreter.h"

#include "data/einstellungen_repository.h"
#include "pdf/feld_positionen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;
using namespace Qt::Literals::StringLiterals;

// The tests look these texts up with QStringList::contains, which compares whole entries, so each
// constant must match the screen's wording to the last character.
const QString keinGeraet = u"Noch kein Gerät gefunden. Auf dem anderen Gerät muss die Freigabe laufen. Manche Gäste-WLANs "
                           "unterbinden die Suche, dann hilft die Adresse von Hand."_s;
// Belongs to the sharing tab alone: the tests expect it when the screen opens and expect it gone
// after the change to the other tab.
const QString freigabeHinweis = u"Auf einem Gerät hier die Freigabe starten, auf dem anderen unter „Verbinden\" den "
                                "angezeigten Code eingeben. Beide müssen im selben WLAN sein. Die Freigabe endet, sobald "
                                "dieser Bildschirm geschlossen wird."_s;
// Expected after a run that moved files and expected to be missing after one that found both
// devices equal.
const QString loeschHinweis = u"Gelöschte Dateien werden bewusst nicht übertragen. Was auf einem Gerät entfernt wurde, "
                              "bleibt auf dem anderen bestehen, so lässt sich ein versehentlich gelöschtes Prüfbuch "
                              "zurückholen."_s;
// Checked in two places, in the trimmed standard output of the tool and among the texts of the
// screen, so both sides have to use the same sentence.
const QString keineVerbindung = u"Keine Verbindung zum Gerät. Sind beide im selben WLAN, und ist der Abgleich dort noch "
                                "geöffnet?"_s;

// A code that differs from `pin`.
QString andererCode(const QString &pin)
{
    // 4711 becomes 4712. 9999 becomes 1000, because adding one would give 10000, a code of five
    // digits that would be wrong for its length and not only for its value.
    return QString::number(pin.toInt() == 9999 ? 1000 : pin.toInt() + 1);
}

// The other device: the command-line tool over a data folder of its own. Its HTTP port is its
// own, so that an address that reaches it must carry that port.
class AnderesGeraet {
public:
    explicit AnderesGeraet(quint16 httpPort) : m_port(httpPort)
    {
        // The environment is copied when the object is built, so SetUp must have set its variables
        // before: the search port, the loopback broadcast address and the time factor reach the
        // tool only through this copy.
        m_umgebung = QProcessEnvironment::systemEnvironment();
        m_umgebung.insert(u"OSTREL_DOKUMENTE"_s, m_wurzel.filePath(u"Dokumente"_s));
        m_umgebung.insert(u"OSTREL_APPDATEN"_s, m_wurzel.filePath(u"AppDaten"_s));
        m_umgebung.insert(u"OSTREL_TEMP"_s, m_wurzel.filePath(u"Temp"_s));
        // Replaces the port that SetUp put into the environment for this process; with the
        // inherited one both devices would want the same HTTP port.
        m_umgebung.insert(u"OSTREL_SYNC_HTTP_PORT"_s, QString::number(httpPort));
    }
    ~AnderesGeraet() { beenden(); }

    quint16 port() const { return m_port; }
    QString adresse() const { return u"127.0.0.1:%1"_s.arg(m_port); }
    // Paths are relative to the app's folder inside OSTREL_DOKUMENTE and use forward slashes, the
    // same form in which the logs name the files, for example "pruefungen/a.json".
    QString pfad(const QString &relativ) const { return m_wurzel.filePath(u"Dokumente/OstrelPruefbuch/"_s + relativ); }

    void lege(const QString &relativ, const QByteArray &inhalt) const
    {
        // QFile::open creates no folders, so the parents have to exist first. The content is
        // flushed when `f` goes out of scope, hence before a tool started after this call can look
        // for it.
        QDir().mkpath(QFileInfo(pfad(relativ)).absolutePath());
        QFile f(pfad(relativ));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    QByteArray lies(const QString &relativ) const
    {
        QFile f(pfad(relativ));
        // A file that is missing or cannot be opened reads as empty, so a comparison with the
        // expected content fails with a readable message.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One run of the tool; the event loop turns meanwhile, so the screen's sharing answers it.
    test::Lauf lauf(const QStringList &argumente) const
    {
        QProcess prozess;
        prozess.setProcessEnvironment(m_umgebung);
        prozess.start(QStringLiteral(OSTREL_CLI), argumente);
        // QProcess::waitForFinished would block the event loop for the whole run, and a sharing in
        // this same process could then never answer the tool. The wait ends after 60 seconds at
        // the latest.
        const bool fertig = Oberflaeche::warteBis([&] { return prozess.state() == QProcess::NotRunning; }, 60'000);
        EXPECT_TRUE(fertig) << argumente.join(u' ').toStdString();
        // A run that hangs is killed and still returned with whatever it printed, so the caller's
        // own checks show how far it got.
        if (!fertig) {
            prozess.kill();
            prozess.waitForFinished();
        }
        test::Lauf lauf;
        // A crashed or killed tool has no exit code of its own; -1 keeps it apart from the 0 and 1
        // that the tests expect.
        lauf.ende = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
        lauf.aus = QString::fromUtf8(prozess.readAllStandardOutput());
        lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
        return lauf;
    }

    // Connects to a sharing device and reconciles with it in a single run. The tests expect exit
    // code 0 after a reconciliation and 1 for a wrong code or an unreachable device, with the
    // explanation on standard output.
    test::Lauf verbinden(const QString &adresse, const QString &code) const
    {
        return lauf({u"abgleich"_s, u"verbinden"_s, adresse, u"--code"_s, code});
    }

    // Starts `ostrel abgleich freigeben` and waits for its code and address.
    bool freigeben()
    {
        // To be called once per object: `zeilen` is not cleared, so a second sharing would be
        // judged by the lines of the first.
        m_freigabe = std::make_unique<QProcess>();
        m_freigabe->setProcessEnvironment(m_umgebung);
        QObject::connect(m_freigabe.get(), &QProcess::readyReadStandardOutput, m_freigabe.get(), [this] {
            // One signal may bring several lines or only part of one. The loop takes the complete
            // lines and leaves an unfinished rest in the buffer until its line break arrives.
            while (m_freigabe->canReadLine())
                zeilen << QString::fromUtf8(m_freigabe->readLine()).trimmed();
        });
        m_freigabe->start(QStringLiteral(OSTREL_CLI), {u"abgleich"_s, u"freigeben"_s});
        // The two lines awaited are the code and the address. A tool that ends early also ends the
        // wait, so the test fails at once with its error output and not only after the time limit.
        if (!Oberflaeche::warteBis([this] { return zeilen.size() >= 2 || m_freigabe->state() == QProcess::NotRunning; }))
            return false;
        if (zeilen.size() < 2 || !zeilen[0].startsWith(u"Kopplungscode: "_s)) {
            ADD_FAILURE() << zeilen.join(u'\n').toStdString() << m_freigabe->readAllStandardError().toStdString();
            return false;
        }
        // "Kopplungscode: " is 15 characters long, so "Kopplungscode: 4711" leaves "4711".
        code = zeilen[0].mid(15);
        EXPECT_EQ(zeilen[1], u"Erreichbar unter: "_s + adresse());
        return true;
    }

    // Ends the sharing as Ctrl+C does.
    void beenden()
    {
        // Does nothing if no sharing was started or it has already ended, so a test may call this
        // itself and the destructor may call it again.
        if (!m_freigabe || m_freigabe->state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_freigabe->processId()), SIGTERM);
        // Waiting with the event loop running lets the last output still arrive in `zeilen`, which
        // a test reads after this call. A tool that ignores the signal for 10 seconds is killed.
        if (!Oberflaeche::warteBis([this] { return m_freigabe->state() == QProcess::NotRunning; }, 10'000)) {
            m_freigabe->kill();
            m_freigabe->waitForFinished();
        }
    }

    // Empty until freigeben() has succeeded.
    QString code;
    QStringList zeilen; // what the sharing printed

private:
    // Declared first and therefore destroyed last: the folder is removed only after the destructor
    // has ended the sharing that works in it.
    QTemporaryDir m_wurzel;
    quint16 m_port;
    QProcessEnvironment m_umgebung;
    std::unique_ptr<QProcess> m_freigabe;
};

// A device that pairs and lists its catalogue in ways no correct device does.
class FalschesGeraet : public fake::HttpStellvertreter {
public:
    FalschesGeraet(QByteArray koppeln, QByteArray verzeichnis)
        : HttpStellvertreter(Grenzen{}), m_koppeln(std::move(koppeln)), m_verzeichnis(std::move(verzeichnis))
    {
        // The server starts once both bodies are in place, since a request may arrive from then
        // on. EXPECT is used because ASSERT returns from the function, which a constructor does
        // not allow.
        EXPECT_TRUE(starten());
    }

protected:
    void beantworten(QTcpSocket *verbindung, const fake::HttpAnfrage &anfrage) override
    {
        // Only these two requests get a prepared body, always with status 200, so what the screen
        // stumbles over is the content and not the status. Everything else gets an empty 404.
        const bool koppeln = anfrage.methode == "POST" && anfrage.pfad == "/koppeln";
        const bool verzeichnis = anfrage.methode == "GET" && anfrage.pfad == "/verzeichnis";
        const QByteArray koerper = koppeln ? m_koppeln : verzeichnis ? m_verzeichnis : QByteArray();
        verbindung->write(kopf(koppeln || verzeichnis ? 200 : 404, "application/json; charset=utf-8", koerper.size()));
        verbindung->write(koerper);
        // disconnectFromHost closes the connection only after the pending bytes are written, so
        // the body still goes out whole; each connection carries one answer.
        verbindung->disconnectFromHost();
    }

    void abweisen(QTcpSocket *verbindung, Abweisung) override
    {
        // The kind of rejection makes no difference here: each one is answered with an empty 400.
        verbindung->write(kopf(400, "text/plain", 0));
        verbindung->disconnectFromHost();
    }

private:
    QByteArray m_koppeln;
    QByteArray m_verzeichnis;
};

// While it lives, this process cannot open one more file or socket.
class OhneDateideskriptoren {
public:
    OhneDateideskriptoren()
    {
        getrlimit(RLIMIT_NOFILE, &m_vorher);
        // The lowest free number: every one below it is taken, none from it on may be opened.
        const int frei = ::dup(0);
        ::close(frei);
        rlimit grenze = m_vorher;
        // The limit is one more than the highest number allowed. With 0 to 11 open, dup returns
        // 12, and a limit of 12 makes the next open fail while the twelve existing descriptors
        // keep working. Only the soft limit is lowered, so the destructor may raise it again
        // without special rights.
        grenze.rlim_cur = rlim_t(frei);
        setrlimit(RLIMIT_NOFILE, &grenze);
    }
    ~OhneDateideskriptoren() { setrlimit(RLIMIT_NOFILE, &m_vorher); }

private:
    rlimit m_vorher{};
};

// Drives the screen in this process against a second device. A test first opens the screen with
// oeffnen(), which also sets `sitzung`; the other helpers build on that. Helpers that use ASSERT
// must return void, and a failure in them ends the helper, not the test.
class AbgleichScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ports of this test only; discovery stays on loopback, and waits are short.
        m_httpPort = test::freierTcpPort();
        m_udpPort = test::freierUdpPort();
        // These must be set before the screen is opened and before an AnderesGeraet is built, as
        // the latter copies the environment in its constructor.
        qputenv("OSTREL_SYNC_HTTP_PORT", QByteArray::number(m_httpPort));
        qputenv("OSTREL_SYNC_UDP_PORT", QByteArray::number(m_udpPort));
        qputenv("OSTREL_SYNC_BROADCAST", "127.0.0.1");
        qputenv("OSTREL_ZEITFAKTOR", "0.25");
    }

    // Environment variables, the current settings and the current field positions belong to the
    // process and outlive the fixture. Without this reset a test would begin with the ports or the
    // received settings of the one before.
    void TearDown() override
    {
        for (const char *name : {"OSTREL_SYNC_HTTP_PORT", "OSTREL_SYNC_UDP_PORT", "OSTREL_SYNC_BROADCAST", "OSTREL_ZEITFAKTOR"})
            qunsetenv(name);
        // A run may have loaded another device's settings into this process.
        Einstellungen::aktuell() = Einstellungen();
        FeldPositionen::aktuell().zuruecksetzen();
    }

    // Opens the sync screen as the settings screen does.
    void oeffnen(Oberflaeche &ui)
    {
        // The task is not awaited, so the test goes on while the screen is open. Its result is of
        // no interest, and `m_kontext` ties the callback to the life of the fixture.
        QCoro::connect(Navigation::instanz().zeigen(bildschirme::abgleich), &m_kontext, [](QVariant) {});
        // Depth 2 is the start screen with the sync screen on top; leaving the sync screen brings
        // it back to 1.
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
        sitzung = ui.oben()->findChild<AbgleichSitzung *>();
        ASSERT_NE(sitzung, nullptr);
    }

    static void verbindenReiter(Oberflaeche &ui)
    {
        ASSERT_TRUE(ui.klicke(u"Verbinden"_s));
        ui.gezeichnet();
    }

    // The log as the screen lists it, newest first, without the leading dot.
    static QStringList verlauf(const Oberflaeche &ui)
    {
        // Log lines are told from the other texts by their leading dot and blank, which mid(2)
        // cuts off: "· Freigabe beendet." becomes "Freigabe beendet.". As the newest comes first,
        // callers use value(0) for the latest entry, which is an empty string while the log is
        // empty.
        QStringList zeilen;
        for (const QString &text : ui.texte()) {
            if (text.startsWith(u"· "_s))
                zeilen << text.mid(2);
        }
        return zeilen;
    }

    // Types the address into the dialog and confirms it.
    static void adresseEingeben(Oberflaeche &ui, const QString &adresse)
    {
        // After a refused address the dialog is still open, and then the button that opens it must
        // not be pressed again.
        if (!ui.finde(u"Adresse eingeben"_s)) {
            ASSERT_TRUE(ui.klicke(u"Adresse von Hand eingeben"_s));
        }
        ASSERT_TRUE(ui.warteAuf(u"Übernehmen"_s));
        ASSERT_TRUE(ui.warteBereit());
        // A refused input stays in the field and the next one would be typed onto its end, so the
        // field is emptied first. More than one item answers to the name "IP-Adresse"; only the
        // text input holds the text.
        for (QQuickItem *feld : ui.alle(u"IP-Adresse"_s)) {
            if (feld->inherits("QQuickTextInput"))
                feld->setProperty("text", QString());
        }
        ASSERT_TRUE(ui.tippe(u"IP-Adresse"_s, adresse));
        // No wait for the dialog to close here, because a refused address keeps it open.
        // adresseWaehlen() adds that wait for addresses that are accepted.
        ASSERT_TRUE(ui.klicke(u"Übernehmen"_s));
        ui.gezeichnet();
    }

    // Types an address the dialog takes, and waits until it has gone.
    static void adresseWaehlen(Oberflaeche &ui, const QString &adresse)
    {
        adresseEingeben(ui, adresse);
        ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(u"Adresse eingeben"_s); })) << ui.texte().join(u'\n').toStdString();
        ASSERT_TRUE(ui.warteBereit());
    }

    // Null if the screen shows no code field, which is how a test proves that no device is chosen.
    // Other items can carry the same name, so the type decides.
    QQuickItem *codeFeld(const Oberflaeche &ui) const
    {
        for (QQuickItem *item : ui.alle(u"Kopplungscode"_s)) {
            if (item->inherits("QQuickTextInput"))
                return item;
        }
        return nullptr;
    }

    // Types the code and runs the pairing and reconciliation to its end.
    void koppelnUndAbgleichen(Oberflaeche &ui, const QString &code)
    {
        QQuickItem *feld = codeFeld(ui);
        ASSERT_NE(feld, nullptr);
        // The code of an earlier run may still be in the field.
        feld->setProperty("text", QString());
        ASSERT_TRUE(ui.tippe(u"Kopplungscode"_s, code));
        // Before the click the session is idle, so waiting for "not busy" alone would succeed
        // before the run has begun. The handler remembers that the session was busy at some time,
        // which also catches a run too short for the polling to see.
        bool begonnen = false;
        const QMetaObject::Connection beginn = QObject::connect(sitzung, &AbgleichSitzung::laufChanged, &m_kontext,
                                                                [&] { begonnen = begonnen || sitzung->beschaeftigt(); });
        const bool geklickt = ui.klicke(u"Koppeln und abgleichen"_s);
        const bool fertig = ui.warteBis([&] { return begonnen && !sitzung->beschaeftigt(); }, 60'000);
        // The handler refers to the local `begonnen`, so it has to be disconnected before any
        // ASSERT can leave the function. That is why the two results are kept and checked only
        // afterwards.
        QObject::disconnect(beginn);
        ASSERT_TRUE(geklickt);
        ASSERT_TRUE(fertig) << "the run did not start or did not end";
        ASSERT_TRUE(ui.warteBereit());
    }

    // The data folder of this process, the counterpart to the one inside AnderesGeraet.
    TestOrdner ordner;
    quint16 m_httpPort = 0;
    quint16 m_udpPort = 0;
    // A child of the screen, so it must not be used after the screen has been closed.
    AbgleichSitzung *sitzung = nullptr;
    // Context object for the tests' connections: they are cut when it is destroyed with the
    // fixture.
    QObject m_kontext;
};

// The two hints change sides with the tab: the sharing hint is there first and then gone, the hint
// about missing devices the other way round. This shows that the texts of the hidden tab are not
// listed.
TEST_F(AbgleichScreenTest, OeffnetAufDerFreigabeOhneVerlaufUndDemLeerenVerbindenReiter)
{
    Oberflaeche ui;
    oeffnen(ui);
    QStringList texte = ui.texte();
    for (const QString &text : {u"Geräte abgleichen"_s, u"Freigeben"_s, u"Verbinden"_s, freigabeHinweis, u"Freigabe starten"_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
    for (const QString &text : {u"Verlauf"_s, u"Kopplungscode"_s, u"Erreichbar unter"_s, keinGeraet})
        EXPECT_FALSE(texte.contains(text)) << text.toStdString();
    // Index 0 is the sharing tab.
    EXPECT_EQ(ui.oben()->property("reiter").value<QObject *>()->property("currentIndex").toInt(), 0);
    EXPECT_FALSE(sitzung->freigabeLaeuft());

    verbindenReiter(ui);
    texte = ui.texte();
    for (const QString &text : {keinGeraet, u"Geräte im WLAN suchen"_s, u"Adresse von Hand eingeben"_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
    for (const QString &text : {u"Kopplungscode"_s, u"Koppeln und abgleichen"_s, freigabeHinweis})
        EXPECT_FALSE(texte.contains(text)) << text.toStdString();
}

// This screen shares, the command-line tool connects.
TEST_F(AbgleichScreenTest, FreigabeZeigtCodeUndAdressenUndProtokolliertDenAbgleichDesAnderenGeraets)
{
    // Each device holds one file the other lacks, so the run has to carry exactly one in each
    // direction.
    ordner.lege(u"pruefungen/a.json"_s, R"({"id":"a"})");
    AnderesGeraet anderes(test::freierTcpPort());
    anderes.lege(u"fotos/b/offen/b.jpg"_s, "jpg");
    Oberflaeche ui;
    oeffnen(ui);

    ASSERT_TRUE(ui.klicke(u"Freigabe starten"_s));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(sitzung->freigabeLaeuft());
    const QString pin = sitzung->pin();
    ASSERT_EQ(pin.size(), 4);
    const QString adresse = u"127.0.0.1:%1"_s.arg(m_httpPort);
    const QStringList texte = ui.texte();
    for (const QString &text : {u"Kopplungscode"_s, pin,
                                u"Gilt nur für diese Freigabe. Nach fünf Fehleingaben wird sie "
                                "automatisch beendet."_s,
                                u"Erreichbar unter"_s, adresse, u"Freigabe beenden"_s, u"Verlauf"_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
    EXPECT_EQ(verlauf(ui), QStringList{u"Freigabe gestartet. Code: "_s + pin});

    // The clipboard must hold the address with its port and nothing else, as it is meant to be
    // typed on the other device.
    ASSERT_TRUE(ui.klicke(adresse + u" kopieren"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), adresse);

    // A single wrong code is refused and counted but leaves the sharing open; the next run with
    // the right code relies on that.
    const test::Lauf falsch = anderes.verbinden(adresse, andererCode(pin));
    EXPECT_EQ(falsch.ende, 1);
    EXPECT_TRUE(falsch.aus.startsWith(u"Der Code stimmt nicht."_s)) << falsch.aus.toStdString();
    ASSERT_TRUE(ui.warteBis([&] { return verlauf(ui).value(0) == u"Falscher Code eingegeben (1 von 5)."_s; }));

    const test::Lauf lauf = anderes.verbinden(adresse, pin);
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    // The counts are the tool's view: it receives a.json and sends b.jpg. The log of this screen
    // shows the same two files the other way round.
    EXPECT_EQ(lauf.zeilen(), QStringList{u"1 Datei empfangen, 1 gesendet."_s});
    EXPECT_EQ(anderes.lies(u"pruefungen/a.json"_s), R"({"id":"a"})");
    EXPECT_EQ(ordner.lies(u"fotos/b/offen/b.jpg"_s), "jpg");
    // Five entries: started, wrong code, paired, sent, received. They are awaited because the tool
    // can be done before the screen lists the last one.
    ASSERT_TRUE(ui.warteBis([&] { return verlauf(ui).size() == 5; })) << verlauf(ui).join(u'\n').toStdString();
    EXPECT_EQ(verlauf(ui),
              (QStringList{u"Empfangen: fotos/b/offen/b.jpg"_s, u"Gesendet: pruefungen/a.json"_s, u"Gerät gekoppelt."_s,
                           u"Falscher Code eingegeben (1 von 5)."_s, u"Freigabe gestartet. Code: "_s + pin}));

    ASSERT_TRUE(ui.klicke(u"Freigabe beenden"_s));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_EQ(verlauf(ui).value(0), u"Freigabe beendet."_s);
    EXPECT_TRUE(ui.finde(u"Freigabe starten"_s));
    EXPECT_FALSE(ui.texte().contains(u"Erreichbar unter"_s));
    // The code and the address were good a moment ago, so the missing connection can only come
    // from the ended sharing.
    const test::Lauf danach = anderes.verbinden(adresse, pin);
    EXPECT_EQ(danach.ende, 1);
    EXPECT_EQ(danach.aus.trimmed(), keineVerbindung);
}

TEST_F(AbgleichScreenTest, VerlassenDesBildschirmsBeendetDieFreigabe)
{
    AnderesGeraet anderes(test::freierTcpPort());
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(u"Freigabe starten"_s));
    ASSERT_TRUE(ui.warteBereit());
    // Read before leaving, because the session goes with the screen.
    const QString pin = sitzung->pin();

    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    ASSERT_TRUE(ui.warteBereit());
    const test::Lauf lauf = anderes.verbinden(u"127.0.0.1:%1"_s.arg(m_httpPort), pin);
    EXPECT_EQ(lauf.ende, 1);
    EXPECT_EQ(lauf.aus.trimmed(), keineVerbindung);
}

// The command-line tool shares, this screen searches, pairs and reconciles.
TEST_F(AbgleichScreenTest, SucheFindetDieFreigabeUndDerAbgleichLaedtEmpfangeneEinstellungen)
{
    // This device offers three files and the local folder one, which gives the "3 Dateien
    // empfangen, 1 gesendet" expected below.
    AnderesGeraet anderes(test::freierTcpPort());
    anderes.lege(u"fotos/b/offen/b.jpg"_s, "jpg");
    Einstellungen opus;
    opus.modell = QString::fromLatin1(Einstellungen::opus);
    anderes.lege(u"einstellungen.json"_s, QByteArray::fromStdString(opus.toJson().dump(2)));
    const auto &[feld, pos] = FeldPositionen::standard().front();
    // Moved away from the standard position, so that finding it in the current positions later
    // proves that the received file was loaded and not merely stored.
    const Pos verschoben = pos.verschoben(0.05, 0.05);
    anderes.lege(u"feldpositionen.json"_s, QByteArray::fromStdString(FeldPositionen::alsJson({{feld, verschoben}}).dump(2)));
    ASSERT_TRUE(anderes.freigeben());
    ordner.lege(u"pruefungen/a.json"_s, R"({"id":"a"})");

    Oberflaeche ui;
    oeffnen(ui);
    verbindenReiter(ui);
    ASSERT_TRUE(ui.klicke(u"Geräte im WLAN suchen"_s));
    // Checked straight after the click, before the event loop gets time to finish the search: the
    // running state, the disabled button and the missing hint exist only until then.
    EXPECT_TRUE(sitzung->sucht());
    QQuickItem *suche = ui.finde(u"Suche läuft …"_s);
    ASSERT_NE(suche, nullptr);
    EXPECT_FALSE(suche->isEnabled());
    EXPECT_FALSE(ui.texte().contains(keinGeraet)) << "no hint while searching";
    ASSERT_TRUE(ui.warteBereit());

    // The one device found is chosen at once.
    ASSERT_EQ(sitzung->geraete().size(), 1);
    // An index into geraete(), with -1 for no choice.
    EXPECT_EQ(sitzung->gewaehlt(), 0);
    const QString name = sitzung->geraete().constFirst().toMap().value(u"name"_s).toString();
    EXPECT_TRUE(ui.texte().contains(name));
    EXPECT_TRUE(ui.texte().contains(anderes.adresse()));
    EXPECT_FALSE(ui.texte().contains(keinGeraet));

    // Four digits, blanks around them dropped; nothing else.
    QQuickItem *code = codeFeld(ui);
    ASSERT_NE(code, nullptr);
    QQuickItem *knopf = ui.finde(u"Koppeln und abgleichen"_s);
    ASSERT_NE(knopf, nullptr);
    struct Fall {
        QString getippt;
        bool moeglich;
    };
    for (const Fall &fall : {Fall{u"123"_s, false}, Fall{u"12 3"_s, false}, Fall{u"12a4"_s, false}, Fall{u"1234"_s, true}}) {
        // Without clearing, the inputs would add up: "123" followed by "12 3" would be tested as
        // "12312 3".
        code->setProperty("text", QString());
        ASSERT_TRUE(ui.tippe(u"Kopplungscode"_s, fall.getippt));
        EXPECT_EQ(knopf->isEnabled(), fall.moeglich) << fall.getippt.toStdString();
    }
    // These inputs go directly to the session's check and not through the field.
    for (const Fall &fall : {Fall{u" 1234 "_s, true}, Fall{u"12 34"_s, false}, Fall{u"12345"_s, false}, Fall{u""_s, false}})
        EXPECT_EQ(sitzung->codeVollstaendig(fall.getippt), fall.moeglich) << fall.getippt.toStdString();

    QStringList schritte;
    const QMetaObject::Connection mitschrift = QObject::connect(sitzung, &AbgleichSitzung::laufChanged, &m_kontext, [&] {
        // The signal can come several times with the same progress text, and with none at all;
        // each text is recorded once, in the order of its first appearance.
        if (!sitzung->fortschritt().isEmpty() && !schritte.contains(sitzung->fortschritt()))
            schritte << sitzung->fortschritt();
    });
    koppelnUndAbgleichen(ui, anderes.code);
    QObject::disconnect(mitschrift);
    QStringList texte = ui.texte();
    EXPECT_TRUE(texte.contains(u"3 Dateien empfangen, 1 gesendet."_s)) << texte.join(u'\n').toStdString();
    EXPECT_TRUE(texte.contains(loeschHinweis));
    EXPECT_FALSE(sitzung->bericht().value(u"fehler"_s).toBool());
    // Pairing comes first, then the catalogue, then everything to be received, and sending last.
    EXPECT_EQ(schritte,
              (QStringList{u"Wird gekoppelt …"_s, u"Verzeichnis wird abgeglichen …"_s, u"Empfange einstellungen.json"_s,
                           u"Empfange feldpositionen.json"_s, u"Empfange fotos/b/offen/b.jpg"_s, u"Sende pruefungen/a.json"_s}));
    EXPECT_EQ(ordner.lies(u"fotos/b/offen/b.jpg"_s), "jpg");
    EXPECT_EQ(anderes.lies(u"pruefungen/a.json"_s), R"({"id":"a"})");
    // The received settings and field positions count at once.
    EXPECT_EQ(Einstellungen::aktuell().modell, QString::fromLatin1(Einstellungen::opus));
    ASSERT_TRUE(FeldPositionen::aktuell().of(feld));
    EXPECT_TRUE(FeldPositionen::aktuell().of(feld)->gleichWie(verschoben));

    // Every press pairs afresh; a second run finds nothing to do.
    koppelnUndAbgleichen(ui, anderes.code);
    texte = ui.texte();
    EXPECT_TRUE(texte.contains(u"Beide Geräte waren bereits auf demselben Stand."_s)) << texte.join(u'\n').toStdString();
    EXPECT_FALSE(texte.contains(loeschHinweis));

    // A wrong code must replace the good report of the run before with an error.
    koppelnUndAbgleichen(ui, andererCode(anderes.code));
    EXPECT_TRUE(ui.texte().contains(u"Der Code stimmt nicht. Bitte die vier Ziffern vom anderen Gerät ablesen, nach fünf "
                                    "Fehlversuchen wird die Freigabe dort automatisch beendet."_s));
    EXPECT_TRUE(sitzung->bericht().value(u"fehler"_s).toBool());

    // A new search clears the choice, and the code field goes with it.
    anderes.beenden();
    ASSERT_TRUE(ui.klicke(u"Geräte im WLAN suchen"_s));
    // The choice is dropped at the click, not only once the search is over.
    EXPECT_EQ(sitzung->gewaehlt(), -1);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(keinGeraet));
    EXPECT_EQ(codeFeld(ui), nullptr);
    EXPECT_TRUE(anderes.zeilen.contains(u"Empfangen: pruefungen/a.json"_s)) << anderes.zeilen.join(u'\n').toStdString();
}

TEST_F(AbgleichScreenTest, AdresseVonHandNimmtDenAngezeigtenPortUndBehaeltFalscheEingaben)
{
    AnderesGeraet anderes(test::freierTcpPort());
    anderes.lege(u"fotos/b/offen/b.jpg"_s, "jpg");
    ASSERT_TRUE(anderes.freigeben());
    Oberflaeche ui;
    oeffnen(ui);
    verbindenReiter(ui);

    ASSERT_TRUE(ui.klicke(u"Adresse von Hand eingeben"_s));
    ASSERT_TRUE(ui.warteAuf(u"Übernehmen"_s));
    ASSERT_TRUE(ui.warteBereit());
    QStringList texte = ui.texte();
    for (const QString &text : {u"Adresse eingeben"_s, u"IP-Adresse"_s, u"Steht auf dem anderen Gerät unter „Freigeben\"."_s,
                                u"192.168.178.20"_s, u"Abbrechen"_s})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString() << "\n" << texte.join(u'\n').toStdString();
    QQuickItem *feld = nullptr;
    // Among the items named "IP-Adresse" only the text input is kept, since its text and focus are
    // checked below.
    for (QQuickItem *item : ui.alle(u"IP-Adresse"_s))
        feld = item->inherits("QQuickTextInput") ? item : feld;
    ASSERT_NE(feld, nullptr);
    EXPECT_TRUE(feld->hasActiveFocus());

    struct Fall {
        QString eingabe;
        QString meldung;
    };
    // The two messages end differently: the one for an address says "sie", the one for a port
    // names "die Adresse" again.
    const QString beispiel =
        u"Bitte so eingeben, wie sie auf dem anderen Gerät unter „Freigeben“ steht, etwa 192.168.178.20:47653."_s;
    const QString portBeispiel = u"Bitte so eingeben, wie die Adresse auf dem anderen Gerät unter „Freigeben“ steht, etwa "
                                 "192.168.178.20:47653."_s;
    const Fall faelle[] = {
        {u"127.0.0.1:99999"_s, u"„99999“ ist kein Port. "_s + portBeispiel},
        {u"127.0.0.1:"_s, u"„“ ist kein Port. "_s + portBeispiel},
        {u"300.1.2.3"_s, u"„300.1.2.3“ ist keine Adresse. "_s + beispiel},
        {u"Drucker im Flur"_s, u"„Drucker im Flur“ ist keine Adresse. "_s + beispiel},
        {u"http://127.0.0.1"_s, u"„http://127.0.0.1“ ist keine Adresse. "_s + beispiel},
    };
    // `feld` is found once for all cases, which works because no refused input closes the dialog.
    for (const Fall &fall : faelle) {
        adresseEingeben(ui, fall.eingabe);
        EXPECT_TRUE(ui.finde(u"Adresse eingeben"_s)) << "the dialog stays open: " << fall.eingabe.toStdString();
        EXPECT_TRUE(ui.texte().contains(fall.meldung)) << fall.eingabe.toStdString() << "\n"
                                                       << ui.texte().join(u'\n').toStdString();
        EXPECT_EQ(feld->property("text").toString(), fall.eingabe) << "the text is kept";
        EXPECT_TRUE(sitzung->geraete().isEmpty());
    }
    ASSERT_TRUE(ui.klicke(u"Abbrechen"_s));
    ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(u"Adresse eingeben"_s); }));
    // Cancelling must not take over the refused text that was still in the field.
    EXPECT_TRUE(sitzung->geraete().isEmpty());

    // A bare address goes to the port of this installation, where nothing listens.
    adresseWaehlen(ui, u" 127.0.0.1 "_s);
    ASSERT_EQ(sitzung->geraete().size(), 1);
    EXPECT_EQ(sitzung->gewaehlt(), 0);
    texte = ui.texte();
    EXPECT_TRUE(texte.contains(u"127.0.0.1"_s));
    EXPECT_TRUE(texte.contains(u"127.0.0.1:%1"_s.arg(m_httpPort))) << texte.join(u'\n').toStdString();
    koppelnUndAbgleichen(ui, anderes.code);
    EXPECT_TRUE(ui.texte().contains(keineVerbindung));

    // As the sharing shows it, with its port.
    adresseWaehlen(ui, anderes.adresse());
    // Still one device: the address typed now takes the place of the earlier one.
    ASSERT_EQ(sitzung->geraete().size(), 1);
    EXPECT_EQ(sitzung->geraete().constFirst().toMap().value(u"ziel"_s).toString(), anderes.adresse());
    koppelnUndAbgleichen(ui, anderes.code);
    // Nothing is sent because this device has no file of its own in this test.
    EXPECT_TRUE(ui.texte().contains(u"1 Datei empfangen, 0 gesendet."_s)) << ui.texte().join(u'\n').toStdString();
    EXPECT_EQ(ordner.lies(u"fotos/b/offen/b.jpg"_s), "jpg");
}

// Answers the wire protocol does not foresee end the run with a sentence, never in a screen that
// stays busy.
TEST_F(AbgleichScreenTest, UnverstaendlicheAntwortenEndenMitBericht)
{
    // A well-formed confirmation of the pairing, used by the cases that are meant to get as far as
    // the catalogue.
    const QByteArray token = R"({"token":"0123456789abcdef0123456789abcdef","geraet":"x","schema":3})";
    const QString kopplung = u"Das Gerät hat die Kopplung mit einer unverständlichen Antwort bestätigt. Bitte beide Geräte "
                             "auf dieselbe App-Version bringen und erneut koppeln."_s;
    const QString katalog = u"Das andere Gerät hat ein unlesbares Verzeichnis geschickt. Bitte beide Geräte auf dieselbe "
                            "App-Version bringen und erneut abgleichen."_s;
    struct Fall {
        QByteArray koppeln;
        QByteArray verzeichnis;
        QString meldung;
    };
    // The first three fail at the pairing: token missing, token a number, no JSON. Their catalogue
    // is never reached and stays empty. The other three pair properly and fail at the catalogue:
    // no JSON, a path that is a number, a list where an object is expected.
    const Fall faelle[] = {
        {R"({"geraet":"x","schema":3})", {}, kopplung},
        {R"({"token":5,"geraet":"x","schema":3})", {}, kopplung},
        {"<html>kaputt</html>", {}, kopplung},
        {token, "<html>kaputt</html>", katalog},
        {token, R"({"dateien":[{"pfad":1,"groesse":1,"geaendert":2}]})", katalog},
        {token, R"([1,2,3])", katalog},
    };
    Oberflaeche ui;
    oeffnen(ui);
    verbindenReiter(ui);
    for (const Fall &fall : faelle) {
        // Each case gets a server of its own that ends with the loop pass, so the address is
        // entered anew each time. The code is arbitrary, as this server does not look at it.
        FalschesGeraet geraet(fall.koppeln, fall.verzeichnis);
        adresseWaehlen(ui, u"127.0.0.1:%1"_s.arg(geraet.port()));
        koppelnUndAbgleichen(ui, u"1234"_s);
        EXPECT_FALSE(sitzung->beschaeftigt());
        EXPECT_TRUE(sitzung->bericht().value(u"fehler"_s).toBool()) << fall.koppeln.toStdString();
        EXPECT_TRUE(ui.texte().contains(fall.meldung))
            << fall.koppeln.toStdString() << " / " << fall.verzeichnis.toStdString() << "\n"
            << ui.texte().join(u'\n').toStdString();
        EXPECT_TRUE(ui.finde(u"Koppeln und abgleichen"_s)->isEnabled()) << "the run can be repeated";
    }
}

TEST_F(AbgleichScreenTest, SucheOhneSocketEndetSofortMitDemHinweis)
{
    Oberflaeche ui;
    oeffnen(ui);
    verbindenReiter(ui);
    // One search with sockets first: the sanitizer checks each polymorphic type once and needs a
    // file descriptor for it, which the window below does not leave.
    sitzung->suchen();
    // The first search must be over before the limit is set; otherwise the check inside the block
    // could be about that search.
    ASSERT_TRUE(ui.warteBis([this] { return !sitzung->sucht(); }));
    {
        OhneDateideskriptoren sperre;
        QUdpSocket probe;
        // Proves that the limit really works. If a socket could still be opened, the check below
        // would say nothing about a search without one.
        ASSERT_FALSE(probe.bind(QHostAddress::LocalHost, 0)) << "the process can still open a socket";
        sitzung->suchen();
        // No event loop runs between the call and this check, so the search must have given up
        // before suchen() returned. The limit is lifted at the end of the block, before the window
        // is used again.
        EXPECT_FALSE(sitzung->sucht()) << "the search ends at once";
    }
    ASSERT_TRUE(ui.warteBereit());
    const QStringList texte = ui.texte();
    EXPECT_TRUE(texte.contains(keinGeraet)) << texte.join(u'\n').toStdString();
    EXPECT_TRUE(ui.finde(u"Geräte im WLAN suchen"_s)->isEnabled());
    EXPECT_TRUE(sitzung->geraete().isEmpty());
}

TEST_F(AbgleichScreenTest, FehlgeschlagenerStartLaesstNichtsOffenUndEinStartNimmtKeinenZweiten)
{
    QUdpSocket belegt;
    // Holds the search port without sharing it, so that the start gets its HTTP port but fails at
    // the search socket.
    ASSERT_TRUE(belegt.bind(QHostAddress::LocalHost, m_udpPort, QUdpSocket::DontShareAddress));
    Oberflaeche ui(QSize(800, 1280));
    oeffnen(ui);

    ASSERT_TRUE(ui.klicke(u"Freigabe starten"_s));
    ASSERT_TRUE(ui.warteBereit());
    // Kept because the log must still show it, as the second entry, after the successful start
    // below.
    const QString meldung = verlauf(ui).value(0);
    EXPECT_TRUE(
        meldung.startsWith(u"Start fehlgeschlagen: Der Abgleich kann Port %1 für die Gerätesuche nicht öffnen"_s.arg(m_udpPort)))
        << meldung.toStdString();
    // The HTTP port that was already open is closed again: nothing looks like a running sharing.
    EXPECT_FALSE(sitzung->freigabeLaeuft());
    EXPECT_TRUE(ui.finde(u"Freigabe starten"_s));
    EXPECT_FALSE(ui.texte().contains(u"Kopplungscode"_s));
    QTcpServer probe;
    // Listening on the same port succeeds only if the failed start has released it. Both ports are
    // then freed again for the next start.
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, m_httpPort));
    probe.close();
    belegt.close();

    // A second press that arrives while the start is under way is not a second start.
    int zweiter = 0;
    QObject::connect(sitzung, &AbgleichSitzung::freigabeChanged, &m_kontext, [&] {
        // The signal is also sent while the start is under way, and that moment is used for the
        // second call. Only the first hit makes it, because the counter is raised in the same
        // condition, so signals caused by the call do not lead to further ones.
        if (sitzung->umschaltenLaeuft() && zweiter++ == 0)
            sitzung->freigabeUmschalten();
    });
    ASSERT_TRUE(ui.klicke(u"Freigabe starten"_s));
    ASSERT_TRUE(ui.warteBereit());
    // Shows that a second press was really attempted; otherwise the checks below would pass
    // without testing anything.
    EXPECT_GE(zweiter, 1);
    EXPECT_TRUE(sitzung->freigabeLaeuft());
    // Just one entry more than before: had the second call counted, the log would show another
    // start or an end.
    EXPECT_EQ(verlauf(ui), (QStringList{u"Freigabe gestartet. Code: "_s + sitzung->pin(), meldung}));
    EXPECT_TRUE(ui.texte().contains(sitzung->pin()));
}

TEST_F(AbgleichScreenTest, FuenfFalscheCodesBeendenDieFreigabeUndDerVerlaufZeigtDieNeuesten40)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(u"Freigabe starten"_s));
    ASSERT_TRUE(ui.warteBereit());
    // Sent straight to the port, without the tool. "falsch" is not even four digits but counts as
    // a wrong code, and the fifth attempt is still answered with 403 before the sharing ends.
    for (int i = 0; i < 5; ++i) {
        const test::RohAntwort antwort =
            test::roh(m_httpPort, test::anfrage("POST", "/koppeln", {}, R"({"pin":"falsch","schema":3})"));
        EXPECT_EQ(antwort.status, 403) << i;
    }
    // The answer to the fifth attempt can arrive before the sharing has ended, so its end is
    // awaited.
    ASSERT_TRUE(ui.warteBis([&] { return !sitzung->freigabeLaeuft(); }));
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_EQ(verlauf(ui).mid(0, 2),
              (QStringList{u"Zu viele Fehlversuche, Freigabe beendet."_s, u"Falscher Code eingegeben (5 von 5)."_s}));
    EXPECT_TRUE(ui.finde(u"Freigabe starten"_s));
    EXPECT_FALSE(ui.texte().contains(u"Kopplungscode"_s));

    // 7 entries so far; 38 more, alternately started and ended.
    for (int i = 0; i < 38; ++i)
        sitzung->freigabeUmschalten();
    ASSERT_TRUE(ui.warteBereit());
    ui.gezeichnet();
    ASSERT_EQ(sitzung->ganzerVerlauf().size(), 45);
    const QStringList gezeigt = verlauf(ui);
    EXPECT_EQ(gezeigt.size(), 40);
    // The screen shows the front part of the session's list: entries 0 to 37 are the new ones, 38
    // is the forced end and 39 the fifth wrong code. The fourth, at index 40, is the first to be
    // left out.
    EXPECT_EQ(gezeigt, sitzung->ganzerVerlauf().mid(0, 40));
    EXPECT_EQ(gezeigt.value(0), u"Freigabe beendet."_s);
    // The five oldest (the first start and four wrong codes) are kept but not shown.
    EXPECT_TRUE(gezeigt.contains(u"Falscher Code eingegeben (5 von 5)."_s));
    EXPECT_FALSE(gezeigt.contains(u"Falscher Code eingegeben (4 von 5)."_s));
}

} // namespace
} // namespace ostrel
