/*
 * Makes ids from the clock and decides which ids may serve as file names; what neueId makes passes
 * istGueltigeId.
 */
#include "dokument_id.h"

#include <chrono>

namespace ostrel {

QString alsBasis36(quint64 wert)
{
    // Digits above 9 are lower-case letters: 35 gives "z" and 36 gives "10".
    return QString::number(wert, 36);
}

QString neueId()
{
    using namespace std::chrono;
    const auto mikros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return alsBasis36(quint64(mikros));
}

bool istGueltigeId(QStringView id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool erlaubt =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u == u'-';
        if (!erlaubt)
            return false;
    }
    return true;
}

} // namespace ostrel

namespace ostrel {

// An overlong id is quoted only up to its first 80 characters, which keeps the sentence readable.
UngueltigeIdFehler::UngueltigeIdFehler(const QString &id)
    : std::runtime_error(QStringLiteral("„%1“ ist keine gültige Dokumentkennung (erlaubt sind 1 bis 64 Zeichen aus "
                                        "A–Z, a–z, 0–9, „_“ und „-“).")
                             .arg(id.left(80))
                             .toStdString())
{}

} // namespace ostrel
