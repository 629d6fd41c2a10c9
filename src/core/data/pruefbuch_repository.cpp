/*
 * Ranks texts by how often they occur: a hash counts them, a list keeps each distinct text once,
 * and a sort puts them in order.
 */
#include "pruefbuch_repository.h"

#include <QHash>

#include <algorithm>

namespace ostrel {

QStringList PruefbuchRepository::nachHaeufigkeit(const QStringList &texte)
{
    QHash<QString, int> anzahl;
    QStringList reihenfolge;
    for (const QString &text : texte) {
        const QString sauber = text.trimmed();
        if (sauber.isEmpty())
            continue;
        int &n = anzahl[sauber];
        // A new text starts at 0, so only its first occurrence enters the list. From "b ", "A" and
        // "b" come b with 2 and A with 1.
        if (n++ == 0)
            reihenfolge << sauber;
    }
    struct Eintrag {
        QString text;
        // Computed once per entry, not in every comparison of the sort.
        QString klein;
        int anzahl;
    };
    std::vector<Eintrag> eintraege;
    eintraege.reserve(reihenfolge.size());
    for (const QString &text : reihenfolge)
        eintraege.push_back({text, text.toLower(), anzahl.value(text)});
    std::sort(eintraege.begin(), eintraege.end(), [](const Eintrag &a, const Eintrag &b) {
        if (a.anzahl != b.anzahl)
            return a.anzahl > b.anzahl;
        return QStringView(a.klein).compare(QStringView(b.klein), Qt::CaseSensitive) < 0;
    });
    QStringList ergebnis;
    for (const Eintrag &e : eintraege)
        ergebnis << e.text;
    return ergebnis;
}

} // namespace ostrel
