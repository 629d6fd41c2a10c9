#include "sync_client.h"

#include "util/anzahl_text.h"

#include "data/datenordner.h"
#include "platform/installation.h"
#include "sync/sync_dateien.h"
#include "sync/sync_regeln.h"
#include "util/atomare_datei.h"
#include "util/json.h"
#include "util/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStorageInfo>
#include <QUdpSocket>
#include <QUrlQuery>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace ostrel {

using namespace std::chrono_literals;

namespace {

constexpr auto suchText = "OSTREL-PRUEFBUCH-SUCHE";
constexpr auto antwortPraefix = "OSTREL-PRUEFBUCH-HIER";
constexpr int datenSchema = 3;
constexpr int vorgabePort = 47653;
// Two copies whose times differ by at most this count as the same.
constexpr qint64 toleranzMs = 1000;

const QString zeitUeberschritten =
    QStringLiteral("Zeitüberschreitung. Was bis dahin übertragen wurde, ist da; der Abgleich lässt sich einfach wiederholen.");
const QString verbindungWeg = QStringLiteral(
    "Verbindung unterbrochen. Der Abgleich lässt sich wiederholen, bereits übertragene Dateien werden übersprungen.");

const QString unlesbaresVerzeichnis = QStringLiteral(
    "Das andere Gerät hat ein unlesbares Verzeichnis geschickt. Bitte beide Geräte auf dieselbe App-Version bringen und "
    "erneut abgleichen.");

// Ends a run early with a sentence for the user; the lists gathered so far stay.
struct Abbruch {
    QString text;
};

// Throws Abbruch for a request that got no complete answer.
void pruefeAusgang(const net::Antwort &antwort)
{
    switch (antwort.ausgang) {
    case net::Ausgang::beantwortet: return;
    case net::Ausgang::zeitUeberschritten: throw Abbruch{zeitUeberschritten};
    case net::Ausgang::abgebrochen:
    case net::Ausgang::netzFehler: throw Abbruch{verbindungWeg};
    }
}

// A path as one query value: blank as "+", "/" as "%2F", everything but unreserved characters
// percent-encoded as UTF-8.
QByteArray alsAbfrageWert(const QString &text)
{
    QByteArray kodiert = QUrl::toPercentEncoding(text, " ");
    kodiert.replace(' ', '+');
    return kodiert;
}

net::Optionen mitGesamtlimit(std::chrono::milliseconds limit)
{
    net::Optionen optionen;
    optionen.limits.gesamt = limit;
    return optionen;
}

// The range of a date; a time before it is not a file's time.
constexpr qint64 maxZeitMs = 8'640'000'000'000'000;

// Whether `hier` is at most a second older than `dort` (or newer), without overflow.
bool gleichAlt(qint64 hier, qint64 dort)
{
    return hier >= dort || quint64(dort) - quint64(hier) <= quint64(toleranzMs);
}

// A batch is completed after this many files or bytes, whichever comes first; two batches may be
// completing while the next fills.
constexpr size_t dateienJeStapel = 64;
constexpr qint64 bytesJeStapel = 32 * 1024 * 1024;
constexpr size_t stapelImAbschluss = 2;
// Files sent at a time: while the other device stores one (its server takes them strictly one
// after the other), the next already travels. More brings nothing.
constexpr size_t gleichzeitigGesendet = 2;

// Waits for a batch's writes, then makes it durable on a worker.
QCoro::Task<EmpfangsStapel::Ergebnis> stapelAbschliessen(std::shared_ptr<EmpfangsStapel> stapel,
                                                         std::vector<QCoro::Task<void>> schreiben)
{
    for (QCoro::Task<void> &arbeit : schreiben)
        co_await std::move(arbeit);
    auto abschluss = [stapel] { return stapel->abschliessen(); };
    co_return co_await aufWorker(std::move(abschluss));
}

// Bounds of what a search takes in: a device name is a host name and eight digits, and no
// network of a firm has more sharing devices than this at once.
constexpr qsizetype maxNameLaenge = 64;
constexpr size_t maxGeraete = 64;

// Collects the replies of one search; shared with the socket's slot.
struct Funde {
    std::vector<GefundenesGeraet> geraete;

