#pragma once

#include <QString>

namespace ostrel {

// The two kinds of document a door can get.
enum class Formular { protokoll, pruefbuch };

namespace formular {
QString name(Formular f);  // "protokoll", "pruefbuch"
QString label(Formular f); // "Prüfprotokoll", "Prüfbuch (Hörmann)"
QString beschreibung(Formular f);
QString kurzname(Formular f); // "Protokoll", "Prüfbuch", as the lists show the form
} // namespace formular

} // namespace ostrel
