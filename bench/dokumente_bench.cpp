// How long the home screen waits for its lists: alle() of both stores over a realistic data folder
// of 5,000 reports and 5,000 logbooks, warm and with the files' pages dropped from the page cache.
// The home screen's listing through its index: warm, without an index, and after 100 documents
// changed; beside it the floor of the same files: looking at names, sizes and times, and reading
// every byte. One atomic save is measured alongside for scale.
//
// `ostrel_bench_alle --anlegen ORDNER` only writes such a data folder below ORDNER (as
// OSTREL_DOKUMENTE) and ends, for timing whole `ostrel liste` runs against it.

#include "data/datenordner.h"
#include "data/dokument_liste.h"
#include "data/listen_index.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/json.h"
#include "util/synchron.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using namespace ostrel;

// 5,000 of each kind; OSTREL_BENCH_ANZAHL sets another number: 25,000 for a firm's ten-year archive,
// fewer for a run under a profiler.
const int anzahlJeArt = [] {
    // An unset variable, or text that is no number, reads as 0, and 0 or a negative value falls
    // back to 5,000. The count can therefore be used as a divisor further down.
    const int anzahl = qEnvironmentVariableIntValue("OSTREL_BENCH_ANZAHL");
    return anzahl > 0 ? anzahl : 5000;
}();

const QStringList betreiber = {
    QStringLiteral("Möbelhaus Kranz GmbH"),           QStringLiteral("Stadtwerke Telgte"),
    QStringLiteral("Spedition Hüsing & Söhne KG"),    QStringLiteral("Autohaus Brüggemann"),
    QStringLiteral("Gemeinschaftspraxis Dr. Öztürk"), QStringLiteral("Logistikzentrum Nord GmbH & Co. KG")};
const QStringList strassen = {QStringLiteral("Hafenweg"), QStringLiteral("Industriestraße"), QStringLiteral("Am Kanal"),
                              QStringLiteral("Weseler Straße")};
const QStringList orte = {QStringLiteral("Münster"), QStringLiteral("Telgte"), QStringLiteral("Greven"),
                          QStringLiteral("Warendorf"), QStringLiteral("Everswinkel")};
const QStringList hersteller = {QStringLiteral("Hörmann"), QStringLiteral("Teckentrup"), QStringLiteral("Novoferm"),
                                QStringLiteral("Crawford"), QStringLiteral("Efaflex")};
const QStringList typen = {QStringLiteral("ISO 45"), QStringLiteral("SPU F42"), QStringLiteral("SW 40"),
                           QStringLiteral("Rolltor R 60"), QStringLiteral("EFA-SST")};

// Wraps around the list, so any i from 0 up is valid: wahl(orte, 7) takes index 7 % 5 = 2,
// "Greven". The list must not be empty and i must not be negative, since the remainder would then
// be no valid index.
QString wahl(const QStringList &liste, int i)
{
    return liste[i % liste.size()];
}

// A day in 2023/2024 with a distinct time, so the listing's sort has real work to do.
Zeitpunkt zeit(int i, int versatzMinuten = 0)
{
    // Days stay within 1 to 28, so each month can hold them. The month moves on every 28 documents
    // and the year every 336 (28 * 12). For i = 400 that is day 400 % 28 + 1 = 9, month 14 % 12 +
    // 1 = 3, year 2023 + 1: 9 March 2024.
    const int tag = i % 28 + 1, monat = i / 28 % 12 + 1, jahr = 2023 + i / 336 % 2;
    // The remainder is taken twice because a negative offset leaves a negative first remainder.
    // For i = 0 and an offset of -30 it is -30, then 1410, which is 23:30. The day does not move
    // with the offset, only the time of day.
    const int minuten = ((i * 37 + versatzMinuten) % (24 * 60) + 24 * 60) % (24 * 60);
    return Zeitpunkt::lokal(jahr, monat, tag, minuten / 60, minuten % 60, i % 60, i % 1000, i % 7);
}

