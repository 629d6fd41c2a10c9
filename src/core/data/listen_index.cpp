#include "listen_index.h"

#include "data/dokument_ablage.h"
#include "platform/privater_ordner.h"
#include "util/atomare_datei.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <QtConcurrent/QtConcurrentMap>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace ostrel::ListenIndex {

namespace {

// FAT keeps modification times in steps of two seconds, and the kernel stamps files from a clock
// that runs in ticks: a file changed this close to the look at the folder may change again
// without a new stand.
constexpr qint64 unschaerfeNs = 2'000'000'000;

qint64 jetztNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

bool istDokumentName(const QString &name)
{
    return name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

const QString indexOrdnerName = QStringLiteral("ostrel-listen");

#ifdef Q_OS_UNIX
// Opened without following a link and without waiting for a writer: a FIFO or device planted at
// the name would otherwise block every listing. Only a plain file of our own counts.
bool oeffneEigeneDatei(QFile &f)
{
    const int fd = ::open(QFile::encodeName(f.fileName()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#else
bool oeffneEigeneDatei(QFile &f)
{
    const QFileInfo info(f.fileName());
    return info.isFile() && !info.isSymLink() && f.open(QIODevice::ReadOnly);
}
#endif

std::optional<Inhalt> ladeIndex(const QString &datei, const QString &ordner)
{
    QFile f(datei);
    if (!oeffneEigeneDatei(f))
        return std::nullopt;
    // Mapped rather than copied: the page cache already holds it, and a copy of several megabytes
    // costs a page fault for every page it touches.
    if (const uchar *bytes = f.map(0, f.size()))
        return dekodieren(QByteArrayView(bytes, f.size()), ordner);
    return dekodieren(f.readAll(), ordner);
}

// The ".tmp" beside the index, created afresh and exclusively, owner-only before the first byte:
// a name already there, left by a killed listing or planted as a link, is removed as a name and
// never written through.
bool oeffneNeu(QFile &f, const QString &name)
{
    for (int versuch = 0; versuch < 2; ++versuch) {
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                return true;
            ::close(fd);
            return false;
        }
        if (errno != EEXIST)
            return false;
#else
        f.setFileName(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
#endif
        QFile::remove(name);
    }
    return false;
}

// Two listings in this process may finish at once, and both would write the same ".tmp". Between
// processes the checksum catches what one writer's rename can make of the other's half.
std::mutex &schreibSperre()
{
    static std::mutex sperre;
    return sperre;
}

// Operators, sites and inspectors of customers: in the private folder and the owner's alone. Not
// flushed to the disk: a power cut may leave it torn, which its checksum tells.
void speichereIndex(const QString &datei, const Inhalt &inhalt)
{
    const QByteArray bytes = kodieren(inhalt);
    const std::lock_guard sperre(schreibSperre());
    const QString temporaer = datei + QStringLiteral(".tmp");
    QFile neu;
    try {
        if (!oeffneNeu(neu, temporaer))
            return;
        schreibeGanz(neu, bytes);
        neu.close();
        // The rename replaces whatever stands at the index's name, a link included.
        benenneUm(temporaer, datei);
    } catch (const std::exception &) {
        // Without a written index the next listing reads the files again; this one is complete.
        neu.close();
        QFile::remove(temporaer);
    }
}

// A folder of the index that someone else made, or made open to others, may hold anything they
// put there: it is neither read nor written, and every listing reads the files.
bool privaterIndexOrdner()
{
    try {
        PrivaterOrdner::anlegen(PrivaterOrdner::Art::zwischenspeicher, indexOrdnerName);
        return true;
    } catch (const DateiFehler &fehler) {
        qWarning("%s", qPrintable(fehler.meldung()));
        return false;
    }
}

// The index walks the files and its own places side by side, both in this order.
void nachNamen(std::vector<std::pair<QString, DateiStand>> &dateien)
{
    std::sort(dateien.begin(), dateien.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

bool vertraut(const DateiStand &stand, qint64 gesehenNs)
{
    return std::max(stand.geaendertNs, stand.statusNs) < gesehenNs - unschaerfeNs;
}

} // namespace

#ifdef Q_OS_LINUX
std::vector<std::pair<QString, DateiStand>> dokumentDateien(const QString &ordner)
{
    std::vector<std::pair<QString, DateiStand>> dateien;
    DIR *verzeichnis = ::opendir(QFile::encodeName(ordner).constData());
    if (!verzeichnis)
        return dateien;
    const int fd = ::dirfd(verzeichnis);
    while (const dirent *eintrag = ::readdir(verzeichnis)) {
        const QString name = QFile::decodeName(eintrag->d_name);
        if (!istDokumentName(name))
            continue;
        struct stat st {};
        // Links do not count, as in every other listing of the folder.
        if (::fstatat(fd, eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        dateien.emplace_back(name,
                             DateiStand{
                                 .kennung = quint64(st.st_ino),
                                 .groesse = qint64(st.st_size),
                                 .geaendertNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                                 .statusNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
                             });
    }
    ::closedir(verzeichnis);
    nachNamen(dateien);
    return dateien;
}
#else
std::vector<std::pair<QString, DateiStand>> dokumentDateien(const QString &ordner)
{
    std::vector<std::pair<QString, DateiStand>> dateien;
    const QDir dir(ordner);
    const QFileInfoList infos = dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        if (!istDokumentName(info.fileName()))
            continue;
        dateien.emplace_back(info.fileName(),
                             DateiStand{
                                 .groesse = info.size(),
                                 .geaendertNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000,
                                 .statusNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000,
                             });
    }
    nachNamen(dateien);
    return dateien;
}
#endif

QString dateiFuer(const QString &ordner)
{
    const QByteArray schluessel = QCryptographicHash::hash(QDir::cleanPath(ordner).toUtf8(), QCryptographicHash::Sha256);
    return PrivaterOrdner::pfad(PrivaterOrdner::Art::zwischenspeicher, indexOrdnerName)
        + QStringLiteral("/%1.index").arg(QString::fromLatin1(schluessel.toHex().left(32)));
}

std::vector<DokumentEintrag> eintraege(const QString &ordner, EintragLeser lesen)
{
    const QString indexDatei = dateiFuer(ordner);
    const bool indexOrdnerPrivat = privaterIndexOrdner();
    const qint64 gesehenNs = jetztNs();
    const std::vector<std::pair<QString, DateiStand>> dateien = dokumentDateien(ordner);
    Inhalt alt = indexOrdnerPrivat ? ladeIndex(indexDatei, ordner).value_or(Inhalt{}) : Inhalt{};

    // Both lists are ordered by name: one walk pairs each file with the index's place for it, if
    // the index knows it as it stands now.
    std::vector<std::optional<std::size_t>> bekannt(dateien.size());
    std::size_t getroffen = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < dateien.size(); ++i) {
        const auto &[name, stand] = dateien[i];
        while (k < alt.plaetze.size() && alt.plaetze[k].name < name)
            ++k;
        if (k < alt.plaetze.size() && alt.plaetze[k].name == name && alt.plaetze[k].stand == stand
            && vertraut(stand, alt.gesehenNs)) {
            bekannt[i] = k;
            ++getroffen;
        }
    }

    // The usual return to the list: nothing changed, and the index stays as it is.
    if (getroffen == dateien.size() && getroffen == alt.plaetze.size())
        return std::move(alt.eintraege);

    std::vector<std::size_t> zuLesen;
    for (std::size_t i = 0; i < dateien.size(); ++i) {
        if (!bekannt[i])
            zuLesen.push_back(i);
    }
    std::vector<std::optional<DokumentEintrag>> gelesen(zuLesen.size());
    const QDir dir(ordner);
    QtConcurrent::blockingMap(&dokument_ablage::lesePool(), gelesen, [&](std::optional<DokumentEintrag> &eintrag) {
        const std::size_t i = zuLesen[std::size_t(&eintrag - gelesen.data())];
        eintrag = lesen(dir.filePath(dateien[i].first));
    });

    Inhalt neu{.ordner = ordner, .gesehenNs = gesehenNs, .plaetze = {}, .eintraege = {}};
    neu.plaetze.reserve(dateien.size());
    neu.eintraege.reserve(dateien.size());
    auto naechstesGelesen = gelesen.begin();
    for (std::size_t i = 0; i < dateien.size(); ++i) {
        std::optional<DokumentEintrag> eintrag;
        if (bekannt[i]) {
            const std::optional<std::size_t> stelle = alt.plaetze[*bekannt[i]].eintrag;
            if (stelle)
                eintrag = std::move(alt.eintraege[*stelle]);
        } else {
            eintrag = std::move(*naechstesGelesen++);
        }
        Platz platz{.name = dateien[i].first, .stand = dateien[i].second, .eintrag = std::nullopt};
        if (eintrag) {
            platz.eintrag = neu.eintraege.size();
            neu.eintraege.push_back(std::move(*eintrag));
        }
        neu.plaetze.push_back(std::move(platz));
    }
    alt = Inhalt{};

    if (indexOrdnerPrivat)
        speichereIndex(indexDatei, neu);
    return std::move(neu.eintraege);
}

} // namespace ostrel::ListenIndex
