/*
 * Composes inspection reports into one A4 PDF in two stages. erzeugeSammlung collects the inputs:
 * installation texts, the logo, the reports as JSON and the image files read by a worker. It hands
 * them over as one value to komponiere on the PDF pool. There the reports are parsed back, and
 * setzeProtokoll lays each one out into a common Seitensatz, whose pages are drawn once the last
 * report has been placed. The helpers above it build element trees from report values and draw
 * nothing themselves. One header element, the fitter's signature, the stamp and a table of decoded
 * images are shared by the reports of a run.
 */
#include "pruefprotokoll_pdf.h"

#include "data/datenordner.h"
#include "domain/pruefprotokoll_katalog.h"
#include "pdf/bild_element.h"
#include "pdf/kasten.h"
#include "pdf/pdf_bild.h"
#include "pdf/pdf_pool.h"
#include "pdf/pdf_schreiber.h"
#include "pdf/seitensatz.h"
#include "pdf/tabelle.h"
#include "pdf/text_lauf.h"
#include "pdf/zeile.h"
#include "platform/installation.h"
#include "util/atomare_datei.h"
#include "util/dateiname.h"
#include "util/worker.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace ostrel::PruefprotokollPdf {

namespace {

using namespace pdf;

namespace farbe {
constexpr Farbe wert = Farbe::hex(0x0D47A1);   // entered values and ticks
constexpr Farbe linie = Farbe::hex(0x616161);  // frames, grid lines, grey texts
constexpr Farbe balken = Farbe::hex(0xEEEEEE); // section bars, head of the extra-data table
constexpr Farbe akzent = Farbe::hex(0xF7A600); // rule under the title
constexpr Farbe briefkopf = Farbe::hex(0x424242);
constexpr Farbe fusstext = Farbe::hex(0x757575);
constexpr Farbe fusslinie = Farbe::hex(0x8C8C8C);
constexpr Farbe hell = Farbe::hex(0xBDBDBD); // extra-data table and attachment frame
} // namespace farbe

const Strich rahmenStrich{0.6, farbe::linie};
const Strich hellerStrich{0.5, farbe::hell};
const QString trenner = QStringLiteral("  ·  ");

// Signatures and the stamp are shown a few centimetres wide: this many pixels keep them sharp in
// print and keep the file small. The logo is smaller still.
constexpr int maxKanteUnterschrift = 1200;
constexpr int maxKanteLogo = 600;

TextStil stil(double groesse, bool fett = false, Farbe f = schwarz)
{
    return {groesse, fett, f};
}

TextStil wertStil(double groesse, bool fett = false)
{
    return stil(groesse, fett, farbe::wert);
}

// Insets run left, top, right, bottom throughout, here 4 at the sides and 2.5 above and below.
const Innen zellInnen{4, 2.5, 4, 2.5};

// _zelle: a value cell, label in 8 and value in 9 blue, centred in its row. A value too long for
// the cell is set smaller or wrapped by its text run, and the cell grows with it.
ElementPtr zelle(const QString &label, const QString &wert, bool rechts = false, bool fett = false)
{
    std::vector<Kind> kinder;
    // With an empty label the value gets the whole width of the cell. Otherwise the space appended
    // to the label is the gap between the two.
    if (!label.isEmpty())
        kinder.push_back(fest(text(label + u' ', stil(8))));
    // The value takes the rest of the row, so Lage::ende moves it to the right edge of the cell
    // and not just behind its label.
    kinder.push_back(flexibel(text(wert, wertStil(9, fett), rechts ? Lage::ende : Lage::anfang)));
    return kasten(zeile(std::move(kinder), Lage::mitte), {.innen = zellInnen, .senkrecht = Lage::mitte});
}

// A table cell with the value cell's insets around any content.
ElementPtr zellKasten(ElementPtr inhalt)
{
    return kasten(std::move(inhalt), {.innen = zellInnen, .senkrecht = Lage::mitte});
}

// _kaestchen: 10 × 10, a centred blue "X" when ticked. A line box centres ascender and
// descender; the capital has no descender, so it is lowered by the inset to sit in the middle.
ElementPtr kaestchen(bool haken)
{
    // An unticked box has no content and keeps its size through the fixed width and height.
    // Leaving the border aside, the 1.8 inset narrows the space for the "X" to 1.8 to 10, so its
    // centre moves from 5 to 5.9.
    return kasten(haken ? text(QStringLiteral("X"), wertStil(8.5, true)) : nullptr,
                  {.innen = {0, 1.8, 0, 0},
                   .rahmen = Rahmen::ringsum(rahmenStrich),
                   .breite = 10,
                   .hoehe = 10,
                   .waagerecht = Lage::mitte,
                   .senkrecht = Lage::mitte});
}

// Every line of the check columns has 1.2 above and below.
ElementPtr gepolstert(ElementPtr inhalt)
{
    return kasten(std::move(inhalt), {.innen = {0, 1.2, 0, 1.2}});
}

// _checkZeile: number in a slot 22 wide, the text, the box at the right end.
ElementPtr checkZeile(const Pruefpunkt &punkt, bool haken)
{
    // The fixed slot makes the labels of a column start at the same position, whether the number
    // is "1" or "1.10".
    return gepolstert(zeile({fest(kasten(text(punkt.nummer, stil(8.5)), {.breite = 22})), flexibel(text(punkt.label, stil(8.5))),
                             fest(kaestchen(haken))},
                            Lage::mitte));
}

// _abschnittBalken. The small bar's long text wraps rather than being cut off.
ElementPtr abschnittBalken(const QString &titel, bool klein)
{
    return kasten(absatz(titel, stil(klein ? 9 : 11, true)),
                  {.innen = {5, 3, 5, 3}, .rahmen = Rahmen::ringsum(rahmenStrich), .fuellung = farbe::balken});
}

// A framed box; with a height it keeps that height unless its content needs more.
ElementPtr gerahmt(ElementPtr inhalt, Innen innen, std::optional<double> hoehe = std::nullopt)
{
    // The height also decides how the content is placed: with one, the content is stretched, so a
    // flexible child inside can use the spare room. Without one, the content is centred.
    return kasten(std::move(inhalt),
                  {.innen = innen,
                   .rahmen = Rahmen::ringsum(rahmenStrich),
                   .mindestHoehe = hoehe,
                   .senkrecht = hoehe ? Lage::strecken : Lage::mitte});
}

// _kopf: the logo in a box 44 high, the letterhead lines right-aligned at the right.
ElementPtr kopf(const PdfBildPtr &logo, const QStringList &briefkopf)
{
    std::vector<ElementPtr> zeilen;
    for (const QString &z : briefkopf)
        zeilen.push_back(text(z, stil(7.5, false, farbe::briefkopf), Lage::ende));
    // dehnung() takes the free width between the two fixed parts, which pushes the letterhead to
    // the right edge whatever the width of the logo.
    return zeile({fest(bild(logo, Lage::mitte, Lage::mitte, 44.0)), dehnung(), fest(spalte(zeilen, Lage::ende))}, Lage::mitte);
}

ElementPtr titelMitLinie()
{
    // The column sets its child at the left instead of stretching it, so the orange rule belongs
    // to the title's box and is not drawn across the page.
    return spalte({kasten(text(QStringLiteral("Prüfprotokoll für kraftbetätigte Tore und Türen"), stil(13, true)),
                          {.innen = {0, 0, 0, 3}, .rahmen = {.unten = Strich{2, farbe::akzent}}})},
                  Lage::anfang);
}

ElementPtr betreiberBlock(const Pruefprotokoll &p)
{
    // Name, street and town keep their lines even when empty. The telephone line below is the
    // exception and is added for a non-blank number, which is then printed as entered, without
    // trimming.
    std::vector<ElementPtr> z{text(QStringLiteral("Name und Anschrift des Betreibers"), stil(8)), luecke(3),
                              text(p.betreiberName, wertStil(9.5, true)), text(p.betreiberStrasse, wertStil(9)),
                              text(p.plzOrt(), wertStil(9))};
    if (!p.telefon.trimmed().isEmpty())
        z.push_back(text(QStringLiteral("Telefon: ") + p.telefon, wertStil(8.5)));
    return kasten(spalte(z), {.innen = {4, 3, 4, 3}});
}

// The master-data part of the head table's middle row: four lines of a label and two values,
// as rows of their own, so that a line grown for a long value keeps its label beside it.
ElementPtr stammdatenRaster(const Pruefprotokoll &p)
{
    // The label goes into a value cell with an empty value, so it gets the same insets and
    // vertical centring as the two cells beside it.
    auto reihe = [](const QString &label, ElementPtr links, ElementPtr rechts) {
        return TabellenZeile{{zelle(label, QString()), std::move(links), std::move(rechts)}};
    };
    // Built once and used in both rows that fill just one of their two value columns.
    const ElementPtr leer = zelle(QString(), QString());
    std::vector<TabellenZeile> reihen{
        reihe(QStringLiteral("Produkt-Nr./ Typ:"), zelle(QString(), p.produktNr, true), zelle(QString(), p.typ)),
        reihe(QStringLiteral("Torgröße:"), zelle(QString(), p.breite, true), zelle(QString(), p.hoehe, true)),
        reihe(QStringLiteral("Beschlag:"), zelle(QString(), p.beschlag), leer),
        reihe(QStringLiteral("Flügelgewicht in kg"), leer, zelle(QString(), p.fluegelgewichtKg, true))};
    // Only the lines between the columns are drawn, because the frame comes from the table around
    // this one. The weights 2.2, 1.4 and 1.4 repeat the last three columns of kopfTabelle, so that
    // these lines meet those of the rows above and below. Change both places together.
    return tabelle({2.2, 1.4, 1.4}, std::move(reihen), TabellenLinien{.zwischenSpalten = rahmenStrich});
}

// Three rows of four columns (4.2 : 2.2 : 1.4 : 1.4). Each row is a table of its own, the middle
// one with the master data nested over the last three columns; the rows share their lines.
ElementPtr kopfTabelle(const Pruefprotokoll &p)
{
    // The door number shares the order cell: order "4711" with door "3" prints as "4711    Tor-Nr.
    // 3". A door number of nothing but blanks counts as missing.
    QString auftrag = p.auftragsNr;
    const QString tor = p.torNr.trimmed();
    if (!tor.isEmpty())
        auftrag += QStringLiteral("    Tor-Nr. ") + tor;

    // The weights add up to 9.2. The middle row joins the last three to 2.2 + 1.4 + 1.4 = 5.0, and
    // 4.2 : 5.0 puts its dividing line exactly under the first one of the row above.
    const std::vector<double> spalten{4.2, 2.2, 1.4, 1.4};
    // The manufacturer needs two columns: the label cell has an empty value, and the name follows
    // as a plain text cell in the next column.
    TabellenZeile erste{{zelle(QStringLiteral("Auftrag-Nr.:"), auftrag),
                         zelle(QStringLiteral("Hersteller der Anlage"), QString()), zellKasten(text(p.hersteller, wertStil(9))),
                         zelle(QStringLiteral("Baujahr:"), p.baujahr, true)}};
    TabellenZeile zweite{{betreiberBlock(p), stammdatenRaster(p)}};
    // The space at the start of each label is the gap to its box, while the 14 separates the two
    // pairs. Both boxes can be ticked at once, as they come from independent flags.
    const ElementPtr pruefArt =
        zeile({fest(kaestchen(p.wartung)), fest(text(QStringLiteral(" Wartung"), stil(9, true))), fest(abstand(14)),
               fest(kaestchen(p.sicherheitspruefung)), fest(text(QStringLiteral(" Sicherheitsprüfung"), stil(9, true)))},
              Lage::mitte);
    TabellenZeile dritte{{zellKasten(pruefArt), zelle(QStringLiteral("Prüfer:"), p.pruefer),
                          zellKasten(text(QStringLiteral("Datum:"), stil(8))), zelle(QString(), datum(p.datum), true)}};
    // The rows below the first take its bottom line as their top edge.
    const TabellenLinien ohneOben{
        .unten = rahmenStrich, .links = rahmenStrich, .rechts = rahmenStrich, .zwischenSpalten = rahmenStrich};
    return spalte({tabelle(spalten, {erste}, TabellenLinien::alle(rahmenStrich)),
                   tabelle({spalten[0], spalten[1] + spalten[2] + spalten[3]}, {zweite}, ohneOben),
                   tabelle(spalten, {dritte}, ohneOben)});
}

ElementPtr antriebTabelle(const Pruefprotokoll &p)
{
    // These five columns have weights of their own, adding up to 10 and not to the head table's
    // 9.2, so their dividing lines are not meant to meet the ones above.
    TabellenZeile z{{zelle(QStringLiteral("Antrieb:"), p.antriebHersteller, false, true),
                     zelle(QStringLiteral("Typ:"), p.antriebTyp), zelle(QStringLiteral("Netz V:"), p.netzanschlussV, true),
                     zelle(QStringLiteral("Steuerspg. V:"), p.steuerspannungV, true),
                     zelle(QStringLiteral("kW:"), p.leistungKw, true)}};
    // No top line: the head table's bottom line is the drive table's top edge.
    TabellenLinien linien{.unten = rahmenStrich, .links = rahmenStrich, .rechts = rahmenStrich, .zwischenSpalten = rahmenStrich};
    return tabelle({3.0, 2.6, 1.4, 1.6, 1.4}, {z}, linien);
}

ElementPtr zweiSpalten(ElementPtr links, ElementPtr rechts)
{
    // Two flexible children share the width left after the gap of 14. Lage::anfang aligns them at
    // the top, so the shorter column simply ends earlier.
    return zeile({flexibel(std::move(links)), fest(abstand(14)), flexibel(std::move(rechts))}, Lage::anfang);
}

ElementPtr funktionsSpalte(const std::vector<Pruefgruppe> &gruppen, std::size_t von, std::size_t bis, const Pruefprotokoll &p)
{
    std::vector<ElementPtr> z{zeile({dehnung(), fest(text(QStringLiteral("erledigt"), stil(7.5, false, farbe::linie)))})};
    // The range is half open and also stops at the end of the catalogue. With a single group, the
    // call for 0 to 2 prints that group and the call starting at 2 prints no group, just the
    // heading "erledigt".
    for (std::size_t g = von; g < bis && g < gruppen.size(); ++g) {
        z.push_back(text(gruppen[g].titel, stil(8.5, true)));
        // The tick is looked up by the point's key and not by its position, so reordering the
        // catalogue does not move ticks to other points.
        for (const Pruefpunkt &punkt : gruppen[g].punkte)
            z.push_back(checkZeile(punkt, Pruefprotokoll::erledigt(p.funktion, punkt.schluessel)));
    }
    return spalte(z);
}

ElementPtr funktionsTabelle(const Pruefprotokoll &p)
{
    const auto &gruppen = PruefprotokollKatalog::funktionsGruppen();
    // Groups 0 and 1 stand on the left, everything from index 2 on the right. A group added at the
    // end of the catalogue therefore lengthens the right column.
    return gerahmt(zweiSpalten(funktionsSpalte(gruppen, 0, 2, p), funktionsSpalte(gruppen, 2, gruppen.size(), p)), {5, 3, 5, 4});
}

// A label taking the row and a framed box 58 × 11 with the value right-aligned in it.
ElementPtr wertZeile(const QString &label, const QString &wert)
{
    // The width is fixed so that the boxes of the column line up, and the inset of 3 leaves 55 of
    // it for the value. The height is a minimum and can grow with the text.
    const ElementPtr feld = kasten(text(wert, wertStil(8.5), Lage::ende),
                                   {.innen = {0, 0, 3, 0},
                                    .rahmen = Rahmen::ringsum(rahmenStrich),
                                    .breite = 58,
                                    .mindestHoehe = 11,
                                    .senkrecht = Lage::mitte});
    return gepolstert(zeile({flexibel(text(label, stil(8.5))), fest(feld)}, Lage::mitte));
}

ElementPtr hakenZeile(const QString &label, bool haken)
{
    return gepolstert(zeile({flexibel(text(label, stil(8.5, true))), fest(kaestchen(haken))}, Lage::mitte));
}

ElementPtr sicherheitsTabelle(const Pruefprotokoll &p)
{
    std::vector<ElementPtr> links;
    // The left column follows the catalogue, whereas the right one is a fixed list tied to
    // individual fields of the report. A new safety point shows up by itself, a new measurement
    // needs a line here.
    for (const Pruefpunkt &punkt : PruefprotokollKatalog::sicherheitsPunkte())
        links.push_back(checkZeile(punkt, Pruefprotokoll::erledigt(p.sicherheit, punkt.schluessel)));
    const std::vector<ElementPtr> rechts{
        gepolstert(text(QStringLiteral("Einhaltung der Betriebskräfte (Kurzmessung)"), stil(8.5, true))),
        wertZeile(QStringLiteral("Kraft Messung Max. 400 N"), p.kraftMessungN),
        wertZeile(QStringLiteral("Dynamische Zeit (Max. 0,75s) in ms"), p.dynamischeZeitMs),
        hakenZeile(QStringLiteral("Kennzeichnungsschild vorhanden"), p.kennzeichnungsschild),
        hakenZeile(QStringLiteral("Tordokumentation vorhanden"), p.tordokumentation),
        hakenZeile(QStringLiteral("Akku erneuert Funkübertragung:"), p.akkuFunkErneuert),
        hakenZeile(QStringLiteral("Not Akku erneuert:"), p.notAkkuErneuert)};
    return gerahmt(zweiSpalten(spalte(links), spalte(rechts)), Innen::symmetrisch(5, 4));
}

ElementPtr maengelKasten(const QString &titel, const QString &inhalt)
{
    // The 84 is a minimum, so a long list of defects makes the box taller. At that minimum the
    // insets of 4 leave 76, from which the title and the gap are taken before the text gets the
    // rest.
    return gerahmt(spalte({fest(text(titel, stil(9.5, true))), fest(luecke(3)), flexibel(absatz(inhalt, wertStil(8.5)))}),
                   Innen::alle(4), 84.0);
}

ElementPtr maengelZeile(const Pruefprotokoll &p)
{
    // Stretching gives both boxes the height of the taller one, so their lower edges stay level
    // when one text is longer.
    return zeile({flexibel(maengelKasten(QStringLiteral("Festgestellte Mängel:"), p.festgestellteMaengel)),
                  flexibel(maengelKasten(QStringLiteral("Beseitigte Mängel:"), p.beseitigteMaengel))},
                 Lage::strecken);
}

// A slot of fixed height holding an image scaled to fit and sitting on the slot's bottom-left corner.
ElementPtr unterschriftSlot(const PdfBildPtr &bildDaten)
{
    // The slot is built for a null image too. Its fixed height of 30 keeps the line below in the
    // same place with or without a signature.
    return kasten(bild(bildDaten, Lage::anfang, Lage::ende), {.hoehe = 30, .senkrecht = Lage::strecken});
}

ElementPtr abschlussBlock(const Pruefprotokoll &p, const QString &anzahl, const PdfBildPtr &unterschrift,
                          const PdfBildPtr &stempel, const PdfBildPtr &kunde)
{
    const Innen schmal{4, 3, 4, 3};
    const ElementPtr plakette = gerahmt(zeile({fest(text(QStringLiteral("Prüfplakette erhalten"), stil(9))), fest(abstand(8)),
                                               fest(kaestchen(p.pruefplaketteErhalten))},
                                              Lage::mitte),
                                        schmal);
    const ElementPtr umfang = gerahmt(
        zeile({flexibel(text(QStringLiteral("Prüfbericht besteht aus dieser Seite"), stil(9))), fest(text(anzahl, wertStil(9)))},
              Lage::mitte),
        schmal);

    ElementPtr monteur = spalte({text(QStringLiteral("Arbeiten durchgeführt von:"), stil(9)), luecke(2),
                                 text(p.firma, stil(9.5, true)), unterschriftSlot(unterschrift), text(p.monteur, stil(9))});
    // With a stamp, the column built above becomes the flexible left part of a row and the stamp
    // gets a fixed slot at the right; without one, the texts keep the full width. The slot's
    // height of 68 fits into the frame used below: 78 less twice the inset of 4 leaves 70.
    if (stempel) {
        const ElementPtr stempelSlot =
            kasten(bild(stempel, Lage::mitte, Lage::mitte), {.breite = 96, .hoehe = 68, .senkrecht = Lage::strecken});
        monteur = zeile({flexibel(monteur), fest(stempelSlot)}, Lage::anfang);
    }
    const ElementPtr kundeSpalte = spalte({text(QStringLiteral("Protokoll erhalten/ Kunde bzw. Betreiber der Anlage"), stil(9)),
                                           luecke(2), text(p.kundeName, wertStil(9.5, true)), unterschriftSlot(kunde),
                                           zeile({flexibel(text(QStringLiteral("Name in Druckbuchstaben"), stil(8))),
                                                  fest(text(QStringLiteral("Unterschrift"), stil(8)))})});
    // Both rows stretch their boxes to a common height, so the customer's frame matches the
    // fitter's even if just one of them grows beyond 78.
    return spalte({zeile({flexibel(plakette), flexibel(umfang)}, Lage::strecken),
                   zeile({flexibel(gerahmt(monteur, Innen::alle(4), 78.0)), flexibel(gerahmt(kundeSpalte, Innen::alle(4), 78.0))},
                         Lage::strecken)});
}

QString anzahlText(int seiten, std::size_t anlagen)
{
    // Two pages without attachments give "2"; with three attachments the text is "2 + 3 Anl.".
    return anlagen == 0 ? QString::number(seiten) : QStringLiteral("%1 + %2 Anl.").arg(seiten).arg(anlagen);
}

// Builds a new element list on each call and changes nothing outside it. setzeProtokoll relies on
// this when it builds the sheet a second time with another page count in anzahl.
std::vector<ElementPtr> hauptblatt(const Pruefprotokoll &p, const ElementPtr &kopfZeile, const QString &anzahl,
                                   const PdfBildPtr &unterschrift, const PdfBildPtr &stempel, const PdfBildPtr &kunde)
{
    static const QStringList schritte{
        QStringLiteral("Allgemeine Überprüfung der zu wartenden Anlagen und Feststellung evtl. Mängel"),
        QStringLiteral("Reinigung der Laufschienen"),
        QStringLiteral("Funktionsprüfung der elektrischen Schaltgeräte und Befehlsgeber."),
        QStringLiteral("Funktionsprüfung und Einstellen aller Sicherheitseinrichtungen."),
        QStringLiteral("Einstellung aller Bewegungsabläufe einschließlich der Endschalter."),
        QStringLiteral("Probelauf und abschließende Gesamtfunktionsprüfung."),
        QStringLiteral("Bericht im Prüfbogen mit Hinweisen auf Defekte, soweit sie erkennbar sind")};
    static const QString normen = QStringLiteral(
        "Die Prüfung erfolgt unter Berücksichtigung der sicherheitstechnischen Anforderungen, gemäß der DIN 18650 Teil 1 "
        "(Produktanforderungen und Prüfverfahren), Teil 2 (Sicherheit an automatischen Türsystemen) und der DIN EN 16005 in "
        "der jeweils gültigen Fassung sowie der ASR A1.7, der Arbeits- und Unfallverhütungsvorschriften, der AutSchR, sowie "
        "der PrüfVO der Bundesländer.");

    // There must be no gap between kopfTabelle and antriebTabelle: the drive table draws no top
    // line and uses the bottom line of the head table.
    std::vector<ElementPtr> b{kopfZeile,
                              luecke(8),
                              titelMitLinie(),
                              luecke(4),
                              kopfTabelle(p),
                              antriebTabelle(p),
                              luecke(6),
                              gerahmt(absatz(normen, stil(7)), Innen::alle(4)),
                              luecke(4),
                              absatz(QStringLiteral("Die Wartung der benannten Anlage erfolgt regelmäßig durch die im "
                                                    "Wartungsvertrag bestimmten Zeitabstände."),
                                     stil(8)),
                              luecke(2)};
    // The number comes from the position in the list, so a step inserted above renumbers those
    // after it.
    for (int i = 0; i < schritte.size(); ++i)
        b.push_back(absatz(QStringLiteral("%1. %2").arg(i + 1).arg(schritte[i]), stil(8)));
    b.insert(b.end(),
             {luecke(6), abschnittBalken(QStringLiteral("Wartungs- / Funktionsprüfung"), false), funktionsTabelle(p), luecke(6),
              abschnittBalken(QStringLiteral("Sicherheitsprüfung (Überprüfung der sicherheitsrelevanten Ausstattung der "
                                             "Türanlage ohne weitere Wartungsarbeiten.)"),
                              true),
              sicherheitsTabelle(p), luecke(6), maengelZeile(p), luecke(6),
              abschlussBlock(p, anzahl, unterschrift, stempel, kunde)});
    return b;
}

// The line under the titles of the extra-data sheet and of attachment pages.
QString kennzeile(const Pruefprotokoll &p)
{
    // The designation is always present, the other parts only when not blank. Designation "T1",
    // order "4711" and a blank operator give "T1  ·  Auftrag 4711", without a separator left over
    // at the end.
    QStringList teile{p.bezeichnung()};
    const QString auftrag = p.auftragsNr.trimmed();
    if (!auftrag.isEmpty())
        teile << QStringLiteral("Auftrag ") + auftrag;
    const QString betreiber = p.betreiberName.trimmed();
    if (!betreiber.isEmpty())
        teile << betreiber;
    return teile.join(trenner);
}

ElementPtr graueZeile(const QString &inhalt)
{
    return absatz(inhalt, stil(8.5, false, farbe::linie));
}

std::vector<ElementPtr> zusatzBlatt(const Pruefprotokoll &p, const ElementPtr &kopfZeile)
{
    // Sorting works on a copy because the report is const. The comparison goes by character code
    // and not by German alphabetical order: "Zarge" comes before "antrieb", and "Ölstand" after
    // both. Entries with equal labels keep the order they had.
    TextMap eintraege = p.stammdatenZusatz;
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const auto &a, const auto &b) {
        return QStringView(a.first).compare(QStringView(b.first), Qt::CaseSensitive) < 0;
    });
    const KastenStil zellStil{.innen = {6, 4, 6, 4}};
    std::vector<TabellenZeile> zeilen;
    // The head row carries a fill colour as its second member; the data rows below pass
    // std::nullopt there and stay unfilled.
    zeilen.push_back({{kasten(text(QStringLiteral("Bezeichnung"), stil(9, true)), zellStil),
                       kasten(text(QStringLiteral("Wert"), stil(9, true)), zellStil)},
                      farbe::balken});
    for (const auto &[label, wert] : eintraege)
        zeilen.push_back({{kasten(absatz(label, stil(9)), zellStil), kasten(absatz(wert, stil(9)), zellStil)}, std::nullopt});

    return {kopfZeile,
            luecke(8),
            text(QStringLiteral("Zusatzdatenblatt zum Prüfprotokoll"), stil(13, true)),
            luecke(2),
            graueZeile(kennzeile(p)),
            luecke(4),
            graueZeile(QStringLiteral(
                "Angaben vom Typenschild und aus der Aufnahme vor Ort, die im Prüfprotokoll kein eigenes Feld haben.")),
            luecke(12),
            tabelle({4, 6}, std::move(zeilen), TabellenLinien::alle(hellerStrich), 1)};
}

