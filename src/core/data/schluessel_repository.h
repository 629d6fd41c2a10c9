#pragma once

#include "platform/schluesselbund.h"
#include "util/zeitpunkt.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace ostrel {

// The user's own access key for the AI service, held for the run. It never travels: it lies in
// the operating system's credential store, and "api_schluessel.json" in the application-support
// folder records its expiry date and that it lies there. Only where no credential store answers,
// or where OSTREL_APPDATEN names the folder, does the key itself go into that file, which is then
// readable by its owner alone.
struct EigenerSchluessel {
    std::optional<QString> schluessel;   // trimmed
    std::optional<Zeitpunkt> gueltigBis; // local time
};

class SchluesselRepository {
public:
    explicit SchluesselRepository(std::shared_ptr<Schluesselbund> bund = Schluesselbund::system());

    static const EigenerSchluessel &aktuell();

    // Reads the file (and the credential store when the file says the key lies there). A missing
    // file changes nothing; an unreadable or damaged one is ignored. A credential store that does
    // not answer leaves the run without the own key, and the file as it is.
    QCoro::Task<void> laden();

    // Stores the trimmed key with its expiry date, then makes both current. Throws DateiFehler;
    // the old file then stays intact. No test: "test, then store" is the caller's order.
    QCoro::Task<void> speichern(QString schluessel, std::optional<Zeitpunkt> gueltigBis);

    // Deletes the file and the key, wherever it lies; from then on the default key applies.
    // Throws DateiFehler when the file cannot be deleted.
    QCoro::Task<void> entfernen();

    // Asks the AI service whether `schluessel` works: none if it does (a busy account counts as
    // working), else the German sentence why not. Always with the same small model and request,
    // whatever the settings say, and without booking usage; a key without the vendor's prefix is
    // refused without a network call.
    static QCoro::Task<std::optional<QString>> testen(QString schluessel);

    // "api_schluessel.json" in the application-support folder, which is created when missing.
    static QString datei();

    // Forgets the key held for the run (tests).
    static void vergessen();

private:
    std::shared_ptr<Schluesselbund> m_bund;
};

} // namespace ostrel
