/*
 * Checks how an attachment is read from JSON and written back. Reading is lenient about the value
 * of "art", where unknown text becomes a photo, but strict about required keys and value types,
 * where it throws. One test covers the first rule, the other the second and the round trip, both
 * through fromJson on literal texts.
 */
#include "beispiel_dokumente.h"
#include "qt_ausgabe.h"

#include "domain/anlage_dokument.h"

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::jsonAus;

namespace {

TEST(AnlageDokument, ArtWirdGenauZugeordnetSonstFoto)
{
    struct Fall {
        const char *art; // the JSON value of "art", or nullptr for a missing key
        AnlageArt erwartet;
        const char *label;
    };
    // The match is exact: a capital letter or a leading space already makes it a photo, as do null
    // and a missing key.
    const Fall faelle[] = {
        {R"("skizze")", AnlageArt::skizze, "Skizze"},
        {R"("foto")", AnlageArt::foto, "Foto"},
        {R"("mangel")", AnlageArt::mangel, "Mangel"},
        {R"("zeichnung")", AnlageArt::foto, "Foto"},
        {R"("Mangel")", AnlageArt::foto, "Foto"},
        {R"(" skizze")", AnlageArt::foto, "Foto"},
        {"null", AnlageArt::foto, "Foto"},
        {nullptr, AnlageArt::foto, "Foto"},
    };
    for (const Fall &f : faelle) {
        // The closing brace is left off so that "art" can be appended or omitted.
        std::string text = R"({"id":"a1","pfad":"fotos/d/anlagen/a1.png","erstellt_am":"2024-05-17T09:00:00.000")";
        if (f.art)
            text += std::string(R"(,"art":)") + f.art;
        text += "}";
        const AnlageDokument anlage = AnlageDokument::fromJson(jsonAus(text.c_str()));
        EXPECT_EQ(anlage.art, f.erwartet) << text;
        EXPECT_EQ(anlage_art::label(anlage.art).toStdString(), f.label);
        EXPECT_TRUE(anlage.beschriftung.isEmpty());
    }
}

TEST(AnlageDokument, PflichtfelderUndTypen)
{
    // Each text has one flaw: a required key is missing, null, of the wrong type or no date, or an
    // optional one has the wrong type.
    const char *unlesbar[] = {
        R"({"art":"foto","pfad":"a.png","erstellt_am":"2024-05-17"})",
        R"({"id":5,"pfad":"a.png","erstellt_am":"2024-05-17"})",
        R"({"id":"a1","erstellt_am":"2024-05-17"})",
        R"({"id":"a1","pfad":null,"erstellt_am":"2024-05-17"})",
        R"({"id":"a1","pfad":"a.png"})",
        R"({"id":"a1","pfad":"a.png","erstellt_am":null})",
        R"({"id":"a1","pfad":"a.png","erstellt_am":"gestern"})",
        R"({"id":"a1","pfad":"a.png","erstellt_am":"2024-05-17","art":3})",
        R"({"id":"a1","pfad":"a.png","erstellt_am":"2024-05-17","beschriftung":false})",
    };
    for (const char *text : unlesbar)
        EXPECT_THROW(AnlageDokument::fromJson(jsonAus(text)), std::exception) << text;

    // Shuffled keys, an unknown "x" and a null caption are all accepted. The fraction .000250 is 0
    // milliseconds and 250 microseconds, which must survive writing.
    const AnlageDokument gelesen = AnlageDokument::fromJson(jsonAus(
        R"({"erstellt_am":"2024-05-17T09:00:00.000250","beschriftung":null,"pfad":"p.png","art":"skizze","id":"a1","x":1})"));
    EXPECT_EQ(gelesen,
              (AnlageDokument{.id = QStringLiteral("a1"),
                              .art = AnlageArt::skizze,
                              .pfad = QStringLiteral("p.png"),
                              .erstelltAm = Zeitpunkt::lokal(2024, 5, 17, 9, 0, 0, 0, 250)}));
    // Written back in the fixed key order, whatever the order read.
    EXPECT_EQ(gelesen.toJson().dump(),
              R"({"id":"a1","art":"skizze","pfad":"p.png","beschriftung":"","erstellt_am":"2024-05-17T09:00:00.000250"})");
}

} // namespace
