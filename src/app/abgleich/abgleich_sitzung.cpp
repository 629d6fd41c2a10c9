#include "abgleich_sitzung.h"

#include "fenster/navigation.h"

#include "data/einstellungen_repository.h"
#include "data/positionen_repository.h"
#include "platform/installation.h"
#include "sync/sync_server.h"
#include "util/fehler_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRegularExpression>

#include <exception>

namespace ostrel {

namespace {

constexpr int vorgabeHttpPort = 47653;

QString keineAdresse(const QString &text)
{
    return QStringLiteral("„%1“ ist keine Adresse. Bitte so eingeben, wie sie auf dem anderen Gerät unter „Freigeben“ "
                          "steht, etwa 192.168.178.20:47653.")
        .arg(text);
}

} // namespace

AbgleichSitzung::AbgleichSitzung(QObject *parent)
    : QObject(parent), m_bindung(SyncServer::bindung()), m_server(std::make_shared<SyncServer>(m_bindung)),
      m_client(std::make_shared<SyncClient>())
{
    connect(m_server.get(), &SyncServer::ereignis, this, &AbgleichSitzung::eintragen);
    // Five wrong codes: the tab returns to its stopped look; the log has the server's own line.
    connect(m_server.get(), &SyncServer::beendet, this, &AbgleichSitzung::freigabeChanged);
}

AbgleichSitzung::~AbgleichSitzung()
{
    // The other device's next request finds the port closed; requests of a run in flight end.
    m_server->dispose();
    m_client->dispose();
}

bool AbgleichSitzung::freigabeLaeuft() const
{
    return m_server->laeuft();
}

QString AbgleichSitzung::pin() const
{
    return m_server->pin();
}

QVariantList AbgleichSitzung::geraete() const
{
    QVariantList liste;
    for (const GefundenesGeraet &geraet : m_geraete)
        liste.append(QVariantMap{{QStringLiteral("name"), geraet.name},
                                 {QStringLiteral("ziel"), QStringLiteral("%1:%2").arg(geraet.adresse).arg(geraet.port)}});
    return liste;
}

QVariantMap AbgleichSitzung::bericht() const
{
    if (!m_bericht)
        return {};
    return {{QStringLiteral("zusammenfassung"), m_bericht->zusammenfassung()},
            {QStringLiteral("fehler"), m_bericht->fehler.has_value()},
            {QStringLiteral("gesamt"), m_bericht->gesamt()},
            {QStringLiteral("hinweise"), m_bericht->hinweise}};
}

void AbgleichSitzung::eintragen(const QString &text)
{
    m_verlauf.prepend(text);
    Q_EMIT verlaufChanged();
}

void AbgleichSitzung::setzeUmschalten(bool laeuft)
{
    m_umschalten = laeuft;
    Q_EMIT freigabeChanged();
}

void AbgleichSitzung::freigabeUmschalten()
{
    // A second press while the first is handled would bind the ports twice.
    if (m_umschalten)
        return;
    setzeUmschalten(true);
    if (m_server->laeuft())
        stoppeFuer(QPointer<AbgleichSitzung>(this), m_server);
    else
        starteFuer(QPointer<AbgleichSitzung>(this), m_server);
}

QCoro::Task<void> AbgleichSitzung::starteFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncServer> server)
{
    QStringList adressen;
    QString fehler;
    try {
        adressen = co_await server->starten();
    } catch (const FreigabeFehler &e) {
        fehler = e.meldung();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!fehler.isEmpty()) {
        // A start that failed half-way (the HTTP port open, the discovery port taken) must not
        // look like a sharing that runs: nobody would find it, and the log says it failed.
        co_await server->stoppen();
        if (!self)
            co_return;
        self->eintragen(QStringLiteral("Start fehlgeschlagen: %1").arg(fehler));
        self->setzeUmschalten(false);
        co_return;
    }
    if (!self)
        co_return;
    // Bound to loopback alone, the device is reached there and nowhere else.
    if (self->m_bindung != QHostAddress(QHostAddress::AnyIPv4))
        adressen = {self->m_bindung.toString()};
    self->m_adressen.clear();
    for (const QString &adresse : std::as_const(adressen))
        self->m_adressen << QStringLiteral("%1:%2").arg(adresse).arg(server->httpPort());
    self->eintragen(QStringLiteral("Freigabe gestartet. Code: %1").arg(server->pin()));
    self->setzeUmschalten(false);
}

QCoro::Task<void> AbgleichSitzung::stoppeFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncServer> server)
{
    co_await server->stoppen();
    if (!self)
        co_return;
    self->eintragen(QStringLiteral("Freigabe beendet."));
    self->setzeUmschalten(false);
}

void AbgleichSitzung::setzeSucht(bool sucht)
{
    m_sucht = sucht;
    Q_EMIT suchtChanged();
}

void AbgleichSitzung::suchen()
{
    if (m_sucht)
        return;
    setzeSucht(true);
    m_geraete.clear();
    m_gewaehlt = -1;
    Q_EMIT geraeteChanged();
    sucheFuer(QPointer<AbgleichSitzung>(this), m_client);
}

QCoro::Task<void> AbgleichSitzung::sucheFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncClient> client)
{
    std::vector<GefundenesGeraet> gefunden;
    QString fehler;
    try {
        // Without a usable socket the search yields an empty list, and the hint that follows
        // points to the address typed by hand.
        gefunden = co_await client->geraeteSuchen();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!self)
        co_return;
    if (!fehler.isEmpty()) {
        SyncBericht bericht;
        bericht.fehler =
            QStringLiteral("Die Suche ist fehlgeschlagen: %1 Die Adresse lässt sich auch von Hand eingeben.").arg(fehler);
        self->m_bericht = std::move(bericht);
        Q_EMIT self->laufChanged();
    }
    self->m_geraete = std::move(gefunden);
    self->m_gewaehlt = self->m_geraete.size() == 1 ? 0 : -1;
    Q_EMIT self->geraeteChanged();
    self->setzeSucht(false);
}

