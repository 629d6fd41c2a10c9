#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace ostrel::Rundgang {

// The reading service as the tour shows it: it answers on 127.0.0.1 with the tour's own nameplate
// answer, so that a series run leaves real documents and result cards without leaving the
// machine. While held, requests wait until `halten(false)`; the tour photographs a run in progress
// that way. Serves from the start until it is destroyed, which puts the settings back.
class Auswerter : public QObject {
public:
    Auswerter();
    ~Auswerter() override;

    // Listens and points the program's service address and default key at itself.
    bool starten();
    void halten(bool halten);
    // The `nummer`-th request from now is refused as a picture without a nameplate.
    void ablehnen(int nummer);
    // Stops serving and puts the service address and the default key back.
    void beenden();

private:
    void annehmen();
    void lesen(QTcpSocket *verbindung);
    void antworten(QTcpSocket *verbindung, bool ablehnen);

    QTcpServer m_server;
    bool m_halten = false;
    int m_anfragen = 0;
    int m_ablehnenBei = 0;
    QHash<QTcpSocket *, QByteArray> m_eingang;
    struct Wartend {
        QPointer<QTcpSocket> verbindung;
        bool ablehnen = false;
    };
    QList<Wartend> m_wartend;
    // The settings before the start, none for a variable that was not set.
    struct Vorher {
        std::optional<QByteArray> url;
        std::optional<QByteArray> schluessel;
    };
    std::optional<Vorher> m_vorher;
};

} // namespace ostrel::Rundgang
