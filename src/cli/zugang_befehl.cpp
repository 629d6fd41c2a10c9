// ostrel zugang [testen|setzen|entfernen]: which access key authorises the AI calls on this device.
#include "ausgabe.h"
#include "befehle.h"

#include "ai/ai_config.h"
#include "data/schluessel_repository.h"

#include <QCommandLineParser>
#include <QDate>

namespace ostrel::cli {

namespace {

const QString befehlName = QStringLiteral("zugang");

// The test's verdict on stdout when the key works, else its sentence on stderr and exit 1.
QCoro::Task<int> testen(QStringList argumente)
{
    if (argumente.size() != 1)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte genau einen Schlüssel angeben."));
    // The result is inverted to what the name suggests: an empty optional means the key works, a
    // value is the sentence explaining why it does not.
    if (const std::optional<QString> fehler = co_await SchluesselRepository::testen(argumente.first())) {
        meldung(*fehler);
        co_return Ende::fehlschlag;
    }
    zeile(QStringLiteral("Der Schlüssel funktioniert."));
    co_return Ende::erfolg;
}

// Tests first, as the access-key screen does: a key that does not work is never stored.
QCoro::Task<int> setzen(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("gueltig-bis"), QString(), QStringLiteral("JJJJ-MM-TT")});
    // The parser skips the first element as the program name, so the command name fills that place
    // and the key stays the first positional argument.
    if (!parser.parse(QStringList{befehlName} + argumente))
        co_return falscheBenutzung(befehlName, parserFehler(parser));
    const QStringList schluessel = parser.positionalArguments();
    if (schluessel.size() != 1)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte genau einen Schlüssel angeben."));
    // Stays empty without --gueltig-bis; the key is then stored with no expiry date, and AiConfig
    // neither warns about it nor calls it expired.
    std::optional<Zeitpunkt> gueltigBis;
    if (parser.isSet(QStringLiteral("gueltig-bis"))) {
        const QString text = parser.value(QStringLiteral("gueltig-bis"));
        const QDate datum = QDate::fromString(text, Qt::ISODate);
        // The length check holds the input to the ten characters of JJJJ-MM-TT, so a valid date
        // with something after it is refused too. 2026-02-30 has the right length but fails
        // isValid.
        if (!datum.isValid() || text.size() != 10)
            co_return falscheBenutzung(befehlName, QStringLiteral("„%1“ ist kein Datum der Form JJJJ-MM-TT.").arg(text));
        gueltigBis = Zeitpunkt::lokal(datum.year(), datum.month(), datum.day());
    }
    // Runs after all argument checks, so a mistyped date costs no request. On failure the function
    // leaves before speichern, and the key stored so far stays in force.
    if (const std::optional<QString> fehler = co_await SchluesselRepository::testen(schluessel.first())) {
        meldung(*fehler);
        co_return Ende::fehlschlag;
    }
    SchluesselRepository ablage;
    co_await ablage.speichern(schluessel.first(), gueltigBis);
    zeile(QStringLiteral("Neuer Schlüssel ist aktiv."));
    co_return Ende::erfolg;
}

QCoro::Task<int> zugang(QStringList argumente)
{
    SchluesselRepository schluessel;
    if (argumente.isEmpty()) {
        // Has to be awaited first: zugangsInfo takes no key as an argument but reads
        // SchluesselRepository::aktuell().
        co_await schluessel.laden();
        zeile(AiConfig::zugangsInfo());
        co_return Ende::erfolg;
    }
    // Removes the subcommand from the list, so testen and setzen receive only their own arguments
    // and can count them from zero.
    const QString unterbefehl = argumente.takeFirst();
    if (unterbefehl == QLatin1String("testen"))
        co_return co_await testen(std::move(argumente));
    if (unterbefehl == QLatin1String("setzen"))
        co_return co_await setzen(std::move(argumente));
    // From here on no subcommand takes arguments. The test also precedes the check of the name, so
    // "zugang foo bar" complains about "bar", and only "zugang foo" is reported as unknown.
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("zugang"), QStringLiteral("Zu viele Angaben: „%1“.").arg(argumente.join(u' ')));
    if (unterbefehl == QLatin1String("entfernen")) {
        // Runs without asking back. Afterwards AiConfig::apiKey() falls back to the installation's
        // key, which is what the next line announces.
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
        QStringLiteral("zeigt, prüft, setzt oder entfernt den Zugang zum automatischen Auslesen"),
        QStringLiteral("Aufruf: ostrel zugang\n"
                       "       ostrel zugang testen SCHLUESSEL\n"
                       "       ostrel zugang setzen SCHLUESSEL [--gueltig-bis JJJJ-MM-TT]\n"
                       "       ostrel zugang entfernen\n\n"
                       "Ohne Unterbefehl: welcher Schlüssel gilt (der eigene nur verdeckt) und bis wann.\n"
                       "testen: fragt beim KI-Dienst nach, ob der Schlüssel funktioniert (Exit-Code 0 oder 1).\n"
                       "setzen: testet den Schlüssel und speichert ihn dann als eigenen Schlüssel dieses Geräts.\n"
                       "entfernen: löscht den eigenen Schlüssel dieses Geräts; danach gilt wieder der eingebaute."),
        zugang,
    };
}

} // namespace ostrel::cli
