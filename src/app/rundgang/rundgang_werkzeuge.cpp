// The tour's stations of the screens around the documents: series capture against the tour's own
// reading service, the settings with their sheets and flows, the access key and device sync with
// this device on both sides.
#include "fenster/bildschirme.h"
#include "rundgang/rundgang_schritte.h"

#include "abgleich/abgleich_sitzung.h"
#include "einstellungen/einstellungen_dienste.h"
#include "fenster/bedienung.h"
#include "rundgang/rundgang_auswerter.h"
#include "rundgang/rundgang_daten.h"
#include "serie/serie.h"

#include "platform/privater_ordner.h"
#include "update/update_info.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <qcoro/qcorotimer.h>

#include <memory>

namespace ostrel::Rundgang {

using namespace std::chrono_literals;

namespace {

const QString serieBildschirm = bildschirme::serie;
const QString einstellungenBildschirm = bildschirme::einstellungen;
const QString zugangBildschirm = bildschirme::zugang;
const QString abgleichBildschirm = bildschirme::abgleich;

// The object of type T that the topmost screen holds, or nullptr.
template <typename T>
T *imBildschirm(Gang *gang)
{
    QQuickItem *schirm = Bedienung::obersterBildschirm(gang->fenster());
    return schirm ? schirm->findChild<T *>() : nullptr;
}

// Waits until `fertig` holds for the object of type T in the topmost screen.
template <typename T>
Aktion warteBis(Gang *gang, std::function<bool(const T &)> fertig)
{
    return [gang, fertig]() -> QCoro::Task<bool> {
        for (auto frist = ladefrist / 50ms; frist > 0; --frist) {
            const T *objekt = imBildschirm<T>(gang);
            if (objekt && fertig(*objekt))
                co_return true;
            co_await QCoro::sleepFor(50ms);
        }
        co_return false;
    };
}

// Three photos as a technician takes them along a row of doors; the last one missed the nameplate
// and shows only the door's panels, so that the result list shows a door the service refused.
QStringList serienFotos()
{
    const QString ordner = PrivaterOrdner::anlegen(PrivaterOrdner::Art::kurzlebig, QStringLiteral("rundgang-serie"));
    const QByteArray foto = typenschildFoto();
    QImage tor(1600, 1200, QImage::Format_RGB32);
    QPainter maler(&tor);
    for (int paneel = 0; paneel < 4; ++paneel) {
        maler.fillRect(0, paneel * 300, 1600, 296, QColor(0xb8 - paneel * 6, 0xbc - paneel * 6, 0xc0 - paneel * 6));
        maler.fillRect(0, paneel * 300 + 296, 1600, 4, QColor(0x70, 0x74, 0x78));
    }
    maler.end();
    QByteArray ohneSchild;
    QBuffer puffer(&ohneSchild);
    puffer.open(QIODevice::WriteOnly);
    tor.save(&puffer, "JPEG", 90);
    QStringList pfade;
    for (const QString &name : {QStringLiteral("IMG_0412.jpg"), QStringLiteral("IMG_0413.jpg"), QStringLiteral("IMG_0414.jpg")}) {
        const QString pfad = QDir(ordner).filePath(name);
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            datei.write(pfade.size() < 2 ? foto : ohneSchild);
        pfade << pfad;
    }
    return pfade;
}

// The shared details of a row of doors and the photos picked, as the four steps take them.
Aktion serieVorbereiten(Gang *gang)
{
    return [gang]() -> QCoro::Task<bool> {
        Serie *serie = imBildschirm<Serie>(gang);
        if (!serie)
            co_return false;
        serie->setzen(QStringLiteral("betreiber_name"), QStringLiteral("Logistikzentrum Greven"));
        serie->setzen(QStringLiteral("betreiber_strasse"), QStringLiteral("Hafenweg 12"));
        serie->setzen(QStringLiteral("betreiber_plz"), QStringLiteral("48268"));
        serie->setzen(QStringLiteral("betreiber_ort"), QStringLiteral("Greven"));
        serie->setzen(QStringLiteral("antrieb_hersteller"), QStringLiteral("Hörmann"));
        serie->setzen(QStringLiteral("pruefer"), QStringLiteral("Tobias Brenner"));
        serie->setzen(QStringLiteral("wartung"), true);
        serie->setzePraefix(QStringLiteral("Rampe"));
        serie->fotosHinzufuegen(serienFotos());
        co_return true;
    };
}

std::vector<Schritt> serieSchritte(const Zuege &z)
{
    Gang *gang = &z.gang();
    auto auswerter = std::make_shared<Auswerter>();
    const Aktion dienstBereit = [auswerter]() -> QCoro::Task<bool> { co_return auswerter->starten(); };
    const Aktion dienstEnde = [auswerter]() -> QCoro::Task<bool> {
        auswerter->beenden();
        co_return true;
    };
    const Aktion dritteAblehnen = [auswerter]() -> QCoro::Task<bool> {
        auswerter->ablehnen(3);
        co_return true;
    };
    const Aktion halten = [auswerter]() -> QCoro::Task<bool> {
        auswerter->halten(true);
        co_return true;
    };
    const Aktion weiter = [auswerter]() -> QCoro::Task<bool> {
        auswerter->halten(false);
        co_return true;
    };
    const Aktion serie = z.neuerBildschirm(Zuege::zeige(serieBildschirm));
    const Aktion vorbereitet =
        Zuege::kette({dienstBereit, serie, serieVorbereiten(gang),
                      z.warte(QStringLiteral("3 Tore anlegen und automatisch ausfüllen")), z.gezeichnet()});
    const Aktion gestartet = z.klick(QStringLiteral("3 Tore anlegen und automatisch ausfüllen"));
    const Aktion gelaufen = warteBis<Serie>(gang, [](const Serie &s) { return !s.laeuft() && !s.torErgebnisse().empty(); });

    return {
        {QStringLiteral("serie"), serie},
        {QStringLiteral("serie-fotos"), vorbereitet},
        {QStringLiteral("serie-laeuft"),
         Zuege::kette({vorbereitet, halten, gestartet, z.warte(QStringLiteral("Nach diesem Tor beenden"))}), true,
         Zuege::kette({z.klick(QStringLiteral("Nach diesem Tor beenden")), weiter, gelaufen})},
        {QStringLiteral("serie-ergebnis"), Zuege::kette({vorbereitet, dritteAblehnen, gestartet, gelaufen}), true, dienstEnde},
    };
}

// A flow of the settings that waits at a barrier, so that its picture shows it under way; the
// station's clean-up opens the barrier and puts the real services back.
struct Schranke {
    bool offen = false;

