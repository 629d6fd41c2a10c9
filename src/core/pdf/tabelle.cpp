/*
 * Lays out, paints and splits a table whose columns share its width by fixed ratios. Measuring,
 * painting and splitting all derive the column widths first and then ask each row for its tallest
 * cell, so the three agree on where a row ends as long as they are given the same width. Nothing
 * is cached: row heights are worked out anew on each call. Splitting leaves the table as it is and
 * builds two new ones from copies of its rows.
 */
#include "tabelle.h"

#include <algorithm>
#include <numeric>

namespace ostrel::pdf {

// The row count is taken from m_zeilen, as the parameter has been moved from by then. This relies
// on m_zeilen being declared before m_kopfZeilen.
Tabelle::Tabelle(std::vector<double> verhaeltnisse, std::vector<TabellenZeile> zeilen, TabellenLinien linien, int kopfZeilen)
    : m_verhaeltnisse(std::move(verhaeltnisse)), m_zeilen(std::move(zeilen)), m_linien(std::move(linien)),
      m_kopfZeilen(std::clamp(kopfZeilen, 0, int(m_zeilen.size())))
{}

// Ratios {1, 3} at a width of 200 give 50 and 150. Ratios that add up to nothing give columns of
// width 0 instead of a division by zero.
std::vector<double> Tabelle::spaltenBreiten(double breite) const
{
    const double summe = std::accumulate(m_verhaeltnisse.begin(), m_verhaeltnisse.end(), 0.0);
    std::vector<double> breiten;
    breiten.reserve(m_verhaeltnisse.size());
    for (double v : m_verhaeltnisse)
        breiten.push_back(summe > 0 ? breite * v / summe : 0.0);
    return breiten;
}

// Cells beyond the last column and null cells do not count, so a row without cells has height 0.
double Tabelle::zeilenHoehe(const TabellenZeile &zeile, const std::vector<double> &spalten) const
{
    double hoechste = 0;
    for (std::size_t i = 0; i < zeile.zellen.size() && i < spalten.size(); ++i) {
        if (zeile.zellen[i])
            hoechste = std::max(hoechste, zeile.zellen[i]->hoehe(spalten[i]));
    }
    return hoechste;
}

double Tabelle::hoehe(double breite) const
{
    const std::vector<double> spalten = spaltenBreiten(breite);
    double summe = 0;
    for (const TabellenZeile &zeile : m_zeilen)
        summe += zeilenHoehe(zeile, spalten);
    return summe;
}

void Tabelle::zeichne(Leinwand &leinwand, const Rechteck &bereich) const
{
    const std::vector<double> spalten = spaltenBreiten(bereich.breite);
    std::vector<double> grenzen; // y of every row's top, and the table's bottom
    double y = bereich.y;
    for (const TabellenZeile &zeile : m_zeilen) {
        grenzen.push_back(y);
        const double h = zeilenHoehe(zeile, spalten);
        // The fill goes down before the row's cells, which would otherwise be covered by it.
        if (zeile.fuellung)
            leinwand.flaeche({bereich.x, y, bereich.breite, h}, *zeile.fuellung);
        double x = bereich.x;
        for (std::size_t i = 0; i < spalten.size(); ++i) {
            if (i < zeile.zellen.size() && zeile.zellen[i])
                zeile.zellen[i]->zeichne(leinwand, {x, y, spalten[i], h});
            x += spalten[i];
        }
        y += h;
    }
    // A table nested in a taller cell runs its lines down to the cell's bottom, as a form's do.
    const double unten = std::max(y, bereich.unten());

    if (m_linien.zwischenZeilen) {
        // Starts at 1 because grenzen[0] is the table's own top edge, which belongs to the outer
        // lines.
        for (std::size_t i = 1; i < grenzen.size(); ++i)
            leinwand.linie(bereich.x, grenzen[i], bereich.rechts(), grenzen[i], *m_linien.zwischenZeilen);
    }
    if (m_linien.zwischenSpalten) {
        double x = bereich.x;
        for (std::size_t i = 0; i + 1 < spalten.size(); ++i) {
            x += spalten[i];
            leinwand.linie(x, bereich.y, x, unten, *m_linien.zwischenSpalten);
        }
    }
    // Four equal edges are drawn as one frame; edges that differ or are partly absent are drawn
    // singly below.
    if (m_linien.oben && m_linien.unten && m_linien.links && m_linien.rechts && *m_linien.oben == *m_linien.unten
        && *m_linien.oben == *m_linien.links && *m_linien.oben == *m_linien.rechts) {
        leinwand.rahmen({bereich.x, bereich.y, bereich.breite, unten - bereich.y}, *m_linien.oben);
        return;
    }
    if (m_linien.oben)
        leinwand.linie(bereich.x, bereich.y, bereich.rechts(), bereich.y, *m_linien.oben);
    if (m_linien.unten)
        leinwand.linie(bereich.x, unten, bereich.rechts(), unten, *m_linien.unten);
    if (m_linien.links)
        leinwand.linie(bereich.x, bereich.y, bereich.x, unten, *m_linien.links);
    if (m_linien.rechts)
        leinwand.linie(bereich.rechts(), bereich.y, bereich.rechts(), unten, *m_linien.rechts);
}

// The head counts towards the height of the first part. With a head of 20, three rows of 30 and a
// height of 85, two rows fit (20 + 30 + 30 = 80) and the third would reach 110. The first part
// then holds the head and two rows, the second the head and the last row. The 0.01 absorbs
// rounding, so a row that fits exactly is not pushed on.
std::optional<std::pair<ElementPtr, ElementPtr>> Tabelle::teile(double breite, double hoehe) const
{
    const std::vector<double> spalten = spaltenBreiten(breite);
    double summe = 0;
    for (int i = 0; i < m_kopfZeilen; ++i)
        summe += zeilenHoehe(m_zeilen[std::size_t(i)], spalten);
    std::size_t ende = std::size_t(m_kopfZeilen);
    while (ende < m_zeilen.size()) {
        const double h = zeilenHoehe(m_zeilen[ende], spalten);
        if (summe + h > hoehe + 0.01)
            break;
        summe += h;
        ++ende;
    }
    // Not even one row below the head fits, or everything does: nothing to split.
    if (ende == std::size_t(m_kopfZeilen) || ende == m_zeilen.size())
        return std::nullopt;

    // Both parts hold at least one row below the head here, so splitting the second part again
    // always makes headway.
    std::vector<TabellenZeile> erste(m_zeilen.begin(), m_zeilen.begin() + std::ptrdiff_t(ende));
    std::vector<TabellenZeile> rest(m_zeilen.begin(), m_zeilen.begin() + m_kopfZeilen);
    rest.insert(rest.end(), m_zeilen.begin() + std::ptrdiff_t(ende), m_zeilen.end());
    return std::make_pair(tabelle(m_verhaeltnisse, std::move(erste), m_linien, m_kopfZeilen),
                          tabelle(m_verhaeltnisse, std::move(rest), m_linien, m_kopfZeilen));
}

ElementPtr tabelle(std::vector<double> verhaeltnisse, std::vector<TabellenZeile> zeilen, TabellenLinien linien, int kopfZeilen)
{
    return std::make_shared<Tabelle>(std::move(verhaeltnisse), std::move(zeilen), std::move(linien), kopfZeilen);
}

} // namespace ostrel::pdf
