#pragma once

#include <QObject>
#include <QPromise>

#include <qcoro/qcorotask.h>

#include <memory>

namespace ostrel {

// The wish to end the program, from outside (Ctrl+C or SIGTERM; on Windows Ctrl+C, Ctrl+Break or
// the console window closing) or from inside, as something a coroutine on the event loop can
// await. A long-running command (a sharing) waits for it and then shuts down in order instead of
// being killed halfway. One at a time; the system's default handling returns with its end.
class BeendenWunsch : public QObject {
    Q_OBJECT
public:
    BeendenWunsch();
    ~BeendenWunsch() override;
    BeendenWunsch(const BeendenWunsch &) = delete;
    BeendenWunsch &operator=(const BeendenWunsch &) = delete;

    // Completes once the wish arrived, also when it arrived before the call.
    QCoro::Task<void> abwarten();
    // The wish from inside the program.
    void ausloesen();

private:
    struct System;
    // A future, not a signal, is what the waiting coroutine resumes from: it wakes from the event
    // loop, never inside an emission of an object that the coroutine may destroy next.
    QPromise<void> m_versprechen;
    std::unique_ptr<System> m_system;
};

} // namespace ostrel
