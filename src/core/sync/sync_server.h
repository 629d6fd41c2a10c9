#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

class QUdpSocket;
struct MHD_Daemon;
struct MHD_Connection;

namespace ostrel {

// The sharing could not start (a port is taken); the message is a German sentence.
class FreigabeFehler : public std::runtime_error {
public:
    explicit FreigabeFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// The sharing side of the device sync: answers discovery datagrams and serves the data folder over
// HTTP to clients that paired with the four-digit code. It never starts a transfer itself.
//
// HTTP runs on libmicrohttpd's own threads, one per connection; a request holds `m_bedienung`
// from its first byte of handling to its completion, so requests are served strictly one after
// the other while the others wait. Events reach the owner's thread queued, in order.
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
    void melden(const QString &text);           // from any thread
    void stoppeDaemon();
    void beantworteSuche();
    bool tokenGueltig(const char *wert) const;

    // libmicrohttpd's callbacks, on its connection threads, and one request among them.
    friend struct SyncBedienung;
    struct Anfrage;

    QHostAddress m_adresse;
    MHD_Daemon *m_daemon = nullptr;
    std::unique_ptr<QUdpSocket> m_suche;
    QString m_pin;
    std::set<QByteArray> m_tokens;
    int m_fehlversuche = 0;
    QString m_geraeteName;
    QString m_ordner;            // the data folder, normalised
    quint16 m_httpPort = 0;
    bool m_offen = true;         // the event stream
    std::mutex m_bedienung;
    std::atomic<bool> m_gesperrt{false};   // stopping, or the fifth wrong code was entered
};

} // namespace ostrel
