/*
 * Keeps the form's current field positions in a list parallel to the built-in table: index turns a
 * key into its place in that table, and the same number addresses the current list, so neither may
 * be reordered, shortened or extended. Lookups, changes, resets and comparisons with the defaults
 * rely on that shared order. Positions travel as JSON in both directions, and reading checks that
 * the measures are finite before clamping them. Keys outside the built-in table are ignored when
 * applied, so a list read from JSON may hold more than takes effect.
 */
#include "feld_positionen.h"

#include "pdf/standard_positionen.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

constexpr double toleranz = 0.000001;

double zahl(const Json &json, const char *name)
{
    const auto it = json.find(name);
    if (it == json.end() || !it->is_number())
        throw LeseFehler(std::string("Feldposition ohne Zahl für \"") + name + "\"");
    return it->get<double>();
}

double zahlOder(const Json &json, const char *name, double vorgabe)
{
    // Unlike in zahl, an absent member and an explicit null both give the default; a text or a
    // truth value in its place still throws.
    const auto it = json.find(name);
    if (it == json.end() || it->is_null())
        return vorgabe;
    if (!it->is_number())
        throw LeseFehler(std::string("Feldposition mit falschem Typ für \"") + name + "\"");
    return it->get<double>();
}

// What a read position may hold: the box starts on the page and is at most as wide as the page,
// and the type stays legible and smaller than the page. A file that travels by sync must not hand
// 1e300 or a negative width to the layout, nor an infinity to the PDF.
constexpr double kleinsteBreite = 0.01;
constexpr double kleinsteSchrift = 2;
constexpr double groessteSchrift = 72;

// An infinity (from a number too large for a double) or NaN cannot be clamped to any sensible
// place: such a position is not taken at all.
bool endlich(const Json &json)
{
    // Covers just the measures that get clamped; the page is tested on its own. Members that are
    // absent or of another type pass here and are left to zahl and zahlOder, which reject or
    // replace them.
    for (const char *name : {"x", "y", "breite", "groesse"}) {
        const auto it = json.find(name);
        if (it != json.end() && it->is_number() && !std::isfinite(it->get<double>()))
            return false;
    }
    return true;
}

} // namespace

Pos Pos::copyWith(std::optional<double> neuX, std::optional<double> neuY, std::optional<double> neuBreite,
                  std::optional<double> neuGroesse) const
{
    return {seite, neuX.value_or(x), neuY.value_or(y), neuBreite.value_or(breite), neuGroesse.value_or(groesse)};
}

Pos Pos::verschoben(double dx, double dy) const
{
    // The upper limits stay below 1 so that a box pushed to the edge still starts on the page: x
    // 0.95 moved by 0.1 gives 1.05 and ends at 0.98.
    return copyWith(std::clamp(x + dx, 0.0, 0.98), std::clamp(y + dy, 0.0, 0.99));
}

bool Pos::gleichWie(const Pos &andere) const
{
    return std::abs(x - andere.x) < toleranz && std::abs(y - andere.y) < toleranz && std::abs(breite - andere.breite) < toleranz
        && std::abs(groesse - andere.groesse) < toleranz;
}

QString Pos::text() const
{
    return QStringLiteral("S%1 x=%2 y=%3 b=%4 g=%5")
        .arg(seite)
        .arg(x, 0, 'f', 4)
        .arg(y, 0, 'f', 4)
        .arg(breite, 0, 'f', 2)
        .arg(groesse, 0, 'f', 1);
}

Json Pos::toJson() const
{
    Json json = Json::object();
    json["seite"] = seite;
    json["x"] = x;
    json["y"] = y;
    json["breite"] = breite;
    json["groesse"] = groesse;
    return json;
}

Pos Pos::fromJson(const Json &json)
{
    if (!json.is_object())
        throw LeseFehler("Feldposition ist kein Objekt");
    const double seite = zahl(json, "seite");
    // A page number far outside int would be undefined to convert; no form has such a page.
    if (!std::isfinite(seite) || std::abs(seite) > 1e6)
        throw LeseFehler("Feldposition mit unmöglicher Seite");
    if (!endlich(json))
        throw LeseFehler("Feldposition mit unendlicher Zahl");
    Pos pos;
    // The range test above keeps this conversion defined. Truncation goes toward zero, so 5.9
    // becomes page 5.
    pos.seite = int(std::trunc(seite));
    pos.x = std::clamp(zahl(json, "x"), 0.0, 1.0);
    pos.y = std::clamp(zahl(json, "y"), 0.0, 1.0);
    pos.breite = std::clamp(zahlOder(json, "breite", 0.6), kleinsteBreite, 1.0);
    pos.groesse = std::clamp(zahlOder(json, "groesse", 9.0), kleinsteSchrift, groessteSchrift);
    return pos;
}

FeldPositionen::FeldPositionen() : m_alle(standard()) {}

FeldPositionen &FeldPositionen::aktuell()
{
    static FeldPositionen positionen;
    return positionen;
}

const PositionenMap &FeldPositionen::standard()
{
    // Built once, on first use, and constant afterwards; the order of the keys here sets the
    // numbers that index hands out.
    static const PositionenMap tabelle = [] {
        PositionenMap t;
        t.reserve(pdf::standardPositionen.size());
        for (const pdf::StandardPosition &s : pdf::standardPositionen)
            t.emplace_back(QString::fromLatin1(s.schluessel), Pos{s.seite, s.x, s.y, s.breite, s.groesse});
        return t;
    }();
    return tabelle;
}

