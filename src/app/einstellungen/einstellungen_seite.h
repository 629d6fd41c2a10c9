#pragma once

#include "data/kostenbuch.h"
#include "update/update_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ostrel {

// The settings screen: model choice, access key and costs of the automatic reading, the ways to
// the signatures, field positions and device sync, the backup, where the data lies, and the
// program's own updates. Every flow that runs outside the screen goes through
// EinstellungenDienste; every one ends with what it has to say, never with a spinner left turning.
class EinstellungenSeite : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The cost totals and the storage path have arrived (or failed to).
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)

    // Who signs what this device makes: every new report and series report, and the first
    // inspection entry of a new logbook.
    Q_PROPERTY(QString monteur READ monteur NOTIFY anzeigeChanged)
    // Months from a door's last inspection to its next.
    Q_PROPERTY(int pruefintervall READ pruefintervall NOTIFY anzeigeChanged)
    Q_PROPERTY(QString firma READ firma NOTIFY anzeigeChanged)

    Q_PROPERTY(QString modell READ modell NOTIFY anzeigeChanged)
    Q_PROPERTY(QString modellName READ modellName NOTIFY anzeigeChanged)
    Q_PROPERTY(QVariantList modelle READ modelle CONSTANT)
    Q_PROPERTY(QString zugangUntertitel READ zugangUntertitel NOTIFY anzeigeChanged)
    Q_PROPERTY(bool zugangWarnung READ zugangWarnung NOTIFY anzeigeChanged)

    Q_PROPERTY(QString kostenUntertitel READ kostenUntertitel NOTIFY kostenChanged)
    Q_PROPERTY(QVariantList kostenZeilen READ kostenZeilen NOTIFY kostenChanged)
    Q_PROPERTY(QString kostenHinweis READ kostenHinweis CONSTANT)

    // The logbook folder's full path, "…" until it is known.
    Q_PROPERTY(QString ablageort READ ablageort NOTIFY ablageortChanged)

    Q_PROPERTY(bool sicherungLaeuft READ sicherungLaeuft NOTIFY sicherungLaeuftChanged)

    Q_PROPERTY(bool updateBeschaeftigt READ updateBeschaeftigt NOTIFY updateChanged)
    // The download's share from 0 to 1; below 0 while none is known.
    Q_PROPERTY(double downloadFortschritt READ downloadFortschritt NOTIFY downloadFortschrittChanged)
    // The line under "Nach Updates suchen".
    Q_PROPERTY(QString updateStatus READ updateStatus NOTIFY updateChanged)
    // The version on offer, empty while there is none; its notes, possibly empty.
    Q_PROPERTY(QString angebotVersion READ angebotVersion NOTIFY updateChanged)
    Q_PROPERTY(QString angebotNotizen READ angebotNotizen NOTIFY updateChanged)

    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    explicit EinstellungenSeite(QObject *parent = nullptr);

    bool geladen() const { return m_kostenGeladen && m_ablageortGeladen; }
    QString monteur() const;
    int pruefintervall() const;
    QString firma() const;
    QString modell() const;
    QString modellName() const;
    static QVariantList modelle();
    QString zugangUntertitel() const;
    bool zugangWarnung() const;
    QString kostenUntertitel() const;
    QVariantList kostenZeilen() const;
    static QString kostenHinweis();
    QString ablageort() const;
    bool sicherungLaeuft() const { return m_sicherungLaeuft; }
    bool updateBeschaeftigt() const { return m_updateBeschaeftigt; }
    double downloadFortschritt() const { return m_fortschritt.value_or(-1.0); }
    QString updateStatus() const;
    QString angebotVersion() const { return m_angebot ? m_angebot->version : QString(); }
    QString angebotNotizen() const { return m_angebot ? m_angebot->notizen : QString(); }
    static QString versionText();

    // The chosen model becomes the current setting and is saved; it travels with the next sync.
    Q_INVOKABLE void modellWaehlen(const QString &modell);
    // "monteur" or "firma" as typed; holds at once for the next new document and is saved with
    // every keystroke, so that nothing typed waits for the screen to close.
    Q_INVOKABLE void angabeSetzen(const QString &name, const QString &text);
    // The interval as typed: a whole number of months from 1 to 120 is taken and saved at once;
    // false for anything else, which changes nothing.
    Q_INVOKABLE bool pruefintervallSetzen(const QString &text);

    Q_INVOKABLE void zugangOeffnen();
    Q_INVOKABLE void unterschriftenOeffnen();
    Q_INVOKABLE void positionenOeffnen();
    Q_INVOKABLE void abgleichOeffnen();

    // Packs the backup; ends with sicherungErstellt or the failure in the message bar.
    Q_INVOKABLE void sicherungErstellen();
    // The file manager on the finished backup's folder; does not wait for it.
    Q_INVOKABLE void ordnerZeigen(const QString &datei);

    Q_INVOKABLE void updateSuchen();
    Q_INVOKABLE void updateInstallieren();

    // The screen was covered and shows again: key and model may have changed meanwhile.
    Q_INVOKABLE void aktualisieren();

Q_SIGNALS:
    void geladenChanged();
    void anzeigeChanged();
    void kostenChanged();
    void ablageortChanged();
    void sicherungLaeuftChanged();
    void updateChanged();
    void downloadFortschrittChanged();
    // A finished backup: its full path and the result dialog's text.
    void sicherungErstellt(const QString &pfad, const QString &text);

private:
    // Static with a guarded pointer: the screen may be closed whenever a flow resumes.
    static QCoro::Task<void> kostenLaden(QPointer<EinstellungenSeite> self);
    static QCoro::Task<void> ablageortLaden(QPointer<EinstellungenSeite> self);
    static QCoro::Task<void> speichernFuer(QPointer<EinstellungenSeite> self);
    static QCoro::Task<void> sicherungFuer(QPointer<EinstellungenSeite> self);
    static QCoro::Task<void> suchenFuer(QPointer<EinstellungenSeite> self);
    static QCoro::Task<void> installierenFuer(QPointer<EinstellungenSeite> self, UpdateInfo angebot);

    void oeffnen(const QString &bildschirm);
    void setzeUpdate(bool beschaeftigt, const std::optional<QString> &status);
    void setzeFortschritt(std::optional<double> anteil);

    Kostenstand m_kosten;
    bool m_kostenGeladen = false;
    QString m_ablageort;
    bool m_ablageortGeladen = false;
    bool m_oeffnet = false;
    bool m_sicherungLaeuft = false;
    bool m_updateBeschaeftigt = false;
    std::optional<double> m_fortschritt;
    std::optional<UpdateInfo> m_angebot;
    std::optional<QString> m_updateStatus;
};

} // namespace ostrel
