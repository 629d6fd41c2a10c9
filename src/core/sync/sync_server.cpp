#include "sync_server.h"

#include "platform/installation.h"
#include "data/datenordner.h"
#include "sync/sync_dateien.h"
#include "util/atomare_datei.h"
#include "util/json.h"
#include "util/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUdpSocket>

#include <microhttpd.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>

namespace ostrel {

namespace {

constexpr auto suchText = "OSTREL-PRUEFBUCH-SUCHE";
constexpr auto antwortPraefix = "OSTREL-PRUEFBUCH-HIER";
constexpr auto tokenKopf = "x-ostrel-token";
constexpr auto jsonTyp = "application/json; charset=utf-8";
constexpr int datenSchema = 3;
constexpr int maxFehlversuche = 5;
// A pairing body is a few dozen bytes; more is not read into memory.
constexpr size_t maxKoppelKoerper = 64 * 1024;
// The range of a date on the formats' original platform, in milliseconds either side of 1970.
constexpr qint64 maxZeitMs = 8'640'000'000'000'000;

QString neuerPin()
{
    return QString::number(QRandomGenerator::system()->bounded(9000) + 1000);
}

QByteArray neuesToken()
{
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray token;
    for (int i = 0; i < 32; ++i)
        token += hex[QRandomGenerator::system()->bounded(16)];
    return token;
}

// Constant time in the content: every byte of the token is looked at whatever matches.
bool gleichKonstant(const QByteArray &token, QByteArrayView wert)
{
    unsigned unterschied = token.size() == wert.size() ? 0u : 1u;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char c = i < wert.size() ? wert[i] : 0;
        unterschied |= unsigned(static_cast<unsigned char>(token[i]) ^ static_cast<unsigned char>(c));
    }
    return unterschied == 0;
}

// Acknowledges the upload's segments at once instead of after the delayed-ACK pause. Uploading
// clients (Qt's among them) leave Nagle's algorithm on, so the small last segment of each body
// waits for the acknowledgement of the one before: 40 ms per file on Linux, up to 200 ms on
// Windows, which would dominate a sync of many photos. Linux leaves quick-ACK mode by itself, so
// it is asked for again whenever data arrived.
void sofortBestaetigen(MHD_Connection *verbindung)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(verbindung, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info)
        return;
#if defined(Q_OS_LINUX)
    const int ja = 1;
    ::setsockopt(info->connect_fd, IPPROTO_TCP, TCP_QUICKACK, &ja, sizeof ja);
#elif defined(Q_OS_WIN)
    // SIO_TCP_SET_ACK_FREQUENCY: acknowledge every segment; it stays set for the connection.
    DWORD haeufigkeit = 1;
    DWORD zurueck = 0;
    ::WSAIoctl(info->connect_fd, _WSAIOW(IOC_VENDOR, 23), &haeufigkeit, sizeof haeufigkeit, nullptr, 0, &zurueck, nullptr, nullptr);
#else
    Q_UNUSED(info);
#endif
}

// Standard query decoding: "+" is a blank, "%XX" a byte. In place, as libmicrohttpd wants it.
size_t entschluesseln(void *, MHD_Connection *, char *s)
{
    auto hexwert = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    char *lesen = s;
    char *schreiben = s;
    while (*lesen) {
        if (*lesen == '+') {
            *schreiben++ = ' ';
            ++lesen;
        } else if (*lesen == '%' && lesen[1] && lesen[2] && hexwert(lesen[1]) >= 0 && hexwert(lesen[2]) >= 0) {
            *schreiben++ = char(hexwert(lesen[1]) * 16 + hexwert(lesen[2]));
            lesen += 3;
        } else {
            *schreiben++ = *lesen++;
        }
    }
    *schreiben = 0;
    return size_t(schreiben - s);
}

