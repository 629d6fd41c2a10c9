#pragma once

#include "atomare_datei.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

namespace ostrel {

// Serialises the writes of one file, so that overlapping saves (the change timer's and the one on
// leaving a screen) never interleave on the shared ".tmp" name and the last save's content ends up
// in place. Used on the one thread that saves (the UI thread); each write runs on a worker.
class SchreibReihe {
public:
    static SchreibReihe &instanz();

    // Queues an atomic write of `inhalt` to `pfad` behind any write of the same path still
    // pending; completes when this write is in place, or rethrows its DateiFehler.
    QCoro::Task<void> schreibe(QString pfad, QByteArray inhalt, Lesbarkeit lesbarkeit = Lesbarkeit::allgemein);

private:
    QHash<QString, QFuture<std::exception_ptr>> m_letzte;
};

} // namespace ostrel
