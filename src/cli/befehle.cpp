/*
 * Helpers shared by the commands for checking arguments and wording errors. The checks of a photo
 * path and of a document id do not throw: one returns the reason for a refusal, the other the id,
 * or nothing plus an exit code. Usage errors meet in one function that prints the reason and the
 * help pointer to stderr and returns the exit code for the caller to pass on.
 */
#include "befehle.h"

#include "ausgabe.h"

#include "util/dokument_id.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::cli {

std::optional<QString> fotoDateiUnbrauchbar(const QString &pfad)
{
    // Far beyond any camera's file; reading more would only fill the memory.
    constexpr qint64 hoechstensDateiBytes = qint64(512) * 1024 * 1024;
    const QFileInfo info(pfad);
    if (!info.exists())
        return QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(pfad));
    if (!info.isFile())
        return QStringLiteral("„%1“ ist keine Datei.").arg(QDir::toNativeSeparators(pfad));
    // A file of exactly 512 MiB still passes.
    if (info.size() > hoechstensDateiBytes)
        return QStringLiteral("Die Datei „%1“ ist zu groß für ein Foto.").arg(QDir::toNativeSeparators(pfad));
    return std::nullopt;
}

std::optional<QString> idArgument(const QString &befehl, const QStringList &argumente, int &ende)
{
    // `ende` is written only on failure, so the caller's initial value survives a good id.
    if (argumente.size() != 1) {
        ende = falscheBenutzung(befehl, QStringLiteral("Bitte genau eine Dokumentkennung angeben."));
        return std::nullopt;
    }
    if (!istGueltigeId(argumente.first())) {
        meldung(UngueltigeIdFehler(argumente.first()).meldung());
        ende = Ende::benutzungsfehler;
        return std::nullopt;
    }
    return argumente.first();
}

QString keinDokument(const QString &id)
{
    return QStringLiteral("Es gibt kein Dokument mit der Kennung „%1“.").arg(id);
}

int falscheBenutzung(const QString &befehl, const QString &grund)
{
    meldung(grund);
    meldung(befehl.isEmpty() ? QStringLiteral("Hilfe: ostrel --help") : QStringLiteral("Hilfe: ostrel %1 --help").arg(befehl));
    return Ende::benutzungsfehler;
}

QString parserFehler(const QCommandLineParser &parser)
{
    const QStringList unbekannt = parser.unknownOptionNames();
    // No unknown name means a known option was misused, for example given without its value.
    if (unbekannt.isEmpty())
        return QStringLiteral("Eine Option ist falsch angegeben, etwa mit einem Wert, den sie nicht annimmt.");
    QStringList namen;
    for (const QString &name : unbekannt)
        namen << (name.size() == 1 ? QStringLiteral("„-%1“") : QStringLiteral("„--%1“")).arg(name);
    return QStringLiteral("Unbekannte Option %1.").arg(namen.join(QStringLiteral(", ")));
}

} // namespace ostrel::cli
