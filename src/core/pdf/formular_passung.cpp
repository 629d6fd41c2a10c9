/*
 * Finds the logbook values that get cut in print by collecting the form's field texts, looking
 * them up page by page through the field positions and asking feldText how much of each text fits.
 * Paths land in one list through dazu, which keeps the first mention and skips repeats.
 */
#include "formular_passung.h"

#include "pdf/formular_werte.h"

#include <algorithm>

namespace ostrel::FormularPassung {

namespace {

using pdf::FormularWert;
using pdf::FormularWerte;

constexpr double seitenBreite = 595.28;

void dazu(QStringList &liste, const QString &pfad)
{
    if (!liste.contains(pfad))
        liste << pfad;
}

// The members whose part of a text lies beyond what its field shows.
void pruefeFeld(const FormularWert &wert, const Pos &pos, QStringList &ergebnis)
{
    if (wert.art != FormularWert::Art::text || !wert.traegtEtwas())
        return;
    const qsizetype gezeigt = pdf::feldText(wert.text, pos.breite * seitenBreite, pos.groesse).gezeigt;
    for (const pdf::Quelle &q : wert.quellen) {
        // Both values are offsets into wert.text. With 15 shown, a source spanning 0 to 10 is
        // whole, while one spanning 13 to 20 loses 15 to 20 and is named, unless that remainder is
        // blank.
        const qsizetype von = std::max(q.von, gezeigt);
        if (von < q.bis && !wert.text.mid(von, q.bis - von).trimmed().isEmpty())
            dazu(ergebnis, q.pfad);
    }
}

void pruefeSeite(const FormularWerte &werte, const FeldPositionen &positionen, int seite, QStringList &ergebnis)
{
    for (const auto &[schluessel, pos] : positionen.aufSeite(seite)) {
        const auto wert = werte.felder.constFind(schluessel);
        if (wert != werte.felder.constEnd())
            pruefeFeld(*wert, pos, ergebnis);
    }
}

} // namespace

QStringList abgeschnitten(const Pruefbuch &pruefbuch, const FeldPositionen &positionen)
{
    QStringList ergebnis;
    const FormularWerte werte = pdf::sammleWerte(pruefbuch);
    for (int seite : positionen.bearbeitbareSeiten()) {
        pruefeSeite(werte, positionen, seite, ergebnis);
        // Further inspection entries print on copies of the inspection page, two to a page.
        if (seite != pdf::pruefnachweisSeite)
            continue;
        // Entries 0 and 1 are already in werte, so this starts at 2; five entries give one sheet
        // for 2 and 3, then one for 4 alone.
        for (std::size_t s = 2; s < pruefbuch.pruefnachweise.size(); s += 2) {
            FormularWerte weitere;
            pdf::sammlePruefnachweise(weitere, pruefbuch, s);
            pruefeSeite(weitere, positionen, seite, ergebnis);
            for (const QString &pfad : weitere.ohneFeld)
                dazu(ergebnis, pfad);
        }
    }
    for (const QString &pfad : werte.ohneFeld)
        dazu(ergebnis, pfad);
    return ergebnis;
}

} // namespace ostrel::FormularPassung