    void aufnehmen(const QNetworkDatagram &datagramm)
    {
        const QStringList teile = QString::fromUtf8(datagramm.data()).split(u'|');
        if (teile.size() < 3 || teile[0] != QLatin1String(antwortPraefix) || teile[1].size() > maxNameLaenge
            || geraete.size() >= maxGeraete)
            return;
        bool ok = false;
        const int port = teile[2].toInt(&ok, 10);
        if (ok && (port < 1 || port > 65535))
            return;
        QHostAddress absender = datagramm.senderAddress();
        bool istV4 = false;
        const quint32 v4 = absender.toIPv4Address(&istV4);
        GefundenesGeraet geraet{istV4 ? QHostAddress(v4).toString() : absender.toString(), ok ? port : vorgabePort,
                                SyncRegeln::sichtbar(teile[1])};
        if (std::find(geraete.begin(), geraete.end(), geraet) == geraete.end())
            geraete.push_back(std::move(geraet));
    }
};

// Answers of the other device that are read whole: a pairing answer is a few dozen bytes, a
// catalogue some hundred per file.
constexpr qint64 maxKoppelAntwort = 64 * 1024;
constexpr qint64 maxVerzeichnis = 64 * 1024 * 1024;

const QString ungueltigeAntwort = QStringLiteral("Die Antwort des anderen Geräts ist ungültig.");

// Every request of the sync: a redirect is never followed, so the token never reaches another
// host, and the answer comes as it is stored, never compressed.
QNetworkRequest syncAnfrage(const QUrl &adresse)
{
    QNetworkRequest anfrage(adresse);
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    anfrage.setRawHeader("accept-encoding", "identity");
    return anfrage;
}

// Why a catalogue entry of the other device is not fetched at all: a path this device does not
// take, or a time so far ahead that every later edit here would lose against the copy.
std::optional<QString> empfangsHindernis(const SyncEintrag &eintrag, qint64 jetzt)
{
    if (std::optional<QString> mangel = SyncRegeln::pfadMangel(eintrag.pfad))
        return mangel;
    return SyncRegeln::zeitMangel(eintrag.geaendert, jetzt);
}

QString uebersprungen(const QString &pfad, const QString &grund)
{
    return QStringLiteral("Übersprungen: %1: %2").arg(SyncRegeln::sichtbar(pfad), grund);
}

// The ".tmp" of a file on its way in; it goes again unless it was handed to the batch.
struct Ankunft {
    std::unique_ptr<QFile> datei;
    int fehlerNummer = 0; // the system error of a failed write

    Ankunft() = default;
    Ankunft(const Ankunft &) = delete;
    ~Ankunft()
    {
        if (datei) {
            datei->close();
            QFile::remove(datei->fileName());
        }
    }
    bool schreiben(QByteArrayView stueck)
    {
        while (!stueck.isEmpty()) {
            errno = 0;
            const qint64 n = datei->write(stueck.data(), stueck.size());
            if (n <= 0) {
                fehlerNummer = errno;
                return false;
            }
            stueck = stueck.sliced(n);
        }
        return true;
    }
};

QString dateiFehlerText(const QString &meldung)
{
    return QStringLiteral("Eine Datei dieses Geräts ließ sich nicht lesen oder speichern: %1").arg(meldung);
}

} // namespace

QString SyncBericht::zusammenfassung() const
{
    if (fehler)
        return *fehler;
    if (gesamt() == 0)
        return QStringLiteral("Beide Geräte waren bereits auf demselben Stand.");
    return mitAnzahl(empfangen.size(), QStringLiteral("%1 Datei empfangen, "), QStringLiteral("%1 Dateien empfangen, "))
        + QStringLiteral("%1 gesendet.").arg(gesendet.size());
}

QCoro::Task<std::vector<GefundenesGeraet>> SyncClient::geraeteSuchen()
{
    auto socket = std::make_unique<QUdpSocket>();
    std::vector<GefundenesGeraet> geraete;
    // No network at all: nothing can answer, so the list is empty. One way out of the coroutine
    // (GCC 12, util/worker.h).
    if (socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        geraete = co_await suchenMit(std::move(socket));
        std::stable_sort(geraete.begin(), geraete.end(),
                         [](const GefundenesGeraet &a, const GefundenesGeraet &b) { return a.name < b.name; });
    }
    co_return geraete;
}

