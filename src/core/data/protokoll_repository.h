#pragma once

#include "data/dokument_ablage.h"
#include "domain/pruefprotokoll.h"

namespace ostrel {

// Inspection reports, one "{id}.json" each in "protokolle" inside the data folder.
class ProtokollRepository : public DokumentAblage<Pruefprotokoll> {
public:
    ProtokollRepository() : DokumentAblage(QStringLiteral("protokolle")) {}
};

} // namespace ostrel
