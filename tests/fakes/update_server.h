#pragma once

#include "http_stellvertreter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

namespace ostrel::fake {

// A stand-in for the firm's update server on 127.0.0.1: it answers GET requests for
// "version.json" and update files with set answers or files from a folder, and can misbehave the
// ways a real server does (error status, no content length, stalling, a broken connection).
// It runs on the event loop of the thread that created it, so a test can use it in-process; it
// stops when destroyed or when its lifetime has passed.
class UpdateServer : public HttpStellvertreter {
public:
    enum class Verhalten {
        normal,          // status line, Content-Length, body, close
        ohneLaenge,      // no Content-Length: the body ends when the connection closes
        stummVorKopf,    // takes the request and never answers
        stummNachKopf,   // header and the first half of the body, then silence
        abbruchNachKopf, // header and the first half of the body, then the connection is cut
        stueckweise,     // header and the first half of the body, the rest a moment later, close
    };

    struct Antwort {
        int status = 200;
        QByteArray koerper;
        Verhalten verhalten = Verhalten::normal;
        QByteArray typ = "application/octet-stream";
    };

    // `ordner`: files served below "/" where no answer is set; empty for none.
    explicit UpdateServer(QString ordner = QString(), Verhalten ordnerVerhalten = Verhalten::normal);
    ~UpdateServer() override;

    // Stops by itself after this long (and then calls `danach`, if set).
    void lebensdauer(std::chrono::milliseconds dauer, std::function<void()> danach = {});

    QString basisUrl() const;               // "http://127.0.0.1:PORT/"
    QString url(const QString &pfad) const; // basisUrl() joined with a path without "/"

    // The answer to GET /pfad ("version.json", "pakete/update.zip").
    void setze(const QString &pfad, Antwort antwort);
    void setzeVersion(const QByteArray &json);
    // Paths asked for, in order, without the leading "/".
    QStringList anfragen() const { return m_anfragen; }

protected:
    void beantworten(QTcpSocket *verbindung, const HttpAnfrage &anfrage) override;
    void abweisen(QTcpSocket *verbindung, Abweisung grund) override;

private:
    Antwort antwortAuf(const QString &pfad) const;
    static void senden(QTcpSocket *verbindung, const Antwort &antwort);

    QString m_ordner;
    Verhalten m_ordnerVerhalten;
    std::map<QString, Antwort> m_antworten;
    QStringList m_anfragen;
    QTimer m_ende;
};

} // namespace ostrel::fake
