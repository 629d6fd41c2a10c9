// ostrel pdf protokoll: report PDFs, one report or a collection, as the preview makes them.
#include "ausgabe.h"
#include "befehle.h"

#include "data/dokument_liste.h"
#include "data/positionen_repository.h"
#include "data/unterschrift_repository.h"
#include "pdf/pruefbuch_pdf.h"
#include "pdf/pruefprotokoll_pdf.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <variant>

namespace ostrel::cli {

namespace {

// Turns stored documents into PDF files: one or several reports into one file, or a single logbook
// into its form. pdf takes the kind from the first argument and passes the rest on. Both paths run
// in the same order: check the ids, load the documents, settle the target path, fetch the wanted
// signature and stamp images, compose the PDF in memory and write it last. The path is printed
// only after the file has been written.
const QString befehlName = QStringLiteral("pdf");

// The stored image of a role when the switch asks for it and one is stored, as the preview does.
QCoro::Task<std::optional<QByteArray>> gespeichertesBild(bool gewuenscht, UnterschriftRolle rolle)
{
    if (!gewuenscht)
        co_return std::nullopt;
    UnterschriftRepository ablage;
    co_return co_await ablage.laden(rolle);
}

// The file named by -o, or the preview's name in the current folder. Refused before anything is
// composed when it names something that is not a plain file.
QString ausgabeZiel(const QCommandLineParser &parser, const QString &vorgabeName)
{
    const QString gewaehlt =
        parser.isSet(QStringLiteral("o")) ? parser.value(QStringLiteral("o")) : QDir::current().filePath(vorgabeName);
    // Made absolute once, so that the check, the writing and the printed path all mean the same
    // file.
    const QString ziel = QFileInfo(gewaehlt).absoluteFilePath();
    // Returns nothing that is looked at, so a refusal can only arrive as an exception, which
    // ausfuehren in main.cpp reports.
    pruefeSchreibziel(ziel);
    return ziel;
}

QCoro::Task<int> protokoll(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("o"), QString(), QStringLiteral("DATEI")});
    parser.addOption({QStringLiteral("unterschrift"), QString()});
    parser.addOption({QStringLiteral("stempel"), QString()});
    if (!parser.parse(QStringList{befehlName} + argumente))
        co_return falscheBenutzung(befehlName, parserFehler(parser));
    const QStringList ids = parser.positionalArguments();
    if (ids.isEmpty())
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte mindestens eine Kennung eines Prüfprotokolls angeben."));
    // All ids are checked before the first document is loaded, so a malformed third id ends the
    // command at once with the usage code.
    for (const QString &id : ids) {
        if (!istGueltigeId(id)) {
            meldung(UngueltigeIdFehler(id).meldung());
            co_return Ende::benutzungsfehler;
        }
    }

    // Filled in the order of the arguments, which is the page order the help text promises. An id
    // given twice is loaded and added twice.
    std::vector<Pruefprotokoll> protokolle;
    for (const QString &id : ids) {
        const auto dokument = co_await DokumentListe::finden(id);
        if (!dokument) {
            meldung(QStringLiteral("Es gibt kein Dokument mit der Kennung „%1“.").arg(id));
            co_return Ende::nichtGefunden;
        }
        // The lookup finds both kinds of document. The kind is checked first because std::get
        // throws on the wrong alternative.
        if (!std::holds_alternative<Pruefprotokoll>(*dokument))
            co_return falscheBenutzung(befehlName, QStringLiteral("„%1“ ist ein Prüfbuch, kein Prüfprotokoll.").arg(id));
        protokolle.push_back(std::get<Pruefprotokoll>(*dokument));
    }

    // The suggested name is derived from the loaded reports, so this has to come after the loop.
    const QString ziel = ausgabeZiel(parser, PruefprotokollPdf::dateiname(protokolle));
    std::optional<QByteArray> unterschrift =
        co_await gespeichertesBild(parser.isSet(QStringLiteral("unterschrift")), UnterschriftRolle::monteur);
    std::optional<QByteArray> stempel =
        co_await gespeichertesBild(parser.isSet(QStringLiteral("stempel")), UnterschriftRolle::stempel);
    // Stamp first, then signature. Both have the same type, so swapped arguments would compile and
    // put each image in the other's place. A single report takes this way too, as a collection of
    // one.
    const QByteArray pdf = co_await PruefprotokollPdf::erzeugeSammlung(protokolle, std::move(stempel), std::move(unterschrift));

    // The PDF is complete in memory by now, so an error while composing it does not touch an
    // existing file.
    schreibeAtomar(ziel, pdf);
    zeile(QDir::toNativeSeparators(ziel));
    co_return Ende::erfolg;
}

