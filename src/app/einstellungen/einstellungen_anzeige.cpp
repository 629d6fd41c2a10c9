/*
 * Turns the model choice, the key's state, the cost totals and a finished backup into the German
 * texts and row maps that a settings screen shows. The functions hold no changing state: they work
 * from their arguments, from AiConfig for the access entry and from Anwendung for the version. One
 * fixed table feeds both the list of models and the lookup of a model's name, so a model added
 * there appears in both.
 */
#include "einstellungen_anzeige.h"

#include "util/anzahl_text.h"

#include "ai/ai_config.h"
#include "data/backup_service.h"
#include "data/einstellungen_repository.h"
#include "platform/anwendung.h"
#include "util/festkomma.h"

#include <QDir>
#include <QVariantMap>

namespace ostrel::EinstellungenAnzeige {

namespace {

// The id is read as Latin-1 and must stay plain ASCII; the two texts are read as UTF-8 and may
// hold umlauts.
struct Modell {
    const char *id;
    const char *titel;
    const char *beschreibung;
};

const Modell alleModelle[] = {
    {Einstellungen::sonnet, "Claude Sonnet 5",
     "Standard. Gleiche Bildauflösung wie Opus, etwa halbe Kosten (rund 2 bis 4 Cent je Schild). An den Testschildern "
     "gleichwertig."},
    {Einstellungen::opus, "Claude Opus 5",
     "Höchste Genauigkeit, rund 4 bis 7 Cent je Schild. Für Schilder, an denen Sonnet scheitert."},
};

} // namespace

QString modellName(const QString &modell)
{
    for (const Modell &m : alleModelle) {
        if (modell == QLatin1String(m.id))
            return QString::fromUtf8(m.titel);
    }
    return modell;
}

QVariantList modelle()
{
    QVariantList liste;
    for (const Modell &m : alleModelle)
        liste << QVariantMap{{QStringLiteral("id"), QString::fromLatin1(m.id)},
                             {QStringLiteral("titel"), QString::fromUtf8(m.titel)},
                             {QStringLiteral("beschreibung"), QString::fromUtf8(m.beschreibung)}};
    return liste;
}

QString zugangUntertitel(QDate heute)
{
    if (!AiConfig::hasApiKey())
        return QStringLiteral("Kein Schlüssel hinterlegt, Auslesen ist aus");
    QStringList teile;
    // Masked: the settings never show more of a key than its ends.
    teile << (AiConfig::nutztEigenenSchluessel() ? QStringLiteral("Eigener Schlüssel ") + AiConfig::maskiert(AiConfig::apiKey())
                                                 : QStringLiteral("Eingebauter Schlüssel"));
    // Without a number of days the text ends after the key part. A negative number reads
    // "abgelaufen", while 0 still counts as valid and goes into the "noch … gültig" form.
    if (const std::optional<int> tage = AiConfig::schluesselResttage(heute))
        teile << (*tage < 0 ? QStringLiteral("abgelaufen")
                            : mitAnzahl(*tage, QStringLiteral("noch %1 Tag gültig"), QStringLiteral("noch %1 Tage gültig")));
    return teile.join(QStringLiteral(", "));
}

bool zugangWarnung(QDate heute)
{
    return !AiConfig::hasApiKey() || AiConfig::schluesselAbgelaufen(heute);
}

QString kostenUntertitel(const Kostenstand &stand)
{
    if (stand.anfragen <= 0)
        return QStringLiteral("Noch keine Auswertung");
    // The last two values go in with one arg() call, which fills %2 and %3 in a single pass, so
    // neither text can be mistaken for a placeholder.
    return QStringLiteral("%1, %2, ~ %3 $ übrig")
        .arg(mitAnzahl(stand.anfragen, QStringLiteral("%1 Auswertung"), QStringLiteral("%1 Auswertungen")))
        .arg(Kostenbuch::cent(stand.usd), festkomma(stand.restguthabenUsd(), 2, u','));
}

QVariantList kostenZeilen(const Kostenstand &stand)
{
    const auto zeilen = Kostenbuch::uebersicht(stand);
    QVariantList liste;
    // The divider is found by how the label begins: if Kostenbuch::uebersicht words that row
    // differently, the line disappears without an error.
    for (size_t i = 0; i < zeilen.size(); ++i) {
        // The credit and the estimate stand apart from what was counted.
        if (zeilen[i].first.startsWith(QLatin1String("Guthaben am ")))
            liste << QVariantMap{{QStringLiteral("trenner"), true}};
        // Only the last row is bold: of five rows it is the one with i = 4. The test counts in
        // zeilen, so the added divider does not shift it.
        liste << QVariantMap{{QStringLiteral("label"), zeilen[i].first},
                             {QStringLiteral("wert"), zeilen[i].second},
                             {QStringLiteral("fett"), i + 1 == zeilen.size()}};
    }
    return liste;
}

QString installiert()
{
    return QStringLiteral("Installiert: Version %1 (Build %2)").arg(QLatin1String(Anwendung::version)).arg(Anwendung::build);
}

QString sicherungText(const QString &pfad, qint64 bytes)
{
    // Path and size go in together, so a folder name that happens to contain "%2" is left as it is
    // instead of being replaced by the size.
    return QStringLiteral("%1\n\n%2 MB. Diese eine Datei enthält alle Prüfbücher, Protokolle, Fotos, Skizzen, Unterschriften "
                          "und Einstellungen. Zum Aufbewahren zu Dropbox, auf einen Stick oder in einen Cloud-Ordner "
                          "kopieren. Der API-Schlüssel ist aus Sicherheitsgründen nicht enthalten.")
        .arg(QDir::toNativeSeparators(pfad), BackupService::megabyteText(bytes));
}

} // namespace ostrel::EinstellungenAnzeige