// A page per attachment; an image that cannot be decoded leaves a note in its frame instead.
ElementPtr anlagenSeite(const Pruefprotokoll &p, const AnlageDokument &anlage, int nummer, const Bilddatei &datei,
                        BildTafel &bilder, const ElementPtr &kopfZeile)
{
    // A file marked as too large is not handed to the decoder at all. It ends up as null like an
    // undecodable image, and ohneBildHinweis gets the file record to word the note.
    const PdfBildPtr bildDaten = datei.zuGross ? nullptr : bilder.bild(datei.bytes);
    const ElementPtr titel =
        zeile({flexibel(text(QStringLiteral("Anlage %1: %2").arg(nummer).arg(anlage_art::label(anlage.art)), stil(13, true))),
               fest(text(datum(anlage.erstelltAm), stil(9, false, farbe::linie)))},
              Lage::mitte);
    const ElementPtr inhalt =
        bildDaten ? bild(bildDaten) : absatz(ohneBildHinweis(datei), stil(9, false, farbe::linie), Lage::mitte);
    // An image is stretched over the inside of the frame, while the note standing in for it is
    // centred vertically.
    const ElementPtr rahmen = kasten(inhalt,
                                     {.innen = Innen::alle(4),
                                      .rahmen = Rahmen::ringsum(hellerStrich),
                                      .senkrecht = bildDaten ? Lage::strecken : Lage::mitte});
    const QString beschriftung = anlage.beschriftung.trimmed();
    std::vector<Kind> kinder;
    // Nine is the most that can be added: five elements at the top, the frame, a gap, the optional
    // caption and the closing gap.
    kinder.reserve(9);
    for (const ElementPtr &e : {kopfZeile, luecke(8), titel, graueZeile(kennzeile(p)), luecke(10)})
        kinder.push_back(fest(e));
    // The frame is the one flexible child and takes the height that the fixed ones leave. A long
    // caption therefore makes the frame, and the image in it, smaller.
    kinder.push_back(flexibel(rahmen));
    kinder.push_back(fest(luecke(8)));
    if (!beschriftung.isEmpty())
        kinder.push_back(fest(absatz(beschriftung, stil(10, true))));
    kinder.push_back(fest(luecke(4)));
    return spalte(std::move(kinder));
}

