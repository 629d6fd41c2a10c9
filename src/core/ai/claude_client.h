#pragma once

#include "ai/ai_config.h"
#include "ai/extraction_exception.h"
#include "ai/token_verbrauch.h"
#include "domain/diktat.h"
#include "domain/extraction.h"
#include "util/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace ostrel {

// What a request carries of a prepared photo.
struct BildDaten {
    QString mediaType; // "image/jpeg"
    QString base64;
};

// Which kind of call an answer or a failure belongs to: some sentences differ.
enum class AiAufruf { typenschild, diktat };

// The only component that talks to the AI service: reads nameplate photos and evaluates dictated
// texts. Sends with bounded retries, turns failures into German sentences (ExtractionException),
// reads the structured answer and reports the token usage through VerbrauchsHook. One per screen;
// the key is copied when it is created, the model is passed with each request.
class ClaudeNameplateExtractor {
public:
    static constexpr int maxVersuche = 3;

    explicit ClaudeNameplateExtractor(QString apiKey = AiConfig::apiKey());
    // Disposes: requests still under way end in a failure.
    ~ClaudeNameplateExtractor();
    ClaudeNameplateExtractor(const ClaudeNameplateExtractor &) = delete;
    ClaudeNameplateExtractor &operator=(const ClaudeNameplateExtractor &) = delete;

    // Reads one nameplate photo. Fails with ExtractionException for everything the technician
    // should read.
    QCoro::Task<NameplateExtraction> extract(BildDaten bild, QString modell);

    // Evaluates a dictated text; `mitHaken` for a document with check items.
    QCoro::Task<DiktatErgebnis> diktatAuswerten(QString text, bool mitHaken, QString modell);

    // Aborts the requests in flight and cuts waits between attempts short; they fail with the
    // broken-connection sentence. Later requests fail the same way at once.
    void dispose();

    // The steps, each on its own so that they can be checked without a service.

    // The request body of a nameplate reading.
    static Json buildRequest(const BildDaten &bild, const QString &modell);
    // The nominal wait after attempt `versuch` failed: the "retry-after" seconds when they are a
    // whole number from 1 to 60, otherwise 2^(versuch−1) s plus `zufallMs` (0 to 499).
    static std::chrono::milliseconds warteZeit(int versuch, const QByteArray &retryAfter, int zufallMs);
    // The failure for an answer with a status other than 200.
    static ExtractionException fehlerFuerStatus(int status, const QByteArray &koerper, AiAufruf aufruf);
    // The answer body of a 200 as a JSON object; throws the not-readable failure.
    static Json huelle(const QByteArray &koerper);
    // Stop reason and text block of an answer, the text block parsed as JSON.
    static Json strukturierteAntwort(const Json &antwort, AiAufruf aufruf);
    // The answer's "usage" (missing counts as zero) with its "model".
    static TokenVerbrauch verbrauch(const Json &antwort);
    // The reading of the structured answer `inneres`, with model and tokens from `antwort`.
    static NameplateExtraction typenschildLesen(const Json &inneres, const Json &antwort, std::chrono::milliseconds dauer);
    static DiktatErgebnis diktatLesen(const Json &inneres, bool mitHaken);

    // The missing-key failure.
    static ExtractionException keinSchluessel();

    struct Kern;

private:
    std::shared_ptr<Kern> m_kern;
};

} // namespace ostrel
