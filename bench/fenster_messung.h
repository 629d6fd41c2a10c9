#pragma once

// What the window benchmarks share: the application window opened as the program opens it,
// waiting while the event loop runs, the screen stack of the window, and the gaps between drawn
// frames while something happens.
#include "fenster/oberflaeche.h"

#include "data/datenordner.h"
#include "data/dokument_liste.h"
#include "platform/start.h"
#include "util/synchron.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel::messung {

inline void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("cannot write %s", qPrintable(pfad));
}

// Runs the event loop until `bedingung` holds; false after `ms` milliseconds.
inline bool warte(const std::function<bool()> &bedingung, int ms)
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

// The application window as the program opens it, at desktop size and shown; null when its QML
// did not load. The data folder and the folders' variables must be set before.
inline QQuickWindow *hauptfenster(QQmlApplicationEngine &engine)
{
    Oberflaeche::einrichten();
    synchron(Datenordner::basisordner());
    DokumentListe::vorauslesen();
    synchron(Start::laden());
    Oberflaeche::engineEinrichten(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Ostrel/fenster/OstrelApp.qml")));
    auto *fenster = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (fenster) {
        fenster->resize(1280, 800);
        fenster->show();
    }
    return fenster;
}

// Waits for the first frame drawn while the window counts as ready: the home screen with its list.
inline bool ersterFertigerFrame(QQuickWindow *fenster, int ms)
{
    bool gezeichnet = false;
    const QMetaObject::Connection verbindung = QObject::connect(
        fenster, &QQuickWindow::frameSwapped, fenster, [&] { gezeichnet = gezeichnet || fenster->property("bereit").toBool(); });
    const bool erreicht = warte([&] { return gezeichnet; }, ms);
    QObject::disconnect(verbindung);
    return erreicht;
}

inline QQuickItem *stapel(QQuickWindow *fenster)
{
    return fenster->property("stapel").value<QQuickItem *>();
}

inline QQuickItem *obersterBildschirm(QQuickWindow *fenster)
{
    QQuickItem *s = stapel(fenster);
    return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
}

// No screen is being pushed or popped and the topmost one has loaded what it shows.
inline bool bereit(QQuickWindow *fenster)
{
    QQuickItem *s = stapel(fenster);
    return s && !s->property("busy").toBool() && fenster->property("bereit").toBool();
}

struct Bildluecken {
    qint64 dauerMs = 0;
    double laengsteMs = 0;
    // When the longest gap began, counted from the start of the measurement.
    qint64 beiMs = 0;
    int bilder = 0;
    bool erreicht = false;
};

// The longest time between two drawn frames from `ausloesen` until `bis` holds, with something on
// screen changing all the time, so that every frame the loop could draw is drawn.
inline Bildluecken miss(QQuickWindow *fenster, const std::function<void()> &ausloesen, const std::function<bool()> &bis,
                        int frist)
{
    // The render thread's frames arrive queued, some maybe after this function has returned: what
    // they write to is shared, not a local of this frame.
    const auto bilderGeteilt = std::make_shared<std::vector<qint64>>();
    const auto uhrGeteilt = std::make_shared<QElapsedTimer>();
    std::vector<qint64> &bilder = *bilderGeteilt;
    QElapsedTimer &uhr = *uhrGeteilt;
    uhr.start();
    const QMetaObject::Connection verbindung =
        QObject::connect(fenster, &QQuickWindow::frameSwapped, fenster,
                         [bilderGeteilt, uhrGeteilt] { bilderGeteilt->push_back(uhrGeteilt->nsecsElapsed()); });
    QTimer laufend;
    QObject::connect(&laufend, &QTimer::timeout, fenster, [fenster] {
        fenster->contentItem()->update();
        fenster->update();
    });
    laufend.start(4);
    const qint64 anfang = uhr.nsecsElapsed();
    ausloesen();
    Bildluecken ergebnis;
    ergebnis.erreicht = warte(bis, frist);
    laufend.stop();
    QObject::disconnect(verbindung);
    const qint64 ende = uhr.nsecsElapsed();
    qint64 vorher = anfang;
    qint64 groesste = 0;
    for (qint64 t : bilder) {
        if (t > ende)
            break;
        ++ergebnis.bilder;
        if (t - vorher > groesste) {
            groesste = t - vorher;
            ergebnis.beiMs = (vorher - anfang) / 1000000;
        }
        vorher = t;
    }
    ergebnis.dauerMs = (ende - anfang) / 1000000;
    ergebnis.laengsteMs = double(groesste) / 1e6;
    return ergebnis;
}

} // namespace ostrel::messung
