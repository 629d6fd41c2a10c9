#include "formular_seiten_bild.h"

#include "pdf/pruefbuch_pdf.h"
#include "util/fehler_text.h"
#include "util/worker.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace ostrel {

namespace {

// A sharper copy is fetched only when the item outgrows the shown one by more than this.
constexpr double spielraum = 1.1;

// Each target pixel the mean of its block of source pixels, in 8 bits of grey. Qt's smooth
// scaling would first widen the whole grey raster to 32 bits per pixel, four times its size,
// beside the original.
QImage flaechenmittel(const QImage &quelle, QSize ziel)
{
    QImage ergebnis(ziel, QImage::Format_Grayscale8);
    if (ergebnis.isNull())
        return {};
    std::array<uchar, 256> grau{};
    const QList<QRgb> farben = quelle.colorTable();
    for (int i = 0; i < 256; ++i)
        grau[std::size_t(i)] =
            quelle.format() == QImage::Format_Indexed8 ? (i < farben.size() ? uchar(qGray(farben[i])) : 0) : uchar(i);

    const qint64 breite = quelle.width();
    const qint64 hoehe = quelle.height();
    std::vector<int> spalten(std::size_t(ziel.width()) + 1);
    for (int i = 0; i <= ziel.width(); ++i)
        spalten[std::size_t(i)] = int(i * breite / ziel.width());
    std::vector<quint64> summen(std::size_t(ziel.width()));
    for (int zy = 0; zy < ziel.height(); ++zy) {
        const int y0 = int(zy * hoehe / ziel.height());
        const int y1 = int((zy + 1) * hoehe / ziel.height());
        std::fill(summen.begin(), summen.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const uchar *zeile = quelle.constScanLine(y);
            for (std::size_t zx = 0; zx < summen.size(); ++zx) {
                for (int x = spalten[zx]; x < spalten[zx + 1]; ++x)
                    summen[zx] += grau[zeile[x]];
            }
        }
        uchar *aus = ergebnis.scanLine(zy);
        for (std::size_t zx = 0; zx < summen.size(); ++zx) {
            const quint64 anzahl = quint64(y1 - y0) * quint64(spalten[zx + 1] - spalten[zx]);
            aus[zx] = uchar((summen[zx] + anzahl / 2) / anzahl);
        }
    }
    return ergebnis;
}

QSize rastergroesse(const QByteArray &bytes)
{
    QBuffer puffer;
    puffer.setData(bytes);
    if (!puffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader leser(&puffer);
    leser.setDecideFormatFromContent(true);
    return leser.size();
}

} // namespace

FormularSeitenBild::FormularSeitenBild(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // A colour page that cannot be reduced while it is read (an interlaced PNG) is decoded whole
    // at 32 bits per pixel: about 140 MB, more than Qt's default limit. Raised on this thread,
    // once, never lowered.
    [[maybe_unused]] static const bool erhoeht = [] {
        if (QImageReader::allocationLimit() < 512)
            QImageReader::setAllocationLimit(512);
        return true;
    }();
}

QImage FormularSeitenBild::verkleinern(const QByteArray &bytes, QSize hoechstens, qint64 maxPixel)
{
    QBuffer puffer;
    puffer.setData(bytes);
    if (hoechstens.isEmpty() || !puffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader leser(&puffer);
    leser.setDecideFormatFromContent(true);
    const QSize voll = leser.size();
    if (voll.isEmpty() || qint64(voll.width()) * qint64(voll.height()) > maxPixel)
        return {};
    const QSize ziel = voll.scaled(hoechstens, Qt::KeepAspectRatio).boundedTo(voll).expandedTo(QSize(1, 1));
    const QImage::Format format = leser.imageFormat();
    const bool grau = format == QImage::Format_Grayscale8 || format == QImage::Format_Indexed8;
    // Qt's PNG and JPEG readers reduce colour images row by row while decoding.
    if (!grau && ziel != voll)
        leser.setScaledSize(ziel);
    QImage bild;
    if (!leser.read(&bild))
        return {};
    if (bild.size() == ziel)
        return bild;
    if (bild.format() == QImage::Format_Grayscale8 || bild.format() == QImage::Format_Indexed8)
        return flaechenmittel(bild, ziel);
    return bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void FormularSeitenBild::setzeSeite(int seite)
{
    if (seite == m_seite)
        return;
    const bool warGeladen = geladen();
    const bool warFehlend = fehlt();
    m_seite = seite;
    // A page that could not be had is tried again when it is chosen again.
    m_fehltSeite = 0;
    Q_EMIT seiteChanged();
    if (warGeladen != geladen())
        Q_EMIT geladenChanged();
    if (warFehlend != fehlt())
        Q_EMIT fehltChanged();
    update();
    anfordern();
}

void FormularSeitenBild::paint(QPainter *maler)
{
    if (!geladen())
        return;
    maler->setRenderHint(QPainter::SmoothPixmapTransform);
    maler->drawImage(boundingRect(), m_bild);
}

void FormularSeitenBild::geometryChange(const QRectF &neu, const QRectF &alt)
{
    QQuickPaintedItem::geometryChange(neu, alt);
    if (neu.size() != alt.size())
        anfordern();
}

void FormularSeitenBild::itemChange(ItemChange aenderung, const ItemChangeData &wert)
{
    QQuickPaintedItem::itemChange(aenderung, wert);
    if (aenderung == ItemSceneChange || aenderung == ItemDevicePixelRatioHasChanged)
        anfordern();
}

QSize FormularSeitenBild::zielGroesse() const
{
    const qreal faktor = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * faktor)), int(std::ceil(height() * faktor)));
}

