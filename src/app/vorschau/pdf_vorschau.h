#pragma once

#include "data/unterschrift_repository.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace ostrel {

class Prozesse;

// What both PDF previews share: the two switches that put the stored signature and stamp into the
// document, the document composed off the UI thread whenever the view model wishes for another
// one, kept as a file in the temporary folder for the page view, and printed or saved from there.
// A subclass loads its documents and images and says what to compose; it names this base with its
// namespace (`public ostrel::PdfVorschau`), as only so Qt 6.4's type registration finds it and the
// QML tooling knows its members.
class PdfVorschau : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Eine Vorschau entsteht als ProtokollVorschau oder PruefbuchVorschau.")
    // The documents and stored images are loaded (or their loading failed).
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)
    // The name under which the document is printed and saved.
    Q_PROPERTY(QString dateiname READ dateiname NOTIFY geladenChanged)
    // The file of the document shown; empty while there is none.
    Q_PROPERTY(QUrl pdf READ pdf NOTIFY pdfChanged)
    // Why no document is shown: the German sentence of a failed load or composition.
    Q_PROPERTY(QString fehler READ fehler NOTIFY fehlerChanged)
    // A document is being composed.
    Q_PROPERTY(bool arbeitet READ arbeitet NOTIFY arbeitetChanged)
    // The file shown is a first look of the document being composed, which replaces it.
    Q_PROPERTY(bool vorab READ vorab NOTIFY pdfChanged)
    // Printing or saving is under way.
    Q_PROPERTY(bool gibtAus READ gibtAus NOTIFY gibtAusChanged)
    Q_PROPERTY(bool unterschriftHinterlegt READ unterschriftHinterlegt NOTIFY geladenChanged)
    Q_PROPERTY(bool stempelHinterlegt READ stempelHinterlegt NOTIFY geladenChanged)
    Q_PROPERTY(QString unterschriftHinweis READ unterschriftHinweis NOTIFY geladenChanged)
    Q_PROPERTY(QString stempelHinweis READ stempelHinweis NOTIFY geladenChanged)
    Q_PROPERTY(
        bool unterschriftEinsetzen READ unterschriftEinsetzen WRITE setUnterschriftEinsetzen NOTIFY unterschriftEinsetzenChanged)
    Q_PROPERTY(bool stempelEinsetzen READ stempelEinsetzen WRITE setStempelEinsetzen NOTIFY stempelEinsetzenChanged)

public:
    ~PdfVorschau() override;

    bool geladen() const { return m_geladen; }
    virtual QString dateiname() const = 0;
    QUrl pdf() const;
    QString pdfPfad() const { return m_pdfPfad; }
    QString fehler() const { return m_fehler; }
    bool arbeitet() const { return m_arbeitet; }
    bool vorab() const { return m_vorab; }
    bool gibtAus() const { return m_gibtAus; }

    // Whether the images of the switches are stored, and the line under each switch.
    virtual bool unterschriftHinterlegt() const = 0;
    virtual bool stempelHinterlegt() const = 0;
    virtual QString unterschriftHinweis() const = 0;
    virtual QString stempelHinweis() const = 0;
    bool unterschriftEinsetzen() const { return m_unterschriftEinsetzen; }
    void setUnterschriftEinsetzen(bool ein);
    bool stempelEinsetzen() const { return m_stempelEinsetzen; }
    void setStempelEinsetzen(bool ein);
    // A switch counts only when its image is stored.
    bool unterschriftZaehlt() const { return m_unterschriftEinsetzen && unterschriftHinterlegt(); }
    bool stempelZaehlt() const { return m_stempelEinsetzen && stempelHinterlegt(); }

    // Composes the document again after a failure; reads the documents again when they could not
    // be read.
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
    void geladenChanged();
    void pdfChanged();
    void fehlerChanged();
    void arbeitetChanged();
    void gibtAusChanged();
    void unterschriftEinsetzenChanged();
    void stempelEinsetzenChanged();

