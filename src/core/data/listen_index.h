#pragma once

#include "domain/dokument_eintrag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The listing index of one store folder: the list entry of every document file, keyed by how the
// file stood when it was read, so that a listing reads only the files that changed since. It is a
// cache of the program's own, kept in a private folder of the user's cache (PrivaterOrdner): sync
// and backup never carry it, and whatever is wrong with it (missing, damaged, written by another
// version or for another folder, lying in a folder that is not private) only costs one full
// reading.
namespace ostrel::ListenIndex {

// How a file stood: its identity, size, modification and status-change time. A file rewritten in
// place with its old size and modification time, as restoring an archive does, still gets a new
// status-change time; a file put in place by a rename gets a new identity.
struct DateiStand {
    quint64 kennung = 0; // inode; 0 where the platform gives none
    qint64 groesse = 0;
    qint64 geaendertNs = 0; // nanoseconds since 1970
    qint64 statusNs = 0;    // status change (ctime); 0 where the platform keeps none

    friend bool operator==(const DateiStand &, const DateiStand &) = default;
};

// One document file of the folder: its name, its stand, and where its entry stands in the index's
// entries; none when the file does not hold a listable document (it is then skipped until it
// changes).
struct Platz {
    QString name;
    DateiStand stand;
    std::optional<std::size_t> eintrag;

    friend bool operator==(const Platz &, const Platz &) = default;
};

struct Inhalt {
    QString ordner;
    // When the folder was looked at: a file changed within the clock's coarseness of this moment
    // may change again under the same stand, so it is trusted only when it is older than that.
    qint64 gesehenNs = 0;
    std::vector<Platz> plaetze; // by name
    // The entries of the listable files, in the order of their places: a listing that finds
    // nothing changed hands them over as they are.
    std::vector<DokumentEintrag> eintraege;

    friend bool operator==(const Inhalt &, const Inhalt &) = default;
};

// The files of `ordner` that count as documents (plain files whose name ends in ".json", any
// case) with their stands, by name.
std::vector<std::pair<QString, DateiStand>> dokumentDateien(const QString &ordner);

// The index file of `ordner`, named after the folder's path, in the private folder "ostrel-listen"
// of the cache. No disk access.
QString dateiFuer(const QString &ordner);

QByteArray kodieren(const Inhalt &inhalt);
// None when the bytes are not a whole, undamaged index of this format for `ordner`.
std::optional<Inhalt> dekodieren(QByteArrayView bytes, const QString &ordner);

// Reads one document file into its entry; none when it is not a listable document.
using EintragLeser = std::optional<DokumentEintrag> (*)(const QString &pfad);

// Every listable document of `ordner`, by file name, exactly as reading each file with `lesen`
// gives it; only files that changed, appeared or are not yet trusted are read. The index is
// brought up to date on the way; a failure to write it leaves the listing as it is. Blocking: run
// it on a worker.
std::vector<DokumentEintrag> eintraege(const QString &ordner, EintragLeser lesen);

} // namespace ostrel::ListenIndex
