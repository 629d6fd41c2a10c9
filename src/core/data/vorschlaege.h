#pragma once

#include "domain/dokument_eintrag.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

// The suggestion lists of the input screens, from the documents on this device: each list takes
// some values of every listed document and ranks them by how often they stand there
// (PruefbuchRepository::nachHaeufigkeit). The listing's entries carry the values, so no document
// is read for them but the changed ones.
namespace ostrel::vorschlaege {

// Adds what one document gives a list to `werte`; a document that gives nothing adds nothing.
using Sammler = void (*)(const DokumentEintrag &eintrag, QStringList &werte);

// One ranked list per collector, in their order; the counting runs on a worker. A listing that
// fails yields empty lists: without suggestions every field still takes typing. Call on the
// thread that runs the event loop.
QCoro::Task<std::vector<QStringList>> ausDokumenten(std::vector<Sammler> sammler);

// A listing already read, shared by whoever needs every document's entry.
using Liste = std::shared_ptr<const std::vector<DokumentEintrag>>;

// The same from a listing already read (none: no suggestions).
QCoro::Task<std::vector<QStringList>> ausEintraegen(Liste eintraege, std::vector<Sammler> sammler);

} // namespace ostrel::vorschlaege
