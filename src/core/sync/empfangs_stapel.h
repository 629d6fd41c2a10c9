#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ostrel {

// Stores a run of files received from another device with few flushes of the disk. Each file goes
// whole to "<ziel>.tmp", already carrying the sender's time; `abschliessen` makes the whole batch
// durable at once and only then renames each file over its target. A reader therefore finds the
// old or the new content under a final name, never a part, exactly as with one atomic write per
// file, but the disk is flushed twice per batch instead of twice per file, which on a first sync
// of thousands of photos is most of the time spent.
//
// `vormerken` may run on several workers at once; `abschliessen` runs after all of them.
class EmpfangsStapel {
public:
    // `ordner`: the data folder the targets lie in; its file system is the one flushed.
    explicit EmpfangsStapel(QString ordner);
    ~EmpfangsStapel();
    EmpfangsStapel(const EmpfangsStapel &) = delete;
    EmpfangsStapel &operator=(const EmpfangsStapel &) = delete;

    // Blocking. Writes `inhalt` to "<ziel>.tmp" and gives it the time `geaendertMs`. `name` is what
    // the caller calls the file; `abschliessen` reports it. A target that a link would lead out
    // of the folder is skipped without a word; a failure is kept for `abschliessen` and leaves no
    // ".tmp" behind.
    void vormerken(const QString &name, const QString &ziel, QByteArrayView inhalt, qint64 geaendertMs);
    // Blocking. The same for a ".tmp" that the caller opened with SyncDateien::oeffneTemporaer and
    // wrote itself, as the bytes arrived; it is closed here.
    void uebernehmen(const QString &name, const QString &ziel, std::unique_ptr<QFile> temporaer, qint64 geaendertMs);

    struct Ergebnis {
        QStringList abgelegt;          // names of the files now under their final names, sorted
        std::optional<QString> fehler; // the first failure of the batch, for the user
    };
    // Blocking. Flushes the batch, renames each file over its target and makes the renames
    // durable. The batch is empty afterwards.
    Ergebnis abschliessen();

private:
    struct Datei {
        QString name;
        QString ziel;
    };
    void aufnehmen(const QString &name, const QString &ziel, const std::function<void()> &schreiben);
    void merkeFehler(const QString &text);

    QString m_ordner;
    std::mutex m_sperre;
    std::vector<Datei> m_dateien;
    std::optional<QString> m_fehler;
};

} // namespace ostrel
