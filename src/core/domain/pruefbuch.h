/*
 * Declares the value types that hold one door's logbook, with the root record nesting its
 * sub-records and lists by value, so copying the root copies the members of the whole tree. Each
 * record carries its own fromJson and toJson pair, which mirrors the nesting. Equality is
 * defaulted throughout and compares member by member, timestamps included, so a new field joins
 * the comparison by itself but has to be added to both JSON functions by hand. Tri-state enums and
 * optionals keep "not answered" apart from a real answer, while plain bools cannot.
 */
#pragma once

#include "domain/anlage_dokument.h"
#include "util/json.h"
#include "util/zeitpunkt.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ostrel {

// The manufacturer's logbook form of one door. Sub-records follow the form's pages; measurements
// stay texts. Lists of printed lines default to four empty texts but may have any length once read.

enum class JaNein { ja, nein, offen };
enum class SteuerungsArt { offen, totmann, impuls };

namespace ja_nein {
QString name(JaNein wert);            // "ja", "nein", "offen"
JaNein fromJson(const QString &text); // exactly "ja" or "nein", else offen
} // namespace ja_nein

namespace steuerungs_art {
QString name(SteuerungsArt wert);    // "offen", "totmann", "impuls"
QString anzeige(SteuerungsArt wert); // "", "Totmannsteuerung", "Impulssteuerung"
SteuerungsArt fromJson(const QString &text);
} // namespace steuerungs_art

// The parentheses select the size constructor, giving four default-constructed strings that all
// report isEmpty(). It is inline because the header may be included in several translation units.
inline QStringList vierLeereZeilen()
{
    return QStringList(4);
}

struct Fluegel {
    QString breite;
    QString hoehe;
    QString werkstoff;
    QString gewichtKg;
    QString profilGitterFuellungen;
    // Starts at offen, so an unanswered question stays distinct from an explicit nein.
    JaNein durchsichtsfenster = JaNein::offen;

    // "2500 x 2125 mm"; one value alone without unit; empty for neither.
    QString abmessungZeile() const;

    static Fluegel fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Fluegel &) const = default;
};

struct Torsionsfedern {
    QString min;
    QString max;
    // The four lines are only the starting value, so code that walks this list must use its size()
    // and not a fixed index up to 3.
    QStringList federnVonLinksNachRechts = vierLeereZeilen();

    static Torsionsfedern fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Torsionsfedern &) const = default;
};

struct Antrieb {
    QString hersteller;
    QString lieferant;
    QString typ;
    QString leistungKw;
    QString torlaufgeschwindigkeitCmS;
    QString netzanschlussV;
    QString steuerspannungV;

    static Antrieb fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Antrieb &) const = default;
};

struct Anlagendaten {
    QString bezeichnung;
    QString typ;
    QString auftragsNr;
    QString serienNr;
    QString hersteller;
    QString lieferant;
    QString torNrProtokoll;
    TextMap stammdatenZusatz;
    Fluegel fluegel;
    QString beschlagsart;
    Torsionsfedern torsionsfedern;
    JaNein absturzsicherung = JaNein::offen;
    QString absturzsicherungText;
    Antrieb antrieb;

    static Anlagendaten fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Anlagendaten &) const = default;
};

// These tick boxes are plain bools, so false covers both "unticked" and "never looked at"; only
// artDerSteuerung has an open state. Each Sonstige flag and its text are separate members, and
// setting one does not change the other.
struct SteuerungUndZubehoer {
    SteuerungsArt artDerSteuerung = SteuerungsArt::offen;
    bool fernsteuerung = false;
    bool codeTaster = false;
    bool schluesseltaster = false;
    bool innentaster = false;
    bool notentriegelungAntrieb = false;
    bool zubehoerSonstige = false;
    QString zubehoerSonstigeText;
    bool kraftbegrenzung = false;
    bool schliesskantensicherung = false;
    bool lichtschranke = false;
    bool sicherungSonstige = false;
    QString sicherungSonstigeText;
    QStringList sonstigeAngaben = vierLeereZeilen();
    QStringList aenderungen = vierLeereZeilen();

    static SteuerungUndZubehoer fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const SteuerungUndZubehoer &) const = default;
};

