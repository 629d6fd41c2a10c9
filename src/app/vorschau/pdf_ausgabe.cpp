#include "pdf_ausgabe.h"

#include "fenster/dateiwahl.h"

#include "platform/betriebssystem.h"
#include "platform/ordner.h"
#include "platform/prozesse.h"
#include "util/atomare_datei.h"
#include "util/fehler_text.h"
#include "util/worker.h"

#include <QDir>

#include <QFileInfo>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace ostrel::PdfAusgabe {

namespace {

// Sharper than a printed form needs, and one A4 page stays within the memory that is rendered at
// once: at 1200 dpi that is 400 dpi, 62 MB.
constexpr int hoechsteDpi = 600;
constexpr qint64 hoechsteBytes = 64 * 1024 * 1024;

QString nichtLesbar()
{
    return QStringLiteral("Das PDF lässt sich nicht zum Drucken öffnen.");
}

int seitenZahl(const QString &pdf)
{
    QPdfDocument dokument;
    if (dokument.load(pdf) != QPdfDocument::Error::None || dokument.pageCount() < 1)
        throw DruckFehler(nichtLesbar());
    return dokument.pageCount();
}

// The pages to print, 0-based, in the order the printer takes them.
std::vector<int> seitenfolge(const QPrinter &drucker, int anzahl)
{
    const QPageRanges bereiche = drucker.pageRanges();
    const bool auswahl = drucker.printRange() == QPrinter::PageRange && !bereiche.isEmpty();
    std::vector<int> seiten;
    for (int s = 1; s <= anzahl; ++s) {
        if (!auswahl || bereiche.contains(s))
            seiten.push_back(s - 1);
    }
    if (drucker.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(seiten.begin(), seiten.end());

    // Copies the print system makes itself are asked for once.
    const int kopien = drucker.supportsMultipleCopies() ? 1 : std::max(1, drucker.copyCount());
    std::vector<int> folge;
    folge.reserve(seiten.size() * std::size_t(kopien));
    if (drucker.collateCopies()) {
        for (int k = 0; k < kopien; ++k)
            folge.insert(folge.end(), seiten.begin(), seiten.end());
    } else {
        for (int s : seiten)
            folge.insert(folge.end(), std::size_t(kopien), s);
    }
    return folge;
}

// The finest whole divisor of the printer's resolution that keeps the page raster within the
// limits: one raster pixel then covers whole printer pixels.
int teilerFuer(int aufloesung, QSizeF punkte)
{
    for (int teiler = 1;; ++teiler) {
        const qreal dpi = qreal(aufloesung) / teiler;
        const QSize raster = (punkte * dpi / 72.0).toSize();
        if (dpi <= 72 || (dpi <= hoechsteDpi && qint64(raster.width()) * raster.height() * 4 <= hoechsteBytes))
            return teiler;
    }
}

// One page rendered and laid on white, opaque: an image without alpha is what a print system
// handles fastest. `massstab` maps raster pixels to the printer's.
void zeichneSeite(QPdfDocument &dokument, int seite, QPainter &maler, QSize raster, qreal massstab)
{
    QImage bild = dokument.render(seite, raster);
    if (bild.isNull())
        throw DruckFehler(QStringLiteral("Seite %1 des PDF lässt sich nicht für den Drucker aufbereiten.").arg(seite + 1));
    {
        QPainter weiss(&bild);
        weiss.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        weiss.fillRect(bild.rect(), Qt::white);
    }
    bild.convertTo(QImage::Format_RGB32);
    maler.drawImage(QRectF(QPointF(0, 0), QSizeF(raster) * massstab), bild);
}

} // namespace

void druckeSeiten(const QString &pdf, QPrinter &drucker)
{
    QPdfDocument dokument;
    if (dokument.load(pdf) != QPdfDocument::Error::None || dokument.pageCount() < 1)
        throw DruckFehler(nichtLesbar());
    const std::vector<int> folge = seitenfolge(drucker, dokument.pageCount());
    if (folge.empty())
        throw DruckFehler(QStringLiteral("Im gewählten Seitenbereich liegt keine Seite des Dokuments."));

    QPainter maler;
    if (!maler.begin(&drucker))
        throw DruckFehler(QStringLiteral("Der Drucker lässt sich nicht ansprechen."));
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    const int aufloesung = drucker.resolution();
    const QRectF papier = drucker.pageLayout().fullRectPixels(aufloesung);

    bool erste = true;
    for (int seite : folge) {
        if (!erste && !drucker.newPage()) {
            maler.end();
            throw DruckFehler(QStringLiteral("Der Drucker hat keine weitere Seite angenommen."));
        }
        erste = false;
        const QSizeF punkte = dokument.pagePointSize(seite);
        const int teiler = teilerFuer(aufloesung, punkte);
        const QSize raster = (punkte * (qreal(aufloesung) / teiler) / 72.0).toSize();
        // The document is A4 like the paper; on other paper the page keeps its proportions.
        const qreal passend = std::min(papier.width() / (raster.width() * teiler), papier.height() / (raster.height() * teiler));
        zeichneSeite(dokument, seite, maler, raster, teiler * std::min<qreal>(1.0, passend));
    }
    if (!maler.end() || drucker.printerState() == QPrinter::Error)
        throw DruckFehler(QStringLiteral("Der Druckauftrag wurde vom System nicht angenommen."));
}

Dateiverwaltung hiesigeDateiverwaltung()
{
    switch (hiesigesBetriebssystem()) {
    case Betriebssystem::windows: return Dateiverwaltung::explorer;
    case Betriebssystem::macos: return Dateiverwaltung::finder;
    case Betriebssystem::andere: break;
    }
    return Dateiverwaltung::xdgOpen;
}

Aufruf dateiZeigen(const QString &datei, Dateiverwaltung verwaltung)
{
    switch (verwaltung) {
    case Dateiverwaltung::explorer:
        // Two arguments: Explorer reads "/select," and a path quoted for its spaces, but not the
        // two quoted together as one.
        return {QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), QString(datei).replace(u'/', u'\\')}};
    case Dateiverwaltung::finder: return {QStringLiteral("open"), {QStringLiteral("-R"), datei}};
    case Dateiverwaltung::xdgOpen: break;
    }
    return {QStringLiteral("xdg-open"), {QFileInfo(datei).absolutePath()}};
}

