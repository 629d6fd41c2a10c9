#include "schluessel_repository.h"

#include "ai/ai_dienst.h"
#include "net/anfrage.h"
#include "platform/installation.h"
#include "platform/ordner.h"
#include "util/atomare_datei.h"
#include "util/json.h"
#include "util/schreib_reihe.h"
#include "util/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel {

namespace {

// The name of the entry in the credential store.
const QString &eintrag()
{
    static const QString name = QStringLiteral("api_schluessel");
    return name;
}

EigenerSchluessel &gehalten()
{
    static EigenerSchluessel schluessel;
    return schluessel;
}

// The file's record of the key.
struct Eintrag {
    std::optional<QString> schluessel;
    std::optional<Zeitpunkt> gueltigBis;
    bool imSchluesselbund = false;
};

// Wall-clock local time to the millisecond, as the file writes the expiry.
Zeitpunkt lokal(const Zeitpunkt &zeit)
{
    if (!zeit.istUtc())
        return Zeitpunkt::lokal(zeit.datum().year(), zeit.datum().month(), zeit.datum().day(), zeit.stunde(), zeit.minute(),
                                zeit.sekunde(), zeit.millisekunde());
    const QDateTime ort = QDateTime::fromMSecsSinceEpoch(zeit.mikrosSeitEpoche() / 1000, Qt::LocalTime);
    const QTime uhr = ort.time();
    return Zeitpunkt::lokal(ort.date().year(), ort.date().month(), ort.date().day(), uhr.hour(), uhr.minute(), uhr.second(),
                            uhr.msec());
}

// The credential store is the safe place; with OSTREL_APPDATEN set the key stays with that folder,
// so a portable install or a test never touches the user's store.
bool schluesselbundErlaubt()
{
    return !Ordner::appDatenUeberschrieben();
}

// None for a missing file; throws for an unreadable or damaged one. A key kept in a file that
// others may read (the old form) is made owner-only on the way.
std::optional<Eintrag> leseEintrag(const QString &pfad)
{
    if (!QFileInfo::exists(pfad))
        return std::nullopt;
    const Json json = json::parse(leseDatei(pfad));
    if (!json.is_object())
        throw LeseFehler("kein Objekt");
    Eintrag e;
    e.imSchluesselbund = json::wahrheit(json, "im_schluesselbund", false);
    if (const std::optional<QString> text = json::textOderNull(json, "schluessel"))
        e.schluessel = text->trimmed();
    if (const Json *bis = json::feld(json, "gueltig_bis"); bis && bis->is_string()) {
        if (const std::optional<Zeitpunkt> zeit = Zeitpunkt::parse(json::text(*bis)))
            e.gueltigBis = lokal(*zeit);
    }
    constexpr QFile::Permissions andere = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (e.schluessel && !e.imSchluesselbund && (QFile::permissions(pfad) & andere))
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
    return e;
}

void entferneDatei(const QString &pfad)
{
    if (QFileInfo::exists(pfad) && !QFile::remove(pfad))
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(QDir::toNativeSeparators(pfad)));
}

} // namespace

SchluesselRepository::SchluesselRepository(std::shared_ptr<Schluesselbund> bund) : m_bund(std::move(bund)) {}

const EigenerSchluessel &SchluesselRepository::aktuell()
{
    return gehalten();
}

void SchluesselRepository::vergessen()
{
    gehalten() = {};
}

QString SchluesselRepository::datei()
{
    const QString ordner = Ordner::appDaten();
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        throw DateiFehler(QStringLiteral("Der Ordner für die Anwendungsdaten lässt sich nicht anlegen."));
    return QDir(ordner).filePath(QStringLiteral("api_schluessel.json"));
}

QCoro::Task<void> SchluesselRepository::laden()
{
    const std::shared_ptr<Schluesselbund> bund = m_bund;
    std::optional<Eintrag> e;
    try {
        const QString pfad = datei();
        auto lesen = [pfad] { return leseEintrag(pfad); };
        e = co_await aufWorker(std::move(lesen));
    } catch (const std::exception &) {
        co_return;
    }
    if (!e)
        co_return;
    if (e->imSchluesselbund) {
        e->schluessel.reset();
        if (schluesselbundErlaubt()) {
            const BundAntwort antwort = co_await bund->lesen(eintrag());
            if (antwort.art == BundAntwort::erledigt)
                e->schluessel = antwort.geheimnis.trimmed();
        }
    }
    gehalten() = {e->schluessel, e->gueltigBis};
}

