#pragma once

#include <QString>
#include <QStringView>

namespace ostrel {

// A new document or attachment id: the current time in microseconds since 1970 in base 36.
QString neueId();
QString alsBasis36(quint64 wert);

// Ids become file and folder names; only these may: ^[0-9A-Za-z_-]{1,64}$.
bool istGueltigeId(QStringView id);

} // namespace ostrel

#include <stdexcept>

namespace ostrel {

// An id that must not become a file name; the store refuses to save or delete under it.
class UngueltigeIdFehler : public std::runtime_error {
public:
    explicit UngueltigeIdFehler(const QString &id);
    QString meldung() const { return QString::fromUtf8(what()); }
};

} // namespace ostrel
