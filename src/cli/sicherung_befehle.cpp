// ostrel sicherung: packs the data folder into one ZIP file beside it, as the settings screen does.
#include "ausgabe.h"
#include "befehle.h"

#include "data/backup_service.h"
#include "util/atomare_datei.h"
#include "util/fehler_text.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::cli {

namespace {

// Exit codes: a stray argument ends in the usage error before BackupService exists, a failed
// backup gives Ende::fehlschlag, and a finished one gives Ende::erfolg.
QCoro::Task<int> sicherung(QStringList argumente)
{
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("sicherung"), QStringLiteral("„sicherung“ erwartet keine weiteren Angaben."));
    // Declared outside the try block because both output lines below still need the path once the
    // block has closed.
    QString pfad;
    try {
        BackupService sicherung;
        pfad = co_await sicherung.erstellen();
    } catch (const std::exception &fehler) {
        // Whatever derives from std::exception ends here as one sentence with the failure exit
        // code, so nothing has been written through zeile by then.
        meldung(QStringLiteral("Sicherung fehlgeschlagen: %1").arg(fehlerText(fehler)));
        co_return Ende::fehlschlag;
    }
    zeile(QDir::toNativeSeparators(pfad));
    // The size is read from the file itself, which works only after erstellen() has been awaited
    // to its end.
    zeile(QStringLiteral("%1 MB").arg(BackupService::megabyteText(QFileInfo(pfad).size())));
    co_return Ende::erfolg;
}

} // namespace

void sicherungBefehle(Befehle &befehle)
{
    befehle[QStringLiteral("sicherung")] = {
        QStringLiteral("Den ganzen Datenordner in eine ZIP-Datei sichern"),
        QStringLiteral("ostrel sicherung\n\n"
                       "Packt alle Prüfbücher, Protokolle, Fotos, Skizzen, Unterschriften und Einstellungen in eine\n"
                       "ZIP-Datei im Ordner „OstrelPruefbuch-Sicherungen“ neben dem Datenordner.\n"
                       "Zeile 1: der volle Pfad der Sicherung, Zeile 2: ihre Größe in MB.\n"
                       "Der API-Schlüssel ist aus Sicherheitsgründen nicht enthalten."),
        sicherung};
}

} // namespace ostrel::cli
