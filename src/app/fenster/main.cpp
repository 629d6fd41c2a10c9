// Ostrel Prüfbuch: the application for reports and logbooks of doors and gates.
#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/bildschirmfoto.h"
#include "fenster/fensterlage.h"
#include "fenster/navigation.h"
#include "fenster/oberflaeche.h"
#include "fenster/speicherpruefung.h"
#include "rundgang/rundgang.h"

#include "data/datenordner.h"
#include "data/dokument_liste.h"
#include "platform/anwendung.h"
#include "platform/start.h"
#include "util/fehler_text.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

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
                          "Aufruf: ostrel-pruefbuch [--groesse BREITExHOEHE] [--screenshot DATEI] [ZIEL]\n"
                          "        ostrel-pruefbuch --rundgang ORDNER [--groesse BREITExHOEHE]\n\n"
                          "  ZIEL                eine Dokument-ID (öffnet das Dokument), ID/vorschau (seine PDF-Vorschau),\n"
                          "                      ID/positionen (die Feldpositionen eines Prüfbuchs) oder einer der Bildschirme\n"
                          "                      serie, einstellungen, zugang, abgleich, unterschriften.\n"
                          "  --groesse BxH       Fenstergröße, z. B. 1280x800 oder 800x1280 (sonst die zuletzt benutzte).\n"
                          "  --screenshot DATEI  startet wie gewohnt, öffnet ZIEL, wartet, bis der Bildschirm geladen und\n"
                          "                      gezeichnet ist, speichert ein Bild des Fensters als PNG, gibt die Texte\n"
                          "                      des Bildschirms von oben nach unten aus und beendet sich.\n"
                          "  --rundgang ORDNER   öffnet mit eigenen Beispieldokumenten in einem vorübergehenden Datenordner\n"
                          "                      jeden Bildschirm und Dialog und legt je ein Bild NN-name.png mit den\n"
                          "                      Texten NN-name.txt in ORDNER ab.\n"
                          "  --help              zeigt diese Hilfe.\n\n"
                          "Ordner: OSTREL_DOKUMENTE, OSTREL_APPDATEN und OSTREL_TEMP überschreiben die Ordner des Systems.")
        .arg(QLatin1String(Anwendung::version));
}

// What the command line asks for.
struct Aufruf {
    QString bildschirmfoto;
    QString rundgang;
    QString ziel;
    std::optional<QSize> groesse;
};

// The screens that need no document, by the name the command line gives them.
const QHash<QString, QString> bildschirmZiele{
    {QStringLiteral("serie"), bildschirme::serie},
    {QStringLiteral("einstellungen"), bildschirme::einstellungen},
    {QStringLiteral("zugang"), bildschirme::zugang},
    {QStringLiteral("abgleich"), bildschirme::abgleich},
    {QStringLiteral("unterschriften"), bildschirme::unterschriften},
};

// Opens what the command line names on top of the home screen, as a tap would. An unknown
// document leaves the home screen with its message; a screen that cannot be shown is false.
QCoro::Task<bool> zielOeffnen(QString ziel)
{
    if (ziel.isEmpty())
        co_return true;
    const auto dokumentZiel = [&ziel](QLatin1String endung) -> QString {
        return ziel.endsWith(endung) ? ziel.chopped(int(endung.size())) : QString();
    };
    if (const QString id = dokumentZiel(QLatin1String("/vorschau")); !id.isEmpty()) {
        co_await DokumentOeffnen::vorschauOeffnen(id);
        co_return true;
    }
    if (const QString id = dokumentZiel(QLatin1String("/positionen")); !id.isEmpty()) {
        const QString grund = co_await DokumentOeffnen::positionenOeffnen(id);
        if (!grund.isEmpty())
            meldung(grund);
        co_return grund.isEmpty();
    }
    if (const QString bildschirm = bildschirmZiele.value(ziel); !bildschirm.isEmpty()) {
        Navigation::instanz().zeigen(bildschirm);
        co_return true;
    }
    if (ziel.contains(u'/')) {
        meldung(QStringLiteral("Der Bildschirm „%1“ gibt es nicht.").arg(ziel));
        co_return false;
    }
    DokumentOeffnen::oeffnen(ziel);
    co_return true;
}