QString speicherVorschlag(const QString &dateiname)
{
    return QDir(Ordner::dokumente()).filePath(dateiname);
}

std::optional<QString> speicherzielWaehlen(const QString &vorschlag)
{
    // The same dialog as for opening photos, with the folder it last saved to.
    return Dateiwahl::speicherziel(
        {QStringLiteral("PDF speichern unter"), vorschlag, QStringLiteral("PDF-Dokumente (*.pdf)"), QStringLiteral("pdf")});
}

QCoro::Task<QString> speichern(QString quelle, QString ziel, Prozesse &prozesse)
{
    if (!ziel.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        ziel += QStringLiteral(".pdf");
    ziel = QDir::cleanPath(QFileInfo(ziel).absoluteFilePath());
    auto kopieren = [quelle, ziel] { schreibeAtomar(ziel, leseDatei(quelle)); };
    co_await aufWorker(std::move(kopieren));
    // The file is saved either way; a file manager that does not start is no failure of saving.
    const Aufruf zeigen = dateiZeigen(ziel);
    prozesse.abloesen(zeigen.programm, zeigen.argumente);
    co_return ziel;
}

QCoro::Task<std::optional<QString>> drucken(QString pdf, QString dokumentName)
{
    int seiten = 0;
    try {
        auto zaehlen = [pdf] { return seitenZahl(pdf); };
        seiten = co_await aufWorker(std::move(zaehlen));
    } catch (const DruckFehler &fehler) {
        co_return fehler.meldung();
    }

    // Created here, handed to the worker once the dialog is closed; nothing else touches it then.
    auto drucker = std::make_shared<QPrinter>(QPrinter::HighResolution);
    drucker->setDocName(dokumentName);
    drucker->setPageSize(QPageSize(QPageSize::A4));
    drucker->setPageOrientation(QPageLayout::Portrait);
    drucker->setFullPage(true);
    {
        QPrintDialog dialog(drucker.get());
        dialog.setWindowTitle(QStringLiteral("Drucken"));
        // Without the page-size option: the document brings its own A4.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                          | QAbstractPrintDialog::PrintCollateCopies);
        dialog.setMinMax(1, seiten);
        if (dialog.exec() != QDialog::Accepted)
            co_return std::nullopt;
    }

    auto arbeit = [pdf, drucker] { druckeSeiten(pdf, *drucker); };
    try {
        co_await aufWorker(std::move(arbeit));
    } catch (const DruckFehler &fehler) {
        co_return fehler.meldung();
    } catch (const std::exception &fehler) {
        co_return QStringLiteral("Das Drucken ist fehlgeschlagen: %1").arg(fehlerText(fehler));
    }
    co_return std::nullopt;
}

} // namespace ostrel::PdfAusgabe
