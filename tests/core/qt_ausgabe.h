#pragma once

// Readable failure messages: GoogleTest would print Qt's texts as raw bytes.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *aus)
{
    *aus << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texte, std::ostream *aus)
{
    *aus << '{';
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (i)
            *aus << ", ";
        PrintTo(texte[i], aus);
    }
    *aus << '}';
}
