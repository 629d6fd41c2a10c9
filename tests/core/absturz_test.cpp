// A save killed at any moment leaves the previous or the new complete version under "{id}.json",
// never a truncated, missing or older one. A writer process saves one report in a loop and is
// killed with SIGKILL at a random moment, 200 times over; after each kill a fresh store lists the
// folder. The same with a listing after every save: whatever the kill leaves of the listing index,
// the home screen's listing equals reading every file.

#include "listen_vergleich.h"
#include "test_hilfe.h"

#include "data/dokument_liste.h"
#include "data/listen_index.h"
#include "data/protokoll_repository.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace ostrel {
namespace {

constexpr int anzahlAbbrueche = 200;
const QString dokumentId = QStringLiteral("absturzprobe");

// As the writer builds it (absturz_schreiber.cpp).
QString maengelText(qint64 nummer)
{
    return QStringLiteral("Mangel Nr. %1: Laufschiene prüfen.\n").arg(nummer).repeated(int(nummer * 7919 % 97) + 1);
}

// The number of the last save the writer reported complete; a line cut off by the kill does not count.
std::optional<qint64> letzteGemeldete(const QByteArray &ausgabe)
{
    std::optional<qint64> letzte;
    const QByteArray vollstaendig = ausgabe.left(ausgabe.lastIndexOf('\n') + 1);
    for (const QByteArray &zeile : vollstaendig.split('\n')) {
        bool zahl = false;
        const qint64 n = zeile.toLongLong(&zahl);
        if (zahl)
            letzte = n;
    }
    return letzte;
}

class Abbruch : public ::testing::Test {
protected:
    test::TestOrdner ordner;

    QString ablageOrdner() const { return ordner.pfad(QStringLiteral("protokolle")); }

