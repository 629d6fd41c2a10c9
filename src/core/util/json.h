#pragma once

#include "zeitpunkt.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// Key order matters on write (the files are compared byte for byte) and on read (ordered maps
// keep the file's order), so every record goes through ordered_json.
using Json = nlohmann::ordered_json;

// A document whose JSON does not have the expected shape.
class LeseFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An ordered map of texts, as the records keep their extra master data.
using TextMap = std::vector<std::pair<QString, QString>>;
// An ordered map of ticks, as the report keeps its check points.
using HakenMap = std::vector<std::pair<QString, bool>>;

namespace json {

QString text(const Json &wert);                 // a JSON text as QString
Json von(const QString &text);                  // QString as a JSON text
Json von(const std::optional<QString> &text);   // null for none
Json von(const std::optional<Zeitpunkt> &zeit); // null for none
Json von(const Zeitpunkt &zeit);
Json von(const QStringList &texte);
Json von(const TextMap &map);
Json von(const HakenMap &map);

// How the origin platform prints any JSON value as text ("true", "12", "1.5", "{a: 1}").
QString alsText(const Json &wert);

// A leaf of an outside answer as text: missing or null is empty, any other type its text form.
QString textForm(const Json &objekt, std::string_view schluessel);

// Typed reading: a missing key or null gives the default; a value of another type throws.
const Json *feld(const Json &objekt, std::string_view schluessel); // nullptr for missing or null
QString pflichtText(const Json &objekt, std::string_view schluessel);
QString text(const Json &objekt, std::string_view schluessel, const QString &vorgabe = QString());
std::optional<QString> textOderNull(const Json &objekt, std::string_view schluessel);
bool wahrheit(const Json &objekt, std::string_view schluessel, bool vorgabe);
// Missing, null or not a valid timestamp gives the current time; a non-text throws.
Zeitpunkt zeitpunktOderJetzt(const Json &objekt, std::string_view schluessel);
// Must be present and a valid timestamp.
Zeitpunkt pflichtZeitpunkt(const Json &objekt, std::string_view schluessel);
// Missing or null gives none; a present value must be a valid timestamp.
std::optional<Zeitpunkt> zeitpunktOderNull(const Json &objekt, std::string_view schluessel);
// Missing or null gives an empty object; a present value must be an object.
const Json &objekt(const Json &objekt, std::string_view schluessel);
// Elements must be texts.
QStringList textListe(const Json &objekt, std::string_view schluessel);
// Elements are taken as their text form.
QStringList textFormListe(const Json &objekt, std::string_view schluessel);
TextMap textMap(const Json &objekt, std::string_view schluessel);
// A tick counts only when it is exactly the JSON value true.
HakenMap hakenMap(const Json &objekt, std::string_view schluessel);
// Missing or null gives an empty array; a present value must be an array.
const Json &array(const Json &objekt, std::string_view schluessel);

// Reads every object element with `lies`; elements that are not objects are skipped.
template <typename T, typename Leser>
std::vector<T> objektListe(const Json &objekt, std::string_view schluessel, Leser lies)
{
    std::vector<T> ergebnis;
    for (const Json &element : array(objekt, schluessel)) {
        if (element.is_object())
            ergebnis.push_back(lies(element));
    }
    return ergebnis;
}

template <typename T>
Json alsArray(const std::vector<T> &liste)
{
    Json array = Json::array();
    for (const T &element : liste)
        array.push_back(element.toJson());
    return array;
}

// The documents' file form: two-space indentation, non-ASCII as is.
QByteArray dokumentText(const Json &wert);
// Parses UTF-8 bytes in linear time, keeping the file's key order; throws LeseFehler on malformed
// input, when nesting is absurdly deep or when one object has more than 10,000 keys.
Json parse(QByteArrayView bytes);

} // namespace json
} // namespace ostrel
