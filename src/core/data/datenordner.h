#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Where this device keeps its documents, and what stored paths mean on it. Every store, the PDF
// output and the sync catalogue find their files through here.
namespace ostrel::Datenordner {

inline constexpr auto ordnerName = "OstrelPruefbuch";

// The data folder "<documents>/OstrelPruefbuch", created with its parents on first use and kept
// for the run. Throws DateiFehler when it cannot be created.
QCoro::Task<QString> basisordner();

// The device id from "geraet_id" in the application-support folder, drawn on first use; "temp"
// when the file cannot be read or written.
QCoro::Task<QString> geraeteId();

// Turns a stored path into a file of this device's data folder. Stored paths come from other
// devices, so the result never lies outside the data folder: a path that would (or that cannot be
// re-rooted below "OstrelPruefbuch") yields an empty path, which callers treat as a missing file.
// So does a path that passes through a link below the data folder, or that names something other
// than a plain file: no stored path leads a reader or a deletion through a link.
QString aufloesen(const QString &gespeicherterPfad);

// Whether `pfad`, cleaned of "." and "..", lies inside the kept data folder.
bool imDatenordner(const QString &pfad);

// The kept data folder, or empty before basisordner() was first awaited.
QString gehaltenerBasisordner();

// Forgets the kept folder and id, so that tests can point the program at another folder.
void vergessen();

} // namespace ostrel::Datenordner