QCoro::Task<std::vector<GefundenesGeraet>> SyncClient::suchenMit(std::unique_ptr<QUdpSocket> socket)
{
    auto funde = std::make_shared<Funde>();
    QUdpSocket *s = socket.get();
    QObject::connect(s, &QUdpSocket::readyRead, s, [s, funde] {
        while (s->hasPendingDatagrams()) {
            const QNetworkDatagram datagramm = s->receiveDatagram();
            if (datagramm.isValid())
                funde->aufnehmen(datagramm);
        }
    });
    const QHostAddress ziel(Installation::syncBroadcast());
    const quint16 port = Installation::syncUdpPort();
    for (int i = 0; i < 3; ++i) {
        s->writeDatagram(QByteArray(suchText), ziel, port); // a failing send is ignored
        co_await QCoro::sleepFor(Installation::gedehnt(400ms));
    }
    co_await QCoro::sleepFor(Installation::gedehnt(3000ms));
    socket->close();
    std::vector<GefundenesGeraet> geraete = funde->geraete;
    co_return geraete;
}

QCoro::Task<std::optional<QString>> SyncClient::koppeln(GefundenesGeraet geraet, QString code)
{
    QNetworkRequest anfrage = syncAnfrage(QUrl(geraet.basisUrl() + QStringLiteral("/koppeln")));
    anfrage.setRawHeader("content-type", "application/json");
    Json koerper = Json::object();
    koerper["pin"] = json::von(code);
    koerper["schema"] = datenSchema;
    net::Optionen optionen = mitGesamtlimit(10s);
    optionen.hoechstens = maxKoppelAntwort;
    const net::Antwort antwort = co_await m_anfragen.senden("POST", anfrage, QByteArray::fromStdString(koerper.dump()), optionen);
    if (antwort.zuGross)
        co_return ungueltigeAntwort;
    if (antwort.ausgang == net::Ausgang::zeitUeberschritten)
        co_return QStringLiteral("Das Gerät antwortet nicht. Sind beide im selben WLAN?");
    if (!antwort.beantwortet())
        co_return QStringLiteral(
            "Keine Verbindung zum Gerät. Sind beide im selben WLAN, und ist der Abgleich dort noch geöffnet?");
    if (antwort.status == 409)
        co_return QStringLiteral("Die beiden Geräte haben unterschiedliche App-Versionen mit verschiedenen Datenformaten. "
                                 "Ein Abgleich würde den Datenbestand der älteren Seite beschädigen. Bitte zuerst auf beiden "
                                 "Geräten das Update installieren, dann erneut abgleichen.");
    if (antwort.status == 403)
        co_return QStringLiteral("Der Code stimmt nicht. Bitte die vier Ziffern vom anderen Gerät ablesen, nach fünf "
                                 "Fehlversuchen wird die Freigabe dort automatisch beendet.");
    if (antwort.status != 200)
        co_return QStringLiteral("Das Gerät hat die Kopplung abgelehnt (Fehler %1).").arg(antwort.status);

    const QString unlesbar = QStringLiteral("Das Gerät hat die Kopplung mit einer unverständlichen Antwort bestätigt. "
                                            "Bitte beide Geräte auf dieselbe App-Version bringen und erneut koppeln.");
    Json antwortJson;
    try {
        antwortJson = json::parse(antwort.koerper);
    } catch (const std::exception &) {
        co_return unlesbar;
    }
    if (!antwortJson.is_object())
        co_return unlesbar;
    double schema = 1;
    if (const auto it = antwortJson.find("schema"); it != antwortJson.end()) {
        if (!it->is_number())
            co_return unlesbar;
        schema = std::trunc(it->get<double>());
    }
    if (schema != datenSchema) {
        const QString text = std::abs(schema) < 1e15 ? QString::number(qint64(schema)) : QString::number(schema, 'g', 17);
        co_return QStringLiteral("Das andere Gerät hat eine ältere App-Version (Datenschema %1 statt 3). "
                                 "Bitte dort zuerst das Update installieren.")
            .arg(text);
    }
    const auto token = antwortJson.find("token");
    if (token == antwortJson.end() || !token->is_string())
        co_return unlesbar;
    // The token goes into a header line of every later request: only the form issued is taken.
    if (!SyncRegeln::tokenFormGueltig(QByteArray::fromStdString(token->get<std::string>())))
        co_return ungueltigeAntwort;
    m_token = json::text(*token);
    m_basisUrl = geraet.basisUrl();
    co_return std::nullopt;
}