// _fusszeile: the firm's line at the left; operator, door and "Seite n von m" at the right.
Fusszeile fusszeile(const Pruefprotokoll &p, const QString &links)
{
    QStringList teile;
    const QString betreiber = p.betreiberName.trimmed();
    if (!betreiber.isEmpty())
        teile << betreiber;
    const QString tor = p.torAnzeige();
    if (!tor.isEmpty())
        teile << tor;
    // The list and the left text are captured by value, because the returned function is called
    // after this one has ended. Each call appends the page number to a copy of the list; appending
    // to a shared list would pile up the numbers of earlier pages.
    return [teile, links](int seite, int seiten) {
        const TextStil fuss = stil(7, false, farbe::fusstext);
        const QString rechts = (QStringList(teile) << QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten)).join(trenner);
        return kasten(zeile({flexibel(text(links, fuss)), fest(abstand(12)), fest(text(rechts, fuss))}, Lage::mitte),
                      {.innen = {0, 4, 0, 0}, .rahmen = {.oben = Strich{0.5, farbe::fusslinie}}});
    };
}

void setzeProtokoll(Seitensatz &satz, const Pruefprotokoll &p, const PruefprotokollPdfEingabe &e, const ElementPtr &kopfZeile,
                    const PdfBildPtr &unterschrift, const PdfBildPtr &stempel, BildTafel &bilder)
{
    const Fusszeile fuss = fusszeile(p, e.fusszeileLinks);
    const auto kundeDaten = e.kundenUnterschriften.find(p.id);
    // The end test must come first, as it guards the access to the found entry. A report without a
    // signature file, or with one marked as too large, goes on with a null image.
    const bool mitKunde = kundeDaten != e.kundenUnterschriften.end() && !kundeDaten->second.zuGross;
    const PdfBildPtr kunde = mitKunde ? bilder.bild(kundeDaten->second.bytes, maxKanteUnterschrift) : nullptr;

    std::vector<ElementPtr> zusatz;
    int zusatzSeiten = 0;
    // The extra sheet is built and measured before the main sheet, because the main sheet prints a
    // page count that includes it. It needs both the report's switch and at least one entry.
    if (p.zusatzangabenImPdf && !p.stammdatenZusatz.empty()) {
        zusatz = zusatzBlatt(p, kopfZeile);
        zusatzSeiten = satz.seitenFuer(zusatz, fuss);
    }
    // The count names the pages of the report itself; should the main sheet run over a page,
    // the count is set again with the real number.
    std::vector<ElementPtr> haupt =
        hauptblatt(p, kopfZeile, anzahlText(1 + zusatzSeiten, p.anlagen.size()), unterschrift, stempel, kunde);
    // Measuring comes before anything is placed, so the first version can still be replaced. With
    // one extra page the first version says "2"; if the main sheet turns out to need two pages, it
    // is rebuilt with 2 + 1 = "3".
    const int hauptSeiten = satz.seitenFuer(haupt, fuss);
    if (hauptSeiten != 1)
        haupt = hauptblatt(p, kopfZeile, anzahlText(hauptSeiten + zusatzSeiten, p.anlagen.size()), unterschrift, stempel, kunde);

    // The order of these calls is the order of the pages: main sheet, extra data, then
    // attachments.
    satz.fliessen(haupt, fuss);
    if (!zusatz.empty())
        satz.fliessen(zusatz, fuss);
    int nummer = 0;
    for (const AnlageDokument &anlage : p.anlagen) {
        // The key has to be put together exactly as in erzeugeSammlung, report id, slash,
        // attachment id, or the image is not found.
        const auto datei = e.anlagen.find(p.id + u'/' + anlage.id);
        // The number is raised only for attachments that get a page, so the titles have no gaps:
        // if the second of three files is missing, the pages are "Anlage 1" and "Anlage 2".
        if (datei != e.anlagen.end())
            satz.seite(anlagenSeite(p, anlage, ++nummer, datei->second, bilder, kopfZeile), fuss);
    }
}

