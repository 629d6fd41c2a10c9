/*
 * Finds Qt Quick items by accessible name or text, scrolls them into view and drives them with
 * synthetic mouse and key events. A lookup walks the live item tree from two roots, the dialog
 * layer and the current page of the stack. Clicking and typing scroll first, since the click point
 * depends on the final position, then send their events to the window and let the event loop catch
 * up. Nothing is cached between calls, so a found pointer is borrowed and lasts only as long as
 * its item.
 */
#include "bedienung.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace ostrel::Bedienung {

namespace {

bool heisst(const QQuickItem *item, const QString &name)
{
    // The accessible name is tried before the icon test, so an icon that has one can still be
    // found by it.
    if (zugaenglicherName(item) == name)
        return true;
    // Icons are glyphs of the icon font: their text is a ligature name, not something one reads.
    const QVariant text = item->property("text");
    // Without the validity test, an item that has no text property would match an empty name.
    return text.isValid() && text.toString() == name && !item->property("istSymbol").toBool();
}

// A parent is added before its children. A button named "Speichern" that holds a label "Speichern"
// therefore yields the button first, then the label. An invisible item ends its whole branch.
void suche(QQuickItem *item, const QString &name, QList<QQuickItem *> &funde)
{
    if (!item->isVisible())
        return;
    if (heisst(item, name))
        funde << item;
    for (QQuickItem *kind : item->childItems())
        suche(kind, name, funde);
}

bool amWandern(const QQuickItem *item)
{
    const qreal deckkraft = item->opacity();
    // Fully hidden and fully shown both count as at rest: opacity 0.5 is moving, 0 or 1 is not,
    // unless the scale still differs from 1.
    return (deckkraft > 0.001 && deckkraft < 0.999) || !qFuzzyCompare(item->scale(), 1.0);
}

void sende(QQuickWindow *fenster, QEvent::Type art, QPointF ort, Qt::MouseButtons gedrueckt)
{
    // The window itself receives the event, so its local position and scene position are the same
    // point. The button is the left one for press and release alike, while `gedrueckt` is the
    // state after the event: left on press, none on release.
    QMouseEvent ereignis(art, ort, ort, fenster->mapToGlobal(ort), Qt::LeftButton, gedrueckt, Qt::NoModifier);
    QCoreApplication::sendEvent(fenster, &ereignis);
}

} // namespace

QQuickItem *obersterBildschirm(const QQuickWindow *fenster)
{
    if (!fenster)
        return nullptr;
    auto *stapel = fenster->property("stapel").value<QQuickItem *>();
    return stapel ? stapel->property("currentItem").value<QQuickItem *>() : nullptr;
}

QQuickItem *dialogEbene(const QQuickWindow *fenster)
{
    // A child of the window's content item; this Qt offers no property for it.
    if (!fenster)
        return nullptr;
    const QList<QQuickItem *> kinder = fenster->contentItem()->childItems();
    const auto ebene =
        std::find_if(kinder.begin(), kinder.end(), [](const QQuickItem *k) { return k->inherits("QQuickOverlay"); });
    return ebene == kinder.end() ? nullptr : *ebene;
}

QString zugaenglicherName(const QQuickItem *item)
{
    // Accessible.name lives on the attached object, which QML parents to the item.
    for (const QObject *kind : item->children()) {
        if (qstrcmp(kind->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return kind->property("name").toString();
    }
    return {};
}

QList<QQuickItem *> alle(const QQuickWindow *fenster, const QString &name)
{
    QList<QQuickItem *> funde;
    // The dialog layer comes first, so `finde` prefers a dialog's control over one of the same
    // name on the screen beneath.
    if (QQuickItem *ebene = dialogEbene(fenster))
        suche(ebene, name, funde);
    if (QQuickItem *seite = obersterBildschirm(fenster))
        suche(seite, name, funde);
    return funde;
}

QQuickItem *finde(const QQuickWindow *fenster, const QString &name)
{
    const QList<QQuickItem *> funde = alle(fenster, name);
    return funde.isEmpty() ? nullptr : funde.constFirst();
}

void zeigeIn(QQuickItem *item)
{
    // Goes from the innermost area outwards. Each outer area measures the item only after the
    // inner ones have moved it.
    for (QQuickItem *oben = item->parentItem(); oben; oben = oben->parentItem()) {
        if (!oben->inherits("QQuickFlickable"))
            continue;
        auto *inhalt = oben->property("contentItem").value<QQuickItem *>();
        if (!inhalt)
            continue;
        const QRectF ort = item->mapRectToItem(inhalt, item->boundingRect());
        const qreal y = oben->property("contentY").toReal();
        const qreal hoehe = oben->height();
        const qreal oberkante = oben->property("originY").toReal();
        const qreal unterkante = oberkante + oben->property("contentHeight").toReal() - hoehe;
        // Out of view, it comes to the middle, as a person scrolls it: at an edge it would lie
        // under the floating message bar or the screen's footer.
        qreal ziel = y;
        if (ort.top() < y || ort.bottom() > y + hoehe)
            ziel = ort.center().y() - hoehe / 2;
        // With origin 0, content 1000 and height 400, the last position is 600; a row from 900 to
        // 940 asks for 720 and gets 600. Content shorter than the area makes `unterkante` smaller
        // than `oberkante`, and the inner maximum then keeps the area at its start.
        ziel = std::max(oberkante, std::min(ziel, std::max(oberkante, unterkante)));
        // Both sides are shifted by one because qFuzzyCompare cannot usefully compare with zero.
        if (!qFuzzyCompare(ziel + 1, y + 1))
            oben->setProperty("contentY", ziel);
    }
    QCoreApplication::processEvents();
}

bool klicke(QQuickWindow *fenster, QQuickItem *item)
{
    // True means only that press and release were sent; the window decides which item at that
    // point receives them.
    if (!fenster || !item || !item->isEnabled())
        return false;
    zeigeIn(item);
    const QPointF mitte = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    sende(fenster, QEvent::MouseButtonPress, mitte, Qt::LeftButton);
    sende(fenster, QEvent::MouseButtonRelease, mitte, Qt::NoButton);
    QCoreApplication::processEvents();
    return true;
}

void tippe(QQuickWindow *fenster, QQuickItem *feld, const QString &text)
{
    if (!fenster || !feld)
        return;
    zeigeIn(feld);
    // Key events go to the window, which passes them to the item with active focus, so the focus
    // has to be set before the first character.
    feld->forceActiveFocus(Qt::OtherFocusReason);
    for (const QChar zeichen : text) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(zeichen));
        QCoreApplication::sendEvent(fenster, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(zeichen));
        QCoreApplication::sendEvent(fenster, &los);
    }
    QCoreApplication::processEvents();
}

bool dialogeRuhig(const QQuickWindow *fenster)
{
    const QQuickItem *ebene = dialogEbene(fenster);
    // A window without a dialog layer counts as at rest.
    if (!ebene)
        return true;
    const QList<QQuickItem *> kinder = ebene->childItems();
    return std::none_of(kinder.begin(), kinder.end(), [](const QQuickItem *k) { return k->isVisible() && amWandern(k); });
}

} // namespace ostrel::Bedienung
