#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>

class QQuickWindow;

namespace ostrel {

// The texts of all visible text items that lie within the window, top to bottom, one entry per
// item; line breaks inside a text become blanks. Rows of scrolling areas are listed where they
// belong, also those scrolled out of view.
QStringList sichtbareTexte(QQuickWindow *fenster);

// Completes once the window reports itself ready (its `bereit` property), no dialog is half-way
// in or out, and that state has been drawn; false when that takes longer than `frist` or the
// window goes away.
QCoro::Task<bool> bereitUndGezeichnet(QPointer<QQuickWindow> fenster, std::chrono::milliseconds frist);

// Writes a picture of the window as PNG; the German message when it cannot be written, else empty.
QString bildSpeichern(QQuickWindow *fenster, const QString &datei);

// Waits for the window to be ready, writes its picture, prints its texts to stdout and delivers
// the exit code: 0, or 1 with a German message on stderr when the picture cannot be written or
// the window never gets ready. Used by tests and to look at the screens without a person.
QCoro::Task<int> bildschirmfotoMachen(QPointer<QQuickWindow> fenster, QString datei);

} // namespace ostrel
