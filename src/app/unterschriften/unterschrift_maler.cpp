#include "unterschrift_maler.h"

#include "zeichnen/leinwand_maler.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace ostrel {

namespace {

const QColor tinte(0x14, 0x1E, 0x3C);
const QColor linienGrau(0xBB, 0xBB, 0xBB);

} // namespace

UnterschriftMaler::UnterschriftMaler(const std::vector<Strich> &striche, bool fuehrungslinie)
    : m_striche(striche), m_fuehrungslinie(fuehrungslinie)
{}

void UnterschriftMaler::malen(QPainter &maler, QSizeF groesse) const
{
    const double w = groesse.width();
    const double h = groesse.height();
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setBrush(Qt::NoBrush);
    if (m_fuehrungslinie) {
        maler.setPen(QPen(linienGrau, 1, Qt::SolidLine, Qt::FlatCap));
        maler.drawLine(QPointF(0.06 * w, 0.75 * h), QPointF(0.94 * w, 0.75 * h));
    }
    QPen feder(tinte, w / 220, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    maler.setPen(feder);
    for (const Strich &strich : m_striche) {
        if (strich.size() < 2)
            continue;
        QPolygonF linie;
        for (QPointF p : strich)
            linie << QPointF(p.x() * w, p.y() * h);
        maler.drawPolyline(linie);
    }
    maler.restore();
}

bool UnterschriftMaler::istLeer(const std::vector<Strich> &striche)
{
    return std::none_of(striche.begin(), striche.end(), [](const Strich &s) { return s.size() >= 2; });
}

QByteArray UnterschriftMaler::exportieren(const std::vector<Strich> &striche)
{
    QImage bild(exportGroesse, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter maler(&bild);
        UnterschriftMaler(striche, false).malen(maler, bild.size());
    }
    return alsPng(bild.convertToFormat(QImage::Format_ARGB32));
}

} // namespace ostrel
