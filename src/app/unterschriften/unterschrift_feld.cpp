#include "unterschrift_feld.h"

#include "data/unterschrift_repository.h"
#include "util/worker.h"
#include "zeichnen/zeichnung.h"

#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace ostrel {

UnterschriftFeld::UnterschriftFeld(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

QString UnterschriftFeld::rollenLabel(const QString &rolle)
{
    const std::optional<UnterschriftRolle> r = unterschrift_rolle::ausWert(rolle);
    return r ? unterschrift_rolle::label(*r) : QString();
}

void UnterschriftFeld::zuruecknehmen()
{
    if (m_striche.empty())
        return;
    m_striche.pop_back();
    Q_EMIT geaendert();
    update();
}

void UnterschriftFeld::leeren()
{
    if (m_striche.empty())
        return;
    m_striche.clear();
    Q_EMIT geaendert();
    update();
}

void UnterschriftFeld::setzeExportLaeuft(bool laeuft)
{
    if (laeuft == m_exportLaeuft)
        return;
    m_exportLaeuft = laeuft;
    Q_EMIT exportLaeuftChanged();
}

void UnterschriftFeld::exportieren()
{
    if (m_exportLaeuft || leer())
        return;
    setzeExportLaeuft(true);
    exportLaufen(QPointer<UnterschriftFeld>(this), m_striche);
}

QCoro::Task<void> UnterschriftFeld::exportLaufen(QPointer<UnterschriftFeld> selbst, std::vector<Strich> striche)
{
    auto arbeit = [striche = std::move(striche)] { return UnterschriftMaler::exportieren(striche); };
    QByteArray png;
    try {
        png = co_await aufWorker(std::move(arbeit));
    } catch (const std::exception &) {
        png.clear();
    }
    if (!selbst)
        co_return;
    selbst->setzeExportLaeuft(false);
    if (png.isEmpty())
        Q_EMIT selbst->fehler(QStringLiteral("Die Unterschrift ließ sich nicht als Bild speichern."));
    else
        Q_EMIT selbst->exportiert(png);
}

void UnterschriftFeld::paint(QPainter *maler)
{
    UnterschriftMaler(m_striche, true).malen(*maler, QSizeF(width(), height()));
}

QPointF UnterschriftFeld::bruch(QPointF position) const
{
    if (width() <= 0 || height() <= 0)
        return {};
    return alsBruch({position.x() / width(), position.y() / height()});
}

void UnterschriftFeld::mousePressEvent(QMouseEvent *ereignis)
{
    if (ereignis->button() != Qt::LeftButton) {
        ereignis->ignore();
        return;
    }
    ereignis->accept();
    setKeepMouseGrab(true);
    m_gedrueckt = true;
    m_striche.push_back({bruch(ereignis->position())});
    Q_EMIT geaendert();
    update();
}

void UnterschriftFeld::mouseMoveEvent(QMouseEvent *ereignis)
{
    if (!m_gedrueckt || m_striche.empty())
        return;
    const bool warLeer = leer();
    m_striche.back().push_back(bruch(ereignis->position()));
    if (warLeer != leer())
        Q_EMIT geaendert();
    update();
}

void UnterschriftFeld::mouseReleaseEvent(QMouseEvent *)
{
    m_gedrueckt = false;
    setKeepMouseGrab(false);
}

void UnterschriftFeld::mouseUngrabEvent()
{
    m_gedrueckt = false;
}

} // namespace ostrel
