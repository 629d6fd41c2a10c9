#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

class QPrinter;

namespace ostrel {

class Prozesse;

// What happens to a finished PDF on the desktop: printed through the system's print dialog, or
// saved under its file name and shown in the platform's file manager (the desktop's way of
// sharing a file). Shared by the preview screens; the PDF is always a file on disk, the one the
// preview shows.
namespace PdfAusgabe {

// A failure of printing, with a German sentence for the user.
class DruckFehler : public std::runtime_error {
public:
    explicit DruckFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// A program with its arguments, as the platform starts it.
struct Aufruf {
    QString programm;
    QStringList argumente;
    bool operator==(const Aufruf &) const = default;
};

// The file managers that can show a saved file.
enum class Dateiverwaltung { explorer, finder, xdgOpen };
Dateiverwaltung hiesigeDateiverwaltung();

// How the file manager shows the saved file: Explorer with the file selected, the Finder likewise,
// elsewhere its folder opened through xdg-open.
Aufruf dateiZeigen(const QString &datei, Dateiverwaltung verwaltung = hiesigeDateiverwaltung());

// Where the save dialog starts: the user's documents folder with the offered file name.
QString speicherVorschlag(const QString &dateiname);

// The system's save dialog, preset to `vorschlag`; none when the user cancelled. Blocks in a
// nested event loop: call it on the UI thread from a short slot, never inside a loop of its own.
std::optional<QString> speicherzielWaehlen(const QString &vorschlag);

// Copies the PDF file `quelle` whole to `ziel` (".pdf" appended when the name lacks it), then has
// the file manager show it through `prozesse`. Yields the saved path. Throws DateiFehler.
QCoro::Task<QString> speichern(QString quelle, QString ziel, Prozesse &prozesse);

// The system's print dialog for the PDF file, A4 as the document has it, then every chosen page
// printed on a worker. None when printed or cancelled, else the German sentence of the failure.
QCoro::Task<std::optional<QString>> drucken(QString pdf, QString dokumentName);

// Paints the chosen pages of the PDF file onto the printer, one page after the other, each
// rendered at the printer's resolution or a whole fraction of it (at most 600 dpi and 64 MB a
// page). Honours the page ranges, the page order and the copies the printer cannot make itself.
// Blocking: call it on a worker. Throws DruckFehler.
void druckeSeiten(const QString &pdf, QPrinter &drucker);

} // namespace PdfAusgabe

} // namespace ostrel
