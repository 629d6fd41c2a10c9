#include "befehle.h"

#include "ausgabe.h"

namespace ostrel::cli {

int falscheBenutzung(const QString &befehl, const QString &grund)
{
    meldung(grund);
    meldung(befehl.isEmpty() ? QStringLiteral("Hilfe: ostrel --help") : QStringLiteral("Hilfe: ostrel %1 --help").arg(befehl));
    return Ende::benutzungsfehler;
}

QString parserFehler(const QCommandLineParser &parser)
{
    const QStringList unbekannt = parser.unknownOptionNames();
    if (unbekannt.isEmpty())
        return QStringLiteral("Eine Option ist falsch angegeben, etwa mit einem Wert, den sie nicht annimmt.");
    QStringList namen;
    for (const QString &name : unbekannt)
        namen << (name.size() == 1 ? QStringLiteral("„-%1“") : QStringLiteral("„--%1“")).arg(name);
    return QStringLiteral("Unbekannte Option %1.").arg(namen.join(QStringLiteral(", ")));
}

} // namespace ostrel::cli
