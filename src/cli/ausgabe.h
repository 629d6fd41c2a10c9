#pragma once

#include "util/json.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace ostrel::cli {

// stdout carries the result, stderr progress and messages; both flushed line by line.
void zeile(const QString &text);
void meldung(const QString &text);

// One tab-separated line, each field escaped: \\, \t, \n, \r, and every other control character
// (C0, DEL, C1) as \xNN, so that a title from outside cannot steer the terminal.
QString tsv(const QStringList &felder);

// Lines for stdout, written a thousand at a time: a flushed write per line costs more than a long
// listing itself, and the whole text at once would double the memory the listing needs. What is
// left is written when the block goes.
class Zeilenblock {
public:
    Zeilenblock() = default;
    Zeilenblock(const Zeilenblock &) = delete;
    Zeilenblock &operator=(const Zeilenblock &) = delete;
    ~Zeilenblock() { schreiben(); }

    void anfuegen(QString text);
    void schreiben();

private:
    static constexpr qsizetype zeilenJeBlock = 1000;
    QStringList m_zeilen;
};

// A JSON array printed as the documents' file form prints it, one element at a time: the whole
// array as one value would take twice the memory of a long listing.
void jsonArray(std::size_t anzahl, const std::function<Json(std::size_t)> &element);

enum Ende : int {
    erfolg = 0,
    fehlschlag = 1,       // an expected failure the user must read, or a document still open
    benutzungsfehler = 2, // wrong usage or a malformed id
    nichtGefunden = 3,    // no document with that id
};

} // namespace ostrel::cli
