#pragma once

#include "domain/formular.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"

#include <QDate>
#include <QString>

#include <optional>

// Which door a document is about, and when it was last inspected. A door is its operator, its site
// and its label, compared as a search compares texts (case, blanks, umlauts and ß do not matter):
// a report's operator name, street and town and door label; a logbook's operator, site and
// installation label. Reports and logbooks are separate doors. The documents of one door are its
// history.
namespace ostrel::tor {

// The door's key; documents with the same key are the same door. A document that names neither
// operator, site nor label is a door of its own, keyed by its id.
QString schluessel(const Pruefprotokoll &protokoll);
QString schluessel(const Pruefbuch &pruefbuch);

// The day of the last inspection: a report's date, a logbook's newest inspection entry; none for a
// logbook without entries.
std::optional<QDate> zuletztGeprueft(const Pruefprotokoll &protokoll);
std::optional<QDate> zuletztGeprueft(const Pruefbuch &pruefbuch);

} // namespace ostrel::tor
