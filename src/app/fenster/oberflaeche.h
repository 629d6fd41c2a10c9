#pragma once

#include <QString>

class QQmlEngine;

namespace ostrel::Oberflaeche {

// What every window of the application needs before its QML is loaded: German locale with the
// toolkit's German texts, the Material style, the icon font. Call once after the application
// object exists; the application and the window tests share it.
void einrichten();

// Makes the module's QML, built into the program, importable by `import Ostrel` in this engine.
void engineEinrichten(QQmlEngine &engine);

// The family name of the built-in icon font.
QString symbolSchrift();

} // namespace ostrel::Oberflaeche
