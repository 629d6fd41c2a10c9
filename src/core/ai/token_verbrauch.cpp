/*
 * Turns the token counts of one AI answer into a price and a line of German text. fromJson brings
 * each count into the range 0 to 2^53, kostenUsd weighs the counts with one of two price rows, and
 * text shows both. fromJson leaves the model unset, and without a model the Sonnet row applies, so
 * it must be set before the cost is read.
 */
#include "token_verbrauch.h"

#include "util/festkomma.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// US dollars per million tokens.
struct Preise {
    double eingabe;
    double ausgabe;
    double cacheSchreiben;
    double cacheLesen;
};

// Filled by position, in the order of the fields. In both rows a cache write costs 1.25 times the
// input price and a cache read a tenth: 5.00 gives 6.25 and 0.50.
constexpr Preise opusPreise{5.00, 25.00, 6.25, 0.50};
constexpr Preise sonnetPreise{3.00, 15.00, 3.75, 0.30};

// Answers come from outside: a count that is no sensible number must neither crash nor lower the
// costs. Beyond 2^53 tokens no call ever goes, and sums of such counts stay far from overflow.
constexpr qint64 hoechsteAnzahl = qint64(1) << 53;

qint64 anzahl(const Json &usage, std::string_view schluessel)
{
    const auto it = usage.find(schluessel);
    if (it == usage.end())
        return 0;
    // Must come before the signed test, which is true for unsigned numbers too: a count above the
    // signed range would turn negative there and end as 0.
    if (it->is_number_unsigned())
        return qint64(std::min<quint64>(it->get<quint64>(), quint64(hoechsteAnzahl)));
    if (it->is_number_integer())
        return std::clamp<qint64>(it->get<qint64>(), 0, hoechsteAnzahl);
    if (it->is_number_float()) {
        const double wert = it->get<double>();
        // Limited before the cast, because casting a double outside the range of qint64 is
        // undefined. 12.9 gives 12.
        return std::isfinite(wert) && wert > 0 ? qint64(std::min(std::trunc(wert), double(hoechsteAnzahl))) : 0;
    }
    return 0;
}

} // namespace

TokenVerbrauch TokenVerbrauch::fromJson(const Json &usage)
{
    TokenVerbrauch v;
    if (!usage.is_object())
        return v;
    v.inputTokens = anzahl(usage, "input_tokens");
    v.outputTokens = anzahl(usage, "output_tokens");
    v.cacheCreationInputTokens = anzahl(usage, "cache_creation_input_tokens");
    v.cacheReadInputTokens = anzahl(usage, "cache_read_input_tokens");
    return v;
}

double TokenVerbrauch::kostenUsd() const
{
    const Preise &p = model && *model == QLatin1String("claude-opus-5") ? opusPreise : sonnetPreise;
    return double(inputTokens) / 1e6 * p.eingabe + double(outputTokens) / 1e6 * p.ausgabe
        + double(cacheCreationInputTokens) / 1e6 * p.cacheSchreiben + double(cacheReadInputTokens) / 1e6 * p.cacheLesen;
}

QString TokenVerbrauch::text() const
{
    // The three input counts do not overlap here: 100 plain, 200 written and 700 read show as
    // 1000, with 700 from the cache.
    const qint64 eingabe = inputTokens + cacheCreationInputTokens + cacheReadInputTokens;
    return QStringLiteral("Eingabe %1 (davon %2 aus Cache), Ausgabe %3, ca. %4 US-Cent")
        .arg(eingabe)
        .arg(cacheReadInputTokens)
        .arg(outputTokens)
        .arg(festkomma(kostenUsd() * 100, 2, u'.'));
}

} // namespace ostrel
