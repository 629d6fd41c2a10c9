/*
 * Composes the logbook PDF from the form's page images, the values printed over them, the
 * attachments and the extra nameplate data. erzeuge builds a key, returns the last document if the
 * key still fits, and otherwise gathers template pages and attachment files before komponiere runs
 * on the PDF pool. erzeugeVorab takes the short way with the template pages already at hand and
 * yields the form pages alone. komponiere works from its input structure, so what it needs from
 * the user interface's state has to be captured in eingabeFuer before the work leaves that thread.
 * The cache holds one document, and full compositions are counted.
 */
#include "pruefbuch_pdf.h"

#include "data/datenordner.h"
#include "pdf/bild_element.h"
#include "pdf/feld_positionen.h"
#include "pdf/formular_werte.h"
#include "pdf/kasten.h"
#include "pdf/pdf_pool.h"
#include "pdf/pdf_schreiber.h"
#include "pdf/pruefprotokoll_pdf.h"
#include "pdf/seitensatz.h"
#include "pdf/tabelle.h"
#include "pdf/text_lauf.h"
#include "pdf/zeile.h"
#include "util/atomare_datei.h"
#include "util/dateiname.h"
#include "util/worker.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace ostrel::PruefbuchPdf {

namespace {

using namespace pdf;

// A4 in points: 210 by 297 mm at 72 points to the inch. Field positions are fractions of these two
// lengths, while font sizes are points.
constexpr double W = 595.28;
constexpr double H = 841.89;

namespace farbe {
constexpr Farbe wert = Farbe::hex(0x0D47A1);
constexpr Farbe grau = Farbe::hex(0x616161);
constexpr Farbe kennung = Farbe::hex(0x424242);
constexpr Farbe hell = Farbe::hex(0xBDBDBD);
constexpr Farbe fuss = Farbe::hex(0x757575);
constexpr Farbe balken = Farbe::hex(0xEEEEEE);
constexpr Farbe rot = Farbe::hex(0xF44336);
constexpr Farbe rasterStark = Farbe::hex(0x388E3C);
constexpr Farbe rasterSchwach = Farbe::hex(0xA5D6A7);
constexpr Farbe rasterText = Farbe::hex(0x2E7D32);
constexpr Farbe spalteStark = Farbe::hex(0x64B5F6);
constexpr Farbe spalteSchwach = Farbe::hex(0xBBDEFB);
} // namespace farbe

const Strich hellerStrich{0.5, farbe::hell};
const QString trenner = QStringLiteral("  ·  ");
const QString formularName = QStringLiteral("Anlage zum Prüfbuch TR50A001-F");

// Signatures and the stamp are a few centimetres wide on the page.
constexpr int maxKanteUnterschrift = 1200;

// Atomic because komponiere raises it on the pool's thread while kompositionen() may be read from
// another.
std::atomic<int> zaehler{0};

// _messraster: hundredths of the height, twentieths of the width.
void messraster(Leinwand &l)
{
    // Every fifth line is stronger and labelled with its fraction, so the line for i = 35 reads
    // 0.35, the same unit as pos.y. The label stands at both edges.
    for (int i = 0; i <= 100; ++i) {
        const double y = i / 100.0 * H;
        if (i % 5 == 0) {
            l.linie(0, y, W, y, {0.4, farbe::rasterStark});
            const QString label = QString::number(i / 100.0, 'f', 2);
            const TextStil stil{5, false, farbe::rasterText};
            // The label's top lies 5 pt above the line.
            const double grundlinie = y - 5 + schrift::grundlinie(5);
            l.text(2, grundlinie, label, stil);
            l.text(W - 16, grundlinie, label, stil);
        } else {
            l.linie(0, y, W, y, {0.15, farbe::rasterSchwach});
        }
    }
    // The lines lie 0.05 of the width apart, about 29.8 points, and every fourth is stronger,
    // which marks steps of 0.2 in the unit of pos.x.
    for (int i = 0; i <= 20; ++i) {
        const double x = i / 20.0 * W;
        if (i % 4 == 0)
            l.linie(x, 0, x, H, {0.4, farbe::spalteStark});
        else
            l.linie(x, 0, x, H, {0.15, farbe::spalteSchwach});
    }
}

// _kalibrierungsRahmen: the field's box and its key.
void kalibrierungsRahmen(Leinwand &l, const QString &schluessel, const Pos &pos)
{
    // Only the width is a fraction of the page; the height follows from the font size, so a field
    // of size 9 gets a frame 12 points high.
    const Rechteck r{pos.x * W, pos.y * H, pos.breite * W, pos.groesse + 3};
    l.rahmen(r, {0.4, farbe::rot});
    l.text(r.x + 1, r.y + 0.5 + schrift::grundlinie(4), schluessel, {4, false, farbe::rot});
}

// Prints one value with the field's top left corner at (x, y). The caller must have checked
// traegtEtwas(), because a tick is drawn here without looking at ja and the image pointer is used
// without a test.
void zeichneWert(Leinwand &l, const Pos &pos, const FormularWert &wert)
{
    const double x = pos.x * W;
    const double y = pos.y * H;
    const double breite = pos.breite * W;
    switch (wert.art) {
    case FormularWert::Art::text: {
        // Set smaller when it is too wide, on the baseline of the field's own size.
        const FeldText feld = feldText(wert.text, breite, pos.groesse);
        if (!feld.text.isEmpty())
            l.text(x, y + schrift::grundlinie(pos.groesse), feld.text, {feld.groesse, false, farbe::wert});
        break;
    }
    case FormularWert::Art::haken: {
        const double groesse = pos.groesse + 1;
        l.text(x, y + schrift::grundlinie(groesse), QStringLiteral("X"), {groesse, true, farbe::wert});
        break;
    }
    case FormularWert::Art::bild: {
        // The image fits a box as wide as the field and five font sizes high, keeping its
        // proportions. At size 10 and width 120, an image of ratio 2 would be 60 high, so it is
        // set to 50 high and 100 wide.
        const double hoehe = pos.groesse * 5;
        const double verhaeltnis = wert.bild->seitenverhaeltnis();
        double b = breite;
        double h = b / verhaeltnis;
        if (h > hoehe) {
            h = hoehe;
            b = h * verhaeltnis;
        }
        // Stands on the box's lower edge, so a low, wide signature rests at the bottom and does
        // not hang from the top.
        l.bild({x, y + hoehe - h, b, h}, *wert.bild);
        break;
    }
    }
}

void formularSeite(PdfSchreiber &schreiber, const VorlagenSeite &vorlage, int seite, const FormularWerte &werte,
                   const FeldPositionen &positionen, bool kalibrierung)
{
    Leinwand &l = schreiber.neueSeite(W, H);
    // The page image goes first because it covers the whole page and would hide anything drawn
    // before it. Without an image the values still print on an empty page.
    if (vorlage.bild)
        l.bild({0, 0, W, H}, *vorlage.bild);
    if (kalibrierung)
        messraster(l);
    // Runs over the positions, not the values: a value without a position on this page is not
    // drawn here, and a position without a value stays empty. This is what lets a repeated page
    // carry just the few values passed for it.
    for (const auto &[schluessel, pos] : positionen.aufSeite(seite)) {
        if (kalibrierung)
            kalibrierungsRahmen(l, schluessel, pos);
        const auto wert = werte.felder.constFind(schluessel);
        if (wert != werte.felder.constEnd() && wert->traegtEtwas())
            zeichneWert(l, pos, *wert);
    }
}

TextStil stil(double groesse, bool fett = false, Farbe f = schwarz)
{
    return {groesse, fett, f};
}

QString kennzeile(const Pruefbuch &b)
{
    // Blank members are left out together with their separator, so the line has no gaps and is
    // empty when all three are blank.
    QStringList teile;
    if (!b.anlage.bezeichnung.trimmed().isEmpty())
        teile << b.anlage.bezeichnung;
    if (!b.anlage.auftragsNr.trimmed().isEmpty())
        teile << QStringLiteral("Auftrags-Nr. ") + b.anlage.auftragsNr;
    if (!b.betriebsort.trimmed().isEmpty())
        teile << b.betriebsort;
    return teile.join(trenner);
}

// The divider and the small line at the foot of the attachment and extra-data pages.
Fusszeile fussMit(const QString &zeile)
{
    // The line is captured by value because the footer is built later, when the pages are laid
    // out. The page numbers it receives are not used.
    return [zeile](int, int) -> ElementPtr {
        return spalte(
            {luecke(6),
             kasten(pdf::text(zeile, stil(7.5, false, farbe::fuss)), {.innen = {0, 4, 0, 0}, .rahmen = {.oben = hellerStrich}})});
    };
}

ElementPtr anlagenSeite(const Pruefbuch &b, const AnlageDokument &anlage, int nummer, const Bilddatei &datei, BildTafel &bilder)
{
    // Null for a file marked too large, which is not decoded at all, or when the table yields no
    // image; the page then shows a notice in the frame in place of the picture.
    const PdfBildPtr bildDaten = datei.zuGross ? nullptr : bilder.bild(datei.bytes);
    const ElementPtr titel = zeile(
        {flexibel(pdf::text(QStringLiteral("Anlage %1 - %2").arg(nummer).arg(anlage_art::label(anlage.art)), stil(13, true))),
         fest(pdf::text(PruefprotokollPdf::datum(anlage.erstelltAm), stil(9, false, farbe::grau)))},
        Lage::mitte);
    const ElementPtr inhalt =
        bildDaten ? bild(bildDaten) : absatz(ohneBildHinweis(datei), stil(9, false, farbe::grau), Lage::mitte);
    const ElementPtr rahmen = kasten(inhalt,
                                     {.innen = Innen::alle(4),
                                      .rahmen = Rahmen::ringsum(hellerStrich),
                                      .senkrecht = bildDaten ? Lage::strecken : Lage::mitte});
    // Only the frame is flexibel, the rest is fest, so the frame is the one part whose height can
    // give way to a caption added below.
    std::vector<Kind> kinder{fest(titel),      fest(luecke(2)),  fest(pdf::text(kennzeile(b), stil(8.5, false, farbe::grau))),
                             fest(luecke(12)), flexibel(rahmen), fest(luecke(10))};
    const QString beschriftung = anlage.beschriftung.trimmed();
    if (!beschriftung.isEmpty())
        kinder.push_back(fest(absatz(beschriftung, stil(10, true))));
    return spalte(std::move(kinder));
}

std::vector<ElementPtr> zusatzSeite(const Pruefbuch &b)
{
    // Sorts a copy, so the logbook keeps its own order; the stable sort leaves entries with equal
    // labels in the order they were entered.
    TextMap eintraege = b.anlage.stammdatenZusatz;
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    const KastenStil zelle{.innen = {6, 4, 6, 4}};
    std::vector<TabellenZeile> zeilen;
    zeilen.push_back({{kasten(pdf::text(QStringLiteral("Bezeichnung auf dem Schild"), stil(9, true)), zelle),
                       kasten(pdf::text(QStringLiteral("Wert"), stil(9, true)), zelle)},
                      farbe::balken});
    for (const auto &[label, wert] : eintraege)
        zeilen.push_back({{kasten(absatz(label, stil(9)), zelle), kasten(absatz(wert, stil(9)), zelle)}, std::nullopt});
    return {
        pdf::text(QStringLiteral("Zusätzliche Angaben vom Typenschild"), stil(14, true)),
        luecke(4),
        absatz(QStringLiteral("Diese Werte stehen auf dem Typenschild der Anlage, haben im Prüfbuch nach EN 12635 aber kein "
                              "eigenes Formularfeld. Sie sind hier festgehalten, damit die Angaben des Herstellers vollständig "
                              "dokumentiert sind."),
               stil(8.5, false, farbe::grau)),
        luecke(4),
        absatz(kennzeile(b), stil(9, false, farbe::kennung)),
        luecke(16),
        tabelle({4, 6}, std::move(zeilen), TabellenLinien::alle(hellerStrich), 1)};
}

PdfBildPtr bildOderNichts(const std::optional<QByteArray> &bytes)
{
    // Missing bytes and bytes that are no readable image both end as null, and the field then
    // stays empty.
    return bytes ? PdfBild::ausBytes(*bytes, maxKanteUnterschrift) : nullptr;
}

} // namespace

