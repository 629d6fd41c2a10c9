#pragma once

// The tour's own material: its documents, a nameplate photo and signatures as a technician's
// device would hold them after a few weeks, and the service's answers it shows.
#include "util/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel::Rundgang {

// A file of the tour's resources (":/rundgang/{name}"); empty when it is missing.
QByteArray ressource(const QString &name);
Json ressourceJson(const QString &name);

// A nameplate as a phone photographs it: a riveted metal plate with its printed lines (JPEG).
QByteArray typenschildFoto();

// A signature of a few strokes, or the round company stamp, on a clear background (PNG).
QByteArray unterschriftBild(bool stempel);

// Copies the tour's documents into the data folder with a waiting photo and two signatures.
QCoro::Task<void> dokumenteAblegen();

} // namespace ostrel::Rundgang