MHD_Result antworte(MHD_Connection *verbindung, unsigned status, QByteArrayView koerper = {}, const char *typ = nullptr)
{
    MHD_Response *antwort = MHD_create_response_from_buffer(size_t(koerper.size()), const_cast<char *>(koerper.data()),
                                                            MHD_RESPMEM_MUST_COPY);
    if (!antwort)
        return MHD_NO;
    if (typ)
        MHD_add_response_header(antwort, MHD_HTTP_HEADER_CONTENT_TYPE, typ);
    const MHD_Result ergebnis = MHD_queue_response(verbindung, status, antwort);
    MHD_destroy_response(antwort);
    return ergebnis;
}

QString abfrageWert(MHD_Connection *verbindung, const char *name)
{
    const char *wert = MHD_lookup_connection_value(verbindung, MHD_GET_ARGUMENT_KIND, name);
    return wert ? QString::fromUtf8(wert) : QString();
}

} // namespace

// One HTTP request from its first call to its completion.
struct SyncServer::Anfrage {
    std::unique_lock<std::mutex> reihe;   // held for the whole request: one after the other
    QString pfad;                          // the request path without query, for error events
    // `ohneKoerper`: a request without a body waits for the end of its header before it is
    // answered, because an answer queued in the very first call makes libmicrohttpd close the
    // connection, and every request would then pay for a new connection and thread.
    enum class Art { ohneKoerper, koppeln, hochladen, fertig } art = Art::fertig;
    QByteArray methodeUndPfad;             // "GET /datei", what `beginne` dispatches on
    QByteArray koerper;                    // pairing only
    bool zuGross = false;
    // Upload: the target and its ".tmp", open while the body streams in.
    QString ziel;
    QString dateiPfad;                     // the pfad as the client named it, for the event
    std::optional<qint64> geaendert;
    std::unique_ptr<QFile> temporaer;
    bool schreibFehler = false;
    QString schreibFehlerText;
    // Events to emit once the answer went out completely.
    QString nachAbschluss;
    bool sperrtNachAbschluss = false;
};

struct SyncBedienung {
    static MHD_Result beiAnfrage(void *cls, MHD_Connection *verbindung, const char *url, const char *methode,
                                 const char *, const char *daten, size_t *datenGroesse, void **kontext)
    {
        auto *server = static_cast<SyncServer *>(cls);
        auto *anfrage = static_cast<SyncServer::Anfrage *>(*kontext);
        if (!anfrage) {
            anfrage = new SyncServer::Anfrage;
            *kontext = anfrage;
            anfrage->reihe = std::unique_lock<std::mutex>(server->m_bedienung);
            anfrage->pfad = QString::fromUtf8(url);
            if (server->m_gesperrt)
                return MHD_NO;   // cuts the connection: the sharing is ending
            anfrage->methodeUndPfad = QByteArray(methode) + ' ' + QByteArray(url);
            if (std::strcmp(methode, MHD_HTTP_METHOD_GET) == 0) {
                anfrage->art = SyncServer::Anfrage::Art::ohneKoerper;
                return MHD_YES;
            }
            return beginne(*server, verbindung, *anfrage);
        }
        if (*datenGroesse > 0) {
            sofortBestaetigen(verbindung);
            aufnehmen(*anfrage, daten, *datenGroesse);
            *datenGroesse = 0;
            return MHD_YES;
        }
        // The whole body is in.
        switch (anfrage->art) {
        case SyncServer::Anfrage::Art::ohneKoerper:
            anfrage->art = SyncServer::Anfrage::Art::fertig;
            return beginne(*server, verbindung, *anfrage);
        case SyncServer::Anfrage::Art::koppeln:
            anfrage->art = SyncServer::Anfrage::Art::fertig;
            return koppeln(*server, verbindung, *anfrage);
        case SyncServer::Anfrage::Art::hochladen:
            anfrage->art = SyncServer::Anfrage::Art::fertig;
            return ablegen(*server, verbindung, *anfrage);
        case SyncServer::Anfrage::Art::fertig:
            return MHD_YES;
        }
        return MHD_NO;
    }

