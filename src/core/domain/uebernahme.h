#pragma once

#include "domain/extraction.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"

#include <QStringList>

namespace ostrel {

// Where the values of one take-over went, as catalogue labels in catalogue order.
struct UebernahmeErgebnis {
    QStringList uebernommen;      // written into a field of the document
    QStringList ohneFormularfeld; // no field on the form; kept in the extra master data
    QStringList nichtUebernommen; // not allowed by their status, or the field was already filled

    bool operator==(const UebernahmeErgebnis &) const = default;
};

struct UebernahmeOptionen {
    // Only values that are green (confirmed or read without doubt); otherwise everything not red,
    // as the series run does without review.
    bool nurBestaetigte = true;
};

// Writes the values of a nameplate reading into a document. Never overwrites a filled field,
// keeps every read value that has no field on the form in the extra master data and reports what
// went where. A take-over also removes one note of a reading that failed earlier, since that
// nameplate is now read. The document is changed in memory only; the caller saves it.
namespace Uebernahme {

// Also adds the extra master data and stamps `geaendertAm`.
UebernahmeErgebnis inProtokoll(const NameplateExtraction &extraction, Pruefprotokoll &protokoll,
                               UebernahmeOptionen optionen = {});

// Stamps `geaendertAm`; the extra master data is added by `stammdatenErgaenzen` afterwards.
UebernahmeErgebnis inPruefbuch(const NameplateExtraction &extraction, Pruefbuch &pruefbuch, UebernahmeOptionen optionen = {});

// Adds every read value without a document slot (whatever its status) and every unmapped value
// to `anlage.stammdatenZusatz`; a replaced entry keeps its place.
void stammdatenErgaenzen(const NameplateExtraction &extraction, Pruefbuch &pruefbuch);

// German notes on read values that still need a look: red values that were not taken over with
// their reasons, and uncertain values that were.
QStringList zuPruefen(const NameplateExtraction &extraction, const UebernahmeErgebnis &ergebnis);

// The take-over of a reading nobody reviews (a series run, the command line): every value that is
// not red, and for a logbook the extra master data too.
UebernahmeErgebnis ohneDurchsicht(const NameplateExtraction &extraction, Pruefprotokoll &protokoll);
UebernahmeErgebnis ohneDurchsicht(const NameplateExtraction &extraction, Pruefbuch &pruefbuch);

// The note a document keeps when its nameplate could not be read: why, and where the photo waits.
QString nichtAusgewertet(const QString &fehler, const Pruefprotokoll &protokoll);
QString nichtAusgewertet(const QString &fehler, const Pruefbuch &pruefbuch);
// Whether a note of `zuPruefen` is such a note.
bool istNichtAusgewertet(const QString &notiz);

} // namespace Uebernahme

} // namespace ostrel
