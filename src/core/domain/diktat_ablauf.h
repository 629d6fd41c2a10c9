#pragma once

#include "domain/diktat.h"
#include "domain/diktat_ziel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <vector>

namespace ostrel {

// What the dictation sequence needs from the screen that runs it. The screen gives its AI client,
// its message bar and the dictation result screen; everything else happens here.
struct DiktatAblauf {
    // The evaluation by the screen's AI client with the model chosen at the time of the call.
    std::function<QCoro::Task<DiktatErgebnis>(QString text, bool mitHaken)> auswerten;
    // The sentence for a failed evaluation. The AI client's own failures are shown unchanged,
    // anything else as DiktatMeldungen::fehlgeschlagen, which is also what an empty function gives.
    std::function<QString(const std::exception &)> fehlermeldung;
    // Whether the calling screen, and with it the document of the target, still exists. Empty:
    // always.
    std::function<bool()> nochDa;
    // A message for the message bar.
    std::function<void(const QString &)> melden;
    // The dictation result screen: the technician unticks suggestions in place; true to apply.
    std::function<QCoro::Task<bool>(std::vector<DiktatVorschlag> &vorschlaege, QString hinweis)> bestaetigen;
};

namespace DiktatMeldungen {
QString fehlgeschlagen(const QString &fehler); // "Auswertung fehlgeschlagen: {fehler}"
// When no suggestion is left: the service's note if it gave one, else the plain sentence.
QString nichtsNeues(const QString &hinweis);
QString uebernommen(int anzahl); // "{n} Angaben übernommen."
} // namespace DiktatMeldungen

// Evaluates a dictated text for the target's document, lets the technician confirm the
// suggestions and applies them. True if at least one suggestion was applied; failures of the
// evaluation become a message and false. Saving the document is the caller's task.
QCoro::Task<bool> diktatAuswertenUndUebernehmen(DiktatAblauf ablauf, QString text, DiktatZiel ziel);

} // namespace ostrel
