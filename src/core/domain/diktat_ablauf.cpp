/*
 * Runs one dictation from text to changed document: evaluate, turn the result into suggestions,
 * have them confirmed, apply them. Each step can end the run with false. The screen is reached
 * only through the functions in DiktatAblauf, and whether it still exists is asked again after
 * each wait.
 */
#include "diktat_ablauf.h"

#include "util/anzahl_text.h"

#include <optional>

namespace ostrel {

namespace DiktatMeldungen {

QString fehlgeschlagen(const QString &fehler)
{
    return QStringLiteral("Auswertung fehlgeschlagen: ") + fehler;
}

QString nichtsNeues(const QString &hinweis)
{
    if (hinweis.isEmpty())
        return QStringLiteral("Im Text wurden keine neuen Angaben gefunden.");
    return QStringLiteral("Nichts Neues gefunden. ") + hinweis;
}

QString uebernommen(int anzahl)
{
    return mitAnzahl(anzahl, QStringLiteral("%1 Angabe übernommen."), QStringLiteral("%1 Angaben übernommen."));
}

} // namespace DiktatMeldungen

namespace {

// An empty function counts as "still there".
bool nochDa(const DiktatAblauf &ablauf)
{
    return !ablauf.nochDa || ablauf.nochDa();
}

void melde(const DiktatAblauf &ablauf, const QString &meldung)
{
    if (ablauf.melden)
        ablauf.melden(meldung);
}

} // namespace

QCoro::Task<bool> diktatAuswertenUndUebernehmen(DiktatAblauf ablauf, QString text, DiktatZiel ziel)
{
    std::optional<DiktatErgebnis> ergebnis;
    QString fehler;
    try {
        ergebnis = co_await ablauf.auswerten(text, ziel.hatHaken());
    } catch (const std::exception &e) {
        // The sentence is made inside the handler, while the exception still exists, and shown
        // only once the screen is known to be there.
        fehler = ablauf.fehlermeldung ? ablauf.fehlermeldung(e) : DiktatMeldungen::fehlgeschlagen(QString::fromUtf8(e.what()));
    }
    // The screen may have closed during the request; its document is gone with it.
    if (!nochDa(ablauf))
        co_return false;
    if (!ergebnis) {
        melde(ablauf, fehler);
        co_return false;
    }

    std::vector<DiktatVorschlag> vorschlaege = ziel.vorschlaege(*ergebnis);
    if (vorschlaege.empty()) {
        melde(ablauf, DiktatMeldungen::nichtsNeues(ergebnis->hinweis));
        co_return false;
    }

    // The screen changes this very vector, so the unticked suggestions reach anwenden below.
    const bool uebernehmen = co_await ablauf.bestaetigen(vorschlaege, ergebnis->hinweis);
    // The screen may also have closed while the confirmation was open; applying would then touch a
    // document that is gone.
    if (!uebernehmen || !nochDa(ablauf))
        co_return false;
    const int anzahl = ziel.anwenden(vorschlaege);
    melde(ablauf, DiktatMeldungen::uebernommen(anzahl));
    // With everything unticked the count may be 0: the message still appears, but the result is
    // false.
    co_return anzahl > 0;
}

} // namespace ostrel
