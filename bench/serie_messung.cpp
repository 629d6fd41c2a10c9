// Series capture under a real window: 20 camera photos of 12 megapixels become 20 reports in one
// run against the AI stand-in, which answers each nameplate after a fixed time, as the service
// does after its reading. Printed:
//  1. the longest gap between two drawn frames during the run (the window must keep drawing);
//  2. the share of the run's time spent outside the AI calls (each call from sending the request
//     to the complete answer, as the client measures it): storing, preparing, saving, booking the
//     usage and everything else the run does on its own; measured, and projected for a service
//     that answers in the unscaled time.
// Run by hand, e.g.:
//   QT_QUICK_BACKEND=software xvfb-run -a build/release/bench/ostrel_messung_serie [ANTWORT_MS]
// ANTWORT_MS is the stand-in's time per answer (default 1500: a reading of about 6 s, scaled by
// 0.25 to keep the run short).
#include "core/bild_beispiel.h"
#include "fakes/ai_server.h"
#include "fenster_messung.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "serie/serie.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

using namespace ostrel;
using namespace ostrel::messung;

namespace {

constexpr int anzahlFotos = 20;
// What the stand-in's answer time stands for: a nameplate reading of the service.
constexpr int echteAntwortMs = 6000;

// The stand-in, answering every request `antwortMs` after it arrived, on its own thread. Keeps
// how long each answer was held, which is the time the run spent waiting for the service.
class LangsamerServer : public fake::AiServer {
public:
    explicit LangsamerServer(int antwortMs) : m_antwortMs(antwortMs) {}

    qint64 gehaltenMs() const
    {
        QMutexLocker sperre(&m_sperre);
        return m_gehaltenNs / 1000000;
    }
    int beantwortet() const
    {
        QMutexLocker sperre(&m_sperre);
        return m_beantwortet;
    }

protected:
    void beantworten(QTcpSocket *verbindung, const fake::HttpAnfrage &anfrage) override
    {
        QElapsedTimer eingang;
        eingang.start();
        QTimer::singleShot(m_antwortMs, Qt::PreciseTimer, verbindung, [this, verbindung, anfrage, eingang] {
            // The stand-in's own reading of the request and writing of the answer count as the
            // service's time, as they would on the service's machine.
            AiServer::beantworten(verbindung, anfrage);
            QMutexLocker sperre(&m_sperre);
            m_gehaltenNs += eingang.nsecsElapsed();
            ++m_beantwortet;
        });
    }

private:
    int m_antwortMs;
    mutable QMutex m_sperre;
    qint64 m_gehaltenNs = 0;
    int m_beantwortet = 0;
};

} // namespace

