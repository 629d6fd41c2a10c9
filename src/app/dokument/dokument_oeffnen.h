#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QObject;

namespace ostrel::DokumentOeffnen {

// Opens the document with this id in its editing screen and completes once that screen has
// closed.
QCoro::Task<void> oeffnen(QString id);

// A document that a view model opens over its own screen, once at a time, as
// Navigation::einmalZeigen does for a screen: while `offen` is set, a second tap opens nothing.
// When the document's screen has closed, `offen` is cleared and `danach` shows what the document
// has become, unless `besitzer`, the owner of both, has gone meanwhile. A failure to open ends in
// the message bar.
void einmalOeffnen(QObject *besitzer, bool &offen, QString id, std::function<void()> danach);

// A follow-up inspection of the door of document `id` (DokumentListe::folgepruefung), opened as
// einmalOeffnen opens a document: a report's new report, or the logbook at its new entry.
void einmalFolgepruefung(QObject *besitzer, bool &offen, QString id, std::function<void()> danach);

// Opens the document's PDF preview, the report's or the logbook's. An unknown id leaves the screen
// below with the message that says so, as opening the document would.
QCoro::Task<void> vorschauOeffnen(QString id);
// Opens the field-position editor from a logbook. For a report it shows and returns why there is
// nothing to open; an unknown id is handled as above and returns nothing.
QCoro::Task<QString> positionenOeffnen(QString id);

} // namespace ostrel::DokumentOeffnen
