#include "sync_dateien.h"

#include "data/datenordner.h"
#include "sync/sync_regeln.h"
#include "util/atomare_datei.h"
#include "util/systemgrund.h"
#include "util/worker.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <cerrno>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

// ---- catalogue -------------------------------------------------------------------------------

namespace ostrel {

namespace {

// A JSON number as a whole number of the catalogue, the fractional part dropped.
qint64 ganzeZahl(const Json &objekt, const char *schluessel)
{
    const auto it = objekt.find(schluessel);
    if (it == objekt.end())
        throw LeseFehler(std::string("Verzeichniseintrag ohne \"") + schluessel + "\"");
    // Unsigned first: the library counts unsigned numbers as integers too.
    if (it->is_number_unsigned()) {
        const quint64 wert = it->get<quint64>();
        if (wert > quint64(std::numeric_limits<qint64>::max()))
            throw LeseFehler(std::string("\"") + schluessel + "\" ist zu groß");
        return qint64(wert);
    }
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double wert = std::trunc(it->get<double>());
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!(wert >= -9223372036854775808.0 && wert < 9223372036854775808.0))
            throw LeseFehler(std::string("\"") + schluessel + "\" liegt außerhalb des Wertebereichs");
        return qint64(wert);
    }
    throw LeseFehler(std::string("\"") + schluessel + "\" ist keine Zahl");
}

} // namespace

Json SyncEintrag::toJson() const
{
    Json objekt = Json::object();
    objekt["pfad"] = json::von(pfad);
    objekt["groesse"] = groesse;
    objekt["geaendert"] = geaendert;
    return objekt;
}

SyncEintrag SyncEintrag::fromJson(const Json &objekt)
{
    if (!objekt.is_object())
        throw LeseFehler("Verzeichniseintrag ist kein Objekt");
    const auto pfad = objekt.find("pfad");
    if (pfad == objekt.end() || !pfad->is_string())
        throw LeseFehler("\"pfad\" ist kein Text");
    return SyncEintrag{json::text(*pfad), ganzeZahl(objekt, "groesse"), ganzeZahl(objekt, "geaendert")};
}

} // namespace ostrel

namespace ostrel::SyncDateien {

namespace {

bool wirdNieAngeboten(const QString &pfad)
{
    return pfad.endsWith(QLatin1String(".tmp")) || pfad.endsWith(QLatin1String(".lock"));
}

qint64 geaendertMs(const std::filesystem::path &pfad, qint64 &groesse)
{
#ifdef Q_OS_WIN
    const QFileInfo info(QString::fromStdWString(pfad.wstring()));
    groesse = info.size();
    return info.lastModified().toMSecsSinceEpoch();
#else
    struct stat status {};
    if (::lstat(pfad.c_str(), &status) != 0)
        throw std::filesystem::filesystem_error("stat", pfad, std::error_code(errno, std::generic_category()));
    groesse = qint64(status.st_size);
    // tv_nsec is never negative, so this rounds towards minus infinity also before 1970.
    return qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec / 1'000'000);
#endif
}

} // namespace

QCoro::Task<QString> geraeteName()
{
    const QString id = co_await Datenordner::geraeteId();
    co_return QSysInfo::machineHostName() + u'-' + id;
}

