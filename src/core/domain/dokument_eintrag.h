#pragma once

#include "domain/formular.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "util/zeitpunkt.h"

#include <QString>

#include <optional>

namespace ostrel {

// One document as the lists show it: what the home screen and `ostrel liste` need, whatever
// the form.
struct DokumentEintrag {
    Formular formular = Formular::protokoll;
    QString id;
    QString titel;
    QString betreiber;
    QString betriebsort;
    Zeitpunkt geaendertAm;
    Zeitpunkt erstelltAm;
    int offen = 0;        // number of freigabeHindernisse
    int zuPruefen = 0;    // number of notes still to confirm
    std::optional<QString> gruppeId;
    std::optional<QString> gruppeName;

    static DokumentEintrag aus(const Pruefprotokoll &protokoll);
    static DokumentEintrag aus(const Pruefbuch &pruefbuch);

    bool vollstaendig() const { return offen == 0; }
    // Whether the trimmed, lower-case search text occurs in title, operator, site and series name.
    bool passt(const QString &suche) const;
};

} // namespace ostrel
