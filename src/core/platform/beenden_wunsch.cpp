/*
 * Turns a console event or a SIGINT/SIGTERM into a finished future that a coroutine can await. On
 * Windows the handler queues a call of ausloesen() to the wish's thread; elsewhere it writes a
 * byte into a pipe whose read end wakes a socket notifier on the event loop. Both ways, and the
 * destructor, end in ausloesen(), which finishes the promise once.
 */
#include "beenden_wunsch.h"

#include <qcoro/qcorofuture.h>

#include <QMetaObject>
#include <QPointer>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>

namespace ostrel {

#ifdef Q_OS_WIN

namespace {
std::atomic<BeendenWunsch *> aktiverWunsch{nullptr};

// Runs on a thread of the console, not on the event loop's: it only queues the wish.
BOOL WINAPI beiKonsolenEreignis(DWORD)
{
    if (BeendenWunsch *wunsch = aktiverWunsch.load())
        QMetaObject::invokeMethod(wunsch, &BeendenWunsch::ausloesen, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

struct BeendenWunsch::System {
    explicit System(BeendenWunsch *wunsch)
    {
        // Stored before the handler is registered, so that the first event already finds its
        // target.
        aktiverWunsch.store(wunsch);
        SetConsoleCtrlHandler(beiKonsolenEreignis, TRUE);
    }
    ~System()
    {
        SetConsoleCtrlHandler(beiKonsolenEreignis, FALSE);
        aktiverWunsch.store(nullptr);
    }
};

#else

namespace {
// The self-pipe: a signal handler may only write a byte; the event loop reads it.
std::atomic<int> schreibEnde{-1};

void beiSignal(int)
{
    const int fd = schreibEnde.load();
    if (fd >= 0) {
        const char c = 1;
        [[maybe_unused]] const auto n = ::write(fd, &c, 1);
    }
}
} // namespace

struct BeendenWunsch::System {
    int rohr[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> wecker;

    explicit System(BeendenWunsch *wunsch)
    {
        if (::pipe2(rohr, O_CLOEXEC | O_NONBLOCK) != 0)
            return; // no pipe: only the wish from inside can arrive
        wecker = std::make_unique<QSocketNotifier>(rohr[0], QSocketNotifier::Read);
        QObject::connect(wecker.get(), &QSocketNotifier::activated, wunsch, [this, wunsch] {
            char puffer[16];
            // The pipe is non-blocking, so the loop ends once it is empty. Bytes left behind would
            // wake the notifier again.
            while (::read(rohr[0], puffer, sizeof puffer) > 0) {}
            wunsch->ausloesen();
        });
        schreibEnde.store(rohr[1]);
        std::signal(SIGINT, beiSignal);
        std::signal(SIGTERM, beiSignal);
    }
    ~System()
    {
        // Handlers go first, then the descriptor they write to, then the notifier, and only then
        // are both pipe ends closed.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        schreibEnde.store(-1);
        wecker.reset();
        for (const int fd : rohr)
            if (fd >= 0)
                ::close(fd);
    }
};

#endif

BeendenWunsch::BeendenWunsch()
{
    m_versprechen.start();
    m_system = std::make_unique<System>(this);
}

BeendenWunsch::~BeendenWunsch()
{
    m_system.reset();
    ausloesen();
}

void BeendenWunsch::ausloesen()
{
    // A second Ctrl+C, or the destructor after a wish, finds the future finished and changes
    // nothing.
    if (!m_versprechen.future().isFinished())
        m_versprechen.finish();
}

QCoro::Task<void> BeendenWunsch::abwarten()
{
    const QFuture<void> eintreffen = m_versprechen.future();
    co_await eintreffen;
}

} // namespace ostrel
