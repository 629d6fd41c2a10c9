#include "bildschirmfoto.h"

#include "fenster/bedienung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// Where a text stands in reading order: for a text inside a scrolling area, first the area's place
// on the screen, then the text's place inside the area's content, so that rows scrolled out of
// view are listed where they belong and not after whatever lies below the area.
using Ort = std::vector<std::pair<qreal, qreal>>;

struct Fund {
    Ort ort;
    QString text;
};

bool zeigtText(const QQuickItem *item)
{
    // Only the items that draw text: a control's own `text` is drawn by one of these inside it
    // and would otherwise be listed twice. Icons are glyphs of the icon font, not text.
    return (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        && !item->property("istSymbol").toBool();
}

class Sammler {
public:
    explicit Sammler(QQuickWindow *fenster) : m_fenster(fenster) {}

    std::vector<Fund> sammle()
    {
        QQuickItem *wurzel = m_fenster->contentItem();
        besuche(wurzel, wurzel, QRectF(0, 0, m_fenster->width(), m_fenster->height()), {});
        return std::move(m_funde);
    }

private:
    // `bezug` is the item whose coordinates order the texts (the window's content or a scrolling
    // area's content), `sicht` the part of it in which a text counts as shown, `vorne` the place
    // of the enclosing scrolling areas.
    void besuche(QQuickItem *item, QQuickItem *bezug, const QRectF &sicht, const Ort &vorne)
    {
        if (!item->isVisible() || item->opacity() <= 0.0)
            return;
        const QRectF ort = item->mapRectToItem(bezug, item->boundingRect());
        if (zeigtText(item)) {
            // A field shows its display text: a hidden key's bullets, never the key itself.
            const char *eigenschaft = item->inherits("QQuickTextInput") ? "displayText" : "text";
            const QString text = item->property(eigenschaft).toString().simplified();
            Ort o = vorne;
            o.emplace_back(std::round(ort.top()), std::round(ort.left()));
            if (!text.isEmpty() && ort.intersects(sicht) && m_gesehen.insert({o, text}).second)
                m_funde.push_back({std::move(o), text});
        }
        if (item->inherits("QQuickFlickable")) {
            besucheFlaeche(item, bezug, ort, vorne);
            return;
        }
        // A clipping item hides whatever of its children lies outside it.
        const QRectF kinderSicht = item->clip() ? sicht.intersected(ort) : sicht;
        if (kinderSicht.isEmpty())
            return;
        for (QQuickItem *kind : item->childItems())
            besuche(kind, bezug, kinderSicht, vorne);
    }

    // A scrolling area lists its whole content, also what is scrolled out of view. A list view
    // creates rows only near its view, so it is scrolled through once and set back.
    void besucheFlaeche(QQuickItem *flaeche, QQuickItem *bezug, const QRectF &ort, const Ort &vorne)
    {
        if (!ort.intersects(QRectF(0, 0, m_fenster->width(), m_fenster->height())) && bezug == m_fenster->contentItem())
            return;
        auto *inhalt = flaeche->property("contentItem").value<QQuickItem *>();
        if (!inhalt)
            return;
        Ort hier = vorne;
        hier.emplace_back(ort.top(), ort.left());
        const QRectF ganz(-1e6, -1e6, 2e6, 2e6);
        // Items of the area outside its content (header bars of a page, scroll bars).
        for (QQuickItem *kind : flaeche->childItems()) {
            if (kind != inhalt)
                besuche(kind, bezug, ort, vorne);
        }
        if (!flaeche->inherits("QQuickItemView")) {
            for (QQuickItem *kind : inhalt->childItems())
                besuche(kind, inhalt, ganz, hier);
            return;
        }
        const qreal vorher = flaeche->property("contentY").toReal();
        const qreal anfang = flaeche->property("originY").toReal();
        const qreal hoehe = std::max<qreal>(flaeche->height(), 50);
        const qreal ende = anfang + flaeche->property("contentHeight").toReal();
        for (qreal y = anfang;; y += hoehe * 0.8) {
            flaeche->setProperty("contentY", std::min(y, std::max(anfang, ende - hoehe)));
            QMetaObject::invokeMethod(flaeche, "forceLayout");
            for (QQuickItem *kind : inhalt->childItems())
                besuche(kind, inhalt, ganz, hier);
            if (y + hoehe >= ende)
                break;
        }
        flaeche->setProperty("contentY", vorher);
        QMetaObject::invokeMethod(flaeche, "forceLayout");
    }

    QQuickWindow *m_fenster;
    std::vector<Fund> m_funde;
    // A list row met again while scrolling is the same text at the same place of the content.
    std::set<std::pair<Ort, QString>> m_gesehen;
};

void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), ziel);
    std::fputc('\n', ziel);
    std::fflush(ziel);
}

} // namespace

QStringList sichtbareTexte(QQuickWindow *fenster)
{
    std::vector<Fund> funde = Sammler(fenster).sammle();
    std::stable_sort(funde.begin(), funde.end(), [](const Fund &a, const Fund &b) { return a.ort < b.ort; });
    QStringList texte;
    for (Fund &f : funde)
        texte << std::move(f.text);
    return texte;
}

QCoro::Task<bool> bereitUndGezeichnet(QPointer<QQuickWindow> fenster, std::chrono::milliseconds frist)
{
    using namespace std::chrono_literals;
    QElapsedTimer uhr;
    uhr.start();
    // Ready in two looks in a row: a screen may report itself ready for one moment between two
    // steps of its loading.
    int ruhigeBlicke = 0;
    while (ruhigeBlicke < 2) {
        if (!fenster || uhr.elapsed() > frist.count())
            co_return false;
        const bool ruhig = fenster->property("bereit").toBool() && Bedienung::dialogeRuhig(fenster);
        ruhigeBlicke = ruhig ? ruhigeBlicke + 1 : 0;
        co_await QCoro::sleepFor(20ms);
    }
    // The ready state becomes visible only with the next frame.
    fenster->update();
    co_await qCoro(fenster.data(), &QQuickWindow::frameSwapped, 2s);
    co_return bool(fenster);
}

QString bildSpeichern(QQuickWindow *fenster, const QString &datei)
{
    const QImage bild = fenster->grabWindow();
    const QString pfad = QDir::cleanPath(QDir::current().absoluteFilePath(datei));
    if (bild.isNull() || !bild.save(pfad, "PNG"))
        return QStringLiteral("Das Bildschirmfoto lässt sich nicht nach %1 schreiben.").arg(QDir::toNativeSeparators(pfad));
    return {};
}

QCoro::Task<int> bildschirmfotoMachen(QPointer<QQuickWindow> fenster, QString datei)
{
    using namespace std::chrono_literals;
    // Generous, because sanitizer builds start slowly; a window that never gets ready must not
    // leave a test waiting forever.
    const bool bereit = co_await bereitUndGezeichnet(fenster, 120s);
    if (!bereit) {
        schreibe(stderr, QStringLiteral("Das Fenster ist nach zwei Minuten noch nicht fertig geladen."));
        co_return 1;
    }
    const QString fehler = bildSpeichern(fenster, datei);
    if (!fehler.isEmpty()) {
        schreibe(stderr, fehler);
        co_return 1;
    }
    for (const QString &text : sichtbareTexte(fenster))
        schreibe(stdout, text);
    co_return 0;
}

} // namespace ostrel