void AbgleichSitzung::waehlen(int index)
{
    const int neu = index >= 0 && index < int(m_geraete.size()) ? index : -1;
    if (neu == m_gewaehlt)
        return;
    m_gewaehlt = neu;
    Q_EMIT geraeteChanged();
}

std::variant<GefundenesGeraet, QString> AbgleichSitzung::adresseLesen(const QString &text, int vorgabePort)
{
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    static const QRegularExpression rechnername(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression zahlenform(QStringLiteral("^[0-9.]+$"));

    GefundenesGeraet geraet;
    geraet.name = text;
    geraet.adresse = text;
    geraet.port = vorgabePort;
    // The sharing tab shows "{adresse}:{port}", and that is what people copy or type. A colon
    // followed by anything but digits is no port; the text is then taken whole, and refused.
    const qsizetype doppelpunkt = text.lastIndexOf(u':');
    if (const QString port = text.mid(doppelpunkt + 1); doppelpunkt >= 0 && ziffern.match(port).hasMatch()) {
        geraet.adresse = text.left(doppelpunkt);
        const int zahl = port.size() <= 5 ? port.toInt() : 0;
        if (zahl < 1 || zahl > 65535)
            return QStringLiteral("„%1“ ist kein Port. Bitte so eingeben, wie die Adresse auf dem anderen Gerät unter "
                                  "„Freigeben“ steht, etwa 192.168.178.20:47653.")
                .arg(port);
        geraet.port = zahl;
    }
    // Digits and dots alone must make an IPv4 address; anything else must be a host name.
    const bool gueltig = zahlenform.match(geraet.adresse).hasMatch()
        ? ipv4.match(geraet.adresse).hasMatch() && QHostAddress(geraet.adresse).protocol() == QAbstractSocket::IPv4Protocol
        : rechnername.match(geraet.adresse).hasMatch() && geraet.adresse.size() <= 253;
    if (!gueltig)
        return keineAdresse(text);
    return geraet;
}

QString AbgleichSitzung::adresseUebernehmen(const QString &text)
{
    const QString adresse = text.trimmed();
    if (adresse.isEmpty())
        return {};
    const quint16 eingestellt = Installation::syncHttpPort();
    auto gelesen = adresseLesen(adresse, eingestellt != 0 ? eingestellt : vorgabeHttpPort);
    if (const QString *fehler = std::get_if<QString>(&gelesen))
        return *fehler;
    m_geraete = {std::get<GefundenesGeraet>(std::move(gelesen))};
    m_gewaehlt = 0;
    Q_EMIT geraeteChanged();
    return {};
}

bool AbgleichSitzung::codeVollstaendig(const QString &code) const
{
    static const QRegularExpression vierZiffern(QStringLiteral("^[0-9]{4}$"));
    return vierZiffern.match(code.trimmed()).hasMatch();
}

void AbgleichSitzung::setzeFortschritt(const QString &text)
{
    m_fortschritt = text;
    Q_EMIT laufChanged();
}

void AbgleichSitzung::koppelnUndAbgleichen(const QString &code)
{
    if (m_gewaehlt < 0 || m_beschaeftigt || !codeVollstaendig(code))
        return;
    m_beschaeftigt = true;
    m_bericht.reset();
    setzeFortschritt(QStringLiteral("Wird gekoppelt …"));
    gleicheAbFuer(QPointer<AbgleichSitzung>(this), m_client, m_geraete[size_t(m_gewaehlt)], code.trimmed());
}

QCoro::Task<void> AbgleichSitzung::gleicheAbFuer(QPointer<AbgleichSitzung> self, std::shared_ptr<SyncClient> client,
                                                 GefundenesGeraet geraet, QString code)
{
    SyncBericht bericht;
    try {
        const std::optional<QString> abgelehnt = co_await client->koppeln(geraet, code);
        if (!self)
            co_return;
        if (abgelehnt) {
            bericht.fehler = *abgelehnt;
        } else {
            auto fortschritt = [self](const QString &text) {
                if (self)
                    self->setzeFortschritt(text);
            };
            bericht = co_await client->abgleichen(fortschritt);
        }
    } catch (const std::exception &e) {
        // Whatever the run did not turn into a sentence itself still ends it visibly.
        bericht.fehler = QStringLiteral("Der Abgleich ist abgebrochen: %1").arg(fehlerText(e));
    }
    // Received files may include this device's settings and field positions; they count from
    // now on, also when the screen has been closed meanwhile.
    if (!bericht.empfangen.isEmpty()) {
        try {
            EinstellungenRepository einstellungen;
            co_await einstellungen.laden();
            PositionenRepository positionen;
            co_await positionen.laden();
        } catch (const std::exception &e) {
            Navigation::instanz().melden(
                QStringLiteral("Die empfangenen Einstellungen lassen sich nicht laden: %1").arg(fehlerText(e)));
        }
    }
    if (self)
        self->laufBeenden(std::move(bericht));
}

void AbgleichSitzung::laufBeenden(SyncBericht bericht)
{
    m_beschaeftigt = false;
    m_bericht = std::move(bericht);
    setzeFortschritt(QString());
}

void AbgleichSitzung::kopieren(const QString &text)
{
    QClipboard *ablage = QGuiApplication::clipboard();
    if (!ablage)
        return;
    ablage->setText(text);
    Navigation::instanz().melden(QStringLiteral("„%1“ kopiert.").arg(text));
}

} // namespace ostrel
