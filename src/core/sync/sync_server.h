#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <variant>

class QUdpSocket;
struct MHD_Daemon;
struct MHD_Connection;

namespace ostrel {

class VerbindungsWaechter;

// The sharing could not start (a port is taken); the message is a German sentence.
class FreigabeFehler : public std::runtime_error {
public:
    explicit FreigabeFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// The sharing side of the device sync: answers discovery datagrams and serves the data folder over
// HTTP to clients that paired with the four-digit code. It never starts a transfer itself.
//
// HTTP runs on libmicrohttpd's own threads, one per connection. Headers, tokens and bodies are
// taken in on those threads side by side; the step that changes the sharing's state or the data
// folder (pairing, storing an upload) and the streaming of a file hold `m_bedienung`, so those
// run strictly one after the other, and nobody holds it by sending slowly. Every connection is
// watched by a VerbindungsWaechter (header and request time limits, shared slots). Events reach
// the owner's thread queued, in order, with control characters escaped.
class SyncServer : public QObject {
    Q_OBJECT
public:
    // `adresse` is where both ports are bound: every IPv4 interface in the program, loopback in
    // tests.
    explicit SyncServer(QHostAddress adresse = QHostAddress(QHostAddress::AnyIPv4), QObject *eltern = nullptr);
    ~SyncServer() override;

    // Where the sharing binds: when discovery goes to a loopback address the sharing stays on
    // this machine (tests, a second instance beside the first) and is bound there alone;
    // otherwise every IPv4 interface serves.
    static QHostAddress bindung();

    // Draws a new code, forgets all tokens, binds the HTTP and the discovery port and yields this
    // device's IPv4 addresses. Throws FreigabeFehler when a port cannot be bound (the HTTP server
    // then stays open until the next stoppen()).
    QCoro::Task<QStringList> starten();
    // Ends the sharing: open connections are cut, tokens forgotten. Harmless when stopped.
    QCoro::Task<void> stoppen();
    // Ends the sharing without waiting for a caller and closes the event stream.
    void dispose();

    QString pin() const { return m_pin; }
    bool laeuft() const { return m_daemon != nullptr; }
    // The ports really bound (the settings may ask for 0, any free port); 0 while stopped.
    quint16 httpPort() const { return m_httpPort; }
    quint16 udpPort() const;

Q_SIGNALS:
    // The event log, one text per event, emitted on the owner's thread.
    void ereignis(const QString &text);
    // The sharing ended by itself (too many wrong codes).
    void beendet();

private:
    void melden(const QString &text); // from any thread
    void stoppeDaemon();
    void beantworteSuche();
    bool tokenGueltig(const char *wert) const;
    int fehlversuch();      // counts a wrong code; yields the count
    QByteArray gekoppelt(); // a new token; the count starts again
    struct Empfangsplatz;
    // Why an upload is refused before its first byte, with the answer's status.
    struct Absage {
        unsigned status;
        QString grund;
    };
    // Promises `ziel` and its space to one upload, or yields why not.
    std::variant<Empfangsplatz, Absage> platzNehmen(const QString &ziel, std::optional<qint64> laenge, qint64 frei);

    // libmicrohttpd's callbacks, on its connection threads, and one request among them.
    friend struct SyncBedienung;
    struct Anfrage;

    QHostAddress m_adresse;
    std::unique_ptr<VerbindungsWaechter> m_waechter; // lives while the daemon does
    MHD_Daemon *m_daemon = nullptr;
    std::unique_ptr<QUdpSocket> m_suche;
    QString m_pin;
    // Read and changed by the connection threads of requests that run side by side.
    mutable std::mutex m_zustand;
    std::set<QByteArray> m_tokens;
    int m_fehlversuche = 0;
    std::set<QString> m_imEmpfang; // targets whose upload is under way
    qint64 m_zugesagt = 0;         // bytes promised to those uploads
    QString m_geraeteName;
    QString m_ordner; // the data folder, normalised
    quint16 m_httpPort = 0;
    bool m_offen = true;                 // the event stream
    std::timed_mutex m_bedienung;        // the queue
    std::atomic<bool> m_gesperrt{false}; // stopping, or the fifth wrong code was entered
};

} // namespace ostrel
