// Composition of report PDFs, the heaviest step of the report preview. Run by hand:
//   build/release/bench/ostrel_bench_pdf
#include "domain/pruefprotokoll.h"
#include "pdf/pruefprotokoll_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace ostrel;

namespace {

// Fills one report from fixed texts; only the id, order number and door number depend on nummer,
// so bericht(7) gives "p7", "A-2025-7" and "7". The signature benchmark relies on this id form.
Pruefprotokoll bericht(int nummer)
{
    Pruefprotokoll p{.id = QStringLiteral("p%1").arg(nummer)};
    p.auftragsNr = QStringLiteral("A-2025-%1").arg(nummer);
    p.torNr = QString::number(nummer);
    p.betreiberName = QStringLiteral("Müller Logistik GmbH");
    p.betreiberStrasse = QStringLiteral("Hafenweg 12");
    p.betreiberPlz = QStringLiteral("48155");
    p.betreiberOrt = QStringLiteral("Münster");
    p.telefon = QStringLiteral("0251 987654");
    p.antriebHersteller = QStringLiteral("Hörmann");
    p.antriebTyp = QStringLiteral("SupraMatic E");
    p.hersteller = QStringLiteral("Hörmann KG");
    p.typ = QStringLiteral("ST 50");
    p.pruefer = QStringLiteral("Jonas Brenner");
    p.funktion = {{QStringLiteral("f1_1"), true}, {QStringLiteral("f2_1"), true}, {QStringLiteral("f3_6"), true}};
    p.sicherheit = {{QStringLiteral("s1"), true}, {QStringLiteral("s6"), true}};
    p.kraftMessungN = QStringLiteral("380");
    p.festgestellteMaengel = QStringLiteral("Lichtschranke unten links verschmutzt, Führungsschiene rechts leicht verbogen.");
    p.beseitigteMaengel = QStringLiteral("Lichtschranke gereinigt und neu ausgerichtet.");
    p.kundeName = QStringLiteral("Petra Müller");
    return p;
}

PruefprotokollPdfEingabe eingabe(int anzahl)
{
    PruefprotokollPdfEingabe e;
    // The input takes reports as JSON, so the conversion happens here, ahead of any timing.
    // Numbering starts at 1: eingabe(50) holds p1 to p50.
    for (int i = 0; i < anzahl; ++i)
        e.protokolle.push_back(bericht(i + 1).toJson());
    e.logo = PruefprotokollPdf::logo();
    e.briefkopf = {QStringLiteral("OSTREL Montage Service"), QStringLiteral("Torsysteme · Antriebe · Wartung"),
                   QStringLiteral("Industriestraße 12 · 48155 Münster · Tel. 0251 123456")};
    e.fusszeileLinks = QStringLiteral("Sicher durch jede Tür · www.ostrel-montage.de");
    return e;
}

// Draws one slanted stroke on a transparent canvas and returns it as PNG bytes, so the composition
// receives an encoded image with an alpha channel. It serves as the stamp as well.
QByteArray unterschrift()
{
    QImage bild(1400, 400, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setPen(QPen(QColor(20, 30, 60), 7));
    maler.drawLine(80, 300, 1300, 120);
    maler.end();
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer, so bytes has to be declared first
    // and outlive it.
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Shared timing loop of the three benchmarks. The input arrives finished, so building reports and
// drawing signatures stays outside the measured time.
void komponieren(benchmark::State &state, PruefprotokollPdfEingabe e)
{
    std::size_t groesse = 0;
    for (auto _ : state) {
        const QByteArray pdf = PruefprotokollPdf::komponiere(e);
        groesse = std::size_t(pdf.size());
        // Marks the result as used, so that the optimizer cannot drop the work that produced it.
        benchmark::DoNotOptimize(pdf.constData());
    }
    // Size of the last PDF composed, in units of 1024 bytes: 51200 bytes show as 50.
    state.counters["KB"] = double(groesse) / 1024.0;
}

void EinBerichtOhneBilder(benchmark::State &state)
{
    komponieren(state, eingabe(1));
}

void SammlungVon50(benchmark::State &state)
{
    komponieren(state, eingabe(50));
}

void EinBerichtMitUnterschriftUndStempel(benchmark::State &state)
{
    PruefprotokollPdfEingabe e = eingabe(1);
    e.unterschrift = unterschrift();
    e.stempel = unterschrift();
    // The key must equal the id that bericht(1) assigns, since customer signatures are entered per
    // report, unlike the single signature and stamp above.
    e.kundenUnterschriften[QStringLiteral("p1")] = unterschrift();
    komponieren(state, e);
}

} // namespace

BENCHMARK(EinBerichtOhneBilder)->Unit(benchmark::kMillisecond);
BENCHMARK(SammlungVon50)->Unit(benchmark::kMillisecond);
BENCHMARK(EinBerichtMitUnterschriftUndStempel)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
