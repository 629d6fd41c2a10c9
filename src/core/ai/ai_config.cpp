/*
 * Picks the key for the AI calls, an own one before the built-in one, and turns its expiry date
 * into a day count, yes/no checks and the German sentences the screens show. The choice is made
 * afresh in every call, nothing is cached here. All expiry answers rest on schluesselResttage(),
 * and the notices test for a missing key before they ask about expiry.
 */
#include "ai_config.h"

#include "util/anzahl_text.h"

#include "data/schluessel_repository.h"
#include "platform/installation.h"

namespace ostrel::AiConfig {

namespace {

QString datum(const Zeitpunkt &zeit)
{
    return zeit.datum().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// A stored key of blanks only counts as none, so apiKey() falls back to the built-in key.
bool nutztEigenenSchluessel()
{
    const std::optional<QString> &eigener = SchluesselRepository::aktuell().schluessel;
    return eigener && !eigener->trimmed().isEmpty();
}

QString apiKey()
{
    return nutztEigenenSchluessel() ? SchluesselRepository::aktuell().schluessel->trimmed() : Installation::aiSchluessel();
}

bool hasApiKey()
{
    return !apiKey().isEmpty();
}

QString maskiert(const QString &schluessel)
{
    const QString t = schluessel.trimmed();
    // At 11 characters the first 7 and the last 4 would spell out the whole key, so short ones
    // show dots only.
    if (t.size() < 12)
        return QStringLiteral("••••");
    return t.left(7) + QStringLiteral("…") + t.right(4);
}

std::optional<Zeitpunkt> schluesselGueltigBis()
{
    // The built-in key has no expiry date here and thus never counts as expired; an own key may
    // lack one too.
    return nutztEigenenSchluessel() ? SchluesselRepository::aktuell().gueltigBis : std::nullopt;
}

std::optional<int> schluesselResttage(QDate heute)
{
    const std::optional<Zeitpunkt> bis = schluesselGueltigBis();
    if (!bis)
        return std::nullopt;
    return int(heute.daysTo(bis->datum()));
}

bool schluesselAbgelaufen(QDate heute)
{
    const std::optional<int> tage = schluesselResttage(heute);
    return tage && *tage < 0;
}

bool schluesselLaeuftBaldAb(QDate heute)
{
    const std::optional<int> tage = schluesselResttage(heute);
    // With warnTage at 15, 0 to 14 days left give a warning; 15 days, a negative count or no date
    // do not.
    return tage && *tage >= 0 && *tage < warnTage;
}

QString schluesselHinweis(QDate heute)
{
    const std::optional<int> tage = schluesselResttage(heute);
    if (!tage)
        return QStringLiteral("Das automatische Auslesen der Typenschilder ist freigeschaltet. Für diesen Zugang ist "
                              "kein Ablaufdatum hinterlegt.");
    // A day count exists only when there is a date, so this dereference holds.
    const QString bis = datum(*schluesselGueltigBis());
    if (*tage < 0)
        return QStringLiteral("Die Zugangsberechtigung für das automatische Auslesen der Typenschilder ist am %1 "
                              "abgelaufen. Das Auslesen funktioniert erst wieder, wenn eine neue App-Version mit "
                              "frischer Berechtigung installiert ist. Alle Felder lassen sich weiterhin von Hand "
                              "ausfüllen.")
            .arg(bis);
    if (*tage == 0)
        return QStringLiteral("Die Zugangsberechtigung für das automatische Auslesen läuft heute ab. Bitte rechtzeitig "
                              "um eine neue App-Version kümmern.");
    return QStringLiteral("Das automatische Auslesen der Typenschilder ist noch %1 freigeschaltet (bis %2). "
                          "Danach braucht die App eine neue Version mit frischer Berechtigung.")
        .arg(mitAnzahl(*tage, QStringLiteral("%1 Tag"), QStringLiteral("%1 Tage")), bis);
}

std::optional<ZugangsHinweis> startHinweis(QDate heute)
{
    // Has to come first: without any key there is no expiry date either, and the checks below
    // would yield no notice.
    if (!hasApiKey())
        return ZugangsHinweis{ZugangsHinweis::keinSchluessel,
                              QStringLiteral("Kein Zugang für das automatische Auslesen hinterlegt. Alle Felder lassen "
                                             "sich von Hand ausfüllen. Einen Schlüssel trägst du in den Einstellungen "
                                             "ein.")};
    const bool abgelaufen = schluesselAbgelaufen(heute);
    if (!abgelaufen && !schluesselLaeuftBaldAb(heute))
        return std::nullopt;
    return ZugangsHinweis{abgelaufen ? ZugangsHinweis::abgelaufen : ZugangsHinweis::laeuftBaldAb,
                          schluesselHinweis(heute) + QStringLiteral(" Neuer Schlüssel: Einstellungen, Zugang.")};
}

QString zugangsInfo(QDate heute)
{
    if (!hasApiKey())
        return QStringLiteral("Zurzeit ist kein Schlüssel hinterlegt. Das automatische Auslesen ist ausgeschaltet.");
    const QString welcher = nutztEigenenSchluessel() ? QStringLiteral("eigener Schlüssel ") + maskiert(apiKey())
                                                     : QStringLiteral("der in die App eingebaute Schlüssel");
    // One arg() call fills both places, so a percent sign in the masked key is not taken for a
    // placeholder.
    return QStringLiteral("Aktiv: %1. %2").arg(welcher, schluesselHinweis(heute));
}

} // namespace ostrel::AiConfig