// Builds the one attachment of a report or logbook. Its path holds the id of the document passed
// in, so report 12 and logbook 12, which both get an attachment with the same id, still point to
// different paths.
AnlageDokument anlage(const QString &dokument, int i)
{
    const QString id = alsBasis36(1'700'000'000'000'000ull + quint64(i) * 7919);
    return AnlageDokument{.id = id,
                          .art = i % 2 ? AnlageArt::mangel : AnlageArt::skizze,
                          .pfad = QStringLiteral("fotos/%1/anlagen/%2.jpg").arg(dokument, id),
                          .beschriftung = QStringLiteral("Riss in der Laufschiene links, Höhe 1,20 m"),
                          .erstelltAm = zeit(i, 45)};
}

// The result depends on i alone. The setup relies on that, and so does BM_liste100Geaendert, which
// builds report n again and by its unchanged id overwrites the file already there.
Pruefprotokoll bericht(int i)
{
    Pruefprotokoll p;
    // The cast has to come before the multiplication: as int, i * 104'729 would overflow from i =
    // 20,506 on, which an archive of 25,000 reaches. The reports count up from a different base
    // than the logbooks, so the numbers behind both kinds of id stay apart.
    p.id = alsBasis36(1'690'000'000'000'000ull + quint64(i) * 104'729);
    // Padded to five digits: i = 42 gives "A-2024-00042". Logbook 42 carries the same number.
    p.auftragsNr = QStringLiteral("A-2024-%1").arg(i, 5, 10, QLatin1Char('0'));
    p.torNr = QString::number(i % 40 + 1);
    p.betreiberName = wahl(betreiber, i);
    p.betreiberStrasse = wahl(strassen, i) + u' ' + QString::number(i % 120 + 1);
    p.betreiberOrt = wahl(orte, i);
    p.telefon = QStringLiteral("0251 %1").arg(100000 + i * 13 % 899999);
    p.betreiberPlz = QString::number(48143 + i % 150);
    // One place further in the list than the door's own manufacturer below, so the two differ in
    // each report.
    p.antriebHersteller = wahl(hersteller, i + 1);
    p.antriebTyp = QStringLiteral("WA 300 S4");
    p.netzanschlussV = QStringLiteral("230");
    p.steuerspannungV = QStringLiteral("24");
    p.leistungKw = QStringLiteral("0,37");
    // Every fifth report belongs to a group, and i / 5 gives each of them a group id of its own.
    // The names repeat after nine groups: i = 0 and i = 45 are both "Halle 1" under different ids.
    if (i % 5 == 0) {
        p.gruppeId = alsBasis36(1'680'000'000'000'000ull + quint64(i / 5));
        p.gruppeName = QStringLiteral("Halle %1").arg(i / 5 % 9 + 1);
    }
    if (i % 3 == 0)
        p.zuPruefen = {QStringLiteral("Baujahr aus dem Typenschild gelesen"),
                       QStringLiteral("Leistung aus dem Typenschild gelesen")};
    p.zusatzangabenImPdf = i % 4 == 0;
    p.hersteller = wahl(hersteller, i);
    p.baujahr = QString::number(2005 + i % 19);
    p.produktNr = QStringLiteral("P-%1").arg(i * 31 % 100000);
    p.typ = wahl(typen, i);
    p.breite = QString::number(2500 + i % 20 * 50);
    // Every seventh height is free text instead of a plain number, so the data also holds values
    // that do not parse as one.
    p.hoehe = i % 7 ? QString::number(2125 + i % 10 * 25) : QStringLiteral("ca. 2500");
    p.beschlag = QStringLiteral("N");
    p.fluegelgewichtKg = QString::number(80 + i % 120);
    p.pruefer = QStringLiteral("Jonas Brenner");
    p.datum = zeit(i);
    // The digits in the point's name are added as character codes, which spreads the failed points
    // over the reports. For i = 0, "f2_2" gives 50 + 50 = 100, divisible by 4, so it fails, as
    // does "f3_1" with 51 + 49; the other seven pass. Reading punkt[3] needs names of four
    // characters.
    for (const char *punkt : {"f1_1", "f1_2", "f2_1", "f2_2", "f2_3", "f2_4", "f3_1", "f3_2", "f3_3"})
        p.funktion.emplace_back(QString::fromLatin1(punkt), (i + punkt[1] + punkt[3]) % 4 != 0);
    // Same pattern with one digit and a divisor of 3. For i = 0, "s3" (51) and "s6" (54) fail; for
    // i = 2 only "s1" does (2 + 49 = 51).
    for (const char *punkt : {"s1", "s2", "s3", "s5", "s6"})
        p.sicherheit.emplace_back(QString::fromLatin1(punkt), (i + punkt[1]) % 3 != 0);
    p.kraftMessungN = QString::number(250 + i % 140);
    p.dynamischeZeitMs = QStringLiteral("0,%1").arg(40 + i % 35);
    p.kennzeichnungsschild = i % 2 == 0;
    p.tordokumentation = i % 3 == 0;
    p.notAkkuErneuert = i % 11 == 0;
    p.festgestellteMaengel = QStringLiteral("Laufschiene links verbogen, Lichtschranke verschmutzt.\n"
                                            "Federbruchsicherung ohne Prüfzeichen, Abdeckung des Antriebs lose.");
    p.beseitigteMaengel = QStringLiteral("Lichtschranke gereinigt und neu ausgerichtet.\nAbdeckung befestigt.");
    p.pruefplaketteErhalten = i % 2 == 1;
    p.kundeName = QStringLiteral("K. KRANZ");
    // Only the path goes into the document. The setup writes JSON files and no pictures, so
    // nothing here lies behind it.
    if (i % 2 == 0)
        p.unterschriftKundePfad = QStringLiteral("fotos/%1/unterschrift_kunde.png").arg(p.id);
    p.stammdatenZusatz = {{QStringLiteral("Serien-Nr."), QStringLiteral("SN-%1").arg(i * 7919 % 1000000)},
                          {QStringLiteral("Schutzart"), QStringLiteral("IP 65")},
                          {QStringLiteral("Zyklen pro Stunde"), QStringLiteral("20")},
                          {QStringLiteral("Zulassung"), QStringLiteral("EN 13241-1")}};
    if (i % 3 == 0)
        p.anlagen.push_back(anlage(p.id, i));
    p.erstelltAm = zeit(i, -30);
    p.geaendertAm = zeit(i, 90);
    return p;
}

// The counterpart of bericht(): fixed by i alone, so the same logbook can be built again later and
// replace its own file.
Pruefbuch logbuch(int i)
{
    Pruefbuch b;
    b.id = alsBasis36(1'695'000'000'000'000ull + quint64(i) * 104'723);
    // The offsets added to i here and below shift the lists against each other, so operator,
    // place, type and manufacturer do not line up with those of report i.
    b.betreiber = wahl(betreiber, i + 2);
    b.betriebsort = wahl(strassen, i) + u' ' + QString::number(i % 80 + 1) + QStringLiteral(", ")
        + QString::number(48143 + i % 150) + u' ' + wahl(orte, i + 1);
    Anlagendaten &a = b.anlage;
    a.bezeichnung = QStringLiteral("Sektionaltor Werkstatt %1").arg(i % 12 + 1);
    a.typ = wahl(typen, i + 1);
    a.auftragsNr = QStringLiteral("A-2024-%1").arg(i, 5, 10, QLatin1Char('0'));
    a.serienNr = QStringLiteral("SN %1").arg(10'000'000 + i * 7);
    a.hersteller = wahl(hersteller, i + 2);
    a.lieferant = QStringLiteral("Tore Nord GmbH");
    a.torNrProtokoll = QString::number(i % 30 + 1);
    a.stammdatenZusatz = {{QStringLiteral("Baujahr"), QString::number(2008 + i % 16)},
                          {QStringLiteral("Schutzart"), QStringLiteral("IP 44")},
                          {QStringLiteral("Windlastklasse"), QStringLiteral("3")}};
    a.fluegel = Fluegel{.breite = QString::number(3000 + i % 10 * 100),
                        .hoehe = QString::number(3000 + i % 8 * 125),
                        .werkstoff = QStringLiteral("Stahl, verzinkt"),
                        .gewichtKg = QString::number(120 + i % 90),
                        .profilGitterFuellungen = QStringLiteral("M-Sicke, Woodgrain"),
                        .durchsichtsfenster = i % 2 ? JaNein::ja : JaNein::nein};
    a.beschlagsart = QStringLiteral("L");
    // The two empty strings are placeholders: they keep the second spring at the fourth position,
    // counted from left to right.
    a.torsionsfedern = Torsionsfedern{.min = QStringLiteral("12"),
                                      .max = QStringLiteral("14"),
                                      .federnVonLinksNachRechts = {QStringLiteral("Feder 1 links, 95 x 5,5"), QString(),
                                                                   QString(), QStringLiteral("Feder 2 rechts, 95 x 5,5")}};
    a.absturzsicherung = JaNein::ja;
    a.absturzsicherungText = QStringLiteral("Federbruchsicherung");
    a.antrieb = Antrieb{.hersteller = wahl(hersteller, i),
                        .lieferant = QStringLiteral("Tore Nord GmbH"),
                        .typ = QStringLiteral("ITO 400 FU"),
                        .leistungKw = QStringLiteral("0,4"),
                        .torlaufgeschwindigkeitCmS = QStringLiteral("20"),
                        .netzanschlussV = QStringLiteral("400"),
                        .steuerspannungV = QStringLiteral("24")};
    SteuerungUndZubehoer &s = b.steuerung;
    s.artDerSteuerung = i % 2 ? SteuerungsArt::impuls : SteuerungsArt::totmann;
    s.fernsteuerung = true;
    s.innentaster = i % 3 == 0;
    s.schluesseltaster = i % 4 == 0;
    s.kraftbegrenzung = true;
    s.lichtschranke = i % 2 == 0;
    s.sonstigeAngaben = {QStringLiteral("Zugang nur über die Halle"), QStringLiteral("Schlüssel beim Pförtner"), QString(),
                         QString()};
    Abnahmeprotokoll &ab = b.abnahme;
    ab.probelaufErfolgreich = true;
    ab.mitEndgueltigerInstallation = true;
    ab.betreiberEingewiesen = true;
    ab.maengelfreiUebergeben = i % 5 != 0;
    ab.unterlagenUebergeben = true;
    ab.uPruefbuch = ab.uAnleitung = ab.uKonformitaetserklaerung = true;
    ab.ortDatum = wahl(orte, i) + QStringLiteral(", ") + zeit(i).datumText();
    // One to three inspection records per logbook, so the documents differ in length.
    for (int n = 0; n < i % 3 + 1; ++n) {
        // The 365 are steps of the index, not days. For i = 1 the first record falls on 2 January
        // 2023 and the second, from index 366, on 3 February 2024.
        Pruefnachweis p{.datum = zeit(i + n * 365)};
        p.massnahmen = {QStringLiteral("Federn nachgespannt, Laufrollen geschmiert"),
                        QStringLiteral("Lichtschranke ausgerichtet"), QString(), QString()};
        p.pruefer = QStringLiteral("Jonas Brenner");
        p.firmenbezeichnung = QStringLiteral("OSTREL Montage Service");
        // Only the first record of every fourth logbook has its defects marked as removed. Because
        // i is a multiple of 4 here, i % 28 is at most 24, so three index steps later is three
        // days later within the same month.
        if (n == 0 && i % 4 == 0)
            p.maengelBeseitigtAm = zeit(i + 3);
        b.pruefnachweise.push_back(std::move(p));
    }
    b.konformitaet = Konformitaetsbestaetigung{
        .firma = QStringLiteral("OSTREL Montage Service"), .datum = zeit(i, 10), .funktion = QStringLiteral("Monteur")};
    if (i % 4 == 0)
        b.anlagen.push_back(anlage(b.id, i));
    b.skizzenseitenImPdf = i % 6 == 0;
    if (i % 3 == 0)
        b.zuPruefen = {QStringLiteral("Leistung gelesen: 0,4 kW")};
    b.erstelltAm = zeit(i, -60);
    b.geaendertAm = zeit(i, 120);
    return b;
}

// The data folder of the whole run; written once before the first benchmark.
struct BenchOrdner {
    // Creates its folder on construction and deletes it with everything inside on destruction. The
    // documents of a benchmark run lie below it, so this object has to live until the last
    // benchmark has ended.
    QTemporaryDir wurzel;
    QString protokolle;
    QString pruefungen;
    // Full path of each document once, reports and logbooks together. The cold run and the plain
    // read walk this list, and its length is reported as the number of files.
    QStringList dateien;
    // Sum of the sizes of those files, the basis for the throughput figures.
    qint64 bytes = 0;
};

// Does not own the folder. main() sets it once the files are written and before the benchmarks
// run; they use it without checking for null.
BenchOrdner *datenordner = nullptr;

// Writes one document and enters it in the folder's bookkeeping. Path and size are added on every
// call, even when the file already existed, so a caller that overwrites has to take both back
// afterwards.
void schreibe(BenchOrdner &d, const QString &ordner, const QString &id, const Json &json)
{
    const QString pfad = QDir(ordner).filePath(id + QStringLiteral(".json"));
    const QByteArray text = json::dokumentText(json);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("Die Datei %s lässt sich nicht schreiben.", qPrintable(pfad));
    d.dateien << pfad;
    d.bytes += text.size();
}

// The files are written plainly, not with speichern(): 10,000 syncs would only slow the setup,
// and the content is the same the store writes.
void legeAn(BenchOrdner &d, const QString &wurzel)
{
    const QDir w(wurzel);
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(w.filePath(QStringLiteral("Dokumente"))));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(w.filePath(QStringLiteral("AppDaten"))));
    qputenv("OSTREL_TEMP", QFile::encodeName(w.filePath(QStringLiteral("Temp"))));
    // The variables are in place before this call and before basisordner() is asked; in the other
    // order the documents could land below a folder chosen earlier.
    Datenordner::vergessen();
    const QString basis = synchron(Datenordner::basisordner());
    d.protokolle = QDir(basis).filePath(QStringLiteral("protokolle"));
    d.pruefungen = QDir(basis).filePath(QStringLiteral("pruefungen"));
    QDir().mkpath(d.protokolle);
    QDir().mkpath(d.pruefungen);
    for (int i = 0; i < anzahlJeArt; ++i) {
        const Pruefprotokoll p = bericht(i);
        schreibe(d, d.protokolle, p.id, p.toJson());
    }
    // d.bytes runs on through both loops. Keeping the value in between lets the message below
    // separate the reports' share from the logbooks'.
    const qint64 protokollBytes = d.bytes;
    for (int i = 0; i < anzahlJeArt; ++i) {
        const Pruefbuch b = logbuch(i);
        schreibe(d, d.pruefungen, b.id, b.toJson());
    }
    ::sync();
    std::fprintf(stderr, "Datenordner: %d Prüfprotokolle (%.0f Bytes im Mittel), %d Prüfbücher (%.0f Bytes im Mittel)\n",
                 anzahlJeArt, double(protokollBytes) / anzahlJeArt, anzahlJeArt, double(d.bytes - protokollBytes) / anzahlJeArt);
}

