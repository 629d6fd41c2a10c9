/*
 * Converts attachment records to and from JSON, the kind being stored as a short text.
 */
#include "anlage_dokument.h"

namespace ostrel {

namespace anlage_art {

// foto shares the return after the switch with values outside the enum, so the result is never
// empty.
QString schluessel(AnlageArt art)
{
    switch (art) {
    case AnlageArt::skizze: return QStringLiteral("skizze");
    case AnlageArt::mangel: return QStringLiteral("mangel");
    case AnlageArt::foto: break;
    }
    return QStringLiteral("foto");
}

QString label(AnlageArt art)
{
    switch (art) {
    case AnlageArt::skizze: return QStringLiteral("Skizze");
    case AnlageArt::mangel: return QStringLiteral("Mangel");
    case AnlageArt::foto: break;
    }
    return QStringLiteral("Foto");
}

// Searches through schluessel(), so the stored texts are defined once. A new kind must join this
// list, or it reads back as foto.
AnlageArt fromJson(const QString &text)
{
    for (const AnlageArt art : {AnlageArt::skizze, AnlageArt::foto, AnlageArt::mangel}) {
        if (schluessel(art) == text)
            return art;
    }
    return AnlageArt::foto;
}

} // namespace anlage_art

// The initialisers must follow the order in which the struct declares its members. The keys must
// match those toJson() writes.
AnlageDokument AnlageDokument::fromJson(const Json &j)
{
    return AnlageDokument{
        .id = json::pflichtText(j, "id"),
        .art = anlage_art::fromJson(json::text(j, "art")),
        .pfad = json::pflichtText(j, "pfad"),
        .beschriftung = json::text(j, "beschriftung"),
        .erstelltAm = json::pflichtZeitpunkt(j, "erstellt_am"),
    };
}

Json AnlageDokument::toJson() const
{
    Json j = Json::object();
    j["id"] = json::von(id);
    j["art"] = json::von(anlage_art::schluessel(art));
    j["pfad"] = json::von(pfad);
    j["beschriftung"] = json::von(beschriftung);
    j["erstellt_am"] = json::von(erstelltAm);
    return j;
}

} // namespace ostrel
