#pragma once

// Drives the real screens in this process: the QML module of the application in a window of the
// given size, over a test's own folders, found and operated by the texts a person reads.
#include "test_hilfe.h"

#include <QPointF>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ostrel::test {

class Oberflaeche {
public:
    // Runs start-up as the application does (data folder, settings, key, usage hook), loads the
    // window with the home screen and waits until it is ready. The folders must exist for as long
    // as the window does.
    explicit Oberflaeche(QSize groesse = QSize(1280, 800));
    ~Oberflaeche();
    Oberflaeche(const Oberflaeche &) = delete;
    Oberflaeche &operator=(const Oberflaeche &) = delete;

    QQuickWindow *fenster() const { return m_fenster; }
    QQmlApplicationEngine &engine() { return *m_engine; }
    // The topmost screen of the stack.
    QQuickItem *oben() const;
    int tiefe() const; // screens on the stack, the home screen included

    // Turns the event loop until `bedingung` holds; false after `ms` milliseconds.
    static bool warteBis(const std::function<bool()> &bedingung, int ms = 15000);
    // The window's `bereit`: the top screen has loaded and nothing moves.
    bool warteBereit(int ms = 15000);

    // The visible, enabled-or-not item whose Accessible.name or text is exactly `name`, searched in
    // an open dialog first, then in the topmost screen (including rows scrolled out of view);
    // nullptr when there is none.
    QQuickItem *finde(const QString &name) const;
    // All such items, in tree order.
    QList<QQuickItem *> alle(const QString &name) const;
    // Waits until `finde(name)` yields an item.
    QQuickItem *warteAuf(const QString &name, int ms = 15000);

    // Scrolls the item into view when it lies in a Flickable, then clicks its centre. Adds a test
    // failure and returns false when there is no such item or it is disabled.
    bool klicke(const QString &name);
    bool klicke(QQuickItem *item);
    // Drags with the left button across `item`, from and to points given as fractions of its size,
    // in `schritte` moves (0: a tap).
    void ziehe(QQuickItem *item, QPointF von, QPointF bis, int schritte = 8);
    // Clicks the field's centre, then types the text key by key; a test failure when the click
    // does not give the field the focus.
    bool tippe(const QString &feld, const QString &text);
    bool tippe(QQuickItem *feld, const QString &text);
    // Types the text key by key into whatever has the focus.
    void schreibe(const QString &text);
    static bool istTextfeld(const QQuickItem *item);
    void taste(int taste, Qt::KeyboardModifiers mod = Qt::NoModifier);

    // The screen's texts as the screenshot lists them.
    QStringList texte() const;

    // Waits until the window has drawn its next frame, by which every layout has placed its items.
    void gezeichnet();

    // Makes `item` visible inside its enclosing Flickables.
    static void zeigeIn(QQuickItem *item);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_fenster;
};

// The next image picks of the application answer with these paths (empty: the user picked
// nothing), in order; afterwards a pick answers nothing.
void bilderVorgeben(QList<QStringList> auswahlen);

} // namespace ostrel::test
