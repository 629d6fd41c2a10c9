#pragma once

#include "domain/dokument_eintrag.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <vector>

namespace ostrel {

// The doors due within the home screen's window, as values: worked out on a worker beside the
// listing, then handed to the screen.
struct FaelligesTor {
    QString id; // the door's newest document
    Formular formular = Formular::protokoll;
    QString titel;
    QString betreiber;
    QString betriebsort;
    QDate faelligAm;
    QDate zuletztGeprueft;
    bool ueberfaellig = false;
    friend bool operator==(const FaelligesTor &, const FaelligesTor &) = default;
};

struct Faelligkeit {
    QDate bis;
    std::vector<FaelligesTor> tore; // by due date
    int ueberfaellig = 0;
    friend bool operator==(const Faelligkeit &, const Faelligkeit &) = default;
};

// The home screen looks four weeks ahead, as `ostrel faellig` does without --bis.
inline constexpr int faelligVorschauTage = 28;

// The doors of `eintraege` due up to four weeks after `heute`, `monate` apart.
Faelligkeit faelligkeit(const std::vector<DokumentEintrag> &eintraege, QDate heute, int monate);

// "Fällig bis {Datum}: {n} Tore, davon {m} überfällig"; empty when nothing is due.
QString faelligText(const Faelligkeit &faelligkeit);

// The rows of the due view: a heading per operator and site, under it its doors by due date; the
// groups in the order of their first due door. Heading: {art: "gruppe", titel}; door: {art: "tor",
// id, titel, zeile, ueberfaellig}.
QVariantList faelligZeilen(const Faelligkeit &faelligkeit);

} // namespace ostrel
