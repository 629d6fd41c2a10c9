// How a search compares texts: the home screen, the suggestion lists and `ostrel liste --suche`.
#include "qt_ausgabe.h"

#include "domain/dokument_eintrag.h"
#include "util/suchtext.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

struct SuchFall {
    const char *suche;
    const char *text;
    bool gefunden;
};

TEST(Suchtext, FindetUmlauteGrossschreibungUndLeerzeichenInJederSchreibung)
{
    const SuchFall faelle[] = {
        // Umlauts: dotted, spelled out, or without dots, in either direction.
        {"goerlitz", "Görlitz", true},
        {"gorlitz", "Görlitz", true},
        {"GÖRLITZ", "Görlitz", true},
        {"Görlitz", "GOERLITZ", true},
        {"görlitz", "Gorlitz", true},
        {"mueller", "Müller GmbH", true},
        {"MULLER", "Bäckerei Mueller", true},
        {"baeckerei", "BÄCKEREI", true},
        {"ubelhor", "Übelhör", true},
        {"Uebelhoer", "übelhör", true},
        // The same letter written as a base letter and its combining dots.
        {"goerlitz", "Go\u0308rlitz", true},
        {"Görlitz", "GO\u0308RLITZ", true},
        // ß, ẞ and ss are one, a single s is not.
        {"hallenstrasse", "Hallenstraße 4", true},
        {"HALLENSTRASSE", "HALLENSTRAẞE 4", true},
        {"Straße", "Weseler Strasse", true},
        {"strase", "Straße", false},
        // Blanks, also the Unicode ones, do not count; the search may cross them.
        {"hallen str", "Hallenstraße 4", true},
        {"hallenstr", "Hallen Straße", true},
        {"  HallenStr ", "Hallenstraße", true},
        {"48155münster", "48155\u00A0Münster", true},
        {"1 2 3", "Tor 123", true},
        // "ue" after a vowel or q is no ü.
        {"feur", "Feuer", false},
        {"qulle", "Quelle", false},
        {"feuer", "FEUER", true},
        // Other accents go; punctuation stays.
        {"cafe kruger", "Café Krüger", true},
        {"citroen", "Citroën", true},
        {"muller ludenscheid", "Müller-Lüdenscheid", false},
        {"muller-ludenscheid", "Müller-Lüdenscheid", true},
        // An empty search finds everything, a text nothing else.
        {"", "Görlitz", true},
        {" \t", "", true},
        {"görlitz", "", false},
        {"görlitz", "Zittau", false},
        {"goerlitzer", "Görlitz", false},
    };
    for (const SuchFall &f : faelle) {
        EXPECT_EQ(suchtext::passt(QString::fromUtf8(f.text), QString::fromUtf8(f.suche)), f.gefunden)
            << "„" << f.suche << "“ in „" << f.text << "“";
    }
}

TEST(Suchtext, FaltetZuEinerFormUndLaesstAnderesStehen)
{
    const struct {
        const char *text;
        const char *gefaltet;
    } faelle[] = {
        {"Hallenstraße 4", "hallenstrasse4"},
        {"GÖRLITZ", "gorlitz"},
        {"Goethe", "gothe"},
        {"Feuer Aue Quelle", "feuerauequelle"},
        {"Tor 7 · ISO 45", "tor7·iso45"},
        {"Halle \U0001F6AA Nord", "halle\U0001F6AAnord"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(suchtext::gefaltet(QString::fromUtf8(f.text)), QString::fromUtf8(f.gefaltet)) << f.text;
}

TEST(Suchtext, GefiltertBehaeltDieReihenfolge)
{
    const QStringList vorschlaege{QStringLiteral("Müller GmbH"), QStringLiteral("Schmidt"), QStringLiteral("Bäckerei Mueller"),
                                  QStringLiteral("Mullerweg")};
    EXPECT_EQ(suchtext::gefiltert(vorschlaege, QStringLiteral("mül")),
              (QStringList{QStringLiteral("Müller GmbH"), QStringLiteral("Bäckerei Mueller"), QStringLiteral("Mullerweg")}));
    EXPECT_EQ(suchtext::gefiltert(vorschlaege, QStringLiteral(" ")), vorschlaege);
    EXPECT_TRUE(suchtext::gefiltert(vorschlaege, QStringLiteral("meier")).isEmpty());
}

TEST(Suchtext, EintragWirdInTitelBetreiberOrtUndSeriennamenGesucht)
{
    const DokumentEintrag eintrag{.titel = QStringLiteral("Tor 3"),
                                  .betreiber = QStringLiteral("Stadtwerke Görlitz"),
                                  .betriebsort = QStringLiteral("Hallenstraße 4, 02826 Görlitz"),
                                  .gruppeName = QStringLiteral("Nordhalle Süd"),
                                  .hersteller = QStringLiteral("Hörmann")};
    const SuchFall faelle[] = {
        {"goerlitz", "", true},
        {"tor 3", "", true},
        {"hallen str", "", true},
        {"nordhalle sud", "", true},
        {"stadtwerke goerlitz hallenstr", "", true}, // on from the operator into the site
        {"hoermann", "", false},                     // the maker is no part of what is searched
        {"zittau", "", false},
    };
    for (const SuchFall &f : faelle)
        EXPECT_EQ(eintrag.passt(QString::fromUtf8(f.suche)), f.gefunden) << f.suche;
}

} // namespace
} // namespace ostrel
