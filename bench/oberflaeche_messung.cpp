// Two figures of the screens, measured in this process under a real window:
//  1. start: from the application object to the first frame of the filled home screen, over a
//     data folder of 1,000 documents (500 reports, 500 logbooks);
//  2. the longest gap between two frames while a 12-megapixel nameplate photo is stored,
//     prepared and read (against the AI stand-in on 127.0.0.1) until the review screen shows.
// Run by hand: xvfb-run -a build/release/bench/ostrel_messung_oberflaeche
#include "core/bild_beispiel.h"
#include "fakes/ai_server.h"
#include "fenster_messung.h"

#include "dokument/dokument_oeffnen.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "positionen/positionen_editor_model.h"
#include "vorschau/pdf_seiten.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

using namespace ostrel;
using namespace ostrel::messung;

namespace {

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

template <typename T>
void sammle(QQuickItem *item, QList<T *> &funde)
{
    if (auto *fund = qobject_cast<T *>(item))
        funde.append(fund);
    for (QQuickItem *kind : item->childItems())
        sammle(kind, funde);
}

// The preview is there when its file is made and its first page is drawn.
// The first page of the preview is drawn, perhaps of a first look while the rest is coming.
bool ersteSeiteGezeichnet(QQuickWindow *fenster)
{
    QList<PdfSeitenBild *> seiten;
    sammle(obersterBildschirm(fenster), seiten);
    return std::any_of(seiten.cbegin(), seiten.cend(), [](const PdfSeitenBild *s) { return s->seite() == 0 && s->fertig(); });
}

bool vorschauGezeigt(QQuickWindow *fenster)
{
    if (!bereit(fenster))
        return false;
    QList<PdfSeitenBild *> seiten;
    sammle(obersterBildschirm(fenster), seiten);
    return std::any_of(seiten.cbegin(), seiten.cend(), [](const PdfSeitenBild *s) { return s->seite() == 0 && s->fertig(); });
}

// Resident and peak memory of this process in MB, as the kernel counts them.
std::pair<long, long> speicherMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long jetzt = -1;
    long spitze = -1;
    if (!status.open(QIODevice::ReadOnly))
        return {jetzt, spitze};
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        if (teile.size() >= 2 && teile[0] == "VmRSS:")
            jetzt = teile[1].toLong() / 1024;
        else if (teile.size() >= 2 && teile[0] == "VmHWM:")
            spitze = teile[1].toLong() / 1024;
    }
    return {jetzt, spitze};
}

