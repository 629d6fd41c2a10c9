#pragma once

#include "ai_server.h"

#include <QByteArray>

#include <optional>

namespace ostrel::Rundgang {

// The reading service as the tour shows it: the AI service's stand-in on 127.0.0.1 with the tour's
// own nameplate answer, so that a series run leaves real documents and result cards without
// leaving the machine. Serves from the start until it is destroyed, which puts the settings back.
class Auswerter {
public:
    Auswerter();
    ~Auswerter();
    Auswerter(const Auswerter &) = delete;
    Auswerter &operator=(const Auswerter &) = delete;

    // Listens and points the program's service address and default key at itself.
    bool starten();
    // While held, requests wait until `halten(false)`; the tour photographs a run in progress that way.
    void halten(bool halten);
    // The `nummer`-th request from now is refused as a picture without a nameplate.
    void ablehnen(int nummer);
    // Stops serving and puts the service address and the default key back.
    void beenden();

private:
    fake::AiServer::Antwort antwort();

    // Only this stand-in ever sees it.
    const QByteArray m_schluessel;
    fake::AiServer m_dienst;
    int m_anfragen = 0;
    int m_ablehnenBei = 0;
    // The settings before the start, none for a variable that was not set.
    struct Vorher {
        std::optional<QByteArray> url;
        std::optional<QByteArray> schluessel;
    };
    std::optional<Vorher> m_vorher;
};

} // namespace ostrel::Rundgang