QNetworkRequest SyncClient::_anfrage(const QString &pfadUndAbfrage) const
{
    QNetworkRequest anfrage = syncAnfrage(QUrl::fromEncoded((*m_basisUrl + pfadUndAbfrage).toUtf8()));
    anfrage.setRawHeader("x-ostrel-token", m_token->toUtf8());
    return anfrage;
}

QCoro::Task<void> SyncClient::_empfangen(const SyncEintrag &eintrag, Empfang &empfang, QStringList &hinweise)
{
    const QString pfad = eintrag.pfad;
    const std::optional<QString> ziel = co_await SyncDateien::lokaleDatei(pfad);
    const QString ordner = co_await Datenordner::basisordner();
    if (!ziel)
        co_return;
    // Before any folder of the path is created: a link in the data folder would have it created
    // wherever the link points.
    if (!SyncDateien::bleibtImOrdner(ordner, *ziel)) {
        hinweise << uebersprungen(pfad, QStringLiteral("Der Pfad führt über eine Verknüpfung aus dem Datenordner hinaus."));
        co_return;
    }
    std::optional<QString> hindernis = SyncRegeln::platzMangel(eintrag.groesse, QStorageInfo(ordner).bytesAvailable(), 0);
    Ankunft ankunft;
    if (!hindernis) {
        // A target that cannot be a file here (a folder of that name, a file where a folder
        // should be) costs this file, not the run.
        try {
            ankunft.datei = SyncDateien::oeffneTemporaer(ordner, *ziel);
        } catch (const DateiFehler &fehler) {
            hindernis = fehler.meldung();
        }
    }
    if (hindernis) {
        hinweise << uebersprungen(pfad, *hindernis);
        co_return;
    }
    const QString adresse = QStringLiteral("/datei?pfad=") + QString::fromLatin1(alsAbfrageWert(pfad));
    net::Optionen optionen = mitGesamtlimit(120s);
    optionen.senke = [&ankunft](QByteArrayView stueck) { return ankunft.schreiben(stueck); };
    optionen.hoechstens = eintrag.groesse;
    const net::Antwort antwort = co_await m_anfragen.senden("GET", _anfrage(adresse), QByteArray(), optionen);
    if (ankunft.fehlerNummer != 0)
        throw DateiFehler(QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2")
                              .arg(SyncRegeln::sichtbar(pfad), SyncRegeln::systemFehler(ankunft.fehlerNummer)));
    // Bytes that were packed on the way are not the file, even when they unpack to something.
    const QByteArray kodierung = antwort.kopf("content-encoding").trimmed().toLower();
    if (!kodierung.isEmpty() && kodierung != "identity") {
        hinweise << uebersprungen(pfad, QStringLiteral("Die Datei kam verpackt an (%1).").arg(QString::fromLatin1(kodierung)));
        co_return;
    }
    if (antwort.zuGross) {
        hinweise << uebersprungen(pfad, QStringLiteral("Es kamen mehr als die angekündigten %1 Bytes.").arg(eintrag.groesse));
        co_return;
    }
    pruefeAusgang(antwort);
    if (antwort.status >= 300 && antwort.status <= 399)
        hinweise << uebersprungen(pfad,
                                  QStringLiteral("Das andere Gerät leitet an eine andere Adresse weiter (%1); "
                                                 "dorthin wird nichts geschickt.")
                                      .arg(antwort.status));
    if (antwort.status != 200)
        co_return;
    if (antwort.bytes != eintrag.groesse) {
        hinweise << uebersprungen(pfad, QStringLiteral("Es kamen %1 statt %2 Bytes an.").arg(antwort.bytes).arg(eintrag.groesse));
        co_return;
    }
    if (!empfang.stapel)
        empfang.stapel = std::make_shared<EmpfangsStapel>(ordner);
    // Closed, timed and queued for the batch on a worker while the next file travels.
    auto datei = std::make_shared<std::unique_ptr<QFile>>(std::move(ankunft.datei));
    auto arbeit = [stapel = empfang.stapel, pfad, zielPfad = *ziel, datei, geaendert = eintrag.geaendert] {
        stapel->uebernehmen(pfad, zielPfad, std::move(*datei), geaendert);
    };
    empfang.schreiben.push_back(aufWorker(std::move(arbeit)));
    empfang.bytes += eintrag.groesse;
    if (empfang.schreiben.size() >= dateienJeStapel || empfang.bytes >= bytesJeStapel)
        _stapelSchliessen(empfang);
}

