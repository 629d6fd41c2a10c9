#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "data/vorschlaege.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

// Each collector makes one list from every listed document, ranked by frequency; a collector
// that passes over a form leaves that form's values out.
TEST(Vorschlaege, JederSammlerEineListeNachHaeufigkeit)
{
    TestOrdner ordner;
    for (const auto &[id, betreiber, pruefer] :
         {std::tuple{"p1", "Stadtwerke", "Ada Kurz"}, std::tuple{"p2", "Hafen AG", "Ada Kurz"},
          std::tuple{"p3", "Stadtwerke", "Jonas Brenner"}}) {
        Pruefprotokoll p{.id = q(id), .betreiberName = q(betreiber)};
        p.pruefer = q(pruefer);
        synchron(ProtokollRepository().speichern(p));
    }
    Pruefbuch b{.id = q("b1"), .betreiber = q("Hafen AG")};
    b.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::lokal(2025, 3, 7, 9, 0), .pruefer = q("Zoe Lang")}};
    synchron(PruefbuchRepository().speichern(b));

    const std::vector<QStringList> listen = synchron(vorschlaege::ausDokumenten({
        [](const DokumentEintrag &e, QStringList &werte) { werte << e.betreiber; },
        [](const DokumentEintrag &e, QStringList &werte) {
            if (e.formular == Formular::protokoll)
                werte << e.pruefer;
        },
    }));
    ASSERT_EQ(listen.size(), 2u);
    EXPECT_EQ(listen[0], (QStringList{q("Hafen AG"), q("Stadtwerke")}));
    EXPECT_EQ(listen[1], (QStringList{q("Ada Kurz"), q("Jonas Brenner")}));
}
