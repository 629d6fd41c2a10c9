#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::cli {

// stdout carries the result, stderr progress and messages; both flushed line by line.
void zeile(const QString &text);
void meldung(const QString &text);

// One tab-separated line, each field escaped (\\, \t, \n, \r).
QString tsv(const QStringList &felder);

enum Ende : int {
    erfolg = 0,
    fehlschlag = 1,          // an expected failure the user must read, or a document still open
    benutzungsfehler = 2,    // wrong usage or a malformed id
    nichtGefunden = 3,       // no document with that id
};

} // namespace ostrel::cli