// The struct accepts every combination of flags, including probelaufErfolgreich together with
// probelaufNichtMoeglich, so code that fills it has to keep the choices consistent itself.
struct Abnahmeprotokoll {
    bool probelaufErfolgreich = false;
    bool mitEndgueltigerInstallation = false;
    bool mitProvisorischerZuleitung = false;
    bool betreiberEingewiesen = false;
    bool maengelfreiUebergeben = false;
    bool probelaufNichtMoeglich = false;
    bool keinStromVorhanden = false;
    bool installationSpaeter = false;
    bool sonstigerGrund = false;
    QString sonstigerGrundText;
    bool wiederholungMitAufforderung = false;
    bool unterlagenUebergeben = false;
    bool uPruefbuch = false;
    bool uAnleitung = false;
    bool uHerstellererklaerung = false;
    bool uKonformitaetserklaerung = false;
    bool uSonstiges = false;
    QString uSonstigesText;
    QString ortDatum;
    // An empty optional and an optional holding an empty text are different values, and operator==
    // treats them as unequal.
    std::optional<QString> unterschriftBetreiber;
    std::optional<QString> unterschriftMonteur;
    // The addendum has its own place, date and signatures, so filling it in leaves the ones above
    // untouched.
    bool nachtragProbelaufErfolgt = false;
    QString nachtragOrtDatum;
    std::optional<QString> nachtragUnterschriftBetreiber;
    std::optional<QString> nachtragUnterschriftMonteur;

    static Abnahmeprotokoll fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Abnahmeprotokoll &) const = default;
};

struct Pruefnachweis {
    // Has no initialiser here, unlike erstelltAm in the logbook, so a new entry starts with
    // whatever Zeitpunkt's own default constructor yields.
    Zeitpunkt datum;
    QStringList massnahmen = vierLeereZeilen();
    QString pruefer;
    QString firmenbezeichnung;
    std::optional<QString> unterschriftPrueferPfad;
    std::optional<Zeitpunkt> maengelBeseitigtAm;
    std::optional<QString> unterschriftMaengelPfad;
    QStringList fotoPfade;

    static Pruefnachweis fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Pruefnachweis &) const = default;
};

struct Konformitaetsbestaetigung {
    QString firma;
    std::optional<Zeitpunkt> datum;
    QString funktion;
    std::optional<QString> unterschrift;
    // The fremdtor members form a second, independent set of maker, type, firm, date, function and
    // signature beside the first one.
    QString fremdtorHersteller;
    QString fremdtorTyp;
    QString fremdtorFirma;
    std::optional<Zeitpunkt> fremdtorDatum;
    QString fremdtorFunktion;
    std::optional<QString> fremdtorUnterschrift;

    // A drive of the form's maker on a door of another maker.
    bool betrifftFremdtor() const;

    static Konformitaetsbestaetigung fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const Konformitaetsbestaetigung &) const = default;
};

struct Pruefbuch {
    QString id;
    QString betreiber;
    QString betriebsort;
    Anlagendaten anlage;
    SteuerungUndZubehoer steuerung;
    Abnahmeprotokoll abnahme;
    std::vector<Pruefnachweis> pruefnachweise;
    Konformitaetsbestaetigung konformitaet;
    // Easily confused with anlage above: that member is the door's data, this one is the list of
    // attached documents.
    std::vector<AnlageDokument> anlagen;
    bool zusatzangabenImPdf = false;
    bool skizzenseitenImPdf = false;
    std::optional<QString> gruppeId;
    std::optional<QString> gruppeName;
    QStringList zuPruefen;
    // Evaluated anew for each object, so two default-constructed logbooks can compare unequal
    // merely because they were created at different moments.
    Zeitpunkt erstelltAm = Zeitpunkt::jetzt();
    Zeitpunkt geaendertAm = Zeitpunkt::jetzt();
    // Date and name of the release are separate optionals, and the type itself does not force them
    // to be set together.
    std::optional<Zeitpunkt> freigegebenAm;
    std::optional<QString> freigegebenVon;

    // Throws LeseFehler when the object does not have the logbook's shape.
    static Pruefbuch fromJson(const Json &json);
    Json toJson() const;

    // The title in lists: trimmed anlage.bezeichnung, else trimmed anlage.typ, else "Ohne Bezeichnung".
    QString titel() const;

    // Empty when the logbook is complete.
    QStringList freigabeHindernisse() const;

    bool operator==(const Pruefbuch &) const = default;
};

} // namespace ostrel
