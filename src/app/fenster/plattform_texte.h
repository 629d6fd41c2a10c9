#pragma once

#include "platform/betriebssystem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

// The texts of the screens that name the system's own ways: its dictation and its file manager.
class PlattformTexte : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty where the system has no dictation of its own to name.
    Q_PROPERTY(QString diktieren READ diktieren CONSTANT)
    Q_PROPERTY(QString ordnerZeigen READ ordnerZeigen CONSTANT)

public:
    using QObject::QObject;

    static QString diktieren() { return Bedienhinweis::diktieren(); }
    static QString ordnerZeigen() { return Bedienhinweis::ordnerZeigen(); }
};

} // namespace ostrel
