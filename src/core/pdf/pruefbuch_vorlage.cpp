#include "pruefbuch_vorlage.h"

#include "pdf/pdf_schreiber.h"
#include "pdf/raster_png.h"
#include "platform/privater_ordner.h"
#include "util/atomare_datei.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageWriter>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <exception>

namespace ostrel::pdf::PruefbuchVorlage {

namespace {

constexpr double dpi = 600;

// What the rendering worker hands back: the pages or its exception.
struct Ergebnis {
    // Stays null when rendere() threw; `fehler` is then set instead.
    VorlagenSeiten seiten;
    std::exception_ptr fehler;
};

// Written by the rendering worker, read by the user-interface thread.
struct Stand {
    std::atomic<int> fertig{0};
    std::atomic<int> gesamt{0};
    std::mutex sperre;
    std::vector<VorlagenSeite> vorhanden; // under `sperre`
};

// Process-wide, touched on the user-interface thread only.
struct Zustand {
    VorlagenSeiten fertig;
    std::optional<QFuture<Ergebnis>> laufend;
    std::shared_ptr<Stand> stand; // of the rendering `laufend` is
    int lauf = 0;                 // which rendering `laufend` is; bumped by ersetzen() too
    std::optional<QByteArray> ersatz;
};

Zustand &zustand()
{
    static Zustand z;
    return z;
}

// PNG stores its numbers with the highest byte first. The detour over unsigned char matters: a
// plain char may be negative, and its sign bits would spill into the higher bytes. The bytes 00 00
// 13 60 give 4960.
quint32 gross32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

QByteArray alsPng(const QImage &bild)
{
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    // Line art compresses well already at a low level; the high levels cost seconds per page.
    schreiber.setQuality(80);
    if (!schreiber.write(bild))
        throw PdfFehler(QStringLiteral("Eine Seite der Prüfbuch-Vorlage lässt sich nicht als Bild speichern."));
    return png;
}

// The page on white: the rasterizer leaves the paper transparent. One pass that also finds out
// whether the page is grey only: a form page then becomes 8-bit grey without a painter and two
// more passes over its 35 million pixels. A page with colour stays RGB.
QImage aufWeiss(const QImage &seite)
{
    const QImage argb = seite.convertToFormat(QImage::Format_ARGB32);
    QImage grau(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *quelle = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *ziel = grau.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = quelle[x];
            const int a = qAlpha(p);
            const auto aufPapier = [a](int kanal) { return (kanal * a + 255 * (255 - a) + 127) / 255; };
            const int r = aufPapier(qRed(p));
            if (r != aufPapier(qGreen(p)) || r != aufPapier(qBlue(p))) {
                QImage weiss(argb.size(), QImage::Format_RGB32);
                weiss.fill(Qt::white);
                QPainter maler(&weiss);
                maler.drawImage(0, 0, argb);
                maler.end();
                return weiss.convertToFormat(QImage::Format_RGB888);
            }
            ziel[x] = uchar(r);
        }
    }
    return grau;
}

// Whether `ordner` is a private folder of this user: a cache anyone else could have put there or
// written into is not read, since its pages would end up in the logbook PDF.
bool privat(const QString &ordner)
{
    if (ordner.isEmpty())
        return false;
    try {
        PrivaterOrdner::pruefen(ordner);
        return true;
    } catch (const DateiFehler &) {
        return false;
    }
}

std::vector<VorlagenSeite> ausCache(const QString &ordner, const Fortschritt &fortschritt)
{
    std::vector<VorlagenSeite> seiten;
    if (!QFileInfo::exists(ordner) || !privat(ordner))
        return seiten;
    QFile index(ordner + QStringLiteral("/seiten"));
    if (!index.open(QIODevice::ReadOnly))
        return seiten;
    const int anzahl = QString::fromLatin1(index.readAll()).trimmed().toInt();
    for (int i = 1; i <= anzahl && anzahl <= 1000; ++i) {
        QFile datei(ordner + QStringLiteral("/seite_%1.png").arg(i));
        if (!datei.open(QIODevice::ReadOnly))
            return {};
        const QByteArray png = datei.readAll();
        PdfBildPtr bild = ausPng(png);
        if (!bild)
            return {};
        seiten.push_back({png, std::move(bild)});
        if (fortschritt)
            fortschritt(i, anzahl, &seiten.back());
    }
    return seiten;
}

void inCache(const QString &ordner, const std::vector<VorlagenSeite> &seiten)
{
    if (ordner.isEmpty() || QFileInfo::exists(ordner))
        return;
    // The pages go into a folder of their own, of a fresh name created exclusively with mode
    // 0700, that is renamed into place whole, so that two processes rendering at once never mix
    // their files. The cache only saves time: a folder that cannot be written leaves it out.
    QTemporaryDir arbeit(ordner + QStringLiteral(".neu-XXXXXX"));
    if (!arbeit.isValid())
        return;
    const QString neu = arbeit.path();
    try {
        for (std::size_t i = 0; i < seiten.size(); ++i)
            schreibeAtomar(neu + QStringLiteral("/seite_%1.png").arg(i + 1), seiten[i].png);
        schreibeAtomar(neu + QStringLiteral("/seiten"), QByteArray::number(qsizetype(seiten.size())));
        if (QDir().rename(neu, ordner))
            arbeit.setAutoRemove(false);
    } catch (const DateiFehler &) {}
}

PdfFehler vorlagenFehler()
{
    return PdfFehler(QStringLiteral("Die Prüfbuch-Vorlage lässt sich nicht lesen. Ohne sie kann kein Prüfbuch-PDF entstehen."));
}

// A rendered page as the PNG that the screens show and the rows that the PDF embeds; no image
// (`bild` null) when it cannot be packed.
VorlagenSeite gepackteSeite(const QImage &gerendert)
{
    const QImage weiss = aufWeiss(gerendert);
    QByteArray png;
    try {
        png = weiss.format() == QImage::Format_Grayscale8 ? leichtesGrauPng(weiss) : alsPng(weiss);
    } catch (const PdfFehler &) {
        return {};
    }
    PdfBildPtr bild = png.isEmpty() ? nullptr : ausPng(png);
    return {std::move(png), std::move(bild)};
}

} // namespace

