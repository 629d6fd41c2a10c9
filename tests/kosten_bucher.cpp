// Books one AI reading into this device's cost ledger, again and again, for the test of bookings
// from two processes at once; prints "fertig" once all are booked.
//
// Usage: ostrel_kosten_bucher <number of bookings>
// The data folder comes from OSTREL_DOKUMENTE (and OSTREL_APPDATEN, OSTREL_TEMP).

#include "data/kostenbuch.h"
#include "util/synchron.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool zahl = false;
    const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&zahl) : 0;
    if (!zahl || anzahl < 1) {
        std::fprintf(stderr, "Aufruf: ostrel_kosten_bucher <Anzahl>\n");
        return 2;
    }
    ostrel::TokenVerbrauch verbrauch;
    verbrauch.inputTokens = 1000;
    verbrauch.outputTokens = 100;
    for (int i = 0; i < anzahl; ++i)
        ostrel::synchron(ostrel::Kostenbuch::buche(verbrauch));
    std::puts("fertig");
    return 0;
}
