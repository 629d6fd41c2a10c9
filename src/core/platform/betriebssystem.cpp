#include "betriebssystem.h"

#include <QtGlobal>

namespace ostrel {

Betriebssystem hiesigesBetriebssystem()
{
#if defined(Q_OS_WIN)
    return Betriebssystem::windows;
#elif defined(Q_OS_MACOS)
    return Betriebssystem::macos;
#else
    return Betriebssystem::andere;
#endif
}

namespace Bedienhinweis {

QString diktieren(Betriebssystem system)
{
    // Linux desktops have no dictation of their own, and the Mac's shortcut is the user's choice.
    return system == Betriebssystem::windows ? QStringLiteral("Diktieren: Windows-Taste + H") : QString();
}

QString ordnerZeigen(Betriebssystem system)
{
    switch (system) {
    case Betriebssystem::windows: return QStringLiteral("Im Explorer zeigen");
    case Betriebssystem::macos: return QStringLiteral("Im Finder zeigen");
    case Betriebssystem::andere: break;
    }
    return QStringLiteral("Im Dateimanager zeigen");
}

} // namespace Bedienhinweis

} // namespace ostrel
