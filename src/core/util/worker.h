#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace ostrel {

namespace detail {

// What a worker hands back: its value or its own exception. Qt would wrap a foreign exception in
// QUnhandledException; carrying the exception_ptr lets the caller catch the original type.
template <typename T>
struct WorkerErgebnis {
    std::shared_ptr<T> wert;
    std::exception_ptr fehler;
};

template <>
struct WorkerErgebnis<void> {
    std::exception_ptr fehler;
};

template <typename T>
QCoro::Task<T> erwarte(QFuture<WorkerErgebnis<T>> future)
{
    WorkerErgebnis<T> ergebnis = co_await future;
    if (ergebnis.fehler)
        std::rethrow_exception(ergebnis.fehler);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*ergebnis.wert);
}

} // namespace detail

// How the program's coroutines are written.
//
// The guard. A flow of an object (a view model, a screen's helper) awaits the disk, a worker or the
// user, and the object may be gone when it resumes: the screen closed meanwhile. Such a flow holds
// `QPointer<T> self`, as its first parameter of a static coroutine or as `const QPointer self(this)`
// in a member one, and asks `if (!self) co_return;` after every co_await before it touches the
// object again.
//
// GCC 12. The compiler of Debian 12 mishandles temporaries inside a co_await expression: a braced
// list, a string literal turned into a QString, a lambda or any other temporary argument may be
// destroyed twice, or end its life at the suspension while the awaited coroutine still uses it
// (seen with AddressSanitizer). Every argument of an awaited call is therefore a named local:
// `auto arbeit = [...] {...}; co_await aufWorker(std::move(arbeit));`. The same compiler may destroy
// the locals of an early co_return twice when nothing was awaited yet; such a coroutine has one
// way out, after its awaits.

// Runs `arbeit` on a worker of `pool` and resumes the awaiting coroutine on its own thread with
// the result, or rethrows the worker's exception there. `arbeit` gets values in and shares
// nothing with the caller. Name the lambda before the co_await (GCC 12, above).
template <typename F, typename T = std::invoke_result_t<F>>
QCoro::Task<T> aufWorker(F arbeit, QThreadPool *pool = QThreadPool::globalInstance())
{
    QFuture<detail::WorkerErgebnis<T>> future = QtConcurrent::run(pool, [arbeit = std::move(arbeit)]() mutable {
        detail::WorkerErgebnis<T> ergebnis;
        try {
            if constexpr (std::is_void_v<T>)
                arbeit();
            else
                ergebnis.wert = std::make_shared<T>(arbeit());
        } catch (...) {
            ergebnis.fehler = std::current_exception();
        }
        return ergebnis;
    });
    return detail::erwarte<T>(future);
}

} // namespace ostrel