QCoro::Task<int> pruefbuch(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("o"), QString(), QStringLiteral("DATEI")});
    parser.addOption({QStringLiteral("kalibrierung"), QString()});
    parser.addOption({QStringLiteral("unterschrift"), QString()});
    parser.addOption({QStringLiteral("stempel"), QString()});
    if (!parser.parse(QStringList{befehlName} + argumente))
        co_return falscheBenutzung(befehlName, parserFehler(parser));
    const QStringList ids = parser.positionalArguments();
    // A logbook PDF covers one document, so two ids are refused here, unlike for reports.
    if (ids.size() != 1)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte genau eine Kennung eines Prüfbuchs angeben."));
    const QString id = ids.front();
    if (!istGueltigeId(id)) {
        meldung(UngueltigeIdFehler(id).meldung());
        co_return Ende::benutzungsfehler;
    }
    const auto dokument = co_await DokumentListe::finden(id);
    if (!dokument) {
        meldung(QStringLiteral("Es gibt kein Dokument mit der Kennung „%1“.").arg(id));
        co_return Ende::nichtGefunden;
    }
    if (!std::holds_alternative<Pruefbuch>(*dokument))
        co_return falscheBenutzung(befehlName, QStringLiteral("„%1“ ist ein Prüfprotokoll, kein Prüfbuch.").arg(id));
    const Pruefbuch buch = std::get<Pruefbuch>(*dokument);

    const QString ziel = ausgabeZiel(parser, PruefbuchPdf::dateiname(buch));
    // The preview's switches: the signature switch brings both stored signatures.
    const bool unterschriften = parser.isSet(QStringLiteral("unterschrift"));
    // An empty optional stands both for an image nobody asked for and for one that is not stored,
    // so a missing image is no error.
    std::optional<QByteArray> stempel =
        co_await gespeichertesBild(parser.isSet(QStringLiteral("stempel")), UnterschriftRolle::stempel);
    std::optional<QByteArray> betreiber = co_await gespeichertesBild(unterschriften, UnterschriftRolle::betreiber);
    std::optional<QByteArray> monteur = co_await gespeichertesBild(unterschriften, UnterschriftRolle::monteur);
    // The positions as the user moved them, as the preview prints them.
    PositionenRepository positionen;
    // Nothing is handed from here to erzeuge, yet the printed positions depend on this load, so it
    // has to finish before the PDF is composed.
    co_await positionen.laden();
    // The three images share one type and are told apart by order alone: stamp, operator, fitter.
    const QByteArray pdf = co_await PruefbuchPdf::erzeuge(buch, parser.isSet(QStringLiteral("kalibrierung")), std::move(stempel),
                                                          std::move(betreiber), std::move(monteur));

    schreibeAtomar(ziel, pdf);
    zeile(QDir::toNativeSeparators(ziel));
    co_return Ende::erfolg;
}

QCoro::Task<int> pdf(QStringList argumente)
{
    // A call without a kind becomes an empty string, which matches neither branch and ends in the
    // usage message. takeFirst on an empty list is not allowed.
    const QString art = argumente.isEmpty() ? QString() : argumente.takeFirst();
    if (art == QLatin1String("protokoll"))
        co_return co_await protokoll(std::move(argumente));
    if (art == QLatin1String("pruefbuch"))
        co_return co_await pruefbuch(std::move(argumente));
    co_return falscheBenutzung(befehlName, QStringLiteral("Bitte „protokoll“ oder „pruefbuch“ angeben."));
}

} // namespace

void pdfBefehle(Befehle &befehle)
{
    befehle[befehlName] = {
        QStringLiteral("PDF eines Prüfprotokolls, einer Sammlung oder eines Prüfbuchs erzeugen"),
        QStringLiteral("ostrel pdf protokoll KENNUNG [KENNUNG …] [-o DATEI] [--unterschrift] [--stempel]\n\n"
                       "Erzeugt das PDF eines Prüfprotokolls oder, bei mehreren Kennungen, ein Sammel-PDF in der\n"
                       "angegebenen Reihenfolge, und gibt den Pfad der Datei aus. Ohne -o landet die Datei im\n"
                       "aktuellen Ordner unter dem Namen, den auch die Vorschau verwendet.\n"
                       "--unterschrift setzt die hinterlegte Monteur-Unterschrift ein, --stempel den Firmenstempel\n"
                       "(jeweils nur, wenn eines hinterlegt ist).\n\n"
                       "ostrel pdf pruefbuch KENNUNG [-o DATEI] [--kalibrierung] [--unterschrift] [--stempel]\n\n"
                       "Erzeugt das PDF eines Prüfbuchs auf der Formularvorlage. --kalibrierung zeigt Messraster und\n"
                       "Feldrahmen, --unterschrift setzt die hinterlegten Unterschriften von Betreiber und Monteur ein.\n"
                       "Exit-Code 2: falsche Angabe oder ungültige Kennung, 3: kein Dokument mit dieser Kennung."),
        pdf};
}

} // namespace ostrel::cli
