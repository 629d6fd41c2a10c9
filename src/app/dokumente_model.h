#pragma once

#include "domain/dokument_eintrag.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <vector>

namespace ostrel {

// Every stored report and logbook, newest change first, as the home screen lists them. Reading
// runs on workers; the model only swaps in the finished list, so the screen never waits on disk.
class DokumenteModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // True until the first load has finished, successful or not.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The sentence of the last failed load; empty after a successful one.
    Q_PROPERTY(QString fehler READ fehler NOTIFY fehlerChanged)
    Q_PROPERTY(int anzahl READ anzahl NOTIFY anzahlChanged)

public:
    enum Rolle {
        IdRolle = Qt::UserRole + 1,
        FormularRolle,
        TitelRolle,
        OrtRolle,
        ZeileRolle,
        VollstaendigRolle,
        ZuPruefenRolle,
        OffenRolle,
    };

    explicit DokumenteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loading; }
    QString fehler() const { return m_fehler; }
    int anzahl() const { return int(m_eintraege.size()); }

    // Reads both stores afresh. A later call supersedes one still running: only the newest
    // result is shown.
    Q_INVOKABLE void laden();

    // "{form}, {status}, {date}", the line under a tile's title.
    static QString zeile(const DokumentEintrag &eintrag);

Q_SIGNALS:
    void loadingChanged();
    void fehlerChanged();
    void anzahlChanged();
    // A load failed; `meldung` is the German sentence of the failure.
    void ladenFehlgeschlagen(const QString &meldung);

private:
    // Static with a guarded pointer: the model may be gone when the stores answer.
    static QCoro::Task<void> ladeFuer(QPointer<DokumenteModel> model, quint64 lauf);
    void uebernehmen(std::vector<DokumentEintrag> eintraege);
    void scheitern(const QString &meldung);
    void fertig();

    std::vector<DokumentEintrag> m_eintraege;
    bool m_loading = true;
    QString m_fehler;
    quint64 m_lauf = 0;
};

} // namespace ostrel
