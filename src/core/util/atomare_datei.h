#pragma once

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace ostrel {

// A file-system failure, with a German sentence for the user.
class DateiFehler : public std::runtime_error {
public:
    explicit DateiFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// Who may read a written file: as the folder's defaults allow, or its owner alone (secrets).
enum class Lesbarkeit { allgemein, nurBesitzer };

// Writes `inhalt` whole: to "<pfad>.tmp", flushed to the disk, then renamed over `pfad` (and the
// folder synced on POSIX). A reader finds the old or the new content, never a part. With
// `nurBesitzer` the ".tmp" is owner-only before the first byte goes in, so the content is never
// readable by others, not even for a moment. Blocking: call it from a worker. Throws DateiFehler.
void schreibeAtomar(const QString &pfad, QByteArrayView inhalt, Lesbarkeit lesbarkeit = Lesbarkeit::allgemein);

// Renames the finished, synced `temporaer` over `ziel`, replacing it, and makes the rename durable
// (the folder synced on POSIX). Throws DateiFehler.
void ersetzeAtomar(const QString &temporaer, const QString &ziel);

// Reads a whole file; throws DateiFehler.
QByteArray leseDatei(const QString &pfad);

} // namespace ostrel