    static void beiEnde(void *cls, MHD_Connection *, void **kontext, MHD_RequestTerminationCode grund)
    {
        auto *server = static_cast<SyncServer *>(cls);
        std::unique_ptr<SyncServer::Anfrage> anfrage(static_cast<SyncServer::Anfrage *>(*kontext));
        *kontext = nullptr;
        if (!anfrage)
            return;
        if (anfrage->temporaer) {
            // Cut in the middle of an upload: the part stays nowhere.
            anfrage->temporaer->close();
            QFile::remove(anfrage->temporaer->fileName());
        }
        if (grund == MHD_REQUEST_TERMINATED_COMPLETED_OK && !anfrage->nachAbschluss.isEmpty())
            server->melden(anfrage->nachAbschluss);
        if (anfrage->sperrtNachAbschluss) {
            // The fifth wrong code: its 403 is out, now the sharing ends. Stopping waits for this
            // thread, so it runs on the owner's thread.
            server->melden(QStringLiteral("Zu viele Fehlversuche, Freigabe beendet."));
            QMetaObject::invokeMethod(server, [server] {
                server->stoppeDaemon();
                Q_EMIT server->beendet();
            }, Qt::QueuedConnection);
        }
        // The queue moves on when `reihe` goes with the request.
    }

    static void aufnehmen(SyncServer::Anfrage &anfrage, const char *daten, size_t groesse)
    {
        if (anfrage.art == SyncServer::Anfrage::Art::koppeln) {
            if (anfrage.koerper.size() + qsizetype(groesse) > qsizetype(maxKoppelKoerper))
                anfrage.zuGross = true;
            else
                anfrage.koerper.append(daten, qsizetype(groesse));
            return;
        }
        if (anfrage.art != SyncServer::Anfrage::Art::hochladen || !anfrage.temporaer || anfrage.schreibFehler)
            return;
        size_t geschrieben = 0;
        while (geschrieben < groesse) {
            const qint64 n = anfrage.temporaer->write(daten + geschrieben, qint64(groesse - geschrieben));
            if (n <= 0) {
                anfrage.schreibFehler = true;
                anfrage.schreibFehlerText = anfrage.temporaer->errorString();
                return;
            }
            geschrieben += size_t(n);
        }
    }

    static MHD_Result fehler(SyncServer &server, MHD_Connection *verbindung, const SyncServer::Anfrage &anfrage, const QString &text)
    {
        server.melden(QStringLiteral("Fehler bei %1: %2").arg(anfrage.pfad, text));
        return antworte(verbindung, MHD_HTTP_INTERNAL_SERVER_ERROR);
    }

    static MHD_Result beginne(SyncServer &server, MHD_Connection *verbindung, SyncServer::Anfrage &anfrage)
    {
        const QByteArray &art = anfrage.methodeUndPfad;
        if (art == "POST /koppeln") {
            anfrage.art = SyncServer::Anfrage::Art::koppeln;
            return MHD_YES;
        }
        if (!server.tokenGueltig(MHD_lookup_connection_value(verbindung, MHD_HEADER_KIND, tokenKopf)))
            return antworte(verbindung, MHD_HTTP_UNAUTHORIZED);
        if (art == "GET /verzeichnis") {
            try {
                const QByteArray text = SyncDateien::verzeichnisAlsJson(SyncDateien::verzeichnisVon(server.m_ordner));
                return antworte(verbindung, MHD_HTTP_OK, text, jsonTyp);
            } catch (const DateiFehler &e) {
                return fehler(server, verbindung, anfrage, e.meldung());
            }
        }
        if (art == "GET /datei")
            return senden(server, verbindung, anfrage);
        if (art == "PUT /datei")
            return oeffnen(server, verbindung, anfrage);
        return antworte(verbindung, MHD_HTTP_NOT_FOUND);
    }

