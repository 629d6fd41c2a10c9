// Photo preparation against ImageMagick doing the same work, in one run on the same photo: a
// generated 4000 × 3000 camera-like JPEG stored sideways with EXIF orientation 6.
//
//   ImageMagick: convert IN -auto-orient -resize 2576x2576> -quality 92 OUT
//   Ostrel:      ImagePrep::aufbereitenBlockierend in this process, and `ostrel foto IN -o OUT`
//                as a process of its own, like convert
//
// Both processes are timed from start to exit (under /usr/bin/time, which also gives their peak
// resident memory). Two decoding runs show what a reduced-size
// decode (libjpeg's DCT scaling through QImageReader::setScaledSize) would save.
//
// Options besides Google Benchmark's: --foto=PFAD keeps the generated photo.

#include "ai/image_prep.h"

#include "core/bild_beispiel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Declared outside the anonymous namespace, as it has to name the C library's own variable.
// Handing it to posix_spawn passes the OSTREL_ variables set in main() on to the child.
extern char **environ;

namespace {

using namespace ostrel;

// A default-constructed value means failure, which is why ausfuehren() can return {} from each
// error path.
struct Prozess {
    bool ok = false;
    long spitzeKb = 0;
    double cpuSekunden = 0; // user + system, all threads
};

// Runs a program to its end with stdout and stderr discarded, under /usr/bin/time, which reports
// the peak RSS. (wait4's own figure would be useless here: a child started from this process
// inherits this process's high-water mark until its exec.)
Prozess ausfuehren(std::vector<std::string> argumente, const std::string &spitzeDatei)
{
    // The report goes to a file because stderr is discarded below. It holds the peak in kilobytes,
    // then user and system seconds. The arguments are taken by value, since they are extended
    // here.
    argumente.insert(argumente.begin(), {"/usr/bin/time", "-f", "%M %U %S", "-o", spitzeDatei});
    // These pointers lead into the strings of argumente, which must not change from here until the
    // child has started.
    std::vector<char *> argv;
    for (std::string &a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a full path; "convert" is
    // then looked up by time. Errors come back as the return value, not in errno.
    const int start = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (start != 0)
        return {};
    int status = 0;
    // time passes on the exit status of the program it ran, so this also catches a failed or
    // missing program, not just a failure of time itself.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    QFile bericht(QString::fromStdString(spitzeDatei));
    if (!bericht.open(QIODevice::ReadOnly))
        return {};
    // simplified() removes the line break at the end, so "51200 0.80 0.10" gives three parts: a
    // peak of 51,200 KB and 0.9 s of CPU time.
    const QList<QByteArray> werte = bericht.readAll().simplified().split(' ');
    if (werte.size() != 3)
        return {};
    return {true, werte[0].toLong(), werte[1].toDouble() + werte[2].toDouble()};
}

// Both maps use the program's display name as key and collect over all repetitions: the highest
// peak here, each single CPU time below. The evaluation at the end of main() looks them up under
// the same names.
std::map<std::string, long> spitzen;
std::map<std::string, std::vector<double>> cpuZeiten;

// Set in main() before the benchmarks run. One file is enough, because the programs run one after
// the other and each report is read before the next start.
std::string spitzeDatei;

void prozessLauf(benchmark::State &state, const std::string &name, const std::vector<std::string> &argumente)
{
    for (auto _ : state) {
        const Prozess p = ausfuehren(argumente, spitzeDatei);
        if (!p.ok) {
            state.SkipWithError("Das Programm ist gescheitert.");
            return;
        }
        spitzen[name] = std::max(spitzen[name], p.spitzeKb);
        cpuZeiten[name].push_back(p.cpuSekunden);
    }
}

// Remembers the median real time of every benchmark for the comparison at the end.
class Merker : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // A median replaces whatever was stored; a plain run only counts if the benchmark has no
        // value yet, which is how the decoding runs without repetitions get in. function_name is
        // the bare name without additions such as the number of iterations, so main() can look it
        // up directly.
        for (const Run &run : runs)
            if (run.aggregate_name == "median" || (run.aggregate_name.empty() && !mediane.count(run.run_name.function_name)))
                mediane[run.run_name.function_name] = run.GetAdjustedRealTime();
        // Passing the runs on keeps the usual table on the console.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> mediane;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::string fotoPfad;
    std::vector<char *> rest;
    // Picks out this program's own option and leaves the rest, including the program name at index
    // 0, for the library. The 7 is the length of "--foto=".
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--foto=", 7) == 0)
            fotoPfad = argv[i] + 7;
        else
            rest.push_back(argv[i]);
    }
    int restAnzahl = int(rest.size());
    benchmark::Initialize(&restAnzahl, rest.data());

