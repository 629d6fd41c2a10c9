#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel::DokumentOeffnen {

// Opens the document with this id in its editing screen and completes once that screen has
// closed.
QCoro::Task<void> oeffnen(QString id);

} // namespace ostrel::DokumentOeffnen
