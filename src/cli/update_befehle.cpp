// ostrel update pruefen | installieren: the program's own updates, as the settings screen offers
// them.
#include "ausgabe.h"
#include "befehle.h"

#include "update/update_service.h"

#include <cmath>

namespace ostrel::cli {

namespace {

// Shared by pruefen and installieren, so both answer in the same words when there is no newer
// version.
QString aktuell()
{
    return QStringLiteral("Die App ist auf dem neuesten Stand.");
}

// Finding no update is a success, not a failure: exit code 1 is left for an UpdateException. Other
// exception types are not caught here and pass on to the caller.
QCoro::Task<int> pruefen()
{
    try {
        UpdateService dienst;
        const std::optional<UpdateInfo> angebot = co_await dienst.pruefen();
        if (!angebot) {
            zeile(aktuell());
            co_return Ende::erfolg;
        }
        zeile(QStringLiteral("Version %1 ist verfügbar.").arg(angebot->version));
        if (!angebot->notizen.isEmpty())
            zeile(QStringLiteral("Neu: %1").arg(angebot->notizen));
    } catch (const UpdateException &fehler) {
        meldung(fehler.message());
        co_return Ende::fehlschlag;
    }
    co_return Ende::erfolg;
}

// Progress on stderr, one line per tenth.
UpdateService::Fortschritt fortschrittsZeilen()
{
    // The returned function outlives this one, so the counter lives on the heap and is shared by
    // all copies of that function. It starts at -1 so that tenth 0 already counts as new and "0 %"
    // is printed.
    auto gemeldet = std::make_shared<int>(-1);
    return [gemeldet](double anteil) {
        // Clamping keeps the result between 0 and 10 even if the share strays outside 0 to 1. A
        // share of 0.37 becomes 3.7, is rounded down to 3 and is shown as 30 %.
        const int zehntel = int(std::floor(std::clamp(anteil, 0.0, 1.0) * 10));
        // Prints only when a higher tenth is reached: repeated or falling shares stay silent, and
        // a jump from 0.12 to 0.45 prints 40 % without the steps between.
        if (zehntel > *gemeldet) {
            *gemeldet = zehntel;
            meldung(QStringLiteral("Heruntergeladen: %1 %").arg(zehntel * 10));
        }
    };
}

QCoro::Task<int> installieren()
{
    try {
        const UpdateService dienst;
        // Asks the server itself and needs no earlier "update pruefen"; the offer found here is
        // the one that gets downloaded.
        const std::optional<UpdateInfo> angebot = co_await dienst.pruefen();
        if (!angebot) {
            zeile(aktuell());
            co_return Ende::erfolg;
        }
        meldung(QStringLiteral("Update wird heruntergeladen …"));
        // Decided at compile time by the platform. As this is no template, the branch not taken is
        // still checked by the compiler, so both calls must stay valid on every platform.
        if constexpr (UpdateService::installiertHier) {
            // Ends this process once the update script runs.
            co_await dienst.installieren(*angebot, fortschrittsZeilen());
            zeile(QStringLiteral("Installation geöffnet, bitte den Anweisungen folgen."));
        } else {
            // Downloads without installing, and the closing line says so, because exit code 0
            // alone would look like a finished installation.
            co_await dienst.laden(*angebot, fortschrittsZeilen());
            zeile(QStringLiteral("Update %1 ist geladen und geprüft. Installiert wird es auf dem Windows-Desktop.")
                      .arg(angebot->version));
        }
    } catch (const UpdateException &fehler) {
        meldung(fehler.message());
        co_return Ende::fehlschlag;
    }
    co_return Ende::erfolg;
}

QCoro::Task<int> update(QStringList argumente)
{
    const QString was = argumente.value(0);
    // Exactly one argument is allowed, so "update installieren x" is refused rather than started
    // with the rest ignored.
    if (argumente.size() != 1 || (was != QLatin1String("pruefen") && was != QLatin1String("installieren")))
        co_return falscheBenutzung(QStringLiteral("update"), QStringLiteral("Bitte „pruefen“ oder „installieren“ angeben."));
    if (was == QLatin1String("pruefen"))
        co_return co_await pruefen();
    co_return co_await installieren();
}

} // namespace

void updateBefehle(Befehle &befehle)
{
    befehle[QStringLiteral("update")] = {
        QStringLiteral("Nach einer neuen Version suchen oder sie installieren"),
        QStringLiteral("ostrel update pruefen|installieren\n\n"
                       "pruefen: fragt den Update-Server (OSTREL_UPDATE_URL), ob eine neuere Version vorliegt.\n"
                       "installieren: lädt die neuere Version, prüft ihre Prüfsumme und installiert sie. Auf dem\n"
                       "Windows-Desktop endet das Programm, sobald das Update startet; anderswo wird das Update nur\n"
                       "geladen und geprüft.\n"
                       "Exit-Code 1: der Server ist nicht erreichbar oder das Update schlug fehl (Meldung auf stderr)."),
        update};
}

} // namespace ostrel::cli