QCoro::Task<void> SchluesselRepository::speichern(QString schluessel, std::optional<Zeitpunkt> gueltigBis)
{
    const std::shared_ptr<Schluesselbund> bund = m_bund;
    const QString pfad = datei();
    const QString getrimmt = schluessel.trimmed();
    if (gueltigBis)
        gueltigBis = lokal(*gueltigBis);

    bool imSchluesselbund = false;
    if (schluesselbundErlaubt())
        imSchluesselbund = (co_await bund->schreiben(eintrag(), getrimmt)).art == BundAntwort::erledigt;

    Json json = Json::object();
    json["schluessel"] = imSchluesselbund ? Json(nullptr) : json::von(getrimmt);
    json["gueltig_bis"] = json::von(gueltigBis);
    if (imSchluesselbund)
        json["im_schluesselbund"] = true;
    co_await SchreibReihe::instanz().schreibe(pfad, json::dokumentText(json), Lesbarkeit::nurBesitzer);
    gehalten() = {getrimmt, gueltigBis};
}

QCoro::Task<void> SchluesselRepository::entfernen()
{
    const std::shared_ptr<Schluesselbund> bund = m_bund;
    const QString pfad = datei();
    // A damaged file tells nothing about the credential store; it is deleted all the same.
    auto entferne = [pfad] {
        bool imSchluesselbund = false;
        try {
            const std::optional<Eintrag> e = leseEintrag(pfad);
            imSchluesselbund = e && e->imSchluesselbund;
        } catch (const std::exception &) {}
        entferneDatei(pfad);
        // A write cut short may have left the key in its temporary file.
        entferneDatei(pfad + QStringLiteral(".tmp"));
        return imSchluesselbund;
    };
    const bool imSchluesselbund = co_await aufWorker(std::move(entferne));
    gehalten() = {};
    // The file no longer points at the entry, so a store that fails here leaves nothing in use.
    if (imSchluesselbund && schluesselbundErlaubt())
        co_await bund->loeschen(eintrag());
}

QCoro::Task<std::optional<QString>> SchluesselRepository::testen(QString schluessel)
{
    const QString key = schluessel.trimmed();
    const QString praefix = Installation::aiSchluesselPraefix();
    if (!key.startsWith(praefix))
        co_return QStringLiteral("Das sieht nicht nach einem Anthropic-Schlüssel aus. Er beginnt immer mit \"%1\".").arg(praefix);

    Json koerper = Json::object();
    koerper["model"] = "claude-sonnet-5";
    koerper["max_tokens"] = 5;
    Json nachricht = Json::object();
    nachricht["role"] = "user";
    nachricht["content"] = "Antworte nur mit: ok";
    koerper["messages"] = Json::array({std::move(nachricht)});

    net::Optionen optionen;
    optionen.limits.gesamt = std::chrono::seconds(30);
    net::Anfragen anfragen;
    const net::Antwort antwort =
        co_await anfragen.senden("POST", AiDienst::anfrage(key), QByteArray::fromStdString(koerper.dump()), optionen);
    switch (antwort.ausgang) {
    case net::Ausgang::zeitUeberschritten: co_return QStringLiteral("Keine Antwort vom Dienst. Bitte Internetverbindung prüfen.");
    case net::Ausgang::abgebrochen: co_return QStringLiteral("Keine Verbindung. Bitte Internetverbindung prüfen.");
    case net::Ausgang::netzFehler:
        // Qt files some statuses (400 among them) as protocol errors; the status line arrived.
        if (antwort.status == 0)
            co_return QStringLiteral("Keine Verbindung. Bitte Internetverbindung prüfen.");
        break;
    case net::Ausgang::beantwortet: break;
    }
    switch (antwort.status) {
    case 200:
    case 429: co_return std::nullopt;
    case 401: co_return QStringLiteral("Der Schlüssel ist ungültig oder wurde widerrufen.");
    case 403: co_return QStringLiteral("Der Schlüssel hat keine Berechtigung für das Auslesen.");
    default: co_return QStringLiteral("Unerwartete Antwort (Fehler %1). Bitte später erneut versuchen.").arg(antwort.status);
    }
}

} // namespace ostrel
