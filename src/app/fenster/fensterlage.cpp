/*
 * Keeps the window's position and size as four numbers in a JSON file and reads them back at
 * request, yielding nothing when the file cannot be opened or the size is implausible.
 */
#include "fensterlage.h"

#include "platform/ordner.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

namespace ostrel::Fensterlage {

namespace {

QString datei()
{
    return QDir(Ordner::appDaten()).filePath(QStringLiteral("fenster.json"));
}

// A window remembered on a screen that is no longer attached would open out of sight.
bool sichtbar(const QRect &lage)
{
    // Any overlap with a screen's available area is enough; a window partly outside still counts
    // as visible.
    for (const QScreen *bildschirm : QGuiApplication::screens()) {
        if (bildschirm->availableGeometry().intersects(lage))
            return true;
    }
    return false;
}

} // namespace

std::optional<QRect> laden()
{
    QFile f(datei());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const QRect lage(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                     o.value(QStringLiteral("breite")).toInt(), o.value(QStringLiteral("hoehe")).toInt());
    // Missing or non-numeric values read as 0, so a damaged file fails the minimum size here and
    // needs no check of its own.
    if (lage.width() < 360 || lage.height() < 480 || lage.width() > 20000 || lage.height() > 20000)
        return std::nullopt;
    return lage;
}

void speichern(const QWindow &fenster)
{
    const QRect lage = fenster.geometry();
    // An out-of-sight rectangle leaves the previously stored one untouched. With no screens listed
    // there is nothing to judge by, and it is written anyway.
    if (!sichtbar(lage) && !QGuiApplication::screens().isEmpty())
        return;
    const QJsonObject o{{QStringLiteral("x"), lage.x()},
                        {QStringLiteral("y"), lage.y()},
                        {QStringLiteral("breite"), lage.width()},
                        {QStringLiteral("hoehe"), lage.height()}};
    try {
        QDir().mkpath(Ordner::appDaten());
        schreibeAtomar(datei(), QJsonDocument(o).toJson(QJsonDocument::Compact));
    } catch (const std::exception &) {}
}

} // namespace ostrel::Fensterlage
