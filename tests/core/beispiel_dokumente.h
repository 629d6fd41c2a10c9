/*
 * Supplies fixed input and expected bytes for tests that compare documents with their stored form.
 * The two builders return a new object with the same content at each call, so a test may change
 * its copy without affecting others. A value changed here needs the same change in the golden
 * file, or the comparison fails. The functions are inline because several test sources may include
 * this header.
 */
#pragma once

// Fully filled sample documents, written field by field to match the hand-made golden files in
// fixtures/dokumente, and the helpers to compare with them.

#include "domain/pruefbuch.h"
#include "domain/pruefprotokoll.h"
#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ostrel::test {

// Takes the time of day apart from the date and passes it on as microseconds since midnight. The
// parts are not range-checked here, so callers must give a valid date and time.
inline Zeitpunkt utc(int jahr, int monat, int tag, int stunde, int minute, int sekunde, int milli = 0)
{
    // The cast of stunde makes the whole calculation 64-bit; a full day has 86,400,000,000
    // microseconds, too many for 32 bits. For 10:01:02.003 the result is 36,062 seconds, or
    // 36,062,000,000, plus 3,000, which gives 36,062,003,000.
    const qint64 mikros = ((qint64(stunde) * 60 + minute) * 60 + sekunde) * 1'000'000 + qint64(milli) * 1000;
    return Zeitpunkt(QDate(jahr, monat, tag), mikros, true);
}

inline QByteArray golden(const QString &name)
{
    // OSTREL_FIXTURES has to be defined as a string literal, because the compiler joins it with
    // the folder name next to it.
    QFile datei(QStringLiteral(OSTREL_FIXTURES "/dokumente/") + name);
    // ASSERT_TRUE cannot be used in a function that returns a value. If the file cannot be opened,
    // the test is marked as failed and goes on with an empty array.
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << name.toStdString();
    return datei.readAll();
}

// Turns the bytes into a std::string, which GoogleTest prints as readable text, with a line diff
// when multi-line texts differ.
inline std::string alsText(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// JSON text of a test case; throws LeseFehler when it is not JSON at all.
inline Json jsonAus(const char *text)
{
    // strlen sets the length, so text must not be null and ends at its first zero byte.
    return json::parse(QByteArrayView(text, qsizetype(std::strlen(text))));
}

inline Pruefprotokoll vollesProtokoll()
{
    Pruefprotokoll p{.id = QStringLiteral("lx3k9a2b1c")};
    p.auftragsNr = QStringLiteral("A-2024/117");
    p.torNr = QStringLiteral("12");
    p.betreiberName = QStringLiteral("Müller Tore GmbH");
    p.betreiberStrasse = QStringLiteral("Hafenstraße 7");
    p.betreiberOrt = QStringLiteral("Münster");
    p.telefon = QStringLiteral("0251 98765");
    p.betreiberPlz = QStringLiteral("48155");
    p.antriebHersteller = QStringLiteral("Hörmann");
    p.antriebTyp = QStringLiteral("SupraMatic E");
    p.netzanschlussV = QStringLiteral("230");
    p.steuerspannungV = QStringLiteral("24");
    // Measured values are texts, not numbers, and keep what was entered: a decimal comma here,
    // "ca. 85" for the weight and a unit in "0,6 s" further down.
    p.leistungKw = QStringLiteral("0,25");
    p.gruppeId = QStringLiteral("serie_1");
    p.gruppeName = QStringLiteral("Halle Nord");
    p.zuPruefen = {QStringLiteral("Baujahr unsicher gelesen"), QStringLiteral("Typ prüfen")};
    p.zusatzangabenImPdf = true;
    p.hersteller = QStringLiteral("Hörmann KG");
    p.baujahr = QStringLiteral("2019");
    p.produktNr = QStringLiteral("4711-B");
    p.typ = QStringLiteral("ISO 45");
    p.breite = QStringLiteral("2500");
    p.hoehe = QStringLiteral("2125");
    p.beschlag = QStringLiteral("N");
    p.fluegelgewichtKg = QStringLiteral("ca. 85");
    // Of the two kinds of work one is true and one false, so the sample shows both states of such
    // a flag.
    p.wartung = true;
    p.sicherheitspruefung = false;
    p.pruefer = QStringLiteral("Jonas Brenner");
    p.datum = Zeitpunkt::lokal(2024, 5, 17, 9, 30);
    // Contains a false value beside true ones, and the key x_sonder, which does not follow the
    // numbering pattern of the other three.
    p.funktion = {{QStringLiteral("f1_1"), true},
                  {QStringLiteral("f1_2"), false},
                  {QStringLiteral("f3_7"), true},
                  {QStringLiteral("x_sonder"), true}};
    p.sicherheit = {{QStringLiteral("s1"), true}, {QStringLiteral("s6"), false}};
    p.kraftMessungN = QStringLiteral("380");
    p.dynamischeZeitMs = QStringLiteral("0,6 s");
    p.kennzeichnungsschild = true;
    p.tordokumentation = false;
    p.akkuFunkErneuert = true;
    p.notAkkuErneuert = false;
    // The quotation marks and the line break have to be escaped in JSON, so this value also
    // exercises the escaping of strings.
    p.festgestellteMaengel = QStringLiteral("Feder links \"angerissen\"\nLichtschranke verschmutzt");
    p.beseitigteMaengel = QStringLiteral("Lichtschranke gereinigt");
    p.pruefplaketteErhalten = true;
    p.kundeName = QStringLiteral("Anna Müller");
    p.unterschriftKundePfad = QStringLiteral("fotos/lx3k9a2b1c/anlagen/unterschrift_kunde.png");
    // The keys are not in alphabetical order, and the entries contain umlauts, a comma and a
    // multiplication sign.
    p.stammdatenZusatz = {{QStringLiteral("Zulassung"), QStringLiteral("Z-55")},
                          {QStringLiteral("Größe"), QStringLiteral("2,5 m × 2 m")},
                          {QStringLiteral("Achse"), QStringLiteral("links")}};
    // The second attachment has no beschriftung, so that field keeps its default. Designated
    // initialisers must follow the order in which the struct declares its fields.
    p.anlagen = {
        AnlageDokument{.id = QStringLiteral("lx3k9b0001"),
                       .art = AnlageArt::skizze,
                       .pfad = QStringLiteral("fotos/lx3k9a2b1c/anlagen/lx3k9b0001.png"),
                       .beschriftung = QStringLiteral("Lichtschranke unten links"),
                       .erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 9, 45, 0, 500)},
        AnlageDokument{.id = QStringLiteral("lx3k9b0002"),
                       .art = AnlageArt::mangel,
                       .pfad = QStringLiteral("fotos/lx3k9a2b1c/anlagen/lx3k9b0002.png"),
                       .erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 9, 50, 0, 0, 250)},
    };
    p.erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 8, 15, 42, 123, 456);
    // The only timestamp of this document built with utc; the others come from Zeitpunkt::lokal,
    // so both kinds occur side by side.
    p.geaendertAm = utc(2024, 5, 17, 10, 1, 2, 3);
    return p;
}

