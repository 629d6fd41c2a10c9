// ostrel faellig | folge: which doors are due, and the follow-up inspection of one.
#include "ausgabe.h"
#include "befehle.h"

#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/faellige_tore.h"
#include "data/kalender.h"
#include "util/systemgrund.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QSaveFile>

namespace ostrel::cli {

namespace {

// Lists the doors whose next inspection is due and creates the follow-up inspection of one
// document. For the list, faellig reads all document entries, lets FaelligeTore pick the doors up
// to a date and hands the same result to the calendar file and then to either JSON or
// tab-separated rows. folge passes an id to DokumentListe::folgepruefung and prints the id of the
// resulting document.
const QString faelligName = QStringLiteral("faellig");
const QString folgeName = QStringLiteral("folge");

QString isoTag(QDate tag)
{
    // Gives the form 2025-03-07, which also sorts correctly as text. An invalid date becomes an
    // empty string.
    return tag.toString(Qt::ISODate);
}

Json alsJson(const FaelligeTore::Tor &t)
{
    const DokumentEintrag &e = *t.neuestes;
    Json j = Json::object();
    j["faellig_am"] = json::von(isoTag(t.faelligAm));
    j["zuletzt_geprueft"] = json::von(isoTag(t.zuletztGeprueft));
    j["ueberfaellig"] = t.ueberfaellig;
    j["formular"] = json::von(formular::name(e.formular));
    j["id"] = json::von(e.id);
    j["titel"] = json::von(e.titel);
    j["betreiber"] = json::von(e.betreiber);
    j["betriebsort"] = json::von(e.betriebsort);
    return j;
}

// One appointment per door on its due day. The uid comes from the door alone, so that the next
// file's appointment for it replaces this one in the calendar.
Termin alsTermin(const FaelligeTore::Tor &t)
{
    const DokumentEintrag &e = *t.neuestes;
    // SHA-256 gives 64 hex digits, of which the first 32 are kept. Changing the hash, the length
    // or the suffix below gives each door a new uid, and the next import would then add
    // appointments beside the old ones.
    const QByteArray tor = QCryptographicHash::hash(e.tor.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    QString zusammenfassung = QStringLiteral("Prüfung fällig: %1").arg(e.titel);
    // Title "Tor 3" and operator "Bauhof" give "Prüfung fällig: Tor 3, Bauhof"; without an
    // operator no comma is left hanging.
    if (!e.betreiber.isEmpty())
        zusammenfassung += QStringLiteral(", ") + e.betreiber;
    // Designated initializers must stand in the order in which Termin declares its members,
    // otherwise this does not compile.
    return Termin{
        .tag = t.faelligAm,
        .uid = QString::fromLatin1(tor) + QStringLiteral("@ostrel-pruefbuch"),
        .zusammenfassung = zusammenfassung,
        .ort = e.betriebsort,
        .beschreibung = QStringLiteral("%1, zuletzt geprüft am %2.\nDokument: %3")
                            .arg(formular::kurzname(e.formular), t.zuletztGeprueft.toString(QStringLiteral("dd.MM.yyyy")), e.id),
    };
}

// Written whole or not at all: a calendar that broke off would import half the doors.
std::optional<QString> kalenderSchreiben(const QString &pfad, const std::vector<FaelligeTore::Tor> &tore)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return leaves an existing calendar as it was.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return QStringLiteral("Der Kalender lässt sich nicht schreiben: %1").arg(systemgrund::zuDatei(datei));
    Kalender kalender(datei);
    for (const FaelligeTore::Tor &t : tore)
        kalender.eintragen(alsTermin(t));
    // The calendar has to be finished before the commit. If abschliessen fails, commit is not
    // reached and the destructor of datei drops the temporary file.
    if (!kalender.abschliessen() || !datei.commit())
        return QStringLiteral("Der Kalender lässt sich nicht schreiben: %1").arg(systemgrund::zuDatei(datei));
    // An empty optional means success here; a filled one carries the message for the user.
    return std::nullopt;
}

QCoro::Task<int> faellig(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("json"), QString()});
    parser.addOption({QStringLiteral("bis"), QString(), QStringLiteral("JJJJ-MM-TT")});
    parser.addOption({QStringLiteral("ics"), QString(), QStringLiteral("DATEI")});
    // parse takes the first element for the program name, so the command name is put in front;
    // without it the first real argument would be swallowed. Unlike process, parse returns false
    // on an error and does not end the program.
    if (!parser.parse(QStringList{faelligName} + argumente))
        co_return falscheBenutzung(faelligName, parserFehler(parser));
    if (!parser.positionalArguments().isEmpty())
        co_return falscheBenutzung(faelligName, QStringLiteral("„faellig“ erwartet keine weiteren Angaben."));
    const QDate heute = QDate::currentDate();
    QDate bis = heute.addDays(28);
    if (parser.isSet(QStringLiteral("bis"))) {
        // Dates that do not exist, such as 2025-02-30, come back invalid and are refused as well.
        bis = QDate::fromString(parser.value(QStringLiteral("bis")), QStringLiteral("yyyy-MM-dd"));
        if (!bis.isValid())
            co_return falscheBenutzung(
                faelligName, QStringLiteral("„%1“ ist kein Datum der Form JJJJ-MM-TT.").arg(parser.value(QStringLiteral("bis"))));
    }

