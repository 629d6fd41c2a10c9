#pragma once

#include <QString>

#include <stdexcept>

namespace ostrel {

// A failure of an AI call whose message the screens show to the technician unchanged.
class ExtractionException : public std::runtime_error {
public:
    ExtractionException(QString message, bool wiederholbar, QString ursache = QString())
        : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_wiederholbar(wiederholbar),
          m_ursache(std::move(ursache))
    {}

    // A complete German sentence.
    const QString &message() const { return m_message; }
    // True if trying again later can help; the client has already used its attempts.
    bool wiederholbar() const { return m_wiederholbar; }
    // The underlying error or the service's own text, for diagnostics; possibly empty.
    const QString &ursache() const { return m_ursache; }

private:
    QString m_message;
    bool m_wiederholbar;
    QString m_ursache;
};

} // namespace ostrel
