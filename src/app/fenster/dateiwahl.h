#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;

namespace ostrel {

// The platform's file dialogs for opening photos and saving PDFs, alike in both directions: a
// typed path in the file-name field, a size that shows a folder's files at a glance, and the
// folder of the last choice of the same kind remembered across runs. The remembered folders live
// in "dateiwahl.json" in the application-support folder (like the window's size), never in
// QSettings' default place.
namespace Dateiwahl {

// What a dialog is for; each remembers its own folder (the camera's pictures are seldom where the
// customer's PDFs go).
enum class Zweck { bilder, pdf };

// The folder the last dialog of this kind ended in; none when none is remembered or it is gone.
std::optional<QString> letzterOrdner(Zweck zweck);
void ordnerMerken(Zweck zweck, const QString &ordner);

// Title, starting folder, file-name field and size, the same for every dialog of the program.
void einrichten(QFileDialog &dialog, const QString &titel, const QString &ordner);

// The open dialog for pictures: "Bild wählen" for one, "Fotos wählen" for several. Does not wait:
// `fertig` gets the chosen paths, empty when the dialog was cancelled. The dialog deletes itself
// once closed; the pointer yielded lets the caller close it early (rejecting it).
QPointer<QFileDialog> bilderWaehlen(bool mehrere, std::function<void(QStringList)> fertig);

// The save dialog, preset to `vorschlag` (its folder unless a later one is remembered, and its
// file name); none when cancelled. Blocks in a nested event loop: call it on the UI thread from a
// short slot, never inside a loop of its own.
struct Speichern {
    QString titel;
    QString vorschlag;
    QString filter; // e.g. "PDF-Dokumente (*.pdf)"
    QString endung; // appended to a name typed without one, e.g. "pdf"
};
std::optional<QString> speicherziel(const Speichern &frage);

} // namespace Dateiwahl

} // namespace ostrel
