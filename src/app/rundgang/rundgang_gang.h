#pragma once

// The screenshot tour's walk: stations that are opened, waited for and photographed, and the
// moves that open them, each what a person would do at the window.
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace ostrel::Rundgang {

// How long a screen may take to load before the tour gives up.
inline constexpr std::chrono::seconds ladefrist{60};

// A German sentence on stderr: the tour's only way to say what went wrong.
void fehler(const QString &text);

// Opens something; false when it could not be done.
using Aktion = std::function<QCoro::Task<bool>()>;

struct Schritt {
    QString name;
    Aktion oeffnen;
    bool danachZurueck = true;
    // What undoes the step where going back to the home screen does not.
    Aktion aufraeumen = {};
};

class Gang {
public:
    Gang(QPointer<QQuickWindow> fenster, QString ordner) : m_fenster(std::move(fenster)), m_ordner(std::move(ordner)) {}

    // Opens the next station, waits until it is loaded and drawn and writes its pictures and texts.
    QCoro::Task<bool> station(QString name, Aktion oeffnen);
    // Back to the home screen with nothing open, as after a fresh start.
    QCoro::Task<void> zurStartseite();
    // Waits until a control of this name can be found and used.
    QCoro::Task<QQuickItem *> warteAuf(QString name);
    // The same for a field that takes typing, past a label of the same text.
    QCoro::Task<QQuickItem *> warteAufFeld(QString name);
    QCoro::Task<bool> klicke(QString name);
    // Waits until a screen other than `vorher` lies on top of the stack.
    QCoro::Task<bool> warteAufBildschirmNach(QQuickItem *vorher);

    QQuickWindow *fenster() const { return m_fenster; }

private:
    QCoro::Task<QQuickItem *> warteAufErstes(QString name, std::function<bool(const QQuickItem *)> passt);
    QCoro::Task<bool> aufnehmen(QString stamm);
    QString texteSchreiben(const QString &pfad) const;

    QPointer<QQuickWindow> m_fenster;
    QString m_ordner;
    int m_nummer = 0;
};

// The moves of the tour, each what a person would do at the window.
class Zuege {
public:
    explicit Zuege(Gang &gang) : m_gang(&gang) {}

    Aktion klick(QString name) const;
    Aktion warte(QString name) const;
    // Types into the field of this name, character by character.
    Aktion tippe(QString feld, QString text) const;
    static Aktion zeige(QString bildschirm, QVariantMap eigenschaften = {});
    static Aktion oeffne(QString id);
    // Opens the document, waits for its screen, opens every section and clicks `name` when given.
    Aktion oeffneAufgeklappt(QString id, QString name = QString()) const;
    // The action, and then the wait for the screen it opens.
    Aktion neuerBildschirm(Aktion aktion) const;
    // Steps one after the other, each on what the one before opened.
    static Aktion kette(std::vector<Aktion> aktionen);
    // A pause for what moves by itself: a marker that was just dragged, a list that grows.
    static Aktion pause();
    // Nothing to do: the station is what is already shown.
    static Aktion nichts();
    // Waits until the screen has loaded and is drawn, so that a click aims at where a control
    // finally stands after what the step before added.
    Aktion gezeichnet() const;

    Gang &gang() const { return *m_gang; }

private:
    Gang *m_gang;
};

// Every station in turn, back to the home screen after each that asks for it.
QCoro::Task<bool> durchlaufen(Gang &gang, const std::vector<Schritt> &schritte);

} // namespace ostrel::Rundgang
