/*
 * Tracks the open connections in one map under m_sperre and cuts those that overrun their time or
 * lose their place. A connection enters through angenommen(), switches between waiting and being
 * in a request through kopfDa() and beantwortet(), and leaves through geschlossen(). Each switch
 * restarts `seit`, from which the watch thread in wachen() and frist() work out deadlines. Cutting
 * only marks the entry and shuts the socket down; the entry stays until geschlossen() removes it.
 */
#include "verbindungs_waechter.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <algorithm>

namespace ostrel {

// The thread member is declared last, so the lock, the condition variable, the map and m_ende
// exist before wachen() can use them.
VerbindungsWaechter::VerbindungsWaechter(Grenzen grenzen) : m_grenzen(grenzen), m_wache([this] { wachen(); }) {}

VerbindungsWaechter::~VerbindungsWaechter()
{
    {
        // Set under the lock so that the watch thread cannot miss it between testing m_ende and
        // going to sleep. The lock must be released before join(), because wachen() needs it again
        // to leave its wait.
        const std::lock_guard sperre(m_sperre);
        m_ende = true;
    }
    m_wecker.notify_all();
    m_wache.join();
}

std::optional<VerbindungsWaechter::Kennung> VerbindungsWaechter::weichtFuer(const std::vector<Lage> &verbindungen, Kennung neu,
                                                                            const Grenzen &grenzen)
{
    const auto neue = std::find_if(verbindungen.begin(), verbindungen.end(), [neu](const Lage &l) { return l.kennung == neu; });
    if (neue == verbindungen.end())
        return std::nullopt;
    const auto vonDort = [&](const Lage &l) { return l.adresse == neue->adresse; };
    // The newcomer is already counted, hence ">": with 48 places per address the 48th connection
    // still fits and the 49th makes one give way.
    const bool adresseVoll = std::count_if(verbindungen.begin(), verbindungen.end(), vonDort) > grenzen.plaetzeJeAdresse;
    const bool alleVoll = qsizetype(verbindungen.size()) > grenzen.plaetze;
    if (!adresseVoll && !alleVoll)
        return std::nullopt;
    // From the newcomer's own address first, so that one noisy host does not push others out.
    std::optional<Lage> aeltester;
    for (const Lage &l : verbindungen) {
        // With the address full, only its own connections are candidates. With only the total
        // exceeded, a waiting connection from any address may go.
        if (l.kennung == neu || l.inAnfrage || (adresseVoll && !vonDort(l)))
            continue;
        if (!aeltester || l.seit < aeltester->seit)
            aeltester = l;
    }
    return aeltester ? aeltester->kennung : neu;
}

void VerbindungsWaechter::angenommen(Kennung kennung, std::intptr_t socket, QByteArray adresse)
{
    const std::lock_guard sperre(m_sperre);
    m_verbindungen[kennung] = Verbindung{socket, std::move(adresse), Uhr::now()};
    std::vector<Lage> lagen;
    lagen.reserve(m_verbindungen.size());
    // A connection that was cut but not yet reported closed no longer takes up a place.
    for (const auto &[k, v] : m_verbindungen) {
        if (!v.getrennt)
            lagen.push_back(Lage{k, v.adresse, v.seit, v.inAnfrage});
    }
    if (const std::optional<Kennung> weicht = weichtFuer(lagen, kennung, m_grenzen))
        trennen(m_verbindungen.at(*weicht));
    // The new deadline may come before the one the watch thread is sleeping towards, so it has to
    // work out its waking time again.
    m_wecker.notify_all();
}

void VerbindungsWaechter::kopfDa(Kennung kennung)
{
    const std::lock_guard sperre(m_sperre);
    if (const auto it = m_verbindungen.find(kennung); it != m_verbindungen.end()) {
        it->second.inAnfrage = true;
        it->second.seit = Uhr::now();
    }
}

void VerbindungsWaechter::beantwortet(Kennung kennung)
{
    {
        const std::lock_guard sperre(m_sperre);
        if (const auto it = m_verbindungen.find(kennung); it != m_verbindungen.end()) {
            it->second.inAnfrage = false;
            it->second.seit = Uhr::now();
        }
    }
    m_wecker.notify_all();
}

void VerbindungsWaechter::geschlossen(Kennung kennung)
{
    const std::lock_guard sperre(m_sperre);
    m_verbindungen.erase(kennung);
}

std::optional<VerbindungsWaechter::Uhr::time_point> VerbindungsWaechter::frist(Kennung kennung) const
{
    const std::lock_guard sperre(m_sperre);
    const auto it = m_verbindungen.find(kennung);
    if (it == m_verbindungen.end() || !it->second.inAnfrage)
        return std::nullopt;
    return it->second.seit + m_grenzen.gesamt;
}

void VerbindungsWaechter::trennen(Verbindung &verbindung)
{
    // Both angenommen() and wachen() can pick a connection; the flag keeps the shutdown to one per
    // entry.
    if (verbindung.getrennt)
        return;
    verbindung.getrennt = true;
    // Only shut down, never closed: the descriptor stays the server's until it reports the
    // connection closed, so it cannot belong to another connection meanwhile.
#ifdef Q_OS_WIN
    ::shutdown(SOCKET(verbindung.socket), SD_BOTH);
#else
    ::shutdown(int(verbindung.socket), SHUT_RDWR);
#endif
}

void VerbindungsWaechter::wachen()
{
    std::unique_lock sperre(m_sperre);
    while (!m_ende) {
        const Uhr::time_point jetzt = Uhr::now();
        // Sleeps for one second at most, even with no connections. If the nearest deadline is 300
        // ms away, it wakes after 300 ms.
        Uhr::time_point naechste = jetzt + std::chrono::seconds(1);
        for (auto &[kennung, v] : m_verbindungen) {
            if (v.getrennt)
                continue;
            const Uhr::time_point ablauf = v.seit + (v.inAnfrage ? m_grenzen.gesamt : m_grenzen.kopf);
            if (ablauf <= jetzt)
                trennen(v);
            else
                naechste = std::min(naechste, ablauf);
        }
        // Releases the lock while sleeping, so the other methods can get in. Waking early does no
        // harm, since the loop computes everything afresh.
        m_wecker.wait_until(sperre, naechste);
    }
}

} // namespace ostrel
