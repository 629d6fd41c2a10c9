#pragma once

#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/json.h"
#include "util/worker.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <QtConcurrent/QtConcurrentMap>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// The file work that both document stores share: one JSON file per document, named by its id.
namespace ostrel::dokument_ablage {

// "<data folder>/<name>", created with its parents.
QCoro::Task<QString> ordner(QString name);

// The threads that read the files of a listing. A pool of its own: the listing itself runs on a
// worker of the global pool, and a blocking map started from there on the global pool again ends
// up on that one thread alone.
QThreadPool &lesePool();

// The files that count as documents: plain files whose name ends in ".json", any case.
QStringList dokumentDateien(const QString &ordner);

// Reads one file's bytes as JSON object; none when the file is not readable as one or is larger
// than a document may be.
std::optional<Json> leseObjekt(const QString &datei);

// Reads one document file as JSON object; none when it is not a plain file readable as one.
// Throws dokument_grenzen::ZuGross for a file larger than a document may be; the records check
// the other limits when they are read from the JSON.
std::optional<Json> leseDokument(const QString &datei);

// Throws UngueltigeIdFehler, DateiFehler, or dokument_grenzen::ZuGross for a document beyond
// the limits, which is then not written.
QCoro::Task<void> speichere(QString ordner, QString id, Json json);
QCoro::Task<void> loesche(QString ordner, QString id);

// Reads every document of the folder on the worker pool, both cores, newest change first.
// Files that do not hold a readable document, are beyond the document limits, or whose id may not
// name a file, are skipped.
template <typename T>
std::vector<T> leseAlle(const QString &ordner)
{
    const QStringList dateien = dokumentDateien(ordner);
    // One slot per file, filled in place on both cores; blockingMapped's ordered reduction would
    // copy every record under a lock and hold back the faster thread.
    struct Platz {
        QString datei;
        std::optional<T> dokument;
    };
    std::vector<Platz> gelesen;
    gelesen.reserve(std::size_t(dateien.size()));
    for (const QString &datei : dateien)
        gelesen.push_back({datei, std::nullopt});
    QtConcurrent::blockingMap(&lesePool(), gelesen, [](Platz &platz) {
        try {
            const std::optional<Json> json = leseDokument(platz.datei);
            if (!json)
                return;
            T dokument = T::fromJson(*json);
            if (istGueltigeId(dokument.id))
                platz.dokument = std::move(dokument);
        } catch (const std::exception &) {}
    });

    // The sort key goes through the machine's zone once per document, not once per comparison.
    std::vector<std::pair<qint64, T>> mitZeit;
    mitZeit.reserve(gelesen.size());
    for (Platz &platz : gelesen) {
        if (platz.dokument)
            mitZeit.emplace_back(platz.dokument->geaendertAm.mikrosSeitEpoche(), std::move(*platz.dokument));
    }
    std::sort(mitZeit.begin(), mitZeit.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

    std::vector<T> ergebnis;
    ergebnis.reserve(mitZeit.size());
    for (auto &eintrag : mitZeit)
        ergebnis.push_back(std::move(eintrag.second));
    return ergebnis;
}

} // namespace ostrel::dokument_ablage

namespace ostrel {

// A store of one kind of document in one folder of the data folder. Keeps nothing but its folder:
// every listing reads the folder afresh.
template <typename T>
class DokumentAblage {
public:
    explicit DokumentAblage(QString ordnerName) : m_ordnerName(std::move(ordnerName)) {}

    // Every readable document, newest change first.
    QCoro::Task<std::vector<T>> alle()
    {
        const QString pfad = co_await ordner();
        auto lesen = [pfad] { return dokument_ablage::leseAlle<T>(pfad); };
        co_return co_await aufWorker(std::move(lesen));
    }

    // Completes when the file is in place. Throws DateiFehler (also dokument_grenzen::ZuGross for
    // a document beyond the limits), or UngueltigeIdFehler for an id that may not name a file.
    QCoro::Task<void> speichern(T dokument)
    {
        const QString pfad = co_await ordner();
        const Json json = dokument.toJson();
        co_await dokument_ablage::speichere(pfad, dokument.id, json);
    }

    // Removes the document's file and its photo folder.
    QCoro::Task<void> loeschen(QString id)
    {
        const QString pfad = co_await ordner();
        co_await dokument_ablage::loesche(pfad, id);
    }

protected:
    QCoro::Task<QString> ordner()
    {
        if (m_ordner.isEmpty())
            m_ordner = co_await dokument_ablage::ordner(m_ordnerName);
        // A copy: QCoro 0.8 moves from a non-const lvalue handed to co_return.
        co_return QString(m_ordner);
    }

private:
    QString m_ordnerName;
    QString m_ordner;
};

} // namespace ostrel
