#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel::DokumentOeffnen {

// Opens the document with this id in its editing screen and completes once that screen has
// closed.
QCoro::Task<void> oeffnen(QString id);

// Opens the document's PDF preview, the report's or the logbook's. An unknown id leaves the screen
// below with the message that says so, as opening the document would.
QCoro::Task<void> vorschauOeffnen(QString id);
// Opens the field-position editor from a logbook. For a report it shows and returns why there is
// nothing to open; an unknown id is handled as above and returns nothing.
QCoro::Task<QString> positionenOeffnen(QString id);

} // namespace ostrel::DokumentOeffnen
