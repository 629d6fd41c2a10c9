/*
 * Holds the fixed check points of the report form as constant tables: function checks in titled
 * groups, safety checks as a plain list. Each table is a function-local static, built on the first
 * call and returned by const reference, so callers share one instance. The flat list of function
 * points is derived from the grouped table, so a point added to a group appears in both.
 */
#include "pruefprotokoll_katalog.h"

namespace ostrel::PruefprotokollKatalog {

const std::vector<Pruefgruppe> &funktionsGruppen()
{
    // The first text of a point is the key under which a record stores its tick, so changing one
    // would detach the ticks of records already saved. Number and label carry no such link.
    static const std::vector<Pruefgruppe> gruppen{
        {QStringLiteral("1. Türsystem"),
         {{QStringLiteral("f1_1"), QStringLiteral("1.1"), QStringLiteral("Sichtkontrolle")},
          {QStringLiteral("f1_2"), QStringLiteral("1.2"), QStringLiteral("Funktion")}}},
        {QStringLiteral("2. Mechanische Funktion"),
         {{QStringLiteral("f2_1"), QStringLiteral("2.1"), QStringLiteral("Befestigung")},
          {QStringLiteral("f2_2"), QStringLiteral("2.2"), QStringLiteral("Laufwagen")},
          {QStringLiteral("f2_3"), QStringLiteral("2.3"), QStringLiteral("Nothandbetätigung")},
          {QStringLiteral("f2_4"), QStringLiteral("2.4"), QStringLiteral("Bremswirkung, Nachlauf")}}},
        {QStringLiteral("3. Elektrische Funktion"),
         {{QStringLiteral("f3_1"), QStringLiteral("3.1"), QStringLiteral("Programmschalter")},
          {QStringLiteral("f3_2"), QStringLiteral("3.2"), QStringLiteral("Elektromagnetische Verriegelung")},
          {QStringLiteral("f3_3"), QStringLiteral("3.3"), QStringLiteral("Auslöseorgane")},
          {QStringLiteral("f3_4"), QStringLiteral("3.4"), QStringLiteral("Offenhaltezeit")},
          {QStringLiteral("f3_5"), QStringLiteral("3.5"), QStringLiteral("Reduzierte Öffnungsweite")},
          {QStringLiteral("f3_6"), QStringLiteral("3.6"), QStringLiteral("Bewegungsabläufe")},
          {QStringLiteral("f3_7"), QStringLiteral("3.7"), QStringLiteral("Sonderschaltung/ Typ")}}},
    };
    return gruppen;
}

const std::vector<Pruefpunkt> &sicherheitsPunkte()
{
    static const std::vector<Pruefpunkt> punkte{
        {QStringLiteral("s1"), QStringLiteral("1."), QStringLiteral("elektrische Anschlüsse")},
        {QStringLiteral("s2"), QStringLiteral("2."), QStringLiteral("Fluchtwegfunktion")},
        {QStringLiteral("s3"), QStringLiteral("3."), QStringLiteral("Not-Akku")},
        {QStringLiteral("s4"), QStringLiteral("4."), QStringLiteral("Mech. Kraftspeicher")},
        {QStringLiteral("s5"), QStringLiteral("5."), QStringLiteral("Notschalter")},
        {QStringLiteral("s6"), QStringLiteral("6."), QStringLiteral("Lichtschranken")},
        {QStringLiteral("s7"), QStringLiteral("7."), QStringLiteral("Lichtvorhänge")},
    };
    return punkte;
}

const std::vector<Pruefpunkt> &alleFunktionspunkte()
{
    // The lambda runs once and copies the points in group order: 2 + 4 + 7 gives 13 entries, f1_1
    // first and f3_7 last.
    static const std::vector<Pruefpunkt> punkte = [] {
        std::vector<Pruefpunkt> alle;
        for (const Pruefgruppe &gruppe : funktionsGruppen())
            alle.insert(alle.end(), gruppe.punkte.begin(), gruppe.punkte.end());
        return alle;
    }();
    return punkte;
}

} // namespace ostrel::PruefprotokollKatalog