    // Holds the photo, the results and the report file, and is deleted at the end of main(), after
    // the results have been read back.
    QTemporaryDir ordner;
    // The tool looks up its data folder at start: keep it inside the scratch folder.
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(ordner.filePath(QStringLiteral("dokumente"))));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(ordner.filePath(QStringLiteral("appdaten"))));
    qputenv("OSTREL_TEMP", QFile::encodeName(ordner.filePath(QStringLiteral("temp"))));

    std::fprintf(stderr, "Erzeuge das Testfoto ...\n");
    const QImage aufrecht = beispiel::kamerabild(3000, 4000);
    // The upright 3000 × 4000 picture is stored lying, as 4000 × 3000, so both programs have to
    // turn it as well as shrink it.
    const QByteArray foto = beispiel::mitOrientierung(beispiel::gespeichertFuer(aufrecht, 6), "jpeg", 6, 92);
    const QString eingabe = ordner.filePath(QStringLiteral("kamera.jpg"));
    // Without --foto the second target is empty and is skipped.
    for (const QString &ziel : {eingabe, QString::fromStdString(fotoPfad)}) {
        if (ziel.isEmpty())
            continue;
        QFile datei(ziel);
        if (!datei.open(QIODevice::WriteOnly) || datei.write(foto) != foto.size()) {
            std::fprintf(stderr, "%s lässt sich nicht schreiben.\n", qPrintable(ziel));
            return 1;
        }
    }
    // One preparation ahead of the measurement, only for the description printed below.
    const PreparedImage probe = ImagePrep::aufbereitenBlockierend(foto);
    std::fprintf(stderr, "Testfoto: 4000x3000 gespeichert, Orientierung 6, %lld KB; aufbereitet: %s, Hinweis: %s\n",
                 qint64(foto.size()) / 1024, qPrintable(probe.text()),
                 probe.qualityHint() ? qPrintable(*probe.qualityHint()) : "keiner");

    spitzeDatei = QFile::encodeName(ordner.filePath(QStringLiteral("spitze.txt"))).toStdString();
    const std::string ein = QFile::encodeName(eingabe).toStdString();
    const std::string ausIm = QFile::encodeName(ordner.filePath(QStringLiteral("im.jpg"))).toStdString();
    const std::string ausOstrel = QFile::encodeName(ordner.filePath(QStringLiteral("ostrel.jpg"))).toStdString();
    constexpr int laeufe = 8;
    constexpr int wiederholungen = 3;

    // Capturing the photo by reference is fine here, since it lives in main() until after all
    // benchmarks have run.
    benchmark::RegisterBenchmark("ostrel_aufbereiten",
                                 [&foto](benchmark::State &state) {
                                     for (auto _ : state) {
                                         PreparedImage bild = ImagePrep::aufbereitenBlockierend(foto);
                                         benchmark::DoNotOptimize(bild);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(laeufe)
        ->Repetitions(wiederholungen)
        ->ReportAggregatesOnly();

    benchmark::RegisterBenchmark("ostrel_foto_prozess",
                                 [&](benchmark::State &state) {
                                     prozessLauf(state, "ostrel foto", {OSTREL_CLI, "foto", ein, "-o", ausOstrel});
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(laeufe)
        ->Repetitions(wiederholungen)
        ->ReportAggregatesOnly();

    benchmark::RegisterBenchmark(
        "imagemagick_convert_prozess",
        [&](benchmark::State &state) {
            // No shell is involved, so the ">" reaches convert as it stands: shrink only if
            // larger. Upright, 3000 × 4000 becomes 1932 × 2576.
            prozessLauf(state, "convert", {"convert", ein, "-auto-orient", "-resize", "2576x2576>", "-quality", "92", ausIm});
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(laeufe)
        ->Repetitions(wiederholungen)
        ->ReportAggregatesOnly();

    // Decoding alone, full size and at 6/8 through libjpeg's DCT scaling.
    for (const bool verkleinert : {false, true}) {
        benchmark::RegisterBenchmark(verkleinert ? "dekodieren_dct_6_8" : "dekodieren_voll",
                                     [&foto, verkleinert](benchmark::State &state) {
                                         for (auto _ : state) {
                                             QBuffer puffer;
                                             puffer.setData(foto);
                                             QImageReader leser(&puffer, "jpeg");
                                             // Without turning, the scaled size below refers to
                                             // the picture as stored, 4000 × 3000. 6/8 of it is
                                             // 3000 × 2250, still above the 2576 wanted, while 5/8
                                             // would give only 2500.
                                             leser.setAutoTransform(false);
                                             if (verkleinert)
                                                 leser.setScaledSize(QSize(3000, 2250));
                                             QImage bild = leser.read();
                                             benchmark::DoNotOptimize(bild);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(laeufe);
    }

    Merker merker;
    benchmark::RunSpecifiedBenchmarks(&merker);
    benchmark::Shutdown();

    // Each run overwrites its output, so these are the pictures of the last one. If a filter left
    // a benchmark out, the image is empty and shown as 0x0.
    const QImage ergebnisIm(QString::fromStdString(ausIm));
    const QImage ergebnisOstrel(QString::fromStdString(ausOstrel));
    std::printf("\nErgebnis ImageMagick: %dx%d, %lld KB; Ostrel: %dx%d, %lld KB\n", ergebnisIm.width(), ergebnisIm.height(),
                QFileInfo(QString::fromStdString(ausIm)).size() / 1024, ergebnisOstrel.width(), ergebnisOstrel.height(),
                QFileInfo(QString::fromStdString(ausOstrel)).size() / 1024);
    // Asks with count() first, because [] would create an entry. 0 stands for a benchmark that did
    // not run, and the comparison below is then left out.
    const auto median = [&](const char *name) { return merker.mediane.count(name) ? merker.mediane[name] : 0.0; };
    const double im = median("imagemagick_convert_prozess");
    const double ostrel = median("ostrel_aufbereiten");
    const double ostrelProzess = median("ostrel_foto_prozess");
    if (im > 0 && ostrel > 0 && ostrelProzess > 0) {
        std::printf("Median ImageMagick convert (Prozess): %8.1f ms\n", im);
        // A ratio above 1 means Ostrel was faster: 600 ms against 200 ms gives 3.00.
        std::printf("Median Ostrel, im Prozess:            %8.1f ms   ImageMagick / Ostrel = %.2f\n", ostrel, im / ostrel);
        std::printf("Median Ostrel, ostrel foto (Prozess): %8.1f ms   ImageMagick / Ostrel = %.2f\n", ostrelProzess,
                    im / ostrelProzess);
    }
    // CPU time is less sensitive than wall time to other load on the machine.
    std::map<std::string, double> cpuMedian;
    for (auto &[name, zeiten] : cpuZeiten) {
        std::sort(zeiten.begin(), zeiten.end());
        // With 8 passes in 3 repetitions there are 24 values, and index 12 takes the upper of the
        // two middle ones. The list is never empty, as an entry only comes into being with its
        // first value. Seconds become milliseconds.
        cpuMedian[name] = zeiten[zeiten.size() / 2] * 1000.0;
    }
    for (const auto &[name, ms] : cpuMedian)
        std::printf("Median CPU-Zeit %-12s %8.1f ms (alle Fäden)\n", (name + ":").c_str(), ms);
    if (cpuMedian.count("convert") && cpuMedian.count("ostrel foto") && cpuMedian["ostrel foto"] > 0)
        std::printf("CPU-Zeit ImageMagick / Ostrel = %.2f\n", cpuMedian["convert"] / cpuMedian["ostrel foto"]);
    for (const auto &[name, kb] : spitzen)
        std::printf("Spitze RSS %-12s %6.1f MB\n", (name + ":").c_str(), kb / 1024.0);
    return 0;
}
