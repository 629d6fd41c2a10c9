#include "kostenbuch.h"

#include "ai/ai_config.h"
#include "data/datenordner.h"
#include "platform/installation.h"
#include "util/atomare_datei.h"
#include "util/festkomma.h"
#include "util/worker.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// A count beyond any real use; it keeps sums and the next booking far from overflow.
constexpr qint64 hoechsteAnzahl = qint64(1) << 53;

std::optional<Zeitpunkt> zeitpunktNachsichtig(const Json &json, std::string_view schluessel)
{
    const Json *wert = json::feld(json, schluessel);
    if (!wert || !wert->is_string())
        return std::nullopt;
    return Zeitpunkt::parse(json::text(*wert));
}

// Bookings read, add and write the same file: one thread runs them one after another, in the
// order they were started.
struct Buchungsreihe : QThreadPool {
    Buchungsreihe() { setMaxThreadCount(1); }
};

QThreadPool &buchungsReihe()
{
    static Buchungsreihe reihe;
    return reihe;
}

// A whole, non-negative count; throws for anything else.
qint64 anzahl(const Json &wert)
{
    if (wert.is_number_unsigned())
        return qint64(std::min<quint64>(wert.get<quint64>(), quint64(hoechsteAnzahl)));
    if (wert.is_number_integer() && wert.get<qint64>() >= 0)
        return std::min(wert.get<qint64>(), hoechsteAnzahl);
    if (wert.is_number_float() && wert.get<double>() >= 0)
        return qint64(std::min(std::trunc(wert.get<double>()), double(hoechsteAnzahl)));
    throw LeseFehler("\"anfragen\" ist keine Anzahl");
}

QCoro::Task<QString> datenordner()
{
    const QString basis = co_await Datenordner::basisordner();
    // The kept folder may have been deleted while the program runs.
    if (!QDir().mkpath(basis))
        throw DateiFehler(QStringLiteral("Der Datenordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(basis)));
    co_return basis;
}

Kostenstand liesStand(const QString &pfad)
{
    return Kostenstand::fromJson(json::parse(leseDatei(pfad)));
}

// The application and the command-line tool may book into this device's ledger at the same
// moment; the lock beside it makes each read-add-write whole. The sync never carries ".lock"
// files, and QLockFile takes over a lock whose process has died.
void bucheInDatei(const QString &pfad, const TokenVerbrauch &verbrauch)
{
    QLockFile sperre(pfad + QStringLiteral(".lock"));
    if (!sperre.tryLock(int(Installation::gedehnt(std::chrono::milliseconds(10000)).count())))
        throw DateiFehler(QStringLiteral("Das Kostenbuch %1 ist gesperrt.").arg(QDir::toNativeSeparators(pfad)));
    Kostenstand stand = QFileInfo::exists(pfad) ? liesStand(pfad) : Kostenstand{};
    const Zeitpunkt jetzt = Zeitpunkt::jetzt();
    stand.anfragen = std::min(stand.anfragen + 1, hoechsteAnzahl);
    stand.usd += verbrauch.kostenUsd();
    if (!stand.seit)
        stand.seit = jetzt;
    stand.zuletzt = jetzt;
    schreibeAtomar(pfad, json::dokumentText(stand.toJson()));
}

bool frueher(const Zeitpunkt &a, const Zeitpunkt &b)
{
    return a.mikrosSeitEpoche() < b.mikrosSeitEpoche();
}

Kostenstand summiere(const QString &ordner)
{
    Kostenstand summe;
    // Symbolic links are left out: nothing outside the data folder is read because of a name in it.
    const QFileInfoList dateien = QDir(ordner).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &datei : dateien) {
        const QString name = datei.fileName();
        if (!name.startsWith(QLatin1String("kosten_")) || !name.endsWith(QLatin1String(".json")))
            continue;
        Kostenstand stand;
        try {
            stand = liesStand(datei.filePath());
        } catch (const std::exception &) {
            continue;
        }
        summe.anfragen = std::min(summe.anfragen + stand.anfragen, hoechsteAnzahl);
        summe.usd += stand.usd;
        if (stand.seit && (!summe.seit || frueher(*stand.seit, *summe.seit)))
            summe.seit = stand.seit;
        if (stand.zuletzt && (!summe.zuletzt || frueher(*summe.zuletzt, *stand.zuletzt)))
            summe.zuletzt = stand.zuletzt;
    }
    return summe;
}

QString dollar(double usd)
{
    return festkomma(usd, 2, u',');
}

const QString nichtBestimmbar = QStringLiteral("nicht bestimmbar (ein Kostenbuch enthält einen unmöglichen Betrag)");

} // namespace

