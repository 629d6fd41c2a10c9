#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QJSEngine;
class QQmlEngine;

namespace ostrel {

// The seam between view models and the window: a view model's flow asks for a screen, a question
// or a picked file and awaits the answer; the window (OstrelApp.qml) shows it and answers. One
// per run, reachable from QML as the singleton `Navigation`.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A file dialog is open above the window.
    Q_PROPERTY(bool dateiwahlOffen READ dateiwahlOffen NOTIFY dateiwahlOffenChanged)

public:
    // Picks image files: all paths chosen, empty when the user chose nothing. Replaceable, so that
    // a test hands over files without a dialog (the platform's picker, a seam like Prozesse).
    using Bildwahl = std::function<QCoro::Task<QStringList>(bool mehrere)>;

    static Navigation &instanz();
    static Navigation *create(QQmlEngine *, QJSEngine *);

    // Pushes the screen `bildschirm` (its file in its feature folder, as bildschirme.h names it) with
    // these initial properties and waits until it closes: yields what the screen passed to its
    // `fertig` signal, or an invalid value when it was left by the back action.
    QCoro::Task<QVariant> zeigen(QString bildschirm, QVariantMap eigenschaften = {});

    // A screen that a view model opens over itself, once at a time: while `offen` is set, a second
    // tap pushes nothing. When the screen has closed, `offen` is cleared and `danach` refreshes the
    // model, unless `besitzer`, the owner of both, has gone meanwhile.
    void einmalZeigen(QObject *besitzer, bool &offen, QString bildschirm, std::function<void()> danach);

    // A modal question with a title, a text and buttons from left to right; the last one is the
    // filled one, in the error colour with `gefahr`. Yields the index of the button pressed, or -1
    // when the dialog was dismissed.
    QCoro::Task<int> fragen(QString titel, QString text, QStringList knoepfe, bool gefahr = false, QString symbol = {});

    // A dialog with one text field. Yields the text as typed (not trimmed) when the confirming
    // button or Enter was pressed, none when cancelled.
    struct Eingabe {
        QString titel;
        QString hinweis;    // placeholder inside the field
        QString erklaerung; // line under the field
        QString wert;       // initial text
        QString abbrechen = QStringLiteral("Abbrechen");
        QString bestaetigen = QStringLiteral("Übernehmen");
    };
    QCoro::Task<std::optional<QString>> eingabe(Eingabe frage);

    // Image files chosen by the user: the platform's file dialog on the desktop, titled "Bild
    // wählen" or, for several, "Fotos wählen".
    QCoro::Task<QStringList> bilderWaehlen(bool mehrere);
    void setzeBildwahl(Bildwahl wahl) { m_bildwahl = std::move(wahl); }
    bool dateiwahlOffen() const { return !m_dateiwahl.isNull(); }

    // Work that must finish before the window may close (saving open documents): true when it
    // did. Registered by whoever holds such work, for as long as its object lives.
    using VorDemSchliessen = std::function<QCoro::Task<bool>()>;
    void vorDemSchliessen(QObject *besitzer, VorDemSchliessen arbeit);
    // The window wants to close: runs every registered piece of work and emits schliessenErlaubt
    // when all succeeded; otherwise the window stays open (each piece reports its own failure).
    Q_INVOKABLE void schliessenAnfragen();

    // A sentence in the floating message bar, shown for `dauerMs` unless closed or replaced.
    Q_INVOKABLE void melden(const QString &text, int dauerMs = 8000);

    // Answers of the window.
    Q_INVOKABLE void beantworten(int anfrage, const QVariant &ergebnis);

    // The window is going away: every flow still waiting for a screen or a question gets
    // "nothing" and can finish.
    void allesBeantworten();

    // The back action of the desktop and the app bar (Escape, Alt+Left, the arrow): the topmost
    // screen decides through its own back handling.
    Q_INVOKABLE void zurueck();

Q_SIGNALS:
    void bildschirmGewuenscht(int anfrage, const QString &bildschirm, const QVariantMap &eigenschaften);
    void frageGewuenscht(int anfrage, const QVariantMap &frage);
    void dateiwahlOffenChanged();
    void meldung(const QString &text, int dauerMs);
    void zurueckGewuenscht();
    void schliessenErlaubt();

private:
    Navigation() = default;
    QCoro::Task<QVariant> warteAuf(int anfrage);
    QCoro::Task<QStringList> dateidialog(bool mehrere);

    QCoro::Task<void> schliessen();

    struct Arbeit {
        QPointer<QObject> besitzer;
        VorDemSchliessen arbeit;
    };
    std::vector<Arbeit> m_vorDemSchliessen;
    bool m_schliesst = false;
    int m_naechste = 0;
    QHash<int, QVariant> m_antworten;
    QSet<int> m_wartend;
    QSet<int> m_beantwortet;
    struct Antwort;
    QHash<int, std::coroutine_handle<>> m_fortsetzungen;
    Bildwahl m_bildwahl;
    QPointer<QFileDialog> m_dateiwahl;
};

} // namespace ostrel
