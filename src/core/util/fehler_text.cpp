/*
 * Turns a caught exception into text, with a fixed sentence for thrown values that do not derive
 * from std::exception.
 */
#include "fehler_text.h"

namespace ostrel {

QString fehlerText(const std::exception &fehler)
{
    return QString::fromUtf8(fehler.what());
}

QString fehlerText(const std::exception_ptr &fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception &e) {
        return fehlerText(e);
    } catch (...) {
        return QStringLiteral("unbekannter Fehler");
    }
}

} // namespace ostrel