void SyncClient::_stapelSchliessen(Empfang &empfang)
{
    if (!empfang.stapel)
        return;
    empfang.abschluesse.push_back(
        stapelAbschliessen(std::exchange(empfang.stapel, nullptr), std::exchange(empfang.schreiben, {})));
    empfang.bytes = 0;
}

QCoro::Task<void> SyncClient::_abwarten(Empfang &empfang, size_t hoechstens, SyncBericht &bericht)
{
    while (empfang.abschluesse.size() > hoechstens) {
        QCoro::Task<EmpfangsStapel::Ergebnis> abschluss = std::move(empfang.abschluesse.front());
        empfang.abschluesse.pop_front();
        const EmpfangsStapel::Ergebnis ergebnis = co_await std::move(abschluss);
        bericht.empfangen << ergebnis.abgelegt;
        if (ergebnis.fehler)
            throw DateiFehler(*ergebnis.fehler);
    }
}

QCoro::Task<std::optional<QString>> SyncClient::_restAbwarten(Empfang &empfang, SyncBericht &bericht)
{
    _stapelSchliessen(empfang);
    std::optional<QString> fehler;
    while (!empfang.abschluesse.empty()) {
        QCoro::Task<EmpfangsStapel::Ergebnis> abschluss = std::move(empfang.abschluesse.front());
        empfang.abschluesse.pop_front();
        const EmpfangsStapel::Ergebnis ergebnis = co_await std::move(abschluss);
        bericht.empfangen << ergebnis.abgelegt;
        if (ergebnis.fehler && !fehler)
            fehler = ergebnis.fehler;
    }
    co_return fehler;
}

QCoro::Task<void> SyncClient::_sendungenAbwarten(std::deque<Sendung> &unterwegs, size_t hoechstens, SyncBericht &bericht)
{
    while (unterwegs.size() > hoechstens) {
        Sendung sendung = std::move(unterwegs.front());
        unterwegs.pop_front();
        if (co_await std::move(sendung.arbeit))
            bericht.gesendet << sendung.pfad;
    }
}

QCoro::Task<void> SyncClient::_restSenden(std::deque<Sendung> &unterwegs, SyncBericht &bericht)
{
    while (!unterwegs.empty()) {
        try {
            co_await _sendungenAbwarten(unterwegs, unterwegs.size() - 1, bericht);
        } catch (const Abbruch &) {
        } catch (const DateiFehler &) {}
    }
}

QCoro::Task<bool> SyncClient::_senden(QString pfad, qint64 geaendert, Fortschritt fortschritt)
{
    const std::optional<QString> quelle = co_await SyncDateien::lokaleDatei(pfad);
    if (!quelle || !QFileInfo(*quelle).isFile())
        co_return false;
    if (fortschritt)
        fortschritt(QStringLiteral("Sende %1").arg(pfad));
    const QString quellPfad = *quelle;
    auto lesen = [quellPfad] { return leseDatei(quellPfad); };
    QByteArray inhalt;
    try {
        inhalt = co_await aufWorker(std::move(lesen));
    } catch (const DateiFehler &) {
        // Gone or unreadable since the listing: it is not there to send.
        if (!QFileInfo::exists(quellPfad))
            co_return false;
        throw;
    }
    const QString adresse = QStringLiteral("/datei?pfad=") + QString::fromLatin1(alsAbfrageWert(pfad))
        + QStringLiteral("&geaendert=") + QString::number(geaendert);
    QNetworkRequest anfrage = _anfrage(adresse);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    const net::Antwort antwort = co_await m_anfragen.senden("PUT", anfrage, inhalt, mitGesamtlimit(120s));
    pruefeAusgang(antwort);
    co_return antwort.status == 200;
}

