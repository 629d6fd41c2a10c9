/*
 * Reads JSON bytes into values that keep their key order, takes typed fields out of them and turns
 * records back into JSON. parse scans the nesting depth first, then lets the library's event
 * parser drive Aufbau, which writes straight into the result. The readers look keys up through
 * feld, so a missing key and an explicit null are the same to them; where a type is required,
 * another one ends in a LeseFehler that names the key. The von overloads and dokumentText lead the
 * other way, from the program's types to the file's bytes.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace ostrel::json {

namespace {

// Nesting beyond this is no document of ours; refusing it early keeps recursive code safe.
constexpr int maximaleTiefe = 256;

// Never returns, so callers may use the value right after their type check without an else branch.
[[noreturn]] void falscherTyp(std::string_view schluessel, const char *erwartet)
{
    throw LeseFehler("\"" + std::string(schluessel) + "\" ist kein " + erwartet);
}

// The JSON library words its errors in English, for programmers; a technician reads where.
std::string ungueltig(std::size_t stelle)
{
    // Zero stands for an unknown place; parse passes it when the library throws without reporting
    // a position.
    if (stelle == 0)
        return "kein gültiges JSON";
    return "kein gültiges JSON (Fehler bei Zeichen " + std::to_string(stelle) + ")";
}

// A plain scan without recursion that counts open brackets outside texts. It does not check that
// brackets pair up; the parser does that afterwards. Working on single bytes is enough, because no
// byte of a multi-byte UTF-8 character equals a quote, a backslash or a bracket.
bool tiefeInOrdnung(QByteArrayView bytes)
{
    int tiefe = 0;
    bool inText = false;
    bool maskiert = false;
    for (const char c : bytes) {
        if (inText) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // text and an escaped backslash does not escape the quote behind it.
            if (maskiert)
                maskiert = false;
            else if (c == '\\')
                maskiert = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            // 256 open levels pass, the 257th is refused.
            if (++tiefe > maximaleTiefe)
                return false;
        } else if (c == '}' || c == ']') {
            --tiefe;
        }
    }
    return true;
}

// Far beyond any record of ours (the largest have a few hundred keys); an object this large is
// taken as a malformed document rather than read.
constexpr std::size_t maximaleSchluessel = 10000;

// Builds the value from the parser's events. The library's own builder inserts every key with a
// linear search of the ordered map, so one object with many keys costs quadratic time; here each
// open object keeps a hash of its keys. A repeated key keeps its first place and its last value,
// as before.
class Aufbau {
public:
    explicit Aufbau(Json &wurzel) : wurzel_(wurzel) {}

    bool null() { return setze(nullptr); }
    bool boolean(bool wert) { return setze(wert); }
    bool number_integer(Json::number_integer_t wert) { return setze(wert); }
    bool number_unsigned(Json::number_unsigned_t wert) { return setze(wert); }
    bool number_float(Json::number_float_t wert, const Json::string_t &) { return setze(wert); }
    bool string(Json::string_t &wert) { return setze(std::move(wert)); }
    bool binary(Json::binary_t &wert) { return setze(Json::binary(std::move(wert))); }

    bool start_object(std::size_t) { return oeffne(Json::object()); }
    bool start_array(std::size_t) { return oeffne(Json::array()); }
    bool end_object() { return schliesse(); }
    bool end_array() { return schliesse(); }

    // Finds or creates the entry for the key and points ziel_ at it for the value that follows.
    // With {"a":1,"b":2,"a":3} the second "a" finds place 0 again, so the result is a=3, b=2.
    bool key(Json::string_t &schluessel)
    {
        Offen &objekt = offen_.back();
        auto &eintraege = *objekt.wert->get_ptr<Json::object_t *>();
        // The current size is the place a new key will get. The hash stores its own copy of the
        // key, which is why the key may be moved into the entry below.
        const auto [stelle, neu] = objekt.stellen.try_emplace(schluessel, eintraege.size());
        if (neu) {
            // Only new keys count: the 10,000th is still accepted, and repeating a known key is
            // possible even then.
            if (eintraege.size() >= maximaleSchluessel)
                throw LeseFehler("ein Objekt hat mehr als " + std::to_string(maximaleSchluessel) + " Schlüssel");
            // The cast reaches the underlying vector, whose emplace_back appends without the
            // ordered map's search for an equal key. The null is a placeholder until the value
            // arrives.
            static_cast<Json::object_t::Container &>(eintraege).emplace_back(std::move(schluessel), nullptr);
        }
        // Taken only after the append, which may move all entries. It holds until the value is
        // stored, as no further key of this object comes before that.
        ziel_ = &(eintraege.begin() + std::ptrdiff_t(stelle->second))->second;
        return true;
    }

    // Throws instead of returning false, so the German message leaves sax_parse directly;
    // LeseFehler is no Json::exception and passes the catch in parse.
    bool parse_error(std::size_t stelle, const std::string &, const nlohmann::detail::exception &)
    {
        throw LeseFehler(ungueltig(stelle));
    }

private:
    // A container being filled. Its pointer stays valid while it is open, because the parent
    // receives no further element until this one is closed.
    struct Offen {
        Json *wert;
        std::unordered_map<std::string, std::size_t> stellen; // key -> place, objects only
    };

    // Puts a finished value where the document is at and returns where it now lives.
    Json *lege(Json wert)
    {
        // With nothing open, the value is the document itself.
        if (offen_.empty()) {
            wurzel_ = std::move(wert);
            return &wurzel_;
        }
        Json &behaelter = *offen_.back().wert;
        if (behaelter.is_array()) {
            behaelter.get_ptr<Json::array_t *>()->push_back(std::move(wert));
            return &behaelter.back();
        }
        *ziel_ = std::move(wert);
        return ziel_;
    }

    bool setze(Json wert)
    {
        lege(std::move(wert));
        return true;
    }

    bool oeffne(Json behaelter)
    {
        // The empty container is stored first and its final address remembered, so its children
        // are written in place and nothing is copied when it closes.
        offen_.push_back({lege(std::move(behaelter)), {}});
        return true;
    }

    bool schliesse()
    {
        // ziel_ may now point at an inner entry, which does no harm: in an object the next value
        // is preceded by key, which sets it anew, and arrays do not use it.
        offen_.pop_back();
        return true;
    }

    Json &wurzel_;
    std::vector<Offen> offen_;
    Json *ziel_ = nullptr; // the value of the key just read
};

// Whole numbers keep a decimal, so 2 gives "2.0", while 1.5 gives "1.5".
QString kommazahlAlsText(double wert)
{
    if (std::isnan(wert))
        return QStringLiteral("NaN");
    if (std::isinf(wert))
        return wert < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // From 1e21 on, whole numbers take the shortest form below instead of a long row of digits.
    if (wert == std::floor(wert) && std::abs(wert) < 1e21)
        return QString::number(wert, 'f', 0) + QStringLiteral(".0");
    // to_chars writes the shortest text that reads back as the same double, which fits easily. It
    // adds no terminating zero, so the length comes from the end pointer.
    char puffer[64];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return QString::fromLatin1(puffer, ende - puffer);
}

} // namespace

QString text(const Json &wert)
{
    // get_ref throws the library's own type error on anything but a text, so callers check
    // is_string first.
    const auto &s = wert.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

Json von(const QString &text)
{
    return text.toStdString();
}

Json von(const std::optional<QString> &text)
{
    return text ? von(*text) : Json(nullptr);
}

Json von(const Zeitpunkt &zeit)
{
    return von(zeit.toIso());
}

Json von(const std::optional<Zeitpunkt> &zeit)
{
    return zeit ? von(*zeit) : Json(nullptr);
}

Json von(const QStringList &texte)
{
    Json array = Json::array();
    for (const QString &t : texte)
        array.push_back(von(t));
    return array;
}

Json von(const TextMap &map)
{
    Json objekt = Json::object();
    // A key that occurs twice in the list keeps its first place and takes the last value, since
    // the second assignment finds the entry already there.
    for (const auto &[schluessel, wert] : map)
        objekt[schluessel.toStdString()] = von(wert);
    return objekt;
}

Json von(const HakenMap &map)
{
    Json objekt = Json::object();
    for (const auto &[schluessel, wert] : map)
        objekt[schluessel.toStdString()] = wert;
    return objekt;
}

// Calls itself for nested values and leaves texts unquoted: {"a":[1,"x",null]} gives "{a: [1, x,
// null]}".
QString alsText(const Json &wert)
{
    switch (wert.type()) {
    case Json::value_t::string: return text(wert);
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::boolean: return wert.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer: return QString::number(wert.get<qint64>());
    // Kept apart from the signed case, as values above the signed 64-bit maximum would otherwise
    // come out negative.
    case Json::value_t::number_unsigned: return QString::number(wert.get<quint64>());
    case Json::value_t::number_float: return kommazahlAlsText(wert.get<double>());
    case Json::value_t::array: {
        QStringList teile;
        for (const Json &element : wert)
            teile << alsText(element);
        return u'[' + teile.join(QStringLiteral(", ")) + u']';
    }
    case Json::value_t::object: {
        QStringList teile;
        for (const auto &[schluessel, element] : wert.items())
            teile << QString::fromStdString(schluessel) + QStringLiteral(": ") + alsText(element);
        return u'{' + teile.join(QStringLiteral(", ")) + u'}';
    }
    default: return QString();
    }
}

QString textForm(const Json &objekt, std::string_view schluessel)
{
    // A null field gives an empty text here, whereas a null inside an array or object still prints
    // as "null".
    const Json *wert = feld(objekt, schluessel);
    return wert ? alsText(*wert) : QString();
}

// The result points into `objekt` and is valid only as long as that value lives unchanged. If
// `objekt` is not a JSON object, find reports the end and every key counts as missing.
const Json *feld(const Json &objekt, std::string_view schluessel)
{
    const auto it = objekt.find(schluessel);
    if (it == objekt.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString pflichtText(const Json &objekt, std::string_view schluessel)
{
    // A missing key gets the same message as a wrong type; an empty text is accepted.
    const Json *wert = feld(objekt, schluessel);
    if (!wert || !wert->is_string())
        falscherTyp(schluessel, "Text");
    return text(*wert);
}

QString text(const Json &objekt, std::string_view schluessel, const QString &vorgabe)
{
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return vorgabe;
    if (!wert->is_string())
        falscherTyp(schluessel, "Text");
    return text(*wert);
}

std::optional<QString> textOderNull(const Json &objekt, std::string_view schluessel)
{
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return std::nullopt;
    if (!wert->is_string())
        falscherTyp(schluessel, "Text");
    return text(*wert);
}

bool wahrheit(const Json &objekt, std::string_view schluessel, bool vorgabe)
{
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return vorgabe;
    if (!wert->is_boolean())
        falscherTyp(schluessel, "Wahrheitswert");
    return wert->get<bool>();
}

Zeitpunkt zeitpunktOderJetzt(const Json &objekt, std::string_view schluessel)
{
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return Zeitpunkt::jetzt();
    if (!wert->is_string())
        falscherTyp(schluessel, "Zeitpunkt");
    return Zeitpunkt::parse(text(*wert)).value_or(Zeitpunkt::jetzt());
}

std::optional<Zeitpunkt> zeitpunktOderNull(const Json &objekt, std::string_view schluessel)
{
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return std::nullopt;
    if (!wert->is_string())
        falscherTyp(schluessel, "Zeitpunkt");
    auto zeit = Zeitpunkt::parse(text(*wert));
    if (!zeit)
        throw LeseFehler("\"" + std::string(schluessel) + "\" ist kein gültiger Zeitpunkt");
    return zeit;
}

Zeitpunkt pflichtZeitpunkt(const Json &objekt, std::string_view schluessel)
{
    // Wrong types and unreadable timestamps have already thrown in there, so an empty result can
    // only mean missing or null.
    auto zeit = zeitpunktOderNull(objekt, schluessel);
    if (!zeit)
        throw LeseFehler("\"" + std::string(schluessel) + "\" fehlt");
    return *zeit;
}

const Json &objekt(const Json &objekt, std::string_view schluessel)
{
    // Static because a reference is returned: the shared empty object must outlive the call.
    static const Json leer = Json::object();
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return leer;
    if (!wert->is_object())
        falscherTyp(schluessel, "Objekt");
    return *wert;
}

const Json &array(const Json &objekt, std::string_view schluessel)
{
    static const Json leer = Json::array();
    const Json *wert = feld(objekt, schluessel);
    if (!wert)
        return leer;
    if (!wert->is_array())
        falscherTyp(schluessel, "Array");
    return *wert;
}

QStringList textListe(const Json &objekt, std::string_view schluessel)
{
    QStringList ergebnis;
    // One element of another type, null included, rejects the whole list.
    for (const Json &element : array(objekt, schluessel)) {
        if (!element.is_string())
            falscherTyp(schluessel, "Array von Texten");
        ergebnis << text(element);
    }
    return ergebnis;
}

QStringList textFormListe(const Json &objekt, std::string_view schluessel)
{
    QStringList ergebnis;
    for (const Json &element : array(objekt, schluessel))
        ergebnis << alsText(element);
    return ergebnis;
}

TextMap textMap(const Json &objekt, std::string_view schluessel)
{
    TextMap ergebnis;
    // The parameter hides the function of the same name, hence the `json::`. items() keeps a
    // reference to the object, which is sound because the function returns one that outlives the
    // loop.
    for (const auto &[k, v] : json::objekt(objekt, schluessel).items())
        ergebnis.emplace_back(QString::fromStdString(k), alsText(v));
    return ergebnis;
}

HakenMap hakenMap(const Json &objekt, std::string_view schluessel)
{
    HakenMap ergebnis;
    // The type is tested first because get<bool> throws on other types. The text "true" or the
    // number 1 gives an unticked entry, but its key is kept.
    for (const auto &[k, v] : json::objekt(objekt, schluessel).items())
        ergebnis.emplace_back(QString::fromStdString(k), v.is_boolean() && v.get<bool>());
    return ergebnis;
}

QByteArray dokumentText(const Json &wert)
{
    // With `replace`, invalid UTF-8 becomes the replacement character instead of making dump
    // throw.
    const std::string text = wert.dump(2, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

Json parse(QByteArrayView bytes)
{
    // Must run before anything is built, since alsText and dump recurse once per level of the
    // finished value.
    if (!tiefeInOrdnung(bytes))
        throw LeseFehler("zu tief verschachtelt");
    Json wurzel;
    Aufbau aufbau(wurzel);
    try {
        // The return value needs no check: each handler of Aufbau returns true or throws. When one
        // throws, the half-filled result is dropped with the stack frame.
        Json::sax_parse(bytes.begin(), bytes.end(), &aufbau);
    } catch (const Json::exception &) {
        throw LeseFehler(ungueltig(0));
    }
    return wurzel;
}

} // namespace ostrel::json
