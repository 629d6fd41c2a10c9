#pragma once

#include "domain/pruefbuch.h"
#include "pdf/pdf_bild.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace ostrel::pdf {

// Where a stretch of a printed value comes from: the JSON path of the logbook's member, written
// as the logbook screen names its rows ("anlage.bezeichnung", "pruefnachweise.0.pruefer", a list's
// line as "steuerung.aenderungen.2"), and the code units [von, bis) of the value it fills.
struct Quelle {
    QString pfad;
    qsizetype von = 0;
    qsizetype bis = 0;
};

// One value to print at a field of the logbook form: a text, a tick or an image.
struct FormularWert {
    enum class Art { text, haken, bild };
    Art art = Art::text;
    QString text;
    bool ja = true;
    PdfBildPtr bild;
    std::vector<Quelle> quellen; // a text's parts; several when it joins members

    // A text that is not blank, a tick that is set, an image that is there.
    bool traegtEtwas() const;
};

// The values of the form by field key, and the members whose content has no field at all: a list
// with more lines than the form has, a multi-line value beyond its lines.
struct FormularWerte {
    QHash<QString, FormularWert> felder;
    QStringList ohneFeld;
};

// The page of the inspection entries; the logbook PDF repeats it for every further pair of them.
inline constexpr int pruefnachweisSeite = 6;

// The values of the regular form pages, with the first two inspection entries on their page.
FormularWerte sammleWerte(const Pruefbuch &pruefbuch);
// The entries s and s + 1 in the two blocks of a copy of page 6: the keys "pn1_…" and "pn2_…".
void sammlePruefnachweise(FormularWerte &werte, const Pruefbuch &pruefbuch, std::size_t s);

// How a text value prints in its field: the first line, in the field's size or smaller down to
// kleinsteGroesse, and cut at the field's right edge only when even that is too wide.
struct FeldText {
    QString text; // sanitised, as printed
    double groesse = 0;
    qsizetype gezeigt = 0; // how many code units of the value, from its start, it shows
};
FeldText feldText(const QString &wert, double breite, double groesse);

} // namespace ostrel::pdf
