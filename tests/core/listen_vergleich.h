#pragma once

// What the listing-index tests share: the listing that reading every file gives, and an index made
// to look written long ago.
#include "data/listen_index.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/dokument_eintrag.h"
#include "util/synchron.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace ostrel::test {

// What the home screen's listing must equal, whatever its index holds: both stores read file by
// file, logbooks before reports at equal times, newest change first. The tests name every file
// after its document's id.
inline std::vector<DokumentEintrag> jedeDateiGelesen()
{
    std::vector<std::pair<qint64, DokumentEintrag>> mitZeit;
    const auto aufnehmen = [&mitZeit](const auto &dokument) {
        DokumentEintrag e = DokumentEintrag::aus(dokument);
        e.datei = dokument.id + QStringLiteral(".json");
        mitZeit.emplace_back(dokument.geaendertAm.mikrosSeitEpoche(), std::move(e));
    };
    for (const Pruefbuch &b : synchron(PruefbuchRepository().alle()))
        aufnehmen(b);
    for (const Pruefprotokoll &p : synchron(ProtokollRepository().alle()))
        aufnehmen(p);
    std::stable_sort(mitZeit.begin(), mitZeit.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<DokumentEintrag> liste;
    liste.reserve(mitZeit.size());
    for (auto &[zeit, e] : mitZeit)
        liste.push_back(std::move(e));
    return liste;
}

// Makes the index of `ablage` look written an hour after its files last changed, so that a listing
// trusts every entry whose stand it still finds and only the stands tell a change. False when
// there is no readable index.
inline bool indexAltern(const QString &ablage)
{
    QFile f(ListenIndex::dateiFuer(ablage));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    std::optional<ListenIndex::Inhalt> inhalt = ListenIndex::dekodieren(f.readAll(), ablage);
    f.close();
    if (!inhalt)
        return false;
    inhalt->gesehenNs += 3600LL * 1'000'000'000;
    const QByteArray bytes = ListenIndex::kodieren(*inhalt);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace ostrel::test
