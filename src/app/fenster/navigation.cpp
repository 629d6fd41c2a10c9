#include "navigation.h"

#include "fenster/dateiwahl.h"

#include <QFileDialog>
#include <QQmlEngine>

namespace ostrel {

Navigation &Navigation::instanz()
{
    static Navigation *eine = new Navigation; // lives as long as the process; QML never owns it
    return *eine;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    Navigation *n = &instanz();
    QQmlEngine::setObjectOwnership(n, QQmlEngine::CppOwnership);
    return n;
}

// Suspends a flow until its request is answered. Resumed from the event loop, never from inside
// the answering call: the answer often comes from a screen that is just being taken off the stack.
// Only the request's number is posted, so several answers in one go (the window closing) cannot
// wake a flow that has finished in between.
struct Navigation::Antwort {
    Navigation *navigation;
    int anfrage;

    bool await_ready() const { return navigation->m_antworten.contains(anfrage); }
    void await_suspend(std::coroutine_handle<> fortsetzung) { navigation->m_fortsetzungen.insert(anfrage, fortsetzung); }
    QVariant await_resume() const { return navigation->m_antworten.take(anfrage); }
};

QCoro::Task<QVariant> Navigation::warteAuf(int anfrage)
{
    m_wartend.insert(anfrage);
    QVariant antwort = co_await Antwort{this, anfrage};
    m_wartend.remove(anfrage);
    co_return antwort;
}

void Navigation::beantworten(int anfrage, const QVariant &ergebnis)
{
    // A screen may close more than once (its result, then its removal from the stack): the first
    // answer counts.
    if (anfrage <= 0 || anfrage > m_naechste || m_beantwortet.contains(anfrage))
        return;
    m_beantwortet.insert(anfrage);
    m_antworten.insert(anfrage, ergebnis);
    QMetaObject::invokeMethod(
        this,
        [this, anfrage] {
            if (const std::coroutine_handle<> fortsetzung = m_fortsetzungen.take(anfrage))
                fortsetzung.resume();
        },
        Qt::QueuedConnection);
}

namespace {

QCoro::Task<void> einmalZeigenFuer(QPointer<QObject> self, bool *offen, QString bildschirm, std::function<void()> danach)
{
    co_await Navigation::instanz().zeigen(bildschirm);
    if (!self)
        co_return;
    *offen = false;
    danach();
}

} // namespace

void Navigation::einmalZeigen(QObject *besitzer, bool &offen, QString bildschirm, std::function<void()> danach)
{
    if (offen)
        return;
    offen = true;
    einmalZeigenFuer(QPointer<QObject>(besitzer), &offen, std::move(bildschirm), std::move(danach));
}

QCoro::Task<QVariant> Navigation::zeigen(QString bildschirm, QVariantMap eigenschaften)
{
    const int anfrage = ++m_naechste;
    Q_EMIT bildschirmGewuenscht(anfrage, bildschirm, eigenschaften);
    QVariant antwort = co_await warteAuf(anfrage);
    co_return antwort;
}

QCoro::Task<int> Navigation::fragen(QString titel, QString text, QStringList knoepfe, bool gefahr, QString symbol)
{
    const int anfrage = ++m_naechste;
    Q_EMIT frageGewuenscht(anfrage,
                           {{QStringLiteral("titel"), titel},
                            {QStringLiteral("text"), text},
                            {QStringLiteral("gefahr"), gefahr},
                            {QStringLiteral("symbol"), symbol},
                            {QStringLiteral("knoepfe"), knoepfe}});
    const QVariant antwort = co_await warteAuf(anfrage);
    co_return antwort.isValid() ? antwort.toInt() : -1;
}

QCoro::Task<std::optional<QString>> Navigation::eingabe(Eingabe frage)
{
    const int anfrage = ++m_naechste;
    Q_EMIT frageGewuenscht(anfrage,
                           {{QStringLiteral("titel"), frage.titel},
                            {QStringLiteral("eingabe"), true},
                            {QStringLiteral("hinweis"), frage.hinweis},
                            {QStringLiteral("erklaerung"), frage.erklaerung},
                            {QStringLiteral("wert"), frage.wert},
                            {QStringLiteral("knoepfe"), QStringList{frage.abbrechen, frage.bestaetigen}}});
    const QVariant antwort = co_await warteAuf(anfrage);
    if (antwort.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return antwort.toString();
}

QCoro::Task<QStringList> Navigation::dateidialog(bool mehrere)
{
    const int anfrage = ++m_naechste;
    // One dialog at a time: a second pick while one is open gets nothing.
    if (m_dateiwahl)
        co_return QStringList();
    m_dateiwahl = Dateiwahl::bilderWaehlen(mehrere, [this, anfrage](const QStringList &pfade) { beantworten(anfrage, pfade); });
    QObject::connect(m_dateiwahl.data(), &QObject::destroyed, this, &Navigation::dateiwahlOffenChanged);
    Q_EMIT dateiwahlOffenChanged();
    const QVariant antwort = co_await warteAuf(anfrage);
    co_return antwort.toStringList();
}

QCoro::Task<QStringList> Navigation::bilderWaehlen(bool mehrere)
{
    QStringList pfade;
    if (m_bildwahl)
        pfade = co_await m_bildwahl(mehrere);
    else
        pfade = co_await dateidialog(mehrere);
    co_return pfade;
}

void Navigation::vorDemSchliessen(QObject *besitzer, VorDemSchliessen arbeit)
{
    m_vorDemSchliessen.push_back({besitzer, std::move(arbeit)});
}

void Navigation::schliessenAnfragen()
{
    if (!m_schliesst)
        schliessen();
}

QCoro::Task<void> Navigation::schliessen()
{
    m_schliesst = true;
    bool alles = true;
    // A copy: a piece of work may end its owner, which must not disturb this loop.
    const std::vector<Arbeit> arbeiten = m_vorDemSchliessen;
    for (const Arbeit &a : arbeiten) {
        if (!a.besitzer)
            continue;
        const bool erledigt = co_await a.arbeit();
        if (!erledigt)
            alles = false;
    }
    std::erase_if(m_vorDemSchliessen, [](const Arbeit &a) { return a.besitzer.isNull(); });
    m_schliesst = false;
    if (alles)
        Q_EMIT schliessenErlaubt();
}

void Navigation::allesBeantworten()
{
    if (m_dateiwahl)
        m_dateiwahl->reject();
    const QList<int> offen = m_wartend.values();
    for (int anfrage : offen)
        beantworten(anfrage, QVariant());
}

void Navigation::melden(const QString &text, int dauerMs)
{
    Q_EMIT meldung(text, dauerMs);
}

void Navigation::zurueck()
{
    Q_EMIT zurueckGewuenscht();
}

} // namespace ostrel
