#include "fenster/bildschirme.h"
#include "rundgang/rundgang_schritte.h"

#include "diktat/diktat_auswertung.h"
#include "dokument/dokument_oeffnen.h"
#include "fenster/bedienung.h"
#include "fenster/bildschirmfoto.h"
#include "fenster/navigation.h"
#include "pruefbuch/pruefbuch_bearbeitung.h"
#include "pruefung/pruefung_model.h"
#include "rundgang/rundgang_daten.h"

#include "domain/diktat_ablauf.h"
#include "domain/diktat_ziel.h"
#include "domain/extraction.h"
#include "domain/pruefprotokoll.h"
#include "domain/uebernahme.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ostrel::Rundgang {

namespace {

QCoro::Task<bool> geoeffnet()
{
    co_return true;
}

// The dictation result screen for the empty report as the service might answer a dictation:
// the real sequence, with the service's answer taken from the tour's own file.
QCoro::Task<void> diktatZeigen(std::shared_ptr<Pruefprotokoll> protokoll, std::shared_ptr<QObject> traeger)
{
    const DiktatErgebnis ergebnis =
        DiktatErgebnis::ausAntwort(ressourceJson(QStringLiteral("antworten/diktat_antwort.json")), true);
    DiktatAblauf ablauf = diktatAblaufFuer(traeger.get(), nullptr);
    ablauf.auswerten = [ergebnis](QString, bool) -> QCoro::Task<DiktatErgebnis> { co_return ergebnis; };
    const QString text = QStringLiteral("Betreiber Stadtwerke Münster, Tor sieben, Schlupftürkontakt ohne Funktion");
    DiktatZiel ziel = DiktatZiel::protokoll(*protokoll);
    co_await diktatAuswertenUndUebernehmen(std::move(ablauf), text, std::move(ziel));
}

// Where the values of a nameplate would go in the logbook on screen: the real take-over on a copy,
// shown by the screen's own report dialog.
QCoro::Task<bool> uebernahmeBerichtZeigen(QQuickWindow *fenster)
{
    QQuickItem *schirm = Bedienung::obersterBildschirm(fenster);
    auto *bearbeitung =
        schirm ? qobject_cast<PruefbuchBearbeitung *>(schirm->property("bearbeitung").value<QObject *>()) : nullptr;
    if (!bearbeitung)
        co_return false;
    Pruefbuch kopie = bearbeitung->pruefbuch();
    const NameplateExtraction gelesen =
        NameplateExtraction::fromAnswer(ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")));
    const UebernahmeErgebnis ergebnis = Uebernahme::inPruefbuch(gelesen, kopie);
    Q_EMIT bearbeitung->uebernahmeBerichtGewuenscht(uebernahmeBericht(ergebnis));
    co_return true;
}

} // namespace

std::vector<Schritt> berichtSchritte(const Zuege &z, std::shared_ptr<QObject> traeger)
{
    Gang *gang = &z.gang();
    const Aktion startseite = [] { return geoeffnet(); };
    const Aktion neueDaten = [fenster = gang->fenster()]() -> QCoro::Task<bool> {
        co_await dokumenteAblegen();
        QQuickItem *start = Bedienung::obersterBildschirm(fenster);
        co_return start &&QMetaObject::invokeMethod(start, "neuLaden");
    };
    const Aktion suche = z.tippe(QStringLiteral("Betreiber, Tor oder Ort suchen"), QStringLiteral("Halle"));
    // The card names the day four weeks ahead, so the view is opened without its text.
    const Aktion faellig = [fenster = gang->fenster()]() -> QCoro::Task<bool> {
        QQuickItem *start = Bedienung::obersterBildschirm(fenster);
        co_return start &&QMetaObject::invokeMethod(start, "faelligZeigen");
    };
    const Aktion loeschenFrage = Zuege::kette({z.klick(QStringLiteral("Mehr")), z.klick(QStringLiteral("Löschen"))});
    const Aktion pruefung = [traeger]() -> QCoro::Task<bool> {
        const NameplateExtraction gelesen =
            NameplateExtraction::fromAnswer(ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")));
        auto *modell = new PruefungModel(gelesen, typenschildFoto(), QStringLiteral("typenschild.jpg"), traeger.get());
        const QVariantMap eigenschaften{{QStringLiteral("pruefung"), QVariant::fromValue(modell)}};
        Navigation::instanz().zeigen(bildschirme::pruefung, eigenschaften);
        co_return true;
    };
    const Aktion diktat = [traeger]() -> QCoro::Task<bool> {
        auto protokoll =
            std::make_shared<Pruefprotokoll>(Pruefprotokoll::fromJson(ressourceJson(QStringLiteral("protokolle/rp7leer.json"))));
        diktatZeigen(protokoll, traeger);
        co_return true;
    };
    const auto vorschau = [](QStringList ids) {
        return Zuege::zeige(bildschirme::protokollVorschau, {{QStringLiteral("protokollIds"), ids}});
    };
    const Aktion skizze = z.oeffneAufgeklappt(QStringLiteral("pk3fertig"), QStringLiteral("Skizze"));

    return {
        {QStringLiteral("start-leer"), startseite, false},
        {QStringLiteral("start"), neueDaten, false},
        {QStringLiteral("start-suche"), suche, true, z.klick(QStringLiteral("Suche leeren"))},
        {QStringLiteral("faellige-pruefungen"), faellig},
        {QStringLiteral("neue-pruefung"), z.klick(QStringLiteral("Neue Prüfung"))},
        {QStringLiteral("dokument-menue"), z.klick(QStringLiteral("Mehr"))},
        {QStringLiteral("loeschen-frage"), loeschenFrage},
        {QStringLiteral("protokoll-leer"), Zuege::oeffne(QStringLiteral("rp7leer"))},
        {QStringLiteral("datum-waehlen"), z.oeffneAufgeklappt(QStringLiteral("rp7leer"), QStringLiteral("Datum wählen"))},
        {QStringLiteral("protokoll"), Zuege::oeffne(QStringLiteral("pk3fertig"))},
        {QStringLiteral("protokoll-aufgeklappt"), z.oeffneAufgeklappt(QStringLiteral("pk3fertig"))},
        {QStringLiteral("typenschild-pruefen"), pruefung},
        {QStringLiteral("typenschild-foto"), Zuege::kette({pruefung, z.klick(QStringLiteral("Vergrößern"))})},
        {QStringLiteral("diktat-ergebnis"), diktat},
        {QStringLiteral("skizze"), skizze},
        {QStringLiteral("skizze-beschriftung"),
         Zuege::kette(
             {z.neuerBildschirm(skizze), z.klick(QStringLiteral("Übernehmen")), z.warte(QStringLiteral("Bildunterschrift"))})},
        {QStringLiteral("kunde-unterschreibt"),
         z.oeffneAufgeklappt(QStringLiteral("pk3fertig"), QStringLiteral("Unterschreiben"))},
        {QStringLiteral("protokoll-vorschau"), vorschau({QStringLiteral("pk3fertig")})},
        {QStringLiteral("sammel-vorschau"), vorschau({QStringLiteral("ps5halle"), QStringLiteral("ps6halle")})},
    };
}

std::vector<Schritt> pruefbuchSchritte(const Zuege &z)
{
    Gang *gang = &z.gang();
    const QString gefuellt = QStringLiteral("lb1rolltor");
    const Aktion vorschau =
        z.neuerBildschirm(Zuege::zeige(bildschirme::pruefbuchVorschau, {{QStringLiteral("pruefbuchId"), gefuellt}}));
    const Aktion editor = z.neuerBildschirm(Zuege::zeige(bildschirme::positionen));
    const Aktion feldGewaehlt = Zuege::kette({editor, z.klick(QStringLiteral("typ"))});
    const Aktion unterschriften = z.neuerBildschirm(Zuege::zeige(bildschirme::unterschriften));
    const Aktion bericht = [gang]() -> QCoro::Task<bool> {
        const bool gezeigt = co_await uebernahmeBerichtZeigen(gang->fenster());
        co_return gezeigt;
    };

    return {
        {QStringLiteral("pruefbuch-leer"), Zuege::oeffne(QStringLiteral("lb2leer"))},
        {QStringLiteral("pruefbuch"), Zuege::oeffne(gefuellt)},
        {QStringLiteral("pruefbuch-aufgeklappt"), z.oeffneAufgeklappt(gefuellt)},
        {QStringLiteral("uebernahme-bericht"),
         Zuege::kette({z.neuerBildschirm(Zuege::oeffne(QStringLiteral("lb2leer"))), bericht})},
        {QStringLiteral("pruefbuch-beschriftung"),
         Zuege::kette({z.neuerBildschirm(z.oeffneAufgeklappt(gefuellt, QStringLiteral("Skizze zeichnen"))),
                       z.klick(QStringLiteral("Übernehmen")), z.warte(QStringLiteral("Bildunterschrift"))})},
        {QStringLiteral("pruefbuch-vorschau"), vorschau},
        {QStringLiteral("pruefbuch-kalibrierung"),
         Zuege::kette({vorschau, z.klick(QStringLiteral("Feldpositionen einblenden"))})},
        {QStringLiteral("pruefbuch-vorschau-menue"), Zuege::kette({vorschau, z.klick(QStringLiteral("Menü"))})},
        {QStringLiteral("positionen"), editor},
        {QStringLiteral("positionen-feld"), feldGewaehlt},
        {QStringLiteral("positionen-hilfslinie"),
         Zuege::kette(
             {feldGewaehlt,
              z.klick(QStringLiteral("Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen.")),
              z.klick(QStringLiteral("Senkrechte Hilfslinie")), Zuege::pause()})},
        {QStringLiteral("positionen-verlassen"),
         Zuege::kette({feldGewaehlt, z.klick(QStringLiteral("Nach rechts")), z.klick(QStringLiteral("Zurück"))})},
        {QStringLiteral("positionen-zuruecksetzen"), Zuege::kette({editor, z.klick(QStringLiteral("Alles zurücksetzen"))})},
        {QStringLiteral("unterschriften"), unterschriften},
        {QStringLiteral("unterschrift-loeschen"),
         Zuege::kette({unterschriften, z.klick(QStringLiteral("Firmenstempel: Löschen"))})},
        {QStringLiteral("unterschrift-zeichnen"),
         Zuege::kette({unterschriften, z.neuerBildschirm(z.klick(QStringLiteral("Betreiber: Zeichnen")))})},
    };
}

} // namespace ostrel::Rundgang