    static MHD_Result senden(SyncServer &server, MHD_Connection *verbindung, SyncServer::Anfrage &anfrage)
    {
        const QString pfad = abfrageWert(verbindung, "pfad");
        const std::optional<QString> ziel = SyncDateien::lokaleDateiIn(server.m_ordner, pfad);
        if (!ziel || !QFileInfo(*ziel).isFile() || !SyncDateien::bleibtImOrdner(server.m_ordner, *ziel))
            return antworte(verbindung, MHD_HTTP_NOT_FOUND);
        QFile datei(*ziel);
        if (!datei.open(QIODevice::ReadOnly))
            return fehler(server, verbindung, anfrage, datei.errorString());
        // libmicrohttpd takes over a descriptor of its own; the QFile keeps and closes its one.
#ifdef Q_OS_WIN
        const int fd = ::_dup(datei.handle());
#else
        const int fd = ::dup(datei.handle());
#endif
        const qint64 groesse = datei.size();
        if (fd < 0)
            return fehler(server, verbindung, anfrage, QString::fromLocal8Bit(std::strerror(errno)));
        // Streamed from the file by libmicrohttpd, which closes the descriptor.
        MHD_Response *antwort = MHD_create_response_from_fd64(uint64_t(groesse), fd);
        if (!antwort) {
#ifdef Q_OS_WIN
            ::_close(fd);
#else
            ::close(fd);
#endif
            return fehler(server, verbindung, anfrage, QStringLiteral("Antwort lässt sich nicht anlegen"));
        }
        MHD_add_response_header(antwort, MHD_HTTP_HEADER_CONTENT_TYPE, "application/octet-stream");
        const MHD_Result ergebnis = MHD_queue_response(verbindung, MHD_HTTP_OK, antwort);
        MHD_destroy_response(antwort);
        anfrage.nachAbschluss = QStringLiteral("Gesendet: %1").arg(pfad);
        return ergebnis;
    }

