// ostrel liste | neu | pruefen | loeschen: the documents of the data folder.
#include "ausgabe.h"
#include "befehle.h"

#include "data/dokument_liste.h"
#include "util/json.h"
#include "util/suchtext.h"

#include <QCommandLineParser>

#include <variant>
#include <vector>

namespace ostrel::cli {

namespace {

// The generic lambda is compiled for both document types, so each must offer
// freigabeHindernisse(); a further type in the variant would need it as well.
QStringList hindernisse(const std::variant<Pruefprotokoll, Pruefbuch> &dokument)
{
    return std::visit([](const auto &d) { return d.freigabeHindernisse(); }, dokument);
}

// The keys are what scripts read and are listed in the help of `liste`. Unlike the text listing,
// this carries the open count as a value of its own and the form's name() instead of its
// kurzname().
Json alsJson(const DokumentEintrag &e)
{
    Json j = Json::object();
    j["formular"] = json::von(formular::name(e.formular));
    j["id"] = json::von(e.id);
    j["titel"] = json::von(e.titel);
    j["betreiber"] = json::von(e.betreiber);
    j["betriebsort"] = json::von(e.betriebsort);
    j["geaendert_am"] = json::von(e.geaendertAm);
    j["offen"] = e.offen;
    j["zu_pruefen"] = e.zuPruefen;
    return j;
}

// The entries the home screen's search shows for `suche`, in list order.
std::vector<DokumentEintrag> gefunden(std::vector<DokumentEintrag> eintraege, const QString &suche)
{
    // The search text is folded once here and then compared with every entry. If nothing is left
    // of it, the list is returned unfiltered.
    const QString gesucht = suchtext::gefaltet(suche);
    if (gesucht.isEmpty())
        return eintraege;
    // erase_if keeps the order of the remaining entries, so the list stays sorted as it came.
    std::erase_if(eintraege, [&](const DokumentEintrag &e) { return !suchtext::enthaelt(e.suchtext(), gesucht); });
    return eintraege;
}

// Both output forms work on the same filtered list, so --json changes the format but not the
// selection or the order.
QCoro::Task<int> liste(QStringList argumente)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("json"), QString()});
    parser.addOption({QStringLiteral("suche"), QString(), QStringLiteral("TEXT")});
    // The parser only knows that some option is wrong; this one is worth naming.
    if (!argumente.isEmpty() && argumente.last() == QLatin1String("--suche"))
        co_return falscheBenutzung(QStringLiteral("liste"), QStringLiteral("Nach „--suche“ fehlt der gesuchte Text."));
    if (!parser.parse(QStringList{QStringLiteral("liste")} + argumente))
        co_return falscheBenutzung(QStringLiteral("liste"), parserFehler(parser));
    // A word without --suche in front, as in `liste Görlitz`, is refused; ignoring it would show
    // the full list as if it were the search result.
    if (!parser.positionalArguments().isEmpty())
        co_return falscheBenutzung(QStringLiteral("liste"), QStringLiteral("„liste“ erwartet keine weiteren Angaben."));

    const std::vector<DokumentEintrag> eintraege =
        gefunden(co_await DokumentListe::eintraege(), parser.value(QStringLiteral("suche")));
    if (parser.isSet(QStringLiteral("json"))) {
        // Each entry is converted only when its turn comes. With no entries an empty array is
        // still printed, so the output remains valid JSON, while the text form prints nothing.
        jsonArray(eintraege.size(), [&](std::size_t i) { return alsJson(eintraege[i]); });
        co_return Ende::erfolg;
    }
    // Lines are collected and the last ones written by the block's destructor when the coroutine
    // returns, so no explicit schreiben() is needed.
    Zeilenblock block;
    for (const DokumentEintrag &e : eintraege) {
        // The last column is „vollständig“ or the open count, for example „3 offen“.
        const QString stand = e.vollstaendig() ? QStringLiteral("vollständig") : QStringLiteral("%1 offen").arg(e.offen);
        block.anfuegen(tsv({formular::kurzname(e.formular), e.id, e.titel, e.geaendertAm.datumText(), stand}));
    }
    co_return Ende::erfolg;
}