inline Pruefbuch vollesPruefbuch()
{
    Pruefbuch b{.id = QStringLiteral("lx3kbuch01")};
    b.betreiber = QStringLiteral("Müller Tore GmbH");
    b.betriebsort = QStringLiteral("Hafenstraße 7, 48155 Münster");

    // A reference, so the assignments below go straight into b; a copy would be lost at the end of
    // the function. The same holds for s and ab.
    Anlagendaten &a = b.anlage;
    a.bezeichnung = QStringLiteral("Tor 3 Halle Nord");
    a.typ = QStringLiteral("SPU F42");
    a.auftragsNr = QStringLiteral("A-2024/118");
    a.serienNr = QStringLiteral("SN 12345678");
    a.hersteller = QStringLiteral("Hörmann");
    a.lieferant = QStringLiteral("Torbau Süd");
    a.torNrProtokoll = QStringLiteral("3");
    a.stammdatenZusatz = {{QStringLiteral("Zulassung"), QStringLiteral("Z-55")},
                          {QStringLiteral("Baujahr"), QStringLiteral("2019")}};
    a.fluegel = Fluegel{.breite = QStringLiteral("2500"),
                        .hoehe = QStringLiteral("2125"),
                        .werkstoff = QStringLiteral("Stahl"),
                        .gewichtKg = QStringLiteral("85"),
                        .profilGitterFuellungen = QStringLiteral("M-Sicke"),
                        .durchsichtsfenster = JaNein::ja};
    a.beschlagsart = QStringLiteral("N");
    // The list gives the springs by position from left to right, so the two empty strings at the
    // end hold the third and fourth place open.
    a.torsionsfedern =
        Torsionsfedern{.min = QStringLiteral("14"),
                       .max = QStringLiteral("16"),
                       .federnVonLinksNachRechts = {QStringLiteral("A1"), QStringLiteral("A2"), QString(), QString()}};
    a.absturzsicherung = JaNein::nein;
    a.absturzsicherungText = QStringLiteral("Federbruchsicherung");
    a.antrieb = Antrieb{.hersteller = QStringLiteral("Hörmann"),
                        .lieferant = QStringLiteral("Torbau Süd"),
                        .typ = QStringLiteral("SupraMatic P"),
                        .leistungKw = QStringLiteral("0,2"),
                        .torlaufgeschwindigkeitCmS = QStringLiteral("22"),
                        .netzanschlussV = QStringLiteral("230"),
                        .steuerspannungV = QStringLiteral("24")};

    SteuerungUndZubehoer &s = b.steuerung;
    // Switches that are not named here keep the defaults of SteuerungUndZubehoer.
    s.artDerSteuerung = SteuerungsArt::impuls;
    s.fernsteuerung = true;
    s.schluesseltaster = true;
    s.innentaster = true;
    s.notentriegelungAntrieb = true;
    s.zubehoerSonstige = true;
    s.zubehoerSonstigeText = QStringLiteral("Ampel");
    s.kraftbegrenzung = true;
    s.lichtschranke = true;
    // One of four lines is filled, while aenderungen is left entirely blank, so a partly filled
    // and an empty block stand next to each other.
    s.sonstigeAngaben = {QStringLiteral("Zeile 1"), QString(), QString(), QString()};
    s.aenderungen = {};

    Abnahmeprotokoll &ab = b.abnahme;
    ab.probelaufErfolgreich = true;
    ab.mitEndgueltigerInstallation = true;
    ab.betreiberEingewiesen = true;
    ab.maengelfreiUebergeben = true;
    ab.unterlagenUebergeben = true;
    ab.uPruefbuch = true;
    ab.uAnleitung = true;
    ab.uKonformitaetserklaerung = true;
    ab.uSonstiges = true;
    ab.uSonstigesText = QStringLiteral("Schlüssel");
    ab.ortDatum = QStringLiteral("Münster, 17.05.2024");
    ab.unterschriftBetreiber = QStringLiteral("fotos/lx3kbuch01/anlagen/u_b.png");
    ab.nachtragUnterschriftMonteur = QStringLiteral("reserviert");

    // The two records complement each other. The first has a name, a company and a date for the
    // repaired defects; the second leaves these at their defaults and has signature paths and a
    // photo instead. Only datum and massnahmen are set in both, and the second massnahmen is
    // empty.
    b.pruefnachweise = {
        Pruefnachweis{
            .datum = Zeitpunkt::lokal(2024, 5, 17),
            .massnahmen = {QStringLiteral("Federn nachgestellt"), QStringLiteral("Laufrollen geschmiert"), QString(), QString()},
            .pruefer = QStringLiteral("Jonas Brenner"),
            .firmenbezeichnung = QStringLiteral("OSTREL Montage Service"),
            .maengelBeseitigtAm = Zeitpunkt::lokal(2024, 5, 20, 14)},
        Pruefnachweis{.datum = Zeitpunkt::lokal(2025, 5, 16, 8, 0, 0, 0, 1),
                      .massnahmen = {},
                      .unterschriftPrueferPfad = QStringLiteral("p.png"),
                      .unterschriftMaengelPfad = QStringLiteral("m.png"),
                      .fotoPfade = {QStringLiteral("fotos/lx3kbuch01/offen/a.jpg")}},
    };
    b.konformitaet = Konformitaetsbestaetigung{
        .firma = QStringLiteral("OSTREL Montage Service"),
        .datum = Zeitpunkt::lokal(2024, 5, 17, 12),
        .funktion = QStringLiteral("Monteur"),
        .fremdtorHersteller = QStringLiteral("Teckentrup"),
        .fremdtorTyp = QStringLiteral("DS 45"),
        .fremdtorFirma = QStringLiteral("OSTREL"),
    };
    b.anlagen = {AnlageDokument{.id = QStringLiteral("lx3kbanl01"),
                                .art = AnlageArt::foto,
                                .pfad = QStringLiteral("fotos/lx3kbuch01/anlagen/lx3kbanl01.png"),
                                .beschriftung = QStringLiteral("Federn"),
                                .erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 9)}};
    b.zusatzangabenImPdf = true;
    b.zuPruefen = {QStringLiteral("Serien-Nr. prüfen")};
    b.erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 8);
    b.geaendertAm = Zeitpunkt::lokal(2024, 5, 17, 10, 30, 0, 250);
    // The release is given in UTC, unlike the two local times above it. With milli left at 0, 7:00
    // becomes 25,200,000,000 microseconds, a time without a fraction of a second.
    b.freigegebenAm = utc(2024, 5, 18, 7, 0, 0);
    b.freigegebenVon = QStringLiteral("J. Brenner");
    return b;
}

} // namespace ostrel::test