// Drops the documents' pages from the page cache, as after a restart of the tablet. The folder
// entries and inodes stay cached; only the file contents must come from the disk again.
void seitenVerwerfen(const BenchOrdner &d)
{
    // The kernel drops only clean pages on this advice; pages still waiting to be written stay.
    // The sync() at the end of the setup is therefore needed for its files. A length of 0 means up
    // to the end of the file.
    for (const QString &pfad : d.dateien) {
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
        // A file that cannot be opened is passed over and keeps its pages; the count check in the
        // listing is what would notice a missing one.
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// Lists reports first, then logbooks, each waited for before the next starts. On false the error
// is already recorded in the state, and the caller has to leave its loop and skip its figures.
bool listeBeide(benchmark::State &state)
{
    const std::vector<Pruefprotokoll> protokolle = synchron(ProtokollRepository().alle());
    const std::vector<Pruefbuch> buecher = synchron(PruefbuchRepository().alle());
    // A listing that came back short would look fast, so the time only counts when both stores
    // returned the full number.
    if (protokolle.size() != size_t(anzahlJeArt) || buecher.size() != size_t(anzahlJeArt)) {
        state.SkipWithError("Nicht alle Dokumente gelesen");
        return false;
    }
    benchmark::DoNotOptimize(protokolle.data());
    benchmark::DoNotOptimize(buecher.data());
    return true;
}

// CPU time of all the process's threads: the listing runs on the workers, so the benchmark's own
// CPU column misses it. With other work on the machine this shows the listing's own cost.
double prozessSekunden()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Call it after the loop, when iterations() holds the finished number. The CPU seconds are the sum
// over all passes and get divided here, while bytes and files are given per pass and get
// multiplied: 1.2 s over 3 passes is shown as 0.4.
void angaben(benchmark::State &state, qint64 bytesJeDurchlauf, int dateienJeDurchlauf, double cpuSekunden)
{
    state.counters["CPU_s_je_Durchlauf"] = cpuSekunden / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytesJeDurchlauf);
    state.SetItemsProcessed(state.iterations() * dateienJeDurchlauf);
    state.counters["Dateien"] = dateienJeDurchlauf;
}

void BM_alleBeide(benchmark::State &state)
{
    // Nothing is paused in this loop, so one reading before and one after it cover exactly the
    // measured work.
    const double cpuVorher = prozessSekunden();
    for (auto _ : state) {
        if (!listeBeide(state))
            return;
    }
    angaben(state, datenordner->bytes, int(datenordner->dateien.size()), prozessSekunden() - cpuVorher);
}

void BM_alleBeideKalt(benchmark::State &state)
{
    // Summed pass by pass, because PauseTiming() does not stop the process's CPU clock: a reading
    // around the whole loop would also count the work of dropping the pages.
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seitenVerwerfen(*datenordner);
        state.ResumeTiming();
        const double vorher = prozessSekunden();
        if (!listeBeide(state))
            return;
        cpu += prozessSekunden() - vorher;
    }
    angaben(state, datenordner->bytes, int(datenordner->dateien.size()), cpu);
}