    QCoro::Task<void> warten() const
    {
        while (!offen)
            co_await QCoro::sleepFor(50ms);
    }
};

UpdateInfo angebot()
{
    UpdateInfo info;
    info.version = QStringLiteral("1.5.0");
    info.build = 7;
    info.notizen = QStringLiteral("Serien-Erfassung schneller, Abgleich zeigt den Fortschritt je Datei.");
    return info;
}

// Free functions with their state by value: a coroutine of a lambda would outlive the lambda once
// the real services are put back.
QCoro::Task<QString> sicherungNachSchranke(std::shared_ptr<Schranke> schranke, std::function<QCoro::Task<QString>()> echt)
{
    co_await schranke->warten();
    const QString pfad = co_await echt();
    co_return pfad;
}

QCoro::Task<bool> ladenBisZurSchranke(std::shared_ptr<Schranke> schranke, EinstellungenDienste::Fortschritt fortschritt)
{
    fortschritt(0.42);
    co_await schranke->warten();
    co_return false;
}

QCoro::Task<std::optional<UpdateInfo>> angebotPruefen()
{
    co_return angebot();
}

Aktion dienste(std::function<void(EinstellungenDienste &)> aendern)
{
    return [aendern]() -> QCoro::Task<bool> {
        aendern(EinstellungenDienste::aktuell());
        co_return true;
    };
}

std::vector<Schritt> einstellungenSchritte(const Zuege &z)
{
    const Aktion einstellungen = z.neuerBildschirm(Zuege::zeige(einstellungenBildschirm));
    auto schranke = std::make_shared<Schranke>();
    const Aktion oeffnen = [schranke]() -> QCoro::Task<bool> {
        schranke->offen = true;
        co_await QCoro::sleepFor(200ms);
        co_return true;
    };
    const Aktion echteDienste = [schranke]() -> QCoro::Task<bool> {
        EinstellungenDienste::aktuell() = EinstellungenDienste::system();
        schranke->offen = false;
        co_return true;
    };
    const Aktion sicherungWartet = dienste([schranke](EinstellungenDienste &d) {
        d.sicherungErstellen = [schranke, echt = d.sicherungErstellen] { return sicherungNachSchranke(schranke, echt); };
    });
    const Aktion updateAngebot = dienste([](EinstellungenDienste &d) { d.updatePruefen = [] { return angebotPruefen(); }; });
    const Aktion updateLaedt = dienste([schranke](EinstellungenDienste &d) {
        d.updateInstallieren = [schranke](UpdateInfo, EinstellungenDienste::Fortschritt fortschritt) {
            return ladenBisZurSchranke(schranke, std::move(fortschritt));
        };
    });
    const Aktion updateSuchen = z.klick(QStringLiteral("Nach Updates suchen"));

    return {
        {QStringLiteral("einstellungen"), einstellungen},
        {QStringLiteral("einstellungen-modell"),
         Zuege::kette(
             {einstellungen, z.klick(QStringLiteral("KI-Modell")), z.warte(QStringLiteral("KI-Modell für das Auslesen"))})},
        {QStringLiteral("einstellungen-kosten"),
         Zuege::kette({einstellungen, z.klick(QStringLiteral("Kosten")),
                       z.warte(QStringLiteral("Was hat das Auslesen bisher gekostet?"))})},
        {QStringLiteral("sicherung-laeuft"),
         Zuege::kette({sicherungWartet, einstellungen, z.klick(QStringLiteral("Sicherung erstellen")),
                       z.warte(QStringLiteral("Sicherung wird gepackt …"))}),
         true, Zuege::kette({oeffnen, z.warte(QStringLiteral("Sicherung erstellt")), echteDienste})},
        {QStringLiteral("sicherung-erstellt"),
         Zuege::kette(
             {einstellungen, z.klick(QStringLiteral("Sicherung erstellen")), z.warte(QStringLiteral("Sicherung erstellt"))})},
        {QStringLiteral("update-fehler"), Zuege::kette({einstellungen, updateSuchen, Zuege::pause()})},
        {QStringLiteral("update-angebot"),
         Zuege::kette({updateAngebot, einstellungen, updateSuchen, z.warte(QStringLiteral("Version 1.5.0 installieren"))}), true,
         echteDienste},
        {QStringLiteral("update-laedt"),
         Zuege::kette({updateAngebot, updateLaedt, einstellungen, updateSuchen,
                       z.klick(QStringLiteral("Version 1.5.0 installieren")), Zuege::pause()}),
         true, Zuege::kette({oeffnen, echteDienste})},
    };
}

std::vector<Schritt> zugangSchritte(const Zuege &z)
{
    const Aktion zugang = z.neuerBildschirm(Zuege::zeige(zugangBildschirm));
    const QString feld = QStringLiteral("Neuer API-Schlüssel");
    const Aktion eingegeben = Zuege::kette({zugang, z.tippe(feld, QStringLiteral("sk-ant-api03-Xq7rT2mVb9LwZ4kN8pHs1cYd-0000"))});
    return {
        {QStringLiteral("zugang-leer"), zugang},
        {QStringLiteral("zugang-eingegeben"), eingegeben},
        {QStringLiteral("zugang-angezeigt"), Zuege::kette({eingegeben, z.klick(QStringLiteral("Anzeigen"))})},
        {QStringLiteral("zugang-geprueft"),
         Zuege::kette(
             {zugang, z.tippe(feld, QStringLiteral("ak-falsch-0000")), z.klick(QStringLiteral("Testen")), Zuege::pause()})},
    };
}

// This device shares and connects to itself: both sides of a sync in one window.
std::vector<Schritt> abgleichSchritte(const Zuege &z)
{
    Gang *gang = &z.gang();
    const Aktion abgleich = z.neuerBildschirm(Zuege::zeige(abgleichBildschirm));
    const Aktion freigabe =
        Zuege::kette({abgleich, z.klick(QStringLiteral("Freigabe starten")), z.warte(QStringLiteral("Freigabe beenden"))});
    const Aktion gefunden = Zuege::kette(
        {freigabe, z.klick(QStringLiteral("Verbinden")), z.klick(QStringLiteral("Geräte im WLAN suchen")),
         warteBis<AbgleichSitzung>(gang, [](const AbgleichSitzung &s) { return !s.sucht(); }), [gang]() -> QCoro::Task<bool> {
             AbgleichSitzung *sitzung = imBildschirm<AbgleichSitzung>(gang);
             if (!sitzung || sitzung->geraete().isEmpty())
                 co_return false;
             sitzung->waehlen(0);
             co_return true;
         }});
    const auto koppeln = [&z, gang, gefunden](bool richtig) {
        const Aktion code = [gang, richtig]() -> QCoro::Task<bool> {
            QQuickItem *feld = co_await gang->warteAufFeld(QStringLiteral("Kopplungscode"));
            const AbgleichSitzung *sitzung = imBildschirm<AbgleichSitzung>(gang);
            if (!sitzung || !feld)
                co_return false;
            const QString pin = sitzung->pin();
            // A code that is surely not the one shown: each digit moved on by one.
            QString falsch;
            for (const QChar ziffer : pin)
                falsch += QChar(u'0' + (ziffer.digitValue() + 1) % 10);
            Bedienung::tippe(gang->fenster(), feld, richtig ? pin : falsch);
            co_return true;
        };
        return Zuege::kette({gefunden, code, z.klick(QStringLiteral("Koppeln und abgleichen")),
                             warteBis<AbgleichSitzung>(
                                 gang, [](const AbgleichSitzung &s) { return !s.beschaeftigt() && !s.bericht().isEmpty(); })});
    };
    const Aktion abgeglichen = koppeln(true);

    return {
        {QStringLiteral("abgleich-freigeben"), abgleich},
        {QStringLiteral("abgleich-freigabe-laeuft"), freigabe},
        {QStringLiteral("abgleich-verbinden"), Zuege::kette({abgleich, z.klick(QStringLiteral("Verbinden"))})},
        {QStringLiteral("abgleich-gefunden"), gefunden},
        {QStringLiteral("abgleich-adresse"),
         Zuege::kette({abgleich, z.klick(QStringLiteral("Verbinden")), z.klick(QStringLiteral("Adresse von Hand eingeben"))})},
        {QStringLiteral("abgleich-bericht-fehler"), koppeln(false)},
        {QStringLiteral("abgleich-bericht"), abgeglichen},
        {QStringLiteral("abgleich-verlauf"), Zuege::kette({abgeglichen, z.klick(QStringLiteral("Freigeben"))})},
    };
}

template <typename Liste>
void anhaengen(std::vector<Schritt> &schritte, Liste weitere)
{
    schritte.insert(schritte.end(), std::make_move_iterator(weitere.begin()), std::make_move_iterator(weitere.end()));
}

} // namespace

std::vector<Schritt> werkzeugSchritte(const Zuege &z)
{
    std::vector<Schritt> schritte = serieSchritte(z);
    anhaengen(schritte, einstellungenSchritte(z));
    anhaengen(schritte, zugangSchritte(z));
    anhaengen(schritte, abgleichSchritte(z));
    return schritte;
}

} // namespace ostrel::Rundgang
