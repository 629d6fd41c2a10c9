/*
 * Runs each collector over all entries of the document listing and ranks what it gathered.
 * ausDokumenten only fetches the listing and passes it on; ausEintraegen does the counting on a
 * worker, with a null listing standing for a failed one.
 */
#include "vorschlaege.h"

#include "data/dokument_liste.h"
#include "data/pruefbuch_repository.h"
#include "util/worker.h"

namespace ostrel::vorschlaege {

QCoro::Task<std::vector<QStringList>> ausDokumenten(std::vector<Sammler> sammler)
{
    Liste eintraege;
    try {
        eintraege = std::make_shared<const std::vector<DokumentEintrag>>(co_await DokumentListe::eintraege());
    } catch (const std::exception &) {
        // Null, not an empty vector, marks the failure.
        eintraege.reset();
    }
    co_return co_await ausEintraegen(std::move(eintraege), std::move(sammler));
}

QCoro::Task<std::vector<QStringList>> ausEintraegen(Liste eintraege, std::vector<Sammler> sammler)
{
    // Counting the values of tens of thousands of documents is no work for the UI thread.
    auto ranken = [eintraege = std::move(eintraege), sammler = std::move(sammler)] {
        std::vector<QStringList> listen;
        if (!eintraege) {
            // Still one list per collector, so callers can go on picking their list by position.
            listen.resize(sammler.size());
            return listen;
        }
        listen.reserve(sammler.size());
        // The collectors run on the worker, so they must not touch state of the UI thread.
        for (const Sammler sammle : sammler) {
            QStringList werte;
            for (const DokumentEintrag &e : *eintraege)
                sammle(e, werte);
            listen.push_back(PruefbuchRepository::nachHaeufigkeit(werte));
        }
        return listen;
    };
    co_return co_await aufWorker(std::move(ranken));
}

} // namespace ostrel::vorschlaege
