/*
 * Connects the item's properties and mouse events to a list of elements held as fractions, and
 * paints that list over a cached background. Photo decoding and PNG export are handed to aufWorker
 * by static coroutines that hold a QPointer, because the item may be destroyed while they wait.
 * m_bereit holds back new strokes and exports during decoding, and m_leseLauf ties a decoding
 * result to the setzeFoto call that asked for it. Edits of the element list end in
 * elementeGeaendert, which needs the count taken before the edit.
 */
#include "leinwand.h"

#include "fenster/navigation.h"
#include "util/bild_lesen.h"
#include "util/fehler_text.h"
#include "util/worker.h"
#include "zeichnen/leinwand_maler.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>
#include <exception>

namespace ostrel {

namespace {

// The screen never shows a photo larger than this; scaling the preview instead of the camera's
// full picture keeps a resize of the window quick.
constexpr int vorschauKante = 2048;

} // namespace

Leinwand::Leinwand(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    // paint covers the whole item with an RGB32 background, so nothing behind it has to show
    // through.
    setOpaquePainting(true);
}

void Leinwand::setzeFoto(const QByteArray &bytes)
{
    if (bytes == m_fotoBytes)
        return;
    m_fotoBytes = bytes;
    m_foto = QImage();
    m_vorschau = QImage();
    // A null image has a size no visible canvas can have, so the next paint rebuilds the
    // background.
    m_hintergrund = QImage();
    Q_EMIT fotoChanged();
    Q_EMIT seitenverhaeltnisChanged();
    // Raised for empty bytes too, so removing the photo also invalidates a decode that is still
    // running.
    const quint64 lauf = ++m_leseLauf;
    if (bytes.isEmpty()) {
        setzeBereit(true);
        update();
        return;
    }
    setzeBereit(false);
    fotoLesen(QPointer<Leinwand>(this), bytes, lauf);
}

QCoro::Task<void> Leinwand::fotoLesen(QPointer<Leinwand> selbst, QByteArray bytes, quint64 lauf)
{
    auto arbeit = [bytes = std::move(bytes)] {
        Gelesen g;
        g.foto = leseBild(bytes);
        if (g.foto.isNull())
            return g;
        // QPainter draws these two formats fastest, and converting here keeps that cost off the UI
        // thread.
        g.foto = g.foto.convertToFormat(g.foto.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // A 4000 × 3000 photo gets a 2048 × 1536 preview; a photo within the limit shares its
        // pixels with the preview instead of being scaled up.
        g.vorschau = g.foto.width() > vorschauKante || g.foto.height() > vorschauKante
            ? g.foto.scaled(vorschauKante, vorschauKante, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : g.foto;
        return g;
    };
    Gelesen gelesen;
    try {
        gelesen = co_await aufWorker(std::move(arbeit));
    } catch (const std::exception &) {
        // An exception ends like an unreadable picture: foto stays null and the message below is
        // sent.
        gelesen = {};
    }
    // If a newer setzeFoto has run, that call decides about m_bereit and the images, so a late
    // result must change nothing.
    if (!selbst || selbst->m_leseLauf != lauf)
        co_return;
    // Failure does not end the run: the null images are taken over, the canvas shows graph paper
    // and still becomes ready.
    if (gelesen.foto.isNull())
        Q_EMIT selbst->fehler(QStringLiteral("Das Foto lässt sich nicht öffnen. Gezeichnet wird auf einem leeren Skizzenblatt."));
    selbst->m_foto = std::move(gelesen.foto);
    selbst->m_vorschau = std::move(gelesen.vorschau);
    selbst->m_hintergrund = QImage();
    Q_EMIT selbst->seitenverhaeltnisChanged();
    selbst->setzeBereit(true);
    selbst->update();
}

double Leinwand::seitenverhaeltnis() const
{
    return LeinwandMaler::seitenverhaeltnis(m_foto.size());
}

void Leinwand::setzeWerkzeug(int index)
{
    // Out-of-range indices land on the nearest tool: -1 gives freihand and 9 gives text.
    const int w = std::clamp(index, int(Werkzeug::freihand), int(Werkzeug::text));
    if (w == int(m_werkzeug))
        return;
    m_werkzeug = Werkzeug(w);
    Q_EMIT werkzeugChanged();
}

void Leinwand::setzeFarbe(const QColor &farbe)
{
    if (farbe == m_farbe)
        return;
    m_farbe = farbe;
    Q_EMIT farbeChanged();
}

void Leinwand::setzeBreite(double breite)
{
    // Clamped before the comparison, so 20 on a canvas already at 14 sends no signal. The lower
    // bound also keeps zero away from qFuzzyCompare, which is only useful for values other than
    // zero.
    const double b = std::clamp(breite, 2.0, 14.0);
    if (qFuzzyCompare(b, m_breite))
        return;
    m_breite = b;
    Q_EMIT breiteChanged();
}

void Leinwand::zuruecknehmen()
{
    const int vorher = anzahl();
    m_zeichnung.zuruecknehmen();
    elementeGeaendert(vorher);
}

void Leinwand::leeren()
{
    const int vorher = anzahl();
    m_zeichnung.leeren();
    elementeGeaendert(vorher);
}

void Leinwand::elementeGeaendert(int vorher)
{
    // The repaint below does not depend on the count: a stroke dropped as a slip leaves the count
    // alone but must still vanish from the screen.
    if (anzahl() != vorher)
        Q_EMIT anzahlChanged();
    update();
}

void Leinwand::setzeBereit(bool bereit)
{
    if (bereit == m_bereit)
        return;
    m_bereit = bereit;
    Q_EMIT bereitChanged();
}

void Leinwand::setzeExportLaeuft(bool laeuft)
{
    if (laeuft == m_exportLaeuft)
        return;
    m_exportLaeuft = laeuft;
    Q_EMIT exportLaeuftChanged();
}

void Leinwand::exportieren()
{
    if (!m_bereit || m_exportLaeuft)
        return;
    setzeExportLaeuft(true);
    // Copies: the user may keep drawing while the worker paints what was taken over.
    exportLaufen(QPointer<Leinwand>(this), m_foto, m_zeichnung.elemente());
}

QCoro::Task<void> Leinwand::exportLaufen(QPointer<Leinwand> selbst, QImage foto, std::vector<Zeichenelement> elemente)
{
    auto arbeit = [foto = std::move(foto), elemente = std::move(elemente)] { return LeinwandMaler::exportieren(foto, elemente); };
    QByteArray png;
    QString grund;
    try {
        png = co_await aufWorker(std::move(arbeit));
    } catch (const std::exception &e) {
        grund = fehlerText(e);
    }
    if (!selbst)
        co_return;
    // Cleared before either signal goes out, so a handler can start the next export at once.
    selbst->setzeExportLaeuft(false);
    // Empty bytes stand for both kinds of failure; grund has text only when an exception supplied
    // it.
    if (png.isEmpty()) {
        Q_EMIT selbst->fehler(grund.isEmpty() ? QStringLiteral("Das Bild ließ sich nicht erzeugen.")
                                              : QStringLiteral("Das Bild ließ sich nicht erzeugen: %1").arg(grund));
        co_return;
    }
    Q_EMIT selbst->exportiert(png);
}

void Leinwand::paint(QPainter *maler)
{
    const QSizeF groesse(width(), height());
    if (groesse.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The cache is measured in device pixels: 400 × 600 at a ratio of 2 gives 800 × 1200. Since
    // the ratio is set on the image, hintergrund still works in item units. A changed size or
    // ratio triggers a rebuild, while a mere stroke update reuses the image.
    const QSize pixel = (groesse * dpr).toSize();
    if (m_hintergrund.size() != pixel) {
        m_hintergrund = QImage(pixel, QImage::Format_RGB32);
        m_hintergrund.setDevicePixelRatio(dpr);
        QPainter p(&m_hintergrund);
        const std::vector<Zeichenelement> keine;
        LeinwandMaler(m_vorschau, keine).hintergrund(p, groesse);
    }
    maler->drawImage(QRectF(QPointF(0, 0), groesse), m_hintergrund);
    const auto &aktuell = m_zeichnung.aktuell();
    LeinwandMaler(m_vorschau, m_zeichnung.elemente(), aktuell ? &*aktuell : nullptr).vordergrund(*maler, groesse);
}

void Leinwand::geometryChange(const QRectF &neu, const QRectF &alt)
{
    QQuickPaintedItem::geometryChange(neu, alt);
    // A move alone leaves the painted content valid, since it depends on the size and not on the
    // position.
    if (neu.size() != alt.size())
        update();
}

QPointF Leinwand::bruch(QPointF position) const
{
    // Guards the division for an item that has no size yet. Otherwise x = 50 on a width of 200
    // becomes 0.25.
    if (width() <= 0 || height() <= 0)
        return {};
    return alsBruch({position.x() / width(), position.y() / height()});
}

void Leinwand::mousePressEvent(QMouseEvent *ereignis)
{
    if (!m_bereit || ereignis->button() != Qt::LeftButton) {
        // An ignored press is offered to the items below, and this canvas gets no move or release
        // for it.
        ereignis->ignore();
        return;
    }
    ereignis->accept();
    // A drawing stroke must not turn into scrolling or a swipe of anything around the canvas.
    setKeepMouseGrab(true);
    m_gedrueckt = true;
    // Kept in item units, not as a fraction, because the release compares it with the platform's
    // drag distance.
    m_druckPunkt = ereignis->position();
    if (m_werkzeug != Werkzeug::text) {
        m_zeichnung.beginne(m_werkzeug, m_farbe, m_breite, bruch(m_druckPunkt));
        update();
    }
}

void Leinwand::mouseMoveEvent(QMouseEvent *ereignis)
{
    if (!m_gedrueckt)
        return;
    if (m_zeichnung.aktuell()) {
        m_zeichnung.bewege(bruch(ereignis->position()));
        update();
    }
}

void Leinwand::mouseReleaseEvent(QMouseEvent *ereignis)
{
    if (!m_gedrueckt)
        return;
    m_gedrueckt = false;
    setKeepMouseGrab(false);
    // The open element decides here, not m_werkzeug, so a stroke is finished properly even if the
    // tool was changed during the drag.
    if (m_zeichnung.aktuell()) {
        const int vorher = anzahl();
        m_zeichnung.beende();
        elementeGeaendert(vorher);
        return;
    }
    // With the text tool, a press that wandered further than the drag distance counts as no tap
    // and opens no prompt.
    const QPointF weg = ereignis->position() - m_druckPunkt;
    const bool tippen = weg.manhattanLength() <= QGuiApplication::styleHints()->startDragDistance();
    if (m_werkzeug == Werkzeug::text && tippen)
        textAbfragen(QPointer<Leinwand>(this), bruch(m_druckPunkt));
}

void Leinwand::mouseUngrabEvent()
{
    // The release handler clears m_gedrueckt first, so an ungrab that follows it does nothing. An
    // ungrab in mid-stroke ends the stroke as a release would, but never asks for text.
    if (!m_gedrueckt)
        return;
    m_gedrueckt = false;
    const int vorher = anzahl();
    m_zeichnung.beende();
    elementeGeaendert(vorher);
}

QCoro::Task<void> Leinwand::textAbfragen(QPointer<Leinwand> selbst, QPointF punkt)
{
    Navigation::Eingabe frage;
    frage.titel = QStringLiteral("Text einfügen");
    frage.hinweis = QStringLiteral("z. B. 1,80 m");
    frage.erklaerung = QStringLiteral("Erscheint an der angetippten Stelle.");
    frage.bestaetigen = QStringLiteral("Einfügen");
    const std::optional<QString> text = co_await Navigation::instanz().eingabe(frage);
    // No value means the prompt gave no text. Colour and width are read only now, so the settings
    // at the time of the answer apply, while the point is the one from the press.
    if (!selbst || !text)
        co_return;
    const int vorher = selbst->anzahl();
    selbst->m_zeichnung.textEinfuegen(*text, selbst->m_farbe, selbst->m_breite, punkt);
    selbst->elementeGeaendert(vorher);
}

} // namespace ostrel
