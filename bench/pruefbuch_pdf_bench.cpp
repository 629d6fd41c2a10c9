// The logbook PDF: the first one of a process (the form template rendered at 600 dpi included)
// and one after an edit, when the template is ready. Run by hand:
//   build/release/bench/ostrel_bench_pruefbuch_pdf
#include "domain/pruefbuch.h"
#include "pdf/pruefbuch_pdf.h"
#include "pdf/pruefbuch_vorlage.h"
#include "util/synchron.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ostrel;

namespace {

// Draws a rising line and an ellipse in the given colour and returns the picture as PNG. For 800 x
// 800 the line runs from (40, 760) to (760, 40), and the ellipse fills the box from (200, 200)
// with sides of 400.
QByteArray bild(int breite, int hoehe, QColor farbe)
{
    QImage b(breite, hoehe, QImage::Format_ARGB32);
    b.fill(Qt::transparent);
    QPainter maler(&b);
    maler.setPen(QPen(farbe, 7));
    maler.drawLine(40, hoehe - 40, breite - 40, 40);
    maler.drawEllipse(QRect(breite / 4, hoehe / 4, breite / 2, hoehe / 2));
    // Painting ends before the image is encoded; the painter object itself lives on until the
    // function returns.
    maler.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "PNG");
    return bytes;
}

// A filled logbook as a technician leaves it: five inspections, ticks on every form page.
Pruefbuch pruefbuch()
{
    Pruefbuch b{.id = QStringLiteral("bench01")};
    b.betreiber = QStringLiteral("Müller Logistik GmbH");
    b.betriebsort = QStringLiteral("Hafenweg 12, 48155 Münster");
    b.anlage.bezeichnung = QStringLiteral("Tor 3 Halle Nord");
    b.anlage.typ = QStringLiteral("SPU F42");
    b.anlage.auftragsNr = QStringLiteral("A-2025-118");
    b.anlage.hersteller = QStringLiteral("Hörmann");
    b.anlage.fluegel.breite = QStringLiteral("2500");
    b.anlage.fluegel.hoehe = QStringLiteral("2125");
    b.anlage.antrieb.typ = QStringLiteral("SupraMatic P");
    b.steuerung.artDerSteuerung = SteuerungsArt::impuls;
    b.steuerung.lichtschranke = true;
    b.abnahme.probelaufErfolgreich = true;
    b.abnahme.ortDatum = QStringLiteral("Münster, 17.05.2025");
    for (int i = 1; i <= 5; ++i)
        b.pruefnachweise.push_back(
            Pruefnachweis{.datum = Zeitpunkt::lokal(2020 + i, 5, 17),
                          .massnahmen = {QStringLiteral("Federn nachgestellt"), QStringLiteral("Rollen geschmiert")},
                          .pruefer = QStringLiteral("Jonas Brenner"),
                          .firmenbezeichnung = QStringLiteral("OSTREL Montage Service")});
    b.konformitaet.firma = QStringLiteral("OSTREL Montage Service");
    return b;
}

// Times the cold case. The logbook and stamp are made before the loop, whereas the reset of folder
// and template belongs to the iteration and is timed with it.
void ErstesPruefbuchMitVorlage(benchmark::State &state)
{
    const Pruefbuch b = pruefbuch();
    const QByteArray stempel = bild(800, 800, Qt::blue);
    for (auto _ : state) {
        // A process without rendered pages and without a disk cache.
        QTemporaryDir temp;
        // Both resets must come before the PDF is requested: the variable names a fresh, empty
        // folder, and the call after it drops the template held in memory. With either one left
        // out, pages from earlier work could be reused.
        qputenv("OSTREL_TEMP", QFile::encodeName(temp.path()));
        pdf::PruefbuchVorlage::ersetzen(std::nullopt);
        const QByteArray pdf = synchron(PruefbuchPdf::erzeuge(b, false, stempel));
        state.counters["bytes"] = double(pdf.size());
    }
}

// Times the warm case: the template pages are requested once before the loop, so an iteration pays
// for the changed document and not for rendering the form.
void PruefbuchNachAenderung(benchmark::State &state)
{
    Pruefbuch b = pruefbuch();
    const QByteArray stempel = bild(800, 800, Qt::blue);
    const QByteArray monteur = bild(1400, 400, Qt::black);
    synchron(PruefbuchPdf::vorlagenSeiten());
    int n = 0;
    for (auto _ : state) {
        // Every edit stamps a new change time, which makes a new document.
        b.geaendertAm = Zeitpunkt::lokal(2025, 1, 1, 0, 0, 0, 0, ++n);
        const QByteArray pdf = synchron(PruefbuchPdf::erzeuge(b, false, stempel, std::nullopt, monteur));
        state.counters["bytes"] = double(pdf.size());
    }
}

// The first call, outside the loop, produces the document; the timed calls then ask for the same
// unmodified logbook with the same arguments.
void UnveraendertAusDemZwischenspeicher(benchmark::State &state)
{
    const Pruefbuch b = pruefbuch();
    synchron(PruefbuchPdf::erzeuge(b));
    for (auto _ : state)
        benchmark::DoNotOptimize(synchron(PruefbuchPdf::erzeuge(b)));
}

} // namespace

// Fixed at one pass, because the library would otherwise choose the number of iterations itself
// and could repeat the costly template rendering many times.
BENCHMARK(ErstesPruefbuchMitVorlage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PruefbuchNachAenderung)->Unit(benchmark::kMillisecond);
BENCHMARK(UnveraendertAusDemZwischenspeicher)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Lives until main returns, so the folder outlasts the benchmarks and is deleted with its
    // contents afterwards.
    QTemporaryDir daten;
    // Set before the benchmarks start, so that documents and app data resolve to the throwaway
    // folder instead of the user's own. encodeName turns the path into the bytes that the file
    // system expects.
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(daten.path()));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(daten.filePath(QStringLiteral("app"))));
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
