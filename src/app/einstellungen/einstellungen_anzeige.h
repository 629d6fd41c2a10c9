#pragma once

#include "data/kostenbuch.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace ostrel::EinstellungenAnzeige {

// The AI model as people call it: "Claude Sonnet 5", "Claude Opus 5", else the identifier itself.
QString modellName(const QString &modell);

// The models to choose from, in the sheet's order: {id, titel, beschreibung} each.
QVariantList modelle();

// The access entry's subtitle: which key is in use and how long it lasts, or that there is none.
QString zugangUntertitel(QDate heute = QDate::currentDate());
// The crossed-out key and the warning colour: no key, or an expired one.
bool zugangWarnung(QDate heute = QDate::currentDate());

// "{n} Auswertungen, {betrag}, ~ {rest} $ übrig", or "Noch keine Auswertung".
QString kostenUntertitel(const Kostenstand &stand);
// The costs sheet's rows in order, {label, wert, fett}; a row {trenner: true} stands for the line
// between the counted costs and the credit.
QVariantList kostenZeilen(const Kostenstand &stand);

// The line under "Nach Updates suchen" while no check has said anything.
QString installiert();

// The result dialog's text for a finished backup of `bytes` bytes at `pfad`.
QString sicherungText(const QString &pfad, qint64 bytes);

} // namespace ostrel::EinstellungenAnzeige
