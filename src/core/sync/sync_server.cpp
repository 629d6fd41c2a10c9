#include "sync_server.h"

#include "data/datenordner.h"
#include "platform/installation.h"
#include "sync/sync_dateien.h"
#include "sync/sync_regeln.h"
#include "sync/verbindungs_waechter.h"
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
#include <QStorageInfo>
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
#include <variant>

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
// Connections at a time, and from one address: two devices of a firm need a handful each.
constexpr int plaetze = 64;
constexpr int plaetzeJeAdresse = 48;
// The range of a date on the formats' original platform, in milliseconds either side of 1970.
constexpr qint64 maxZeitMs = 8'640'000'000'000'000;

// Why the search port did not open, in German: Qt words it in English.
QString socketGrund(QAbstractSocket::SocketError fehler)
{
    switch (fehler) {
    case QAbstractSocket::AddressInUseError: return QStringLiteral("Ein anderes Programm benutzt ihn schon.");
    case QAbstractSocket::SocketAccessError: return QStringLiteral("Die Berechtigung dafür fehlt.");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Die Adresse ist auf diesem Gerät nicht verfügbar.");
    case QAbstractSocket::SocketResourceError: return QStringLiteral("Das System hat keine Verbindungen mehr frei.");
    default: return QStringLiteral("Das System meldet den Fehler %1.").arg(int(fehler));
    }
}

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
    ::WSAIoctl(info->connect_fd, _WSAIOW(IOC_VENDOR, 23), &haeufigkeit, sizeof haeufigkeit, nullptr, 0, &zurueck, nullptr,
               nullptr);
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
            // A NUL would end the value early, before the path rules see the rest; DEL is a
            // control character too and is refused with the path.
            const char zeichen = char(hexwert(lesen[1]) * 16 + hexwert(lesen[2]));
            *schreiben++ = zeichen == 0 ? '\x7f' : zeichen;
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
    MHD_Response *antwort =
        MHD_create_response_from_buffer(size_t(koerper.size()), const_cast<char *>(koerper.data()), MHD_RESPMEM_MUST_COPY);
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

// A target being received and the disk space promised to it, from the headers of its upload to
// the end of the request.
struct SyncServer::Empfangsplatz {
    SyncServer *server = nullptr;
    QString ziel;
    qint64 zugesagt = 0; // counted against the free space of later uploads
    qint64 grenze = 0;   // what the body may bring

    Empfangsplatz(SyncServer *s, QString z, qint64 zu, qint64 g) : server(s), ziel(std::move(z)), zugesagt(zu), grenze(g) {}
    Empfangsplatz(Empfangsplatz &&andere) noexcept
        : server(std::exchange(andere.server, nullptr)), ziel(std::move(andere.ziel)), zugesagt(andere.zugesagt),
          grenze(andere.grenze)
    {}
    Empfangsplatz &operator=(Empfangsplatz &&) = delete;
    ~Empfangsplatz()
    {
        if (!server)
            return;
        const std::lock_guard sperre(server->m_zustand);
        server->m_imEmpfang.erase(ziel);
        server->m_zugesagt -= zugesagt;
    }
};

// One HTTP request from its first call to its completion. Its headers, its token and its body
// are dealt with outside the queue; the queue is taken only for the step that must not overlap
// with another request's (pairing, storing an upload, streaming a file), so nobody can hold it by
// sending slowly.
struct SyncServer::Anfrage {
    MHD_Connection *verbindung = nullptr;
    QString pfad; // the request path without query, for error events
    // `ohneKoerper`: a request without a body waits for the end of its header before it is
    // answered, because an answer queued in the very first call makes libmicrohttpd close the
    // connection, and every request would then pay for a new connection and thread.
    enum class Art { ohneKoerper, koppeln, hochladen, fertig } art = Art::fertig;
    QByteArray methodeUndPfad; // "GET /datei", what the handling dispatches on
    QByteArray koerper;        // pairing only
    bool zuGross = false;
    // Upload: the target and its ".tmp", open while the body streams in.
    QString ziel;
    QString dateiPfad; // the pfad as the client named it, for the event
    std::optional<qint64> geaendert;
    std::unique_ptr<QFile> temporaer;
    qint64 grenze = 0; // bytes the body may bring
    qint64 geschrieben = 0;
    std::optional<Empfangsplatz> platz; // the target and the disk space promised to it
    // Events to emit once the answer went out completely.
    QString nachAbschluss;
    bool sperrtNachAbschluss = false;
    std::unique_lock<std::timed_mutex> reihe; // the queue, once the request is handled
};

