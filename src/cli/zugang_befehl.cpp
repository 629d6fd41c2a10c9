// ostrel zugang [entfernen]: which access key authorises the AI calls on this device.
#include "ausgabe.h"
#include "befehle.h"

#include "ai/ai_config.h"
#include "data/schluessel_repository.h"

namespace ostrel::cli {

namespace {

QCoro::Task<int> zugang(QStringList argumente)
{
    SchluesselRepository schluessel;
    if (argumente.isEmpty()) {
        co_await schluessel.laden();
        zeile(AiConfig::zugangsInfo());
        co_return Ende::erfolg;
    }
    const QString unterbefehl = argumente.takeFirst();
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("zugang"), QStringLiteral("Zu viele Angaben: „%1“.").arg(argumente.join(u' ')));
    if (unterbefehl == QLatin1String("entfernen")) {
        co_await schluessel.entfernen();
        zeile(QStringLiteral("Es gilt wieder der eingebaute Schlüssel."));
        co_return Ende::erfolg;
    }
    co_return falscheBenutzung(QStringLiteral("zugang"), QStringLiteral("Unbekannter Unterbefehl „%1“.").arg(unterbefehl));
}

} // namespace

void zugangBefehl(Befehle &befehle)
{
    befehle[QStringLiteral("zugang")] = {
        QStringLiteral("zeigt oder entfernt den Zugang zum automatischen Auslesen"),
        QStringLiteral("Aufruf: ostrel zugang\n"
                       "       ostrel zugang entfernen\n\n"
                       "Ohne Unterbefehl: welcher Schlüssel gilt (der eigene nur verdeckt) und bis wann.\n"
                       "entfernen: löscht den eigenen Schlüssel dieses Geräts; danach gilt wieder der eingebaute."),
        zugang,
    };
}

} // namespace ostrel::cli
