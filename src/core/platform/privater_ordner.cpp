#include "privater_ordner.h"

#include "util/atomare_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel::PrivaterOrdner {

namespace {

QString nativ(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

QString ueberschrieben()
{
    const QString wert = qEnvironmentVariable("OSTREL_TEMP");
    return wert.isEmpty() ? QString() : QDir::cleanPath(QDir(wert).absolutePath());
}

// On Windows the platform's temporary folder already belongs to the user alone; on POSIX it is
// shared, and the user gets a private folder of its own in it, named after the user id so that
// two users never want the same name.
QString privaterTempOrdner()
{
    const QString system = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
#ifdef Q_OS_UNIX
    return system + QStringLiteral("/ostrel-%1").arg(::geteuid());
#else
    return system;
#endif
}

DateiFehler nichtPrivat(const QString &ordner, const QString &grund)
{
    return DateiFehler(
        QStringLiteral("Der Ordner %1 %2 und wird zum Schutz der Daten nicht verwendet.").arg(nativ(ordner), grund));
}

void mitEltern(const QString &basis)
{
    if (!QDir().mkpath(basis))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(nativ(basis)));
}

} // namespace

QString basis(Art art)
{
    if (const QString wert = ueberschrieben(); !wert.isEmpty())
        return wert;
    if (art == Art::kurzlebig)
        return privaterTempOrdner();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString pfad(Art art, const QString &name)
{
    return basis(art) + u'/' + name;
}

#ifdef Q_OS_UNIX
void pruefen(const QString &ordner)
{
    struct stat st {};
    // lstat: a link is refused as it stands, whatever it points to.
    if (::lstat(QFile::encodeName(ordner).constData(), &st) != 0)
        throw DateiFehler(QStringLiteral("Der Ordner %1 fehlt.").arg(nativ(ordner)));
    if (!S_ISDIR(st.st_mode))
        throw nichtPrivat(ordner, QStringLiteral("ist eine Verknüpfung oder Datei statt eines Ordners"));
    if (st.st_uid != ::geteuid())
        throw nichtPrivat(ordner, QStringLiteral("gehört einem anderen Benutzer"));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw nichtPrivat(ordner, QStringLiteral("ist auch für andere Benutzer zugänglich"));
}

void sichern(const QString &ordner)
{
    // mkdir fails on any name that is already there, a planted link included; what is there is
    // then judged by pruefen().
    const QByteArray name = QFile::encodeName(ordner);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(nativ(ordner)));
    // Earlier versions made their folders readable by others. One of ours that no one else could
    // ever write into holds only what we put there: it is closed rather than refused. Through the
    // opened folder itself, so that a name swapped in the meantime is never changed.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0
            && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ::fchmod(fd, 0700);
        ::close(fd);
    }
    pruefen(ordner);
}
#else
void pruefen(const QString &ordner)
{
    const QFileInfo info(ordner);
    if (info.isSymLink() || info.isJunction())
        throw nichtPrivat(ordner, QStringLiteral("ist eine Verknüpfung statt eines Ordners"));
    if (!info.isDir())
        throw DateiFehler(QStringLiteral("Der Ordner %1 fehlt.").arg(nativ(ordner)));
}

void sichern(const QString &ordner)
{
    if (!QFileInfo(ordner).exists() && !QDir().mkdir(ordner))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(nativ(ordner)));
    pruefen(ordner);
}
#endif

QString basisAnlegen(Art art)
{
    const QString wurzel = basis(art);
    if (!ueberschrieben().isEmpty() || art == Art::zwischenspeicher) {
        // Taken as it is: the user's own choice, or the per-user cache folder in the home folder.
        mitEltern(wurzel);
    } else {
#ifdef Q_OS_UNIX
        mitEltern(QFileInfo(wurzel).absolutePath());
        sichern(wurzel);
#else
        mitEltern(wurzel);
#endif
    }
    return wurzel;
}

QString anlegen(Art art, const QString &name)
{
    const QString ordner = basisAnlegen(art) + u'/' + name;
    sichern(ordner);
    return ordner;
}

} // namespace ostrel::PrivaterOrdner
