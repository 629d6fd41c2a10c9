/*
 * Works out from document entries which doors need their next inspection. bis() walks the entries
 * once, keeps per door the index of its most recently inspected document, and then sorts each door
 * into one of three outcomes: due, without a date, or not due yet and dropped. The hash table
 * yields the doors in no useful order, so both result lists are sorted at the end. fruehere()
 * stands apart from this and goes by creation time, not by inspection date.
 */
#include "faellige_tore.h"

#include "util/suchtext.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace ostrel::FaelligeTore {

namespace {

struct SchluesselHash {
    std::size_t operator()(const QString &s) const noexcept { return qHash(s); }
};

// Per door: its newest dated document and how many documents it has. Indices into the entries,
// so that the table stays small beside the listing.
struct Stand {
    std::size_t erstes = 0;
    std::size_t neuestes = 0;
    bool datiert = false;
    int dokumente = 0;
};

// Inspected later, or on the same day and changed later.
bool neuer(const DokumentEintrag &a, const DokumentEintrag &b)
{
    // Both entries must carry an inspection date, because the optionals are dereferenced
    // unchecked; bis() skips undated entries before it compares.
    if (*a.zuletztGeprueft != *b.zuletztGeprueft)
        return *a.zuletztGeprueft > *b.zuletztGeprueft;
    return a.geaendertAm.mikrosSeitEpoche() > b.geaendertAm.mikrosSeitEpoche();
}

// Folded once per listed door, not once per comparison.
struct Sortierung {
    QString betreiber;
    QString betriebsort;
    QString titel;
};

} // namespace

QDate faelligAm(QDate zuletzt, int monate)
{
    return zuletzt.addMonths(monate);
}

Ergebnis bis(const std::vector<DokumentEintrag> &eintraege, QDate bis, QDate heute, int monate)
{
    std::unordered_map<QString, Stand, SchluesselHash> tore;
    tore.reserve(eintraege.size());
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        const DokumentEintrag &e = eintraege[i];
        Stand &stand = tore[e.tor];
        // The count is still 0 only at a door's first entry, and it rises for undated documents
        // too, since it stands before the date check.
        if (stand.dokumente++ == 0)
            stand.erstes = i;
        if (!e.zuletztGeprueft)
            continue;
        // On a complete tie the entry read first stays, as neuer() is strict.
        if (!stand.datiert || neuer(e, eintraege[stand.neuestes])) {
            stand.neuestes = i;
            stand.datiert = true;
        }
    }

    Ergebnis ergebnis;
    for (const auto &eintrag : tore) {
        const Stand &stand = eintrag.second;
        if (!stand.datiert) {
            // Every document of this door lacks a date; the first one read names it.
            ergebnis.ohneDatum.push_back(&eintraege[stand.erstes]);
            continue;
        }
        const DokumentEintrag &neuestes = eintraege[stand.neuestes];
        const QDate faellig = faelligAm(*neuestes.zuletztGeprueft, monate);
        // With an inspection on 15 March 2024 and 12 months, the door falls due on 15 March 2025:
        // it is listed when `bis` is that day or later, and overdue only from 16 March.
        if (faellig > bis)
            continue;
        ergebnis.tore.push_back({faellig, *neuestes.zuletztGeprueft, faellig < heute, &neuestes, stand.dokumente - 1});
    }

    std::vector<Sortierung> gefaltet;
    gefaltet.reserve(ergebnis.tore.size());
    for (const Tor &t : ergebnis.tore)
        gefaltet.push_back({suchtext::gefaltet(t.neuestes->betreiber), suchtext::gefaltet(t.neuestes->betriebsort),
                            suchtext::gefaltet(t.neuestes->titel)});
    std::vector<std::size_t> reihe(ergebnis.tore.size());
    for (std::size_t i = 0; i < reihe.size(); ++i)
        reihe[i] = i;
    // Indices are sorted instead of the doors, so that each door and its folded texts keep the
    // same position. The id comes last to settle ties between equal texts, which would otherwise
    // fall as the hash table happened to order them.
    std::sort(reihe.begin(), reihe.end(), [&](std::size_t a, std::size_t b) {
        const Tor &x = ergebnis.tore[a];
        const Tor &y = ergebnis.tore[b];
        return std::tie(x.faelligAm, gefaltet[a].betreiber, gefaltet[a].betriebsort, gefaltet[a].titel, x.neuestes->id)
            < std::tie(y.faelligAm, gefaltet[b].betreiber, gefaltet[b].betriebsort, gefaltet[b].titel, y.neuestes->id);
    });
    std::vector<Tor> sortiert;
    sortiert.reserve(reihe.size());
    for (std::size_t i : reihe)
        sortiert.push_back(ergebnis.tore[i]);
    ergebnis.tore = std::move(sortiert);
    std::sort(ergebnis.ohneDatum.begin(), ergebnis.ohneDatum.end(),
              [](const DokumentEintrag *a, const DokumentEintrag *b) { return a->id < b->id; });
    return ergebnis;
}

std::vector<const DokumentEintrag *> fruehere(const std::vector<DokumentEintrag> &eintraege, const QString &id)
{
    const auto dieses = std::find_if(eintraege.begin(), eintraege.end(), [&](const DokumentEintrag &e) { return e.id == id; });
    std::vector<const DokumentEintrag *> liste;
    if (dieses == eintraege.end())
        return liste;
    const qint64 erstellt = dieses->erstelltAm.mikrosSeitEpoche();
    for (const DokumentEintrag &e : eintraege) {
        // Only a strictly earlier creation time counts, so a document made at the same instant is
        // left out.
        if (&e != &*dieses && e.tor == dieses->tor && e.erstelltAm.mikrosSeitEpoche() < erstellt)
            liste.push_back(&e);
    }
    std::sort(liste.begin(), liste.end(), [](const DokumentEintrag *a, const DokumentEintrag *b) {
        return a->erstelltAm.mikrosSeitEpoche() > b->erstelltAm.mikrosSeitEpoche();
    });
    return liste;
}

} // namespace ostrel::FaelligeTore