PdfBildPtr ausPng(const QByteArray &png)
{
    static const char signatur[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 33 || std::memcmp(png.constData(), signatur, 8) != 0)
        return PdfBild::ausBytes(png);
    int breite = 0;
    int hoehe = 0;
    int tiefe = 0;
    int farbtyp = -1;
    int interlace = 0;
    QByteArray daten;
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const quint32 laenge = gross32(png.constData() + pos);
        const QByteArray typ = png.mid(pos + 4, 4);
        if (laenge > quint32(png.size() - pos - 12))
            return nullptr;
        const char *inhalt = png.constData() + pos + 8;
        if (typ == "IHDR" && laenge >= 13) {
            breite = int(gross32(inhalt));
            hoehe = int(gross32(inhalt + 4));
            tiefe = static_cast<unsigned char>(inhalt[8]);
            farbtyp = static_cast<unsigned char>(inhalt[9]);
            interlace = static_cast<unsigned char>(inhalt[12]);
        } else if (typ == "IDAT") {
            daten.append(inhalt, qsizetype(laenge));
        } else if (typ == "IEND") {
            break;
        }
        pos += 12 + qsizetype(laenge);
    }
    const bool grauGepackt = farbtyp == 0 && (tiefe == 1 || tiefe == 2 || tiefe == 4 || tiefe == 8);
    if (breite <= 0 || hoehe <= 0 || interlace != 0 || !(grauGepackt || (farbtyp == 2 && tiefe == 8)) || daten.isEmpty())
        return PdfBild::ausBytes(png, std::max(breite, hoehe) > 0 ? std::max(breite, hoehe) : 2400);
    auto bild = std::make_shared<PdfBild>();
    bild->breite = breite;
    bild->hoehe = hoehe;
    bild->farbraum = farbtyp == 0 ? PdfBild::Farbraum::grau : PdfBild::Farbraum::rgb;
    bild->daten = std::move(daten);
    bild->pngPraediktor = true;
    bild->bitsProKomponente = tiefe;
    return bild;
}

