/*
 * Converts the settings between JSON and one in-memory instance and moves that JSON to and from a
 * file in the data folder. Loading reads the file on a worker, checks each member on its own and
 * then replaces the shared instance; saving turns that instance into text and hands it to the
 * write queue. Both get their path from the same method, which first makes sure the folder exists.
 */
#include "einstellungen_repository.h"

#include "data/datenordner.h"
#include "data/dokument_ablage.h"
#include "util/atomare_datei.h"
#include "util/schreib_reihe.h"
#include "util/worker.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace ostrel {

Einstellungen &Einstellungen::aktuell()
{
    static Einstellungen einstellungen;
    return einstellungen;
}

namespace {

// Must name the keys that toJson() writes itself; any other key read from a file lands in
// `weitere`.
constexpr std::string_view bekannteSchluessel[] = {"modell", "monteur", "firma", "pruefintervall_monate"};

// A text member as stored, blanks included; the default when it is missing or holds no text.
QString textOder(const Json &json, std::string_view schluessel, const QString &vorgabe)
{
    const Json *wert = json::feld(json, schluessel);
    return wert && wert->is_string() ? json::text(*wert) : vorgabe;
}

} // namespace

Einstellungen Einstellungen::fromJson(const Json &json)
{
    Einstellungen einstellungen;
    if (!json.is_object())
        return einstellungen;
    const Json *modell = json::feld(json, "modell");
    if (modell && modell->is_string()) {
        const QString id = json::text(*modell);
        if (id == QLatin1String(sonnet) || id == QLatin1String(opus))
            einstellungen.modell = id;
    }
    einstellungen.monteur = textOder(json, "monteur", einstellungen.monteur);
    einstellungen.firma = textOder(json, "firma", einstellungen.firma);
    const Json *intervall = json::feld(json, "pruefintervall_monate");
    // A fraction such as 12.5 or a quoted "12" keeps the default. The range is checked on the wide
    // value, because 4294967308 cut down to a 32-bit int would pass as 12.
    if (intervall && intervall->is_number_integer()) {
        const auto monate = intervall->get<long long>();
        if (monate >= Einstellungen::kuerzestesIntervall && monate <= Einstellungen::laengstesIntervall)
            einstellungen.pruefintervallMonate = int(monate);
    }
    // A known key with an unusable value is not kept here, so the next save replaces it with the
    // default.
    for (const auto &[schluessel, wert] : json.items()) {
        if (std::find(std::begin(bekannteSchluessel), std::end(bekannteSchluessel), schluessel) == std::end(bekannteSchluessel))
            einstellungen.weitere[schluessel] = wert;
    }
    return einstellungen;
}

Json Einstellungen::toJson() const
{
    Json json = Json::object();
    json["modell"] = json::von(modell);
    json["monteur"] = json::von(monteur);
    json["firma"] = json::von(firma);
    json["pruefintervall_monate"] = pruefintervallMonate;
    if (weitere.is_object()) {
        for (const auto &[schluessel, wert] : weitere.items()) {
            // The struct's own fields win over a member of the same name in `weitere`.
            if (!json.contains(schluessel))
                json[schluessel] = wert;
        }
    }
    return json;
}

QCoro::Task<QString> EinstellungenRepository::datei()
{
    const QString basis = co_await Datenordner::basisordner();
    // The kept folder may have been deleted while the program runs.
    if (!QDir().mkpath(basis))
        throw DateiFehler(QStringLiteral("Der Datenordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(basis)));
    co_return QDir(basis).filePath(QStringLiteral("einstellungen.json"));
}

QCoro::Task<void> EinstellungenRepository::laden()
{
    std::optional<Json> json;
    try {
        const QString pfad = co_await datei();
        // None for a missing file or one that holds no JSON object.
        auto lesen = [pfad] { return dokument_ablage::leseObjekt(pfad); };
        json = co_await aufWorker(std::move(lesen));
    } catch (const std::exception &) {
        co_return;
    }
    // fromJson() starts from the defaults, so a member the file lacks goes back to its default,
    // not to the value held before.
    if (json)
        Einstellungen::aktuell() = Einstellungen::fromJson(*json);
}

QCoro::Task<void> EinstellungenRepository::speichern()
{
    // Taken before the first co_await, so changes made while this waits are not part of this
    // write.
    const QByteArray inhalt = json::dokumentText(Einstellungen::aktuell().toJson());
    const QString pfad = co_await datei();
    co_await SchreibReihe::instanz().schreibe(pfad, inhalt);
}

} // namespace ostrel
