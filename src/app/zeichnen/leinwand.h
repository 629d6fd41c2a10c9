#pragma once

#include "zeichnen/zeichnung.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <vector>

namespace ostrel {

// The canvas of a sketch or a marked photo: turns drags and taps into elements, paints them over
// graph paper or the photo, and exports the finished picture as PNG. The photo arrives as encoded
// bytes and is decoded on a worker; until then the canvas is not ready and takes no input.
class Leinwand : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Encoded image bytes (JPEG, PNG, WebP …); empty for a sketch on graph paper.
    Q_PROPERTY(QByteArray foto READ foto WRITE setzeFoto NOTIFY fotoChanged)
    // False while the photo is being decoded.
    Q_PROPERTY(bool bereit READ bereit NOTIFY bereitChanged)
    // Width : height the canvas should be laid out with.
    Q_PROPERTY(double seitenverhaeltnis READ seitenverhaeltnis NOTIFY seitenverhaeltnisChanged)
    // The tool by its place in the tool bar: Freihand, Pfeil, Rechteck, Kreis, Text.
    Q_PROPERTY(int werkzeug READ werkzeugIndex WRITE setzeWerkzeug NOTIFY werkzeugChanged)
    Q_PROPERTY(QColor farbe READ farbe WRITE setzeFarbe NOTIFY farbeChanged)
    Q_PROPERTY(double breite READ breite WRITE setzeBreite NOTIFY breiteChanged)
    // Finished elements.
    Q_PROPERTY(int anzahl READ anzahl NOTIFY anzahlChanged)
    Q_PROPERTY(bool exportLaeuft READ exportLaeuft NOTIFY exportLaeuftChanged)

public:
    explicit Leinwand(QQuickItem *parent = nullptr);

    QByteArray foto() const { return m_fotoBytes; }
    void setzeFoto(const QByteArray &bytes);
    bool bereit() const { return m_bereit; }
    double seitenverhaeltnis() const;
    int werkzeugIndex() const { return int(m_werkzeug); }
    Werkzeug werkzeug() const { return m_werkzeug; }
    void setzeWerkzeug(int index);
    QColor farbe() const { return m_farbe; }
    void setzeFarbe(const QColor &farbe);
    double breite() const { return m_breite; }
    void setzeBreite(double breite);
    int anzahl() const { return int(m_zeichnung.elemente().size()); }
    bool exportLaeuft() const { return m_exportLaeuft; }

    const Zeichnung &zeichnung() const { return m_zeichnung; }
    // The decoded photo (null for a sketch or while decoding).
    const QImage &bild() const { return m_foto; }

    Q_INVOKABLE void zuruecknehmen();
    Q_INVOKABLE void leeren();
    // Paints the finished elements at the export size on a worker; ends with `exportiert` or
    // `fehler`. Ignored while the photo is decoding or an export is running.
    Q_INVOKABLE void exportieren();

    void paint(QPainter *maler) override;

Q_SIGNALS:
    void fotoChanged();
    void bereitChanged();
    void seitenverhaeltnisChanged();
    void werkzeugChanged();
    void farbeChanged();
    void breiteChanged();
    void anzahlChanged();
    void exportLaeuftChanged();
    void exportiert(const QByteArray &png);
    // A German sentence for the message bar.
    void fehler(const QString &meldung);

protected:
    void mousePressEvent(QMouseEvent *ereignis) override;
    void mouseMoveEvent(QMouseEvent *ereignis) override;
    void mouseReleaseEvent(QMouseEvent *ereignis) override;
    void mouseUngrabEvent() override;
    void geometryChange(const QRectF &neu, const QRectF &alt) override;

private:
    struct Gelesen {
        QImage foto;
        QImage vorschau; // small enough to scale on the UI thread at every resize
    };
    static QCoro::Task<void> fotoLesen(QPointer<Leinwand> selbst, QByteArray bytes, quint64 lauf);
    static QCoro::Task<void> textAbfragen(QPointer<Leinwand> selbst, QPointF punkt);
    static QCoro::Task<void> exportLaufen(QPointer<Leinwand> selbst, QImage foto, std::vector<Zeichenelement> elemente);

    QPointF bruch(QPointF position) const;
    void setzeBereit(bool bereit);
    void setzeExportLaeuft(bool laeuft);
    void elementeGeaendert(int vorher);

    QByteArray m_fotoBytes;
    QImage m_foto;
    QImage m_vorschau;
    QImage m_hintergrund; // white and photo or graph paper at the current size
    quint64 m_leseLauf = 0;
    bool m_bereit = true;
    bool m_exportLaeuft = false;

    Zeichnung m_zeichnung;
    Werkzeug m_werkzeug = Werkzeug::pfeil;
    QColor m_farbe = QColor(0xD3, 0x2F, 0x2F);
    double m_breite = 4;

    bool m_gedrueckt = false;
    QPointF m_druckPunkt;
};

} // namespace ostrel
