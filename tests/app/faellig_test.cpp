// The door's year on the screens: the card of due doors on the home screen, its view, the
// follow-up inspection from there and from a tile's menu, the door's history on a document's
// screen, and the interval in the settings.
#include "core/ai_test_hilfe.h"
#include "core/qt_ausgabe.h"
#include "oberflaeche_hilfe.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "util/json.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::synchron;
using test::TestOrdner;
using test::Umgebung;

std::string zeilen(const QStringList &texte)
{
    return texte.join(u'\n').toStdString();
}

QString tag(QDate datum)
{
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

class FaelligFenster : public ::testing::Test {
protected:
    FaelligFenster()
    {
        umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut");
        umgebung.setze("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    }
    // The settings the window loaded from this test's folder are the process's own.
    ~FaelligFenster() override { Einstellungen::aktuell() = {}; }

    // Last year's report of Tor 3 and the one before; the newer is overdue by five days.
    void zweiJahreEinesTors()
    {
        for (const auto &[id, am] : {std::pair{QStringLiteral("alt"), heute.addYears(-2)},
                                     std::pair{QStringLiteral("neu"), heute.addMonths(-12).addDays(-5)}}) {
            Pruefprotokoll p{.id = id, .torNr = QStringLiteral("3"), .betreiberName = QStringLiteral("Stadtwerke Münster")};
            p.betreiberStrasse = QStringLiteral("Hafenweg 2");
            p.betreiberOrt = QStringLiteral("Münster");
            p.antriebHersteller = QStringLiteral("Sommer");
            p.kundeName = QStringLiteral("Herr Kunde");
            p.datum = Zeitpunkt(am, 0);
            p.erstelltAm = p.datum;
            p.geaendertAm = p.datum;
            synchron(ProtokollRepository().speichern(p));
        }
    }

    const QDate heute = QDate::currentDate();
    TestOrdner ordner;
    Umgebung umgebung;
    QObject m_kontext;
};

TEST_F(FaelligFenster, TheCardOpensTheDueDoorsAndAFollowUpStartsFromThere)
{
    zweiJahreEinesTors();
    Oberflaeche ui;
    const QString karte = QStringLiteral("Fällig bis %1: 1 Tor, davon 1 überfällig").arg(tag(heute.addDays(28)));
    ASSERT_NE(ui.warteAuf(karte), nullptr) << zeilen(ui.texte());

    ASSERT_TRUE(ui.klicke(karte));
    ASSERT_NE(ui.warteAuf(QStringLiteral("Fällige Prüfungen")), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_NE(ui.finde(QStringLiteral("Stadtwerke Münster · Hafenweg 2, Münster")), nullptr) << zeilen(ui.texte());
    const QString zeile = QStringLiteral("Überfällig seit %1 · zuletzt geprüft am %2 · Protokoll")
                              .arg(tag(heute.addDays(-5)), tag(heute.addMonths(-12).addDays(-5)));
    EXPECT_TRUE(ui.texte().contains(zeile)) << zeilen(ui.texte());

    ASSERT_TRUE(ui.klicke(QStringLiteral("Folgeprüfung anlegen")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    // The new report of the same door, and its history: the two reports before it.
    ASSERT_NE(ui.warteAuf(QStringLiteral("Frühere Prüfungen dieses Tors: 2")), nullptr) << zeilen(ui.texte());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Stadtwerke Münster"))) << zeilen(ui.texte());
    EXPECT_FALSE(ui.texte().contains(QStringLiteral("Herr Kunde"))) << "the customer signs again";

    Navigation::instanz().zurueck();
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 1; }));
    ASSERT_TRUE(ui.warteBereit());
    // Inspected today, the door is no longer due: the card goes.
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(karte) == nullptr; })) << zeilen(ui.texte());
    EXPECT_EQ(QDir(ordner.pfad(QStringLiteral("protokolle"))).entryList(QDir::Files).size(), 3);
}

TEST_F(FaelligFenster, TheHistoryOpensAnEarlierReportOverTheScreen)
{
    zweiJahreEinesTors();
    Oberflaeche ui;
    ASSERT_TRUE(ui.klicke(QStringLiteral("Tor 3")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    const QString geschichte = QStringLiteral("Frühere Prüfungen dieses Tors: 1");
    ASSERT_NE(ui.warteAuf(geschichte), nullptr) << zeilen(ui.texte());
    ASSERT_TRUE(ui.klicke(geschichte));
    ASSERT_NE(ui.warteAuf(QStringLiteral("Frühere Prüfungen dieses Tors")), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("Protokoll, geprüft am %1").arg(tag(heute.addYears(-2)))))
        << zeilen(ui.texte());
    ASSERT_TRUE(ui.klicke(QStringLiteral("Tor 3")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 3; }));
    ASSERT_TRUE(ui.warteBereit());
    // The oldest report has no history of its own.
    EXPECT_EQ(ui.finde(geschichte), nullptr);
}

