#pragma once

#include "domain/pruefprotokoll.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>
#include <vector>

namespace ostrel {

class Prozesse;

// The PDF preview of one inspection report or of a collection: loads the reports afresh from the
// store with the stored fitter's signature and stamp, composes the document whenever the pair of
// switches (or the reports' latest change) asks for another one, and keeps it as a file in the
// temporary folder for the page view, printing and saving.
class ProtokollVorschauModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One report id, or the ids of a series in creation order.
    Q_PROPERTY(QStringList protokollIds READ protokollIds WRITE setProtokollIds NOTIFY protokollIdsChanged)
    Q_PROPERTY(QString titel READ titel NOTIFY protokollIdsChanged)
    // The reports and stored images are loaded (or their loading failed).
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)
    Q_PROPERTY(bool unterschriftHinterlegt READ unterschriftHinterlegt NOTIFY geladenChanged)
    Q_PROPERTY(bool stempelHinterlegt READ stempelHinterlegt NOTIFY geladenChanged)
    Q_PROPERTY(QString unterschriftHinweis READ unterschriftHinweis NOTIFY geladenChanged)
    Q_PROPERTY(QString stempelHinweis READ stempelHinweis NOTIFY geladenChanged)
    Q_PROPERTY(bool unterschriftEinsetzen READ unterschriftEinsetzen WRITE setUnterschriftEinsetzen NOTIFY unterschriftEinsetzenChanged)
    Q_PROPERTY(bool stempelEinsetzen READ stempelEinsetzen WRITE setStempelEinsetzen NOTIFY stempelEinsetzenChanged)
    // The name under which the document is printed and saved.
    Q_PROPERTY(QString dateiname READ dateiname NOTIFY geladenChanged)
    // The file of the document shown; empty while there is none.
    Q_PROPERTY(QUrl pdf READ pdf NOTIFY pdfChanged)
    // Why no document is shown: the German sentence of a failed load or composition.
    Q_PROPERTY(QString fehler READ fehler NOTIFY fehlerChanged)
    // A document is being composed.
    Q_PROPERTY(bool arbeitet READ arbeitet NOTIFY arbeitetChanged)
    // Printing or saving is under way.
    Q_PROPERTY(bool gibtAus READ gibtAus NOTIFY gibtAusChanged)

public:
    explicit ProtokollVorschauModel(QObject *parent = nullptr);
    ~ProtokollVorschauModel() override;

    QStringList protokollIds() const { return m_ids; }
    void setProtokollIds(const QStringList &ids);
    QString titel() const;
    bool geladen() const { return m_geladen; }
    bool unterschriftHinterlegt() const { return m_unterschrift.has_value(); }
    bool stempelHinterlegt() const { return m_stempel.has_value(); }
    QString unterschriftHinweis() const;
    QString stempelHinweis() const;
    bool unterschriftEinsetzen() const { return m_unterschriftEinsetzen; }
    void setUnterschriftEinsetzen(bool ein);
    bool stempelEinsetzen() const { return m_stempelEinsetzen; }
    void setStempelEinsetzen(bool ein);
    QString dateiname() const;
    QUrl pdf() const;
    QString pdfPfad() const { return m_pdfPfad; }
    QString fehler() const { return m_fehler; }
    bool arbeitet() const { return m_arbeitet; }
    bool gibtAus() const { return m_gibtAus; }

    // A switch counts only when its image is stored.
    bool unterschriftZaehlt() const { return m_unterschriftEinsetzen && m_unterschrift; }
    bool stempelZaehlt() const { return m_stempelEinsetzen && m_stempel; }

    // Composes the document again, e.g. after a failure.
    Q_INVOKABLE void neuAufbauen();
    // The system's print dialog, then the pages to the printer; failures go to the message bar.
    Q_INVOKABLE void drucken();
    // The system's save dialog in the documents folder with the document's file name, then
    // speichernNach.
    Q_INVOKABLE void speichernUnter();
    // Writes the shown document whole to `ziel`, shows it in the file manager and reports
    // "Gespeichert: {path}" (or the failure) in the message bar.
    Q_INVOKABLE void speichernNach(const QString &ziel);

    // Where programs are started; the system's unless a test hands its own.
    void setzeProzesse(Prozesse &prozesse) { m_prozesse = &prozesse; }

Q_SIGNALS:
    void protokollIdsChanged();
    void geladenChanged();
    void unterschriftEinsetzenChanged();
    void stempelEinsetzenChanged();
    void pdfChanged();
    void fehlerChanged();
    void arbeitetChanged();
    void gibtAusChanged();

private:
    // What a document was composed for: the loading of the reports, the two switches that count
    // and the latest change among the reports.
    using Schluessel = std::tuple<quint64, bool, bool, qint64>;
    Schluessel schluessel() const;

    struct Geladen {
        std::vector<Pruefprotokoll> protokolle;
        std::optional<QByteArray> unterschrift;
        std::optional<QByteArray> stempel;
        QString fehler;
        QString bildFehler;
    };

    // Static with a guarded pointer: the model may be gone when the stores or the worker answer.
    static QCoro::Task<void> ladeFuer(QPointer<ProtokollVorschauModel> model, quint64 lauf, QStringList ids);
    static QCoro::Task<void> baueFuer(QPointer<ProtokollVorschauModel> model, Schluessel schluessel,
                                      std::vector<Pruefprotokoll> protokolle, std::optional<QByteArray> stempel,
                                      std::optional<QByteArray> unterschrift, QString datei);
    static QCoro::Task<void> druckeFuer(QPointer<ProtokollVorschauModel> model, QString datei, QString name);
    static QCoro::Task<void> speichereFuer(QPointer<ProtokollVorschauModel> model, QString datei, QString ziel, Prozesse *prozesse);

    void uebernehmen(Geladen geladen);
    void bauen();
    void gebaut(const Schluessel &schluessel, const QString &datei, const QString &fehler);
    void zeigeDatei(const QString &datei);
    void setzeFehler(const QString &fehler);
    void setzeArbeitet(bool arbeitet);
    void setzeGibtAus(bool gibtAus);

    QStringList m_ids;
    quint64 m_lauf = 0;
    bool m_geladen = false;
    std::vector<Pruefprotokoll> m_protokolle;
    std::optional<QByteArray> m_unterschrift;
    std::optional<QByteArray> m_stempel;
    bool m_unterschriftEinsetzen = false;
    bool m_stempelEinsetzen = false;

    bool m_arbeitet = false;
    bool m_gibtAus = false;
    std::optional<Schluessel> m_gebaut;
    QString m_pdfPfad;
    QString m_fehler;
    Prozesse *m_prozesse;
};

} // namespace ostrel
