/*
 * Holds the settings in one shared object and carries them to and from a JSON file in the data
 * folder. laden() parses the file on a worker and replaces the shared object once the result is
 * back; speichern() goes the other way through SchreibReihe. Loading swallows its errors, saving
 * passes them on.
 */
#include "einstellungen_repository.h"

#include "data/dokument_ablage.h"
#include "data/datenordner.h"
#include "util/atomare_datei.h"
#include "util/schreib_reihe.h"
#include "util/worker.h"

#include <QDir>

#include <optional>

namespace ostrel {

Einstellungen &Einstellungen::aktuell()
{
    static Einstellungen einstellungen;
    return einstellungen;
}

Einstellungen Einstellungen::fromJson(const Json &json)
{
    Einstellungen einstellungen;
    const Json *modell = json.is_object() ? json::feld(json, "modell") : nullptr;
    if (modell && modell->is_string()) {
        const QString id = json::text(*modell);
        // An unknown identifier is dropped here, so the next save after loading writes the default
        // in its place.
        if (id == QLatin1String(sonnet) || id == QLatin1String(opus))
            einstellungen.modell = id;
    }
    return einstellungen;
}

Json Einstellungen::toJson() const
{
    // Built from an empty object: other keys found in the file are not carried over into a save.
    Json json = Json::object();
    json["modell"] = json::von(modell);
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
    // A readable object without "modell" resets the model to the default, unlike a missing file,
    // which changes nothing.
    if (json)
        Einstellungen::aktuell() = Einstellungen::fromJson(*json);
}

QCoro::Task<void> EinstellungenRepository::speichern()
{
    // The text is made before the first co_await, so later changes to the shared settings do not
    // slip into this save.
    const QByteArray inhalt = json::dokumentText(Einstellungen::aktuell().toJson());
    const QString pfad = co_await datei();
    co_await SchreibReihe::instanz().schreibe(pfad, inhalt);
}

} // namespace ostrel
