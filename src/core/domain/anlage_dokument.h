#pragma once

#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QString>

namespace ostrel {

enum class AnlageArt { skizze, foto, mangel };

namespace anlage_art {
QString schluessel(AnlageArt art);       // "skizze", "foto", "mangel"
QString label(AnlageArt art);            // "Skizze", "Foto", "Mangel"
AnlageArt fromJson(const QString &text); // unknown texts read as foto
} // namespace anlage_art

// A sketch or marked photo attached to a document; the image lies at the stored path `pfad`.
struct AnlageDokument {
    QString id;
    AnlageArt art = AnlageArt::foto;
    QString pfad;
    QString beschriftung;
    Zeitpunkt erstelltAm = Zeitpunkt::jetzt();

    static AnlageDokument fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const AnlageDokument &) const = default;
};

} // namespace ostrel