std::vector<VorlagenSeite> rendere(const QByteArray &quelle, const QString &cacheOrdner, const Fortschritt &fortschritt)
{
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(quelle, QCryptographicHash::Sha256).toHex());
    const QString cache = privat(cacheOrdner) ? cacheOrdner : QString();
    // The format's generation in the name: pages of an older one are rendered afresh, not reused.
    const QString ordner = cache.isEmpty() ? QString() : cache + QStringLiteral("/pruefbuch_vorlage_2_") + hash;
    std::vector<VorlagenSeite> seiten = ausCache(ordner, fortschritt);
    if (!seiten.empty())
        return seiten;

    // Qt PDF leaks its loader on a file that is no PDF at all; such bytes never reach it.
    if (!quelle.startsWith("%PDF-"))
        throw vorlagenFehler();
    // Loading from a file is synchronous and reports its error; a device may load later.
    // A fresh name created exclusively and readable by the owner only, wherever it lies.
    QTemporaryFile datei((cache.isEmpty() ? QDir::tempPath() : cache) + QStringLiteral("/pruefbuch_vorlage_XXXXXX.pdf"));
    if (!datei.open() || datei.write(quelle) != quelle.size() || !datei.flush())
        throw vorlagenFehler();
    QPdfDocument dokument;
    if (dokument.load(datei.fileName()) != QPdfDocument::Error::None || dokument.pageCount() <= 0)
        throw vorlagenFehler();
    if (fortschritt)
        fortschritt(0, dokument.pageCount(), nullptr);
    // Lines and letters without grey edges: at 600 dpi the printer draws them so anyway, and a page
    // of pure black and white packs into 1 bit per pixel. Pictures in the form keep their shades.
    QPdfDocumentRenderOptions optionen;
    optionen.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::TextAliased
                            | QPdfDocumentRenderOptions::RenderFlag::PathAliased);
    // Rasterising goes page by page (the PDF library serves one caller at a time); putting a page
    // on white and packing it, four times the work, runs beside it on the other cores. At most a
    // few rendered pages wait at once, however many cores there are: each is 140 MB at 600 dpi.
    QThreadPool packer;
    packer.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 3));
    const int wartendHoechstens = packer.maxThreadCount() + 1;
    std::vector<QFuture<VorlagenSeite>> gepackt;
    int abgeholt = 0;
    const auto abholen = [&] {
        VorlagenSeite seite = gepackt[std::size_t(abgeholt)].result();
        if (!seite.bild)
            throw vorlagenFehler();
        seiten.push_back(std::move(seite));
        ++abgeholt;
        if (fortschritt)
            fortschritt(abgeholt, dokument.pageCount(), &seiten.back());
    };
    for (int i = 0; i < dokument.pageCount(); ++i) {
        const QSizeF punkte = dokument.pagePointSize(i);
        const QSize pixel = (punkte * (dpi / 72.0)).toSize();
        QImage bild = dokument.render(i, pixel, optionen);
        if (bild.isNull())
            throw vorlagenFehler();
        gepackt.push_back(QtConcurrent::run(&packer, [bild = std::move(bild)] { return gepackteSeite(bild); }));
        // Packed pages are taken at once, so that the progress and a first look need not wait
        // for the pages behind them.
        while (abgeholt < int(gepackt.size())
               && (int(gepackt.size()) - abgeholt >= wartendHoechstens || gepackt[std::size_t(abgeholt)].isFinished()))
            abholen();
    }
    while (abgeholt < int(gepackt.size()))
        abholen();