int main(int argc, char **argv)
{
    const int antwortMs = argc > 1 ? QByteArray(argv[1]).toInt() : 1500;
    if (antwortMs <= 0) {
        std::fprintf(stderr, "Aufruf: ostrel_messung_serie [ANTWORT_MS]\n");
        return 2;
    }

    QTemporaryDir wurzel;
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(wurzel.filePath(QStringLiteral("Dokumente"))));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(wurzel.filePath(QStringLiteral("AppDaten"))));
    qputenv("OSTREL_TEMP", QFile::encodeName(wurzel.filePath(QStringLiteral("Temp"))));
    const QByteArray foto = beispiel::kodiert(beispiel::kamerabild(4000, 3000), "JPEG", 92);
    QStringList fotos;
    for (int i = 1; i <= anzahlFotos; ++i) {
        fotos << wurzel.filePath(QStringLiteral("Fotos/schild%1.jpg").arg(i, 2, 10, QChar(u'0')));
        schreibe(fotos.last(), foto);
    }

    QApplication app(argc, argv);
    // The stand-in answers from a thread of its own, as the service answers from another machine.
    QThread kiFaden;
    QObject kiAnker;
    kiAnker.moveToThread(&kiFaden);
    kiFaden.start();
    std::unique_ptr<LangsamerServer> ki;
    QMetaObject::invokeMethod(
        &kiAnker,
        [&ki, antwortMs] {
            ki = std::make_unique<LangsamerServer>(antwortMs);
            ki->starten();
        },
        Qt::BlockingQueuedConnection);
    qputenv("OSTREL_AI_URL", ki->basisUrl().toUtf8());
    qputenv("OSTREL_AI_KEY", "sk-ant-test-0000-schluessel");
    QQmlApplicationEngine engine;
    QQuickWindow *fenster = hauptfenster(engine);
    if (!fenster)
        return 1;
    warte([&] { return bereit(fenster); }, 60000);
    // A failed reading or a stopped run shows a message; it is printed with the figures.
    QObject::connect(&Navigation::instanz(), &Navigation::meldung, fenster,
                     [](const QString &text) { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); });

    // The series screen with the operator and the 20 photos in the strip, their thumbnails drawn;
    // the run starts then, as the technician taps the start button after picking the photos.
    auto bildschirm = Navigation::instanz().zeigen(bildschirme::serie);
    warte([&] { return obersterBildschirm(fenster) && obersterBildschirm(fenster)->findChild<Serie *>() && bereit(fenster); },
          30000);
    QPointer<Serie> serie = obersterBildschirm(fenster)->findChild<Serie *>();
    if (!serie)
        return 1;
    Navigation::instanz().setzeBildwahl([fotos](bool) -> QCoro::Task<QStringList> { co_return fotos; });
    serie->setzen(QStringLiteral("betreiber_name"), QStringLiteral("Stadtwerke Münster"));
    serie->fotosWaehlen();
    if (!warte([&] { return serie->fotos().size() == anzahlFotos && bereit(fenster); }, 120000))
        return 1;
    warte([] { return false; }, 300);

    const Bildluecken lauf = miss(
        fenster, [&] { serie->starten(); },
        [&] { return serie && !serie->laeuft() && serie->torErgebnisse().size() == std::size_t(anzahlFotos); },
        anzahlFotos * (antwortMs + 30000));
    const int fehlgeschlagen = serie ? int(std::count_if(serie->torErgebnisse().begin(), serie->torErgebnisse().end(),
                                                         [](const TorErgebnis &e) { return e.fehler.has_value(); }))
                                     : anzahlFotos;
    qint64 imAufruf = 0;
    if (serie) {
        for (const TorErgebnis &e : serie->torErgebnisse())
            imAufruf += e.lesedauer.count();
    }
    const qint64 gehalten = ki->gehaltenMs();
    const qint64 daneben = lauf.dauerMs - imAufruf;
    const double anteil = lauf.dauerMs > 0 ? 100.0 * double(daneben) / double(lauf.dauerMs) : 100.0;
    // The time outside does not grow with the service's answer time; only the calls do.
    const double echterLauf = double(daneben) + double(imAufruf) + double(anzahlFotos) * (echteAntwortMs - antwortMs);
    const double echterAnteil = 100.0 * double(daneben) / echterLauf;

    std::printf("Serie aus %d Fotos (12 MP), Antwortzeit des Dienstes %d ms je Typenschild:\n", anzahlFotos, antwortMs);
    std::printf(
        "  Lauf: %lld ms, davon in KI-Aufrufen %lld ms (der Dienst hielt %lld ms, %d Antworten), %d Tore ohne Auswertung%s\n",
        static_cast<long long>(lauf.dauerMs), static_cast<long long>(imAufruf), static_cast<long long>(gehalten),
        ki->beantwortet(), fehlgeschlagen, lauf.erreicht ? "" : " (Lauf nicht beendet)");
    std::printf("  Längste Lücke zwischen zwei Bildern: %.1f ms (nach %lld ms), %d Bilder gezeichnet (Ziel: unter 50 ms)\n",
                lauf.laengsteMs, static_cast<long long>(lauf.beiMs), lauf.bilder);
    std::printf("  Zeit außerhalb der KI-Aufrufe: %lld ms = %.1f %% des Laufs, %.0f ms je Tor (Ziel: unter 5 %%)\n",
                static_cast<long long>(daneben), anteil, double(daneben) / anzahlFotos);
    std::printf("  Bei %d ms Antwortzeit des Dienstes wären das %.1f %% des Laufs\n", echteAntwortMs, echterAnteil);

    fenster->setProperty("darfSchliessen", true);
    Navigation::instanz().allesBeantworten();
    QMetaObject::invokeMethod(
        &kiAnker, [&ki] { ki.reset(); }, Qt::BlockingQueuedConnection);
    kiFaden.quit();
    kiFaden.wait();
    return lauf.erreicht && fehlgeschlagen == 0 ? 0 : 1;
}
