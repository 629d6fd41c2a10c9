// The window tests run in a widget application, as the program does (its print dialog is a widget).
#include "fenster/oberflaeche.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Without a display (listing the tests, CI) the window draws off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OstrelPruefbuchTests"));
    ostrel::Oberflaeche::einrichten();
    return RUN_ALL_TESTS();
}
