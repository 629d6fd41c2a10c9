#pragma once

// The command-line tool against the stand-in of the AI service.

#include "ai_server.h"
#include "core/ai_test_hilfe.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace ostrel::test {

// The one key the stand-in accepts in these tests.
inline const QByteArray kiTestSchluessel = "sk-ant-test-0000-schluessel";

// Folders of its own, no own key, the stand-in's address and key as installation settings, and
// waits shortened, so the tool's AI commands run for real against the stand-in.
class KiCliTestBasis : public ::testing::Test {
protected:
    KiCliTestBasis()
    {
        EXPECT_TRUE(server.starten());
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
        umgebung.setze("OSTREL_AI_KEY", kiTestSchluessel);
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.01");
    }

    // Creates a document with `ostrel neu` and yields its id.
    QString neu(const char *formular)
    {
        const Lauf a = ostrelLauf({QStringLiteral("neu"), QString::fromLatin1(formular)});
        EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
        return a.zeilen().value(0);
    }

    TestOrdner ordner;
    OhneEigenenSchluessel ohne;
    Umgebung umgebung;
    fake::AiServer server{kiTestSchluessel};
};

} // namespace ostrel::test
