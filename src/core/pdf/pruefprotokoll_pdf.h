#pragma once

#include "domain/pruefprotokoll.h"
#include "pdf/bilddateien.h"
#include "util/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace ostrel {

// Everything the composition of report PDFs needs, as values: it crosses to the PDF thread and
// shares nothing with the caller.
struct PruefprotokollPdfEingabe {
    std::vector<Json> protokolle;                           // the reports' JSON form, in print order
    std::map<QString, pdf::Bilddatei> kundenUnterschriften; // by report id; only files that were found
    std::map<QString, pdf::Bilddatei> anlagen;              // by "{report id}/{attachment id}"
    QByteArray logo;                                        // JPEG of the firm's word mark
    std::optional<QByteArray> stempel;                      // only when switched on
    std::optional<QByteArray> unterschrift;                 // the fitter's, only when switched on
    QStringList briefkopf;                                  // letterhead lines, right of the logo
    QString fusszeileLinks;                                 // left part of every footer
};

// The inspection report as a PDF built from scratch on A4: per report its main sheet, optionally
// the extra-data sheet, and a page per attachment image; several reports make one collection file.
namespace PruefprotokollPdf {

// Reads the customer signatures and attachment images of the reports (missing files are skipped),
// takes the logo, letterhead and footer of this installation, and composes the file on the PDF
// thread. Throws DateiFehler when an existing file cannot be read or the logo is missing,
// pdf::PdfFehler when composing fails, std::invalid_argument for an empty list.
QCoro::Task<QByteArray> erzeugeSammlung(std::vector<Pruefprotokoll> protokolle, std::optional<QByteArray> stempel = std::nullopt,
                                        std::optional<QByteArray> unterschrift = std::nullopt);

// The composition itself, synchronous: call it on the PDF pool (pdf_pool.h). Images that cannot
// be decoded are left out; a report whose JSON cannot be read throws LeseFehler.
QByteArray komponiere(const PruefprotokollPdfEingabe &eingabe);

// The firm's logo from the application's assets, read once and kept for the process.
// Call on the UI thread only. Throws DateiFehler.
QByteArray logo();

// Document title and the file name under which the preview prints and shares the file.
QString titel(const std::vector<Pruefprotokoll> &protokolle);
QString dateiname(const std::vector<Pruefprotokoll> &protokolle);

// A date as the forms print it: 05.03.2025.
QString datum(const Zeitpunkt &zeitpunkt);

} // namespace PruefprotokollPdf

} // namespace ostrel
