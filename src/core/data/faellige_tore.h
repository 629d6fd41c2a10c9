#pragma once

#include "domain/dokument_eintrag.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// Which doors are due for their next inspection, worked out from the listing alone: every
// document carries its door (tor::schluessel) and its last inspection, so that the question stays
// instant at tens of thousands of documents and no file is read for it.
namespace ostrel::FaelligeTore {

// One door that is due: its newest document and when it was inspected last.
struct Tor {
    QDate faelligAm;
    QDate zuletztGeprueft;
    bool ueberfaellig = false;                 // due before today
    const DokumentEintrag *neuestes = nullptr; // points into the entries it was worked out from
    int fruehere = 0;                          // the door's other documents
};

struct Ergebnis {
    // Due on or before the day asked for: by due date, then operator, site and title.
    std::vector<Tor> tore;
    // Doors none of whose documents carries a usable date: not listed, and worth saying.
    std::vector<const DokumentEintrag *> ohneDatum;
};

// The day `monate` months after `zuletzt`; the end of a shorter month stands for a day it lacks.
QDate faelligAm(QDate zuletzt, int monate);

// The doors of `eintraege` due on or before `bis`, judged against `heute`, with `monate` months
// between two inspections. The result points into `eintraege`, which must outlive it.
Ergebnis bis(const std::vector<DokumentEintrag> &eintraege, QDate bis, QDate heute, int monate);

// The other documents of the door of document `id` that were made before it, newest first; none
// when `id` is not among the entries.
std::vector<const DokumentEintrag *> fruehere(const std::vector<DokumentEintrag> &eintraege, const QString &id);

} // namespace ostrel::FaelligeTore
