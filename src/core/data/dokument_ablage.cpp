#include "dokument_ablage.h"

#include "data/datenordner.h"
#include "domain/dokument_grenzen.h"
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

namespace {

// The file's bytes, at most one past the document limit: a file that grows while it is read, or
// claims a wrong size, is still not read whole.
std::optional<QByteArray> leseBegrenzt(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    dokument_grenzen::pruefeDateiGroesse(f.size());
    QByteArray bytes = f.read(dokument_grenzen::hoechsteDateiGroesse + 1);
    dokument_grenzen::pruefeDateiGroesse(bytes.size());
    return bytes;
}

std::optional<Json> alsObjekt(const QByteArray &bytes)
{
    try {
        Json json = json::parse(bytes);
        if (!json.is_object())
            return std::nullopt;
        return json;
    } catch (const LeseFehler &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Json> leseObjekt(const QString &datei)
{
    try {
        const std::optional<QByteArray> bytes = leseBegrenzt(datei);
        return bytes ? alsObjekt(*bytes) : std::nullopt;
    } catch (const dokument_grenzen::ZuGross &) {
        return std::nullopt;
    }
}

std::optional<Json> leseDokument(const QString &datei)
{
    // Only plain files: a planted FIFO or device would block or never end, and the listing does
    // not take links either.
    const QFileInfo info(datei);
    if (info.isSymLink() || !info.isFile())
        return std::nullopt;
    const std::optional<QByteArray> bytes = leseBegrenzt(datei);
    if (!bytes)
        return std::nullopt;
    return alsObjekt(*bytes);
}

QCoro::Task<void> speichere(QString ordner, QString id, Json json)
{
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString ziel = QDir(ordner).filePath(id + QStringLiteral(".json"));
    // What could not be read back is not written: the document would no longer open.
    dokument_grenzen::pruefeInhalt(json);
    const QByteArray text = json::dokumentText(json);
    dokument_grenzen::pruefeDateiGroesse(text.size());
    co_await SchreibReihe::instanz().schreibe(ziel, text);
}

QCoro::Task<void> loesche(QString ordner, QString id)
{
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString datei = QDir(ordner).filePath(id + QStringLiteral(".json"));
    if (QFile::exists(datei) && !QFile::remove(datei))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(datei)));
    // Photos, attachments and the customer signature go with the document; what cannot be removed
    // stays behind without stopping the deletion. The photo folder may be a link (from a copied
    // folder or a peer): the link goes, never what it points to. A linked "fotos" belongs to
    // every document and is left alone. Below a real folder, removeRecursively removes links
    // themselves and does not descend into them.
    const QString fotosOrdner = QFileInfo(ordner).dir().filePath(QStringLiteral("fotos"));
    if (QFileInfo(fotosOrdner).isSymLink())
        co_return;
    const QString eigene = QDir(fotosOrdner).filePath(id);
    const QFileInfo info(eigene);
    if (info.isSymLink())
        QFile::remove(eigene);
    else if (info.isDir())
        QDir(eigene).removeRecursively();
    co_return;
}

} // namespace ostrel::dokument_ablage
