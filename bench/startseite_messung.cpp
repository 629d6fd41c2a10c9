// The home screen over a large data folder, measured in this process under a real window:
//  1. start: from the application object to the first frame of the filled home screen;
//  2. opening a report: from the tap to the first frame that shows it filled, to the end of the
//     screen's slide-in, and apart from that until its suggestion lists (operators, inspectors,
//     makers of every document) have arrived;
//  3. return: from leaving the report to the home screen's reloaded list.
// The data folder is made beforehand, so that start with and without the listing index can be
// told apart by running twice:
//   build/release/bench/ostrel_bench_alle --anlegen ORDNER     (OSTREL_BENCH_ANZAHL=25000)
//   then, with OSTREL_DOKUMENTE=ORDNER/Dokumente OSTREL_APPDATEN=ORDNER/AppDaten
//   OSTREL_TEMP=ORDNER/Temp: xvfb-run -a build/release/bench/ostrel_messung_startseite
#include "fenster_messung.h"

#include "dokument/dokument_oeffnen.h"
#include "fenster/navigation.h"
#include "start/dokumente_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

using namespace ostrel;
using namespace ostrel::messung;

namespace {

int tiefe(QQuickWindow *fenster)
{
    return stapel(fenster)->property("depth").toInt();
}

// The first report tile of the list: the one a technician would open.
QString ersterBericht(const DokumenteModel &liste)
{
    for (const ListenZeile &z : liste.zeilen()) {
        if (!z.id.isEmpty() && z.formular == Formular::protokoll)
            return z.id;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("OSTREL_DOKUMENTE") || qEnvironmentVariableIsEmpty("OSTREL_TEMP")) {
        std::fprintf(stderr, "OSTREL_DOKUMENTE, OSTREL_APPDATEN und OSTREL_TEMP auf den vorbereiteten Ordner setzen.\n");
        return 2;
    }
    QElapsedTimer start;
    start.start();
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QQuickWindow *fenster = hauptfenster(engine);
    if (!fenster)
        return 1;
    ersterFertigerFrame(fenster, 120000);
    const qint64 startMs = start.elapsed();
    auto *liste = obersterBildschirm(fenster)->findChild<DokumenteModel *>();
    if (!liste)
        return 1;
    std::printf("Start bis zur gefüllten Liste (%d Dokumente): %lld ms\n", liste->anzahl(), static_cast<long long>(startMs));

    QObject::connect(&Navigation::instanz(), &Navigation::meldung, fenster,
                     [](const QString &text) { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); });
    bool allesErreicht = true;
    for (int runde = 1; runde <= 3; ++runde) {
        const QString id = ersterBericht(*liste);
        QElapsedTimer uhr;
        uhr.start();
        // The first frame that shows the report with its content, as the screen slides in.
        qint64 gezeigtMs = -1;
        const QMetaObject::Connection bild = QObject::connect(fenster, &QQuickWindow::frameSwapped, [&] {
            QQuickItem *oben = obersterBildschirm(fenster);
            QObject *b = oben && tiefe(fenster) == 2 ? oben->property("bearbeitung").value<QObject *>() : nullptr;
            if (gezeigtMs < 0 && b && b->property("geladen").toBool())
                gezeigtMs = uhr.elapsed();
        });
        auto oeffnen = DokumentOeffnen::oeffnen(id);
        const bool offen = warte([&] { return tiefe(fenster) == 2 && bereit(fenster) && gezeigtMs >= 0; }, 60000);
        const qint64 offenMs = uhr.elapsed();
        QObject::disconnect(bild);
        QObject *bearbeitung = obersterBildschirm(fenster)->property("bearbeitung").value<QObject *>();
        const bool vorschlaege =
            bearbeitung && warte([&] { return !bearbeitung->property("betreiberVorschlaege").toStringList().isEmpty(); }, 60000);
        const qint64 vorschlaegeMs = uhr.elapsed();

        bool neuGeladen = false;
        const QMetaObject::Connection verbindung = QObject::connect(liste, &DokumenteModel::geladen, [&] { neuGeladen = true; });
        uhr.restart();
        QMetaObject::invokeMethod(fenster, "zurStartseite");
        const bool zurueck = warte([&] { return neuGeladen && tiefe(fenster) == 1 && bereit(fenster); }, 60000);
        const qint64 zurueckMs = uhr.elapsed();
        QObject::disconnect(verbindung);

        std::printf("Runde %d: Protokoll gezeigt nach %lld ms, Übergang beendet nach %lld ms%s, Vorschlagslisten nach %lld ms%s; "
                    "zurück bis zur neu geladenen Liste %lld ms%s\n",
                    runde, static_cast<long long>(gezeigtMs), static_cast<long long>(offenMs), offen ? "" : " (nicht erreicht)",
                    static_cast<long long>(vorschlaegeMs), vorschlaege ? "" : " (nicht erreicht)",
                    static_cast<long long>(zurueckMs), zurueck ? "" : " (nicht erreicht)");
        allesErreicht = allesErreicht && offen && vorschlaege && zurueck;
    }
    fenster->setProperty("darfSchliessen", true);
    return allesErreicht ? 0 : 1;
}
