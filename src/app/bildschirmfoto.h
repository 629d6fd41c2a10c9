#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlProperty>
#include <QStringList>
#include <QTimer>

class QQuickWindow;

namespace ostrel {

// The texts of all visible text items that lie within the window, top to bottom, one entry per
// item; line breaks inside a text become blanks.
QStringList sichtbareTexte(QQuickWindow *fenster);

// Once the window reports itself ready (its `bereit` property) and has drawn that state, writes
// a picture of the window as PNG, prints the visible texts to stdout and ends the program: exit
// code 0, or 1 with a German message when the picture cannot be written or the window never
// gets ready. Used by tests and to look at the screens without a person at the machine.
class Bildschirmfoto : public QObject {
    Q_OBJECT

public:
    Bildschirmfoto(QQuickWindow *fenster, QString datei);

private Q_SLOTS:
    void pruefen();

private:
    void aufnehmen();
    void beenden(int code, const QString &meldung = QString());

    QPointer<QQuickWindow> m_fenster;
    QString m_datei;
    QQmlProperty m_bereit;
    QTimer m_frist;
    bool m_wartetAufBild = false;
};

} // namespace ostrel
