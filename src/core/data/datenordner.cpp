#include "datenordner.h"

#include "platform/ordner.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace ostrel::Datenordner {

namespace {

QString &gehaltenerOrdner()
{
    static QString ordner;
    return ordner;
}

QString &gehalteneId()
{
    static QString id;
    return id;
}

// Eight hex digits of four random bits each, 32 bits in all; bounded(16) yields 0 to 15 and so
// never picks the terminating null of the table.
QString neueGeraeteId()
{
    static constexpr char hex[] = "0123456789abcdef";
    QString id;
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(hex[QRandomGenerator::system()->bounded(16)]);
    return id;
}

QString leseOderZiehe()
{
    const QString ordner = Ordner::appDaten();
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        return QStringLiteral("temp");
    const QString datei = QDir(ordner).filePath(QStringLiteral("geraet_id"));
    // A file that exists but cannot be opened ends in "temp" and is not overwritten. One that is
    // empty or holds just white space falls through and gets a new id.
    if (QFileInfo::exists(datei)) {
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("temp");
        const QString vorhanden = QString::fromUtf8(f.readAll()).trimmed();
        if (!vorhanden.isEmpty())
            return vorhanden;
    }
    const QString id = neueGeraeteId();
    try {
        // The id is handed out only once it is on disk; otherwise the next run would draw a
        // different one.
        schreibeAtomar(datei, id.toUtf8());
    } catch (const DateiFehler &) {
        return QStringLiteral("temp");
    }
    return id;
}

// Drive-letter paths count as absolute on every platform: documents travel between Windows
// desktops and tablets.
bool istAbsolut(const QString &pfad)
{
    static const QRegularExpression laufwerk(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return pfad.startsWith(u'/') || pfad.startsWith(u'\\') || laufwerk.match(pfad).hasMatch();
}

// Stored paths come from other devices, and a link inside the data folder (planted by a peer or
// copied in) could lead anywhere: no step below the data folder may be one. What exists at the end
// must be a plain file, so that a pipe or a device never blocks or feeds a reader.
bool ohneVerknuepfung(const QString &pfad)
{
    const QString &basis = gehaltenerOrdner();
    const QStringList teile = pfad.mid(basis.size() + 1).split(u'/');
    QString stufe = basis;
    for (qsizetype i = 0; i < teile.size(); ++i) {
        stufe += u'/' + teile[i];
        const QFileInfo info(stufe);
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true;
        if (i + 1 == teile.size())
            return info.isFile();
        if (!info.isDir())
            return true; // nothing can lie below a file: callers find the path missing
    }
    return true;
}

// Joins names below the data folder; empty when the result would leave it.
QString unterDatenordner(const QStringList &namen)
{
    QStringList teile;
    for (const QString &name : namen) {
        if (!name.isEmpty())
            teile << name;
    }
    if (teile.isEmpty())
        return QString();
    const QString pfad = QDir::cleanPath(gehaltenerOrdner() + u'/' + teile.join(u'/'));
    return imDatenordner(pfad) && ohneVerknuepfung(pfad) ? pfad : QString();
}

} // namespace

QCoro::Task<QString> basisordner()
{
    QString &ordner = gehaltenerOrdner();
    if (ordner.isEmpty()) {
        const QString dokumente = Ordner::dokumente();
        if (dokumente.isEmpty())
            throw DateiFehler(QStringLiteral("Der Dokumente-Ordner dieses Geräts ist nicht zu finden."));
        const QString pfad = QDir::cleanPath(QDir(dokumente).absoluteFilePath(QLatin1String(ordnerName)));
        if (!QDir().mkpath(pfad))
            throw DateiFehler(QStringLiteral("Der Datenordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(pfad)));
        // Set only after mkpath succeeded, so a failed call leaves it empty and the next one tries
        // again.
        ordner = pfad;
    }
    // A copy: QCoro 0.8 moves from a non-const lvalue handed to co_return, which would empty the
    // kept folder.
    co_return QString(ordner);
}

QCoro::Task<QString> geraeteId()
{
    QString &id = gehalteneId();
    if (id.isEmpty())
        id = leseOderZiehe();
    co_return QString(id); // a copy, as above
}

QString gehaltenerBasisordner()
{
    return gehaltenerOrdner();
}

bool imDatenordner(const QString &pfad)
{
    const QString &basis = gehaltenerOrdner();
    if (basis.isEmpty())
        return false;
    const QString sauber = QDir::cleanPath(pfad);
    // The character after the prefix must be a slash: "/d/OstrelPruefbuch2/x" starts with
    // "/d/OstrelPruefbuch" but has a "2" there. The size comparison comes first because it keeps
    // that index in range.
    return sauber.size() > basis.size() && sauber.startsWith(basis) && sauber[basis.size()] == u'/';
}

QString aufloesen(const QString &gespeicherterPfad)
{
    if (gehaltenerOrdner().isEmpty() || gespeicherterPfad.isEmpty())
        return QString();
    if (!istAbsolut(gespeicherterPfad))
        return unterDatenordner(gespeicherterPfad.split(u'/'));

    if (imDatenordner(gespeicherterPfad) && QFileInfo::exists(gespeicherterPfad)) {
        const QString sauber = QDir::cleanPath(gespeicherterPfad);
        return ohneVerknuepfung(sauber) ? sauber : QString();
    }
    // Written on another device: re-root what follows its last "OstrelPruefbuch" here.
    static const QRegularExpression trenner(QStringLiteral("[\\\\/]"));
    const QStringList teile = gespeicherterPfad.split(trenner);
    const qsizetype letzter = teile.lastIndexOf(QLatin1String(ordnerName));
    if (letzter < 0)
        return QString();
    return unterDatenordner(teile.mid(letzter + 1));
}

void vergessen()
{
    gehaltenerOrdner().clear();
    gehalteneId().clear();
}

} // namespace ostrel::Datenordner