// Measures one store alone. The store type has to be default-constructible, with an alle() whose
// result has size() and data(). No bytes are reported, since the folder's sum covers both kinds.
template <typename Ablage>
void BM_alleEinzeln(benchmark::State &state)
{
    for (auto _ : state) {
        const auto dokumente = synchron(Ablage().alle());
        if (dokumente.size() != size_t(anzahlJeArt)) {
            state.SkipWithError("Nicht alle Dokumente gelesen");
            return;
        }
        benchmark::DoNotOptimize(dokumente.data());
    }
    state.SetItemsProcessed(state.iterations() * anzahlJeArt);
}

// One save of a report the size of the listed ones: encode, write the ".tmp", fsync, rename, sync
// the folder. The id is the benchmark's own so the listings above are not disturbed.
void BM_speichern(benchmark::State &state)
{
    // Report 7 is one of the plainer ones: 7 is divisible by neither 2, 3 nor 5, so it has no
    // signature, no attachment, no list of points to check and no group.
    Pruefprotokoll p = bericht(7);
    p.id = QStringLiteral("bench_speichern");
    ProtokollRepository ablage;
    int n = 0;
    for (auto _ : state) {
        // A new number in each pass, so each save carries different content under the same id.
        p.auftragsNr = QString::number(++n);
        synchron(ablage.speichern(p));
    }
    // Taken away again outside the timed loop: a leftover file would be one report too many for
    // the count checks of the listings.
    QFile::remove(QDir(datenordner->protokolle).filePath(p.id + QStringLiteral(".json")));
}

