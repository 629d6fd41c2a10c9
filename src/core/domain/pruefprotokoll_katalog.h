#pragma once

#include <QString>

#include <vector>

namespace ostrel {

// The fixed check points of the report form, shared by the screen, dictation and the PDF.
struct Pruefpunkt {
    QString schluessel; // key in the record's map and in the JSON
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
// The points of all function groups, group after group: f1_1 to f3_7.
const std::vector<Pruefpunkt> &alleFunktionspunkte();
} // namespace PruefprotokollKatalog

} // namespace ostrel
