#pragma once

#include "domain/dokument_eintrag.h"
#include "domain/formular.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>
#include <vector>

namespace ostrel::DokumentListe {

// Every readable document of both stores, logbooks read first, newest change first. A document
// beyond the document limits is listed under its file's name, with the sentence that says what is
// too large as its title. The first call
// after vorauslesen() (within ten seconds) takes that listing's result; every other call lists
// anew. Call on the thread that runs the event loop.
QCoro::Task<std::vector<DokumentEintrag>> eintraege();

// Begins the listing at once, while the window is still loading; the data folder must be known
// (Datenordner::basisordner() awaited).
void vorauslesen();

// An inspection entry dated now, with the current settings' fitter and firm as inspector and
// company: the first of a new logbook and every one added to it.
Pruefnachweis neuerPruefnachweis();

// Creates a document as the home screen does, signed by the current settings' fitter and firm (a
// logbook gets one inspection entry dated now, with them as inspector and company), saves it at
// once and yields it.
QCoro::Task<std::variant<Pruefprotokoll, Pruefbuch>> anlegen(Formular formular);

// A follow-up inspection of the door of document `id`, saved at once: for a report a new report
// (Pruefprotokoll::folgepruefung, signed by the current settings' fitter and firm; the old one
// stays as it is); for a logbook, the door's lifelong book, a new inspection entry in the same
// logbook (neuerPruefnachweis). Yields the document to open and, for a logbook, the new entry's
// index; none when no readable document has this id.
struct Folge {
    std::variant<Pruefprotokoll, Pruefbuch> dokument;
    std::optional<std::size_t> eintrag;
};
QCoro::Task<std::optional<Folge>> folgepruefung(QString id);

// The document with this id from either store; none when no readable document has it. Throws
// dokument_grenzen::ZuGross, a DateiFehler with the sentence that says what is too large, when the
// document with this id is beyond the document limits.
QCoro::Task<std::optional<std::variant<Pruefprotokoll, Pruefbuch>>> finden(QString id);

// Deletes the document, with its photo folder, through the store of its form. False when no
// document file of that id exists. Throws UngueltigeIdFehler for an id that may not name a file.
QCoro::Task<bool> loeschen(QString id);

} // namespace ostrel::DokumentListe
