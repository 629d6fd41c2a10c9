// Saves one report over and over until it is killed, for the crash-safety test: every save has new
// content of a different size, and the number of each completed save goes to stdout at once. With
// "--liste" every save is followed by listings, each of which writes the listing index, so that a
// kill also lands inside the index's writing.
//
// Usage: ostrel_absturz_schreiber <first number> [--liste]
// The data folder comes from OSTREL_DOKUMENTE (and OSTREL_APPDATEN, OSTREL_TEMP).

#include "data/dokument_liste.h"
#include "data/protokoll_repository.h"
#include "util/synchron.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

// Keep in step with absturz_test.cpp: the test rebuilds the defects text from the number.
QString maengelText(qint64 nummer)
{
    return QStringLiteral("Mangel Nr. %1: Laufschiene prüfen.\n").arg(nummer).repeated(int(nummer * 7919 % 97) + 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool zahl = false;
    qint64 nummer = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong(&zahl) : 0;
    if (!zahl || nummer < 1) {
        std::fprintf(stderr, "Aufruf: ostrel_absturz_schreiber <erste Nummer> [--liste]\n");
        return 2;
    }
    constexpr int listenJeSpeichern = 8;
    const bool auchListen = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--liste");

    ostrel::Pruefprotokoll bericht{.id = QStringLiteral("absturzprobe")};
    bericht.betreiberName = QStringLiteral("Möbelhaus Kranz GmbH");
    bericht.erstelltAm = ostrel::Zeitpunkt::lokal(2024, 3, 14, 9, 0);
    ostrel::ProtokollRepository ablage;

    std::fputs("los\n", stdout);
    std::fflush(stdout);
    try {
        for (;; ++nummer) {
            bericht.auftragsNr = QString::number(nummer);
            bericht.festgestellteMaengel = maengelText(nummer);
            bericht.geaendertAm = ostrel::Zeitpunkt::jetzt();
            ostrel::synchron(ablage.speichern(bericht));
            // The report just saved is too fresh to be trusted, so every listing writes the index
            // anew: several of them make a kill inside that writing likely.
            for (int i = 0; auchListen && i < listenJeSpeichern; ++i)
                ostrel::synchron(ostrel::DokumentListe::eintraege());
            std::printf("%lld\n", static_cast<long long>(nummer));
            std::fflush(stdout);
        }
    } catch (const std::exception &fehler) {
        std::fprintf(stderr, "Speichern gescheitert: %s\n", fehler.what());
        return 1;
    }
}
