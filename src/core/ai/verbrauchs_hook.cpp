#include "verbrauchs_hook.h"

namespace ostrel::VerbrauchsHook {

namespace {

Hook &gehalten()
{
    static Hook hook;
    return hook;
}

} // namespace

void registrieren(Hook hook)
{
    gehalten() = std::move(hook);
}

QCoro::Task<void> melden(TokenVerbrauch verbrauch)
{
    // A copy: registering another hook while this booking runs must not pull it from under us.
    const Hook hook = gehalten();
    if (!hook)
        co_return;
    try {
        co_await hook(std::move(verbrauch));
    } catch (const std::exception &) {}
}

} // namespace ostrel::VerbrauchsHook