struct SyncBedienung {
    using Anfrage = SyncServer::Anfrage;
    using Art = SyncServer::Anfrage::Art;

    static MHD_Result beiAnfrage(void *cls, MHD_Connection *verbindung, const char *url, const char *methode, const char *,
                                 const char *daten, size_t *datenGroesse, void **kontext)
    {
        auto *server = static_cast<SyncServer *>(cls);
        auto *anfrage = static_cast<Anfrage *>(*kontext);
        if (!anfrage) {
            anfrage = new Anfrage;
            *kontext = anfrage;
            anfrage->verbindung = verbindung;
            server->m_waechter->kopfDa(verbindung);
            anfrage->pfad = QString::fromUtf8(url);
            if (server->m_gesperrt)
                return MHD_NO; // cuts the connection: the sharing is ending
            anfrage->methodeUndPfad = QByteArray(methode) + ' ' + QByteArray(url);
            if (std::strcmp(methode, MHD_HTTP_METHOD_GET) == 0) {
                anfrage->art = Art::ohneKoerper;
                return MHD_YES;
            }
            return nachKopf(*server, verbindung, *anfrage);
        }
        if (*datenGroesse > 0) {
            sofortBestaetigen(verbindung);
            const MHD_Result weiter = aufnehmen(*server, *anfrage, daten, *datenGroesse);
            *datenGroesse = 0;
            return weiter;
        }
        // The whole body is in.
        switch (std::exchange(anfrage->art, Art::fertig)) {
        case Art::ohneKoerper: return ohneKoerper(*server, verbindung, *anfrage);
        case Art::koppeln:
            if (!einreihen(*server, *anfrage))
                return MHD_NO;
            return koppeln(*server, verbindung, *anfrage);
        case Art::hochladen:
            if (!einreihen(*server, *anfrage))
                return MHD_NO;
            return ablegen(*server, verbindung, *anfrage);
        case Art::fertig: return MHD_YES;
        }
        return MHD_NO;
    }