QByteArray komponiere(const PruefbuchPdfEingabe &e)
{
    // Previews are not counted, so the counter shows how often the full document was really made.
    if (!e.vorab)
        zaehler.fetch_add(1);
    // The logbook arrives as JSON and is rebuilt here, so the composition works on an object of
    // its own. The changed field positions come the same way and not from
    // FeldPositionen::aktuell(), which the user interface may alter meanwhile.
    const Pruefbuch b = Pruefbuch::fromJson(e.pruefbuch);
    FeldPositionen positionen;
    positionen.anwenden(FeldPositionen::ausJson(e.abweichungen));

    PdfSchreiber schreiber;
    const QString autor = b.konformitaet.firma.trimmed().isEmpty() ? QStringLiteral("Ostrel") : b.konformitaet.firma;
    schreiber.setzeInfo(QStringLiteral("Prüfbuch ") + b.anlage.bezeichnung, autor);

    FormularWerte werte = sammleWerte(b);
    // Puts one image into the two fields that show it. Both values share the same PdfBild, so the
    // writer embeds it once. A null image adds no value.
    const auto bildWert = [&werte](const PdfBildPtr &bild, const char *a, const char *c) {
        if (!bild)
            return;
        const FormularWert w{FormularWert::Art::bild, QString(), true, bild, {}};
        werte.felder.insert(QString::fromLatin1(a), w);
        werte.felder.insert(QString::fromLatin1(c), w);
    };
    bildWert(bildOderNichts(e.unterschriftMonteur), "ab5_sigMonteur", "ab7_sigMonteur");
    bildWert(bildOderNichts(e.unterschriftBetreiber), "ab5_sigBetreiber", "ab7_sigBetreiber");
    bildWert(bildOderNichts(e.stempel), "ab5_stempel", "ab7_stempel");

    // The caller must have set vorlage; it is dereferenced without a test.
    const std::vector<VorlagenSeite> &vorlage = *e.vorlage;
    for (int n = 1; n <= int(vorlage.size()); ++n) {
        // Skipping leaves n untouched, as it is the number of the template page by which the
        // positions are looked up, not the page number in the finished PDF.
        if ((n == 8 || n == 9) && !b.skizzenseitenImPdf)
            continue;
        const VorlagenSeite &seite = vorlage[std::size_t(n - 1)];
        formularSeite(schreiber, seite, n, werte, positionen, e.kalibrierung);
        if (n != pruefnachweisSeite)
            continue;
        // Further inspections: a copy of page 6 per pair, holding only those entries.
        for (std::size_t s = 2; s < b.pruefnachweise.size(); s += 2) {
            // Five entries give two copies: s = 2 takes entries 2 and 3, and s = 4 takes entry 4,
            // the last. The copies follow page 6 directly, before page 7.
            FormularWerte weitere;
            sammlePruefnachweise(weitere, b, s);
            formularSeite(schreiber, seite, n, weitere, positionen, e.kalibrierung);
        }
    }
    // A preview ends here, without attachments and extra data.
    if (e.vorab)
        return schreiber.abschliessen();

    Seitensatz satz(Seitenformat{W, H, Innen{48, 40, 48, 40}});
    const Fusszeile anlagenFuss = fussMit(formularName);
    BildTafel bilder;
    int nummer = 0;
    for (const AnlageDokument &anlage : b.anlagen) {
        // An attachment whose file could not be read gets no page and no number: if the second of
        // three is missing, the others are numbered 1 and 2.
        const auto datei = e.anlagen.find(anlage.id);
        if (datei != e.anlagen.end())
            satz.seite(anlagenSeite(b, anlage, ++nummer, datei->second, bilder), anlagenFuss);
    }
    // The pages are collected first and drawn here, each on a new page of the same writer. bilder
    // lives until the function returns, so the image addresses the writer remembers stay valid.
    satz.zeichne([&](int) -> Leinwand & { return schreiber.neueSeite(W, H); });
    if (b.zusatzangabenImPdf && !b.anlage.stammdatenZusatz.empty()) {
        // A layout of its own, because these pages have wider margins and another footer, and
        // their table may run over several pages. Drawing it second puts it behind the
        // attachments.
        Seitensatz zusatz(Seitenformat{W, H, Innen{56, 48, 56, 48}});
        zusatz.fliessen(zusatzSeite(b),
                        fussMit(QStringLiteral("Erfasst am %1 · %2").arg(PruefprotokollPdf::datum(b.geaendertAm), formularName)));
        zusatz.zeichne([&](int) -> Leinwand & { return schreiber.neueSeite(W, H); });
    }
    return schreiber.abschliessen();
}

