#pragma once

#include <QChar>
#include <QString>

#include <cmath>

namespace ostrel {

// `wert` with exactly `stellen` decimals and the given separator, rounded half away from zero on
// the decimal value as written (8.59 − 0.105 gives 8.49, although its binary value lies just
// below 8.485).
inline QString festkomma(double wert, int stellen, QChar trenner)
{
    const double faktor = std::pow(10.0, stellen);
    const double skaliert = wert * faktor;
    if (!std::isfinite(skaliert) || std::abs(skaliert) >= 1e15) {
        QString text = QString::number(wert, 'f', stellen);
        return text.replace(u'.', trenner);
    }
    const long long gerundet = std::llround(skaliert);
    const long long betrag = gerundet < 0 ? -gerundet : gerundet;
    const long long teiler = std::llround(faktor);
    QString text = gerundet < 0 ? QStringLiteral("-") : QString();
    text += QString::number(betrag / teiler);
    if (stellen > 0)
        text += trenner + QString::number(betrag % teiler).rightJustified(stellen, u'0');
    return text;
}

} // namespace ostrel
