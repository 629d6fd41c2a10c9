#pragma once

#include "util/zeitpunkt.h"

#include <QDate>
#include <QString>

#include <optional>

// Which access key authorises the AI calls, and what the screens say about it. No state of its
// own: the own key comes from SchluesselRepository, the default key from the installation.
namespace ostrel::AiConfig {

// The date at which the account's credit was last known, and that credit in US dollars.
inline const QDate guthabenStandDatum{2026, 9, 8};
inline constexpr double guthabenUsd = 8.59;
// An own key that expires within this many days is warned about.
inline constexpr int warnTage = 15;

bool nutztEigenenSchluessel();
// The own key, trimmed, while it is in use; otherwise the installation's default key.
QString apiKey();
bool hasApiKey();
// The display form of a key: "••••" below 12 characters, else the first 7, "…" and the last 4.
QString maskiert(const QString &schluessel);

std::optional<Zeitpunkt> schluesselGueltigBis();
// Calendar days from `heute` to the expiry date: 0 on the day itself, −1 on the day after.
std::optional<int> schluesselResttage(QDate heute = QDate::currentDate());
bool schluesselAbgelaufen(QDate heute = QDate::currentDate());
bool schluesselLaeuftBaldAb(QDate heute = QDate::currentDate());
// The sentence about the expiry.
QString schluesselHinweis(QDate heute = QDate::currentDate());

// The home screen's access notice: none while the key works and is not about to expire.
struct ZugangsHinweis {
    enum Art { keinSchluessel, abgelaufen, laeuftBaldAb };
    Art art;
    QString text;
};
std::optional<ZugangsHinweis> startHinweis(QDate heute = QDate::currentDate());

// The access-key screen's info card ("Aktiv: …" or that no key is stored).
QString zugangsInfo(QDate heute = QDate::currentDate());

} // namespace ostrel::AiConfig
