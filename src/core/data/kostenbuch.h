#pragma once

#include "ai/token_verbrauch.h"
#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

// A ledger's state: how many AI calls were counted, what they cost, and when.
struct Kostenstand {
    qint64 anfragen = 0;
    double usd = 0.0;
    std::optional<Zeitpunkt> seit;
    std::optional<Zeitpunkt> zuletzt;

    // Dates are read leniently (an unreadable one gives none); a count or amount that is missing
    // gives 0. Throws LeseFehler for anything else that is no ledger: a value of the wrong type,
    // a negative or non-finite amount.
    static Kostenstand fromJson(const Json &json);
    Json toJson() const;

    // The credit known on AiConfig::guthabenStandDatum minus everything counted, never below 0.
    double restguthabenUsd() const;
};

// The usage ledger: each device counts its own AI calls in "kosten_{host}_{geraet}.json" in the
// data folder; device sync brings the others' files along, and the totals add them all up.
namespace Kostenbuch {

// Books one call into this device's file. Bookings run one after another, so none is lost when
// several are started at once. Never fails towards the caller: a booking that cannot be made
// (an unreadable ledger, a full disk) is not counted, and the file stays as it was.
QCoro::Task<void> buche(TokenVerbrauch verbrauch);

// The sum over every "kosten_*.json" directly in the data folder; unreadable files are skipped.
QCoro::Task<Kostenstand> gesamt();

// This device's file name, with the host name reduced to A–Z, a–z, 0–9, "_" and "-".
QString dateiName(const QString &host, const QString &geraet);

// An amount for people: "3,4 Cent", "46 Cent" or "1,23 $"; a sum beyond any number says that it
// cannot be told.
QString cent(double usd);

// The rows of the costs overview, label and value: evaluations, total, average, the known
// credit and the estimated rest.
std::vector<std::pair<QString, QString>> uebersicht(const Kostenstand &stand);

} // namespace Kostenbuch

} // namespace ostrel
