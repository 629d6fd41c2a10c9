#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace ostrel::fake {

using Kopfzeilen = QList<QPair<QByteArray, QByteArray>>;

// One request as it arrived.
struct HttpAnfrage {
    QByteArray methode;
    QByteArray pfad; // the request target as sent, query included
    Kopfzeilen kopfzeilen;
    QByteArray koerper;

    // A header's value, the name compared without regard to case; empty if absent.
    QByteArray kopf(QByteArrayView name) const;
};

// The part every stand-in of an outside HTTP service shares: it listens on 127.0.0.1, reads one
// request per connection (header, then as many body bytes as Content-Length announces), hands it
// to `beantworten` and answers with "Connection: close". Requests that are no HTTP at all, or
// whose header or body is too large, go to `abweisen`, so each stand-in refuses them the way its
// service does. Runs on the event loop of the thread that created it.
class HttpStellvertreter : public QObject {
public:
    enum class Abweisung {
        keinHttp, // the first bytes are no request line (a TLS handshake, say)
        kopfZuGross,
        ohneLaenge, // a body-carrying request without Content-Length
        koerperZuGross,
    };

    struct Grenzen {
        qsizetype kopf = 16 * 1024;
        qsizetype koerper = 1024 * 1024;
        bool laengePflicht = false; // a missing Content-Length is refused instead of read as 0
    };

    explicit HttpStellvertreter(Grenzen grenzen);
    ~HttpStellvertreter() override;

    // Listens on 127.0.0.1; port 0 takes a free one.
    bool starten(quint16 port = 0);
    // Stops listening and cuts every open connection.
    void stoppen();
    quint16 port() const { return m_server.serverPort(); }

    // The status line and header of an answer, "Connection: close" included. `laenge` none: no
    // Content-Length, the body ends when the connection closes.
    static QByteArray kopf(int status, const QByteArray &typ, std::optional<qsizetype> laenge, const Kopfzeilen &extra = {});

protected:
    virtual void beantworten(QTcpSocket *verbindung, const HttpAnfrage &anfrage) = 0;
    virtual void abweisen(QTcpSocket *verbindung, Abweisung grund) = 0;

private:
    void annehmen();
    void lesen(QTcpSocket *verbindung);

    Grenzen m_grenzen;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_verbindungen;
};

} // namespace ostrel::fake
