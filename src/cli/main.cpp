// ostrel: every core job of Ostrel Prüfbuch without a window, on the same data folder and settings
// as the application.
#include "ausgabe.h"
#include "befehle.h"

#include "data/datenordner.h"
#include "data/einstellungen_repository.h"
#include "platform/anwendung.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/json.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

using namespace ostrel;
using namespace ostrel::cli;

namespace {

// Starts the command line tool, finds the command by name and turns its outcome into the exit
// code. main fills the command table and answers the general help and the version itself, without
// loading any data. Everything else runs as a coroutine: a timer starts laufen inside the event
// loop, ausfuehren loads data folder and settings before the command, and laufen stores the code
// and ends the loop. Exceptions that a command lets through end in ausfuehren, where they become a
// message and a code.
QString programmHilfe(const Befehle &befehle)
{
    QString text = QStringLiteral("Ostrel Prüfbuch, Befehlszeile\n\n"
                                  "Aufruf: ostrel BEFEHL [OPTIONEN] [ARGUMENTE]\n\n"
                                  "Befehle:\n");
    qsizetype breite = 0;
    for (const auto &[name, befehl] : befehle)
        breite = std::max(breite, name.size());
    for (const auto &[name, befehl] : befehle)
        text += QStringLiteral("  %1%2\n").arg(name.leftJustified(breite + 2), befehl.zusammenfassung);
    text +=
        QStringLiteral("\n"
                       "ostrel BEFEHL --help zeigt die Hilfe zu einem Befehl, ostrel --version die Version.\n"
                       "Ordner: OSTREL_DOKUMENTE, OSTREL_APPDATEN und OSTREL_TEMP überschreiben die Ordner des Systems.\n"
                       "Exit-Codes: 0 Erfolg, 1 Fehlschlag (Meldung auf stderr), 2 falscher Aufruf, 3 kein solches Dokument.");
    return text;
}

QCoro::Task<int> ausfuehren(const Befehle &befehle, QStringList argumente)
{
    // The list must not be empty here; main has already answered a call without arguments.
    const QString name = argumente.takeFirst();
    const auto befehl = befehle.find(name);
    if (befehl == befehle.end())
        co_return falscheBenutzung(QString(), QStringLiteral("Unbekannter Befehl „%1“.").arg(name));
    // Answered before anything is loaded, so the help also works when the data folder cannot be
    // read.
    if (argumente.contains(QLatin1String("--help")) || argumente.contains(QLatin1String("-h"))) {
        zeile(befehl->second.hilfe);
        co_return Ende::erfolg;
    }
    // The first matching handler wins, so the specific types stand before std::exception. An
    // invalid id counts as wrong usage, a file error as a failure.
    try {
        // Start-up's order: the data folder first, so stored paths resolve against it, then the
        // settings, which every command reads as the application does (model, fitter, firm).
        co_await Datenordner::basisordner();
        EinstellungenRepository einstellungen;
        co_await einstellungen.laden();
        co_return co_await befehl->second.ausfuehren(argumente);
    } catch (const UngueltigeIdFehler &fehler) {
        meldung(fehler.meldung());
        co_return Ende::benutzungsfehler;
    } catch (const DateiFehler &fehler) {
        meldung(fehler.meldung());
        co_return Ende::fehlschlag;
    } catch (const std::exception &fehler) {
        meldung(QStringLiteral("Unerwarteter Fehler: %1").arg(QString::fromUtf8(fehler.what())));
        co_return Ende::fehlschlag;
    }
}

// A free coroutine, not a lambda: its frame must not refer to a closure that is gone once the
// timer's slot returns.
QCoro::Task<void> laufen(const Befehle &befehle, QStringList argumente, int &ende)
{
    ende = co_await ausfuehren(befehle, std::move(argumente));
    QCoreApplication::exit(ende);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Anwendung::benennen();

    Befehle befehle;
    dokumentBefehle(befehle);
    fotoBefehl(befehle);
    pdfBefehle(befehle);
    unterschriftBefehle(befehle);
    sicherungBefehle(befehle);
    updateBefehle(befehle);
    kostenBefehl(befehle);
    zugangBefehl(befehle);
    diktatBefehl(befehle);
    abgleichBefehle(befehle);
    typenschildBefehl(befehle);
    einstellungenBefehle(befehle);
    faelligBefehle(befehle);

    QStringList argumente = app.arguments().mid(1);
    // isEmpty is asked first because first() needs an element. Both cases print the help, but a
    // bare call returns the usage error code.
    if (argumente.isEmpty() || argumente.first() == QLatin1String("--help") || argumente.first() == QLatin1String("-h")) {
        zeile(programmHilfe(befehle));
        return argumente.isEmpty() ? Ende::benutzungsfehler : Ende::erfolg;
    }
    if (argumente.first() == QLatin1String("--version")) {
        zeile(QStringLiteral("Ostrel Prüfbuch %1").arg(QLatin1String(Anwendung::version)));
        return Ende::erfolg;
    }

    // Starts as a failure, so a loop that ends before laufen has stored a result does not report
    // success.
    int ende = Ende::fehlschlag;
    // QCoreApplication::exit has no effect before exec runs, so the work starts from a timer.
    // befehle and ende are passed by reference and live in main until the loop has ended, while
    // argumente is copied into the coroutine.
    QTimer::singleShot(0, &app, [&] { laufen(befehle, argumente, ende); });
    app.exec();
    return ende;
}
