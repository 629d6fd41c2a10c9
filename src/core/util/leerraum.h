#pragma once

#include <QRegularExpression>
#include <QString>

namespace ostrel::leerraum {

// White space as texts from outside carry it: ASCII blanks, tabs and line breaks and the Unicode
// spaces (no-break, thin, ideographic, byte-order mark). QRegularExpression's own \s knows only
// ASCII, and switching on Unicode properties would also make \d match digits that no number
// parser reads.
// The inside of a character class, to be combined with other characters.
inline QString zeichen()
{
    return QStringLiteral("\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
                          "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
}

inline QString klasse()
{
    return u'[' + zeichen() + u']';
}

// The text without any of that white space.
inline QString entfernt(QString text)
{
    static const QRegularExpression muster(klasse());
    return text.remove(muster);
}

} // namespace ostrel::leerraum
