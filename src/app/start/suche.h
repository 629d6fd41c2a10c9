#pragma once

#include "util/suchtext.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

// Searching from QML as the home screen searches: case, umlauts spelled out or not, ß and blanks
// do not matter (`suchtext::gefaltet`), so a suggestion list filters like the document list.
class Suche : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether `suche` occurs in `text`; an empty or blank search occurs everywhere.
    Q_INVOKABLE static bool passt(const QString &text, const QString &suche) { return suchtext::passt(text, suche); }
    // The entries of `liste` in which `suche` occurs, in their order (for suggestions: most
    // frequent first); the whole list for an empty or blank search.
    Q_INVOKABLE static QStringList gefiltert(const QStringList &liste, const QString &suche)
    {
        return suchtext::gefiltert(liste, suche);
    }
};

} // namespace ostrel
