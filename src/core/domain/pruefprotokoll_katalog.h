#pragma once

#include <QString>

#include <vector>

namespace ostrel {

// The fixed check points of the report form, shared by the screen, dictation and the PDF.
struct Pruefpunkt {
    QString schluessel;   // key in the record's map and in the JSON
    QString nummer;
    QString label;
};

struct Pruefgruppe {
    QString titel;
    std::vector<Pruefpunkt> punkte;
};

namespace PruefprotokollKatalog {
const std::vector<Pruefgruppe> &funktionsGruppen();
const std::vector<Pruefpunkt> &sicherheitsPunkte();
} // namespace PruefprotokollKatalog

} // namespace ostrel
