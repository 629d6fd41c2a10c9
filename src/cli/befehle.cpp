#include "befehle.h"

#include "ausgabe.h"

namespace ostrel::cli {

int falscheBenutzung(const QString &befehl, const QString &grund)
{
    meldung(grund);
    meldung(QStringLiteral("Hilfe: ostrel %1 --help").arg(befehl));
    return Ende::benutzungsfehler;
}

} // namespace ostrel::cli
