#pragma once

#include <QString>

namespace ostrel {

// A text with a count in the form that fits it: `einzahl` for exactly one, `mehrzahl` for every
// other number; both carry "%1" where the number goes. German has no other forms to tell apart.
inline QString mitAnzahl(qsizetype anzahl, const QString &einzahl, const QString &mehrzahl)
{
    return (anzahl == 1 ? einzahl : mehrzahl).arg(anzahl);
}

} // namespace ostrel