#ifdef __GLIBC__
    // The rendered pages lay in the packers' own heaps; without this the process keeps their
    // hundreds of megabytes for as long as it runs.
    malloc_trim(0);
#endif
    inCache(ordner, seiten);
    return seiten;
}

QByteArray quelle()
{
    if (zustand().ersatz)
        return *zustand().ersatz;
    QFile datei(QStringLiteral(":/assets/pruefbuch_vorlage.pdf"));
    if (!datei.open(QIODevice::ReadOnly))
        throw DateiFehler(QStringLiteral("Die Prüfbuch-Vorlage fehlt in dieser Installation (assets/pruefbuch_vorlage.pdf)."));
    return datei.readAll();
}

void ersetzen(std::optional<QByteArray> vorlage)
{
    Zustand &z = zustand();
    z.ersatz = std::move(vorlage);
    z.fertig.reset();
    z.laufend.reset();
    z.stand.reset();
    ++z.lauf;
}

Aufbereitung aufbereitung()
{
    const Zustand &z = zustand();
    if (z.fertig)
        return {int(z.fertig->size()), int(z.fertig->size())};
    if (z.stand)
        return {z.stand->fertig.load(), z.stand->gesamt.load()};
    return {};
}

VorlagenSeiten vorhandeneSeiten()
{
    Zustand &z = zustand();
    if (z.fertig)
        return z.fertig;
    if (!z.stand)
        return std::make_shared<const std::vector<VorlagenSeite>>();
    const std::lock_guard<std::mutex> sperre(z.stand->sperre);
    return std::make_shared<const std::vector<VorlagenSeite>>(z.stand->vorhanden);
}

QCoro::Task<VorlagenSeiten> seiten()
{
    Zustand &z = zustand();
    if (z.fertig)
        co_return VorlagenSeiten(z.fertig);
    if (!z.laufend) {
        const QByteArray pdf = quelle();
        ++z.lauf;
        auto stand = std::make_shared<Stand>();
        z.stand = stand;
        z.laufend = QtConcurrent::run([pdf, stand] {
            QString cache;
            try {
                cache = PrivaterOrdner::anlegen(PrivaterOrdner::Art::zwischenspeicher, QStringLiteral("ostrel-vorlage"));
            } catch (const DateiFehler &fehler) {
                // Without the cache the pages are rendered afresh; nothing is read from a folder
                // that is not private.
                qWarning("%s", qPrintable(fehler.meldung()));
            }
            // The count before the pages at hand, so that a reader never sees more done than there are.
            const auto fortschritt = [&stand](int fertig, int gesamt, const VorlagenSeite *neu) {
                if (neu) {
                    const std::lock_guard<std::mutex> sperre(stand->sperre);
                    stand->vorhanden.push_back(*neu);
                }
                stand->gesamt.store(gesamt);
                stand->fertig.store(fertig);
            };
            Ergebnis ergebnis;
            try {
                ergebnis.seiten = std::make_shared<const std::vector<VorlagenSeite>>(rendere(pdf, cache, fortschritt));
            } catch (...) {
                ergebnis.fehler = std::current_exception();
            }
            return ergebnis;
        });
    }
    const int lauf = z.lauf;
    QFuture<Ergebnis> future = *z.laufend;
    const Ergebnis ergebnis = co_await future;
    // The first caller to resume settles the shared state; the others find it settled.
    if (lauf == z.lauf && z.laufend) {
        z.laufend.reset();
        if (!ergebnis.fehler)
            z.fertig = ergebnis.seiten;
    }
    if (ergebnis.fehler)
        std::rethrow_exception(ergebnis.fehler);
    co_return VorlagenSeiten(ergebnis.seiten);
}

} // namespace ostrel::pdf::PruefbuchVorlage
