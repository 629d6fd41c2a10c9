#pragma once

#include "util/json.h"

#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace ostrel {

// What the report and the logbook screen share: the one document the screen edits, its values
// for QML by JSON path ("betreiber_name", "funktion.f2_1", "anlage.bezeichnung"), the one change
// path with its timer, saving at once, and the busy state of a long step.
//
// Every change goes through `setzen` (or a subclass's own action): applied to the document,
// `geaendert_am` stamped, the screen redrawn, and the document saved 1.5 s (times
// OSTREL_ZEITFAKTOR) after the last change. A failed save is shown, never swallowed.
class DokumentBearbeitung : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Wird vom Bildschirm des Dokuments angelegt.")
    // The document's values by JSON path, as QML binds them.
    Q_PROPERTY(QQmlPropertyMap *felder READ felder CONSTANT)
    Q_PROPERTY(QString dokumentId READ dokumentId CONSTANT)
    Q_PROPERTY(bool beschaeftigt READ beschaeftigt NOTIFY beschaeftigtChanged)
    Q_PROPERTY(QString beschaeftigtText READ beschaeftigtText NOTIFY beschaeftigtChanged)
    // Whether a change waits for its timed save.
    Q_PROPERTY(bool ungespeichert READ ungespeichert NOTIFY ungespeichertChanged)

public:
    ~DokumentBearbeitung() override;

    QQmlPropertyMap *felder() { return &m_felder; }
    QString dokumentId() const { return m_id; }
    bool beschaeftigt() const { return !m_beschaeftigtText.isEmpty(); }
    QString beschaeftigtText() const { return m_beschaeftigtText; }
    bool ungespeichert() const { return m_zeitgeber.isActive(); }

    // Sets one value of the document through the change path. `pfad` is a JSON path with "."
    // between keys; a value the document's format refuses is reported and changes nothing.
    Q_INVOKABLE void setzen(const QString &pfad, const QVariant &wert);

    // The save button: saves at once and says so.
    Q_INVOKABLE void speichernAktion();
    // The screen's back action: saves at once, then asks the screen to close (`schliessen`);
    // a failed save keeps the screen open, so nothing typed is lost unnoticed.
    Q_INVOKABLE void zurueck();

    // Cancels a pending timed save and saves now. False when saving failed (already reported).
    QCoro::Task<bool> sofortSpeichern();

Q_SIGNALS:
    // The document changed (any value): derived texts of the screen are read again.
    void dokumentGeaendert();
    void beschaeftigtChanged();
    void ungespeichertChanged();
    void schliessen();

protected:
    explicit DokumentBearbeitung(QString id, QObject *parent = nullptr);

    // The document as JSON and back; `uebernehmenJson` throws LeseFehler for a value of the wrong
    // type, which then changes nothing.
    virtual Json alsJson() const = 0;
    virtual void uebernehmenJson(const Json &json) = 0;
    virtual void stempeln() = 0;
    // Writes the current document to its store; throws on failure.
    virtual QCoro::Task<void> schreiben() = 0;

    // Steps 1 and 2 of the change path after the subclass changed its document in place.
    void geaendert();
    // The busy layer with its text; an empty text clears it.
    void setzeBeschaeftigt(const QString &text);
    // Fills `felder` from the document; only values that differ are replaced.
    void felderAktualisieren();

private:
    QCoro::Task<void> zeitgesteuertSpeichern();
    QCoro::Task<void> speichernUndMelden();
    QCoro::Task<void> speichernUndSchliessen();

    QString m_id;
    QQmlPropertyMap m_felder;
    QTimer m_zeitgeber;
    QString m_beschaeftigtText;
};

} // namespace ostrel
