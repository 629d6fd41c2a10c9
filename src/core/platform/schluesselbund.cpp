/*
 * Runs each credential store job through QtKeychain and races its answer against a time limit.
 * lesen(), schreiben() and loeschen() wrap the matching virtual start method in a function and
 * hand it to mitFrist(), which starts it and waits on a shared Warten. The first call of melde()
 * fixes the answer and wakes the coroutine. It all relies on running on one thread, as Warten has
 * no lock.
 */
#include "schluesselbund.h"

#include "installation.h"

#include <QCoreApplication>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <chrono>
#include <coroutine>
#include <optional>
#include <utility>

namespace ostrel {

namespace {

using namespace std::chrono_literals;

// The first of answer and time limit wins; whatever comes later is dropped.
struct Warten {
    std::optional<BundAntwort> antwort;
    std::coroutine_handle<> wartend;

    void melde(BundAntwort neu)
    {
        if (antwort)
            return;
        antwort = std::move(neu);
        // Resumed from the event loop, not from inside the store's own signal.
        if (auto h = std::exchange(wartend, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    }
};

// Suspends only when no answer is there yet; a store that answers while being started lets the
// coroutine run straight on.
struct Erwarte {
    std::shared_ptr<Warten> warten;
    bool await_ready() const noexcept { return warten->antwort.has_value(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { warten->wartend = h; }
    BundAntwort await_resume() const { return *warten->antwort; }
};

const QString &dienst()
{
    static const QString name = QStringLiteral("OstrelPruefbuch");
    return name;
}

class QtSchluesselbund final : public Schluesselbund {
protected:
    void starteLesen(const QString &name, Rueckruf fertig) override
    {
        auto *job = new QKeychain::ReadPasswordJob(dienst());
        starte(job, name, [job, fertig] {
            if (job->error() == QKeychain::NoError)
                fertig({BundAntwort::erledigt, job->textData()});
            else
                fertig({antwortAuf(job->error())});
        });
    }

    void starteSchreiben(const QString &name, const QString &geheimnis, Rueckruf fertig) override
    {
        auto *job = new QKeychain::WritePasswordJob(dienst());
        job->setTextData(geheimnis);
        starte(job, name, [job, fertig] { fertig({antwortAuf(job->error())}); });
    }

    void starteLoeschen(const QString &name, Rueckruf fertig) override
    {
        auto *job = new QKeychain::DeletePasswordJob(dienst());
        starte(job, name, [job, fertig] {
            // Deleting a name that holds nothing reaches the wanted state, so it counts as done;
            // for a read the same error yields `keinEintrag`.
            fertig({job->error() == QKeychain::EntryNotFound ? BundAntwort::erledigt : antwortAuf(job->error())});
        });
    }

private:
    static BundAntwort::Art antwortAuf(QKeychain::Error fehler)
    {
        switch (fehler) {
        case QKeychain::NoError: return BundAntwort::erledigt;
        case QKeychain::EntryNotFound: return BundAntwort::keinEintrag;
        // A locked, denied or absent store all end here, so callers cannot tell them apart.
        default: return BundAntwort::nichtErreichbar;
        }
    }

    // The job deletes itself once it has finished; one that never finishes stays until the end.
    template <typename F>
    static void starte(QKeychain::Job *job, const QString &name, F beiEnde)
    {
        job->setAutoDelete(true);
        job->setInsecureFallback(false); // the owner-only file is our own fallback
        job->setKey(name);
        // Connected before start(), so that the end cannot be missed. The job is also the context
        // object, which ties the connection to its life.
        QObject::connect(job, &QKeychain::Job::finished, job, std::move(beiEnde));
        job->start();
    }
};

} // namespace

QCoro::Task<BundAntwort> Schluesselbund::mitFrist(std::function<void(Rueckruf)> starte)
{
    auto warten = std::make_shared<Warten>();
    // The callback and the timer each hold a copy, and with it the shared Warten. A late answer
    // therefore finds valid memory even after the coroutine has ended, and melde() drops it.
    auto melde = [warten](BundAntwort antwort) { warten->melde(std::move(antwort)); };
    starte(melde);
    if (!warten->antwort) {
        auto ablauf = [melde] { melde({BundAntwort::nichtErreichbar}); };
        // With a time factor of 0.1 the limit is 500 ms. The timer is not cancelled when the store
        // answers first; its call then has no effect.
        QTimer::singleShot(Installation::gedehnt(5000ms), QCoreApplication::instance(), std::move(ablauf));
    }
    Erwarte erwarte{warten};
    co_return co_await erwarte;
}

QCoro::Task<BundAntwort> Schluesselbund::lesen(QString name)
{
    auto starte = [this, name](Rueckruf fertig) { starteLesen(name, std::move(fertig)); };
    co_return co_await mitFrist(std::move(starte));
}

QCoro::Task<BundAntwort> Schluesselbund::schreiben(QString name, QString geheimnis)
{
    // The lambda keeps its own copies of name and secret, which starteSchreiben() takes by
    // reference.
    auto starte = [this, name, geheimnis](Rueckruf fertig) { starteSchreiben(name, geheimnis, std::move(fertig)); };
    co_return co_await mitFrist(std::move(starte));
}

QCoro::Task<BundAntwort> Schluesselbund::loeschen(QString name)
{
    auto starte = [this, name](Rueckruf fertig) { starteLoeschen(name, std::move(fertig)); };
    co_return co_await mitFrist(std::move(starte));
}

std::shared_ptr<Schluesselbund> Schluesselbund::system()
{
    // Each call makes a new object; it has no state of its own, so several can exist side by side.
    return std::make_shared<QtSchluesselbund>();
}

} // namespace ostrel
