#pragma once

#include <QThreadPool>

namespace ostrel::pdf {

// The one thread on which PDF files are composed. The PDF library keeps global state that is
// not safe for two threads at once, so every composition (report and logbook) queues here.
QThreadPool *pool();

} // namespace ostrel::pdf