    // The result below hands out plain pointers to DokumentEintrag, so this list has to stay alive
    // as long as ergebnis is in use.
    const std::vector<DokumentEintrag> eintraege = co_await DokumentListe::eintraege();
    const FaelligeTore::Ergebnis ergebnis =
        FaelligeTore::bis(eintraege, bis, heute, Einstellungen::aktuell().pruefintervallMonate);
    // Doors that cannot be dated are reported through meldung, on stderr, so that the list on the
    // standard output stays readable for scripts.
    for (const DokumentEintrag *e : ergebnis.ohneDatum)
        meldung(QStringLiteral("Ohne Prüfdatum, nicht aufgeführt: %1 „%2“ (%3)")
                    .arg(formular::kurzname(e->formular), e->titel, e->id));

    // The calendar is written before the list is printed, so a failed file ends the command
    // without any list. On success the list still follows.
    if (parser.isSet(QStringLiteral("ics"))) {
        if (const std::optional<QString> fehler = kalenderSchreiben(parser.value(QStringLiteral("ics")), ergebnis.tore)) {
            meldung(*fehler);
            co_return Ende::fehlschlag;
        }
    }
    if (parser.isSet(QStringLiteral("json"))) {
        jsonArray(ergebnis.tore.size(), [&](std::size_t i) { return alsJson(ergebnis.tore[i]); });
        co_return Ende::erfolg;
    }
    Zeilenblock block;
    for (const FaelligeTore::Tor &t : ergebnis.tore) {
        const DokumentEintrag &e = *t.neuestes;
        // The columns have a fixed order that the help text promises. A door that is not overdue
        // keeps an empty second column, so the later ones do not shift.
        block.anfuegen(tsv({isoTag(t.faelligAm), t.ueberfaellig ? QStringLiteral("überfällig") : QString(), e.betreiber,
                            e.betriebsort, e.titel, isoTag(t.zuletztGeprueft), formular::kurzname(e.formular), e.id}));
    }
    co_return Ende::erfolg;
}

QCoro::Task<int> folge(QStringList argumente)
{
    int ende = Ende::erfolg;
    // Without a usable id, idArgument leaves the exit code to return in ende.
    const std::optional<QString> id = idArgument(folgeName, argumente, ende);
    if (!id)
        co_return ende;
    const std::optional<DokumentListe::Folge> folge = co_await DokumentListe::folgepruefung(*id);
    if (!folge) {
        meldung(keinDokument(*id));
        co_return Ende::nichtGefunden;
    }
    // The document is a variant, and the generic lambda works for each alternative as long as it
    // has an id of the same type. Only the id is printed, so that a script can pass it on.
    zeile(std::visit([](const auto &d) { return d.id; }, folge->dokument));
    co_return Ende::erfolg;
}

} // namespace

void faelligBefehle(Befehle &befehle)
{
    befehle[faelligName] = {
        QStringLiteral("listet die Tore, deren nächste Prüfung fällig ist"),
        QStringLiteral("Aufruf: ostrel faellig [--bis JJJJ-MM-TT] [--json] [--ics DATEI]\n\n"
                       "Jedes Tor, dessen nächste Prüfung bis zum Datum fällig ist (ohne --bis: heute in 28 Tagen),\n"
                       "nach Fälligkeit, Betreiber, Betriebsort und Bezeichnung. Ein Tor ist sein Betreiber, sein\n"
                       "Betriebsort und seine Bezeichnung; es zählt seine letzte Prüfung, fällig ist es das\n"
                       "Prüfintervall später (Einstellungen, Vorgabe 12 Monate). Je Tor eine Zeile: fällig am,\n"
                       "„überfällig“ oder leer, Betreiber, Betriebsort, Bezeichnung, zuletzt geprüft, Formular,\n"
                       "Kennung des neuesten Dokuments, durch Tabulatoren getrennt.\n"
                       "--json: dieselbe Liste als JSON-Array.\n"
                       "--ics DATEI: dieselbe Liste zusätzlich als Kalenderdatei (iCalendar), ein ganztägiger\n"
                       "Termin je Tor; ein zweiter Import aktualisiert die Termine, statt sie zu verdoppeln."),
        faellig,
    };
    befehle[folgeName] = {
        QStringLiteral("legt die Folgeprüfung eines Tors an"),
        QStringLiteral("Aufruf: ostrel folge ID\n\n"
                       "Zu einem Prüfprotokoll: ein neues Protokoll desselben Tors mit Betreiber, Tor- und\n"
                       "Antriebsdaten, datiert auf heute, ohne Ergebnisse; das alte bleibt unverändert.\n"
                       "Zu einem Prüfbuch: ein neuer Prüfnachweis von heute im selben Prüfbuch.\n"
                       "Prüfer und Firma kommen aus den Einstellungen. Gibt die Kennung des Dokuments aus."),
        folge,
    };
}

} // namespace ostrel::cli
