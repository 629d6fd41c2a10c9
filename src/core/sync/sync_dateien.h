#pragma once

#include "util/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <QFile>

#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

// One file of the data folder as the catalogue lists it.
struct SyncEintrag {
    QString pfad;         // relative to the data folder, "/" between names, no leading "/"
    qint64 groesse = 0;   // bytes
    qint64 geaendert = 0; // last modification, milliseconds since the epoch, rounded down

    // {"pfad":…,"groesse":…,"geaendert":…}, in that order.
    Json toJson() const;
    // "pfad" must be a string, "groesse" and "geaendert" numbers (their fractional part is
    // dropped); throws LeseFehler otherwise.
    static SyncEintrag fromJson(const Json &objekt);
    bool operator==(const SyncEintrag &) const = default;
};

} // namespace ostrel

namespace ostrel::SyncDateien {

// "<host name>-<device id>", computed afresh on every call.
QCoro::Task<QString> geraeteName();

// The catalogue of the data folder, read from the disk on every call and sorted by pfad in plain
// code-unit order. ".tmp" and ".lock" files, folders and links are left out, and so are paths the
// other side would refuse (too deep, too long, control characters). Throws DateiFehler
// when the walk fails.
QCoro::Task<std::vector<SyncEintrag>> verzeichnis();
// The same walk below `ordner`, blocking: for workers and the sync server's own threads.
std::vector<SyncEintrag> verzeichnisVon(const QString &ordner);

// {"dateien":[…]} without white space.
QByteArray verzeichnisAlsJson(const std::vector<SyncEintrag> &eintraege);
// Reads a catalogue JSON text. A missing or null list is empty, elements that are not objects are
// dropped; throws LeseFehler when the text is not a JSON object or an entry is ill-typed. Numbers
// lose their fractional part. Paths come in their plain spelling (SyncRegeln::normalerPfad): one
// that names no place inside the data folder is dropped, and of several spellings of one file
// only the first entry is kept.
std::vector<SyncEintrag> verzeichnisAusJson(QByteArrayView text);

// A path that arrived over the network, as a file of this device: the data folder joined with
// it and normalised, or none when the result does not lie strictly inside the data folder or the
// path breaks a rule of SyncRegeln::pfadMangel.
// Purely textual; the disk is not touched.
QCoro::Task<std::optional<QString>> lokaleDatei(QString pfad);
// The same rule below `ordner` (normalised, absolute), without waiting.
std::optional<QString> lokaleDateiIn(const QString &ordner, const QString &pfad);

// Whether `pfad` (a result of lokaleDateiIn) stays inside `ordner` also when links are followed:
// the deepest part of it that exists must resolve to a place inside the folder. Guards the
// network side against a link in the data folder that points elsewhere.
bool bleibtImOrdner(const QString &ordner, const QString &pfad);

// Sets a file's last-modification time to `ms` milliseconds after 1970 (before it when negative).
// A time the file system cannot store is clamped into 1980 to 2107, which every one stores.
// Blocking; false when the file system refuses.
bool setzeAenderungszeit(const QString &pfad, qint64 ms);

// Opens "<ziel>.tmp" afresh for writing, creating the missing folders: a leftover one, or a link
// of that name, goes first, so writing never follows it out of `ordner`. Blocking; throws
// DateiFehler with a German sentence.
std::unique_ptr<QFile> oeffneTemporaer(const QString &ordner, const QString &ziel);

// This device's IPv4 addresses without loopback and link-local ones, dotted, in the order the
// system reports them.
QCoro::Task<QStringList> eigeneAdressen();

} // namespace ostrel::SyncDateien
