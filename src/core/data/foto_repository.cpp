/*
 * Keeps a document's images as plain files, with the folder as the only record of a photo's state:
 * moving it from "offen" to "ausgewertet" is what marks it as done. Storing, listing and moving go
 * through ordner(), which checks the id and creates the folder. Image bytes are written on a
 * worker while the coroutine waits. Deleting an attachment builds its folder path itself and
 * creates nothing.
 */
#include "foto_repository.h"

#include "data/datenordner.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace ostrel {

namespace {

void entferne(const QString &pfad)
{
    if (QFileInfo::exists(pfad) && !QFile::remove(pfad))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(pfad)));
}

} // namespace

QCoro::Task<QString> FotoRepository::ordner(QString dokumentId, QString unterordner)
{
    // The check precedes any use of the id in a path; `unterordner` is not checked, as the callers
    // here pass fixed names.
    if (!istGueltigeId(dokumentId))
        throw UngueltigeIdFehler(dokumentId);
    const QString basis = co_await Datenordner::basisordner();
    const QString pfad = QDir(basis).filePath(QStringLiteral("fotos/%1/%2").arg(dokumentId, unterordner));
    // mkpath also succeeds when the folder exists, so a document without photos gets an empty
    // folder and offene() yields an empty list.
    if (!QDir().mkpath(pfad))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(pfad)));
    co_return pfad;
}

QCoro::Task<QString> FotoRepository::ablegen(QString dokumentId, QByteArray bytes)
{
    const QString offen = co_await ordner(dokumentId, QStringLiteral("offen"));
    // The milliseconds in the name are what offene() later sorts by.
    const QString pfad = QDir(offen).filePath(QStringLiteral("typenschild_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch()));
    auto schreiben = [pfad, bytes] { schreibeAtomar(pfad, bytes); };
    co_await aufWorker(std::move(schreiben));
    co_return pfad;
}

QCoro::Task<QStringList> FotoRepository::offene(QString dokumentId)
{
    const QString offen = co_await ordner(dokumentId, QStringLiteral("offen"));
    const QDir dir(offen);
    QStringList pfade;
    for (const QString &name : dir.entryList(QDir::Files, QDir::NoSort)) {
        const QString pfad = dir.filePath(name);
        if (pfad.toLower().endsWith(QLatin1String(".jpg")))
            pfade << pfad;
    }
    // Comparing names gives the order of time because the millisecond counts have equally many
    // digits: typenschild_1700000000000.jpg comes before typenschild_1700000000001.jpg.
    std::sort(pfade.begin(), pfade.end(),
              [](const QString &a, const QString &b) { return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0; });
    co_return pfade;
}

QCoro::Task<void> FotoRepository::erledigt(QString dokumentId, QString absoluterPfad)
{
    // A photo that is gone ends the call before ordner(), so neither is the id checked nor a
    // folder created.
    if (!QFileInfo::exists(absoluterPfad))
        co_return;
    const QString ausgewertet = co_await ordner(dokumentId, QStringLiteral("ausgewertet"));
    const QString ziel = QDir(ausgewertet).filePath(QFileInfo(absoluterPfad).fileName());
    std::error_code fehler;
    // The error_code overload does not throw, so a failure leaves here as DateiFehler like the
    // others. Unlike QFile::rename, it does not refuse a target that already exists.
    std::filesystem::rename(QFile::encodeName(absoluterPfad).toStdString(), QFile::encodeName(ziel).toStdString(), fehler);
    if (fehler)
        throw DateiFehler(QStringLiteral("Das Foto %1 lässt sich nicht verschieben: %2")
                              .arg(QDir::toNativeSeparators(absoluterPfad), QString::fromStdString(fehler.message())));
}

QCoro::Task<void> FotoRepository::verwerfen(QString absoluterPfad)
{
    entferne(absoluterPfad);
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<QString> FotoRepository::anlageSpeichern(QString dokumentId, QString name, QByteArray bytes)
{
    // The name becomes part of a file name and gets the same check as the document id, which
    // ordner() covers.
    if (!istGueltigeId(name))
        throw UngueltigeIdFehler(name);
    const QString anlagen = co_await ordner(dokumentId, QStringLiteral("anlagen"));
    const QString pfad = QDir(anlagen).filePath(name + QStringLiteral(".png"));
    auto schreiben = [pfad, bytes] { schreibeAtomar(pfad, bytes); };
    co_await aufWorker(std::move(schreiben));
    co_return QStringLiteral("fotos/%1/anlagen/%2.png").arg(dokumentId, name);
}

QCoro::Task<void> FotoRepository::anlageLoeschen(QString dokumentId, QString gespeicherterPfad)
{
    if (!istGueltigeId(dokumentId))
        throw UngueltigeIdFehler(dokumentId);
    const QString basis = co_await Datenordner::basisordner();
    // Resolving refuses links on the way, so a file found directly in the own folder is that file.
    const QString pfad = Datenordner::aufloesen(gespeicherterPfad);
    // Cleaned, because the comparison below is one of plain text. A path to "anlagen/x/b.png" has
    // the parent "anlagen/x", does not match and is left alone.
    const QString eigenerOrdner = QDir::cleanPath(QDir(basis).filePath(QStringLiteral("fotos/%1/anlagen").arg(dokumentId)));
    if (!pfad.isEmpty() && QFileInfo(pfad).path() == eigenerOrdner)
        entferne(pfad);
}

} // namespace ostrel
