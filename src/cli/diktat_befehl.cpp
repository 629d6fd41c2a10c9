// ostrel diktat: evaluates a dictated text for one document and shows, or applies, what the
// dictation screen would suggest.
#include "ausgabe.h"
#include "befehle.h"

#include "ai/claude_client.h"
#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/diktat_ablauf.h"
#include "platform/start.h"
#include "util/dokument_id.h"

#include <QCommandLineParser>

#include <optional>
#include <variant>

namespace ostrel::cli {

namespace {

const QString befehlName = QStringLiteral("diktat");

// The result screen of the command line: every suggestion as one line, applied when asked to.
QCoro::Task<bool> vorschlaegeZeigen(std::vector<DiktatVorschlag> vorschlaege, QString hinweis, bool anwenden)
{
    // The hint comes before the suggestions and is not escaped as a tab-separated line, so readers
    // of the columns must expect it.
    if (!hinweis.isEmpty())
        zeile(QStringLiteral("Hinweis: ") + hinweis);
    // The column order is the one the help text promises. The last column tells whether the
    // suggestion is selected, not whether it was applied.
    for (const DiktatVorschlag &v : vorschlaege)
        zeile(tsv({vorschlag_art::name(v.art), v.key, v.label, v.alt, v.neu,
                   v.ausgewaehlt ? QStringLiteral("1") : QStringLiteral("0")}));
    // Stands in for the user's confirmation: the suggestions are printed either way, and
    // --anwenden alone decides the answer.
    co_return anwenden;
}

// Runs the dictation sequence on a document held by the caller; true when something was applied.
// `meldungen` receives the sequence's messages, `fehler` whether the evaluation failed.
QCoro::Task<bool> auswerten(ClaudeNameplateExtractor &extractor, QString text, DiktatZiel ziel, bool anwenden,
                            QString &meldungText, bool &fehler)
{
    // The sequence reaches the outside only through these four callbacks. They capture the
    // extractor and both output variables by reference, so the caller's frame must live until the
    // sequence is done; it does, because diktat() awaits this task.
    DiktatAblauf ablauf;
    // The model is read from the settings when the evaluation is requested, not when the callback
    // is set up.
    ablauf.auswerten = [&extractor](QString t, bool mitHaken) {
        return extractor.diktatAuswerten(std::move(t), mitHaken, Einstellungen::aktuell().modell);
    };
    // The flag is the only sign of a failed evaluation that diktat() gets, as the returned bool
    // just says whether something was applied. An ExtractionException brings its own text for the
    // user; the what() of any other exception is wrapped in a general sentence.
    ablauf.fehlermeldung = [&fehler](const std::exception &e) {
        fehler = true;
        if (const auto *ki = dynamic_cast<const ExtractionException *>(&e))
            return ki->message();
        return DiktatMeldungen::fehlgeschlagen(QString::fromUtf8(e.what()));
    };
    // Each message replaces the one before, so the caller prints only the last.
    ablauf.melden = [&meldungText](const QString &m) { meldungText = m; };
    ablauf.bestaetigen = [anwenden](std::vector<DiktatVorschlag> &vorschlaege, QString hinweis) {
        return vorschlaegeZeigen(vorschlaege, std::move(hinweis), anwenden);
    };
    co_return co_await diktatAuswertenUndUebernehmen(std::move(ablauf), std::move(text), std::move(ziel));
}

// Goes from cheap checks to expensive ones: options, text and id first, then the document, and
// only then the request to the AI service. A wrong call therefore costs nothing.
QCoro::Task<int> diktat(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("protokoll"), QString(), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("pruefbuch"), QString(), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("anwenden"), QString()});
    if (!parser.parse(QStringList{befehlName} + argumente))
        co_return falscheBenutzung(befehlName, parserFehler(parser));
    const bool alsProtokoll = parser.isSet(QStringLiteral("protokoll"));
    // The two flags are equal when both options are given or neither is; both cases are refused,
    // and from here on alsProtokoll alone tells the kind.
    if (alsProtokoll == parser.isSet(QStringLiteral("pruefbuch")))
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte genau eines angeben: --protokoll ID oder --pruefbuch ID."));
    const QStringList texte = parser.positionalArguments();
    // Text without quotation marks arrives as several arguments and is refused, not joined.
    if (texte.size() != 1)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte den Text als ein Argument angeben (in Anführungszeichen)."));
    const QString text = texte.first();
    if (text.trimmed().isEmpty())
        co_return falscheBenutzung(befehlName, QStringLiteral("Der Text ist leer."));
    const QString id = parser.value(alsProtokoll ? QStringLiteral("protokoll") : QStringLiteral("pruefbuch"));
    // A malformed id is wrong usage (exit 2); a well-formed one without a document ends further
    // down with exit 3.
    if (!istGueltigeId(id)) {
        meldung(UngueltigeIdFehler(id).meldung());
        co_return Ende::benutzungsfehler;
    }

