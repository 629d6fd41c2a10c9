#pragma once

#include "vorschau/pdf_vorschau.h"

#include "domain/pruefprotokoll.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace ostrel {

// The PDF preview of one inspection report or of a collection: loads the reports afresh from the
// store with the stored fitter's signature and stamp, and composes the document whenever the pair
// of switches (or the reports' latest change) asks for another one.
class ProtokollVorschau : public ostrel::PdfVorschau {
    Q_OBJECT
    QML_ELEMENT
    // One report id, or the ids of a series in creation order.
    Q_PROPERTY(QStringList protokollIds READ protokollIds WRITE setProtokollIds NOTIFY protokollIdsChanged)
    Q_PROPERTY(QString titel READ titel NOTIFY protokollIdsChanged)

public:
    explicit ProtokollVorschau(QObject *parent = nullptr);

    QStringList protokollIds() const { return m_ids; }
    void setProtokollIds(const QStringList &ids);
    QString titel() const;
    // The fitter's signature is the one that goes into a report.
    bool unterschriftHinterlegt() const override { return hatBild(UnterschriftRolle::monteur); }
    bool stempelHinterlegt() const override { return hatBild(UnterschriftRolle::stempel); }
    QString unterschriftHinweis() const override;
    QString stempelHinweis() const override;
    QString dateiname() const override;

Q_SIGNALS:
    void protokollIdsChanged();

protected:
    void ladeAb(quint64 lauf) override;
    bool hatDokument() const override { return !m_protokolle.empty(); }
    // The loading of the reports, the two switches that count and the latest change among the
    // reports.
    QString wunsch() const override;
    QCoro::Task<QByteArray> erzeugen() const override;

private:
    struct Geladen {
        std::vector<Pruefprotokoll> protokolle;
        Bilder bilder;
        QString fehler;
    };

    // Static with a guarded pointer: the model may be gone when the stores answer.
    static QCoro::Task<void> ladeFuer(QPointer<ProtokollVorschau> self, quint64 lauf, QStringList ids);

    void uebernehmen(Geladen geladen);

    QStringList m_ids;
    std::vector<Pruefprotokoll> m_protokolle;
};

} // namespace ostrel
