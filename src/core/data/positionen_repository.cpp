/*
 * Carries the moved fields between the shared FeldPositionen::aktuell() and a JSON file, with the
 * file work handed to a worker. Loading resets the shared object first and applies what was read
 * last, so an early exit leaves the defaults standing. Saving takes the deviations, then writes or
 * deletes the file.
 */
#include "positionen_repository.h"

#include "data/datenordner.h"
#include "domain/dokument_grenzen.h"
#include "pdf/feld_positionen.h"
#include "util/atomare_datei.h"
#include "util/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace ostrel {

QCoro::Task<QString> PositionenRepository::datei()
{
    const QString basis = co_await Datenordner::basisordner();
    if (!QDir().mkpath(basis))
        throw DateiFehler(QStringLiteral("Der Datenordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(basis)));
    co_return QDir(basis).filePath(QStringLiteral("feldpositionen.json"));
}

QCoro::Task<void> PositionenRepository::laden()
{
    FeldPositionen &positionen = FeldPositionen::aktuell();
    positionen.zuruecksetzen();
    std::optional<PositionenMap> gelesen;
    try {
        const QString pfad = co_await datei();
        // None for a missing file; a damaged one throws and is passed over.
        auto lesen = [pfad]() -> std::optional<PositionenMap> {
            const QFileInfo info(pfad);
            if (!info.isFile())
                return std::nullopt;
            // Checked before the file is read, so an oversized one is not pulled into memory; the
            // catch below swallows the message.
            if (info.size() > dokument_grenzen::hoechstePositionenGroesse)
                throw DateiFehler(QStringLiteral("Die Feldpositionen sind größer als 1 MB und werden nicht gelesen."));
            return FeldPositionen::ausJson(json::parse(leseDatei(pfad)));
        };
        gelesen = co_await aufWorker(std::move(lesen));
    } catch (const std::exception &) {
        co_return;
    }
    if (gelesen)
        positionen.anwenden(*gelesen);
}

QCoro::Task<void> PositionenRepository::speichern()
{
    // Taken before the first co_await: a change made while this save is suspended waits for the
    // next one.
    const PositionenMap abweichungen = FeldPositionen::aktuell().abweichungen();
    const QString pfad = co_await datei();
    if (abweichungen.empty()) {
        auto loeschen = [pfad] {
            QFile datei(pfad);
            // A file that is already gone counts as deleted.
            if (datei.exists() && !datei.remove())
                throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(pfad)));
        };
        co_await aufWorker(std::move(loeschen));
        co_return;
    }
    const QByteArray inhalt = json::dokumentText(FeldPositionen::alsJson(abweichungen));
    auto schreiben = [pfad, inhalt] { schreibeAtomar(pfad, inhalt); };
    co_await aufWorker(std::move(schreiben));
}

QCoro::Task<void> PositionenRepository::alleZuruecksetzen()
{
    // With no deviations left, speichern() takes its deleting branch; if that throws, the
    // positions are already reset.
    FeldPositionen::aktuell().zuruecksetzen();
    co_await speichern();
}

} // namespace ostrel
