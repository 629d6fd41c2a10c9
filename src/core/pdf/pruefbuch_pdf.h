#pragma once

#include "domain/pruefbuch.h"
#include "pdf/bilddateien.h"
#include "pdf/pruefbuch_vorlage.h"
#include "util/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace ostrel {

// Everything the composition of a logbook PDF needs, as values: it crosses to the PDF thread and
// shares nothing that changes. The template pages are immutable once rendered.
struct PruefbuchPdfEingabe {
    Json pruefbuch;                                  // the logbook's JSON form
    pdf::VorlagenSeiten vorlage;                     // the template's page rasters, page 1 first
    std::map<QString, pdf::Bilddatei> anlagen;       // by attachment id; only files that were found
    std::optional<QByteArray> stempel;               // only when switched on
    std::optional<QByteArray> unterschriftBetreiber; // only when switched on and stored
    std::optional<QByteArray> unterschriftMonteur;
    Json abweichungen = Json::object(); // moved field positions, as the file holds them
    bool kalibrierung = false;          // grid and a labelled frame for every field
    bool vorab = false;                 // only the form pages of `vorlage`: a first look
};

// The logbook printed onto the form template: every form page as an image with the values at the
// field positions, then a page per attachment and, when asked for, the extra nameplate data.
namespace PruefbuchPdf {

// Reads the attachments (missing files are skipped), takes the template pages and the current
// field positions and composes the file on the PDF thread. An unchanged request (same logbook
// change time, calibration, image lengths and positions) returns the previous bytes. Call on the
// user-interface thread. Throws DateiFehler, pdf::PdfFehler or LeseFehler.
QCoro::Task<QByteArray> erzeuge(Pruefbuch pruefbuch, bool kalibrierung = false, std::optional<QByteArray> stempel = std::nullopt,
                                std::optional<QByteArray> unterschriftBetreiber = std::nullopt,
                                std::optional<QByteArray> unterschriftMonteur = std::nullopt);

// A first look while the template is still being rendered: the same logbook on the template
// pages at hand, without attachments and extra pages; empty when no page is at hand yet. Not
// cached and not counted. Call on the user-interface thread.
QCoro::Task<QByteArray> erzeugeVorab(Pruefbuch pruefbuch, bool kalibrierung = false,
                                     std::optional<QByteArray> stempel = std::nullopt,
                                     std::optional<QByteArray> unterschriftBetreiber = std::nullopt,
                                     std::optional<QByteArray> unterschriftMonteur = std::nullopt);

// The template pages as PNG bytes, page 1 first, rendered on the first call.
QCoro::Task<std::vector<QByteArray>> vorlagenSeiten();
// The PNG of one template page counting from 1; none outside the template.
QCoro::Task<std::optional<QByteArray>> seitenBild(int seite);

// The composition itself, synchronous: call it on the PDF pool (pdf_pool.h).
QByteArray komponiere(const PruefbuchPdfEingabe &eingabe);

// The file name under which the preview prints and shares the logbook.
QString dateiname(const Pruefbuch &pruefbuch);

// How many documents erzeuge has composed in this process (cache hits do not count).
int kompositionen();

} // namespace PruefbuchPdf

} // namespace ostrel
