#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

class QThreadPool;

namespace ostrel {

// The pages of a preview's PDF file, read and rendered on a thread of their own, each job with its
// own document. Qt Quick's PdfPageImage (Qt 6.4) renders every page from the one file object of
// its document on Qt Quick's image thread while the document uses it on the UI thread: with the
// large pages of the logbook form that fails pages and crashes. Here the UI thread never touches
// the PDF library, which serialises its callers and would stall it while a page renders.
namespace PdfSeitenDienst {
// The thread that reads and renders preview pages, one job at a time.
QThreadPool *pool();
} // namespace PdfSeitenDienst

// Page count and page sizes of a PDF file.
class PdfSeiten : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl quelle READ quelle WRITE setQuelle NOTIFY quelleChanged)
    // The file has been read: anzahl and groessen belong to it.
    Q_PROPERTY(bool bereit READ bereit NOTIFY gelesen)
    // The file is no readable PDF.
    Q_PROPERTY(bool fehler READ fehler NOTIFY gelesen)
    Q_PROPERTY(int anzahl READ anzahl NOTIFY gelesen)

public:
    explicit PdfSeiten(QObject *parent = nullptr);
    ~PdfSeiten() override;

    QUrl quelle() const { return m_quelle; }
    void setQuelle(const QUrl &quelle);
    bool bereit() const { return m_bereit; }
    bool fehler() const { return m_fehler; }
    int anzahl() const { return int(m_groessen.size()); }
    // The size of a page in points; empty for a page the file does not have.
    Q_INVOKABLE QSizeF groesse(int seite) const;

Q_SIGNALS:
    void quelleChanged();
    void gelesen();

private:
    static QCoro::Task<void> leseFuer(QPointer<PdfSeiten> seiten, quint64 lauf, QString pfad);

    QUrl m_quelle;
    quint64 m_lauf = 0;
    bool m_bereit = false;
    bool m_fehler = false;
    QList<QSizeF> m_groessen;
};

// One page of a PDF file, rendered at the item's size in device pixels and drawn over it. A new
// size renders the page again; until then the last rendering is scaled.
class PdfSeitenBild : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl quelle READ quelle WRITE setQuelle NOTIFY quelleChanged)
    // Counting from 0.
    Q_PROPERTY(int seite READ seite WRITE setSeite NOTIFY seiteChanged)
    // The page of this file is drawn.
    Q_PROPERTY(bool fertig READ fertig NOTIFY fertigChanged)

public:
    explicit PdfSeitenBild(QQuickItem *parent = nullptr);
    ~PdfSeitenBild() override;

    QUrl quelle() const { return m_quelle; }
    void setQuelle(const QUrl &quelle);
    int seite() const { return m_seite; }
    void setSeite(int seite);
    bool fertig() const { return m_fertig; }

    void paint(QPainter *maler) override;

Q_SIGNALS:
    void quelleChanged();
    void seiteChanged();
    void fertigChanged();

protected:
    void geometryChange(const QRectF &neu, const QRectF &alt) override;

private:
    static QCoro::Task<void> rendereFuer(QPointer<PdfSeitenBild> bild, quint64 auftrag,
                                         std::shared_ptr<std::atomic<quint64>> gewuenscht, QString pfad, int seite,
                                         QSize groesse);
    // Asks for a rendering of the current file, page and size once the current event is done,
    // so that the settings of one binding pass make one job.
    void anfordern();
    void rendern();
    // Another file or page: nothing drawn until it is rendered.
    void verwerfen();
    void setzeFertig(bool fertig);

    QUrl m_quelle;
    int m_seite = 0;
    bool m_fertig = false;
    bool m_angefordert = false;
    QImage m_bild;
    // The job whose result is wanted; a queued job for anything else is skipped.
    std::shared_ptr<std::atomic<quint64>> m_gewuenscht;
    quint64 m_auftrag = 0;
};

} // namespace ostrel
