#pragma once

#include "pdf/element.h"

#include <optional>
#include <vector>

namespace ostrel::pdf {

// Which lines a table draws: its four outer edges and the lines between rows and between columns.
struct TabellenLinien {
    std::optional<Strich> oben;
    std::optional<Strich> unten;
    std::optional<Strich> links;
    std::optional<Strich> rechts;
    std::optional<Strich> zwischenZeilen;
    std::optional<Strich> zwischenSpalten;

    static TabellenLinien alle(Strich strich) { return {strich, strich, strich, strich, strich, strich}; }
};

struct TabellenZeile {
    std::vector<ElementPtr> zellen; // one per column; a missing cell stays empty
    std::optional<Farbe> fuellung;
};

// A table whose column widths follow fixed ratios of its width. Every cell is stretched to the
// height of its row, so a cell that grows for a long value takes its whole row with it. On flowing pages a table is split between rows; its first `kopfZeilen` rows
// are repeated at the top of each continuation.
class Tabelle : public Element {
public:
    Tabelle(std::vector<double> verhaeltnisse, std::vector<TabellenZeile> zeilen, TabellenLinien linien, int kopfZeilen = 0);

    double breite(double verfuegbar) const override { return verfuegbar; }
    double hoehe(double breite) const override;
    void zeichne(Leinwand &leinwand, const Rechteck &bereich) const override;
    std::optional<std::pair<ElementPtr, ElementPtr>> teile(double breite, double hoehe) const override;

    std::vector<double> spaltenBreiten(double breite) const;

private:
    double zeilenHoehe(const TabellenZeile &zeile, const std::vector<double> &spalten) const;

    std::vector<double> m_verhaeltnisse;
    std::vector<TabellenZeile> m_zeilen;
    TabellenLinien m_linien;
    int m_kopfZeilen;
};

ElementPtr tabelle(std::vector<double> verhaeltnisse, std::vector<TabellenZeile> zeilen, TabellenLinien linien,
                   int kopfZeilen = 0);

} // namespace ostrel::pdf