protected:
    // `praefix` names this kind's files in the temporary folder; leftovers of an earlier run with
    // the same prefix are removed when the next one is written.
    explicit PdfVorschau(QString praefix, QObject *parent = nullptr);

    // Starts reading the documents and images for load number `lauf`; the reading ends with
    // geladenMit unless another load has begun meanwhile.
    virtual void ladeAb(quint64 lauf) = 0;
    // The documents to compose are loaded.
    virtual bool hatDokument() const = 0;
    // What the document shown should be composed for, as a key that changes with every wish;
    // empty while nothing can be composed.
    virtual QString wunsch() const = 0;
    // Starts composing the document for the current wish. The task must carry copies of what it
    // needs: the view model may be gone before it ends.
    virtual QCoro::Task<QByteArray> erzeugen() const = 0;

    // Composes the current wish unless it is shown already or a composition runs; one at a time,
    // so quick toggling costs at most one composition more.
    void bauen();
    // While the current wish is being composed and no real document is shown yet: shows
    // `dokument` as a first look until the real one replaces it. Dropped when it comes empty,
    // after the real one or for a wish that has changed meanwhile.
    void vorabZeigen(QCoro::Task<QByteArray> dokument);
    // The number of the current load; a reading that returns to another one is dropped.
    quint64 lauf() const { return m_lauf; }
    // Whether a document has been chosen yet (even none).
    bool gewaehlt() const { return m_lauf > 0; }
    // Another document has been chosen: nothing shown, no failure, everything read afresh.
    void neuGewaehlt();
    // Reads the documents and images again; what is shown stays until the new document replaces it.
    void laden();
    // Sets `feld` to the chosen documents and reads everything afresh; true when the choice has
    // changed. The first choice always reads, even of nothing: the screen then says what is
    // missing.
    template <typename T>
    bool waehlen(T &feld, const T &neu)
    {
        if (neu == feld && gewaehlt())
            return false;
        const bool anders = neu != feld;
        feld = neu;
        neuGewaehlt();
        return anders;
    }

    // The stored images of some roles, read one after the other; on a failure none, with the
    // sentence for the message bar.
    struct Bilder {
        std::map<UnterschriftRolle, QByteArray> png;
        QString fehler;
    };
    static QCoro::Task<Bilder> bilderLaden(std::vector<UnterschriftRolle> rollen);
    // A load has ended: its images, the failure that stands in place of the pages (empty when
    // the documents were read) and the images' failure in the message bar. Then loaded: a switch
    // whose image has gone meanwhile shows off, as it counts, and the wish is composed.
    void geladenMit(Bilder bilder, const QString &fehler);
    std::optional<QByteArray> bild(UnterschriftRolle rolle) const;
    bool hatBild(UnterschriftRolle rolle) const { return m_bilder.count(rolle) > 0; }
    // The sentence of a failure: a file error's own, else the exception's text.
    static QString meldungVon(const std::exception &fehler);

private:
    void setzeGeladen(bool geladen);
    void setzeFehler(const QString &fehler);
    static QCoro::Task<void> baueFuer(QPointer<PdfVorschau> vorschau, QString wunsch, QCoro::Task<QByteArray> dokument,
                                      QString datei);
    static QCoro::Task<void> vorabFuer(QPointer<PdfVorschau> vorschau, QString wunsch, QCoro::Task<QByteArray> dokument,
                                       QString datei);
    // Writes a composed document to its preview file on a worker.
    static QCoro::Task<void> ablegen(QByteArray bytes, QString datei, QString praefix);
    static QCoro::Task<void> druckeFuer(QPointer<PdfVorschau> vorschau, QString datei, QString name);
    static QCoro::Task<void> speichereFuer(QPointer<PdfVorschau> vorschau, QString datei, QString ziel, Prozesse *prozesse);

    void gebaut(const QString &wunsch, const QString &datei, const QString &fehler);
    void vorabGebaut(const QString &wunsch, const QString &datei);
    void zeigeDatei(const QString &datei, bool vorab = false);
    void setzeArbeitet(bool arbeitet);
    void setzeGibtAus(bool gibtAus);

    QString m_praefix;
    quint64 m_lauf = 0;
    bool m_geladen = false;
    bool m_arbeitet = false;
    bool m_vorab = false;
    bool m_gibtAus = false;
    bool m_unterschriftEinsetzen = false;
    bool m_stempelEinsetzen = false;
    std::map<UnterschriftRolle, QByteArray> m_bilder;
    std::optional<QString> m_gebaut;
    QString m_pdfPfad;
    QString m_fehler;
    Prozesse *m_prozesse;
};

} // namespace ostrel