QString leerFehler()
{
    return QStringLiteral("Für das PDF ist kein Prüfprotokoll ausgewählt.");
}

} // namespace

QString datum(const Zeitpunkt &zeitpunkt)
{
    const QDate d = zeitpunkt.datum();
    // Day and month are padded to two digits with zeros, the year is not. An invalid QDate reports
    // 0 for its parts and comes out as "00.00.0".
    return QStringLiteral("%1.%2.%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

QString titel(const std::vector<Pruefprotokoll> &protokolle)
{
    // The list must hold at least one report, since both branches read front(). komponiere has
    // already refused an empty list when it calls this.
    if (protokolle.size() == 1)
        return QStringLiteral("Prüfprotokoll ") + protokolle.front().bezeichnung();
    // A collection is named after the operator of its first report, whoever the others belong to.
    return QStringLiteral("Prüfprotokolle %1 (%2 Tore)").arg(protokolle.front().betreiberName).arg(protokolle.size());
}

QString dateiname(const std::vector<Pruefprotokoll> &protokolle)
{
    // Unlike titel, this accepts an empty list and falls back to a fixed name.
    if (protokolle.empty())
        return QStringLiteral("Pruefprotokoll.pdf");
    const QString roh = protokolle.size() == 1
        ? QStringLiteral("Pruefprotokoll_%1_%2").arg(protokolle.front().bezeichnung(), protokolle.front().betreiberName)
        : QStringLiteral("Pruefprotokolle_%1_%2_Tore").arg(protokolle.front().betreiberName).arg(protokolle.size());
    // The extension is added after the cleaning, so it does not pass through dateinamensSicher.
    // Three reports for the operator "Beispiel" start from "Pruefprotokolle_Beispiel_3_Tore".
    return dateinamensSicher(roh) + QStringLiteral(".pdf");
}

QByteArray komponiere(const PruefprotokollPdfEingabe &e)
{
    if (e.protokolle.empty())
        throw std::invalid_argument(leerFehler().toStdString());
    // All reports are parsed before the first image is decoded, so one with unreadable JSON ends
    // the run early and no partial file is returned.
    std::vector<Pruefprotokoll> protokolle;
    protokolle.reserve(e.protokolle.size());
    for (const Json &json : e.protokolle)
        protokolle.push_back(Pruefprotokoll::fromJson(json));

    // Each image is decoded once per file and embedded once, however many pages show it.
    const PdfBildPtr logo = PdfBild::ausBytes(e.logo, maxKanteLogo);
    const PdfBildPtr stempel = e.stempel ? PdfBild::ausBytes(*e.stempel, maxKanteUnterschrift) : nullptr;
    const PdfBildPtr unterschrift = e.unterschrift ? PdfBild::ausBytes(*e.unterschrift, maxKanteUnterschrift) : nullptr;
    // One header element serves the main sheets, extra sheets and attachment pages of all reports.
    const ElementPtr kopfZeile = kopf(logo, e.briefkopf);

    // Both objects live across the whole loop: the image table is shared between reports, and the
    // page setter collects the pages of all of them for the drawing below.
    BildTafel bilder;
    Seitensatz satz;
    for (const Pruefprotokoll &p : protokolle)
        setzeProtokoll(satz, p, e, kopfZeile, unterschrift, stempel, bilder);

    PdfSchreiber schreiber;
    // The firm in the document info is that of the first report; the check at the top guarantees
    // there is one.
    schreiber.setzeInfo(titel(protokolle), protokolle.front().firma);
    const Seitenformat &format = satz.format();
    // The callback ignores the page index and appends a new page on each call. The explicit return
    // type matters, as without it the lambda would return the page by value instead of by
    // reference.
    satz.zeichne([&](int) -> Leinwand & { return schreiber.neueSeite(format.breite, format.hoehe); });
    return schreiber.abschliessen();
}

QByteArray logo()
{
    // An empty array means "not loaded yet". If opening fails, the exception leaves it empty and
    // the next call tries again. Nothing locks this variable, hence the rule to stay on one
    // thread.
    static QByteArray gehalten;
    if (gehalten.isEmpty()) {
        QFile datei(QStringLiteral(":/assets/logo_ostrel.jpg"));
        if (!datei.open(QIODevice::ReadOnly))
            throw DateiFehler(QStringLiteral("Das Firmenlogo fehlt in dieser Installation (assets/logo_ostrel.jpg)."));
        gehalten = datei.readAll();
    }
    return gehalten;
}

namespace {

// One file the report shows: a customer signature (key: report id) or an attachment image
// (key: "{report id}/{attachment id}").
struct Lesauftrag {
    // Chooses the map in which erzeugeSammlung stores the file: true for customer signatures,
    // false for attachments.
    bool kunde = false;
    QString schluessel;
    QString pfad; // resolved; empty when the stored path leads nowhere in the data folder
};

std::vector<std::optional<Bilddatei>> leseAlle(const std::vector<Lesauftrag> &auftraege)
{
    QStringList pfade;
    // Empty paths are passed on as well. Leaving them out would shift the results, which the
    // caller matches to the orders by index.
    for (const Lesauftrag &a : auftraege)
        pfade << a.pfad;
    return leseBilddateien(pfade);
}

} // namespace

// The parameters are taken by value because a coroutine outlives the call expression: they are
// kept in its frame while it is suspended, where references could dangle.
QCoro::Task<QByteArray> erzeugeSammlung(std::vector<Pruefprotokoll> protokolle, std::optional<QByteArray> stempel,
                                        std::optional<QByteArray> unterschrift)
{
    // Since this is a coroutine, the exception is carried by the task and reaches the caller on
    // awaiting it.
    if (protokolle.empty())
        throw std::invalid_argument(leerFehler().toStdString());

    PruefprotokollPdfEingabe eingabe;
    eingabe.logo = logo();
    eingabe.briefkopf = Installation::briefkopf();
    eingabe.fusszeileLinks = Installation::fusszeile();
    eingabe.stempel = std::move(stempel);
    eingabe.unterschrift = std::move(unterschrift);

    // The result is not used here. The await stands before the loop because the aufloesen calls in
    // it are synchronous and cannot wait for the folder themselves.
    co_await Datenordner::basisordner();
    std::vector<Lesauftrag> auftraege;
    for (const Pruefprotokoll &p : protokolle) {
        if (p.unterschriftKundePfad && !p.unterschriftKundePfad->isEmpty())
            auftraege.push_back({true, p.id, Datenordner::aufloesen(*p.unterschriftKundePfad)});
        // With the report id in front, an attachment id needs to be unique only within its own
        // report.
        for (const AnlageDokument &a : p.anlagen)
            auftraege.push_back({false, p.id + u'/' + a.id, Datenordner::aufloesen(a.pfad)});
        // This is the counterpart of fromJson in komponiere: a report field that either side
        // leaves out does not reach the PDF.
        eingabe.protokolle.push_back(p.toJson());
    }

    // The list is copied into the lambda, because the loop after the await still needs it to
    // assign the results.
    auto lesen = [auftraege] { return leseAlle(auftraege); };
    const std::vector<std::optional<Bilddatei>> gelesen = co_await aufWorker(std::move(lesen));
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        // Results without a value are skipped, and the composition treats their keys as missing.
        // The conditional yields a reference to one of the two maps, so the entry is stored in
        // eingabe itself and not in a copy.
        if (gelesen[i])
            (auftraege[i].kunde ? eingabe.kundenUnterschriften : eingabe.anlagen)[auftraege[i].schluessel] = *gelesen[i];
    }

    // eingabe is moved into the lambda and must not be used after this line.
    auto komponieren = [eingabe = std::move(eingabe)] { return komponiere(eingabe); };
    // Composing runs on the PDF pool passed here, whereas the file reading above uses the default
    // of aufWorker.
    co_return co_await aufWorker(std::move(komponieren), pdf::pool());
}

} // namespace ostrel::PruefprotokollPdf
