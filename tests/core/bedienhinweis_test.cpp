/*
 * Pins the exact German texts that depend on the operating system or on a count. The system is
 * passed in as a value, so the wording for Windows, macOS and other systems is checked on
 * whichever platform runs the test.
 */
#include "platform/betriebssystem.h"
#include "util/anzahl_text.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(Bedienhinweis, NenntNurDieWegeDesSystems)
{
    struct Fall {
        Betriebssystem system;
        QString diktieren;
        QString ordnerZeigen;
    };
    // An empty text means that there is no dictation hint for that system. QString() compares
    // equal to any empty string, so null and empty are not told apart.
    const Fall faelle[] = {
        {Betriebssystem::windows, QStringLiteral("Diktieren: Windows-Taste + H"), QStringLiteral("Im Explorer zeigen")},
        {Betriebssystem::macos, QString(), QStringLiteral("Im Finder zeigen")},
        {Betriebssystem::andere, QString(), QStringLiteral("Im Dateimanager zeigen")},
    };
    for (const Fall &fall : faelle) {
        EXPECT_EQ(Bedienhinweis::diktieren(fall.system), fall.diktieren) << int(fall.system);
        EXPECT_EQ(Bedienhinweis::ordnerZeigen(fall.system), fall.ordnerZeigen) << int(fall.system);
    }
#if defined(Q_OS_LINUX)
    EXPECT_EQ(hiesigesBetriebssystem(), Betriebssystem::andere);
#endif
}

TEST(AnzahlText, EinzahlNurFuerGenauEins)
{
    const QString einzahl = QStringLiteral("%1 automatisch gelesene Angabe ist noch nicht kontrolliert.");
    const QString mehrzahl = QStringLiteral("%1 automatisch gelesene Angaben sind noch nicht kontrolliert.");
    EXPECT_EQ(mitAnzahl(1, einzahl, mehrzahl), QStringLiteral("1 automatisch gelesene Angabe ist noch nicht kontrolliert."));
    EXPECT_EQ(mitAnzahl(0, einzahl, mehrzahl), QStringLiteral("0 automatisch gelesene Angaben sind noch nicht kontrolliert."));
    EXPECT_EQ(mitAnzahl(2, einzahl, mehrzahl), QStringLiteral("2 automatisch gelesene Angaben sind noch nicht kontrolliert."));
    // 11 ends in the digit 1 but still takes the plural: the whole number counts, not its last
    // digit.
    EXPECT_EQ(mitAnzahl(11, einzahl, mehrzahl), QStringLiteral("11 automatisch gelesene Angaben sind noch nicht kontrolliert."));
}

} // namespace
} // namespace ostrel
