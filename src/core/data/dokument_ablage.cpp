/*
 * Resolves document folders, lists and parses their JSON files, and writes or deletes single
 * documents. Reading answers an unusable file with an empty result, whereas writing and deleting
 * throw. Writes go through the shared SchreibReihe; deletion works on the files directly.
 */
#include "dokument_ablage.h"

#include "data/datenordner.h"
#include "util/schreib_reihe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::dokument_ablage {

// The name is taken by value because the coroutine still needs it after the co_await, when a
// caller's temporary could be gone.
QCoro::Task<QString> ordner(QString name)
{
    const QString basis = co_await Datenordner::basisordner();
    const QString pfad = QDir(basis).filePath(name);
    if (!QDir().mkpath(pfad))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(pfad)));
    co_return pfad;
}

QThreadPool &lesePool()
{
    static QThreadPool pool;
    return pool;
}

QStringList dokumentDateien(const QString &ordner)
{
    QStringList dateien;
    const QDir dir(ordner);
    // The order is whatever the file system yields; leseAlle() sorts by change time afterwards.
    const QStringList namen = dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
    for (const QString &name : namen) {
        if (name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            dateien << dir.filePath(name);
    }
    return dateien;
}

std::optional<Json> leseObjekt(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    try {
        Json json = json::parse(bytes);
        // Valid JSON that is an array, a number or a string counts as unreadable too.
        if (!json.is_object())
            return std::nullopt;
        return json;
    } catch (const LeseFehler &) {
        return std::nullopt;
    }
}

QCoro::Task<void> speichere(QString ordner, QString id, Json json)
{
    // Checked before the id becomes part of a path.
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString ziel = QDir(ordner).filePath(id + QStringLiteral(".json"));
    const QByteArray text = json::dokumentText(json);
    co_await SchreibReihe::instanz().schreibe(ziel, text);
}

QCoro::Task<void> loesche(QString ordner, QString id)
{
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString datei = QDir(ordner).filePath(id + QStringLiteral(".json"));
    // A missing file is no error, so a repeated call still clears photos left behind. A file that
    // cannot be removed throws here, before its photos are touched.
    if (QFile::exists(datei) && !QFile::remove(datei))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(datei)));
    // Photos, attachments and the customer signature go with the document; what cannot be removed
    // stays behind without stopping the deletion.
    QDir fotos(QFileInfo(ordner).dir().filePath(QStringLiteral("fotos/") + id));
    // The photo folder lies beside the document folder: "protokolle" leads to "fotos/{id}" under
    // the same parent.
    if (fotos.exists())
        fotos.removeRecursively();
    co_return;
}

} // namespace ostrel::dokument_ablage
