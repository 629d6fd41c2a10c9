// A nameplate that could not be read leaves a note on its document; reading it later answers
// that note.
#include "domain/uebernahme.h"

#include "qt_ausgabe.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Supplies one reading with a single field. The exact list comparisons below hold only as long as
// taking this reading over adds no note of its own.
NameplateExtraction typSchild()
{
    NameplateExtraction e;
    e.felder.emplace_back(QStringLiteral("typ"), ExtractedField{.value = QStringLiteral("SPU 40"), .confidence = 0.97});
    return e;
}

// Puts two failure notes and one unrelated note on the document, then takes the same reading over
// three times. The document comes in by value, so each caller starts afresh.
template <typename Dokument>
void pruefeNachtraeglich(Dokument dokument, const std::function<void(Dokument &)> &uebernehmen)
{
    const QString ersterFehler = Uebernahme::nichtAusgewertet(QStringLiteral("Fehler 500"), dokument);
    const QString zweiterFehler = Uebernahme::nichtAusgewertet(QStringLiteral("Keine Verbindung."), dokument);
    const QString andere = QStringLiteral("Baujahr prüfen: auf dem Schild unleserlich.");
    // The unrelated note stands first, so code that simply dropped the front entry would fail the
    // comparisons below.
    dokument.zuPruefen = {andere, ersterFehler, zweiterFehler};
    EXPECT_TRUE(Uebernahme::istNichtAusgewertet(ersterFehler));
    // The reason loses its own full stop inside the brackets. Only the beginning is compared, so
    // the wording after it can change without breaking this check.
    EXPECT_TRUE(
        zweiterFehler.startsWith(QStringLiteral("Typenschild noch nicht ausgewertet (Keine Verbindung). Das Foto liegt ")))
        << zweiterFehler.toStdString();
    EXPECT_FALSE(Uebernahme::istNichtAusgewertet(andere));

    // Each reading taken over answers one failed reading; the other notes stay.
    uebernehmen(dokument);
    EXPECT_EQ(dokument.zuPruefen, (QStringList{andere, zweiterFehler}));
    uebernehmen(dokument);
    EXPECT_EQ(dokument.zuPruefen, QStringList{andere});
    // With no failure note left, another reading must leave the list as it is.
    uebernehmen(dokument);
    EXPECT_EQ(dokument.zuPruefen, QStringList{andere});
}

TEST(NichtAusgewertet, SpaetereLesungImProtokoll)
{
    // The type is spelled out because a lambda does not let the compiler deduce the parameter of
    // std::function.
    pruefeNachtraeglich<Pruefprotokoll>(Pruefprotokoll{.id = QStringLiteral("p")},
                                        [](Pruefprotokoll &p) { Uebernahme::inProtokoll(typSchild(), p); });
    pruefeNachtraeglich<Pruefprotokoll>(Pruefprotokoll{.id = QStringLiteral("p")},
                                        [](Pruefprotokoll &p) { Uebernahme::ohneDurchsicht(typSchild(), p); });
}

TEST(NichtAusgewertet, SpaetereLesungImPruefbuch)
{
    pruefeNachtraeglich<Pruefbuch>(Pruefbuch{.id = QStringLiteral("b")},
                                   [](Pruefbuch &b) { Uebernahme::inPruefbuch(typSchild(), b); });
}

} // namespace
} // namespace ostrel
