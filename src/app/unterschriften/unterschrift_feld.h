#pragma once

#include "unterschriften/unterschrift_maler.h"

#include <QByteArray>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <vector>

namespace ostrel {

// The signing frame: every press begins a stroke, every movement extends it. Exports the strokes
// as a transparent 1400 × 400 PNG.
class UnterschriftFeld : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Strokes, including those of a single point.
    Q_PROPERTY(int anzahl READ anzahl NOTIFY geaendert)
    // True while no stroke would draw anything.
    Q_PROPERTY(bool leer READ leer NOTIFY geaendert)
    Q_PROPERTY(bool exportLaeuft READ exportLaeuft NOTIFY exportLaeuftChanged)

public:
    explicit UnterschriftFeld(QQuickItem *parent = nullptr);

    int anzahl() const { return int(m_striche.size()); }
    bool leer() const { return UnterschriftMaler::istLeer(m_striche); }
    bool exportLaeuft() const { return m_exportLaeuft; }
    const std::vector<Strich> &striche() const { return m_striche; }

    // "Monteur / Sachkundiger" for "monteur" and so on; empty for an unknown role.
    Q_INVOKABLE static QString rollenLabel(const QString &rolle);

    Q_INVOKABLE void zuruecknehmen();
    Q_INVOKABLE void leeren();
    // Paints and encodes on a worker; ends with `exportiert` or `fehler`.
    Q_INVOKABLE void exportieren();

    void paint(QPainter *maler) override;

Q_SIGNALS:
    void geaendert();
    void exportLaeuftChanged();
    void exportiert(const QByteArray &png);
    void fehler(const QString &meldung);

protected:
    void mousePressEvent(QMouseEvent *ereignis) override;
    void mouseMoveEvent(QMouseEvent *ereignis) override;
    void mouseReleaseEvent(QMouseEvent *ereignis) override;
    void mouseUngrabEvent() override;

private:
    static QCoro::Task<void> exportLaufen(QPointer<UnterschriftFeld> selbst, std::vector<Strich> striche);
    QPointF bruch(QPointF position) const;
    void setzeExportLaeuft(bool laeuft);

    std::vector<Strich> m_striche;
    bool m_gedrueckt = false;
    bool m_exportLaeuft = false;
};

} // namespace ostrel