void FormularSeitenBild::anfordern()
{
    if (m_holt || m_seite < 1 || fehlt())
        return;
    const QSize ziel = zielGroesse();
    if (ziel.isEmpty())
        return;
    if (geladen()) {
        const bool scharfGenug = ziel.width() <= m_bild.width() * spielraum && ziel.height() <= m_bild.height() * spielraum;
        if (m_bildVollstaendig || scharfGenug)
            return;
    }
    m_holt = true;
    holen(QPointer<FormularSeitenBild>(this), m_seite, ziel);
}

QCoro::Task<void> FormularSeitenBild::holen(QPointer<FormularSeitenBild> selbst, int seite, QSize ziel)
{
    Geholt geholt;
    try {
        const std::optional<QByteArray> png = co_await PruefbuchPdf::seitenBild(seite);
        if (png) {
            auto arbeit = [png = *png, ziel] {
                Geholt g;
                g.bild = verkleinern(png, ziel);
                g.vollstaendig = !g.bild.isNull() && g.bild.size() == rastergroesse(png);
                return g;
            };
            geholt = co_await aufWorker(std::move(arbeit));
            if (geholt.bild.isNull())
                geholt.fehler = QStringLiteral("Die Seite %1 der Prüfbuch-Vorlage lässt sich nicht als Bild lesen.").arg(seite);
        } else {
            geholt.fehler = QStringLiteral("Die Prüfbuch-Vorlage hat keine Seite %1.").arg(seite);
        }
    } catch (const std::exception &fehler) {
        geholt.fehler = QStringLiteral("Die Seite %1 lässt sich nicht aufbereiten: %2").arg(seite).arg(fehlerText(fehler));
    }
    if (selbst)
        selbst->geholt(seite, std::move(geholt));
}

void FormularSeitenBild::geholt(int seite, Geholt geholt)
{
    m_holt = false;
    const bool warGeladen = geladen();
    const bool warFehlend = fehlt();
    if (seite == m_seite && !geholt.bild.isNull()) {
        m_bild = std::move(geholt.bild);
        m_bildSeite = seite;
        m_bildVollstaendig = geholt.vollstaendig;
        update();
    } else if (seite == m_seite && warGeladen) {
        // A sharper copy failed: the coarse one stays, and no further attempt follows.
        m_bildVollstaendig = true;
    } else if (seite == m_seite) {
        m_fehltSeite = seite;
        Q_EMIT fehler(geholt.fehler);
    }
    if (warGeladen != geladen())
        Q_EMIT geladenChanged();
    if (warFehlend != fehlt())
        Q_EMIT fehltChanged();
    // The page may have changed, or the item grown, while this one was fetched.
    anfordern();
}

} // namespace ostrel
