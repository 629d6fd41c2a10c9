#include "pdf_seiten.h"

#include "util/worker.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace ostrel {

namespace {

struct Gelesen {
    bool lesbar = false;
    QList<QSizeF> groessen;
};

Gelesen lese(const QString &pfad)
{
    QPdfDocument dokument;
    Gelesen gelesen;
    if (pfad.isEmpty() || dokument.load(pfad) != QPdfDocument::Error::None)
        return gelesen;
    gelesen.lesbar = true;
    for (int s = 0; s < dokument.pageCount(); ++s)
        gelesen.groessen << dokument.pagePointSize(s);
    return gelesen;
}

// A null image when the file or the page cannot be rendered.
QImage rendere(const QString &pfad, int seite, QSize groesse)
{
    QPdfDocument dokument;
    if (dokument.load(pfad) != QPdfDocument::Error::None || seite < 0 || seite >= dokument.pageCount())
        return QImage();
    return dokument.render(seite, groesse);
}

} // namespace

namespace PdfSeitenDienst {

QThreadPool *pool()
{
    static QThreadPool einziger;
    static const bool eingerichtet = [] {
        einziger.setMaxThreadCount(1);
        // Qt PDF starts the PDF library with the first document and stops it with the last one;
        // every job brings its own document. One kept for the whole run spares the library
        // starting and stopping around each of them. It is made as the pool's first job: making
        // a document takes the library's lock, which the logbook template's rendering may hold
        // for a whole page, and the user-interface thread must not wait for that.
        einziger.start([] {
            static const QPdfDocument *halter = new QPdfDocument;
            Q_UNUSED(halter);
        });
        // A page still rendering when the program ends would hold the PDF library's lock while
        // the library's globals go away: the pool is emptied and awaited while the application
        // object is destroyed, before any global.
        qAddPostRoutine([] {
            einziger.clear();
            einziger.waitForDone();
        });
        return true;
    }();
    (void)eingerichtet;
    return &einziger;
}

} // namespace PdfSeitenDienst

PdfSeiten::PdfSeiten(QObject *parent) : QObject(parent) {}

PdfSeiten::~PdfSeiten() = default;

void PdfSeiten::setQuelle(const QUrl &quelle)
{
    if (quelle == m_quelle)
        return;
    m_quelle = quelle;
    Q_EMIT quelleChanged();
    m_bereit = false;
    m_fehler = false;
    m_groessen.clear();
    Q_EMIT gelesen();
    if (quelle.isLocalFile())
        leseFuer(QPointer<PdfSeiten>(this), ++m_lauf, quelle.toLocalFile());
}

QSizeF PdfSeiten::groesse(int seite) const
{
    return seite >= 0 && seite < m_groessen.size() ? m_groessen.at(seite) : QSizeF();
}

QCoro::Task<void> PdfSeiten::leseFuer(QPointer<PdfSeiten> seiten, quint64 lauf, QString pfad)
{
    auto lesen = [pfad] { return lese(pfad); };
    const Gelesen gelesen = co_await aufWorker(std::move(lesen), PdfSeitenDienst::pool());
    if (!seiten || seiten->m_lauf != lauf)
        co_return;
    seiten->m_bereit = true;
    seiten->m_fehler = !gelesen.lesbar;
    seiten->m_groessen = gelesen.groessen;
    Q_EMIT seiten->gelesen();
}

PdfSeitenBild::PdfSeitenBild(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_gewuenscht(std::make_shared<std::atomic<quint64>>(0))
{}

PdfSeitenBild::~PdfSeitenBild()
{
    // Queued jobs of this page are skipped.
    m_gewuenscht->store(0);
}

void PdfSeitenBild::setQuelle(const QUrl &quelle)
{
    if (quelle == m_quelle)
        return;
    m_quelle = quelle;
    Q_EMIT quelleChanged();
    verwerfen();
}

void PdfSeitenBild::setSeite(int seite)
{
    if (seite == m_seite)
        return;
    m_seite = seite;
    Q_EMIT seiteChanged();
    verwerfen();
}

void PdfSeitenBild::verwerfen()
{
    m_bild = QImage();
    setzeFertig(false);
    update();
    anfordern();
}

void PdfSeitenBild::geometryChange(const QRectF &neu, const QRectF &alt)
{
    QQuickPaintedItem::geometryChange(neu, alt);
    if (neu.size() != alt.size())
        anfordern();
}

void PdfSeitenBild::anfordern()
{
    if (m_angefordert)
        return;
    m_angefordert = true;
    QTimer::singleShot(0, this, [this] {
        m_angefordert = false;
        rendern();
    });
}

void PdfSeitenBild::rendern()
{
    const qreal dichte = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize groesse = (size() * dichte).toSize();
    if (!m_quelle.isLocalFile() || groesse.isEmpty()) {
        m_gewuenscht->store(0);
        return;
    }
    if (m_fertig && m_bild.size() == groesse)
        return;
    m_gewuenscht->store(++m_auftrag);
    rendereFuer(QPointer<PdfSeitenBild>(this), m_auftrag, m_gewuenscht, m_quelle.toLocalFile(), m_seite, groesse);
}

QCoro::Task<void> PdfSeitenBild::rendereFuer(QPointer<PdfSeitenBild> bild, quint64 auftrag,
                                             std::shared_ptr<std::atomic<quint64>> gewuenscht, QString pfad, int seite,
                                             QSize groesse)
{
    auto arbeit = [gewuenscht, auftrag, pfad, seite, groesse]() -> std::optional<QImage> {
        if (gewuenscht->load() != auftrag)
            return std::nullopt;
        return rendere(pfad, seite, groesse);
    };
    const std::optional<QImage> gerendert = co_await aufWorker(std::move(arbeit), PdfSeitenDienst::pool());
    if (!bild || !gerendert || bild->m_auftrag != auftrag || gewuenscht->load() != auftrag)
        co_return;
    bild->m_bild = *gerendert;
    bild->setzeFertig(!gerendert->isNull());
    bild->update();
}

void PdfSeitenBild::paint(QPainter *maler)
{
    if (m_bild.isNull())
        return;
    maler->setRenderHint(QPainter::SmoothPixmapTransform);
    maler->drawImage(boundingRect(), m_bild);
}

void PdfSeitenBild::setzeFertig(bool fertig)
{
    if (fertig == m_fertig)
        return;
    m_fertig = fertig;
    Q_EMIT fertigChanged();
}

} // namespace ostrel