QString dateiname(const Pruefbuch &b)
{
    QStringList teile{QStringLiteral("Pruefbuch")};
    if (!b.anlage.bezeichnung.trimmed().isEmpty())
        teile << b.anlage.bezeichnung.trimmed();
    if (!b.betriebsort.trimmed().isEmpty())
        teile << b.betriebsort.trimmed();
    teile << b.geaendertAm.datum().toString(QStringLiteral("yyyy-MM-dd"));
    // The joined name is cleaned as a whole, since designation and place are free text, and the
    // extension is added afterwards so that the cleaning cannot touch it.
    return dateinamensSicher(teile.join(u'_')) + QStringLiteral(".pdf");
}

int kompositionen()
{
    // Documents served from the cache do not raise this number, which makes a cache hit visible to
    // a caller that compares it before and after.
    return zaehler.load();
}

namespace {

// The last document made and its key; touched on the user-interface thread only.
struct Zuletzt {
    QString schluessel;
    QByteArray bytes;
};

Zuletzt &zuletzt()
{
    static Zuletzt z;
    return z;
}

// A signature drawn again may keep its byte length: the key holds the content's digest.
QString fingerabdruck(const std::optional<QByteArray> &bild)
{
    // The dash for a missing image cannot be mistaken for a digest, which has 64 hex digits.
    return bild ? QString::fromLatin1(QCryptographicHash::hash(*bild, QCryptographicHash::Sha256).toHex()) : QStringLiteral("-");
}

} // namespace

