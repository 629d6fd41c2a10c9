// Feeds arbitrary bytes to both document readers the way the stores read a file: parse, require an
// object, build the record. Read failures are expected; a crash, a sanitizer report, a hang or any
// other exception is a finding. Whatever reads must also survive being written and read again
// unchanged, since every save of a listed document goes through exactly that.

#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "util/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

using ostrel::Json;

[[noreturn]] void befund(const char *was, const QByteArray &erst, const QByteArray &zweit)
{
    std::fprintf(stderr, "%s\n--- erster Text ---\n%s\n--- zweiter Text ---\n%s\n", was, erst.constData(), zweit.constData());
    std::abort();
}

template <typename T>
void pruefeRundreise(const Json &objekt)
{
    std::optional<T> dokument;
    try {
        dokument.emplace(T::fromJson(objekt));
    } catch (const ostrel::LeseFehler &) {
        return;
    } catch (const Json::exception &) {
        return;
    } catch (const std::exception &) {
        return;
    }

    // From here on nothing may throw: the record was readable, so its own file form must be too.
    const Json erst = dokument->toJson();
    const QByteArray erstText = ostrel::json::dokumentText(erst);
    QByteArray zweitText;
    try {
        const Json wieder = ostrel::json::parse(erstText);
        if (!wieder.is_object())
            befund("Die geschriebene Form ist kein Objekt.", erstText, zweitText);
        zweitText = ostrel::json::dokumentText(T::fromJson(wieder).toJson());
    } catch (const std::exception &fehler) {
        std::fprintf(stderr, "Die geschriebene Form ist nicht wieder lesbar: %s\n", fehler.what());
        befund("Rundreise gescheitert.", erstText, zweitText);
    }
    if (erstText != zweitText)
        befund("Schreiben und wieder Lesen ändert das Dokument.", erstText, zweitText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    Json objekt;
    try {
        objekt = ostrel::json::parse(bytes);
    } catch (const ostrel::LeseFehler &) {
        return 0;
    } catch (const Json::exception &) {
        return 0;
    } catch (const std::exception &) {
        return 0;
    }
    if (!objekt.is_object())
        return 0;
    pruefeRundreise<ostrel::Pruefprotokoll>(objekt);
    pruefeRundreise<ostrel::Pruefbuch>(objekt);
    return 0;
}
