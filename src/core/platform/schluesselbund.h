#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace ostrel {

// What the operating system's credential store answered to one job.
struct BundAntwort {
    enum Art {
        erledigt,        // done; for a read, `geheimnis` holds the secret
        keinEintrag,     // the store works but holds nothing under that name
        nichtErreichbar, // an error, or no answer within the time limit
    };
    Art art = nichtErreichbar;
    QString geheimnis;
};

// The seam to the operating system's credential store. A store may fail (no D-Bus session, no
// keyring) or never answer (a locked keyring that waits for a password prompt), so each job is
// awaited with a time limit of 5 s (times OSTREL_ZEITFAKTOR); no answer by then counts as
// `nichtErreichbar`. Used on the UI thread; the caller keeps the store alive until a job's
// coroutine has finished.
class Schluesselbund {
public:
    using Rueckruf = std::function<void(BundAntwort)>;

    virtual ~Schluesselbund() = default;

    QCoro::Task<BundAntwort> lesen(QString name);
    QCoro::Task<BundAntwort> schreiben(QString name, QString geheimnis);
    // Nothing stored under the name counts as done.
    QCoro::Task<BundAntwort> loeschen(QString name);

    // The store of this platform, through QtKeychain.
    static std::shared_ptr<Schluesselbund> system();

protected:
    // Each starts one job and calls `fertig` on this thread once the store answers, perhaps at
    // once, perhaps never.
    virtual void starteLesen(const QString &name, Rueckruf fertig) = 0;
    virtual void starteSchreiben(const QString &name, const QString &geheimnis, Rueckruf fertig) = 0;
    virtual void starteLoeschen(const QString &name, Rueckruf fertig) = 0;

private:
    static QCoro::Task<BundAntwort> mitFrist(std::function<void(Rueckruf)> starte);
};

} // namespace ostrel
