#include "util/dateiname.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(Dateiname, UmlauteAusgeschriebenDannFremdeZeichenAlsEinUnterstrich)
{
    const std::pair<const char *, const char *> faelle[] = {
        {"Pruefbuch_Bäckerei_Görlitz_2025-03-05", "Pruefbuch_Baeckerei_Goerlitz_2025-03-05"},
        {"Ärger Öfen Übel", "Aerger_Oefen_Uebel"},
        {"Straße Fuß ẞ", "Strasse_Fuss_SS"},
        // The written-out umlaut is letters, so it never merges with a neighbouring run.
        {"Tor 3 · Müller", "Tor_3_Mueller"},
        {"Pruefprotokoll_Tor 3 · ST 50_Stadtwerke", "Pruefprotokoll_Tor_3_ST_50_Stadtwerke"},
        {"a..b--c__d", "a..b--c__d"},
        {"Halle/2\\Süd:é", "Halle_2_Sued_"},
        {"", ""},
    };
    for (const auto &[roh, erwartet] : faelle)
        EXPECT_EQ(dateinamensSicher(QString::fromUtf8(roh)), QString::fromUtf8(erwartet)) << roh;
}

TEST(Dateiname, UmlauteAusschreibenLaesstAlleAnderenZeichen)
{
    EXPECT_EQ(umlauteAusschreiben(QStringLiteral("Größe 1 · é/ñ")), QStringLiteral("Groesse 1 · é/ñ"));
}

} // namespace
} // namespace ostrel
