#pragma once

#include "sync/sync_client.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace ostrel {

class SyncServer;

// One device sync as the sync screen holds it while it is open: this device's sharing (code,
// addresses, the event log) and, for the other role, the search, the chosen device, the pairing
// and the reconciliation run with its report. Closing the screen ends the sharing and aborts the
// client's requests.
class AbgleichSitzung : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Read from the server itself, so the tab follows it also when it stops by itself.
    Q_PROPERTY(bool freigabeLaeuft READ freigabeLaeuft NOTIFY freigabeChanged)
    // A start or stop is under way; the toggle takes no second press meanwhile.
    Q_PROPERTY(bool umschaltenLaeuft READ umschaltenLaeuft NOTIFY freigabeChanged)
    Q_PROPERTY(QString pin READ pin NOTIFY freigabeChanged)
    // "{adresse}:{port}" per address of the last successful start.
    Q_PROPERTY(QStringList adressen READ adressen NOTIFY freigabeChanged)
    // The newest entries of the log, newest first, as many as the screen shows.
    Q_PROPERTY(QStringList verlauf READ verlauf NOTIFY verlaufChanged)
    // Per found device {name, ziel: "{adresse}:{port}"}, in list order.
    Q_PROPERTY(QVariantList geraete READ geraete NOTIFY geraeteChanged)
    // Index of the chosen device in `geraete`, -1 when none is chosen.
    Q_PROPERTY(int gewaehlt READ gewaehlt WRITE waehlen NOTIFY geraeteChanged)
    Q_PROPERTY(bool sucht READ sucht NOTIFY suchtChanged)
    // A pairing and reconciliation run is under way.
    Q_PROPERTY(bool beschaeftigt READ beschaeftigt NOTIFY laufChanged)
    Q_PROPERTY(QString fortschritt READ fortschritt NOTIFY laufChanged)
    // The last run's outcome: {zusammenfassung, fehler (bool), gesamt}; empty before the first.
    Q_PROPERTY(QVariantMap bericht READ bericht NOTIFY laufChanged)

public:
    // Log entries the screen shows; older ones are kept but not listed.
    static constexpr int gezeigteEintraege = 40;

    explicit AbgleichSitzung(QObject *parent = nullptr);
    ~AbgleichSitzung() override;

    bool freigabeLaeuft() const;
    bool umschaltenLaeuft() const { return m_umschalten; }
    QString pin() const;
    QStringList adressen() const { return m_adressen; }
    QStringList verlauf() const { return m_verlauf.mid(0, gezeigteEintraege); }
    const QStringList &ganzerVerlauf() const { return m_verlauf; }
    QVariantList geraete() const;
    int gewaehlt() const { return m_gewaehlt; }
    bool sucht() const { return m_sucht; }
    bool beschaeftigt() const { return m_beschaeftigt; }
    QString fortschritt() const { return m_fortschritt; }
    QVariantMap bericht() const;

    // Starts the sharing when it is stopped, ends it when it runs.
    Q_INVOKABLE void freigabeUmschalten();
    Q_INVOKABLE void suchen();
    Q_INVOKABLE void waehlen(int index);
    // An address typed by hand, bare or with ":{port}" as the sharing tab shows it: becomes the
    // one device in the list and is chosen. Yields the German sentence why it cannot be used, or
    // an empty text (also for an empty input, which changes nothing).
    Q_INVOKABLE QString adresseUebernehmen(const QString &text);
    // Whether the typed code can be sent: four digits once blanks around them are dropped.
    Q_INVOKABLE bool codeVollstaendig(const QString &code) const;
    // Pairs afresh with the chosen device and reconciles both data folders.
    Q_INVOKABLE void koppelnUndAbgleichen(const QString &code);
    // Puts the text on the clipboard.
    Q_INVOKABLE void kopieren(const QString &text);

    // The device a hand-typed text names: "host" gets `vorgabePort`, "host:port" its own port.
    // The German sentence for a text that names none.
    static std::variant<GefundenesGeraet, QString> adresseLesen(const QString &text, int vorgabePort);

Q_SIGNALS:
    void freigabeChanged();
    void verlaufChanged();
    void geraeteChanged();
    void suchtChanged();
    void laufChanged();

private:
    static QCoro::Task<void> starteFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncServer> server);
    static QCoro::Task<void> stoppeFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncServer> server);
    static QCoro::Task<void> sucheFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncClient> client);
    static QCoro::Task<void> gleicheAbFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncClient> client,
                                           GefundenesGeraet geraet, QString code);

    void eintragen(const QString &text);
    void setzeUmschalten(bool laeuft);
    void setzeSucht(bool sucht);
    void setzeFortschritt(const QString &text);
    void laufBeenden(SyncBericht bericht);

    // Shared with the flows that use them, so a flow still resuming after the screen closed never
    // finds its server or client gone.
    QHostAddress m_bindung; // where the sharing listens
    std::shared_ptr<SyncServer> m_server;
    std::shared_ptr<SyncClient> m_client;
    bool m_umschalten = false;
    QStringList m_adressen;
    QStringList m_verlauf;
    std::vector<GefundenesGeraet> m_geraete;
    int m_gewaehlt = -1;
    bool m_sucht = false;
    bool m_beschaeftigt = false;
    QString m_fortschritt;
    std::optional<SyncBericht> m_bericht;
};

} // namespace ostrel
