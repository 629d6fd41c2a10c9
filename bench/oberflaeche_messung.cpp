// Two figures of the screens, measured in this process under a real window:
//  1. start: from the application object to the first frame of the filled home screen, over a
//     data folder of 1,000 documents (500 reports, 500 logbooks);
//  2. the longest gap between two frames while a 12-megapixel nameplate photo is stored,
//     prepared and read (against the AI stand-in on 127.0.0.1) until the review screen shows.
// Run by hand: xvfb-run -a build/release/bench/ostrel_messung_oberflaeche
#include "core/bild_beispiel.h"
#include "fakes/ai_server.h"

#include "dokument_oeffnen.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "navigation.h"
#include "oberflaeche.h"
#include "platform/start.h"
#include "sync/sync_dateien.h"
#include "util/synchron.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

using namespace ostrel;

namespace {

void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(pfad));
    f.write(inhalt);
}

void legeDokumente(const QString &daten, int jeArt)
{
    for (int i = 0; i < jeArt; ++i) {
        Pruefprotokoll p;
        p.id = QStringLiteral("pk%1").arg(i);
        p.betreiberName = QStringLiteral("Betreiber %1").arg(i % 37);
        p.betreiberStrasse = QStringLiteral("Hafenweg %1").arg(i);
        p.betreiberOrt = QStringLiteral("Münster");
        p.typ = QStringLiteral("SPU F42");
        if (i % 5 == 0)
            p.gruppeId = QStringLiteral("serie%1").arg(i / 25), p.gruppeName = QStringLiteral("Halle %1").arg(i / 25);
        schreibe(daten + QStringLiteral("/protokolle/%1.json").arg(p.id), QByteArray::fromStdString(p.toJson().dump(2)));
        Pruefbuch b;
        b.id = QStringLiteral("pb%1").arg(i);
        b.betreiber = QStringLiteral("Betreiber %1").arg(i % 41);
        b.anlage.bezeichnung = QStringLiteral("Rolltor %1").arg(i);
        schreibe(daten + QStringLiteral("/pruefungen/%1.json").arg(b.id), QByteArray::fromStdString(b.toJson().dump(2)));
    }
}

bool warte(const std::function<bool()> &bedingung, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QQuickItem *stapel(QQuickWindow *fenster)
{
    return fenster->property("stapel").value<QQuickItem *>();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir wurzel;
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(wurzel.filePath(QStringLiteral("Dokumente"))));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(wurzel.filePath(QStringLiteral("AppDaten"))));
    qputenv("OSTREL_TEMP", QFile::encodeName(wurzel.filePath(QStringLiteral("Temp"))));
    const QString daten = wurzel.filePath(QStringLiteral("Dokumente/OstrelPruefbuch"));
    legeDokumente(daten, 500);
    const QByteArray foto = beispiel::kodiert(beispiel::kamerabild(4000, 3000), "JPEG", 92);
    const QString fotoPfad = wurzel.filePath(QStringLiteral("typenschild.jpg"));
    schreibe(fotoPfad, foto);

    // 1. Start to the filled home screen.
    QElapsedTimer start;
    start.start();
    QApplication app(argc, argv);
    Oberflaeche::einrichten();
    synchron(SyncDateien::basisordner());
    synchron(Start::laden());
    QQmlApplicationEngine engine;
    Oberflaeche::engineEinrichten(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Ostrel/qml/OstrelApp.qml")));
    auto *fenster = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!fenster)
        return 1;
    fenster->resize(1280, 800);
    fenster->show();
    bool gezeichnet = false;
    QObject::connect(fenster, &QQuickWindow::frameSwapped, [&] { gezeichnet = fenster->property("bereit").toBool(); });
    warte([&] { return gezeichnet; }, 60000);
    std::printf("Start bis zur gefüllten Liste (1.000 Dokumente): %lld ms\n", static_cast<long long>(start.elapsed()));

    // 2. Frame gaps while a 12-megapixel photo is read.
    fake::AiServer ki;
    qputenv("OSTREL_AI_URL", QStringLiteral("http://127.0.0.1:%1").arg(ki.port()).toUtf8());
    qputenv("OSTREL_AI_KEY", "sk-ant-test-0000-schluessel");
    auto oeffnen = DokumentOeffnen::oeffnen(QStringLiteral("pk1"));
    warte([&] { return stapel(fenster)->property("depth").toInt() == 2 && fenster->property("bereit").toBool(); }, 30000);
    Navigation::instanz().setzeBildwahl([fotoPfad](bool) -> QCoro::Task<QStringList> { co_return QStringList{fotoPfad}; });

    std::vector<qint64> bilder;
    QElapsedTimer uhr;
    uhr.start();
    QObject::connect(fenster, &QQuickWindow::frameSwapped, [&] { bilder.push_back(uhr.nsecsElapsed()); });
    // Something on screen moves all the time, so every frame the loop could draw is drawn.
    auto *seite = stapel(fenster)->property("currentItem").value<QQuickItem *>();
    QMetaObject::invokeMethod(seite->property("bearbeitung").value<QObject *>(), "typenschildErfassen");
    const qint64 anfang = uhr.nsecsElapsed();
    QTimer laufend;
    QObject::connect(&laufend, &QTimer::timeout, fenster, [&] { fenster->contentItem()->update(); fenster->update(); });
    laufend.start(4);
    const bool angekommen = warte([&] { return stapel(fenster)->property("depth").toInt() == 3; }, 120000);
    laufend.stop();
    const qint64 ende = uhr.nsecsElapsed();
    qint64 groessteLuecke = 0;
    qint64 vorher = anfang;
    for (qint64 t : bilder) {
        if (t < anfang || t > ende)
            continue;
        groessteLuecke = std::max(groessteLuecke, t - vorher);
        vorher = t;
    }
    std::printf("Typenschild 12 MP bis zum Prüfbildschirm: %lld ms, %zu Bilder, längste Lücke zwischen zwei Bildern: %.1f ms%s\n",
                static_cast<long long>((ende - anfang) / 1000000), bilder.size(), double(groessteLuecke) / 1e6,
                angekommen ? "" : " (Prüfbildschirm nicht erreicht)");
    fenster->setProperty("darfSchliessen", true);
    return angekommen ? 0 : 1;
}
