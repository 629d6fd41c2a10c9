#pragma once

#include "domain/nameplate_fields.h"
#include "util/json.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

// The review state of one read value.
enum class FieldStatus { gruen, gelb, rot, leer };

namespace field_status {
QString name(FieldStatus status); // "gruen", "gelb", "rot", "leer"
} // namespace field_status

// One value read from a nameplate, with what the rules and the technician added to it.
// A value type: changes are made on copies (`copyWith`).
struct ExtractedField {
    std::optional<QString> value;       // as read, trimmed; none if the service gave an empty text
    double confidence = 0.0;            // 0.0 to 1.0 as the service judged it
    std::optional<QString> sourceLabel; // the label printed beside the value, trimmed
    QStringList notes;                  // plausibility notes; one beginning with "!" blocks
    bool confirmed = false;
    std::optional<QString> correctedValue; // the technician's correction, used in place of `value`

    // What `copyWith` replaces; a member left out keeps the old value.
    struct Changes {
        std::optional<bool> confirmed;
        std::optional<QString> correctedValue;
        std::optional<QStringList> notes;
    };

    // One element of the answer's "felder". The service is bound to a schema, yet its answer is
    // outside input: a scalar of another type is taken as its text form, a confidence that is no
    // number counts as 0.0, so nothing read is lost and nothing throws.
    static ExtractedField fromJson(const Json &element);

    ExtractedField copyWith(const Changes &changes) const;

    // The correction if there is one, else the value read.
    const std::optional<QString> &effectiveValue() const;
    // True if the effective value, trimmed, is empty or none.
    bool isEmpty() const;
    FieldStatus status() const;
    bool hasBlockingNote() const;
    // The first number in the effective value, in German or English notation; none if there is
    // none or it is no finite number.
    std::optional<double> asDouble() const;
    // `asDouble` rounded half away from zero; none where that does not fit 64 bits.
    std::optional<qint64> asInt() const;

    // "{value} ({percent}%)", or "-" without a value.
    QString text() const;
    Json toJson() const;

    bool operator==(const ExtractedField &) const = default;
};

// A readable value on the plate that belongs to no known field.
struct UnmappedValue {
    QString label; // printed label or a short place description, trimmed
    QString wert;  // trimmed

    static UnmappedValue fromJson(const Json &element);
    QString text() const; // "{label}: {wert}"
    Json toJson() const;

    bool operator==(const UnmappedValue &) const = default;
};

// The service's verdict on the photo.
struct Bildqualitaet {
    bool ausreichend = true;
    std::optional<QString> hinweis; // instruction for a better photo, trimmed; none if empty

    // Accepts the answer's object, or null/missing (as `Json()`), which means sufficient.
    static Bildqualitaet fromJson(const Json &objekt);
    Json toJson() const;

    bool operator==(const Bildqualitaet &) const = default;
};

// Known fields by catalogue key, in the order of the service's answer.
using FeldMap = std::vector<std::pair<QString, ExtractedField>>;

// The result of reading one nameplate photo, from the AI client through plausibility and review
// to the take-over.
struct NameplateExtraction {
    SchildTyp schildTyp = SchildTyp::unbekannt;
    FeldMap felder;
    std::vector<UnmappedValue> nichtZugeordnet;
    Bildqualitaet bildqualitaet;
    std::optional<QString> model;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheCreationInputTokens = 0;
    qint64 cacheReadInputTokens = 0;
    std::chrono::milliseconds dauer{0};

    // The structured answer of the service (the JSON in its text block) as far as the reading goes:
    // nameplate kind, fields, unmapped values and photo verdict. Model, tokens and duration are
    // the caller's to fill from the envelope. A field key is trimmed and must name a catalogue
    // row exactly; unknown keys and empty values are dropped; a key given twice keeps its first
    // place and its last value. Unmapped values with an empty value are dropped.
    // Throws LeseFehler if the answer is no object, or "felder", "nicht_zugeordnet" or
    // "bildqualitaet" has the wrong JSON type.
    static NameplateExtraction fromAnswer(const Json &antwort);

    // The field under `key`, or the empty field (status leer) if nothing was read for it.
    const ExtractedField &operator[](QStringView key) const;
    bool has(QStringView key) const;

    NameplateExtraction copyWith(FeldMap neueFelder) const;

    // Fields with status gelb or rot, in field order.
    FeldMap needsReview() const;
    bool hasBlockingIssues() const;

    // For output only; cache counts and duration are not written.
    Json toJson() const;

    bool operator==(const NameplateExtraction &) const = default;
};

} // namespace ostrel
