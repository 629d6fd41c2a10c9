#include "rundgang_gang.h"

#include "dokument/dokument_oeffnen.h"
#include "fenster/bedienung.h"
#include "fenster/bildschirmfoto.h"
#include "fenster/navigation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cstdio>

namespace ostrel::Rundgang {

using namespace std::chrono_literals;

namespace {

// A long screen is shown in at most this many pictures.
constexpr int hoechstensSeiten = 12;

// The largest area of the screen that scrolls and holds more than it shows.
QQuickItem *hauptFlaeche(QQuickItem *item, QQuickItem *beste = nullptr)
{
    if (!item || !item->isVisible())
        return beste;
    if (item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 40
        && (!beste || item->width() * item->height() > beste->width() * beste->height()))
        beste = item;
    for (QQuickItem *kind : item->childItems())
        beste = hauptFlaeche(kind, beste);
    return beste;
}

// Opens every section of the screen, so that the pictures show every row.
void alleAufklappen(QQuickItem *item)
{
    if (!item)
        return;
    if (item->property("aufgeklappt").isValid())
        item->setProperty("aufgeklappt", true);
    for (QQuickItem *kind : item->childItems())
        alleAufklappen(kind);
}

} // namespace

void fehler(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

QCoro::Task<bool> Gang::station(QString name, Aktion oeffnen)
{
    ++m_nummer;
    const QString stamm = QStringLiteral("%1-%2").arg(m_nummer, 2, 10, QChar(u'0')).arg(name);
    const bool geoeffnet = co_await oeffnen();
    if (!m_fenster)
        co_return false;
    if (!geoeffnet) {
        fehler(QStringLiteral("Rundgang: „%1“ ließ sich nicht öffnen.").arg(stamm));
        co_return false;
    }
    const bool bereit = co_await bereitUndGezeichnet(m_fenster, ladefrist);
    if (!bereit) {
        fehler(QStringLiteral("Rundgang: „%1“ ist nach einer Minute noch nicht fertig geladen.").arg(stamm));
        co_return false;
    }
    const bool aufgenommen = co_await aufnehmen(stamm);
    co_return aufgenommen;
}

QCoro::Task<void> Gang::zurStartseite()
{
    if (!m_fenster)
        co_return;
    const QList<QObject *> alle = m_fenster->findChildren<QObject *>();
    for (QObject *dialog : alle) {
        if (dialog->inherits("QQuickPopup") && dialog->property("visible").toBool())
            QMetaObject::invokeMethod(dialog, "close");
    }
    Navigation::instanz().allesBeantworten();
    QMetaObject::invokeMethod(m_fenster, "zurStartseite");
    co_await bereitUndGezeichnet(m_fenster, ladefrist);
}

QCoro::Task<QQuickItem *> Gang::warteAuf(QString name)
{
    QQuickItem *item = co_await warteAufErstes(std::move(name), [](const QQuickItem *) { return true; });
    co_return item;
}

QCoro::Task<QQuickItem *> Gang::warteAufFeld(QString name)
{
    QQuickItem *feld = co_await warteAufErstes(
        std::move(name), [](const QQuickItem *i) { return i->inherits("QQuickTextInput") || i->inherits("QQuickTextEdit"); });
    co_return feld;
}

QCoro::Task<QQuickItem *> Gang::warteAufErstes(QString name, std::function<bool(const QQuickItem *)> passt)
{
    QElapsedTimer uhr;
    uhr.start();
    while (m_fenster && uhr.elapsed() < std::chrono::milliseconds(ladefrist).count()) {
        const QList<QQuickItem *> funde = Bedienung::alle(m_fenster, name);
        const auto bereit =
            std::find_if(funde.cbegin(), funde.cend(), [&passt](const QQuickItem *i) { return i->isEnabled() && passt(i); });
        if (bereit != funde.cend())
            co_return *bereit;
        co_await QCoro::sleepFor(20ms);
    }
    co_return nullptr;
}

QCoro::Task<bool> Gang::klicke(QString name)
{
    QQuickItem *item = co_await warteAuf(name);
    if (!item)
        fehler(QStringLiteral("Rundgang: „%1“ ist nicht zu finden.").arg(name));
    co_return item &&Bedienung::klicke(m_fenster, item);
}

QCoro::Task<bool> Gang::warteAufBildschirmNach(QQuickItem *vorher)
{
    QElapsedTimer uhr;
    uhr.start();
    while (m_fenster && uhr.elapsed() < std::chrono::milliseconds(ladefrist).count()) {
        if (Bedienung::obersterBildschirm(m_fenster) != vorher) {
            const bool bereit = co_await bereitUndGezeichnet(m_fenster, ladefrist);
            co_return bereit;
        }
        co_await QCoro::sleepFor(20ms);
    }
    co_return false;
}

QCoro::Task<bool> Gang::aufnehmen(QString stamm)
{
    QString meldung = bildSpeichern(m_fenster, QDir(m_ordner).filePath(stamm + QStringLiteral(".png")));
    if (meldung.isEmpty())
        meldung = texteSchreiben(QDir(m_ordner).filePath(stamm + QStringLiteral(".txt")));
    if (!meldung.isEmpty()) {
        fehler(meldung);
        co_return false;
    }
    // With a dialog open the screen below stays where it is.
    const bool dialogOffen = Bedienung::dialogEbene(m_fenster) && !Bedienung::dialogEbene(m_fenster)->childItems().isEmpty()
        && std::any_of(Bedienung::dialogEbene(m_fenster)->childItems().cbegin(),
                       Bedienung::dialogEbene(m_fenster)->childItems().cend(),
                       [](const QQuickItem *k) { return k->isVisible() && k->opacity() > 0; });
    QQuickItem *flaeche = dialogOffen ? nullptr : hauptFlaeche(Bedienung::obersterBildschirm(m_fenster));
    if (!flaeche)
        co_return true;
    const qreal anfang = flaeche->property("contentY").toReal();
    const qreal ende = flaeche->property("originY").toReal() + flaeche->property("contentHeight").toReal() - flaeche->height();
    const qreal schritt = std::max<qreal>(flaeche->height() - 80, 100);
    for (int seite = 2; seite <= hoechstensSeiten; ++seite) {
        const qreal y = std::min(anfang + (seite - 1) * schritt, ende);
        flaeche->setProperty("contentY", y);
        co_await bereitUndGezeichnet(m_fenster, ladefrist);
        if (!m_fenster)
            co_return false;
        const QString datei = QDir(m_ordner).filePath(QStringLiteral("%1-%2.png").arg(stamm).arg(seite));
        meldung = bildSpeichern(m_fenster, datei);
        if (!meldung.isEmpty()) {
            fehler(meldung);
            co_return false;
        }
        if (y >= ende)
            break;
    }
    flaeche->setProperty("contentY", anfang);
    co_return true;
}

QString Gang::texteSchreiben(const QString &pfad) const
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("Die Texte lassen sich nicht nach %1 schreiben.").arg(QDir::toNativeSeparators(pfad));
    const QStringList texte = sichtbareTexte(m_fenster);
    for (const QString &text : texte)
        datei.write(text.toUtf8() + '\n');
    return {};
}

Aktion Zuege::klick(QString name) const
{
    return [gang = m_gang, name] { return gang->klicke(name); };
}

Aktion Zuege::warte(QString name) const
{
    return [gang = m_gang, name]() -> QCoro::Task<bool> {
        QQuickItem *item = co_await gang->warteAuf(name);
        co_return item != nullptr;
    };
}

Aktion Zuege::zeige(QString bildschirm, QVariantMap eigenschaften)
{
    return [bildschirm, eigenschaften]() -> QCoro::Task<bool> {
        Navigation::instanz().zeigen(bildschirm, eigenschaften);
        co_return true;
    };
}

Aktion Zuege::oeffne(QString id)
{
    return [id]() -> QCoro::Task<bool> {
        DokumentOeffnen::oeffnen(id);
        co_return true;
    };
}

Aktion Zuege::oeffneAufgeklappt(QString id, QString name) const
{
    return [gang = m_gang, id, name]() -> QCoro::Task<bool> {
        QQuickItem *start = Bedienung::obersterBildschirm(gang->fenster());
        DokumentOeffnen::oeffnen(id);
        const bool offen = co_await gang->warteAufBildschirmNach(start);
        if (!offen)
            co_return false;
        alleAufklappen(Bedienung::obersterBildschirm(gang->fenster()));
        // The sections grow for a moment; a click aims at where a control finally stands.
        co_await QCoro::sleepFor(400ms);
        const bool bereit = co_await bereitUndGezeichnet(gang->fenster(), ladefrist);
        if (!bereit || name.isEmpty())
            co_return bereit;
        const bool geklickt = co_await gang->klicke(name);
        co_return geklickt;
    };
}

Aktion Zuege::neuerBildschirm(Aktion aktion) const
{
    return [gang = m_gang, aktion]() -> QCoro::Task<bool> {
        QQuickItem *vorher = Bedienung::obersterBildschirm(gang->fenster());
        const bool getan = co_await aktion();
        if (!getan)
            co_return false;
        const bool offen = co_await gang->warteAufBildschirmNach(vorher);
        co_return offen;
    };
}

Aktion Zuege::kette(std::vector<Aktion> aktionen)
{
    return [aktionen]() -> QCoro::Task<bool> {
        for (const Aktion &aktion : aktionen) {
            const bool getan = co_await aktion();
            if (!getan)
                co_return false;
        }
        co_return true;
    };
}

Aktion Zuege::pause()
{
    return []() -> QCoro::Task<bool> {
        co_await QCoro::sleepFor(400ms);
        co_return true;
    };
}

Aktion Zuege::tippe(QString feld, QString text) const
{
    return [gang = m_gang, feld, text]() -> QCoro::Task<bool> {
        QQuickItem *item = co_await gang->warteAufFeld(feld);
        if (!item) {
            fehler(QStringLiteral("Rundgang: „%1“ ist nicht zu finden.").arg(feld));
            co_return false;
        }
        Bedienung::tippe(gang->fenster(), item, text);
        co_return true;
    };
}

Aktion Zuege::gezeichnet() const
{
    return [gang = m_gang]() -> QCoro::Task<bool> {
        const bool bereit = co_await bereitUndGezeichnet(gang->fenster(), ladefrist);
        co_return bereit;
    };
}

Aktion Zuege::nichts()
{
    return []() -> QCoro::Task<bool> { co_return true; };
}

QCoro::Task<bool> durchlaufen(Gang &gang, const std::vector<Schritt> &schritte)
{
    for (const Schritt &schritt : schritte) {
        const bool gezeigt = co_await gang.station(schritt.name, schritt.oeffnen);
        if (!gezeigt)
            co_return false;
        if (schritt.aufraeumen) {
            const bool aufgeraeumt = co_await schritt.aufraeumen();
            if (!aufgeraeumt)
                co_return false;
        }
        if (schritt.danachZurueck)
            co_await gang.zurStartseite();
    }
    co_return true;
}

} // namespace ostrel::Rundgang
