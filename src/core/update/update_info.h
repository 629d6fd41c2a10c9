#pragma once

#include "util/json.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace ostrel {

// The one failure of the update service: `message` is the complete German sentence the screens
// show, `ursache` the underlying error where there is one.
class UpdateException : public std::runtime_error {
public:
    explicit UpdateException(const QString &message, QString ursache = QString())
        : std::runtime_error(message.toStdString()), m_ursache(std::move(ursache))
    {}
    QString message() const { return QString::fromUtf8(what()); }
    QString ursache() const { return m_ursache; }

private:
    QString m_ursache;
};

// The offer of the update server, read from its "version.json".
struct UpdateInfo {
    QString version;
    qint64 build = 0;
    std::optional<QString> windows;
    std::optional<QString> windowsSha256;
    std::optional<QString> apk;
    std::optional<QString> apkSha256;
    QString notizen;

    // None when the server offers nothing (no, an empty or the version "0.0.0"). Every key is
    // optional; a key whose value has the wrong JSON type throws LeseFehler.
    static std::optional<UpdateInfo> fromJson(const Json &objekt);
};

} // namespace ostrel
