#pragma once

#include "domain/diktat.h"
#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "util/json.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

namespace ostrel {

// One field of a document as dictation sees it.
struct FeldZugriff {
    std::function<QString()> lesen;
    std::function<void(const QString &)> schreiben;
};

enum class VorschlagArt {
    eintragen,      // fill an empty field
    ueberschreiben, // replace a filled field
    haken,          // tick a check item
    zusatz,         // store in the extra master data
};

namespace vorschlag_art {
QString name(VorschlagArt art); // "eintragen", "ueberschreiben", "haken", "zusatz"
} // namespace vorschlag_art

// One change that dictation would make. The technician unticks what is wrong before it is applied.
struct DiktatVorschlag {
    VorschlagArt art = VorschlagArt::eintragen;
    QString key;   // dictation field key, check-item key, or "zusatz" for an extra detail
    QString label; // what the result screen shows
    QString neu;
    QString alt; // current text, possibly empty
    bool ausgewaehlt = false;

    bool operator==(const DiktatVorschlag &) const = default;
};

// The open document as dictation sees it. Its functions read and write the live document, which
// must outlive the target; the document is changed in memory only, and saving it is the caller's
// task.
struct DiktatZiel {
    // The fields dictation may fill, by dictation field key.
    std::vector<std::pair<QString, FeldZugriff>> felder;
    // The document's extra master data: values that have no field go there under their label.
    std::reference_wrapper<TextMap> zusatz;
    // The check items already ticked, asked when suggestions are made: the technician may tick
    // some while the evaluation runs.
    std::function<QSet<QString>()> erledigt;
    // Ticks a check item; empty when the document has none.
    std::function<void(const QString &)> haken;
    // For a logbook: street, postcode and town become one operating-site text.
    bool betriebsortZusammensetzen = false;

    static DiktatZiel protokoll(Pruefprotokoll &protokoll);
    static DiktatZiel pruefbuch(Pruefbuch &pruefbuch);

    const FeldZugriff *feld(QStringView key) const;
    bool hatHaken() const { return bool(haken); }

    // One suggestion per change: field values in the result's order, then new check items, then
    // extra details. Only filling an empty field starts ticked among the field changes.
    std::vector<DiktatVorschlag> vorschlaege(const DiktatErgebnis &ergebnis) const;

    // Applies every selected suggestion in order and returns how many were selected, whether or
    // not a field changed by it.
    int anwenden(const std::vector<DiktatVorschlag> &vorschlaege) const;
};

// Writes a text into the printed lines of a list (the logbook's measures): one piece per line
// break and per sentence, trimmed, empty pieces dropped, overwriting the list from its first line.
// A full stop after a common abbreviation ("z. B.", "ca.", "Nr." …), a single letter or a number
// ends no sentence. The list keeps its length, but at least the four lines of the printed block;
// lines without a piece become empty.
void inZeilen(const QString &text, QStringList &zeilen);

// Overwrites the list from its first line with the pieces, keeping its length (at least the
// printed block's four lines); pieces beyond the last line join it, separated by a blank, so
// that nothing dictated or typed is lost.
void inZeilenVerteilen(const QStringList &stuecke, QStringList &zeilen);

} // namespace ostrel
