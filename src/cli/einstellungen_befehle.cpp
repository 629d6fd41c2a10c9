// ostrel einstellungen [setzen monteur|firma TEXT]: the settings that travel with the data folder.
#include "ausgabe.h"
#include "befehle.h"

#include "data/einstellungen_repository.h"

#include <array>

namespace ostrel::cli {

namespace {

const QString befehlName = QStringLiteral("einstellungen");

// The settings a person may set here, by the name the command takes.
struct Angabe {
    const char *name;
    const char *bezeichnung;
    QString Einstellungen::*feld;
};
constexpr std::array angaben{
    Angabe{"monteur", "Monteur", &Einstellungen::monteur},
    Angabe{"firma", "Firma", &Einstellungen::firma},
};

void zeigen(const Einstellungen &einstellungen)
{
    for (const Angabe &a : angaben)
        zeile(QStringLiteral("%1: %2").arg(QLatin1String(a.bezeichnung), einstellungen.*a.feld));
    zeile(QStringLiteral("KI-Modell: %1").arg(einstellungen.modell));
}

// The text is stored as typed, as the settings screen does; the file is loaded first, so that
// every other setting stays as it is.
QCoro::Task<int> setzen(QStringList argumente)
{
    if (argumente.size() != 2)
        co_return falscheBenutzung(befehlName,
                                   QStringLiteral("Bitte angeben, was gesetzt wird (monteur oder firma), und "
                                                  "den Text, in Anführungszeichen, wenn er Leerzeichen enthält."));
    const QString name = argumente.at(0);
    const Angabe *angabe = nullptr;
    for (const Angabe &a : angaben) {
        if (name == QLatin1String(a.name))
            angabe = &a;
    }
    if (!angabe)
        co_return falscheBenutzung(
            befehlName, QStringLiteral("Unbekannte Einstellung „%1“. Setzen lassen sich monteur und firma.").arg(name));

    Einstellungen::aktuell().*angabe->feld = argumente.at(1);
    EinstellungenRepository ablage;
    co_await ablage.speichern();
    zeile(QStringLiteral("%1: %2").arg(QLatin1String(angabe->bezeichnung), Einstellungen::aktuell().*angabe->feld));
    co_return Ende::erfolg;
}

QCoro::Task<int> einstellungen(QStringList argumente)
{
    // The tool's start-up has loaded the settings file.
    if (argumente.isEmpty()) {
        zeigen(Einstellungen::aktuell());
        co_return Ende::erfolg;
    }
    const QString unterbefehl = argumente.takeFirst();
    if (unterbefehl == QLatin1String("setzen"))
        co_return co_await setzen(std::move(argumente));
    co_return falscheBenutzung(befehlName, QStringLiteral("Unbekannter Unterbefehl „%1“.").arg(unterbefehl));
}

} // namespace

void einstellungenBefehle(Befehle &befehle)
{
    befehle[befehlName] = {
        QStringLiteral("zeigt Monteur, Firma und KI-Modell und setzt Monteur und Firma"),
        QStringLiteral("Aufruf: ostrel einstellungen\n"
                       "       ostrel einstellungen setzen monteur|firma TEXT\n\n"
                       "Ohne Unterbefehl: je eine Zeile „Monteur: …“, „Firma: …“ und „KI-Modell: …“.\n"
                       "setzen: Monteur oder Firma, die jedes neue Protokoll und jede Serie trägt und die der\n"
                       "erste Prüfnachweis eines neuen Prüfbuchs als Prüfer und Firmenbezeichnung bekommt. Die\n"
                       "Einstellungen liegen im Datenordner und wandern beim Geräteabgleich mit."),
        einstellungen,
    };
}

} // namespace ostrel::cli
