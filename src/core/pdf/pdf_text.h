#pragma once

#include <QString>

namespace ostrel {

// Makes a text printable with the PDF standard fonts, which cover Latin-1 only: code points up to
// 255 stay (the no-break space becomes a plain space), typographic marks outside Latin-1 become
// their nearest plain form ("€" becomes "EUR", "„" a straight double quote), anything else "?".
// A surrogate pair counts as one character, so an emoji becomes a single "?".
QString latin1Sicher(const QString &text);

} // namespace ostrel
