#pragma once

#include "util/json.h"

#include <QString>

#include <optional>

namespace ostrel {

// The tokens one AI call used, as the service reports them, and what they cost.
struct TokenVerbrauch {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheCreationInputTokens = 0;
    qint64 cacheReadInputTokens = 0;
    std::optional<QString> model; // as the service returned it; filled in by the client

    // Reads the service's "usage" object; a missing one, or a missing, non-numeric or negative
    // count, gives 0. Fractions are cut off.
    static TokenVerbrauch fromJson(const Json &usage);

    // US dollars by the price table: "claude-opus-5" exactly, or the Sonnet prices.
    double kostenUsd() const;

    // "Eingabe {e} (davon {c} aus Cache), Ausgabe {a}, ca. {cent} US-Cent"
    QString text() const;
};

} // namespace ostrel