std::vector<SyncEintrag> verzeichnisVon(const QString &ordner)
{
    namespace fs = std::filesystem;
    std::vector<SyncEintrag> eintraege;
    const fs::path basis(QFile::encodeName(ordner).toStdString());
    try {
        // Neither links to folders nor links to files are followed: only what lies here counts.
        for (auto it = fs::recursive_directory_iterator(basis); it != fs::recursive_directory_iterator(); ++it) {
            // A file in a deeper folder could never travel; walking such a tree only costs time.
            if (it->is_directory() && it.depth() + 2 > SyncRegeln::maxTiefe)
                it.disable_recursion_pending();
            if (!it->is_regular_file(/*symlink_status*/) || it->is_symlink())
                continue;
            const QString voll = QFile::decodeName(QByteArray::fromStdString(it->path().string()));
            if (wirdNieAngeboten(voll))
                continue;
            SyncEintrag eintrag;
            eintrag.geaendert = geaendertMs(it->path(), eintrag.groesse);
            eintrag.pfad = QFile::decodeName(QByteArray::fromStdString(it->path().lexically_relative(basis).generic_string()));
            eintrag.pfad.replace(u'\\', u'/');
            // What the other side would refuse is not offered.
            if (SyncRegeln::pfadMangel(eintrag.pfad))
                continue;
            eintraege.push_back(std::move(eintrag));
        }
    } catch (const fs::filesystem_error &fehler) {
        throw DateiFehler(QStringLiteral("Der Datenordner lässt sich nicht vollständig lesen: %1")
                              .arg(systemgrund::zuNummer(fehler.code().value())));
    }
    std::sort(eintraege.begin(), eintraege.end(), [](const SyncEintrag &a, const SyncEintrag &b) { return a.pfad < b.pfad; });
    return eintraege;
}

QCoro::Task<std::vector<SyncEintrag>> verzeichnis()
{
    const QString ordner = co_await Datenordner::basisordner();
    auto arbeit = [ordner] { return verzeichnisVon(ordner); };
    co_return co_await aufWorker(std::move(arbeit));
}

QByteArray verzeichnisAlsJson(const std::vector<SyncEintrag> &eintraege)
{
    Json dateien = Json::array();
    for (const SyncEintrag &eintrag : eintraege)
        dateien.push_back(eintrag.toJson());
    Json objekt = Json::object();
    objekt["dateien"] = std::move(dateien);
    return QByteArray::fromStdString(objekt.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::vector<SyncEintrag> verzeichnisAusJson(QByteArrayView text)
{
    const Json wurzel = json::parse(text);
    if (!wurzel.is_object())
        throw LeseFehler("Das Verzeichnis ist kein JSON-Objekt");
    std::vector<SyncEintrag> eintraege;
    const auto dateien = wurzel.find("dateien");
    if (dateien == wurzel.end() || dateien->is_null())
        return eintraege;
    if (!dateien->is_array())
        throw LeseFehler("\"dateien\" ist keine Liste");
    // Deciding on "./a" and "a" as two files would fetch one file twice at once, into the same
    // temporary file; so every path is taken in its plain spelling and listed once.
    QSet<QString> gesehen;
    for (const Json &element : *dateien) {
        if (!element.is_object())
            continue;
        SyncEintrag eintrag = SyncEintrag::fromJson(element);
        std::optional<QString> pfad = SyncRegeln::normalerPfad(eintrag.pfad);
        if (!pfad || gesehen.contains(*pfad))
            continue;
        gesehen.insert(*pfad);
        eintrag.pfad = std::move(*pfad);
        eintraege.push_back(std::move(eintrag));
    }
    return eintraege;
}

std::optional<QString> lokaleDateiIn(const QString &ordner, const QString &pfad)
{
    if (pfad.isEmpty() || ordner.isEmpty() || SyncRegeln::pfadMangel(pfad))
        return std::nullopt;
    // A backslash separates names on Windows; treating it so everywhere keeps "..\\x" as outside
    // on every device, and the catalogue writes it as "/" anyway.
    QString relativ = pfad;
    relativ.replace(u'\\', u'/');
    const QString basis = QDir::cleanPath(ordner);
    const QString verbunden = QDir::isAbsolutePath(relativ) ? relativ : basis + u'/' + relativ;
    const QString sauber = QDir::cleanPath(verbunden);
    if (sauber.size() > basis.size() && sauber.startsWith(basis) && sauber[basis.size()] == u'/')
        return sauber;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> lokaleDatei(QString pfad)
{
    const QString ordner = co_await Datenordner::basisordner();
    co_return lokaleDateiIn(ordner, pfad);
}

namespace {

bool setzeZeitRoh(const QString &pfad, qint64 ms)
{
#ifdef Q_OS_WIN
    QFile datei(pfad);
    return datei.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
        && datei.setFileTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), QFileDevice::FileModificationTime);
#else
    // Rounded down to whole seconds so that the nanoseconds are never negative (Qt's own setter
    // fails on times before 1970 that are not whole seconds).
    qint64 sekunden = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        sekunden -= 1;
    }
    struct timespec zeiten[2];
    zeiten[0].tv_sec = 0;
    zeiten[0].tv_nsec = UTIME_OMIT;
    zeiten[1].tv_sec = time_t(sekunden);
    zeiten[1].tv_nsec = long(rest * 1'000'000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0) == 0;
#endif
}

std::optional<qint64> gelesenMs(const QString &pfad)
{
    try {
        qint64 groesse = 0;
#ifdef Q_OS_WIN
        const std::filesystem::path datei(pfad.toStdWString());
#else
        const std::filesystem::path datei(QFile::encodeName(pfad).toStdString());
#endif
        return geaendertMs(datei, groesse);
    } catch (const std::filesystem::filesystem_error &) {
        return std::nullopt;
    }
}

// Every file system of the platforms stores this range (FAT's is the narrowest).
constexpr qint64 sichererAnfangMs = 315'532'800'000; // 1980-01-01 00:00 UTC
constexpr qint64 sicheresEndeMs = 4'354'819'199'000; // 2107-12-31 23:59:59 UTC
// FAT stores two-second steps.
constexpr qint64 speicherSchrittMs = 2000;

} // namespace

