/*
 * Maps the document kind to its fixed German texts: a lower-case key, a label, a description and a
 * short name.
 */
#include "formular.h"

namespace ostrel::formular {

QString name(Formular f)
{
    // One comparison is enough for two kinds; a third enumerator would silently get the Prüfbuch
    // texts here and in the functions below.
    return f == Formular::protokoll ? QStringLiteral("protokoll") : QStringLiteral("pruefbuch");
}

QString label(Formular f)
{
    return f == Formular::protokoll ? QStringLiteral("Prüfprotokoll") : QStringLiteral("Prüfbuch (Hörmann)");
}

QString beschreibung(Formular f)
{
    return f == Formular::protokoll
        ? QStringLiteral("Ostrels eigenes Formular: eine Seite, Wartung und Sicherheitsprüfung nach DIN 18650 / EN 16005.")
        : QStringLiteral("Das zwölfseitige Original-Prüfbuch TR50A001-F nach EN 12635 für Hörmann-Anlagen.");
}

QString kurzname(Formular f)
{
    return f == Formular::protokoll ? QStringLiteral("Protokoll") : QStringLiteral("Prüfbuch");
}

} // namespace ostrel::formular