    static MHD_Result oeffnen(SyncServer &server, MHD_Connection *verbindung, SyncServer::Anfrage &anfrage)
    {
        anfrage.dateiPfad = abfrageWert(verbindung, "pfad");
        const std::optional<QString> ziel = SyncDateien::lokaleDateiIn(server.m_ordner, anfrage.dateiPfad);
        if (!ziel || !SyncDateien::bleibtImOrdner(server.m_ordner, *ziel))
            return antworte(verbindung, MHD_HTTP_BAD_REQUEST);
        // A time that parses as an integer but lies beyond any date is refused before anything is
        // stored, so the client never counts a stored file as failed.
        static const QRegularExpression ganzzahl(QStringLiteral("^[+-]?[0-9]+$"));
        const QString zeit = abfrageWert(verbindung, "geaendert");
        if (ganzzahl.match(zeit).hasMatch()) {
            bool ok = false;
            const qint64 ms = zeit.toLongLong(&ok);
            if (!ok || ms > maxZeitMs || ms < -maxZeitMs)
                return antworte(verbindung, MHD_HTTP_BAD_REQUEST);
            anfrage.geaendert = ms;
        }
        anfrage.ziel = *ziel;
        if (!QDir().mkpath(QFileInfo(*ziel).absolutePath()) || !SyncDateien::bleibtImOrdner(server.m_ordner, *ziel))
            return fehler(server, verbindung, anfrage, QStringLiteral("Der Ordner für %1 lässt sich nicht anlegen.").arg(anfrage.dateiPfad));
        // A leftover ".tmp" (or a link of that name) is removed, then the file is created afresh,
        // so writing never follows a link out of the folder.
        const QString temporaer = *ziel + QStringLiteral(".tmp");
        QFile::remove(temporaer);
        auto datei = std::make_unique<QFile>(temporaer);
        if (!datei->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fehler(server, verbindung, anfrage, datei->errorString());
        anfrage.temporaer = std::move(datei);
        anfrage.art = SyncServer::Anfrage::Art::hochladen;
        return MHD_YES;
    }

    static MHD_Result ablegen(SyncServer &server, MHD_Connection *verbindung, SyncServer::Anfrage &anfrage)
    {
        std::unique_ptr<QFile> datei = std::move(anfrage.temporaer);
        const QString temporaer = datei->fileName();
        auto aufgeben = [&](const QString &text) {
            datei->close();
            QFile::remove(temporaer);
            return fehler(server, verbindung, anfrage, text);
        };
        if (anfrage.schreibFehler)
            return aufgeben(anfrage.schreibFehlerText);
        try {
            bringeAufPlatte(*datei);
        } catch (const DateiFehler &e) {
            return aufgeben(e.meldung());
        }
        datei->close();
        // The time goes on before the rename: the file never shows under its name without it.
        if (anfrage.geaendert && !SyncDateien::setzeAenderungszeit(temporaer, *anfrage.geaendert)) {
            const QString ursache = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(temporaer);
            return fehler(server, verbindung, anfrage, QStringLiteral("Die Zeit der Datei lässt sich nicht setzen: %1").arg(ursache));
        }
        try {
            ersetzeAtomar(temporaer, anfrage.ziel);
        } catch (const DateiFehler &e) {
            QFile::remove(temporaer);
            return fehler(server, verbindung, anfrage, e.meldung());
        }
        server.melden(QStringLiteral("Empfangen: %1").arg(anfrage.dateiPfad));
        return antworte(verbindung, MHD_HTTP_OK);
    }

    static MHD_Result koppeln(SyncServer &server, MHD_Connection *verbindung, SyncServer::Anfrage &anfrage)
    {
        if (anfrage.zuGross)
            return fehler(server, verbindung, anfrage, QStringLiteral("Die Anfrage ist zu groß."));
        Json koerper;
        try {
            koerper = json::parse(anfrage.koerper);
        } catch (const std::exception &e) {
            return fehler(server, verbindung, anfrage, QString::fromUtf8(e.what()));
        }
        if (!koerper.is_object())
            return fehler(server, verbindung, anfrage, QStringLiteral("Die Anfrage ist kein JSON-Objekt."));
        // The client's schema: a number without its fraction, 1 when missing or null.
        double schema = 1;
        if (const Json *wert = json::feld(koerper, "schema")) {
            if (!wert->is_number())
                return fehler(server, verbindung, anfrage, QStringLiteral("\"schema\" ist keine Zahl."));
            schema = std::trunc(wert->get<double>());
        }
        if (schema != datenSchema) {
            const QString text = std::abs(schema) < 1e15 ? QString::number(qint64(schema)) : QString::number(schema, 'g', 17);
            server.melden(QStringLiteral("Kopplung abgelehnt: anderes Gerät hat Datenschema %1, dieses 3. "
                                         "Erst beide Geräte auf dieselbe App-Version bringen.").arg(text));
            return antworte(verbindung, MHD_HTTP_CONFLICT, R"({"schema":3})", jsonTyp);
        }
        const auto pin = koerper.find("pin");
        if (pin == koerper.end() || json::alsText(*pin) != server.m_pin) {
            ++server.m_fehlversuche;
            server.melden(QStringLiteral("Falscher Code eingegeben (%1 von 5).").arg(server.m_fehlversuche));
            if (server.m_fehlversuche >= maxFehlversuche) {
                // Later requests in the queue find the sharing ended.
                server.m_gesperrt = true;
                anfrage.sperrtNachAbschluss = true;
            }
            return antworte(verbindung, MHD_HTTP_FORBIDDEN);
        }
        const QByteArray token = neuesToken();
        server.m_tokens.insert(token);
        server.m_fehlversuche = 0;
        server.melden(QStringLiteral("Gerät gekoppelt."));
        Json antwort = Json::object();
        antwort["token"] = token.toStdString();
        antwort["geraet"] = json::von(server.m_geraeteName);
        antwort["schema"] = datenSchema;
        return antworte(verbindung, MHD_HTTP_OK, QByteArray::fromStdString(antwort.dump()), jsonTyp);
    }
};

QHostAddress SyncServer::bindung()
{
    const QHostAddress ziel(Installation::syncBroadcast());
    return ziel.isLoopback() ? ziel : QHostAddress(QHostAddress::AnyIPv4);
}

SyncServer::SyncServer(QHostAddress adresse, QObject *eltern)
    : QObject(eltern), m_adresse(std::move(adresse)), m_geraeteName(QSysInfo::machineHostName())
{
}

SyncServer::~SyncServer()
{
    m_offen = false;
    stoppeDaemon();
}

quint16 SyncServer::udpPort() const
{
    return m_suche ? m_suche->localPort() : 0;
}

void SyncServer::melden(const QString &text)
{
    QMetaObject::invokeMethod(this, [this, text] {
        if (m_offen)
            Q_EMIT ereignis(text);
    }, Qt::QueuedConnection);
}

bool SyncServer::tokenGueltig(const char *wert) const
{
    if (!wert)
        return false;
    const QByteArrayView gesendet(wert);
    bool gueltig = false;
    for (const QByteArray &token : m_tokens)
        gueltig = gleichKonstant(token, gesendet) || gueltig;
    return gueltig;
}

QCoro::Task<QStringList> SyncServer::starten()
{
    if (m_daemon)
        co_await stoppen();
    m_pin = neuerPin();
    m_fehlversuche = 0;
    m_tokens.clear();
    m_gesperrt = false;
    m_geraeteName = co_await SyncDateien::geraeteName();
    m_ordner = QDir::cleanPath(co_await Datenordner::basisordner());

#ifndef Q_OS_WIN
    // A client that hangs up while a file streams to it must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const quint16 httpPort = Installation::syncHttpPort();
    sockaddr_in bindung {};
    bindung.sin_family = AF_INET;
    bindung.sin_port = htons(httpPort);
    bindung.sin_addr.s_addr = htonl(m_adresse.toIPv4Address());
    // A client silent in the middle of a request is cut, so the sharing keeps serving others.
    const auto stille = std::chrono::duration_cast<std::chrono::seconds>(Installation::gedehnt(std::chrono::seconds(30)));
    const unsigned zeitlimit = unsigned(std::max<qint64>(1, stille.count()));
    m_daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL, 0,
                                nullptr, nullptr,
                                &SyncBedienung::beiAnfrage, this,
                                MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr *>(&bindung),
                                MHD_OPTION_CONNECTION_TIMEOUT, zeitlimit,
                                MHD_OPTION_CONNECTION_LIMIT, 64u,
                                MHD_OPTION_NOTIFY_COMPLETED, &SyncBedienung::beiEnde, this,
                                MHD_OPTION_UNESCAPE_CALLBACK, &entschluesseln, nullptr,
                                MHD_OPTION_END);
    if (!m_daemon)
        throw FreigabeFehler(QStringLiteral("Der Abgleich kann Port %1 nicht öffnen. Läuft die Freigabe schon in einem "
                                            "anderen Programm?").arg(httpPort));
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_httpPort = info ? info->port : httpPort;

