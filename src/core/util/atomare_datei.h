#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QtGlobal>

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

// Whether a written file must outlive a power cut: documents and settings must; a cache that checks
// itself when it is read (and is rebuilt when torn) need not wait for the disk.
enum class Haltbarkeit { dauerhaft, zwischenspeicher };

// Writes `inhalt` whole: to "<pfad>.tmp", flushed to the disk, then renamed over `pfad` (and the
// folder synced on POSIX). A reader finds the old or the new content, never a part. With
// `nurBesitzer` the ".tmp" is owner-only before the first byte goes in, so the content is never
// readable by others, not even for a moment. A `zwischenspeicher` is renamed the same way but not
// flushed. Only a new name or a plain file is written (see pruefeSchreibziel); a failure leaves no
// ".tmp" behind. Blocking: call it from a worker. Throws DateiFehler.
void schreibeAtomar(const QString &pfad, QByteArrayView inhalt, Lesbarkeit lesbarkeit = Lesbarkeit::allgemein,
                    Haltbarkeit haltbarkeit = Haltbarkeit::dauerhaft);

// Throws DateiFehler with a German sentence unless `pfad` is a new name or a plain file: a link,
// a folder, a device or a pipe is never replaced.
void pruefeSchreibziel(const QString &pfad);

// Renames the finished, synced `temporaer` over `ziel`, replacing it, and makes the rename durable
// (the folder synced on POSIX). Throws DateiFehler.
void ersetzeAtomar(const QString &temporaer, const QString &ziel);

// The steps of the above for callers that flush many files at once.
// Writes all of `inhalt` to the open `datei`; throws DateiFehler.
void schreibeGanz(QFile &datei, QByteArrayView inhalt);
// Flushes the open `datei` to the disk; throws DateiFehler.
void bringeAufPlatte(QFile &datei);
// Renames `temporaer` over `ziel`, replacing it, without making the rename durable; throws
// DateiFehler.
void benenneUm(const QString &temporaer, const QString &ziel);

// Whether `sichereDateisystem` exists here: Linux flushes a whole file system in one call, which
// is far cheaper than one flush per file when many files arrive at once.
#ifdef Q_OS_LINUX
inline constexpr bool dateisystemAufEinmalSicherbar = true;
#else
inline constexpr bool dateisystemAufEinmalSicherbar = false;
#endif
// Flushes everything written to the file system holding `ordner`, contents and renames alike.
// Only where dateisystemAufEinmalSicherbar; throws DateiFehler.
void sichereDateisystem(const QString &ordner);

// Reads a whole file; throws DateiFehler.
QByteArray leseDatei(const QString &pfad);

} // namespace ostrel
