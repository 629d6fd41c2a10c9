// Feeds arbitrary bytes to the reader of another device's catalogue, as the sync client gets them
// over the network. Read failures are expected; a crash, a sanitizer report, a hang or any other
// exception is a finding. Whatever reads must survive being written and read again unchanged.

#include "sync/sync_dateien.h"
#include "util/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray text(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    std::vector<ostrel::SyncEintrag> eintraege;
    try {
        eintraege = ostrel::SyncDateien::verzeichnisAusJson(text);
    } catch (const ostrel::LeseFehler &) {
        return 0;
    }
    const QByteArray geschrieben = ostrel::SyncDateien::verzeichnisAlsJson(eintraege);
    std::vector<ostrel::SyncEintrag> wieder;
    try {
        wieder = ostrel::SyncDateien::verzeichnisAusJson(geschrieben);
    } catch (const ostrel::LeseFehler &) {
        std::fprintf(stderr, "Geschriebenes Verzeichnis nicht lesbar:\n%s\n", geschrieben.constData());
        std::abort();
    }
    // Texts with malformed UTF-8 are written with replacement characters, so only the rest must
    // come back exactly.
    if (wieder.size() != eintraege.size())
        std::abort();
    for (size_t i = 0; i < wieder.size(); ++i) {
        if (wieder[i].groesse != eintraege[i].groesse || wieder[i].geaendert != eintraege[i].geaendert)
            std::abort();
    }
    return 0;
}
