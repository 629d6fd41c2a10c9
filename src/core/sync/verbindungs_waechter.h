#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ostrel {

// Keeps the sharing side's connections within bounds that no client can stretch: a connection
// has a short time to deliver its request headers and a longer, fixed time for the whole request,
// whatever it trickles meanwhile; and the slots are shared so that a flood of idle sockets cannot
// lock an honest client out.
//
// When a new connection finds the slots of its address (or all slots) taken, the oldest
// connection that is still waiting for its headers gives way: an honest client sends its headers
// within moments of connecting, so it is never the oldest of those for long, while sockets that
// trickle header bytes are. Only when every other connection is inside a request does the
// newcomer itself give way.
//
// A connection is cut by shutting its socket down; the server's own thread for it then sees the
// end and closes it. Everything here is called from the server's threads and from the watch
// thread of its own, under one lock.
class VerbindungsWaechter {
public:
    using Uhr = std::chrono::steady_clock;
    using Kennung = const void *; // the server library's connection, only compared

    struct Grenzen {
        std::chrono::milliseconds kopf;   // from connecting (or the previous answer) to the headers
        std::chrono::milliseconds gesamt; // from the headers to the end of the answer
        int plaetze = 64;                 // connections in all
        int plaetzeJeAdresse = 48;        // connections from one address
    };

    explicit VerbindungsWaechter(Grenzen grenzen);
    ~VerbindungsWaechter();
    VerbindungsWaechter(const VerbindungsWaechter &) = delete;
    VerbindungsWaechter &operator=(const VerbindungsWaechter &) = delete;

    // A connection opened; `socket` is its descriptor, `adresse` the peer's address bytes. May
    // cut another connection (or this one) to make room.
    void angenommen(Kennung kennung, std::intptr_t socket, QByteArray adresse);
    // Its request headers are complete: the request's own time runs from now.
    void kopfDa(Kennung kennung);
    // The request is answered; the connection waits for the next headers.
    void beantwortet(Kennung kennung);
    // The connection is gone; its socket must not be touched any more.
    void geschlossen(Kennung kennung);

    // When the request of this connection has to be over; none when it is not known.
    std::optional<Uhr::time_point> frist(Kennung kennung) const;

    // The steps of the decision above, without sockets: which connection gives way when
    // `neu` arrives. `neu` is part of `verbindungen`.
    struct Lage {
        Kennung kennung;
        QByteArray adresse;
        Uhr::time_point seit; // since when it waits for headers (or since its request began)
        bool inAnfrage;
    };
    static std::optional<Kennung> weichtFuer(const std::vector<Lage> &verbindungen, Kennung neu, const Grenzen &grenzen);

private:
    struct Verbindung {
        std::intptr_t socket;
        QByteArray adresse;
        Uhr::time_point seit;
        bool inAnfrage = false;
        bool getrennt = false;
    };
    void trennen(Verbindung &verbindung); // under m_sperre
    void wachen();                        // the watch thread

    const Grenzen m_grenzen;
    mutable std::mutex m_sperre;
    std::condition_variable m_wecker;
    std::map<Kennung, Verbindung> m_verbindungen;
    bool m_ende = false;
    std::thread m_wache;
};

} // namespace ostrel
