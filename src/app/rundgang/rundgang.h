#pragma once

#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>

class QQuickWindow;

namespace ostrel::Rundgang {

// A temporary home for the tour: data folder, application data and temporary files all point
// into it, so that the tour never touches the technician's own documents. Call before start-up
// reads the folders; nullptr when no temporary folder can be made.
std::unique_ptr<QTemporaryDir> ordnerVorbereiten();

// Walks every screen, dialog and sheet of the application with the tour's own documents and
// writes `ordner/NN-name.png` with `ordner/NN-name.txt` (the screen's texts) for each; a long
// screen gets further pictures `NN-name-2.png` … scrolled page by page. Delivers the exit code:
// 0, or 1 after a German message on stderr.
QCoro::Task<int> laufen(QPointer<QQuickWindow> fenster, QString ordner);

} // namespace ostrel::Rundgang
