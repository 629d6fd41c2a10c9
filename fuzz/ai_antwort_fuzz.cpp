// Feeds arbitrary text to the AI client's answer reading, both as the service's answer body and as
// the structured JSON inside its text block, for nameplates and dictation alike. A failure with
// its German sentence is expected; a crash, a sanitizer report, a hang or any other exception is
// a finding.

#include "ai/claude_client.h"
#include "util/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using ostrel::AiAufruf;
using ostrel::ClaudeNameplateExtractor;
using ostrel::ExtractionException;
using ostrel::Json;

[[noreturn]] void befund(const char *was, const std::exception &e)
{
    std::fprintf(stderr, "%s: %s\n", was, e.what());
    std::abort();
}

// Reads a parsed answer the way the client does after a 200, for one kind of call.
void antwortLesen(const Json &antwort, AiAufruf aufruf)
{
    try {
        const Json inneres = ClaudeNameplateExtractor::strukturierteAntwort(antwort, aufruf);
        (void)ClaudeNameplateExtractor::verbrauch(antwort);
        if (aufruf == AiAufruf::typenschild) {
            const ostrel::NameplateExtraction e =
                ClaudeNameplateExtractor::typenschildLesen(inneres, antwort, std::chrono::milliseconds(1));
            (void)e.toJson().dump();
        } else {
            (void)ClaudeNameplateExtractor::diktatLesen(inneres, true);
            (void)ClaudeNameplateExtractor::diktatLesen(inneres, false);
        }
    } catch (const ExtractionException &) {
    } catch (const std::exception &e) {
        befund("Unerwartete Ausnahme beim Lesen der Antwort", e);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    const QByteArray text(reinterpret_cast<const char *>(daten), qsizetype(groesse));

    // The text as the whole answer body.
    try {
        const Json antwort = ClaudeNameplateExtractor::huelle(text);
        antwortLesen(antwort, AiAufruf::typenschild);
        antwortLesen(antwort, AiAufruf::diktat);
    } catch (const ExtractionException &) {
    } catch (const std::exception &e) {
        befund("Unerwartete Ausnahme beim Lesen der Hülle", e);
    }

    // The text as the structured answer inside an otherwise well-formed message.
    Json antwort = Json::object();
    antwort["model"] = "claude-sonnet-5";
    antwort["stop_reason"] = "end_turn";
    antwort["content"] = Json::array({Json{{"type", "text"}, {"text", text.toStdString()}}});
    antwortLesen(antwort, AiAufruf::typenschild);
    antwortLesen(antwort, AiAufruf::diktat);

    // The text as an error body.
    try {
        (void)ClaudeNameplateExtractor::fehlerFuerStatus(400, text, AiAufruf::typenschild);
    } catch (const std::exception &e) {
        befund("Unerwartete Ausnahme beim Lesen einer Fehlerantwort", e);
    }
    return 0;
}