    static void beiEnde(void *cls, MHD_Connection *verbindung, void **kontext, MHD_RequestTerminationCode grund)
    {
        auto *server = static_cast<SyncServer *>(cls);
        std::unique_ptr<Anfrage> anfrage(static_cast<Anfrage *>(*kontext));
        *kontext = nullptr;
        server->m_waechter->beantwortet(verbindung);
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
            QMetaObject::invokeMethod(
                server,
                [server] {
                    server->stoppeDaemon();
                    Q_EMIT server->beendet();
                },
                Qt::QueuedConnection);
        }
        // The queue moves on when `reihe` goes with the request.
    }

    static void beiVerbindung(void *cls, MHD_Connection *verbindung, void **, MHD_ConnectionNotificationCode was)
    {
        auto *server = static_cast<SyncServer *>(cls);
        if (was == MHD_CONNECTION_NOTIFY_CLOSED) {
            server->m_waechter->geschlossen(verbindung);
            return;
        }
        const MHD_ConnectionInfo *socket = MHD_get_connection_info(verbindung, MHD_CONNECTION_INFO_CONNECTION_FD);
        const MHD_ConnectionInfo *adresse = MHD_get_connection_info(verbindung, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (!socket)
            return;
        QByteArray absender;
        if (adresse && adresse->client_addr && adresse->client_addr->sa_family == AF_INET) {
            const auto *v4 = reinterpret_cast<const sockaddr_in *>(adresse->client_addr);
            absender = QByteArray(reinterpret_cast<const char *>(&v4->sin_addr), sizeof v4->sin_addr);
        }
        server->m_waechter->angenommen(verbindung, std::intptr_t(socket->connect_fd), absender);
    }

    // Waits for the queue, at most until the request's own time is up.
    static bool einreihen(SyncServer &server, Anfrage &anfrage)
    {
        anfrage.reihe = std::unique_lock(server.m_bedienung, std::defer_lock);
        const auto frist = server.m_waechter->frist(anfrage.verbindung);
        const bool drin = frist ? anfrage.reihe.try_lock_until(*frist) : (anfrage.reihe.lock(), true);
        return drin && !server.m_gesperrt;
    }

    static MHD_Result aufnehmen(SyncServer &server, Anfrage &anfrage, const char *daten, size_t groesse)
    {
        if (anfrage.art == Art::koppeln) {
            if (anfrage.koerper.size() + qsizetype(groesse) > qsizetype(maxKoppelKoerper))
                anfrage.zuGross = true;
            else
                anfrage.koerper.append(daten, qsizetype(groesse));
            return MHD_YES;
        }
        if (anfrage.art != Art::hochladen || !anfrage.temporaer)
            return MHD_YES;
        if (qint64(groesse) > anfrage.grenze - anfrage.geschrieben) {
            melden(server, anfrage,
                   QStringLiteral("Die Datei %1 wird größer als angekündigt oder als der freie Platz.").arg(anfrage.dateiPfad));
            return MHD_NO;
        }
        size_t geschrieben = 0;
        while (geschrieben < groesse) {
            errno = 0;
            const qint64 n = anfrage.temporaer->write(daten + geschrieben, qint64(groesse - geschrieben));
            if (n <= 0) {
                // Nothing more of this body is read: the connection is cut, the part removed.
                const int nummer = errno;
                melden(server, anfrage,
                       QStringLiteral("Die Datei %1 lässt sich nicht schreiben: %2")
                           .arg(anfrage.dateiPfad, SyncRegeln::systemFehler(nummer)));
                return MHD_NO;
            }
            geschrieben += size_t(n);
        }
        anfrage.geschrieben += qint64(groesse);
        return MHD_YES;
    }

    // The event of a failed request, for its path.
    static void melden(SyncServer &server, const Anfrage &anfrage, const QString &text)
    {
        server.melden(QStringLiteral("Fehler bei %1: %2").arg(anfrage.pfad, text));
    }

    static MHD_Result fehler(SyncServer &server, MHD_Connection *verbindung, const Anfrage &anfrage, const QString &text)
    {
        melden(server, anfrage, text);
        return antworte(verbindung, MHD_HTTP_INTERNAL_SERVER_ERROR);
    }

    // A request refused for what it asks (400; 413 for a body beyond its limit, 507 for one the
    // disk cannot take, 409 for a file already arriving), with the reason in the event list.
    static MHD_Result ablehnen(SyncServer &server, MHD_Connection *verbindung, const QString &pfad, const QString &grund,
                               unsigned status = MHD_HTTP_BAD_REQUEST)
    {
        server.melden(QStringLiteral("Abgelehnt: %1: %2").arg(pfad, grund));
        return antworte(verbindung, status);
    }

    static MHD_Result zuGross(SyncServer &server, MHD_Connection *verbindung, const Anfrage &anfrage)
    {
        return ablehnen(server, verbindung, anfrage.pfad,
                        QStringLiteral("Die Anfrage ist größer als %1 KB.").arg(maxKoppelKoerper / 1024),
                        MHD_HTTP_CONTENT_TOO_LARGE);
    }

    // The length the client announced, none without a (readable) one.
    static std::optional<qint64> angekuendigt(MHD_Connection *verbindung)
    {
        const char *wert = MHD_lookup_connection_value(verbindung, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (!wert)
            return std::nullopt;
        bool ok = false;
        const qint64 laenge = QByteArray(wert).trimmed().toLongLong(&ok);
        return ok && laenge >= 0 ? std::optional(laenge) : std::nullopt;
    }

    // The headers are complete and a body may follow: everything that can be refused is refused
    // now, before a byte of it is read.
    static MHD_Result nachKopf(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        const QByteArray &art = anfrage.methodeUndPfad;
        if (art == "POST /koppeln") {
            if (angekuendigt(verbindung).value_or(0) > qint64(maxKoppelKoerper))
                return zuGross(server, verbindung, anfrage);
            anfrage.art = Art::koppeln;
            return MHD_YES;
        }
        if (!server.tokenGueltig(MHD_lookup_connection_value(verbindung, MHD_HEADER_KIND, tokenKopf)))
            return antworte(verbindung, MHD_HTTP_UNAUTHORIZED);
        if (art == "PUT /datei")
            return oeffnen(server, verbindung, anfrage);
        return antworte(verbindung, MHD_HTTP_NOT_FOUND);
    }

    static MHD_Result ohneKoerper(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        const QByteArray &art = anfrage.methodeUndPfad;
        if (!server.tokenGueltig(MHD_lookup_connection_value(verbindung, MHD_HEADER_KIND, tokenKopf)))
            return antworte(verbindung, MHD_HTTP_UNAUTHORIZED);
        if (art == "GET /verzeichnis") {
            // Reading the folder needs no turn: files only ever appear there whole, by a rename.
            try {
                const QByteArray text = SyncDateien::verzeichnisAlsJson(SyncDateien::verzeichnisVon(server.m_ordner));
                return antworte(verbindung, MHD_HTTP_OK, text, jsonTyp);
            } catch (const DateiFehler &e) {
                return fehler(server, verbindung, anfrage, e.meldung());
            }
        }
        if (art == "GET /datei") {
            // A file that streams out is open; on some systems it then cannot be replaced.
            if (!einreihen(server, anfrage))
                return MHD_NO;
            return senden(server, verbindung, anfrage);
        }
        return antworte(verbindung, MHD_HTTP_NOT_FOUND);
    }

    static MHD_Result senden(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        const QString pfad = abfrageWert(verbindung, "pfad");
        const std::optional<QString> ziel = SyncDateien::lokaleDateiIn(server.m_ordner, pfad);
        if (!ziel || !QFileInfo(*ziel).isFile() || !SyncDateien::bleibtImOrdner(server.m_ordner, *ziel))
            return antworte(verbindung, MHD_HTTP_NOT_FOUND);
        QFile datei(*ziel);
        if (!datei.open(QIODevice::ReadOnly))
            return fehler(server, verbindung, anfrage, SyncRegeln::systemFehler(errno));
            // libmicrohttpd takes over a descriptor of its own; the QFile keeps and closes its one.
#ifdef Q_OS_WIN
        const int fd = ::_dup(datei.handle());
#else
        const int fd = ::dup(datei.handle());
#endif
        const qint64 groesse = datei.size();
        if (fd < 0)
            return fehler(server, verbindung, anfrage, SyncRegeln::systemFehler(errno));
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

    // A time in the query that cannot be a file's: beyond any date, or ahead of this clock.
    static std::optional<QString> zeitFehler(Anfrage &anfrage, const QString &zeit)
    {
        // Only a plain integer is a time; anything else leaves the time of writing.
        static const QRegularExpression ganzzahl(QStringLiteral("^[+-]?[0-9]+$"));
        if (!ganzzahl.match(zeit).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 ms = zeit.toLongLong(&ok);
        if (!ok || ms > maxZeitMs || ms < -maxZeitMs)
            return QStringLiteral("Die Änderungszeit %1 ist keine gültige Zeit.").arg(zeit);
        if (std::optional<QString> mangel = SyncRegeln::zeitMangel(ms, QDateTime::currentMSecsSinceEpoch()))
            return mangel;
        anfrage.geaendert = ms;
        return std::nullopt;
    }

    static MHD_Result oeffnen(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        anfrage.dateiPfad = abfrageWert(verbindung, "pfad");
        if (const std::optional<QString> mangel = SyncRegeln::pfadMangel(anfrage.dateiPfad))
            return ablehnen(server, verbindung, anfrage.dateiPfad, *mangel);
        const std::optional<QString> ziel = SyncDateien::lokaleDateiIn(server.m_ordner, anfrage.dateiPfad);
        if (!ziel || !SyncDateien::bleibtImOrdner(server.m_ordner, *ziel))
            return antworte(verbindung, MHD_HTTP_BAD_REQUEST);
        // A time that cannot be stored is refused before anything is, so the client never counts
        // a stored file as failed.
        if (const std::optional<QString> mangel = zeitFehler(anfrage, abfrageWert(verbindung, "geaendert")))
            return ablehnen(server, verbindung, anfrage.dateiPfad, *mangel);
        anfrage.ziel = *ziel;

        // The disk space is promised before the first byte, and with it the target: a second
        // upload of the same file waits for no one, it is refused.
        const std::optional<qint64> laenge = angekuendigt(verbindung);
        const qint64 frei = QStorageInfo(server.m_ordner).bytesAvailable();
        std::variant<SyncServer::Empfangsplatz, SyncServer::Absage> platz = server.platzNehmen(*ziel, laenge, frei);
        if (const SyncServer::Absage *absage = std::get_if<SyncServer::Absage>(&platz))
            return ablehnen(server, verbindung, anfrage.dateiPfad, absage->grund, absage->status);
        anfrage.platz.emplace(std::move(std::get<SyncServer::Empfangsplatz>(platz)));
        anfrage.grenze = anfrage.platz->grenze;
        try {
            anfrage.temporaer = SyncDateien::oeffneTemporaer(server.m_ordner, *ziel);
        } catch (const DateiFehler &e) {
            return fehler(server, verbindung, anfrage, e.meldung());
        }
        anfrage.art = Art::hochladen;
        return MHD_YES;
    }

    static MHD_Result ablegen(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        std::unique_ptr<QFile> datei = std::move(anfrage.temporaer);
        const QString temporaer = datei->fileName();
        auto aufgeben = [&](const QString &text) {
            datei->close();
            QFile::remove(temporaer);
            return fehler(server, verbindung, anfrage, text);
        };
        try {
            bringeAufPlatte(*datei);
        } catch (const DateiFehler &e) {
            return aufgeben(e.meldung());
        }
        datei->close();
        // The time goes on before the rename: the file never shows under its name without it.
        if (anfrage.geaendert && !SyncDateien::setzeAenderungszeit(temporaer, *anfrage.geaendert))
            return aufgeben(
                QStringLiteral("Die Zeit der Datei lässt sich nicht setzen: %1").arg(SyncRegeln::systemFehler(errno)));
        try {
            ersetzeAtomar(temporaer, anfrage.ziel);
        } catch (const DateiFehler &e) {
            QFile::remove(temporaer);
            return fehler(server, verbindung, anfrage, e.meldung());
        }
        server.melden(QStringLiteral("Empfangen: %1").arg(anfrage.dateiPfad));
        return antworte(verbindung, MHD_HTTP_OK);
    }

    static MHD_Result koppeln(SyncServer &server, MHD_Connection *verbindung, Anfrage &anfrage)
    {
        if (anfrage.zuGross)
            return zuGross(server, verbindung, anfrage);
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
                                         "Erst beide Geräte auf dieselbe App-Version bringen.")
                              .arg(text));
            return antworte(verbindung, MHD_HTTP_CONFLICT, R"({"schema":3})", jsonTyp);
        }
        const auto pin = koerper.find("pin");
        if (pin == koerper.end() || json::alsText(*pin) != server.m_pin) {
            const int fehlversuche = server.fehlversuch();
            server.melden(QStringLiteral("Falscher Code eingegeben (%1 von 5).").arg(fehlversuche));
            if (fehlversuche >= maxFehlversuche) {
                // Later requests in the queue find the sharing ended.
                server.m_gesperrt = true;
                anfrage.sperrtNachAbschluss = true;
            }
            return antworte(verbindung, MHD_HTTP_FORBIDDEN);
        }
        const QByteArray token = server.gekoppelt();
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
{}

SyncServer::~SyncServer()
{
    m_offen = false;
    stoppeDaemon();
}

quint16 SyncServer::udpPort() const
{
    return m_suche ? m_suche->localPort() : 0;
}

void SyncServer::melden(const QString &roh)
{
    // Paths and values from outside may carry line breaks that would forge further events.
    const QString text = SyncRegeln::sichtbar(roh);
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (m_offen)
                Q_EMIT ereignis(text);
        },
        Qt::QueuedConnection);
}

