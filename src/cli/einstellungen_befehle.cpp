// ostrel einstellungen [setzen monteur|firma TEXT]: the settings that travel with the data folder.
#include "ausgabe.h"
#include "befehle.h"

#include "data/einstellungen_repository.h"

#include <array>

namespace ostrel::cli {

namespace {

// Shows the stored settings or changes a single one of them. Without arguments zeigen prints the
// shared Einstellungen::aktuell(). With setzen, one field of that shared object is changed and
// EinstellungenRepository saves it, so a change has to be in the object before speichern runs. The
// text settings go through a table of member pointers, while the inspection interval has its own
// path because it is a number with limits.
const QString befehlName = QStringLiteral("einstellungen");

// The settings a person may set here, by the name the command takes.
struct Angabe {
    const char *name;
    const char *bezeichnung;
    // A pointer to a QString member, so that one table row serves both reading and writing. A
    // setting of another type does not fit here, as the interval shows.
    QString Einstellungen::*feld;
};
// zeigen and setzen both walk this table, so a new row can be shown and set at once. The usage
// messages and the help text spell the names out and have to be extended by hand.
constexpr std::array angaben{
    Angabe{"monteur", "Monteur", &Einstellungen::monteur},
    Angabe{"firma", "Firma", &Einstellungen::firma},
};

QString intervallText(int monate)
{
    return monate == 1 ? QStringLiteral("Prüfintervall: 1 Monat") : QStringLiteral("Prüfintervall: %1 Monate").arg(monate);
}

// The interval is a whole number of months; anything else is refused, the file stays as it is.
QCoro::Task<int> intervallSetzen(const QString &text)
{
    bool zahl = false;
    // toInt clears zahl for empty text, for "12,5", for "12 Monate" and for a number too large for
    // int. The check below comes before the shared settings are touched, so a refused value
    // changes neither memory nor file.
    const int monate = text.trimmed().toInt(&zahl);
    if (!zahl || monate < Einstellungen::kuerzestesIntervall || monate > Einstellungen::laengstesIntervall)
        co_return falscheBenutzung(befehlName,
                                   QStringLiteral("Das Prüfintervall ist eine ganze Zahl von %1 bis %2 Monaten.")
                                       .arg(Einstellungen::kuerzestesIntervall)
                                       .arg(Einstellungen::laengstesIntervall));
    Einstellungen::aktuell().pruefintervallMonate = monate;
    EinstellungenRepository ablage;
    co_await ablage.speichern();
    zeile(intervallText(monate));
    co_return Ende::erfolg;
}

void zeigen(const Einstellungen &einstellungen)
{
    for (const Angabe &a : angaben)
        zeile(QStringLiteral("%1: %2").arg(QLatin1String(a.bezeichnung), einstellungen.*a.feld));
    zeile(QStringLiteral("KI-Modell: %1").arg(einstellungen.modell));
    zeile(intervallText(einstellungen.pruefintervallMonate));
}

// The text is stored as typed, as the settings screen does; the file is loaded first, so that
// every other setting stays as it is.
QCoro::Task<int> setzen(QStringList argumente)
{
    // Exactly name and value. An unquoted firma Tor Bau arrives as three arguments and is refused,
    // so the second word is not silently lost. An empty quoted text counts as a value and empties
    // the field.
    if (argumente.size() != 2)
        co_return falscheBenutzung(befehlName,
                                   QStringLiteral("Bitte angeben, was gesetzt wird (monteur, firma oder pruefintervall), "
                                                  "und den Wert, in Anführungszeichen, wenn er Leerzeichen enthält."));
    const QString name = argumente.at(0);
    if (name == QLatin1String("pruefintervall"))
        co_return co_await intervallSetzen(argumente.at(1));
    // Points into the constexpr table, which outlives the coroutine, so it still holds after the
    // co_await below. The comparison is exact: "Monteur" with a capital is unknown.
    const Angabe *angabe = nullptr;
    for (const Angabe &a : angaben) {
        if (name == QLatin1String(a.name))
            angabe = &a;
    }
    if (!angabe)
        co_return falscheBenutzung(
            befehlName,
            QStringLiteral("Unbekannte Einstellung „%1“. Setzen lassen sich monteur, firma und pruefintervall.").arg(name));

    // The arrow binds tighter than .*, so angabe->feld is read first and then applied to the
    // shared settings.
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
        QStringLiteral("zeigt Monteur, Firma, KI-Modell und Prüfintervall und setzt Monteur, Firma und Prüfintervall"),
        QStringLiteral("Aufruf: ostrel einstellungen\n"
                       "       ostrel einstellungen setzen monteur|firma TEXT\n"
                       "       ostrel einstellungen setzen pruefintervall MONATE\n\n"
                       "Ohne Unterbefehl: je eine Zeile „Monteur: …“, „Firma: …“, „KI-Modell: …“ und\n"
                       "„Prüfintervall: … Monate“.\n"
                       "pruefintervall: nach wie vielen Monaten ein Tor wieder fällig ist (1 bis 120, Vorgabe 12).\n"
                       "setzen: Monteur oder Firma, die jedes neue Protokoll und jede Serie trägt und die der\n"
                       "erste Prüfnachweis eines neuen Prüfbuchs als Prüfer und Firmenbezeichnung bekommt. Die\n"
                       "Einstellungen liegen im Datenordner und wandern beim Geräteabgleich mit."),
        einstellungen,
    };
}

} // namespace ostrel::cli
