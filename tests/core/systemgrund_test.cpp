/*
 * Checks how system error numbers and the system's own error texts become German sentences, with a
 * numbered sentence for a code that has none and unrecognised text passed through unchanged.
 */
#include "qt_ausgabe.h"

#include "util/systemgrund.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace ostrel;

TEST(Systemgrund, EnglischeGruendeWerdenDeutschUnbekannteBleibenStehen)
{
    EXPECT_EQ(systemgrund::zuNummer(ENOSPC), QStringLiteral("Auf dem Datenträger ist kein Platz mehr."));
    // 4242 has no sentence of its own, so the number is put into the text.
    EXPECT_EQ(systemgrund::zuNummer(4242), QStringLiteral("Das System meldet den Fehler 4242."));
    // As Qt hands the system's wording on.
    EXPECT_EQ(systemgrund::zuText(QString::fromLocal8Bit(std::strerror(EACCES))),
              QStringLiteral("Die Berechtigung dafür fehlt."));
    EXPECT_EQ(systemgrund::zuText(QStringLiteral("Unknown error")), QStringLiteral("Das System nennt keinen Grund."));
    EXPECT_EQ(systemgrund::zuText(QStringLiteral("Ein eigener Satz.")), QStringLiteral("Ein eigener Satz."));
}
