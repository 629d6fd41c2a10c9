/*
 * Loads positions, settings and keys, each finished before the next begins, and then registers
 * Kostenbuch::buche with VerbrauchsHook; an exception from a load leaves it unregistered.
 */
#include "start.h"

#include "ai/verbrauchs_hook.h"
#include "data/einstellungen_repository.h"
#include "data/kostenbuch.h"
#include "data/positionen_repository.h"
#include "data/schluessel_repository.h"

namespace ostrel::Start {

QCoro::Task<void> laden()
{
    PositionenRepository positionen;
    co_await positionen.laden();
    EinstellungenRepository einstellungen;
    co_await einstellungen.laden();
    SchluesselRepository schluessel;
    co_await schluessel.laden();
    VerbrauchsHook::registrieren(&Kostenbuch::buche);
}

} // namespace ostrel::Start
