// Ostrel Prüfbuch: the application for reports and logbooks of doors and gates.
#include "bildschirmfoto.h"

#include "platform/anwendung.h"
#include "platform/start.h"
#include "sync/sync_dateien.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QTranslator>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>

using namespace ostrel;

namespace {

constexpr int erfolg = 0;
constexpr int fehlschlag = 1;
constexpr int benutzungsfehler = 2;

void meldung(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

QString hilfe()
{
    return QStringLiteral("Ostrel Prüfbuch %1\n\n"
                          "Aufruf: ostrel-pruefbuch [--screenshot DATEI]\n\n"
                          "  --screenshot DATEI  startet wie gewohnt, wartet, bis die Liste geladen und gezeichnet ist,\n"
                          "                      speichert ein Bild des Fensters als PNG, gibt die sichtbaren Texte\n"
                          "                      von oben nach unten aus und beendet sich.\n"
                          "  --help              zeigt diese Hilfe.\n\n"
                          "Ordner: OSTREL_DOKUMENTE, OSTREL_APPDATEN und OSTREL_TEMP überschreiben die Ordner des Systems.")
        .arg(QLatin1String(Anwendung::version));
}

// A free coroutine with its arguments by value: it outlives the timer slot that starts it.
// Each step is awaited before the next; nothing but the data folder may stop the start.
QCoro::Task<void> starten(QQmlApplicationEngine *engine, QString bildschirmfoto)
{
    try {
        co_await SyncDateien::basisordner();
    } catch (const std::exception &fehler) {
        meldung(QStringLiteral("Ostrel Prüfbuch kann nicht starten: %1").arg(QString::fromUtf8(fehler.what())));
        QCoreApplication::exit(fehlschlag);
        co_return;
    }

    // Settings, the own access key and the cost ledger's usage hook; a damaged file never stops
    // the start. The logbook's field positions join here when they exist.
    co_await Start::laden();

    // Nothing to tell the platform about the back action on the desktop.

    engine->load(QUrl(QStringLiteral("qrc:/Ostrel/qml/OstrelApp.qml")));
    auto *fenster = engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!fenster) {
        meldung(QStringLiteral("Ostrel Prüfbuch kann nicht starten: Die Oberfläche lässt sich nicht laden."));
        QCoreApplication::exit(fehlschlag);
        co_return;
    }
    if (!bildschirmfoto.isEmpty())
        new Bildschirmfoto(fenster, bildschirmfoto);   // owned by the window
    fenster->show();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Anwendung::benennen();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel Prüfbuch"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The toolkit's own texts (standard buttons, context menus) in German where its catalogue is
    // installed; without it they stay English and nothing else changes.
    QTranslator qtTexte;
    if (qtTexte.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexte);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    const QCommandLineOption bildschirmfotoOption(QStringLiteral("screenshot"), QString(), QStringLiteral("DATEI"));
    const QCommandLineOption hilfeOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(bildschirmfotoOption);
    parser.addOption(hilfeOption);
    if (!parser.parse(QCoreApplication::arguments())) {
        // The parser's own error text is English; the only other failure is a missing value.
        const QStringList unbekannt = parser.unknownOptionNames();
        meldung(unbekannt.isEmpty() ? QStringLiteral("--screenshot braucht einen Dateinamen.")
                                    : QStringLiteral("Unbekannte Angabe „%1“.\nostrel-pruefbuch --help zeigt die möglichen Angaben.")
                                          .arg(unbekannt.constFirst()));
        return benutzungsfehler;
    }
    if (parser.isSet(hilfeOption)) {
        std::printf("%s\n", hilfe().toUtf8().constData());
        return erfolg;
    }
    if (!parser.positionalArguments().isEmpty()) {
        meldung(QStringLiteral("Unerwartete Angabe „%1“.\nostrel-pruefbuch --help zeigt die möglichen Angaben.")
                    .arg(parser.positionalArguments().constFirst()));
        return benutzungsfehler;
    }
    const QString bildschirmfoto = parser.value(bildschirmfotoOption);
    if (parser.isSet(bildschirmfotoOption) && bildschirmfoto.isEmpty()) {
        meldung(QStringLiteral("--screenshot braucht einen Dateinamen."));
        return benutzungsfehler;
    }

    QQmlApplicationEngine engine;
    // Started from the event loop, so that a failed start can end it with its exit code.
    QTimer::singleShot(0, &app, [&engine, bildschirmfoto] { starten(&engine, bildschirmfoto); });
    return app.exec();
}
