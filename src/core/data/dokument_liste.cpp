#include "dokument_liste.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "data/datenordner.h"
#include "util/dokument_id.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace ostrel::DokumentListe {

namespace {

using Dokument = std::variant<Pruefprotokoll, Pruefbuch>;

// The usual case: the file carries its id as its name.
template <typename T>
std::optional<T> direktLesen(const QString &ordner, const QString &id)
{
    const std::optional<Json> json = dokument_ablage::leseObjekt(QDir(ordner).filePath(id + QStringLiteral(".json")));
    if (!json)
        return std::nullopt;
    try {
        T dokument = T::fromJson(*json);
        if (dokument.id == id)
            return dokument;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

template <typename T>
QCoro::Task<std::optional<T>> suchen(DokumentAblage<T> &ablage, QString ordnerName, QString id)
{
    const QString basis = co_await Datenordner::basisordner();
    if (auto dokument = direktLesen<T>(QDir(basis).filePath(ordnerName), id))
        co_return dokument;
    for (T &dokument : co_await ablage.alle()) {
        if (dokument.id == id)
            co_return std::move(dokument);
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::vector<DokumentEintrag>> eintraege()
{
    PruefbuchRepository pruefbuecher;
    ProtokollRepository protokolle;
    std::vector<DokumentEintrag> liste;
    for (const Pruefbuch &b : co_await pruefbuecher.alle())
        liste.push_back(DokumentEintrag::aus(b));
    for (const Pruefprotokoll &p : co_await protokolle.alle())
        liste.push_back(DokumentEintrag::aus(p));
    std::vector<std::pair<qint64, DokumentEintrag>> mitZeit;
    mitZeit.reserve(liste.size());
    for (DokumentEintrag &e : liste)
        mitZeit.emplace_back(e.geaendertAm.mikrosSeitEpoche(), std::move(e));
    std::stable_sort(mitZeit.begin(), mitZeit.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    liste.clear();
    for (auto &[zeit, e] : mitZeit)
        liste.push_back(std::move(e));
    co_return liste;
}

QCoro::Task<Dokument> anlegen(Formular formular)
{
    const QString id = neueId();
    if (formular == Formular::pruefbuch) {
        Pruefbuch pruefbuch{.id = id, .pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::jetzt()}}};
        PruefbuchRepository ablage;
        co_await ablage.speichern(pruefbuch);
        co_return pruefbuch;
    }
    Pruefprotokoll protokoll{.id = id};
    ProtokollRepository ablage;
    co_await ablage.speichern(protokoll);
    co_return protokoll;
}

QCoro::Task<std::optional<Dokument>> finden(QString id)
{
    if (!istGueltigeId(id))
        co_return std::nullopt;
    PruefbuchRepository pruefbuecher;
    if (auto pruefbuch = co_await suchen<Pruefbuch>(pruefbuecher, QStringLiteral("pruefungen"), id))
        co_return Dokument(std::move(*pruefbuch));
    ProtokollRepository protokolle;
    if (auto protokoll = co_await suchen<Pruefprotokoll>(protokolle, QStringLiteral("protokolle"), id))
        co_return Dokument(std::move(*protokoll));
    co_return std::nullopt;
}

QCoro::Task<bool> loeschen(QString id)
{
    if (!istGueltigeId(id))
        throw UngueltigeIdFehler(id);
    const QString basis = co_await Datenordner::basisordner();
    const std::optional<Dokument> dokument = co_await finden(id);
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
