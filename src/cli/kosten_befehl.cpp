// ostrel kosten: what the AI calls of every synced device have cost so far, as the settings
// screen's costs sheet shows it.
#include "ausgabe.h"
#include "befehle.h"

#include "data/kostenbuch.h"

namespace ostrel::cli {

namespace {

QCoro::Task<int> kosten(QStringList argumente)
{
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("kosten"), QStringLiteral("„kosten“ erwartet keine weiteren Angaben."));
    const Kostenstand stand = co_await Kostenbuch::gesamt();
    for (const auto &[bezeichnung, wert] : Kostenbuch::uebersicht(stand))
        zeile(QStringLiteral("%1: %2").arg(bezeichnung, wert));
    co_return Ende::erfolg;
}

} // namespace

void kostenBefehl(Befehle &befehle)
{
    befehle[QStringLiteral("kosten")] = {
        QStringLiteral("zeigt, was das Auslesen bisher gekostet hat"),
        QStringLiteral("Aufruf: ostrel kosten\n\n"
                       "Zählt die Kostenbücher aller abgeglichenen Geräte im Datenordner zusammen und zeigt\n"
                       "Auswertungen, Summe, Schnitt je Auswertung, das bekannte Guthaben und was davon\n"
                       "geschätzt noch übrig ist."),
        kosten,
    };
}

} // namespace ostrel::cli
