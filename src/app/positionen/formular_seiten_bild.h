#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace ostrel {

// One page of the logbook form template as the screen shows it. The template's page raster is
// 600 dpi (4961 × 7016 for A4): it is decoded on a worker straight to the size the item takes on
// the screen, so the full raster is never held, and only the small copy stays. A larger item asks
// for a sharper copy; a smaller one paints the copy it has.
class FormularSeitenBild : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The page of the template, counting from 1.
    Q_PROPERTY(int seite READ seite WRITE setzeSeite NOTIFY seiteChanged)
    // An image of the current page is shown.
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)
    // The current page's image cannot be had: no such page, or the template is unreadable.
    Q_PROPERTY(bool fehlt READ fehlt NOTIFY fehltChanged)

public:
    explicit FormularSeitenBild(QQuickItem *parent = nullptr);

    int seite() const { return m_seite; }
    void setzeSeite(int seite);
    bool geladen() const { return !m_bild.isNull() && m_bildSeite == m_seite; }
    bool fehlt() const { return m_fehltSeite == m_seite; }
    // The copy in memory (for tests).
    QImage bild() const { return m_bild; }

    // The PNG decoded to fit within `hoechstens`, keeping its aspect ratio and never enlarged.
    // The full raster never sits in memory beside a copy: colour pages are reduced row by row as
    // they are read, grey pages are averaged down in their own 8 bits. Null for bytes that are no
    // readable image or declare a size above `maxPixel`. Safe on any thread.
    static QImage verkleinern(const QByteArray &bytes, QSize hoechstens, qint64 maxPixel = 120'000'000);

    void paint(QPainter *maler) override;

Q_SIGNALS:
    void seiteChanged();
    void geladenChanged();
    void fehltChanged();
    // Why the page cannot be shown, as a German sentence.
    void fehler(const QString &meldung);

protected:
    void geometryChange(const QRectF &neu, const QRectF &alt) override;
    void itemChange(ItemChange aenderung, const ItemChangeData &wert) override;

private:
    struct Geholt {
        QImage bild;
        bool vollstaendig = false; // the copy has the raster's full size: no sharper one exists
        QString fehler;
    };
    static QCoro::Task<void> holen(QPointer<FormularSeitenBild> selbst, int seite, QSize ziel);

    QSize zielGroesse() const;
    // Starts fetching when the page has no image yet or the shown copy is too coarse.
    void anfordern();
    void geholt(int seite, Geholt geholt);

    int m_seite = 0;
    QImage m_bild;
    int m_bildSeite = 0;
    bool m_bildVollstaendig = false;
    int m_fehltSeite = 0;
    bool m_holt = false;
};

} // namespace ostrel
