#include "schreib_reihe.h"

#include "atomare_datei.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace ostrel {

namespace {

std::exception_ptr versucheZuSchreiben(const QString &pfad, const QByteArray &inhalt, Lesbarkeit lesbarkeit)
{
    try {
        schreibeAtomar(pfad, inhalt, lesbarkeit);
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

SchreibReihe &SchreibReihe::instanz()
{
    static SchreibReihe reihe;
    return reihe;
}

QCoro::Task<void> SchreibReihe::schreibe(QString pfad, QByteArray inhalt, Lesbarkeit lesbarkeit)
{
    // Finished entries are only kept so that a following write can chain on them; drop them once
    // the table grows.
    if (m_letzte.size() > 64)
        m_letzte.removeIf(
            [](QHash<QString, QFuture<std::exception_ptr>>::iterator eintrag) { return eintrag.value().isFinished(); });

    QFuture<std::exception_ptr> schreiben;
    // No entry gives a default future, which counts as finished. Not isValid(): a queued
    // continuation that has not started yet reports itself invalid, and testing it would let the
    // next write run beside the pending one on the shared ".tmp" name.
    QFuture<std::exception_ptr> vorher = m_letzte.value(pfad);
    if (vorher.isFinished()) {
        schreiben = QtConcurrent::run([pfad, inhalt, lesbarkeit] { return versucheZuSchreiben(pfad, inhalt, lesbarkeit); });
    } else {
        // A continuation runs whatever the earlier write's outcome: each link returns its failure
        // as a value instead of throwing.
        schreiben = vorher.then(QtFuture::Launch::Async, [pfad, inhalt, lesbarkeit](std::exception_ptr) {
            return versucheZuSchreiben(pfad, inhalt, lesbarkeit);
        });
    }
    m_letzte.insert(pfad, schreiben);

    const std::exception_ptr fehler = co_await schreiben;
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace ostrel