    void starte(QProcess &schreiber, qint64 ersteNummer, const QStringList &weitere = {})
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // The writer dies by SIGKILL; nothing it leaves in memory is worth a report.
        umgebung.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        schreiber.setProcessEnvironment(umgebung);
        schreiber.setProcessChannelMode(QProcess::SeparateChannels);
        schreiber.start(QStringLiteral(OSTREL_ABSTURZ_SCHREIBER), QStringList{QString::number(ersteNummer)} + weitere);
        ASSERT_TRUE(schreiber.waitForStarted(10'000)) << qPrintable(schreiber.errorString());
    }

    // Waits until the writer's output holds `zeichen`; false when it ended or took too long.
    static bool warteAuf(QProcess &schreiber, QByteArray &ausgabe, const QByteArray &zeichen)
    {
        while (!ausgabe.contains(zeichen)) {
            if (!schreiber.waitForReadyRead(20'000))
                return false;
            ausgabe += schreiber.readAllStandardOutput();
        }
        return true;
    }
};

TEST_F(Abbruch, GetoeteterSchreiberHinterlaesstStetsEineVollstaendigeFassung)
{
    const quint32 saat = QRandomGenerator::global()->generate();
    SCOPED_TRACE(::testing::Message() << "Zufallssaat " << saat);
    QRandomGenerator zufall(saat);

    std::optional<qint64> imOrdner; // the number of the version on disk after the last kill
    qint64 naechsteNummer = 1;
    int mitTemporaerDatei = 0;

    for (int runde = 0; runde < anzahlAbbrueche; ++runde) {
        SCOPED_TRACE(::testing::Message() << "Runde " << runde << ", erste Nummer " << naechsteNummer);
        QProcess schreiber;
        starte(schreiber, naechsteNummer);
        if (HasFatalFailure())
            return;

        QByteArray ausgabe;
        // The first writer must complete a save, so that the document exists from then on; later
        // ones are killed from the moment they start their loop.
        const QByteArray marke = runde == 0 ? QByteArray("\n1\n") : QByteArray("los\n");
        ASSERT_TRUE(warteAuf(schreiber, ausgabe, marke))
            << "Der Schreiber meldet sich nicht: " << schreiber.readAllStandardError().constData();
        std::this_thread::sleep_for(std::chrono::microseconds(zufall.bounded(30'000)));
        schreiber.kill();
        ASSERT_TRUE(schreiber.waitForFinished(10'000));
        ASSERT_EQ(schreiber.exitStatus(), QProcess::CrashExit)
            << "Der Schreiber endete von selbst: " << schreiber.readAllStandardError().constData();
        ausgabe += schreiber.readAllStandardOutput();

        // Either the last reported save or the one it had begun; before any report, what was there.
        const std::optional<qint64> gemeldet = letzteGemeldete(ausgabe);
        const qint64 untere = gemeldet ? *gemeldet : imOrdner.value_or(naechsteNummer);
        const qint64 obere = gemeldet ? *gemeldet + 1 : naechsteNummer;

        const std::vector<Pruefprotokoll> alle = synchron(ProtokollRepository().alle());
        ASSERT_EQ(alle.size(), 1u) << "gemeldet bis " << gemeldet.value_or(0);
        const Pruefprotokoll &bericht = alle.front();
        EXPECT_EQ(bericht.id, dokumentId);
        bool zahl = false;
        const qint64 nummer = bericht.auftragsNr.toLongLong(&zahl);
        ASSERT_TRUE(zahl) << qPrintable(bericht.auftragsNr);
        if (nummer != untere) {
            ASSERT_EQ(nummer, obere) << "erwartet " << untere << " oder " << obere;
        }
        EXPECT_EQ(bericht.festgestellteMaengel, maengelText(nummer)) << "Inhalt von Fassung " << nummer << " gemischt";
        EXPECT_EQ(bericht.betreiberName, QStringLiteral("Möbelhaus Kranz GmbH"));

        const QStringList dateien = QDir(ablageOrdner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &datei : dateien) {
            EXPECT_TRUE(datei == dokumentId + QStringLiteral(".json") || datei == dokumentId + QStringLiteral(".json.tmp"))
                << "Fremde Datei im Ordner: " << qPrintable(datei);
        }
        if (dateien.contains(dokumentId + QStringLiteral(".json.tmp")))
            ++mitTemporaerDatei;

        imOrdner = nummer;
        // Above anything this writer may have put on disk, so that every version is told apart.
        naechsteNummer = obere + 1;
    }
    // Without a single kill inside a write the test would prove nothing.
    EXPECT_GT(mitTemporaerDatei, 0) << "Kein Abbruch traf einen laufenden Schreibvorgang.";
    RecordProperty("AbbruecheMitTemporaerDatei", mitTemporaerDatei);
}

// Looks for `pfad` as fast as it can, for at most two seconds.
void sobaldDa(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::access(name.constData(), F_OK) != 0 && std::chrono::steady_clock::now() < bis) {}
}

TEST_F(Abbruch, GetoeteterSchreiberHinterlaesstKeinenIndexDerVomLesenAbweicht)
{
    constexpr int runden = 60;
    const quint32 saat = QRandomGenerator::global()->generate();
    SCOPED_TRACE(::testing::Message() << "Zufallssaat " << saat);
    QRandomGenerator zufall(saat);

    // Other reports beside the one being saved: the index has entries worth trusting, and its
    // writing takes long enough for kills to land inside it.
    for (int i = 0; i < 150; ++i) {
        Pruefprotokoll anderer{.id = QStringLiteral("anderer_%1").arg(i),
                               .betreiberName = QStringLiteral("Betreiber %1").arg(i % 7)};
        anderer.geaendertAm = Zeitpunkt::lokal(2023, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
        synchron(ProtokollRepository().speichern(anderer));
    }
    const QString indexDatei = ListenIndex::dateiFuer(ablageOrdner());
    qint64 naechsteNummer = 1;
    int mitTemporaerIndex = 0;

    for (int runde = 0; runde < runden; ++runde) {
        SCOPED_TRACE(::testing::Message() << "Runde " << runde);
        // What the last kill left is overwritten by the next writing anyway; gone, it cannot be
        // counted twice or mistaken for this round's.
        QFile::remove(indexDatei + QStringLiteral(".tmp"));
        QProcess schreiber;
        starte(schreiber, naechsteNummer, {QStringLiteral("--liste")});
        if (HasFatalFailure())
            return;
        QByteArray ausgabe;
        // Killed only once its loop runs: a slow start under load must not use up the moment.
        const QByteArray ersteGemeldet = '\n' + QByteArray::number(naechsteNummer) + '\n';
        ASSERT_TRUE(warteAuf(schreiber, ausgabe, ersteGemeldet))
            << "Der Schreiber meldet sich nicht: " << schreiber.readAllStandardError().constData();
        // Every other kill at a random moment; the rest the moment the index's ".tmp" shows, which
        // a random moment seldom meets: its writing is a small part of a listing.
        if (runde % 2 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(zufall.bounded(60'000)));
        else
            sobaldDa(indexDatei + QStringLiteral(".tmp"));
        schreiber.kill();
        ASSERT_TRUE(schreiber.waitForFinished(10'000));
        ausgabe += schreiber.readAllStandardOutput();
        naechsteNummer = letzteGemeldete(ausgabe).value_or(naechsteNummer) + 2;
        if (QFile::exists(indexDatei + QStringLiteral(".tmp")))
            ++mitTemporaerIndex;

        // A kill may have left no index: then there is nothing to age.
        test::indexAltern(ablageOrdner());
        const std::vector<DokumentEintrag> referenz = test::jedeDateiGelesen();
        ASSERT_EQ(synchron(DokumentListe::eintraege()), referenz);
        // And once more from the index that listing wrote.
        ASSERT_TRUE(test::indexAltern(ablageOrdner()));
        ASSERT_EQ(synchron(DokumentListe::eintraege()), referenz);
    }
    EXPECT_GT(mitTemporaerIndex, 0) << "Kein Abbruch traf das Schreiben des Index.";
    RecordProperty("AbbruecheImIndex", mitTemporaerIndex);
}

} // namespace
} // namespace ostrel