namespace {

PruefbuchPdfEingabe eingabeFuer(const Pruefbuch &pruefbuch, bool kalibrierung, std::optional<QByteArray> stempel,
                                std::optional<QByteArray> unterschriftBetreiber, std::optional<QByteArray> unterschriftMonteur)
{
    // Fills what both ways of composing share. vorlage, anlagen and vorab are left to the caller,
    // and the field positions are read at the moment of this call.
    PruefbuchPdfEingabe eingabe;
    eingabe.pruefbuch = pruefbuch.toJson();
    eingabe.abweichungen = FeldPositionen::alsJson(FeldPositionen::aktuell().abweichungen());
    eingabe.kalibrierung = kalibrierung;
    eingabe.stempel = std::move(stempel);
    eingabe.unterschriftBetreiber = std::move(unterschriftBetreiber);
    eingabe.unterschriftMonteur = std::move(unterschriftMonteur);
    return eingabe;
}

// The attachments' files, read on a worker; a missing one is left out.
QCoro::Task<std::map<QString, pdf::Bilddatei>> anlagenLesen(const Pruefbuch &pruefbuch)
{
    // The base folder is awaited before the paths are resolved against it. pruefbuch is a
    // reference used again after the waits, so the caller has to keep it alive until this task is
    // done; erzeuge does so with its own parameter.
    co_await Datenordner::basisordner();
    QStringList pfade;
    for (const AnlageDokument &a : pruefbuch.anlagen)
        pfade << Datenordner::aufloesen(a.pfad);
    // The worker gets its own copy of the paths.
    auto lesen = [pfade] { return leseBilddateien(pfade); };
    const std::vector<std::optional<Bilddatei>> gelesen = co_await aufWorker(std::move(lesen));
    std::map<QString, pdf::Bilddatei> anlagen;
    // Result i belongs to attachment i, because the paths were listed in the attachments' order
    // without leaving any out. Unread files have no entry in the map.
    for (std::size_t i = 0; i < gelesen.size(); ++i) {
        if (gelesen[i])
            anlagen[pruefbuch.anlagen[i].id] = *gelesen[i];
    }
    co_return anlagen;
}

} // namespace

