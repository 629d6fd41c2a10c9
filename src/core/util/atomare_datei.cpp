#include "atomare_datei.h"

#include "util/systemgrund.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

QString systemFehler()
{
#ifdef Q_OS_WIN
    return QString::number(GetLastError());
#else
    return systemgrund::zuNummer(errno);
#endif
}

#ifndef Q_OS_WIN
// Without this the rename itself may be lost on a power cut even though the content was synced.
void ordnerSynchronisieren(const QString &pfad)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(pfad).absolutePath());
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

QString anzeigeName(const QFile &datei)
{
    return QDir::toNativeSeparators(datei.fileName());
}

DateiFehler schreibFehler(const QFile &datei)
{
    return DateiFehler(
        QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2").arg(anzeigeName(datei), systemgrund::zuDatei(datei)));
}

// Hands what Qt still buffers to the system, which keeps it for every reader from then on.
void leere(QFile &datei)
{
    if (!datei.flush())
        throw schreibFehler(datei);
}

} // namespace

void schreibeGanz(QFile &datei, QByteArrayView inhalt)
{
    // write may accept fewer bytes than offered: if it takes 4 of 10, the next round offers the
    // remaining 6 from offset 4. A result of 0 counts as an error, or the loop might never end.
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const qint64 n = datei.write(inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n <= 0)
            throw schreibFehler(datei);
        geschrieben += n;
    }
}

void bringeAufPlatte(QFile &datei)
{
    // The system can only sync what it has received, so Qt's buffer has to be emptied first.
    leere(datei);
#ifdef Q_OS_WIN
    const bool gesichert = ::_commit(datei.handle()) == 0;
#else
    const bool gesichert = ::fsync(datei.handle()) == 0;
#endif
    if (!gesichert)
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht sichern: %2").arg(anzeigeName(datei), systemFehler()));
}

void pruefeSchreibziel(const QString &pfad)
{
    // A rename over a link, a device or a pipe would put a plain file in its place: for `/dev/null`
    // written as root that breaks the system. Only new names and plain files are written.
    const QFileInfo ziel(pfad);
    if (ziel.isSymLink() || (ziel.exists() && !ziel.isFile()))
        throw DateiFehler(QStringLiteral("%1 ist keine gewöhnliche Datei und wird nicht überschrieben. "
                                         "Bitte einen neuen Dateinamen oder eine gewöhnliche Datei angeben.")
                              .arg(QDir::toNativeSeparators(pfad)));
}

void schreibeAtomar(const QString &pfad, QByteArrayView inhalt, Lesbarkeit lesbarkeit, Haltbarkeit haltbarkeit)
{
    pruefeSchreibziel(pfad);
    const QString temporaer = pfad + QStringLiteral(".tmp");
    // A ".tmp" left over by a crash, or planted as a link, is removed rather than opened: the new
    // one is created afresh, which never follows a link and starts with the permissions asked for.
    QFile::remove(temporaer);
    QFile datei(temporaer);
    constexpr QFile::Permissions nurBesitzer = QFile::ReadOwner | QFile::WriteOwner;
    const bool offen = lesbarkeit == Lesbarkeit::nurBesitzer ? datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, nurBesitzer)
                                                             : datei.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (!offen)
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2")
                              .arg(QDir::toNativeSeparators(temporaer), systemgrund::zuDatei(datei)));
    try {
        schreibeGanz(datei, inhalt);
        if (haltbarkeit == Haltbarkeit::zwischenspeicher) {
            leere(datei);
            datei.close();
            benenneUm(temporaer, pfad);
            return;
        }
        bringeAufPlatte(datei);
        datei.close();
        ersetzeAtomar(temporaer, pfad);
    } catch (const DateiFehler &) {
        // A full disk or a vanished folder leaves no half-written ".tmp" behind.
        datei.close();
        QFile::remove(temporaer);
        throw;
    }
}

void benenneUm(const QString &temporaer, const QString &pfad)
{
#ifdef Q_OS_WIN
    const bool umbenannt = MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(temporaer).utf16()),
                                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(pfad).utf16()),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool umbenannt = ::rename(QFile::encodeName(temporaer).constData(), QFile::encodeName(pfad).constData()) == 0;
#endif
    if (!umbenannt)
        throw DateiFehler(
            QStringLiteral("Die Datei %1 lässt sich nicht ersetzen: %2").arg(QDir::toNativeSeparators(pfad), systemFehler()));
}

void ersetzeAtomar(const QString &temporaer, const QString &pfad)
{
    benenneUm(temporaer, pfad);
#ifndef Q_OS_WIN
    ordnerSynchronisieren(pfad);
#endif
}

void sichereDateisystem(const QString &ordner)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool gesichert = fd >= 0 && ::syncfs(fd) == 0;
    // The error is read before close, which could overwrite errno.
    const QString fehler = gesichert ? QString() : systemFehler();
    if (fd >= 0)
        ::close(fd);
    if (!gesichert)
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht auf die Platte bringen: %2")
                              .arg(QDir::toNativeSeparators(ordner), fehler));
#else
    // Throws on every system but Linux, so callers there need bringeAufPlatte for each file
    // instead.
    throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich auf diesem System nicht auf einmal sichern.")
                          .arg(QDir::toNativeSeparators(ordner)));
#endif
}

QByteArray leseDatei(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht lesen: %2")
                              .arg(QDir::toNativeSeparators(pfad), systemgrund::zuDatei(datei)));
    return datei.readAll();
}

} // namespace ostrel
