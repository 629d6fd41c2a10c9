#pragma once

#include "start/dokumente_model.h"
#include "update/update_info.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ostrel {

// The home screen's side that is not the list: the standing notices (a newer version, the access
// key), the dot on the settings button, and the flows that start there: open, create and delete
// a document, the collective PDF of a series. Every flow reloads the list when it is done.
class Startseite : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ostrel::DokumenteModel *dokumente READ dokumente CONSTANT)
    // Empty while no newer version is known.
    Q_PROPERTY(QString updateTitel READ updateTitel NOTIFY updateChanged)
    Q_PROPERTY(QString updateText READ updateText NOTIFY updateChanged)
    // The access notice; empty when the key works and does not expire soon.
    Q_PROPERTY(QString zugangText READ zugangText NOTIFY zugangChanged)
    // "keinSchluessel", "abgelaufen", "laeuftBaldAb" or empty: decides icon and colours.
    Q_PROPERTY(QString zugangArt READ zugangArt NOTIFY zugangChanged)
    Q_PROPERTY(bool einstellungenPunkt READ einstellungenPunkt NOTIFY zugangChanged)
    // The forms a new document can have: name, title and description of each.
    Q_PROPERTY(QVariantList formulare READ formulare CONSTANT)

public:
    explicit Startseite(QObject *parent = nullptr);

    DokumenteModel *dokumente() const { return m_dokumente; }
    QString updateTitel() const;
    QString updateText() const;
    QString zugangText() const { return m_zugangText; }
    QString zugangArt() const { return m_zugangArt; }
    bool einstellungenPunkt() const;
    QVariantList formulare() const;

    // The first load and, once per screen, the silent update check, which never delays the list.
    Q_INVOKABLE void starten();
    // Reads the lists afresh and looks at the access key again.
    Q_INVOKABLE void aktualisieren();

    Q_INVOKABLE void oeffnen(const QString &id);
    // `formular` is a form's name, "protokoll" or "pruefbuch".
    Q_INVOKABLE void anlegen(const QString &formular);
    // The next inspection of the door of document `id`: a new report, or a new entry in the
    // logbook, opened at once.
    Q_INVOKABLE void folgepruefung(const QString &id);
    // Asks first; deletes only on "Löschen".
    Q_INVOKABLE void loeschen(const QString &id);
    Q_INVOKABLE void sammelPdf(const QStringList &protokollIds);
    Q_INVOKABLE void serieErfassen();
    Q_INVOKABLE void einstellungen();
    // The update notice: the settings, after which the notice stays hidden.
    Q_INVOKABLE void updateZeigen();

    // The update check; a failure leaves everything as it was.
    QCoro::Task<void> updatePruefen();

Q_SIGNALS:
    void updateChanged();
    void zugangChanged();

private:
    // Static with a guarded pointer: the screen may be gone whenever a flow resumes.
    static QCoro::Task<void> updateFuer(QPointer<Startseite> self);
    static QCoro::Task<void> anlegenFuer(QPointer<Startseite> self, Formular formular);
    static QCoro::Task<void> loeschenFuer(QPointer<Startseite> self, DokumentEintrag eintrag);
    static QCoro::Task<void> sammelPdfFuer(QPointer<Startseite> self, QStringList protokollIds);
    void bildschirmZeigen(const QString &bildschirm, bool updateGesehen);
    void zugangPruefen();

    DokumenteModel *m_dokumente;
    std::optional<UpdateInfo> m_update;
    QString m_zugangText;
    QString m_zugangArt;
    bool m_gestartet = false;
    // A document is being opened: a second tap must not push its screen twice.
    bool m_oeffnet = false;
};

} // namespace ostrel