QCoro::Task<QByteArray> erzeuge(Pruefbuch pruefbuch, bool kalibrierung, std::optional<QByteArray> stempel,
                                std::optional<QByteArray> unterschriftBetreiber, std::optional<QByteArray> unterschriftMonteur)
{
    const Json abweichungen = FeldPositionen::alsJson(FeldPositionen::aktuell().abweichungen());
    const QString abweichungenText = QString::fromUtf8(QByteArray::fromStdString(abweichungen.dump()));
    // The logbook enters the key through its id and change time alone, so changed content must
    // come with a new geaendertAm to be noticed. The field positions enter as their full text, so
    // moving a field makes a new document.
    const QString schluessel = QStringList{pruefbuch.id,
                                           QString::number(pruefbuch.geaendertAm.mikrosSeitEpoche()),
                                           kalibrierung ? QStringLiteral("true") : QStringLiteral("false"),
                                           fingerabdruck(unterschriftMonteur),
                                           fingerabdruck(unterschriftBetreiber),
                                           fingerabdruck(stempel),
                                           abweichungenText}
                                   .join(u'|');
    // The empty key means that no document has been made yet; a real key contains the separators
    // and so is not empty.
    if (!zuletzt().schluessel.isEmpty() && zuletzt().schluessel == schluessel)
        co_return QByteArray(zuletzt().bytes);

    // The images are moved away only now, after their digests went into the key. Nothing suspends
    // between building the key and this call, so both see the same field positions.
    PruefbuchPdfEingabe eingabe = eingabeFuer(pruefbuch, kalibrierung, std::move(stempel), std::move(unterschriftBetreiber),
                                              std::move(unterschriftMonteur));
    eingabe.vorlage = co_await PruefbuchVorlage::seiten();
    eingabe.anlagen = co_await anlagenLesen(pruefbuch);

    // The input moves into the closure, so the worker owns everything it reads even though this
    // coroutine is suspended meanwhile.
    auto komponieren = [eingabe = std::move(eingabe)] { return komponiere(eingabe); };
    // The pool has a single thread, which keeps two compositions from using the PDF library at
    // once.
    const QByteArray pdf = co_await aufWorker(std::move(komponieren), pdf::pool());
    // Reached only after the composition has succeeded, so a failure leaves the previous document
    // in place. When two calls overlap, the one finishing last is kept.
    zuletzt() = {schluessel, pdf};
    co_return pdf;
}