void zurueck(QQuickWindow *fenster)
{
    QMetaObject::invokeMethod(fenster, "zurStartseite");
    warte([&] { return stapel(fenster)->property("depth").toInt() == 1 && bereit(fenster); }, 30000);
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
    // The service's stand-in answers from a thread of its own, as the real one answers from
    // another machine: on the window's thread its reading of the upload would wait for frames.
    // The access key is read once at the start, like every setting.
    QThread kiFaden;
    QObject kiAnker;
    kiAnker.moveToThread(&kiFaden);
    kiFaden.start();
    std::unique_ptr<fake::AiServer> ki;
    QMetaObject::invokeMethod(
        &kiAnker,
        [&ki] {
            ki = std::make_unique<fake::AiServer>();
            ki->starten();
        },
        Qt::BlockingQueuedConnection);
    qputenv("OSTREL_AI_URL", ki->basisUrl().toUtf8());
    qputenv("OSTREL_AI_KEY", "sk-ant-test-0000-schluessel");
    QQmlApplicationEngine engine;
    QQuickWindow *fenster = hauptfenster(engine);
    if (!fenster)
        return 1;
    ersterFertigerFrame(fenster, 60000);
    std::printf("Start bis zur gefüllten Liste (1.000 Dokumente): %lld ms\n", static_cast<long long>(start.elapsed()));

    // 2. Frame gaps while a 12-megapixel photo is read.
    auto oeffnen = DokumentOeffnen::oeffnen(QStringLiteral("pk1"));
    warte([&] { return stapel(fenster)->property("depth").toInt() == 2 && fenster->property("bereit").toBool(); }, 30000);
    Navigation::instanz().setzeBildwahl([fotoPfad](bool) -> QCoro::Task<QStringList> { co_return QStringList{fotoPfad}; });

    // The camera picture is noisy on purpose; its quality hint is answered as a technician in a
    // hurry would: "Trotzdem auswerten".
    QObject::connect(&Navigation::instanz(), &Navigation::frageGewuenscht, fenster, [](int anfrage, const QVariantMap &) {
        QTimer::singleShot(0, &Navigation::instanz(), [anfrage] { Navigation::instanz().beantworten(anfrage, 1); });
    });
    // A message means the reading failed; it is printed with the figures.
    QObject::connect(&Navigation::instanz(), &Navigation::meldung, fenster,
                     [](const QString &text) { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); });
    QObject *bearbeitung = obersterBildschirm(fenster)->property("bearbeitung").value<QObject *>();
    const Bildluecken lesen = miss(
        fenster, [&] { QMetaObject::invokeMethod(bearbeitung, "typenschildErfassen"); },
        [&] { return stapel(fenster)->property("depth").toInt() == 3; }, 120000);
    std::printf("Typenschild 12 MP bis zum Prüfbildschirm: %lld ms, längste Lücke zwischen zwei Bildern: %.1f ms%s\n",
                static_cast<long long>(lesen.dauerMs), lesen.laengsteMs,
                lesen.erreicht ? "" : " (Prüfbildschirm nicht erreicht)");
    Navigation::instanz().allesBeantworten();
    zurueck(fenster);

    // 3. The logbook preview with a cold template (no page images on disk yet): the window keeps
    // drawing while the form is rendered.
    auto buch = DokumentOeffnen::oeffnen(QStringLiteral("pb1"));
    warte([&] { return stapel(fenster)->property("depth").toInt() == 2 && bereit(fenster); }, 30000);
    bearbeitung = obersterBildschirm(fenster)->property("bearbeitung").value<QObject *>();
    const Bildluecken ersteSeite = miss(
        fenster, [&] { QMetaObject::invokeMethod(bearbeitung, "pdfAnsehen"); },
        [&] { return stapel(fenster)->property("depth").toInt() == 3 && ersteSeiteGezeichnet(fenster); }, 180000);
    const Bildluecken kalt = miss(
        fenster, [] {}, [&] { return stapel(fenster)->property("depth").toInt() == 3 && vorschauGezeigt(fenster); }, 180000);
    std::printf("Prüfbuch-Vorschau, Vorlage kalt: %lld ms bis zur ersten Seite, längste Lücke zwischen zwei Bildern %.1f ms "
                "(nach %lld ms); %lld ms bis zum ganzen Dokument, längste Lücke danach %.1f ms (nach %lld ms)%s\n",
                static_cast<long long>(ersteSeite.dauerMs), ersteSeite.laengsteMs, static_cast<long long>(ersteSeite.beiMs),
                static_cast<long long>(ersteSeite.dauerMs + kalt.dauerMs), kalt.laengsteMs,
                static_cast<long long>(ersteSeite.dauerMs + kalt.beiMs),
                ersteSeite.erreicht && kalt.erreicht ? "" : " (Vorschau nicht erreicht)");

    // 4. Back to the logbook, one edit, the preview again: the template is ready now.
    QMetaObject::invokeMethod(fenster, "zurueck");
    warte([&] { return stapel(fenster)->property("depth").toInt() == 2 && bereit(fenster); }, 30000);
    QMetaObject::invokeMethod(bearbeitung, "setzen", Q_ARG(QString, QStringLiteral("betreiber")),
                              Q_ARG(QVariant, QStringLiteral("Spedition Neu GmbH")));
    const Bildluecken warm = miss(
        fenster, [&] { QMetaObject::invokeMethod(bearbeitung, "pdfAnsehen"); },
        [&] { return stapel(fenster)->property("depth").toInt() == 3 && vorschauGezeigt(fenster); }, 60000);
    std::printf("Prüfbuch-Vorschau nach einer Änderung, Vorlage bereit: %lld ms bis zur ersten Seite, längste Lücke: %.1f ms%s\n",
                static_cast<long long>(warm.dauerMs), warm.laengsteMs, warm.erreicht ? "" : " (Vorschau nicht erreicht)");
    zurueck(fenster);

    // 5. The position editor with every page visited.
    Navigation::instanz().zeigen(bildschirme::positionen);
    warte([&] { return stapel(fenster)->property("depth").toInt() == 2 && bereit(fenster); }, 60000);
    auto *editor = obersterBildschirm(fenster)->findChild<PositionenEditorModel *>();
    const auto [vorEditor, spitzeVorEditor] = speicherMb();
    int besucht = 0;
    QElapsedTimer blaettern;
    blaettern.start();
    for (const QVariant &seite : editor ? editor->seiten() : QVariantList()) {
        editor->setzeSeite(seite.toMap().value(QStringLiteral("seite")).toInt());
        warte([] { return false; }, 50);
        if (warte([&] { return bereit(fenster); }, 60000))
            ++besucht;
    }
    const auto [nachEditor, spitze] = speicherMb();
    std::printf("Positions-Editor, %d Seiten besucht in %lld ms: Speicher %ld MB (vorher %ld MB), Spitze des Prozesses %ld MB\n",
                besucht, static_cast<long long>(blaettern.elapsed()), nachEditor, vorEditor, spitze);
    zurueck(fenster);

    fenster->setProperty("darfSchliessen", true);
    QMetaObject::invokeMethod(
        &kiAnker, [&ki] { ki.reset(); }, Qt::BlockingQueuedConnection);
    kiFaden.quit();
    kiFaden.wait();
    return lesen.erreicht && ersteSeite.erreicht && kalt.erreicht && warm.erreicht && besucht > 0 ? 0 : 1;
}
