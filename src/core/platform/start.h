#pragma once

#include <qcoro/qcorotask.h>

// The loading steps of start-up that follow the data folder, each awaited before the next.
namespace ostrel::Start {

// Loads the settings and the user's own access key, then registers the cost ledger's booking as
// the AI client's usage hook. Expects Datenordner::basisordner() to have been awaited. Never
// fails: a missing or damaged file leaves the defaults.
QCoro::Task<void> laden();

} // namespace ostrel::Start
