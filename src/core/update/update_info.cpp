/*
 * Turns the parsed version.json into an UpdateInfo, or into none when the server has nothing to
 * offer. Texts go through the json helpers and the build number through ganzzahl, and the offer is
 * judged only after every key has been read.
 */
#include "update_info.h"

#include <cmath>
#include <limits>

namespace ostrel {

namespace {

// A JSON number; a fractional part is dropped.
qint64 ganzzahl(const Json &objekt, std::string_view schluessel)
{
    const Json *wert = json::feld(objekt, schluessel);
    if (!wert)
        return 0;
    if (wert->is_number_integer())
        return wert->get<qint64>();
    if (wert->is_number_unsigned())
        return qint64(std::min<quint64>(wert->get<quint64>(), quint64(std::numeric_limits<qint64>::max())));
    if (wert->is_number_float()) {
        const double zahl = std::trunc(wert->get<double>());
        // Just below 2^63 (about 9.223e18), since converting a double beyond the range of qint64
        // is undefined. 5.9 becomes 5, and 1e300 becomes 9.2e18.
        constexpr double grenze = 9.2e18;
        return qint64(std::clamp(zahl, -grenze, grenze));
    }
    throw LeseFehler("\"" + std::string(schluessel) + "\" ist keine Zahl");
}

} // namespace

std::optional<UpdateInfo> UpdateInfo::fromJson(const Json &objekt)
{
    UpdateInfo info;
    info.version = json::text(objekt, "version").trimmed();
    info.build = ganzzahl(objekt, "build");
    info.windows = json::textOderNull(objekt, "windows");
    info.windowsSha256 = json::textOderNull(objekt, "windows_sha256");
    info.apk = json::textOderNull(objekt, "apk");
    info.apkSha256 = json::textOderNull(objekt, "apk_sha256");
    info.notizen = json::text(objekt, "notizen").trimmed();
    if (info.version.isEmpty() || info.version == QLatin1String("0.0.0"))
        return std::nullopt;
    return info;
}

} // namespace ostrel
