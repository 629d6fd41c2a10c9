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

// Runs `arbeit` on a worker of `pool` and resumes the awaiting coroutine on its own thread with
// the result, or rethrows the worker's exception there. `arbeit` gets values in and shares
// nothing with the caller.
//
// Name the lambda before the co_await: GCC 12 can destroy a lambda that is written inside a
// co_await expression twice (seen with AddressSanitizer in a member coroutine of a class
// template). `auto arbeit = [...] {...}; co_await aufWorker(std::move(arbeit));`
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
