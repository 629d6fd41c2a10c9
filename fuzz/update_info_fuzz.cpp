// Feeds arbitrary bytes to the reading of the update server's version.json, as `pruefen` does it:
// JSON text, the offer, and the comparison of its version with this program's. Read failures are
// expected (LeseFehler); a crash, a sanitizer report, a hang or any other exception is a finding.

#include "update/update_info.h"
#include "update/update_service.h"
#include "util/json.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray text(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    try {
        const ostrel::Json objekt = ostrel::json::parse(text);
        if (!objekt.is_object())
            return 0;
        const std::optional<ostrel::UpdateInfo> info = ostrel::UpdateInfo::fromJson(objekt);
        if (info)
            ostrel::UpdateService::istNeuer(info->version, info->build);
    } catch (const ostrel::LeseFehler &) {}
    return 0;
}
