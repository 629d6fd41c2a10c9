/*
 * Turns the JSON answer of a nameplate reading into typed fields, rates each of them and writes
 * the result as JSON. fromAnswer filters the answer and builds an ExtractedField for each known
 * field that has a value; confirmations, corrections and notes are added on copies through
 * copyWith. effectiveValue puts a correction ahead of the read value, and isEmpty, status,
 * asDouble and asInt follow it. Numbers are obtained in three steps: cut out the first one, settle
 * its notation, parse it strictly.
 */
#include "extraction.h"

#include "util/geordnete_map.h"
#include "util/leerraum.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace ostrel {

namespace field_status {

QString name(FieldStatus status)
{
    switch (status) {
    case FieldStatus::gruen: return QStringLiteral("gruen");
    case FieldStatus::gelb: return QStringLiteral("gelb");
    case FieldStatus::rot: return QStringLiteral("rot");
    case FieldStatus::leer: break;
    }
    return QStringLiteral("leer");
}

} // namespace field_status

namespace {

std::optional<QString> nichtLeer(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The digits and separators of the first number, white space removed: "3 670 mm" gives "3670".
std::optional<QString> ersteZahl(const QString &text)
{
    // The match starts at a digit or its minus sign, so leading words are skipped: "ca. 12,5 kg"
    // gives "12,5". A separator at the end is kept, as in "12," from "12, rot".
    static const QRegularExpression muster(QStringLiteral("-?\\d[\\d.,") + leerraum::zeichen() + QStringLiteral("]*"));
    const QRegularExpressionMatch treffer = muster.match(text);
    if (!treffer.hasMatch())
        return std::nullopt;
    return leerraum::entfernt(treffer.captured());
}

// Decides between German ("1.234,5") and English ("1,234.5") notation; a single separator
// followed by exactly three digits groups thousands ("3.670", "1,234").
QString alsPunktzahl(QString zahl)
{
    const qsizetype komma = zahl.lastIndexOf(u',');
    const qsizetype punkt = zahl.lastIndexOf(u'.');
    if (komma >= 0 && punkt >= 0) {
        // The separator further right is the decimal one: in "1.234,5" the comma at 5 lies behind
        // the point at 1, which gives "1234.5".
        if (komma > punkt)
            return zahl.remove(u'.').replace(u',', u'.');
        return zahl.remove(u',');
    }
    if (komma >= 0) {
        // "12,5" has one digit after the comma and becomes "12.5". With "1,2,3" the result is
        // "1.2.3", which parseDezimal refuses.
        if (zahl.size() - komma - 1 == 3)
            return zahl.remove(u',');
        return zahl.replace(u',', u'.');
    }
    // Only the digits after the last point are counted: "1.234.567" has three and loses both
    // points, while "12.05.2019" has four and stays as it is, for parseDezimal to refuse.
    if (punkt >= 0 && zahl.size() - punkt - 1 == 3)
        return zahl.remove(u'.');
    return zahl;
}

// A decimal number with at most one point ("12.05.2019" is none). Beyond the range of doubles
// there is no sensible number either.
std::optional<double> parseDezimal(const QString &zahl)
{
    // Digits after the point are optional because "12," arrives here as "12.".
    static const QRegularExpression gueltig(QRegularExpression::anchoredPattern(QStringLiteral("-?\\d+(\\.\\d*)?")));
    if (!gueltig.match(zahl).hasMatch())
        return std::nullopt;
    const std::string ascii = zahl.toStdString();
    double wert = 0.0;
    // from_chars ignores the locale, so the point is the decimal sign on every system.
    const auto [ende, fehler] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), wert);
    if (fehler != std::errc() || ende != ascii.data() + ascii.size() || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

} // namespace

ExtractedField ExtractedField::fromJson(const Json &element)
{
    // A confidence that is missing or not a number counts as 0, which makes a filled field gelb in
    // status(). Notes, confirmation and correction are not read from the element and keep their
    // defaults.
    const Json *konfidenz = json::feld(element, "konfidenz");
    return ExtractedField{
        .value = nichtLeer(json::textForm(element, "wert").trimmed()),
        .confidence = konfidenz && konfidenz->is_number() ? konfidenz->get<double>() : 0.0,
        .sourceLabel = nichtLeer(json::textForm(element, "quelle_label").trimmed()),
    };
}

ExtractedField ExtractedField::copyWith(const Changes &changes) const
{
    ExtractedField copy = *this;
    if (changes.confirmed)
        copy.confirmed = *changes.confirmed;
    // An absent change means "keep", so a correction can be replaced this way but not removed.
    if (changes.correctedValue)
        copy.correctedValue = changes.correctedValue;
    if (changes.notes)
        copy.notes = *changes.notes;
    return copy;
}

// The reference leads to a member, so it is valid only while this field exists.
const std::optional<QString> &ExtractedField::effectiveValue() const
{
    return correctedValue ? correctedValue : value;
}

bool ExtractedField::isEmpty() const
{
    // A blank correction makes the field empty even if a value was read.
    const auto &wert = effectiveValue();
    return !wert || wert->trimmed().isEmpty();
}

bool ExtractedField::hasBlockingNote() const
{
    for (const QString &hinweis : notes) {
        if (hinweis.startsWith(u'!'))
            return true;
    }
    return false;
}

FieldStatus ExtractedField::status() const
{
    // Emptiness is tested before the technician's word, so confirming an empty field leaves it
    // leer.
    if (isEmpty())
        return FieldStatus::leer;
    // The technician's word outweighs every rule, also a blocking one.
    if (confirmed || correctedValue)
        return FieldStatus::gruen;
    if (hasBlockingNote())
        return FieldStatus::rot;
    // 0.9 itself is enough: without notes it gives gruen, while 0.89 gives gelb, and so does 0.95
    // with a note that does not block.
    if (confidence < 0.9 || !notes.isEmpty())
        return FieldStatus::gelb;
    return FieldStatus::gruen;
}

std::optional<double> ExtractedField::asDouble() const
{
    const auto &wert = effectiveValue();
    if (!wert)
        return std::nullopt;
    const std::optional<QString> zahl = ersteZahl(*wert);
    if (!zahl)
        return std::nullopt;
    return parseDezimal(alsPunktzahl(*zahl));
}

std::optional<qint64> ExtractedField::asInt() const
{
    const std::optional<double> zahl = asDouble();
    if (!zahl)
        return std::nullopt;
    // std::round takes halves away from zero, so "12,5" becomes 13. The range must be checked
    // before the cast, which is undefined for a value that does not fit.
    const double gerundet = std::round(*zahl);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (gerundet >= 9223372036854775808.0 || gerundet < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(gerundet);
}

QString ExtractedField::text() const
{
    // Shows the value as read, not a correction: "3670" with confidence 0.85 gives "3670 (85%)".
    if (!value)
        return QStringLiteral("-");
    return *value + QStringLiteral(" (") + QString::number(std::round(confidence * 100), 'f', 0) + QStringLiteral("%)");
}

Json ExtractedField::toJson() const
{
    Json j = Json::object();
    // wert keeps the read value even after a correction, which is written beside it as korrigiert.
    j["wert"] = json::von(value);
    j["konfidenz"] = confidence;
    j["quelle_label"] = json::von(sourceLabel);
    if (!notes.isEmpty())
        j["hinweise"] = json::von(notes);
    if (confirmed)
        j["bestaetigt"] = true;
    if (correctedValue)
        j["korrigiert"] = json::von(*correctedValue);
    return j;
}

UnmappedValue UnmappedValue::fromJson(const Json &element)
{
    return UnmappedValue{
        .label = json::textForm(element, "label").trimmed(),
        .wert = json::textForm(element, "wert").trimmed(),
    };
}

QString UnmappedValue::text() const
{
    return label + QStringLiteral(": ") + wert;
}

Json UnmappedValue::toJson() const
{
    Json j = Json::object();
    j["label"] = json::von(label);
    j["wert"] = json::von(wert);
    return j;
}

Bildqualitaet Bildqualitaet::fromJson(const Json &objekt)
{
    if (!objekt.is_object())
        return Bildqualitaet{};
    const Json *ausreichend = json::feld(objekt, "ausreichend");
    // Without a usable verdict the picture counts as sufficient; only an explicit false says
    // otherwise.
    return Bildqualitaet{
        .ausreichend = ausreichend && ausreichend->is_boolean() ? ausreichend->get<bool>() : true,
        .hinweis = nichtLeer(json::textForm(objekt, "hinweis").trimmed()),
    };
}

Json Bildqualitaet::toJson() const
{
    Json j = Json::object();
    j["ausreichend"] = ausreichend;
    j["hinweis"] = json::von(hinweis);
    return j;
}

NameplateExtraction NameplateExtraction::fromAnswer(const Json &antwort)
{
    if (!antwort.is_object())
        throw LeseFehler("Die Antwort ist kein JSON-Objekt.");

    FeldMap felder;
    for (const Json &element : json::array(antwort, "felder")) {
        // A malformed element or an unknown field name costs only itself; the loop goes on with
        // the next one.
        if (!element.is_object())
            continue;
        const Json *feld = json::feld(element, "feld");
        if (!feld || !feld->is_string())
            continue;
        const QString key = json::text(*feld).trimmed();
        if (!NameplateFields::finde(key))
            continue;
        ExtractedField gelesen = ExtractedField::fromJson(element);
        // An element without a value is not stored, so it cannot displace a value read earlier for
        // the same key, and has() stays false if there was none.
        if (gelesen.value)
            setzeEintrag(felder, key, std::move(gelesen));
    }

    std::vector<UnmappedValue> nichtZugeordnet;
    const auto gelesen = json::objektListe<UnmappedValue>(antwort, "nicht_zugeordnet", UnmappedValue::fromJson);
    for (const UnmappedValue &wert : gelesen) {
        if (!wert.wert.isEmpty())
            nichtZugeordnet.push_back(wert);
    }

    const Json *schild = json::feld(antwort, "schild_typ");
    return NameplateExtraction{
        .schildTyp = schild && schild->is_string() ? schild_typ::fromJson(json::text(*schild)) : SchildTyp::unbekannt,
        .felder = std::move(felder),
        .nichtZugeordnet = std::move(nichtZugeordnet),
        .bildqualitaet = Bildqualitaet::fromJson(json::objekt(antwort, "bildqualitaet")),
    };
}

const ExtractedField &NameplateExtraction::operator[](QStringView key) const
{
    // One shared empty field answers for every missing key, so callers can ask for status() or
    // asInt() without a check and get leer or no number.
    static const ExtractedField leer;
    const ExtractedField *feld = findeEintrag(felder, key);
    return feld ? *feld : leer;
}

bool NameplateExtraction::has(QStringView key) const
{
    return findeEintrag(felder, key) != nullptr;
}

NameplateExtraction NameplateExtraction::copyWith(FeldMap neueFelder) const
{
    NameplateExtraction kopie = *this;
    kopie.felder = std::move(neueFelder);
    return kopie;
}

FeldMap NameplateExtraction::needsReview() const
{
    FeldMap offen;
    for (const auto &[key, feld] : felder) {
        const FieldStatus status = feld.status();
        // leer is left out, since a field without a value has nothing to compare with the plate.
        if (status == FieldStatus::gelb || status == FieldStatus::rot)
            offen.emplace_back(key, feld);
    }
    return offen;
}

bool NameplateExtraction::hasBlockingIssues() const
{
    for (const auto &[key, feld] : felder) {
        if (feld.status() == FieldStatus::rot)
            return true;
    }
    return false;
}

Json NameplateExtraction::toJson() const
{
    // The fields are written as an object by key, whereas fromAnswer walks a list whose elements
    // name their key under "feld"; the two formats are not interchangeable.
    Json feldObjekt = Json::object();
    for (const auto &[key, feld] : felder)
        feldObjekt[key.toStdString()] = feld.toJson();

    Json j = Json::object();
    j["schild_typ"] = json::von(schild_typ::name(schildTyp));
    j["felder"] = std::move(feldObjekt);
    j["nicht_zugeordnet"] = json::alsArray(nichtZugeordnet);
    j["bildqualitaet"] = bildqualitaet.toJson();
    j["model"] = json::von(model);
    j["input_tokens"] = inputTokens;
    j["output_tokens"] = outputTokens;
    return j;
}

} // namespace ostrel
