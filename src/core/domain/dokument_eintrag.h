#pragma once

#include "domain/formular.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "util/zeitpunkt.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// One document as the lists show it: what the home screen and `ostrel liste` need, whatever
// the form.
struct DokumentEintrag {
    Formular formular = Formular::protokoll;
    QString id;
    QString titel;
    QString betreiber;
    QString betriebsort;
    Zeitpunkt geaendertAm;
    Zeitpunkt erstelltAm;
    int offen = 0;     // number of freigabeHindernisse
    int zuPruefen = 0; // number of notes still to confirm
    std::optional<QString> gruppeId;
    std::optional<QString> gruppeName;
    // What the suggestion lists rank besides operator and site, each trimmed: a logbook's makers
    // and type come from its installation data, its inspectors from every inspection entry.
    QString hersteller;
    QString antriebHersteller;
    QString typ;
    QStringList pruefer;
    // The door the document is about (tor::schluessel) and the day it was last inspected.
    QString tor;
    std::optional<QDate> zuletztGeprueft;
    // The file's name in its store's folder: ids are not compared with file names, so opening a
    // document goes by this name.
    QString datei;

    static DokumentEintrag aus(const Pruefprotokoll &protokoll);
    static DokumentEintrag aus(const Pruefbuch &pruefbuch);

    bool vollstaendig() const { return offen == 0; }
    // Title, operator, site and series name as a search compares them (`suchtext::gefaltet`).
    QString suchtext() const;
    // Whether the search text occurs in title, operator, site and series name, compared as
    // `suchtext` says (case, umlauts, ß and blanks do not matter). Folds this entry each time: a
    // list searched keystroke by keystroke keeps `suchtext()` and folds only the search.
    bool passt(const QString &suche) const;

    friend bool operator==(const DokumentEintrag &, const DokumentEintrag &) = default;
};

} // namespace ostrel
