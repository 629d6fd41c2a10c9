#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

// Small conversions between the file paths of the core and the URLs of QML.
class Dateien : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The local path of a file URL ("file:///…" with escaped characters); empty for other URLs.
    Q_INVOKABLE static QString lokalerPfad(const QUrl &url) { return url.isLocalFile() ? url.toLocalFile() : QString(); }
    // The URL of a local path, for Image.source; empty for an empty path.
    Q_INVOKABLE static QUrl url(const QString &pfad) { return pfad.isEmpty() ? QUrl() : QUrl::fromLocalFile(pfad); }
};

} // namespace ostrel
