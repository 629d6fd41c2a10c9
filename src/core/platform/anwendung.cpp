/*
 * Sets the names and version held by QCoreApplication; QStandardPaths builds the application's
 * data path from these names.
 */
#include "anwendung.h"

#include <QCoreApplication>

namespace ostrel::Anwendung {

void benennen()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QCoreApplication::setApplicationName(QStringLiteral("OstrelPruefbuch"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version));
}

} // namespace ostrel::Anwendung
