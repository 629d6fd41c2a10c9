#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel {

// "feldpositionen.json" in the data folder: only the logbook fields that the user moved away from
// the built-in table, applied to FeldPositionen::aktuell(). Call on the user-interface thread.
class PositionenRepository {
public:
    // The defaults plus the stored deviations. A damaged file is ignored without a message and
    // leaves the defaults in force; the next save replaces it.
    QCoro::Task<void> laden();
    // Writes the deviations, or deletes the file when there are none. Throws DateiFehler.
    QCoro::Task<void> speichern();
    // Every field back to its default, and the file gone.
    QCoro::Task<void> alleZuruecksetzen();

    // The file's path; the data folder is created when it is missing.
    static QCoro::Task<QString> datei();
};

} // namespace ostrel