QCoro::Task<int> neu(QStringList argumente)
{
    // value(0) gives an empty string for an empty list, where first() would not be allowed; the
    // size check below then refuses the call.
    const QString art = argumente.value(0);
    if (argumente.size() != 1 || (art != QLatin1String("protokoll") && art != QLatin1String("pruefbuch")))
        co_return falscheBenutzung(QStringLiteral("neu"), QStringLiteral("Bitte „protokoll“ oder „pruefbuch“ angeben."));
    // Only the two accepted words get this far, so anything other than „protokoll“ means
    // „pruefbuch“ here.
    const auto dokument =
        co_await DokumentListe::anlegen(art == QLatin1String("protokoll") ? Formular::protokoll : Formular::pruefbuch);
    // Nothing but the id goes to stdout, so a script can hand it straight to another command.
    zeile(std::visit([](const auto &d) { return d.id; }, dokument));
    co_return Ende::erfolg;
}

// Reports through both channels: the reasons one per line on stdout, and the exit code. Exit 1
// means the document was found but is still open, which keeps it apart from exit 3 for an unknown
// id.
QCoro::Task<int> pruefen(QStringList argumente)
{
    int ende = Ende::erfolg;
    const std::optional<QString> id = idArgument(QStringLiteral("pruefen"), argumente, ende);
    // idArgument() has already printed the reason and set `ende`, so only the code is passed on.
    if (!id)
        co_return ende;
    const auto dokument = co_await DokumentListe::finden(*id);
    if (!dokument) {
        meldung(keinDokument(*id));
        co_return Ende::nichtGefunden;
    }
    const QStringList gruende = hindernisse(*dokument);
    for (const QString &grund : gruende)
        zeile(grund);
    co_return gruende.isEmpty() ? Ende::erfolg : Ende::fehlschlag;
}

// Deletes at once, without asking back; the only check before it is that exactly one well-formed
// id was given.
QCoro::Task<int> loeschen(QStringList argumente)
{
    int ende = Ende::erfolg;
    const std::optional<QString> id = idArgument(QStringLiteral("loeschen"), argumente, ende);
    if (!id)
        co_return ende;
    // A false result is reported as an unknown id with exit 3, so the success line appears only
    // after a deletion.
    if (!co_await DokumentListe::loeschen(*id)) {
        meldung(keinDokument(*id));
        co_return Ende::nichtGefunden;
    }
    zeile(QStringLiteral("Das Dokument „%1“ wurde mit allen Fotos gelöscht.").arg(*id));
    co_return Ende::erfolg;
}

} // namespace

// Enters four commands in the shared map, where the key is the word typed after `ostrel`. An entry
// made later under the same key would replace the earlier one.
void dokumentBefehle(Befehle &befehle)
{
    befehle[QStringLiteral("liste")] = {
        QStringLiteral("Alle Dokumente, zuletzt geänderte zuerst"),
        QStringLiteral("ostrel liste [--json] [--suche TEXT]\n\n"
                       "Listet alle Prüfprotokolle und Prüfbücher, zuletzt geänderte zuerst.\n"
                       "Ohne --json eine Zeile je Dokument: Formular, Kennung, Titel, Änderungsdatum,\n"
                       "„vollständig“ oder „{n} offen“ (durch Tabulatoren getrennt).\n"
                       "Mit --json ein JSON-Array mit formular, id, titel, betreiber, betriebsort,\n"
                       "geaendert_am, offen und zu_pruefen.\n"
                       "Mit --suche nur die Dokumente, die auch die Suche der Startseite zeigt: TEXT\n"
                       "kommt in Titel, Betreiber, Ort oder Serienname vor; Groß- und Kleinschreibung,\n"
                       "Leerzeichen und die Schreibung von Umlauten und ß zählen nicht\n"
                       "(„goerlitz“ und „Gorlitz“ finden „Görlitz“)."),
        liste};
    befehle[QStringLiteral("neu")] = {
        QStringLiteral("Neues Prüfprotokoll oder Prüfbuch anlegen"),
        QStringLiteral("ostrel neu protokoll|pruefbuch\n\n"
                       "Legt ein neues Dokument an, speichert es sofort und gibt seine Kennung aus."),
        neu};
    befehle[QStringLiteral("pruefen")] = {
        QStringLiteral("Was einer Freigabe noch entgegensteht"),
        QStringLiteral("ostrel pruefen KENNUNG\n\n"
                       "Gibt je Zeile einen Grund aus, der der Freigabe noch entgegensteht.\n"
                       "Exit-Code 0: vollständig, 1: noch offen, 3: kein Dokument mit dieser Kennung."),
        pruefen};
    befehle[QStringLiteral("loeschen")] = {
        QStringLiteral("Dokument mit allen Fotos löschen"),
        QStringLiteral("ostrel loeschen KENNUNG\n\n"
                       "Löscht das Dokument samt Fotos, Skizzen und Kundenunterschrift auf diesem Gerät."),
        loeschen};
}

} // namespace ostrel::cli