    auto suche = std::make_unique<QUdpSocket>();
    const quint16 udpPort = Installation::syncUdpPort();
    if (!suche->bind(m_adresse, udpPort))
        throw FreigabeFehler(QStringLiteral("Der Abgleich kann Port %1 für die Gerätesuche nicht öffnen: %2")
                                 .arg(udpPort).arg(suche->errorString()));
    connect(suche.get(), &QUdpSocket::readyRead, this, &SyncServer::beantworteSuche);
    m_suche = std::move(suche);
    co_return co_await SyncDateien::eigeneAdressen();
}

void SyncServer::beantworteSuche()
{
    while (m_suche && m_suche->hasPendingDatagrams()) {
        const QNetworkDatagram datagramm = m_suche->receiveDatagram();
        if (!datagramm.isValid())
            return;
        if (!QString::fromUtf8(datagramm.data()).startsWith(QLatin1String(suchText)))
            continue;
        const QByteArray antwort = QByteArray(antwortPraefix) + '|' + m_geraeteName.toUtf8() + '|' + QByteArray::number(m_httpPort);
        m_suche->writeDatagram(antwort, datagramm.senderAddress(), quint16(datagramm.senderPort()));
    }
}

void SyncServer::stoppeDaemon()
{
    if (m_suche) {
        m_suche->close();
        m_suche.reset();
    }
    if (m_daemon) {
        m_gesperrt = true;
        // Cuts open connections and waits for their threads.
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
        m_httpPort = 0;
    }
    m_tokens.clear();
}

QCoro::Task<void> SyncServer::stoppen()
{
    stoppeDaemon();
    co_return;
}

void SyncServer::dispose()
{
    stoppeDaemon();
    m_offen = false;
}

} // namespace ostrel
