// ostrel abgleich freigeben | suchen | verbinden: the device sync, both sides, as the sync screen
// drives it.
#include "ausgabe.h"
#include "befehle.h"

#include "platform/beenden_wunsch.h"
#include "platform/installation.h"
#include "sync/sync_client.h"
#include "sync/sync_server.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include <memory>

namespace ostrel::cli {

namespace {

// Checks the arguments, starts the server, prints how to reach it, then stays suspended until the
// sharing ends. The code and the addresses can only be printed after starten() has succeeded; a
// FreigabeFehler thrown there becomes a message on stderr and exit 1.
QCoro::Task<int> freigeben(QStringList argumente)
{
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("abgleich"),
                                   QStringLiteral("„abgleich freigeben“ erwartet keine weiteren Angaben."));
    // Declared before the server, so that it is destroyed after it: the server's beendet signal is
    // connected to this object.
    BeendenWunsch ende;
    const QHostAddress adresse = SyncServer::bindung();
    SyncServer server(adresse);
    QObject::connect(&server, &SyncServer::ereignis, [](const QString &text) { zeile(text); });
    // The sharing ending by itself ends the command the same way as a signal.
    QObject::connect(&server, &SyncServer::beendet, &ende, &BeendenWunsch::ausloesen);
    QStringList adressen;
    try {
        adressen = co_await server.starten();
    } catch (const FreigabeFehler &fehler) {
        meldung(fehler.meldung());
        co_return Ende::fehlschlag;
    }
    // With a bind address other than AnyIPv4 the server is reachable under that one only, so it
    // replaces the list starten() returned.
    if (adresse != QHostAddress(QHostAddress::AnyIPv4))
        adressen = {adresse.toString()};
    zeile(QStringLiteral("Kopplungscode: %1").arg(server.pin()));
    for (const QString &a : adressen)
        zeile(QStringLiteral("Erreichbar unter: %1:%2").arg(a).arg(server.httpPort()));

