#pragma once

#include "pdf/pdf_bild.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel::pdf {

// One page of the logbook form template as a 600 dpi raster: the PNG (for screens and the
// position editor) and the same compressed rows ready to be embedded in a PDF as they are.
struct VorlagenSeite {
    QByteArray png;
    PdfBildPtr bild;
};

using VorlagenSeiten = std::shared_ptr<const std::vector<VorlagenSeite>>;

namespace PruefbuchVorlage {

// The template's pages, rendered once per process on a worker. Callers that arrive while the
// rendering runs wait for the same result; a failure reaches all of them and the next call starts
// afresh. A disk cache in the private folder "ostrel-vorlage" of the user's cache, keyed by the
// template's SHA-256, spares later processes the rendering. Call on the user-interface thread. Throws PdfFehler.
QCoro::Task<VorlagenSeiten> seiten();

// How far the pages of seiten() have come: pages at hand of the template's page count; 0 of 0
// before the template has been opened. Call on the user-interface thread.
struct Aufbereitung {
    int fertig = 0;
    int gesamt = 0;
};
Aufbereitung aufbereitung();

// The pages at hand, page 1 first: all of them once seiten() has them, the first ones while the
// rendering runs, none before. For a first look at a document while the rest is still coming.
// Call on the user-interface thread.
VorlagenSeiten vorhandeneSeiten();

// Hears each page of rendere() as it comes: pages at hand of the page count, and the new page
// (null for the first report of a rendering, which has none yet).
using Fortschritt = std::function<void(int fertig, int gesamt, const VorlagenSeite *neu)>;

// The rendering itself, synchronous: `quelle` is the template PDF, `cacheOrdner` the folder of
// the disk cache (empty: none), used only when it is a private folder of this user.
// `fortschritt` hears each page read from the cache or rendered, in order. Throws PdfFehler when
// the template cannot be read or rendered.
std::vector<VorlagenSeite> rendere(const QByteArray &quelle, const QString &cacheOrdner, const Fortschritt &fortschritt = {});

// The shipped template (":/assets/pruefbuch_vorlage.pdf"), or the replacement set below.
// Throws DateiFehler when it is missing.
QByteArray quelle();

// Replaces the template for this process (none: the shipped one again) and forgets the rendered
// pages; for tools and tests that check a damaged or a different form.
void ersetzen(std::optional<QByteArray> vorlage);

// The embeddable form of a PNG: its compressed rows as they are, with the PNG predictor, for
// 8-bit grey or RGB without interlacing; other PNGs are decoded and prepared. Null for bytes
// that are no readable image.
PdfBildPtr ausPng(const QByteArray &png);

} // namespace PruefbuchVorlage

} // namespace ostrel::pdf
