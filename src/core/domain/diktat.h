#pragma once

#include "util/json.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace ostrel {

// A form field that dictation may fill.
struct DiktatFeld {
    QString key;          // the value of "feld" in the service's answer
    QString label;        // German label on the result screen and in the extra master data
    QString beschreibung; // what the field means, for the AI service (part of the system prompt)
};

// What dictation knows: the fields it may fill and the check items it may tick.
namespace DiktatKatalog {

// The 29 fields in their fixed order, which is also the order of the schema and the prompt.
const std::vector<DiktatFeld> &felder();

// The field with exactly this key, or the "betriebsort" entry (the logbook's joined address, which
// the service is never offered), or nullptr.
const DiktatFeld *byKey(QStringView key);

// The 27 check items, key to meaning: the report's function points, its safety points, then the
// kinds of inspection and the further ticks of the report.
TextMap haken();

} // namespace DiktatKatalog

struct DiktatWert {
    QString feld; // a key known to DiktatKatalog::byKey
    QString wert; // trimmed, never empty

    bool operator==(const DiktatWert &) const = default;
};

// A further technical detail that has no field of its own.
struct DiktatZusatz {
    QString bezeichnung; // short label, trimmed, never empty
    QString wert;        // trimmed, never empty

    bool operator==(const DiktatZusatz &) const = default;
};

// What the AI service found in a dictated text.
struct DiktatErgebnis {
    std::vector<DiktatWert> werte;
    QStringList haken; // check-item keys in the answer's order
    std::vector<DiktatZusatz> zusatz;
    QString hinweis; // the service's note on unclear points, possibly empty

    // The structured answer of the service (the JSON in its text block). Leaves are taken as
    // their text form, so an answer that strays from the schema loses nothing readable and never
    // throws for a leaf: values of unknown fields and empty values are dropped, check items only
    // with `mitHaken` and only known ones, extra details only with label and value.
    // Throws LeseFehler if the answer is no object, or "felder", "zusatz" or (with `mitHaken`)
    // "haken" is present but no array.
    static DiktatErgebnis ausAntwort(const Json &antwort, bool mitHaken);

    bool operator==(const DiktatErgebnis &) const = default;
};

} // namespace ostrel