    // Without this wait the coroutine would run to its end and destroy the server at once.
    // stoppen() is awaited before the return, while the server still exists.
    co_await ende.abwarten();
    co_await server.stoppen();
    co_return Ende::erfolg;
}

// Finding no device counts as a failure: the sentence goes to stderr, stdout stays empty and the
// exit code is 1, so a script can tell it from a result.
QCoro::Task<int> suchen(QStringList argumente)
{
    if (!argumente.isEmpty())
        co_return falscheBenutzung(QStringLiteral("abgleich"),
                                   QStringLiteral("„abgleich suchen“ erwartet keine weiteren Angaben."));
    SyncClient client;
    const std::vector<GefundenesGeraet> geraete = co_await client.geraeteSuchen();
    if (geraete.empty()) {
        meldung(QStringLiteral("Noch kein Gerät gefunden."));
        co_return Ende::fehlschlag;
    }
    // The name goes through tsv(), so a tab or line break in it is escaped and each device keeps
    // one line with two columns.
    for (const GefundenesGeraet &g : geraete)
        zeile(tsv({g.name, QStringLiteral("%1:%2").arg(g.adresse).arg(g.port)}));
    co_return Ende::erfolg;
}

// Settles every usage error before the client is created, so a mistyped call ends with exit 2
// without any network traffic. After that it pairs first and syncs with the same client.
QCoro::Task<int> verbinden(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("code"), QString(), QStringLiteral("NNNN")});
    // parse() takes the first entry for the program name and skips it; without the prepended word
    // the address or the option in first place would be lost.
    if (!parser.parse(QStringList{QStringLiteral("verbinden")} + argumente))
        co_return falscheBenutzung(QStringLiteral("abgleich"), parserFehler(parser));
    const QStringList positionen = parser.positionalArguments();
    if (positionen.size() != 1)
        co_return falscheBenutzung(QStringLiteral("abgleich"),
                                   QStringLiteral("„abgleich verbinden“ erwartet eine Adresse, etwa 192.168.1.20:47653."));
    if (!parser.isSet(QStringLiteral("code")))
        co_return falscheBenutzung(QStringLiteral("abgleich"), QStringLiteral("Der Kopplungscode fehlt (--code NNNN)."));

    GefundenesGeraet geraet;
    const QString ziel = positionen.first();
    const qsizetype doppelpunkt = ziel.lastIndexOf(u':');
    geraet.adresse = doppelpunkt < 0 ? ziel : ziel.left(doppelpunkt);
    geraet.port = Installation::syncHttpPort();
    if (doppelpunkt >= 0) {
        bool ok = false;
        geraet.port = ziel.mid(doppelpunkt + 1).toInt(&ok);
        if (!ok || geraet.port < 1 || geraet.port > 65535)
            co_return falscheBenutzung(QStringLiteral("abgleich"),
                                       QStringLiteral("„%1“ ist kein Port.").arg(ziel.mid(doppelpunkt + 1)));
    }
    // QHostAddress parses literal addresses only and looks nothing up, so a host name ends here as
    // well.
    if (QHostAddress(geraet.adresse).protocol() != QAbstractSocket::IPv4Protocol)
        co_return falscheBenutzung(QStringLiteral("abgleich"),
                                   QStringLiteral("„%1“ ist keine IPv4-Adresse.").arg(geraet.adresse));
    geraet.name = geraet.adresse;

    SyncClient client;
    // A value returned by koppeln() is the reason the pairing failed. It goes to stdout as the
    // command's result, and no sync is tried.
    if (const std::optional<QString> fehler = co_await client.koppeln(geraet, parser.value(QStringLiteral("code")))) {
        zeile(*fehler);
        co_return Ende::fehlschlag;
    }
    auto fortschritt = [](const QString &text) { meldung(text); };
    const SyncBericht bericht = co_await client.abgleichen(fortschritt);
    for (const QString &hinweis : bericht.hinweise)
        meldung(hinweis);
    // The summary is printed after a failed sync too; only the exit code tells the two apart.
    zeile(bericht.zusammenfassung());
    co_return bericht.fehler ? Ende::fehlschlag : Ende::erfolg;
}

// takeFirst() removes the subcommand's name, so each handler sees only its own arguments. With no
// argument the name is empty, matches none of the three and ends as wrong usage.
QCoro::Task<int> abgleich(QStringList argumente)
{
    const QString was = argumente.isEmpty() ? QString() : argumente.takeFirst();
    if (was == QLatin1String("freigeben"))
        co_return co_await freigeben(argumente);
    if (was == QLatin1String("suchen"))
        co_return co_await suchen(argumente);
    if (was == QLatin1String("verbinden"))
        co_return co_await verbinden(argumente);
    co_return falscheBenutzung(QStringLiteral("abgleich"),
                               QStringLiteral("„abgleich“ erwartet freigeben, suchen oder verbinden."));
}

} // namespace

void abgleichBefehle(Befehle &befehle)
{
    befehle[QStringLiteral("abgleich")] = {
        QStringLiteral("Zwei Geräte über das lokale Netz abgleichen"),
        QStringLiteral("ostrel abgleich freigeben\n"
                       "ostrel abgleich suchen\n"
                       "ostrel abgleich verbinden ADRESSE[:PORT] --code NNNN\n\n"
                       "freigeben: gibt den Datenordner frei, zeigt den Kopplungscode und die Adressen, dann jedes\n"
                       "  Ereignis; endet mit Strg+C oder nach fünf falschen Codes.\n"
                       "suchen: eine Zeile NAME<TAB>ADRESSE:PORT je gefundenem Gerät.\n"
                       "verbinden: koppelt mit dem Code und gleicht ab; Fortschritt auf stderr, das Ergebnis auf\n"
                       "  stdout. Es wird nie etwas gelöscht: was nur auf einer Seite fehlt, kommt zurück."),
        abgleich};
}

} // namespace ostrel::cli
