#pragma once

#include <QString>

namespace ostrel {

// The systems whose own ways the screens name; the one this program was built for is the only
// place that asks the compiler.
enum class Betriebssystem { windows, macos, andere };
Betriebssystem hiesigesBetriebssystem();

namespace Bedienhinweis {

// The line under a dictation box naming the system's own dictation; empty where the system has
// none that this program knows to name.
QString diktieren(Betriebssystem system = hiesigesBetriebssystem());

// The action that shows a saved file in the system's file manager, as that manager is called.
QString ordnerZeigen(Betriebssystem system = hiesigesBetriebssystem());

} // namespace Bedienhinweis

} // namespace ostrel
