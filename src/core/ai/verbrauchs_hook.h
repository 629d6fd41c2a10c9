#pragma once

#include "token_verbrauch.h"

#include <qcoro/qcorotask.h>

#include <functional>

// Where the AI client reports the tokens of every answer, for nameplates and dictation alike.
// Start-up registers the cost ledger's booking here; with nothing registered nothing is booked.
namespace ostrel::VerbrauchsHook {

using Hook = std::function<QCoro::Task<void>(TokenVerbrauch)>;

// Replaces the registered hook; an empty one unregisters it.
void registrieren(Hook hook);

// What the client awaits after an answer: the registered hook, or nothing. Never throws, so a
// failed booking never costs the reading its result.
QCoro::Task<void> melden(TokenVerbrauch verbrauch);

} // namespace ostrel::VerbrauchsHook
