#pragma once

#include <QString>

namespace ostrel::Ordner {

// The platform's folders, each overridable for tests and portable installs:
// OSTREL_DOKUMENTE, OSTREL_APPDATEN and OSTREL_TEMP.
QString dokumente();
QString appDaten();
bool appDatenUeberschrieben(); // the key then stays in this folder's file
QString temp();

} // namespace ostrel::Ordner