QCoro::Task<QByteArray> erzeugeVorab(Pruefbuch pruefbuch, bool kalibrierung, std::optional<QByteArray> stempel,
                                     std::optional<QByteArray> unterschriftBetreiber,
                                     std::optional<QByteArray> unterschriftMonteur)
{
    PruefbuchPdfEingabe eingabe = eingabeFuer(pruefbuch, kalibrierung, std::move(stempel), std::move(unterschriftBetreiber),
                                              std::move(unterschriftMonteur));
    // Takes the pages that are there now instead of waiting for them. Without any, the result is
    // an empty byte array, which the caller must treat as no preview.
    eingabe.vorlage = PruefbuchVorlage::vorhandeneSeiten();
    if (eingabe.vorlage->empty())
        co_return QByteArray();
    eingabe.vorab = true;
    auto komponieren = [eingabe = std::move(eingabe)] { return komponiere(eingabe); };
    // The result does not go into the cache: it lacks the later pages, and erzeuge would return it
    // as the full document under the same key.
    co_return co_await aufWorker(std::move(komponieren), pdf::pool());
}

QCoro::Task<std::vector<QByteArray>> vorlagenSeiten()
{
    const VorlagenSeiten seiten = co_await PruefbuchVorlage::seiten();
    std::vector<QByteArray> pngs;
    // Copies the PNG bytes in page order, so entry 0 is page 1.
    for (const VorlagenSeite &s : *seiten)
        pngs.push_back(s.png);
    co_return pngs;
}

QCoro::Task<std::optional<QByteArray>> seitenBild(int seite)
{
    const VorlagenSeiten seiten = co_await PruefbuchVorlage::seiten();
    // Pages count from 1, so page 1 is index 0; 0, negative numbers and numbers beyond the last
    // page give nullopt.
    if (seite < 1 || seite > int(seiten->size()))
        co_return std::nullopt;
    co_return QByteArray((*seiten)[std::size_t(seite - 1)].png);
}

} // namespace ostrel::PruefbuchPdf
