#include "listen_index.h"

#include "data/dokument_ablage.h"
#include "platform/ordner.h"
#include "util/atomare_datei.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <QtConcurrent/QtConcurrentMap>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <algorithm>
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

std::optional<Inhalt> ladeIndex(const QString &datei, const QString &ordner)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped rather than copied: the page cache already holds it, and a copy of several megabytes
    // costs a page fault for every page it touches.
    if (const uchar *bytes = f.map(0, f.size()))
        return dekodieren(QByteArrayView(bytes, f.size()), ordner);
    return dekodieren(f.readAll(), ordner);
}

// Two listings in this process may finish at once, and both would write the same ".tmp". Between
// processes the checksum catches what one writer's rename can make of the other's half.
std::mutex &schreibSperre()
{
    static std::mutex sperre;
    return sperre;
}

void speichereIndex(const QString &datei, const Inhalt &inhalt)
{
    const QByteArray bytes = kodieren(inhalt);
    try {
        QDir().mkpath(QFileInfo(datei).absolutePath());
        const std::lock_guard sperre(schreibSperre());
        // Operators, sites and inspectors of customers: not for other users of a shared /tmp. Not
        // flushed to the disk: a power cut may leave it torn, which its checksum tells.
        schreibeAtomar(datei, bytes, Lesbarkeit::nurBesitzer, Haltbarkeit::zwischenspeicher);
    } catch (const std::exception &) {
        // Without a written index the next listing reads the files again; this one is complete.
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
        dateien.emplace_back(name, DateiStand{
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
        dateien.emplace_back(info.fileName(), DateiStand{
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
    return QDir(Ordner::temp()).filePath(QStringLiteral("ostrel-listen/%1.index").arg(QString::fromLatin1(schluessel.toHex().left(32))));
}

std::vector<DokumentEintrag> eintraege(const QString &ordner, EintragLeser lesen)
{
    const QString indexDatei = dateiFuer(ordner);
    const qint64 gesehenNs = jetztNs();
    const std::vector<std::pair<QString, DateiStand>> dateien = dokumentDateien(ordner);
    Inhalt alt = ladeIndex(indexDatei, ordner).value_or(Inhalt{});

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

    speichereIndex(indexDatei, neu);
    return std::move(neu.eintraege);
}

} // namespace ostrel::ListenIndex
