#pragma once

#include "net/anfrage.h"
#include "sync/empfangs_stapel.h"
#include "sync/sync_dateien.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUdpSocket;

namespace ostrel {

// A device that answered the search, or an address typed by hand. Equal by address and port.
struct GefundenesGeraet {
    QString adresse;
    int port = 0;
    QString name;

    QString basisUrl() const { return QStringLiteral("http://%1:%2").arg(adresse).arg(port); }
    bool operator==(const GefundenesGeraet &andere) const { return adresse == andere.adresse && port == andere.port; }
};

// The outcome of one reconciliation run.
struct SyncBericht {
    QStringList empfangen;
    QStringList gesendet;
    std::optional<QString> fehler; // why the run stopped early; none for a complete run
    // One German line per file that was left out for a reason the user should know (a time in the
    // future, a path this device cannot hold, a broken answer); the run went on without it.
    QStringList hinweise;

    int gesamt() const { return int(empfangen.size() + gesendet.size()); }
    QString zusammenfassung() const;
};

// The active side of the device sync: finds sharing devices, pairs with the code shown there and
// reconciles both data folders, copying what is missing or more than a second newer, both ways.
// Nothing is ever deleted.
class SyncClient {
public:
    using Fortschritt = std::function<void(const QString &)>;

    SyncClient() = default;
    SyncClient(const SyncClient &) = delete;
    SyncClient &operator=(const SyncClient &) = delete;

    // About 4.2 seconds of listening after three calls; sorted by name. Without a network the
    // list is empty.
    QCoro::Task<std::vector<GefundenesGeraet>> geraeteSuchen();
    // None on success, otherwise the German sentence for the user.
    QCoro::Task<std::optional<QString>> koppeln(GefundenesGeraet geraet, QString code);
    // Never throws for expected failures: they end up in the report's fehler.
    QCoro::Task<SyncBericht> abgleichen(Fortschritt fortschritt);

    // Aborts requests in flight (the sync screen closes).
    void dispose() { m_anfragen.dispose(); }

private:
    // Calls and listens on the bound socket; the devices in the order they answered.
    static QCoro::Task<std::vector<GefundenesGeraet>> suchenMit(std::unique_ptr<QUdpSocket> socket);

    // The receiving part of a run: received files are written on workers into the current batch
    // while the next ones travel; full batches are made durable in the background.
    struct Empfang {
        std::shared_ptr<EmpfangsStapel> stapel;
        std::vector<QCoro::Task<void>> schreiben; // the current batch's writes
        qint64 bytes = 0;
        std::deque<QCoro::Task<EmpfangsStapel::Ergebnis>> abschluesse;
    };
    // Fetches one file into its ".tmp" as the bytes arrive; a file left out adds a line to
    // `hinweise`.
    QCoro::Task<void> _empfangen(const SyncEintrag &eintrag, Empfang &empfang, QStringList &hinweise);
    // Hands the current batch over to be completed in the background.
    static void _stapelSchliessen(Empfang &empfang);
    // Waits until at most `hoechstens` batches are being completed; throws DateiFehler when one of
    // them failed (the files it did store are counted).
    static QCoro::Task<void> _abwarten(Empfang &empfang, size_t hoechstens, SyncBericht &bericht);
    // Completes everything still outstanding after an early end; yields the first failure's text.
    static QCoro::Task<std::optional<QString>> _restAbwarten(Empfang &empfang, SyncBericht &bericht);
    // A file on its way to the other device; reported in the order the files were started.
    struct Sendung {
        QString pfad;
        QCoro::Task<bool> arbeit; // true once the other device stored it
    };
    // Waits until at most `hoechstens` sends are under way; a failed one throws.
    static QCoro::Task<void> _sendungenAbwarten(std::deque<Sendung> &unterwegs, size_t hoechstens, SyncBericht &bericht);
    // Waits for every send still under way after an early end; their failures add nothing.
    static QCoro::Task<void> _restSenden(std::deque<Sendung> &unterwegs, SyncBericht &bericht);
    // By value: up to two sends run at once and may outlive the loop that started them.
    QCoro::Task<bool> _senden(QString pfad, qint64 geaendert, Fortschritt fortschritt);
    QNetworkRequest _anfrage(const QString &pfadUndAbfrage) const;

    net::Anfragen m_anfragen;
    std::optional<QString> m_token;
    std::optional<QString> m_basisUrl;
};

} // namespace ostrel
