#include "dokument_liste.h"

#include "data/datenordner.h"
#include "data/einstellungen_repository.h"
#include "data/listen_index.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/dokument_grenzen.h"
#include "platform/installation.h"
#include "util/dokument_id.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <utility>

namespace ostrel::DokumentListe {

namespace {

using Dokument = std::variant<Pruefprotokoll, Pruefbuch>;

// The document of this file when it carries this id. Throws dokument_grenzen::ZuGross for a file
// beyond the document limits: it is named by that id, and opening or printing it says why not.
template <typename T>
std::optional<T> direktLesen(const QString &ordner, const QString &datei, const QString &id)
{
    const std::optional<Json> json = dokument_ablage::leseDokument(QDir(ordner).filePath(datei));
    if (!json)
        return std::nullopt;
    try {
        T dokument = T::fromJson(*json);
        if (dokument.id == id)
            return dokument;
    } catch (const dokument_grenzen::ZuGross &) {
        throw;
    } catch (const std::exception &) {}
    return std::nullopt;
}

// A document beyond the limits stays in the list rather than vanishing unnoticed: under its file's
// name as id, with the sentence that says what is too large as its title, never complete. Nothing
// of its content is trusted, so the file's own time orders it.
template <typename T>
std::optional<DokumentEintrag> zuGrossesDokument(const QString &datei, const QString &grund)
{
    const QFileInfo info(datei);
    const QString id = info.completeBaseName();
    if (!istGueltigeId(id))
        return std::nullopt;
    const QDateTime geaendert = info.lastModified();
    DokumentEintrag eintrag;
    eintrag.formular = std::is_same_v<T, Pruefbuch> ? Formular::pruefbuch : Formular::protokoll;
    eintrag.id = id;
    eintrag.titel = grund;
    eintrag.geaendertAm = Zeitpunkt(geaendert.date(), qint64(geaendert.time().msecsSinceStartOfDay()) * 1000);
    eintrag.erstelltAm = eintrag.geaendertAm;
    eintrag.offen = 1;
    eintrag.datei = info.fileName();
    return eintrag;
}

// The list entry of one document file; none when the file does not hold a listable document, as
// the store's own listing skips it.
template <typename T>
std::optional<DokumentEintrag> eintragLesen(const QString &datei)
{
    try {
        const std::optional<Json> json = dokument_ablage::leseDokument(datei);
        if (!json)
            return std::nullopt;
        const T dokument = T::fromJson(*json);
        if (!istGueltigeId(dokument.id))
            return std::nullopt;
        DokumentEintrag eintrag = DokumentEintrag::aus(dokument);
        eintrag.datei = QFileInfo(datei).fileName();
        return eintrag;
    } catch (const dokument_grenzen::ZuGross &fehler) {
        return zuGrossesDokument<T>(datei, fehler.meldung());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The sort key of change times. A local time goes through the machine's zone, and the C library
// looks at the zone file again for every conversion: with tens of thousands of documents that
// costs more than the rest of a listing. One day's offset serves all its times as long as the day
// starts and ends with the same offset; a day with a change of offset converts each time.
class Sortierschluessel {
public:
    qint64 operator()(const Zeitpunkt &z)
    {
        if (z.istUtc() || !z.isValid())
            return z.mikrosSeitEpoche();
        auto it = m_versatzJeTag.constFind(z.datum());
        if (it == m_versatzJeTag.cend())
            it = m_versatzJeTag.insert(z.datum(), versatz(z.datum()));
        return it->has_value() ? ohneZone(z) + **it : z.mikrosSeitEpoche();
    }

private:
    static constexpr qint64 mikrosJeTag = 86'400'000'000;

    static qint64 ohneZone(const Zeitpunkt &z)
    {
        return (z.datum().toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * mikrosJeTag + z.mikrosDesTages();
    }

    static std::optional<qint64> versatz(QDate tag)
    {
        const Zeitpunkt anfang(tag, 0), ende(tag, mikrosJeTag - 1);
        const qint64 amAnfang = anfang.mikrosSeitEpoche() - ohneZone(anfang);
        const qint64 amEnde = ende.mikrosSeitEpoche() - ohneZone(ende);
        return amAnfang == amEnde ? std::optional(amAnfang) : std::nullopt;
    }

    QHash<QDate, std::optional<qint64>> m_versatzJeTag;
};

// The second folder of a listing runs here. A pool of its own: the listing itself runs on the
// global pool, and each folder hands its changed files to the reading pool.
QThreadPool &ordnerPool()
{
    static QThreadPool pool;
    return pool;
}

// Logbooks before reports, then by change time, newest first; the stable sort keeps the order by
// file name among equal times, so that a listing repeats itself.
std::vector<DokumentEintrag> neuesteZuerst(std::vector<DokumentEintrag> pruefbuecher, std::vector<DokumentEintrag> protokolle)
{
    // The order is found over small keys; each entry then moves once, straight to its place.
    Sortierschluessel schluessel;
    struct Stelle {
        qint64 zeit;
        std::vector<DokumentEintrag> *teil;
        std::size_t nummer;
    };
    std::vector<Stelle> stellen;
    stellen.reserve(pruefbuecher.size() + protokolle.size());
    for (auto *teil : {&pruefbuecher, &protokolle}) {
        for (std::size_t i = 0; i < teil->size(); ++i)
            stellen.push_back({schluessel((*teil)[i].geaendertAm), teil, i});
    }
    std::stable_sort(stellen.begin(), stellen.end(), [](const Stelle &a, const Stelle &b) { return a.zeit > b.zeit; });
    std::vector<DokumentEintrag> liste;
    liste.reserve(stellen.size());
    for (const Stelle &stelle : stellen)
        liste.push_back(std::move((*stelle.teil)[stelle.nummer]));
    return liste;
}

// A file that does not carry its id as its name: the listing knows which one holds it.
template <typename T>
QCoro::Task<std::optional<T>> unterAnderemNamen(QString ordner, QString id)
{
    auto lesen = [ordner] { return ListenIndex::eintraege(ordner, &eintragLesen<T>); };
    const std::vector<DokumentEintrag> eintraege = co_await aufWorker(std::move(lesen));
    for (const DokumentEintrag &eintrag : eintraege) {
        if (eintrag.id != id)
            continue;
        if (auto dokument = direktLesen<T>(ordner, eintrag.datei, id))
            co_return dokument;
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<DokumentEintrag>> frischGelesen()
{
    const QString pruefungenName = QStringLiteral("pruefungen");
    const QString protokolleName = QStringLiteral("protokolle");
    const QString pruefungen = co_await dokument_ablage::ordner(pruefungenName);
    const QString protokolle = co_await dokument_ablage::ordner(protokolleName);
    // Looking at the folders and sorting tens of thousands of entries: both are worker work.
    auto lesen = [pruefungen, protokolle] {
        // The two folders side by side: looking at tens of thousands of files waits on the file
        // system far more than it computes.
        QFuture<std::vector<DokumentEintrag>> pruefbuecher = QtConcurrent::run(
            &ordnerPool(), [pruefungen] { return ListenIndex::eintraege(pruefungen, &eintragLesen<Pruefbuch>); });
        std::vector<DokumentEintrag> berichte = ListenIndex::eintraege(protokolle, &eintragLesen<Pruefprotokoll>);
        return neuesteZuerst(pruefbuecher.takeResult(), std::move(berichte));
    };
    co_return co_await aufWorker(std::move(lesen));
}

// The listing begun at the program's start, for the first listing asked for soon after: the home
// screen's, which then need not wait for it after the window's own loading.
struct Vorab {
    std::optional<QCoro::Task<std::vector<DokumentEintrag>>> liste;
    QDeadlineTimer frist;
};
constexpr std::chrono::seconds vorabGueltig{10};

Vorab &vorab()
{
    static Vorab v;
    return v;
}

} // namespace

void vorauslesen()
{
    Vorab &v = vorab();
    v.liste.emplace(frischGelesen());
    v.frist = QDeadlineTimer(Installation::gedehnt(vorabGueltig));
}

QCoro::Task<std::vector<DokumentEintrag>> eintraege()
{
    Vorab &v = vorab();
    std::optional<QCoro::Task<std::vector<DokumentEintrag>>> begonnen = std::exchange(v.liste, std::nullopt);
    if (begonnen && !v.frist.hasExpired()) {
        try {
            std::vector<DokumentEintrag> liste = co_await std::move(*begonnen);
            co_return liste;
        } catch (const std::exception &) {
            // Read again: the fresh listing says what is wrong, or finds it mended.
        }
    }
    std::vector<DokumentEintrag> liste = co_await frischGelesen();
    co_return liste;
}

Pruefnachweis neuerPruefnachweis()
{
    const Einstellungen &angaben = Einstellungen::aktuell();
    return Pruefnachweis{.datum = Zeitpunkt::jetzt(), .pruefer = angaben.monteur, .firmenbezeichnung = angaben.firma};
}

QCoro::Task<Dokument> anlegen(Formular formular)
{
    const QString id = neueId();
    // Whoever set up this device signs what it makes; the records' own defaults only fill files
    // that lack the keys.
    const Einstellungen &angaben = Einstellungen::aktuell();
    if (formular == Formular::pruefbuch) {
        Pruefbuch pruefbuch{.id = id, .pruefnachweise = {neuerPruefnachweis()}};
        PruefbuchRepository ablage;
        co_await ablage.speichern(pruefbuch);
        co_return pruefbuch;
    }
    Pruefprotokoll protokoll{.id = id, .firma = angaben.firma, .monteur = angaben.monteur};
    ProtokollRepository ablage;
    co_await ablage.speichern(protokoll);
    co_return protokoll;
}

QCoro::Task<std::optional<Folge>> folgepruefung(QString id)
{
    std::optional<Dokument> dokument = co_await finden(id);
    if (!dokument)
        co_return std::nullopt;
    if (auto *pruefbuch = std::get_if<Pruefbuch>(&*dokument)) {
        pruefbuch->pruefnachweise.push_back(neuerPruefnachweis());
        pruefbuch->geaendertAm = Zeitpunkt::jetzt();
        PruefbuchRepository ablage;
        co_await ablage.speichern(*pruefbuch);
        const std::size_t eintrag = pruefbuch->pruefnachweise.size() - 1;
        co_return Folge{std::move(*pruefbuch), eintrag};
    }
    const Einstellungen &angaben = Einstellungen::aktuell();
    Pruefprotokoll folge = std::get<Pruefprotokoll>(*dokument).folgepruefung(neueId(), angaben.monteur, angaben.firma);
    ProtokollRepository ablage;
    co_await ablage.speichern(folge);
    co_return Folge{std::move(folge), std::nullopt};
}

QCoro::Task<std::optional<Dokument>> finden(QString id)
{
    if (!istGueltigeId(id))
        co_return std::nullopt;
    const QString pruefungenName = QStringLiteral("pruefungen");
    const QString protokolleName = QStringLiteral("protokolle");
    const QString pruefungen = co_await dokument_ablage::ordner(pruefungenName);
    const QString protokolle = co_await dokument_ablage::ordner(protokolleName);
    // The usual case, one file read: the file carries its id as its name. Only then a listing.
    const QString datei = id + QStringLiteral(".json");
    if (auto pruefbuch = direktLesen<Pruefbuch>(pruefungen, datei, id))
        co_return Dokument(std::move(*pruefbuch));
    if (auto protokoll = direktLesen<Pruefprotokoll>(protokolle, datei, id))
        co_return Dokument(std::move(*protokoll));
    if (auto pruefbuch = co_await unterAnderemNamen<Pruefbuch>(pruefungen, id))
        co_return Dokument(std::move(*pruefbuch));
    if (auto protokoll = co_await unterAnderemNamen<Pruefprotokoll>(protokolle, id))
        co_return Dokument(std::move(*protokoll));
    co_return std::nullopt;
}

QCoro::Task<bool> loeschen(QString id)
{
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString basis = co_await Datenordner::basisordner();
    std::optional<Dokument> dokument;
    try {
        dokument = co_await finden(id);
    } catch (const dokument_grenzen::ZuGross &) {
        // A document too large to read can still be deleted: its file carries the id as name.
    }
    const bool istPruefbuch = dokument ? std::holds_alternative<Pruefbuch>(*dokument)
                                       : QFile::exists(QDir(basis).filePath(QStringLiteral("pruefungen/%1.json").arg(id)));
    const bool istProtokoll = dokument ? std::holds_alternative<Pruefprotokoll>(*dokument)
                                       : QFile::exists(QDir(basis).filePath(QStringLiteral("protokolle/%1.json").arg(id)));
    if (istPruefbuch) {
        PruefbuchRepository ablage;
        co_await ablage.loeschen(id);
    } else if (istProtokoll) {
        ProtokollRepository ablage;
        co_await ablage.loeschen(id);
    }
    co_return istPruefbuch || istProtokoll;
}

} // namespace ostrel::DokumentListe