QCoro::Task<SyncBericht> SyncClient::abgleichen(Fortschritt fortschritt)
{
    SyncBericht bericht;
    if (!m_basisUrl || !m_token) {
        bericht.fehler = QStringLiteral("Noch kein Gerät gekoppelt.");
        co_return bericht;
    }
    auto melde = [&fortschritt](const QString &text) {
        if (fortschritt)
            fortschritt(text);
    };
    Empfang empfang;
    std::deque<Sendung> unterwegs;
    try {
        melde(QStringLiteral("Verzeichnis wird abgeglichen …"));
        net::Optionen optionen = mitGesamtlimit(20s);
        optionen.hoechstens = maxVerzeichnis;
        const net::Antwort antwort =
            co_await m_anfragen.senden("GET", _anfrage(QStringLiteral("/verzeichnis")), QByteArray(), optionen);
        if (antwort.zuGross)
            throw Abbruch{unlesbaresVerzeichnis};
        pruefeAusgang(antwort);
        if (antwort.status != 200) {
            bericht.fehler = QStringLiteral("Verzeichnis nicht lesbar (%1).").arg(antwort.status);
            co_return bericht;
        }
        std::vector<SyncEintrag> fern;
        try {
            fern = SyncDateien::verzeichnisAusJson(antwort.koerper);
        } catch (const std::exception &) {
            throw Abbruch{unlesbaresVerzeichnis};
        }
        std::map<QString, SyncEintrag> fernEintraege;
        for (SyncEintrag &eintrag : fern)
            fernEintraege.emplace(eintrag.pfad, std::move(eintrag));
        const std::vector<SyncEintrag> lokal = co_await SyncDateien::verzeichnis();
        std::map<QString, qint64> lokalZeiten;
        for (const SyncEintrag &eintrag : lokal)
            lokalZeiten.emplace(eintrag.pfad, eintrag.geaendert);

        const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
        for (const auto &[pfad, eintrag] : fernEintraege) {
            const auto hier = lokalZeiten.find(pfad);
            if (hier != lokalZeiten.end() && gleichAlt(hier->second, eintrag.geaendert))
                continue;
            // A time before any date cannot be given to a file: such an entry is skipped.
            if (eintrag.geaendert < -maxZeitMs)
                continue;
            if (const std::optional<QString> hindernis = empfangsHindernis(eintrag, jetzt)) {
                bericht.hinweise << uebersprungen(pfad, *hindernis);
                continue;
            }
            melde(QStringLiteral("Empfange %1").arg(SyncRegeln::sichtbar(pfad)));
            co_await _empfangen(eintrag, empfang, bericht.hinweise);
            co_await _abwarten(empfang, stapelImAbschluss, bericht);
        }
        _stapelSchliessen(empfang);
        co_await _abwarten(empfang, 0, bericht);
        for (const auto &[pfad, geaendert] : lokalZeiten) {
            const auto dort = fernEintraege.find(pfad);
            if (dort != fernEintraege.end() && gleichAlt(dort->second.geaendert, geaendert))
                continue;
            // The other side refuses it; this device's clock was wrong when the file was saved.
            if (const std::optional<QString> hindernis = SyncRegeln::zeitMangel(geaendert, jetzt)) {
                bericht.hinweise << uebersprungen(pfad, *hindernis);
                continue;
            }
            unterwegs.push_back(Sendung{pfad, _senden(pfad, geaendert, fortschritt)});
            co_await _sendungenAbwarten(unterwegs, gleichzeitigGesendet - 1, bericht);
        }
        co_await _sendungenAbwarten(unterwegs, 0, bericht);
    } catch (const Abbruch &abbruch) {
        bericht.fehler = abbruch.text;
    } catch (const DateiFehler &fehler) {
        bericht.fehler = dateiFehlerText(fehler.meldung());
    }
    // After an early end the sends under way and the files already fetched are still completed
    // and counted.
    co_await _restSenden(unterwegs, bericht);
    const std::optional<QString> ablageFehler = co_await _restAbwarten(empfang, bericht);
    if (ablageFehler && !bericht.fehler)
        bericht.fehler = dateiFehlerText(*ablageFehler);
    co_return bericht;
}

} // namespace ostrel
