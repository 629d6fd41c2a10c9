#pragma once

#include "domain/extraction.h"

namespace ostrel {

// Checks read nameplate values against what such plates can say and attaches German notes to the
// fields; a note beginning with "!" blocks the field until the technician confirms or corrects it.
// Values are never changed. Runs once right after each reading.
namespace Plausibility {

// The extraction itself if no rule has anything to say; otherwise a copy in which every field
// with new notes carries its old notes followed by the new ones, in rule order.
NameplateExtraction pruefe(const NameplateExtraction &extraction);
// The same with the year of manufacture checked against `aktuellesJahr` + 1.
NameplateExtraction pruefe(const NameplateExtraction &extraction, int aktuellesJahr);

} // namespace Plausibility

} // namespace ostrel