bool SyncServer::tokenGueltig(const char *wert) const
{
    if (!wert)
        return false;
    const QByteArrayView gesendet(wert);
    const std::lock_guard sperre(m_zustand);
    bool gueltig = false;
    for (const QByteArray &token : m_tokens)
        gueltig = gleichKonstant(token, gesendet) || gueltig;
    return gueltig;
}

int SyncServer::fehlversuch()
{
    const std::lock_guard sperre(m_zustand);
    return ++m_fehlversuche;
}

QByteArray SyncServer::gekoppelt()
{
    const QByteArray token = neuesToken();
    const std::lock_guard sperre(m_zustand);
    m_tokens.insert(token);
    m_fehlversuche = 0;
    return token;
}

std::variant<SyncServer::Empfangsplatz, SyncServer::Absage> SyncServer::platzNehmen(const QString &ziel,
                                                                                    std::optional<qint64> laenge, qint64 frei)
{
    const std::lock_guard sperre(m_zustand);
    if (m_imEmpfang.count(ziel))
        return Absage{MHD_HTTP_CONFLICT, QStringLiteral("Die Datei wird gerade schon empfangen.")};
    if (laenge) {
        // Larger than any file may be, or larger than the disk can take now.
        const unsigned status =
            *laenge > SyncRegeln::maxDateiGroesse ? MHD_HTTP_CONTENT_TOO_LARGE : MHD_HTTP_INSUFFICIENT_STORAGE;
        if (std::optional<QString> mangel = SyncRegeln::platzMangel(*laenge, frei, m_zugesagt))
            return Absage{status, *mangel};
    }
    // Without an announced length the body may bring what would have been allowed.
    const qint64 grenze =
        laenge ? *laenge : std::clamp(frei - SyncRegeln::platzReserve - m_zugesagt, qint64(0), SyncRegeln::maxDateiGroesse);
    const qint64 zugesagt = laenge.value_or(0);
    m_imEmpfang.insert(ziel);
    m_zugesagt += zugesagt;
    return Empfangsplatz(this, ziel, zugesagt, grenze);
}

