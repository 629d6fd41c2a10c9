#pragma once

#include "domain/pruefbuch.h"
#include "pdf/feld_positionen.h"

#include <QStringList>

namespace ostrel::FormularPassung {

// The logbook's values that the printed form cannot show whole with these field positions: a text
// that is too wide for its field even at the smallest size, a value's lines after the first, the
// lines of a list beyond those the form has. Each is named once, by the JSON path under which the
// logbook screen shows its row ("betreiber", "anlage.bezeichnung", "pruefnachweise.0.pruefer");
// a line of a list by its index ("pruefnachweise.0.massnahmen.2", "anlage.torsionsfedern.federn.0").
// A field that joins several members ("pruefnachweise.0.datum", "…pruefer", "…firmenbezeichnung")
// names those whose part is cut. In the order of the form's fields, lines without a field last.
//
// Measures with the same font metrics as the logbook PDF and renders nothing, so it is cheap
// enough to call after every edit.
QStringList abgeschnitten(const Pruefbuch &pruefbuch, const FeldPositionen &positionen);

} // namespace ostrel::FormularPassung
