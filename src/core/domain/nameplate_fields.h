#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ostrel {

// What a read value is. Every kind but `text` is numeric: the take-over writes only the leading
// number of the read text, and the plausibility rules read such values as numbers.
enum class FieldKind { text, ganzzahl, dezimal, jahr };

// Which kind of nameplate a field belongs to.
enum class FieldScope { tor, antrieb, beide };

// The document slots that nameplate values are taken over into. No catalogue row leads to
// `antriebHersteller`: a maker read from a drive plate is still the door's maker.
enum class PdfTarget {
    typ,
    auftragsNr,
    serienNr,
    hersteller,
    abmessungBreite,
    abmessungHoehe,
    gewicht,
    beschlagsart,
    federspannungMin,
    federspannungMax,
    federnVonLinksNachRechts,
    torNrProtokoll,
    antriebHersteller,
    antriebTyp,
    antriebLeistung,
    antriebTorlaufgeschwindigkeit,
    antriebNetzanschluss,
    antriebSteuerspannung,
};

// The kind of nameplate on a photo, as the AI service judges it.
enum class SchildTyp { tor, antrieb, unbekannt };

namespace schild_typ {
QString name(SchildTyp typ);             // "tor", "antrieb", "unbekannt"
SchildTyp fromJson(const QString &text); // exactly "tor" or "antrieb", anything else unbekannt
} // namespace schild_typ

// One known field of door and drive nameplates.
struct NameplateFieldSpec {
    QString key;         // the value of "feld" in the service's answer; lower case with underscores
    QString label;       // German label on screens and in take-over reports
    QString description; // reading rule for the AI service, part of the system prompt
    FieldKind kind = FieldKind::text;
    FieldScope scope = FieldScope::beide;
    std::optional<PdfTarget> pdfTarget; // none: the field has no slot of its own

    bool istNumerisch() const { return kind != FieldKind::text; }
};

// The 24 known fields in their fixed order: the order of the schema's key list, of the system
// prompt, of the review rows and of the take-over.
namespace NameplateFields {
const std::vector<NameplateFieldSpec> &katalog();
// Exact, case-sensitive look-up without trimming; callers trim keys from outside first.
const NameplateFieldSpec *finde(QStringView key);
} // namespace NameplateFields

} // namespace ostrel