// A free coroutine with its arguments by value: it outlives the timer slot that starts it.
// Each step is awaited before the next; nothing but the data folder may stop the start.
QCoro::Task<void> starten(QQmlApplicationEngine *engine, Aufruf aufruf)
{
    try {
        co_await Datenordner::basisordner();
    } catch (const std::exception &fehler) {
        meldung(QStringLiteral("Ostrel Prüfbuch kann nicht starten: %1").arg(fehlerText(fehler)));
        QCoreApplication::exit(fehlschlag);
        co_return;
    }

    // The home screen's list is read while the window loads: with ten years of documents that is
    // most of the start.
    DokumentListe::vorauslesen();

    // Settings, the own access key and the cost ledger's usage hook; a damaged file never stops
    // the start. The logbook's field positions join here when they exist.
    co_await Start::laden();

    Oberflaeche::engineEinrichten(*engine);
    engine->load(QUrl(QStringLiteral("qrc:/Ostrel/fenster/OstrelApp.qml")));
    auto *fenster = engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!fenster) {
        meldung(QStringLiteral("Ostrel Prüfbuch kann nicht starten: Die Oberfläche lässt sich nicht laden."));
        QCoreApplication::exit(fehlschlag);
        co_return;
    }
    if (aufruf.groesse)
        fenster->resize(*aufruf.groesse);
    else if (const std::optional<QRect> lage = Fensterlage::laden())
        fenster->setGeometry(*lage);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, fenster, [fenster] {
        Fensterlage::speichern(*fenster);
        Navigation::instanz().allesBeantworten();
    });
    fenster->show();
    const bool geoeffnet = co_await zielOeffnen(aufruf.ziel);
    if (!geoeffnet && !aufruf.bildschirmfoto.isEmpty()) {
        QCoreApplication::exit(fehlschlag);
        co_return;
    }
    if (!aufruf.rundgang.isEmpty()) {
        const int code = co_await Rundgang::laufen(fenster, aufruf.rundgang);
        QCoreApplication::exit(code);
    } else if (!aufruf.bildschirmfoto.isEmpty()) {
        const int code = co_await bildschirmfotoMachen(fenster, aufruf.bildschirmfoto);
        QCoreApplication::exit(code);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A widget application: the system's print dialog is a widget.
    QApplication app(argc, argv);
    Anwendung::benennen();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel Prüfbuch"));
    Oberflaeche::einrichten();

    QCommandLineParser parser;
    const QCommandLineOption bildschirmfotoOption(QStringLiteral("screenshot"), QString(), QStringLiteral("DATEI"));
    const QCommandLineOption groesseOption(QStringLiteral("groesse"), QString(), QStringLiteral("BREITExHOEHE"));
    parser.addOption(groesseOption);
    const QCommandLineOption hilfeOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption rundgangOption(QStringLiteral("rundgang"), QString(), QStringLiteral("ORDNER"));
    parser.addOption(bildschirmfotoOption);
    parser.addOption(rundgangOption);
    parser.addOption(hilfeOption);
    if (!parser.parse(QCoreApplication::arguments())) {
        // The parser's own error text is English; the only other failure is a missing value.
        const QStringList unbekannt = parser.unknownOptionNames();
        meldung(
            unbekannt.isEmpty()
                ? QStringLiteral("Eine Angabe braucht ihren Wert: --screenshot DATEI, --groesse BREITExHOEHE, --rundgang ORDNER.")
                : QStringLiteral("Unbekannte Angabe „%1“.\nostrel-pruefbuch --help zeigt die möglichen Angaben.")
                      .arg(unbekannt.constFirst()));
        return benutzungsfehler;
    }
    if (parser.isSet(hilfeOption)) {
        std::printf("%s\n", hilfe().toUtf8().constData());
        return erfolg;
    }
    if (parser.positionalArguments().size() > 1) {
        meldung(QStringLiteral("Unerwartete Angabe „%1“.\nostrel-pruefbuch --help zeigt die möglichen Angaben.")
                    .arg(parser.positionalArguments().at(1)));
        return benutzungsfehler;
    }
    Aufruf aufruf;
    aufruf.ziel = parser.positionalArguments().value(0);
    aufruf.bildschirmfoto = parser.value(bildschirmfotoOption);
    if (parser.isSet(bildschirmfotoOption) && aufruf.bildschirmfoto.isEmpty()) {
        meldung(QStringLiteral("--screenshot braucht einen Dateinamen."));
        return benutzungsfehler;
    }
    aufruf.rundgang = parser.value(rundgangOption);
    if (parser.isSet(rundgangOption)
        && (aufruf.rundgang.isEmpty() || !aufruf.ziel.isEmpty() || parser.isSet(bildschirmfotoOption))) {
        meldung(QStringLiteral("--rundgang braucht einen Ordner und verträgt weder ZIEL noch --screenshot."));
        return benutzungsfehler;
    }
    // The tour works in a folder of its own, set before anything reads the folders.
    std::unique_ptr<QTemporaryDir> rundgangOrdner;
    if (!aufruf.rundgang.isEmpty()) {
        aufruf.rundgang = QDir::current().absoluteFilePath(aufruf.rundgang);
        rundgangOrdner = Rundgang::ordnerVorbereiten();
        if (!rundgangOrdner) {
            meldung(QStringLiteral("Für den Rundgang lässt sich kein vorübergehender Ordner anlegen."));
            return fehlschlag;
        }
    }
    if (parser.isSet(groesseOption)) {
        static const QRegularExpression muster(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$"));
        const QRegularExpressionMatch treffer = muster.match(parser.value(groesseOption));
        if (!treffer.hasMatch()) {
            meldung(QStringLiteral("--groesse erwartet BREITExHOEHE, z. B. 1280x800."));
            return benutzungsfehler;
        }
        aufruf.groesse = QSize(treffer.captured(1).toInt(), treffer.captured(2).toInt());
    }

    QQmlApplicationEngine engine;
    // Started from the event loop, so that a failed start can end it with its exit code.
    QTimer::singleShot(0, &app, [&engine, aufruf] { starten(&engine, aufruf); });
    const int ergebnis = app.exec();
    bibliothekenBehalten();
    return ergebnis;
}