QCoro::Task<QStringList> SyncServer::starten()
{
    if (m_daemon)
        co_await stoppen();
    m_pin = neuerPin();
    {
        const std::lock_guard sperre(m_zustand);
        m_fehlversuche = 0;
        m_tokens.clear();
    }
    m_gesperrt = false;
    m_geraeteName = co_await SyncDateien::geraeteName();
    m_ordner = QDir::cleanPath(co_await Datenordner::basisordner());

#ifndef Q_OS_WIN
    // A client that hangs up while a file streams to it must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const quint16 httpPort = Installation::syncHttpPort();
    sockaddr_in bindung{};
    bindung.sin_family = AF_INET;
    bindung.sin_port = htons(httpPort);
    bindung.sin_addr.s_addr = htonl(m_adresse.toIPv4Address());
    // A client silent in the middle of a request is cut, so the sharing keeps serving others.
    const auto stille = std::chrono::duration_cast<std::chrono::seconds>(Installation::gedehnt(std::chrono::seconds(30)));
    const unsigned zeitlimit = unsigned(std::max<qint64>(1, stille.count()));
    // Headers come in one go from an honest client; a request, a file of up to the largest size
    // included, is over well within what the client itself waits for it.
    m_waechter = std::make_unique<VerbindungsWaechter>(
        VerbindungsWaechter::Grenzen{Installation::gedehnt(std::chrono::seconds(10)),
                                     Installation::gedehnt(std::chrono::seconds(180)), plaetze, plaetzeJeAdresse});
    // libmicrohttpd's own limit lies above ours, so that a newcomer is still taken in and the
    // watch decides who gives way.
    m_daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL, 0, nullptr,
                                nullptr, &SyncBedienung::beiAnfrage, this, MHD_OPTION_SOCK_ADDR,
                                reinterpret_cast<sockaddr *>(&bindung), MHD_OPTION_CONNECTION_TIMEOUT, zeitlimit,
                                MHD_OPTION_CONNECTION_LIMIT, unsigned(plaetze + 16), MHD_OPTION_NOTIFY_COMPLETED,
                                &SyncBedienung::beiEnde, this, MHD_OPTION_NOTIFY_CONNECTION, &SyncBedienung::beiVerbindung, this,
                                MHD_OPTION_UNESCAPE_CALLBACK, &entschluesseln, nullptr, MHD_OPTION_END);
    if (!m_daemon)
        throw FreigabeFehler(QStringLiteral("Der Abgleich kann Port %1 nicht öffnen. Läuft die Freigabe schon in einem "
                                            "anderen Programm?")
                                 .arg(httpPort));
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_httpPort = info ? info->port : httpPort;

    auto suche = std::make_unique<QUdpSocket>();
    const quint16 udpPort = Installation::syncUdpPort();
    if (!suche->bind(m_adresse, udpPort))
        throw FreigabeFehler(QStringLiteral("Der Abgleich kann Port %1 für die Gerätesuche nicht öffnen: %2")
                                 .arg(udpPort)
                                 .arg(socketGrund(suche->error())));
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
        const QByteArray antwort =
            QByteArray(antwortPraefix) + '|' + m_geraeteName.toUtf8() + '|' + QByteArray::number(m_httpPort);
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
        m_waechter.reset();
    }
    const std::lock_guard sperre(m_zustand);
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