std::size_t listeDerStartseite(benchmark::State &state)
{
    const std::vector<DokumentEintrag> liste = synchron(DokumentListe::eintraege());
    if (liste.size() != std::size_t(2 * anzahlJeArt))
        state.SkipWithError("Nicht alle Dokumente gelistet");
    benchmark::DoNotOptimize(liste.data());
    return liste.size();
}

// Each of the two folders has its own index file. Whether one was there does not matter, as the
// result of the removal is ignored.
void indexLoeschen()
{
    QFile::remove(ListenIndex::dateiFuer(datenordner->protokolle));
    QFile::remove(ListenIndex::dateiFuer(datenordner->pruefungen));
}

// The index as it stands after an earlier listing long enough ago: the usual return to the home
// screen. Its entries are trusted only once their files are older than the clock's coarseness.
void BM_listeIndexWarm(benchmark::State &state)
{
    // The first listing brings the index up to the present files, the pause lets them grow old
    // enough, and the second listing can then record them as such. All three steps come before the
    // loop and are not timed.
    listeDerStartseite(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    listeDerStartseite(state);
    const double cpuVorher = prozessSekunden();
    for (auto _ : state)
        listeDerStartseite(state);
    angaben(state, 0, int(datenordner->dateien.size()), prozessSekunden() - cpuVorher);
}

// The first listing of a device, or after the temporary folder was cleared.
void BM_listeOhneIndex(benchmark::State &state)
{
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Has to happen in each pass, since the listing before it may have left a new index
        // behind, and with the clock paused so that only the listing counts.
        indexLoeschen();
        state.ResumeTiming();
        const double vorher = prozessSekunden();
        listeDerStartseite(state);
        cpu += prozessSekunden() - vorher;
    }
    angaben(state, datenordner->bytes, int(datenordner->dateien.size()), cpu);
}

