#pragma once

#include "domain/diktat_ablauf.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace ostrel {

class ClaudeNameplateExtractor;

// What a dictation card is bound to: runs the embedding screen's evaluation of one text and
// tells the card whether something was applied, so that the card empties its input only then.
class DiktatAuswertung : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Eine Diktatauswertung gehört zum Bildschirm, der sie einbettet.")

    Q_PROPERTY(bool laeuft READ laeuft NOTIFY laeuftChanged)

public:
    // Takes the trimmed text and delivers whether something was applied.
    using Funktion = std::function<QCoro::Task<bool>(QString text)>;

    explicit DiktatAuswertung(Funktion funktion, QObject *parent = nullptr);

    bool laeuft() const { return m_laeuft; }

    // Evaluates the trimmed text; an empty text, or one while another runs, does nothing. A
    // failure of the function goes to the message bar and counts as nothing applied.
    Q_INVOKABLE void auswerten(const QString &text);

Q_SIGNALS:
    void laeuftChanged();
    void fertig(bool angewendet);

private:
    static QCoro::Task<void> lauf(QPointer<DiktatAuswertung> auswertung, Funktion funktion, QString text);
    void setzeLaeuft(bool laeuft);

    Funktion m_funktion;
    bool m_laeuft = false;
};

// The dictation sequence for a screen: evaluation by `client` with the model chosen at the time,
// messages to the message bar, the result screen for confirmation, and a stop as soon as
// `bildschirm` (the screen's view model, owner of the document) is gone. The result screen's
// suggestions live as long as `bildschirm` or until the next dictation of the same screen.
DiktatAblauf diktatAblaufFuer(QObject *bildschirm, std::shared_ptr<ClaudeNameplateExtractor> client);

} // namespace ostrel
