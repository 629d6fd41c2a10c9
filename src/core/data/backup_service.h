#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace ostrel {

// Packs the whole data folder into one ZIP file beside it, in "OstrelPruefbuch-Sicherungen".
// There is no restore: the user unpacks a backup with any ZIP tool.
class BackupService {
public:
    // Called before each file is read: its path relative to the data folder, its number from 1
    // and the number of files.
    using VorJederDatei = std::function<void(const QString &relativ, int nummer, int anzahl)>;

    // Creates one backup on a worker and yields the full path of the finished ZIP file. Throws
    // DateiFehler (or another error with its text) when anything goes wrong; a failed backup
    // never leaves a file under the final name.
    QCoro::Task<QString> erstellen() const;

    // "ostrel_sicherung_{yyyy}-{MM}-{dd}_{HH}{mm}.zip" of the local time `lokal`.
    static QString dateiName(const QDateTime &lokal);
    // The sibling "OstrelPruefbuch-Sicherungen" of the data folder (not created).
    static QString sicherungsOrdner(const QString &datenordner);

    // Packs `datenordner` into `ziel`, blocking: entries stream from the files into
    // "<ziel>.tmp", which is flushed to the disk and renamed to `ziel` once it is complete.
    // Memory stays bounded whatever the folder's size. A file that is gone by the time it is
    // read is left out; any other read or write error ends the packing with DateiFehler.
    static void packen(const QString &datenordner, const QString &ziel, const VorJederDatei &vorJederDatei = {});

    // The size in the result dialog's form: bytes / 1024 / 1024 with one decimal and a point
    // ("12.0"), rounded half up.
    static QString megabyteText(qint64 bytes);
};

} // namespace ostrel
