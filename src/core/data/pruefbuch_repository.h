#pragma once

#include "data/dokument_ablage.h"
#include "domain/pruefbuch.h"

#include <QStringList>

namespace ostrel {

// Logbooks, one "{id}.json" each in "pruefungen" inside the data folder.
class PruefbuchRepository : public DokumentAblage<Pruefbuch> {
public:
    PruefbuchRepository() : DokumentAblage(QStringLiteral("pruefungen")) {}

    // The full path of the logbook folder, for display.
    QCoro::Task<QString> pfad() { return ordner(); }

    // The distinct trimmed, non-empty texts, most frequent first; equal counts ordered by their
    // lower-case forms' code units. Texts that differ only in case are counted apart.
    static QStringList nachHaeufigkeit(const QStringList &texte);
};

} // namespace ostrel
