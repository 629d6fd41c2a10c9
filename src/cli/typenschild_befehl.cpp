// ostrel typenschild: reads one nameplate photo and, for a document, takes its values over as the
// series capture does with one photo.
#include "ausgabe.h"
#include "befehle.h"

#include "ai/claude_client.h"
#include "ai/image_prep.h"
#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/uebernahme.h"
#include "platform/start.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/fehler_text.h"
#include "util/worker.h"
#include "validation/plausibility.h"

#include <QCommandLineParser>

#include <optional>
#include <variant>

namespace ostrel::cli {

namespace {

// Sends one nameplate photo to the AI service, prints the checked reading as JSON and, if asked,
// puts the values into a report or logbook. typenschild checks the arguments, loads the document
// and the image file, and then picks nurLesen or inDokument; both get their reading from lesen.
// With a document, the photo is stored before the service is called, and a failed reading leaves a
// note in the document. Overloads of speichern and bericht let one template serve both document
// types.
const QString befehlName = QStringLiteral("typenschild");

// Larger files are no photo; reading them whole would only fill the memory.

// A checked reading and the note a doubtful photo leaves for the technician.
struct Lesung {
    NameplateExtraction extraction;
    // Stays empty when the preparation found nothing to remark on the photo.
    QString fotoHinweis;
};

QCoro::Task<Lesung> lesen(QByteArray bytes, QString modell)
{
    const PreparedImage bild = co_await ImagePrep::aufbereiten(std::move(bytes));
    ClaudeNameplateExtractor extractor;
    // Base64 is plain ASCII, so the conversion from Latin-1 loses nothing.
    BildDaten daten{bild.mediaType(), QString::fromLatin1(bild.base64())};
    const NameplateExtraction gelesen = co_await extractor.extract(std::move(daten), modell);
    // The plausibility check runs here, so callers print and take over the checked values and not
    // the raw answer.
    Lesung lesung{Plausibility::pruefe(gelesen), QString()};
    if (bild.qualityHint())
        lesung.fotoHinweis = QStringLiteral("Foto: %1 Werte besonders genau prüfen.").arg(*bild.qualityHint());
    co_return lesung;
}

void ausgeben(const NameplateExtraction &extraction)
{
    // The JSON goes to the standard output alone; reports and errors go through meldung, so the
    // output can be piped into another program.
    zeile(QString::fromStdString(extraction.toJson().dump(2)));
}

QCoro::Task<void> speichern(Pruefprotokoll protokoll)
{
    // The parameter is a copy, so the new time of change reaches the stored document but not the
    // caller's object.
    protokoll.geaendertAm = Zeitpunkt::jetzt();
    ProtokollRepository ablage;
    co_await ablage.speichern(std::move(protokoll));
}

// Same name as for the report, so that inDokument can save either type without knowing which it
// has.
QCoro::Task<void> speichern(Pruefbuch pruefbuch)
{
    pruefbuch.geaendertAm = Zeitpunkt::jetzt();
    PruefbuchRepository ablage;
    co_await ablage.speichern(std::move(pruefbuch));
}

// The take-over report as the report screen's dialog words it.
QString bericht(const UebernahmeErgebnis &e, const Pruefprotokoll &)
{
    QStringList absaetze;
    // An empty list adds no paragraph. With "Hersteller" and "Typ" taken over and nothing else,
    // the text is "Ins Protokoll: Hersteller, Typ"; with three empty lists it is empty and the
    // caller prints nothing.
    const auto absatz = [&absaetze](const QString &kopf, const QStringList &namen) {
        if (!namen.isEmpty())
            absaetze.append(kopf + namen.join(QStringLiteral(", ")));
    };
    absatz(QStringLiteral("Ins Protokoll: "), e.uebernommen);
    absatz(QStringLiteral("Nur Stammdaten: "), e.ohneFormularfeld);
    absatz(QStringLiteral("Nicht übernommen: "), e.nichtUebernommen);
    return absaetze.join(QStringLiteral("\n\n"));
}

// The logbook screen's wording of the same report.
QString bericht(const UebernahmeErgebnis &e, const Pruefbuch &)
{
    QStringList absaetze;
    const auto absatz = [&absaetze](const QString &kopf, const QStringList &namen, const QString &zusatz) {
        // The number in the heading comes from the list itself: two names give "Ins Prüfbuch
        // geschrieben (2):" and the names on the next line.
        if (!namen.isEmpty())
            absaetze.append(kopf.arg(namen.size()) + u'\n' + namen.join(QStringLiteral(", ")) + zusatz);
    };
    absatz(QStringLiteral("Ins Prüfbuch geschrieben (%1):"), e.uebernommen, QString());
    absatz(QStringLiteral("Nur in den Stammdaten (%1):"), e.ohneFormularfeld,
           QStringLiteral(", diese Angaben haben im Formular kein Feld, bleiben aber erhalten."));
    absatz(QStringLiteral("Nicht übernommen (%1):"), e.nichtUebernommen,
           QStringLiteral(", entweder nicht bestätigt oder im Prüfbuch bereits ausgefüllt."));
    return absaetze.join(QStringLiteral("\n\n"));
}

// The photo is stored as waiting first, so that a failed reading loses nothing; the document is
// saved either way, with the values or with the note why there are none.
template <typename Dokument>
QCoro::Task<int> inDokument(Dokument dokument, QByteArray bytes, QString modell)
{
    FotoRepository fotos;
    // Stands outside the try block: if the photo cannot be stored, the error goes up to ausfuehren
    // and the service is not called. bytes is passed on without a move because lesen still needs
    // it.
    const QString pfad = co_await fotos.ablegen(dokument.id, bytes);
    // Carries the message out of the handler, since co_await is not allowed inside a catch block
    // and the document still has to be saved afterwards.
    QString fehler;
    try {
        const Lesung lesung = co_await lesen(std::move(bytes), modell);
        ausgeben(lesung.extraction);
        const UebernahmeErgebnis ergebnis = Uebernahme::ohneDurchsicht(lesung.extraction, dokument);
        // The notes are added after the values were taken over and before the document is saved,
        // so they are stored together with them.
        if (!lesung.fotoHinweis.isEmpty())
            dokument.zuPruefen.append(lesung.fotoHinweis);
        dokument.zuPruefen.append(Uebernahme::zuPruefen(lesung.extraction, ergebnis));
        co_await fotos.erledigt(dokument.id, pfad);
        co_await speichern(dokument);
        const QString text = bericht(ergebnis, dokument);
        if (!text.isEmpty())
            meldung(text);
        co_return Ende::erfolg;
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    dokument.zuPruefen.append(Uebernahme::nichtAusgewertet(fehler, dokument));
    // An error in this save is not caught here and reaches ausfuehren, which reports it.
    co_await speichern(dokument);
    meldung(fehler);
    co_return Ende::fehlschlag;
}

QCoro::Task<int> nurLesen(QByteArray bytes, QString modell)
{
    QString fehler;
    // Errors are caught here so that the user gets the wording of fehlerText and not the general
    // message for unexpected errors in main.cpp. No document is involved, so there is nothing to
    // save.
    try {
        const Lesung lesung = co_await lesen(std::move(bytes), modell);
        ausgeben(lesung.extraction);
        co_return Ende::erfolg;
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    meldung(fehler);
    co_return Ende::fehlschlag;
}

QCoro::Task<int> typenschild(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("modell"), QString(), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("protokoll"), QString(), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("pruefbuch"), QString(), QStringLiteral("ID")});
    if (!parser.parse(QStringList{befehlName} + argumente))
        co_return falscheBenutzung(befehlName, parserFehler(parser));
    if (parser.positionalArguments().size() != 1)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte genau eine Bilddatei angeben."));
    const bool alsProtokoll = parser.isSet(QStringLiteral("protokoll"));
    const bool alsPruefbuch = parser.isSet(QStringLiteral("pruefbuch"));
    if (alsProtokoll && alsPruefbuch)
        co_return falscheBenutzung(befehlName,
                                   QStringLiteral("Bitte höchstens eines angeben: --protokoll ID oder --pruefbuch ID."));
    // A blank model id is refused, so that it does not reach the service as a name.
    if (parser.isSet(QStringLiteral("modell")) && parser.value(QStringLiteral("modell")).trimmed().isEmpty())
        co_return falscheBenutzung(befehlName, QStringLiteral("Nach --modell fehlt die Kennung des Modells."));
    // Stays empty when no document is named; the validity check below is then skipped.
    const QString id = alsProtokoll ? parser.value(QStringLiteral("protokoll"))
        : alsPruefbuch              ? parser.value(QStringLiteral("pruefbuch"))
                                    : QString();
    if ((alsProtokoll || alsPruefbuch) && !istGueltigeId(id)) {
        meldung(UngueltigeIdFehler(id).meldung());
        co_return Ende::benutzungsfehler;
    }

    co_await Start::laden();
    // Left empty when the photo is only to be read; this decides between nurLesen and inDokument
    // further down.
    std::optional<std::variant<Pruefprotokoll, Pruefbuch>> dokument;
    if (alsProtokoll || alsPruefbuch) {
        dokument = co_await DokumentListe::finden(id);
        // Compares the kind found with the kind asked for. A logbook id after --protokoll gives
        // false against true and counts as not found; after --pruefbuch both sides are false and
        // it passes. The test for an empty result comes first, because the variant may only be
        // read if there is one.
        if (!dokument || std::holds_alternative<Pruefprotokoll>(*dokument) != alsProtokoll) {
            meldung(alsProtokoll ? QStringLiteral("Es gibt kein Prüfprotokoll mit der Kennung „%1“.").arg(id)
                                 : QStringLiteral("Es gibt kein Prüfbuch mit der Kennung „%1“.").arg(id));
            co_return Ende::nichtGefunden;
        }
    }

    const QString eingabe = parser.positionalArguments().first();
    // The file is checked before it is read whole, and after the document lookup, so an unknown id
    // is reported first.
    if (const std::optional<QString> fehler = fotoDateiUnbrauchbar(eingabe)) {
        meldung(*fehler);
        co_return Ende::fehlschlag;
    }
    // Holds its own copy of the path, since aufWorker runs it away from this coroutine.
    auto leseArbeit = [eingabe] { return leseDatei(eingabe); };
    QByteArray bytes = co_await aufWorker(std::move(leseArbeit));

    // An explicit model applies to this call only; the stored setting is used otherwise and is not
    // changed.
    const QString modell = parser.isSet(QStringLiteral("modell")) ? parser.value(QStringLiteral("modell")).trimmed()
                                                                  : Einstellungen::aktuell().modell;
    if (!dokument)
        co_return co_await nurLesen(std::move(bytes), modell);
    // get_if returns null for a logbook, which leaves only the second alternative for the std::get
    // below. The document is moved out, so dokument must not be used after this point.
    if (auto *protokoll = std::get_if<Pruefprotokoll>(&*dokument))
        co_return co_await inDokument(std::move(*protokoll), std::move(bytes), modell);
    co_return co_await inDokument(std::get<Pruefbuch>(std::move(*dokument)), std::move(bytes), modell);
}

} // namespace

void typenschildBefehl(Befehle &befehle)
{
    // The usage line and exit codes in the help text are written by hand and have to follow any
    // change to the options above.
    befehle[befehlName] = {
        QStringLiteral("liest ein Typenschild-Foto und übernimmt die Werte in ein Dokument"),
        QStringLiteral("Aufruf: ostrel typenschild DATEI [--modell ID] [--protokoll ID | --pruefbuch ID]\n\n"
                       "Bereitet das Foto auf, lässt es vom KI-Dienst lesen, prüft die Werte und gibt die Auswertung\n"
                       "als JSON aus. Mit --protokoll oder --pruefbuch wird das Foto beim Dokument abgelegt, die Werte\n"
                       "werden übernommen und das Dokument gespeichert; was wohin ging, steht auf stderr. Schlägt das\n"
                       "Lesen fehl, bekommt das Dokument einen Hinweis und das Foto bleibt „Noch nicht ausgewertet“.\n"
                       "Exit-Codes: 0 Erfolg, 1 Auswertung fehlgeschlagen, 2 falscher Aufruf, 3 kein solches Dokument."),
        typenschild,
    };
}

} // namespace ostrel::cli
