#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ostrel::suchtext {

// The form in which texts are compared when someone searches: a technician types "goerlitz",
// "Gorlitz" or "hallen str" and means "Görlitz" and "Hallenstraße". So:
// - upper and lower case are the same (Unicode case folding);
// - white space does not count at all;
// - ä, ae and a are the same, and so are ö, oe and o, ü, ue and u; "ue" stays as it is after a
//   vowel or q ("Feuer", "Aue", "Quelle"), where it never stands for ü;
// - ß, ẞ and ss are the same (but not a single s);
// - other accents are dropped: é is e, ñ is n; composed and decomposed forms are the same.
// Everything else (digits, hyphens, other punctuation) stays as it is.
// The same heuristic as German search engines apply to German text (the "German2" normaliser).
QString gefaltet(QStringView text);

// Whether `gefalteteSuche` occurs in `gefalteterText`, both already folded; an empty search
// occurs everywhere. For lists: fold each entry once, then only the search per keystroke.
inline bool enthaelt(const QString &gefalteterText, const QString &gefalteteSuche)
{
    return gefalteteSuche.isEmpty() || gefalteterText.contains(gefalteteSuche);
}

// Whether `suche` occurs in `text` as a search compares them; folds both.
bool passt(QStringView text, QStringView suche);

// The texts of `liste` in which `suche` occurs, in their order; all of them for an empty search.
QStringList gefiltert(const QStringList &liste, QStringView suche);

} // namespace ostrel::suchtext
