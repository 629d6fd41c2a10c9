#pragma once

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace ostrel {

// Runs a coroutine to its end in a local event loop and yields its result or rethrows its
// exception. For the command-line tool and tests; screens never block like this.
template <typename T>
T synchron(QCoro::Task<T> task)
{
    QEventLoop schleife;
    bool fertig = false;
    std::exception_ptr fehler;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> ergebnis{};
    auto warte = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                ergebnis.emplace(co_await task);
        } catch (...) {
            fehler = std::current_exception();
        }
        fertig = true;
        schleife.quit();
    };
    auto laeuft = warte();
    if (!fertig)
        schleife.exec();
    if (fehler)
        std::rethrow_exception(fehler);
    if constexpr (!std::is_void_v<T>)
        return std::move(*ergebnis);
}

} // namespace ostrel
