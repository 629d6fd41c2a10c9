/*
 * Resolves each folder from its override variable or else from Qt's standard locations; it creates
 * and checks nothing on disk.
 */
#include "ordner.h"

#include <QDir>
#include <QStandardPaths>

namespace ostrel::Ordner {

namespace {

QString ueberschrieben(const char *variable)
{
    const QString wert = qEnvironmentVariable(variable);
    // An empty variable counts as not set. A relative path is resolved against the current
    // directory: "a/../b" in /home becomes /home/b.
    return wert.isEmpty() ? QString() : QDir::cleanPath(QDir(wert).absolutePath());
}

QString ordner(const char *variable, QStandardPaths::StandardLocation ort)
{
    const QString wert = ueberschrieben(variable);
    return wert.isEmpty() ? QStandardPaths::writableLocation(ort) : wert;
}

} // namespace

QString dokumente()
{
    return ordner("OSTREL_DOKUMENTE", QStandardPaths::DocumentsLocation);
}
QString appDaten()
{
    return ordner("OSTREL_APPDATEN", QStandardPaths::AppDataLocation);
}
bool appDatenUeberschrieben()
{
    // Same test as in appDaten(), so the two agree.
    return !ueberschrieben("OSTREL_APPDATEN").isEmpty();
}
QString temp()
{
    return ordner("OSTREL_TEMP", QStandardPaths::TempLocation);
}

} // namespace ostrel::Ordner