Kostenstand Kostenstand::fromJson(const Json &json)
{
    if (!json.is_object())
        throw LeseFehler("kein Objekt");
    Kostenstand stand;
    if (const Json *anfragen = json::feld(json, "anfragen"))
        stand.anfragen = anzahl(*anfragen);
    if (const Json *usd = json::feld(json, "usd")) {
        if (!usd->is_number())
            throw LeseFehler("\"usd\" ist keine Zahl");
        stand.usd = usd->get<double>();
        if (!std::isfinite(stand.usd) || stand.usd < 0)
            throw LeseFehler("\"usd\" ist kein Betrag");
    }
    stand.seit = zeitpunktNachsichtig(json, "seit");
    stand.zuletzt = zeitpunktNachsichtig(json, "zuletzt");
    return stand;
}

Json Kostenstand::toJson() const
{
    Json json = Json::object();
    json["anfragen"] = anfragen;
    json["usd"] = usd;
    json["seit"] = json::von(seit);
    json["zuletzt"] = json::von(zuletzt);
    return json;
}

double Kostenstand::restguthabenUsd() const
{
    return std::max(AiConfig::guthabenUsd - usd, 0.0);
}

namespace Kostenbuch {

QString dateiName(const QString &host, const QString &geraet)
{
    QString sauber = host;
    for (QChar &c : sauber) {
        const char16_t z = c.unicode();
        const bool erlaubt =
            (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || (z >= u'0' && z <= u'9') || z == u'_' || z == u'-';
        if (!erlaubt)
            c = u'_';
    }
    return QStringLiteral("kosten_%1_%2.json").arg(sauber, geraet);
}

QCoro::Task<void> buche(TokenVerbrauch verbrauch)
{
    try {
        const QString ordner = co_await datenordner();
        const QString geraet = co_await Datenordner::geraeteId();
        const QString pfad = QDir(ordner).filePath(dateiName(QSysInfo::machineHostName(), geraet));
        auto buchen = [pfad, verbrauch] { bucheInDatei(pfad, verbrauch); };
        co_await aufWorker(std::move(buchen), &buchungsReihe());
    } catch (const std::exception &) {
        // Counting along is an estimate; a booking that fails must not fail the reading.
    }
}

QCoro::Task<Kostenstand> gesamt()
{
    QString ordner;
    try {
        ordner = co_await datenordner();
    } catch (const std::exception &) {
        co_return Kostenstand{};
    }
    auto summieren = [ordner] { return summiere(ordner); };
    co_return co_await aufWorker(std::move(summieren));
}

QString cent(double usd)
{
    // Ledgers a peer brought along can add up beyond any number; that is no amount to show.
    if (!std::isfinite(usd))
        return nichtBestimmbar;
    const double cents = usd * 100;
    // The form follows the rounded amount, so that 9.96 cents read "10 Cent" and 99.6 cents
    // "1,00 $", not "10,0 Cent" and "100 Cent".
    const bool klein = std::isfinite(cents) && std::abs(cents) < 1000;
    if (klein && std::llround(cents * 10) < 100)
        return festkomma(cents, 1, u',') + QStringLiteral(" Cent");
    if (klein && std::llround(cents) < 100)
        return QString::number(std::llround(cents)) + QStringLiteral(" Cent");
    return dollar(usd) + QStringLiteral(" $");
}

std::vector<std::pair<QString, QString>> uebersicht(const Kostenstand &stand)
{
    const QString datum = AiConfig::guthabenStandDatum.toString(QStringLiteral("dd.MM.yyyy"));
    return {
        {QStringLiteral("Auswertungen"), QString::number(stand.anfragen)},
        {QStringLiteral("Zusammen"), cent(stand.usd)},
        {QStringLiteral("Im Schnitt je Auswertung"),
         stand.anfragen > 0 ? cent(stand.usd / double(stand.anfragen)) : QStringLiteral("noch keine")},
        {QStringLiteral("Guthaben am %1").arg(datum), dollar(AiConfig::guthabenUsd) + QStringLiteral(" $")},
        {QStringLiteral("Geschätzt noch übrig"),
         std::isfinite(stand.usd) ? QStringLiteral("~ %1 $").arg(dollar(stand.restguthabenUsd())) : nichtBestimmbar},
    };
}

} // namespace Kostenbuch

} // namespace ostrel