TEST_F(FaelligFenster, AFollowUpOfALogbookOpensItsNewEntryForTyping)
{
    Pruefbuch buch{.id = QStringLiteral("halle"), .betreiber = QStringLiteral("Spedition Nord")};
    buch.anlage.bezeichnung = QStringLiteral("Halle 7");
    buch.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt(heute.addMonths(-12).addDays(10), 0)}};
    buch.geaendertAm = buch.pruefnachweise[0].datum;
    synchron(PruefbuchRepository().speichern(buch));
    ordner.lege(QStringLiteral("einstellungen.json"), R"({"monteur":"Anna Schmidt","firma":"Tore Nord GmbH"})");

    Oberflaeche ui;
    ASSERT_NE(ui.warteAuf(QStringLiteral("Fällig bis %1: 1 Tor, davon 0 überfällig").arg(tag(heute.addDays(28)))), nullptr)
        << zeilen(ui.texte());
    QQuickItem *mehr = nullptr;
    for (QQuickItem *knopf : ui.alle(QStringLiteral("Mehr")))
        mehr = knopf;
    ASSERT_TRUE(ui.klicke(mehr));
    ASSERT_TRUE(ui.klicke(ui.warteAuf(QStringLiteral("Folgeprüfung anlegen"))));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_NE(ui.warteAuf(QStringLiteral("Prüfnachweise (2)")), nullptr) << zeilen(ui.texte());

    // The cursor stands in the new entry's first line of measures: typing goes there.
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return Oberflaeche::istTextfeld(ui.fenster()->activeFocusItem()); }));
    ui.gezeichnet();
    // In sight: the person sees where the typing goes.
    QQuickItem *zeile = ui.fenster()->activeFocusItem();
    const QPointF oben = zeile->mapToScene(QPointF(0, 0));
    EXPECT_GE(oben.y(), 0.0);
    EXPECT_LE(oben.y() + zeile->height(), ui.fenster()->height());
    ui.schreibe(QStringLiteral("Federn nachgestellt"));
    // Another entry makes the cards anew: the cursor stays where the person put it.
    ASSERT_TRUE(ui.klicke(QStringLiteral("Prüfnachweis hinzufügen")));
    ASSERT_NE(ui.warteAuf(QStringLiteral("Prüfnachweise (3)")), nullptr);
    ui.gezeichnet();
    ui.schreibe(QStringLiteral("Z"));
    Navigation::instanz().zurueck();
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 1; }));
    const Pruefbuch gespeichert = std::get<Pruefbuch>(*synchron(DokumentListe::finden(QStringLiteral("halle"))));
    ASSERT_EQ(gespeichert.pruefnachweise.size(), 3u);
    EXPECT_EQ(gespeichert.pruefnachweise[1].datum.datum(), heute);
    EXPECT_EQ(gespeichert.pruefnachweise[1].pruefer, QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(gespeichert.pruefnachweise[1].massnahmen.value(0), QStringLiteral("Federn nachgestellt"));
    EXPECT_EQ(gespeichert.pruefnachweise[0].massnahmen.value(0), QString());
}

TEST_F(FaelligFenster, TheIntervalIsTypedInTheSettings)
{
    Oberflaeche ui;
    QCoro::connect(Navigation::instanz().zeigen(bildschirme::einstellungen), &m_kontext, [](QVariant) {});
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_NE(ui.warteAuf(QStringLiteral("Prüfintervall")), nullptr) << zeilen(ui.texte());
    ASSERT_TRUE(ui.tippe(QStringLiteral("Prüfintervall"), QString()));
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(QStringLiteral("0"));
    EXPECT_NE(ui.warteAuf(QStringLiteral("Bitte eine ganze Zahl von 1 bis 120 eingeben.")), nullptr) << zeilen(ui.texte());
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(QStringLiteral("6"));
    // Saved whole by a rename, so a read sees the old file or the new one.
    EXPECT_TRUE(Oberflaeche::warteBis([&] {
        const QByteArray datei = ordner.lies(QStringLiteral("einstellungen.json"));
        return !datei.isEmpty() && json::parse(datei).value("pruefintervall_monate", 0) == 6;
    })) << ordner.lies(QStringLiteral("einstellungen.json")).toStdString();
    EXPECT_EQ(ui.finde(QStringLiteral("Bitte eine ganze Zahl von 1 bis 120 eingeben.")), nullptr);
}

} // namespace
} // namespace ostrel