    co_await Start::laden();
    auto dokument = co_await DokumentListe::finden(id);
    // The kind must match as well: the id of a Prüfbuch given with --protokoll counts as not
    // found. The std::get calls below rely on this check, since they would throw on the other
    // alternative.
    if (!dokument || std::holds_alternative<Pruefprotokoll>(*dokument) != alsProtokoll) {
        meldung(alsProtokoll ? QStringLiteral("Es gibt kein Prüfprotokoll mit der Kennung „%1“.").arg(id)
                             : QStringLiteral("Es gibt kein Prüfbuch mit der Kennung „%1“.").arg(id));
        co_return Ende::nichtGefunden;
    }

    const bool anwenden = parser.isSet(QStringLiteral("anwenden"));
    ClaudeNameplateExtractor extractor;
    QString meldungText;
    bool fehler = false;
    // `dokument` stays in this frame until the save below, which writes this same object.
    DiktatZiel ziel = alsProtokoll ? DiktatZiel::protokoll(std::get<Pruefprotokoll>(*dokument))
                                   : DiktatZiel::pruefbuch(std::get<Pruefbuch>(*dokument));
    const bool uebernommen = co_await auswerten(extractor, text, std::move(ziel), anwenden, meldungText, fehler);
    // Checked before saving, so a failed evaluation never leads to a write.
    if (fehler) {
        meldung(meldungText);
        co_return Ende::fehlschlag;
    }
    // Without --anwenden nothing is confirmed, so the document is neither stamped nor written.
    if (uebernommen) {
        // Saved before the success line, so that the line never claims what a failed save lost.
        if (alsProtokoll) {
            auto &protokoll = std::get<Pruefprotokoll>(*dokument);
            // Set before saving, so that the new time is part of what is stored.
            protokoll.geaendertAm = Zeitpunkt::jetzt();
            ProtokollRepository ablage;
            co_await ablage.speichern(protokoll);
        } else {
            auto &pruefbuch = std::get<Pruefbuch>(*dokument);
            pruefbuch.geaendertAm = Zeitpunkt::jetzt();
            PruefbuchRepository ablage;
            co_await ablage.speichern(pruefbuch);
        }
    }
    if (!meldungText.isEmpty())
        zeile(meldungText);
    co_return Ende::erfolg;
}

} // namespace

// The help text repeats the column order and the exit codes by hand; a change to either above has
// to be made here too.
void diktatBefehl(Befehle &befehle)
{
    befehle[befehlName] = {
        QStringLiteral("wertet einen diktierten Text für ein Dokument aus"),
        QStringLiteral(
            "Aufruf: ostrel diktat (--protokoll ID | --pruefbuch ID) [--anwenden] TEXT\n\n"
            "Schickt den Text an den KI-Dienst und zeigt je Vorschlag eine Zeile:\n"
            "art<TAB>key<TAB>label<TAB>alt<TAB>neu<TAB>ausgewaehlt (0 oder 1); davor gegebenenfalls\n"
            "„Hinweis: …“. Mit --anwenden werden die ausgewählten Vorschläge übernommen und das Dokument\n"
            "gespeichert. Exit-Codes: 0 Erfolg, 1 Auswertung fehlgeschlagen, 2 falscher Aufruf, 3 kein solches Dokument."),
        diktat,
    };
}

} // namespace ostrel::cli
