/*
 * Packs the data folder into a ZIP file by letting libzip pull every source file and push the
 * archive through two callbacks, so no file is held in memory whole. erstellen finds the folders
 * and hands packen to a worker; packen lists the files, has schreibeArchiv fill "<ziel>.tmp" and
 * renames it last. The callbacks return only -1 to libzip and leave the readable reason in their
 * Eintrag or ArchivDatei, where schreibeArchiv looks for it after a failed close. Those objects
 * are passed as raw pointers and must therefore outlive the Archiv.
 */
#include "backup_service.h"

#include "data/datenordner.h"
#include "util/atomare_datei.h"
#include "util/systemgrund.h"
#include "util/worker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <deque>

namespace ostrel {

namespace {

constexpr auto sicherungsOrdnerName = "OstrelPruefbuch-Sicherungen";
// Regular file, owner read and write, others read.
constexpr zip_uint32_t eintragsModus = 0100644u;
constexpr zip_uint32_t deflateStufe = 6;
// Each retry follows a file that vanished while the archive was written; past this many the
// folder is changing too fast to take a consistent backup.
constexpr int maximaleVersuche = 8;

QString nativ(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// Photos are compressed already; deflating them again costs time and saves nothing.
bool istKomprimiertesBild(const QString &name)
{
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// One file of the data folder, read by libzip through `eintragLesen` while it writes the entry.
struct Eintrag {
    QString relativ;
    QString pfad;
    int nummer = 0;
    int anzahl = 0;
    const BackupService::VorJederDatei *vorJederDatei = nullptr;
    QFile datei;
    zip_error_t fehler;
    QString meldung;
    // Set by the callback when the file is gone; schreibeArchiv then drops the entry, and
    // `entfernt` records that, so it is not deleted a second time on a later attempt.
    bool verschwunden = false;
    bool entfernt = false;
    zip_int64_t index = -1;

    Eintrag() { zip_error_init(&fehler); }
    ~Eintrag() { zip_error_fini(&fehler); }
    Eintrag(const Eintrag &) = delete;
    Eintrag &operator=(const Eintrag &) = delete;

    // A zip_error_t carries just two codes, so the text with the path is kept beside it for
    // schreibeArchiv. The -1 is what libzip expects from a failed source command.
    zip_int64_t scheitern(int zipFehler, int systemFehler, QString text)
    {
        zip_error_set(&fehler, zipFehler, systemFehler);
        meldung = std::move(text);
        return -1;
    }

    zip_int64_t nichtLesbar(const QString &grund)
    {
        return scheitern(ZIP_ER_READ, EIO, QStringLiteral("Die Datei %1 lässt sich nicht lesen: %2").arg(nativ(pfad), grund));
    }

    zip_int64_t weg()
    {
        verschwunden = true;
        return scheitern(ZIP_ER_READ, ENOENT, QStringLiteral("Die Datei %1 ist verschwunden.").arg(nativ(pfad)));
    }
};

// libzip calls this with one command at a time, mostly from within zip_close. A failed command
// stores its error in the entry first, because libzip then fetches it through ZIP_SOURCE_ERROR.
zip_int64_t eintragLesen(void *kontext, void *daten, zip_uint64_t laenge, zip_source_cmd_t befehl)
{
    auto &e = *static_cast<Eintrag *>(kontext);
    switch (befehl) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_STAT: {
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, daten, laenge, &e.fehler);
        if (!st)
            return -1;
        const QFileInfo info(e.pfad);
        if (!info.exists())
            return e.weg();
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(std::max<qint64>(info.size(), 0));
        st->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        // Runs before the file is opened, so a file that disappears during the call still counts
        // as vanished. When the archive is written again, it is called again for the same files
        // with unchanged numbers.
        if (e.vorJederDatei && *e.vorJederDatei)
            (*e.vorJederDatei)(e.relativ, e.nummer, e.anzahl);
        e.datei.setFileName(e.pfad);
        if (!e.datei.open(QIODevice::ReadOnly)) {
            // Tells a vanished file, which is left out, from one that exists but cannot be opened,
            // which ends the backup.
            if (!QFileInfo::exists(e.pfad))
                return e.weg();
            return e.nichtLesbar(systemgrund::zuDatei(e.datei));
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // At most 1 GiB per call, which keeps the unsigned length within qint64. A short read is
        // fine, as libzip asks again until it gets 0 at the end of the file.
        const qint64 n = e.datei.read(static_cast<char *>(daten), qint64(std::min<zip_uint64_t>(laenge, 1u << 30)));
        if (n < 0)
            return e.nichtLesbar(systemgrund::zuDatei(e.datei));
        return n;
    }
    case ZIP_SOURCE_CLOSE: e.datei.close(); return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&e.fehler, daten, laenge);
    // Nothing to release: the entry belongs to the deque in packen.
    case ZIP_SOURCE_FREE: return 0;
    default: zip_error_set(&e.fehler, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The archive itself: libzip writes it through this source straight into "<ziel>.tmp".
struct ArchivDatei {
    QString pfad;
    QFile datei;
    zip_error_t fehler;
    QString meldung;
    bool entfernt = false; // libzip had nothing to write

    explicit ArchivDatei(QString temporaer) : pfad(std::move(temporaer)) { zip_error_init(&fehler); }
    ~ArchivDatei() { zip_error_fini(&fehler); }

    zip_int64_t nichtSchreibbar(const QString &grund)
    {
        return gescheitert(QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2").arg(nativ(pfad), grund));
    }
    zip_int64_t gescheitert(const QString &ganzeMeldung)
    {
        zip_error_set(&fehler, ZIP_ER_WRITE, EIO);
        meldung = ganzeMeldung;
        return -1;
    }
};

zip_int64_t archivSchreiben(void *kontext, void *daten, zip_uint64_t laenge, zip_source_cmd_t befehl)
{
    auto &a = *static_cast<ArchivDatei *>(kontext);
    switch (befehl) {
    case ZIP_SOURCE_SUPPORTS:
        // Open, read, close, seek and tell are announced although the switch has no case for them,
        // because libzip accepts a source as a writable archive only if it is seekable too. A call
        // to one of them would end in the default branch as not supported.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
        // Always a new archive: libzip takes "no such file" as the signal to start from nothing.
        zip_error_set(&a.fehler, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
        // Runs anew for each attempt; Truncate makes sure that nothing of an earlier one remains
        // in the file.
        a.datei.setFileName(a.pfad);
        if (!a.datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return a.nichtSchreibbar(systemgrund::zuDatei(a.datei));
        return 0;
    case ZIP_SOURCE_WRITE: {
        const qint64 n = a.datei.write(static_cast<const char *>(daten), qint64(laenge));
        if (n != qint64(laenge))
            return a.nichtSchreibbar(systemgrund::zuDatei(a.datei));
        return n;
    }
    // libzip jumps back to complete an entry's header once its data is written. With SEEK_CUR at
    // position 100 and offset -30 the new position is 70; with SEEK_SET the base stays 0.
    case ZIP_SOURCE_SEEK_WRITE: {
        auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, daten, laenge, &a.fehler);
        if (!args)
            return -1;
        qint64 basis = 0;
        if (args->whence == SEEK_CUR)
            basis = a.datei.pos();
        else if (args->whence == SEEK_END)
            basis = a.datei.size();
        const qint64 neu = basis + args->offset;
        if (neu < 0 || !a.datei.seek(neu))
            return a.nichtSchreibbar(systemgrund::zuDatei(a.datei));
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return a.datei.pos();
    // The data must be on the disk before packen renames the file. DateiFehler becomes an error
    // code here, since an exception must not travel through libzip's C code.
    case ZIP_SOURCE_COMMIT_WRITE: try { bringeAufPlatte(a.datei);
        } catch (const DateiFehler &e) {
            return a.gescheitert(e.meldung());
        }
        a.datei.close();
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        a.datei.close();
        QFile::remove(a.pfad);
        return 0;
    case ZIP_SOURCE_REMOVE:
        a.datei.close();
        QFile::remove(a.pfad);
        a.entfernt = true;
        return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&a.fehler, daten, laenge);
    case ZIP_SOURCE_FREE: return 0;
    default: zip_error_set(&a.fehler, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// Every regular file below the folder, links not followed, ".tmp" files left out; sorted so the
// archive lists the folder in a stable order.
QStringList dateienIn(const QString &datenordner)
{
    QStringList relativ;
    const QDir basis(datenordner);
    // Hidden files are part of the backup. Folders are not listed themselves, so one without files
    // does not appear in the archive.
    QDirIterator it(datenordner, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || info.isSymLink() || info.filePath().endsWith(QLatin1String(".tmp")))
            continue;
        relativ << basis.relativeFilePath(info.filePath()).replace(u'\\', u'/');
    }
    std::sort(relativ.begin(), relativ.end());
    return relativ;
}

// The ZIP form of an archive without entries: the end record alone. libzip writes no archive at
// all for nothing, but an empty data folder still gets a backup that every tool opens.
// libzip's reason in German: its own kind of failure, and the system's where it names one.
QString zipGrund(const zip_error_t *fehler)
{
    auto *f = const_cast<zip_error_t *>(fehler); // libzip's accessors take no const
    QString grund;
    switch (zip_error_code_zip(f)) {
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN: grund = QStringLiteral("Das Archiv lässt sich nicht schreiben."); break;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
    case ZIP_ER_SEEK: grund = QStringLiteral("Eine Datei lässt sich nicht lesen."); break;
    case ZIP_ER_MEMORY: grund = QStringLiteral("Der Arbeitsspeicher reicht nicht aus."); break;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ZLIB: grund = QStringLiteral("Das Packen der Daten ist gescheitert."); break;
    default: grund = QStringLiteral("Das Archiv meldet den Fehler %1.").arg(zip_error_code_zip(f)); break;
    }
    // The second code is an errno only for the type ZIP_ET_SYS; for zlib failures it is a zlib
    // code, which zuNummer must not be given.
    if (zip_error_system_type(f) == ZIP_ET_SYS && zip_error_code_system(f) != 0)
        grund += u' ' + systemgrund::zuNummer(zip_error_code_system(f));
    return grund;
}

void schreibeLeeresArchiv(const QString &temporaer)
{
    // Four bytes are given and C++ sets the other 18 to zero, which in this record means no
    // entries and no comment.
    static const char endeSatz[22] = {'P', 'K', 5, 6};
    QFile datei(temporaer);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DateiFehler(
            QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2").arg(nativ(temporaer), systemgrund::zuDatei(datei)));
    schreibeGanz(datei, QByteArrayView(endeSatz, sizeof endeSatz));
    bringeAufPlatte(datei);
}

// Owns the open libzip archive. Creating it and adding entries throws DateiFehler, while
// schliessen reports failure by its result so that schreibeArchiv can try again.
class Archiv {
public:
    explicit Archiv(ArchivDatei &datei)
    {
        zip_error_t fehler;
        zip_error_init(&fehler);
        zip_source_t *quelle = zip_source_function_create(archivSchreiben, &datei, &fehler);
        if (quelle)
            m_zip = zip_open_from_source(quelle, ZIP_CREATE | ZIP_TRUNCATE, &fehler);
        // The destructor does not run when a constructor throws, so everything is released by
        // hand. libzip takes over the source only when opening succeeds, and the text must be made
        // before the error is released.
        if (!m_zip) {
            if (quelle)
                zip_source_free(quelle);
            const QString text = zipGrund(&fehler);
            zip_error_fini(&fehler);
            throw DateiFehler(QStringLiteral("Die Sicherung lässt sich nicht anlegen: %1").arg(text));
        }
        zip_error_fini(&fehler);
    }
    ~Archiv()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archiv(const Archiv &) = delete;
    Archiv &operator=(const Archiv &) = delete;

    void hinzufuegen(Eintrag &e)
    {
        zip_source_t *quelle = zip_source_function(m_zip, eintragLesen, &e);
        if (!quelle)
            scheitern();
        e.index = zip_file_add(m_zip, e.relativ.toUtf8().constData(), quelle, ZIP_FL_ENC_UTF_8);
        if (e.index < 0) {
            // The archive owns the source only after a successful add; until then it must be freed
            // here.
            zip_source_free(quelle);
            scheitern();
        }
        const bool gespeichert = istKomprimiertesBild(e.relativ);
        // From here on the source belongs to the archive and must not be freed on failure. The
        // Unix mode goes into the upper 16 bits of the attributes: 0100644 is 0x81A4 and becomes
        // 0x81A40000.
        if (zip_set_file_compression(m_zip, zip_uint64_t(e.index), gespeichert ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     gespeichert ? 0 : deflateStufe)
                < 0
            || zip_file_set_external_attributes(m_zip, zip_uint64_t(e.index), 0, ZIP_OPSYS_UNIX, eintragsModus << 16) < 0)
            scheitern();
    }

    void entfernen(Eintrag &e)
    {
        // Deleting does not shift the other entries, so their stored indexes stay valid for
        // further attempts.
        if (zip_delete(m_zip, zip_uint64_t(e.index)) < 0)
            scheitern();
        e.entfernt = true;
    }

    // Writes everything; false when libzip stopped, with the archive still open for a retry.
    bool schliessen()
    {
        if (zip_close(m_zip) == 0) {
            // A successful zip_close has freed the archive; without the reset the destructor would
            // discard it again.
            m_zip = nullptr;
            return true;
        }
        return false;
    }

    QString fehlerText() { return zipGrund(zip_get_error(m_zip)); }

private:
    [[noreturn]] void scheitern()
    {
        throw DateiFehler(QStringLiteral("Die Sicherung lässt sich nicht zusammenstellen: %1").arg(fehlerText()));
    }

    zip_t *m_zip = nullptr;
};

// Writes the entries into the temporary file. libzip reads each file only while it writes its
// entry, so memory does not grow with the folder. A file that vanished meanwhile makes libzip
// stop; it is then left out and the archive is written again from the start.
void schreibeArchiv(std::deque<Eintrag> &eintraege, ArchivDatei &datei)
{
    Archiv archiv(datei);
    for (Eintrag &e : eintraege)
        archiv.hinzufuegen(e);
    for (int versuch = 1;; ++versuch) {
        if (archiv.schliessen())
            return;
        // If file A vanishes in the first attempt and B in the second, each is removed after its
        // attempt and the third succeeds. A failure without a newly vanished file has another
        // cause, so trying again would not help.
        bool neuVerschwunden = false;
        for (Eintrag &e : eintraege) {
            if (e.verschwunden && !e.entfernt) {
                archiv.entfernen(e);
                neuVerschwunden = true;
            }
        }
        if (!neuVerschwunden || versuch == maximaleVersuche) {
            // The most precise reason wins: an unreadable source file, then the archive file, then
            // libzip's own error. Vanished files keep their message from an earlier attempt and
            // are skipped, as they are not the cause.
            for (const Eintrag &e : eintraege) {
                if (!e.meldung.isEmpty() && !e.verschwunden)
                    throw DateiFehler(e.meldung);
            }
            if (!datei.meldung.isEmpty())
                throw DateiFehler(datei.meldung);
            throw DateiFehler(QStringLiteral("Die Sicherung lässt sich nicht schreiben: %1").arg(archiv.fehlerText()));
        }
    }
}

} // namespace

QString BackupService::dateiName(const QDateTime &lokal)
{
    const QDate d = lokal.date();
    const QTime t = lokal.time();
    auto zwei = [](int zahl) { return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("ostrel_sicherung_%1-%2-%3_%4%5.zip")
        .arg(QString::number(d.year()), zwei(d.month()), zwei(d.day()), zwei(t.hour()), zwei(t.minute()));
}

QString BackupService::sicherungsOrdner(const QString &datenordner)
{
    // absolutePath gives the parent, so backups lie outside the folder and are not packed into the
    // next one. The path must have no trailing slash, or the parent would be the data folder
    // itself; basisordner returns a cleaned path.
    return QDir::cleanPath(QFileInfo(datenordner).absolutePath() + u'/' + QLatin1String(sicherungsOrdnerName));
}

QString BackupService::megabyteText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    // Tenths of a MB, rounded half up in integers: no binary fraction can tip the last digit.
    const qint64 zehntel = (std::max<qint64>(bytes, 0) * 20 + mebibyte) / (2 * mebibyte);
    return QStringLiteral("%1.%2").arg(zehntel / 10).arg(zehntel % 10);
}

void BackupService::packen(const QString &datenordner, const QString &ziel, const VorJederDatei &vorJederDatei)
{
    const QStringList dateien = dateienIn(datenordner);
    // A deque, because it never moves its elements when it grows, and Eintrag could not be moved.
    // Declared before the archive is opened, it also outlives it.
    std::deque<Eintrag> eintraege;
    for (const QString &relativ : dateien) {
        Eintrag &e = eintraege.emplace_back();
        e.relativ = relativ;
        e.pfad = datenordner + u'/' + relativ;
        // The size after the insertion is the number counted from 1: the first of three files gets
        // 1 of 3.
        e.nummer = int(eintraege.size());
        e.anzahl = int(dateien.size());
        e.vorJederDatei = &vorJederDatei;
    }

    const QString temporaer = ziel + QStringLiteral(".tmp");
    ArchivDatei datei(temporaer);
    if (!eintraege.empty())
        schreibeArchiv(eintraege, datei);
    // libzip reports ZIP_SOURCE_REMOVE instead of writing when every listed file has vanished, so
    // that case needs the empty archive just like an empty folder.
    if (eintraege.empty() || datei.entfernt)
        schreibeLeeresArchiv(temporaer);
    // Reached only after the temporary file is complete and closed, since each failure before it
    // throws. An earlier backup under this name thus stays untouched until then.
    ersetzeAtomar(temporaer, ziel);
}

QCoro::Task<QString> BackupService::erstellen() const
{
    const QString datenordner = co_await Datenordner::basisordner();
    const QString ordner = sicherungsOrdner(datenordner);
    if (!QDir().mkpath(ordner))
        throw DateiFehler(QStringLiteral("Der Sicherungsordner %1 lässt sich nicht anlegen.").arg(nativ(ordner)));
    // The name is fixed before the work starts, so it carries the starting time. It goes down to
    // the minute, so two backups within one minute share a name.
    const QString ziel = ordner + u'/' + dateiName(QDateTime::currentDateTime());
    // Captures copies, so the worker does not depend on the coroutine's local variables.
    auto arbeit = [datenordner, ziel] { packen(datenordner, ziel); };
    co_await aufWorker(std::move(arbeit));
    co_return ziel;
}

} // namespace ostrel
