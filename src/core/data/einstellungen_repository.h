#pragma once

#include "domain/pruefprotokoll.h"
#include "util/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The settings that travel with the data folder: the AI model that reads nameplates and
// dictations, and who signs the documents made on this team's devices.
struct Einstellungen {
    static constexpr auto sonnet = "claude-sonnet-5";
    static constexpr auto opus = "claude-opus-5";

    QString modell = QString::fromLatin1(sonnet);
    // The fitter and the firm every new report and series report carries, and the inspector and
    // company of a new logbook's first inspection entry.
    QString monteur = Pruefprotokoll::vorgabeMonteur();
    QString firma = Pruefprotokoll::vorgabeFirma();
    // How many months after its last inspection a door is due again. Powered doors and gates are
    // inspected at least once a year.
    static constexpr int kuerzestesIntervall = 1;
    static constexpr int laengstesIntervall = 120;
    int pruefintervallMonate = 12;
    // Members a newer version wrote: kept in file order and written back, so that saving here
    // never takes away what the other device set.
    Json weitere = Json::object();

    // The one instance of the run: replaced whole by loading, changed in place by the settings
    // screen, read by every request at the moment it is sent.
    static Einstellungen &aktuell();

    // Any "modell" but the two known identifiers, exactly as written, gives Sonnet; a "monteur" or
    // "firma" that is missing or no text gives the default, as does a "pruefintervall_monate" that
    // is no whole number from 1 to 120.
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