bool setzeAenderungszeit(const QString &pfad, qint64 ms)
{
    if (!setzeZeitRoh(pfad, ms))
        return false;
    // A time the file system cannot hold comes back as another one, which the next run would
    // take for a change and transfer again, for ever. Such a time is clamped into the range every
    // file system holds; a clamped old time then counts as newer on this side and is not sent back.
    const std::optional<qint64> gelesen = gelesenMs(pfad);
    if (gelesen && std::abs(*gelesen - ms) < speicherSchrittMs)
        return true;
    return setzeZeitRoh(pfad, std::clamp(ms, sichererAnfangMs, sicheresEndeMs));
}

std::unique_ptr<QFile> oeffneTemporaer(const QString &ordner, const QString &ziel)
{
    const QString oben = QFileInfo(ziel).absolutePath();
    if (!QDir().mkpath(oben) || !bleibtImOrdner(ordner, ziel))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(oben)));
    if (QFileInfo(ziel).isDir())
        throw DateiFehler(QStringLiteral("%1 ist auf diesem Gerät ein Ordner.").arg(QDir::toNativeSeparators(ziel)));
    const QString temporaer = ziel + QStringLiteral(".tmp");
    QFile::remove(temporaer);
    // Unbuffered: a failing write reports its own system error at once.
    auto datei = std::make_unique<QFile>(temporaer);
    if (!datei->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht anlegen: %2")
                              .arg(QDir::toNativeSeparators(temporaer), SyncRegeln::systemFehler(errno)));
    return datei;
}

bool bleibtImOrdner(const QString &ordner, const QString &pfad)
{
    const QString kanonisch = QFileInfo(ordner).canonicalFilePath();
    if (kanonisch.isEmpty())
        return false;
    QString stufe = pfad;
    while (!QFileInfo(stufe).exists() && !QFileInfo(stufe).isSymLink()) {
        const QString oben = QFileInfo(stufe).absolutePath();
        if (oben == stufe || oben.isEmpty())
            return false;
        stufe = oben;
    }
    const QString echt = QFileInfo(stufe).canonicalFilePath();
    if (echt.isEmpty())
        return false; // a dangling link
    return echt == kanonisch || (echt.startsWith(kanonisch) && echt.size() > kanonisch.size() && echt[kanonisch.size()] == u'/');
}

QCoro::Task<QStringList> eigeneAdressen()
{
    QStringList adressen;
    const auto schnittstellen = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &schnittstelle : schnittstellen) {
        for (const QNetworkAddressEntry &eintrag : schnittstelle.addressEntries()) {
            const QHostAddress adresse = eintrag.ip();
            if (adresse.protocol() != QAbstractSocket::IPv4Protocol || adresse.isLoopback() || adresse.isLinkLocal())
                continue;
            adressen << adresse.toString();
        }
    }
    co_return adressen;
}

} // namespace ostrel::SyncDateien