// 100 documents saved anew since the last listing, half reports, half logbooks.
void BM_liste100Geaendert(benchmark::State &state)
{
    // Counts the passes. It picks other documents in each round and shifts their change time, so
    // the content written differs from the setup's: 91 minutes instead of 90 for the reports of
    // round 1.
    int runde = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++runde;
        const qint64 bytesVorher = datenordner->bytes;
        for (int i = 0; i < 50; ++i) {
            // Steps of 97 scatter the changes over the whole folder: with 5,000 documents round 1
            // takes 4850, 4947, 44 and so on. The 50 numbers of a round are all different as long
            // as the count is at least 50 and no multiple of 97.
            const int n = (runde * 50 + i) * 97 % anzahlJeArt;
            Pruefprotokoll p = bericht(n);
            p.geaendertAm = zeit(n, 90 + runde);
            schreibe(*datenordner, datenordner->protokolle, p.id, p.toJson());
            Pruefbuch b = logbuch(n);
            b.geaendertAm = zeit(n, 120 + runde);
            schreibe(*datenordner, datenordner->pruefungen, b.id, b.toJson());
        }
        // schreibe() has appended 50 reports and 50 logbooks that were in the list already.
        // Cutting off these 100 keeps each path in it once; the number has to follow the loop
        // above.
        datenordner->dateien.resize(datenordner->dateien.size() - 100);
        // The sizes were added a second time as well, so the earlier sum is put back.
        datenordner->bytes = bytesVorher;
        state.ResumeTiming();
        const double vorher = prozessSekunden();
        listeDerStartseite(state);
        cpu += prozessSekunden() - vorher;
    }
    angaben(state, 0, 100, cpu);
}

