#pragma once

// Operating the window as a person does, without a person: the controls found by the text a
// person reads, brought into view and clicked. The screenshot tour walks the screens with it and
// the window tests find their controls with it.
#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace ostrel::Bedienung {

// The topmost screen of the window's stack.
QQuickItem *obersterBildschirm(const QQuickWindow *fenster);

// The layer above the screens on which dialogs, sheets and menus open.
QQuickItem *dialogEbene(const QQuickWindow *fenster);

// What a screen reader announces for the item: its Accessible.name.
QString zugaenglicherName(const QQuickItem *item);

// The visible items whose Accessible.name or text is exactly `name`, in an open dialog first,
// then in the topmost screen (including rows scrolled out of view), each in tree order.
QList<QQuickItem *> alle(const QQuickWindow *fenster, const QString &name);
QQuickItem *finde(const QQuickWindow *fenster, const QString &name);

// Scrolls every enclosing Flickable so that the item lies in view.
void zeigeIn(QQuickItem *item);

// Brings the item into view and clicks its centre with the left mouse button. False when it is
// disabled.
bool klicke(QQuickWindow *fenster, QQuickItem *item);

// Gives the field the focus and types the text into it character by character, as a keyboard
// does, so that the field's own reactions to typing run.
void tippe(QQuickWindow *fenster, QQuickItem *feld, const QString &text);

// Whether no dialog or sheet is half-way in or out: their opening and closing animate opacity and
// scale, and a picture taken then shows neither state.
bool dialogeRuhig(const QQuickWindow *fenster);

} // namespace ostrel::Bedienung