int FeldPositionen::index(const QString &schluessel)
{
    static const QHash<QString, int> indizes = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(standard().size()); ++i)
            h.insert(standard()[std::size_t(i)].first, i);
        return h;
    }();
    // -1 marks an unknown key, which callers must test for before using the result as a subscript.
    return indizes.value(schluessel, -1);
}

std::optional<Pos> FeldPositionen::of(const QString &schluessel) const
{
    const int i = index(schluessel);
    if (i < 0)
        return std::nullopt;
    return m_alle[std::size_t(i)].second;
}

void FeldPositionen::setze(const QString &schluessel, const Pos &pos)
{
    const int i = index(schluessel);
    if (i >= 0)
        m_alle[std::size_t(i)].second = pos;
}

void FeldPositionen::zuruecksetzen(const std::optional<QString> &schluessel)
{
    if (!schluessel) {
        m_alle = standard();
        return;
    }
    const int i = index(*schluessel);
    if (i >= 0)
        m_alle[std::size_t(i)].second = standard()[std::size_t(i)].second;
}

void FeldPositionen::anwenden(const PositionenMap &positionen)
{
    // Adds to the current state rather than replacing it: fields not listed keep their position,
    // unknown keys are dropped by setze, and for a repeated key the last entry wins.
    for (const auto &[schluessel, pos] : positionen)
        setze(schluessel, pos);
}

PositionenMap FeldPositionen::abweichungen() const
{
    PositionenMap ergebnis;
    for (std::size_t i = 0; i < m_alle.size(); ++i) {
        if (!m_alle[i].second.gleichWie(standard()[i].second))
            ergebnis.push_back(m_alle[i]);
    }
    return ergebnis;
}

bool FeldPositionen::istGeaendert(const QString &schluessel) const
{
    const int i = index(schluessel);
    return i >= 0 && !m_alle[std::size_t(i)].second.gleichWie(standard()[std::size_t(i)].second);
}

PositionenMap FeldPositionen::aufSeite(int seite) const
{
    PositionenMap ergebnis;
    for (const auto &eintrag : m_alle) {
        if (eintrag.second.seite == seite)
            ergebnis.push_back(eintrag);
    }
    // Stable, so fields at the same height keep the table's order.
    std::stable_sort(ergebnis.begin(), ergebnis.end(), [](const auto &a, const auto &b) { return a.second.y < b.second.y; });
    return ergebnis;
}

std::vector<int> FeldPositionen::bearbeitbareSeiten() const
{
    std::vector<int> seiten;
    for (const auto &eintrag : m_alle)
        seiten.push_back(eintrag.second.seite);
    // std::unique removes only neighbouring repeats, hence the sort first: 5, 1, 5 becomes 1, 5, 5
    // and then 1, 5.
    std::sort(seiten.begin(), seiten.end());
    seiten.erase(std::unique(seiten.begin(), seiten.end()), seiten.end());
    return seiten;
}

QString FeldPositionen::bezeichnung(const QString &schluessel)
{
    static const std::pair<const char *, const char *> praefixe[] = {
        {"ab5_", "S5 Abnahme · "},        {"ab7_", "S7 Durchschlag · "},
        {"pn1_", "S6 Prüfnachweis 1 · "}, {"pn2_", "S6 Prüfnachweis 2 · "},
        {"kf_", "S11 Konformität · "},    {"zb", "Zubehör · "},
        {"sk", "Schließkante · "},        {"st", "Steuerung · "},
        {"antrieb", "Antrieb · "},        {"feder", "Feder · "},
    };
    // The first matching prefix wins, compared case-sensitively: zbCode becomes "Zubehör · Code".
    // A key that is nothing but the prefix keeps its full name after the label, and one without a
    // match is returned as it is.
    for (const auto &[praefix, text] : praefixe) {
        const QString p = QString::fromLatin1(praefix);
        if (schluessel.startsWith(p)) {
            const QString rest = schluessel.mid(p.size());
            return QString::fromUtf8(text) + (rest.isEmpty() ? schluessel : rest);
        }
    }
    return schluessel;
}

Json FeldPositionen::alsJson(const PositionenMap &positionen)
{
    Json json = Json::object();
    for (const auto &[schluessel, pos] : positionen)
        json[schluessel.toStdString()] = pos.toJson();
    return json;
}

PositionenMap FeldPositionen::ausJson(const Json &json)
{
    PositionenMap ergebnis;
    if (!json.is_object())
        return ergebnis;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_object())
            continue;
        const QString schluessel = QString::fromStdString(it.key());
        // Tested before fromJson, which would throw for the same number and so lose the positions
        // already read. Other errors, such as a missing x, do leave through that exception and end
        // the whole read.
        if (!endlich(it.value())) {
            qWarning().noquote()
                << QStringLiteral("Die Feldposition „%1“ hat eine unmögliche Zahl und wird übergangen.").arg(schluessel.left(64));
            continue;
        }
        ergebnis.emplace_back(schluessel, Pos::fromJson(it.value()));
    }
    return ergebnis;
}

} // namespace ostrel
