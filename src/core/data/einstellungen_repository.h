#pragma once

#include "util/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The settings that travel with the data folder: the AI model that reads nameplates and
// dictations.
struct Einstellungen {
    static constexpr auto sonnet = "claude-sonnet-5";
    static constexpr auto opus = "claude-opus-5";

    QString modell = QString::fromLatin1(sonnet);

    // The one instance of the run: replaced whole by loading, changed in place by the settings
    // screen, read by every request at the moment it is sent.
    static Einstellungen &aktuell();

    // Any "modell" but the two known identifiers, exactly as written, gives Sonnet.
    static Einstellungen fromJson(const Json &json);
    Json toJson() const;
};

// "einstellungen.json" in the data folder, written whole.
class EinstellungenRepository {
public:
    // Makes the file's settings the current ones; a missing, unreadable or damaged file keeps the
    // current settings.
    QCoro::Task<void> laden();
    // Writes the current settings; throws DateiFehler, and the old file then stays intact.
    QCoro::Task<void> speichern();

    // The file's path; the data folder is created when it is missing.
    static QCoro::Task<QString> datei();
};

} // namespace ostrel