// The floor: what the file system alone costs for the same files. Names, sizes and times of all,
// as the index's check takes them...
void BM_bodenStand(benchmark::State &state)
{
    for (auto _ : state) {
        const auto protokolle = ListenIndex::dokumentDateien(datenordner->protokolle);
        const auto pruefungen = ListenIndex::dokumentDateien(datenordner->pruefungen);
        if (protokolle.size() + pruefungen.size() != std::size_t(2 * anzahlJeArt))
            state.SkipWithError("Nicht alle Dateien gesehen");
        benchmark::DoNotOptimize(protokolle.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * anzahlJeArt);
}

// ...and every byte of every file read once, without decoding anything.
void BM_bodenLesen(benchmark::State &state)
{
    // Reads file after file on the benchmark's own thread, whereas the listings spread their work
    // over workers.
    for (auto _ : state) {
        qint64 bytes = 0;
        // as_const keeps the loop from detaching the shared list, which would copy it.
        for (const QString &pfad : std::as_const(datenordner->dateien)) {
            QFile f(pfad);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * datenordner->bytes);
}

// The benchmarks run in the order they are registered. UseRealTime() is needed because much of the
// work happens on other threads: the library would otherwise take its rates and the number of
// passes from the CPU time of this thread.
BENCHMARK(BM_bodenStand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_bodenLesen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_listeIndexWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed number of passes, because the untimed preparation costs far more than the library can
// see when it chooses the number by the measured time.
BENCHMARK(BM_liste100Geaendert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_listeOhneIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Runs for at least three seconds, so that the mean rests on more passes.
BENCHMARK(BM_alleBeide)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_alleBeideKalt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_alleEinzeln<ProtokollRepository>)->Name("BM_alle/Pruefprotokolle")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_alleEinzeln<PruefbuchRepository>)->Name("BM_alle/Pruefbuecher")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_speichern)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Checked before the benchmark library sees the arguments, which would not know this option.
    if (argc == 3 && std::strcmp(argv[1], "--anlegen") == 0) {
        // Its own temporary folder stays empty here and disappears on return. The documents go
        // below the folder named on the command line and remain.
        BenchOrdner ordner;
        legeAn(ordner, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the options it knows; anything left is a typing error and ends the
    // program before thousands of files are written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto ordner = std::make_unique<BenchOrdner>();
    if (!ordner->wurzel.isValid())
        qFatal("Kein temporärer Ordner.");
    legeAn(*ordner, ordner->wurzel.path());
    datenordner = ordner.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before the folder object is destroyed at the end of main(), so the pointer never
    // outlives it.
    datenordner = nullptr;
    return 0;
}
