// The home screen: the list grouped by operator and series, search and summary, the standing
// notices, and creating, finding and deleting documents through the window.
#include "core/ai_test_hilfe.h"
#include "core/qt_ausgabe.h"
#include "oberflaeche_hilfe.h"
#include "update_server.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "start/dokumente_model.h"
#include "start/startseite.h"

#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"

#include <QDir>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ostrel {
namespace {

using test::Oberflaeche;
using test::TestOrdner;
using test::Umgebung;

std::string zeilen(const QStringList &texte)
{
    return texte.join(u'\n').toStdString();
}

// Types into whatever has the keyboard focus.
void schreibe(QQuickWindow *fenster, const QString &text)
{
    for (const QChar zeichen : text)
        QTest::keyClick(fenster, char(zeichen.toLatin1()));
    QCoreApplication::processEvents();
}

// An entry as the stores would yield it; days are days of March 2024.
struct E {
    QString id;
    QString betreiber;
    int geaendert = 1;
    int erstellt = 1;
    int offen = 0;
    int zuPruefen = 0;
    QString titel = QStringLiteral("Tor");
    QString ort;
    Formular formular = Formular::protokoll;
    std::optional<QString> serie = std::nullopt;
    std::optional<QString> serienName = std::nullopt;
};

std::vector<DokumentEintrag> eintraege(const std::vector<E> &liste)
{
    std::vector<DokumentEintrag> ergebnis;
    for (const E &e : liste) {
        ergebnis.push_back(DokumentEintrag{
            .formular = e.formular,
            .id = e.id,
            .titel = e.titel,
            .betreiber = e.betreiber,
            .betriebsort = e.ort,
            .geaendertAm = Zeitpunkt::lokal(2024, 3, e.geaendert, 12),
            .erstelltAm = Zeitpunkt::lokal(2024, 3, e.erstellt, 8),
            .offen = e.offen,
            .zuPruefen = e.zuPruefen,
            .gruppeId = e.serie,
            .gruppeName = e.serienName,
        });
    }
    return ergebnis;
}

// One line per row: G group, S series (with the reports of its collective PDF), K tile, k compact
// tile ("." after the last one of a series card).
QStringList alsText(const std::vector<ListenZeile> &zeilen)
{
    QStringList text;
    for (const ListenZeile &z : zeilen) {
        switch (z.art) {
        case ListenZeile::Art::gruppe: text << QStringLiteral("G %1 | %2").arg(z.titel, z.zeile); break;
        case ListenZeile::Art::serie:
            text << QStringLiteral("S %1 | %2").arg(z.titel, z.zeile)
                    + (z.protokollIds.size() > 1 ? QStringLiteral(" | PDF ") + z.protokollIds.join(u',') : QString());
            break;
        case ListenZeile::Art::kachel: text << QStringLiteral("K %1 %2 | %3 | %4").arg(z.id, z.titel, z.ort, z.zeile); break;
        case ListenZeile::Art::kompakt:
            text << QStringLiteral("k %1 %2 | %3").arg(z.id, z.titel, z.zeile)
                    + (z.serienEnde ? QStringLiteral(" .") : QString());
            break;
        }
    }
    return text;
}

struct ListenFall {
    const char *name;
    std::vector<E> eintraege; // newest change first, as the stores yield them
    QString suche;
    QStringList erwartet;
};

TEST(StartListe, GruppiertNachBetreiberUndSerie)
{
    const QString halle = QStringLiteral("Hallenstraße 4, 48155 Münster");
    const std::vector<ListenFall> faelle{
        {"keine Dokumente", {}, QString(), {}},
        {"Betreiber exakt verglichen, neueste Gruppe zuerst, leerer Betreiber und Titel",
         {{.id = "a", .betreiber = "Müller GmbH", .geaendert = 10, .ort = "Hafenweg 1"},
          {.id = "b", .betreiber = "müller gmbh", .geaendert = 9, .offen = 2},
          {.id = "c", .betreiber = "Müller GmbH", .geaendert = 8, .offen = 1},
          {.id = "d", .betreiber = "", .geaendert = 7, .offen = 8, .titel = "  ", .formular = Formular::pruefbuch}},
         QString(),
         {"G Müller GmbH | 2, 1 offen", "K a Tor | Hafenweg 1 | Protokoll, vollständig, 10.03.2024",
          "K c Tor | Ort fehlt | Protokoll, 1 offen, 08.03.2024", "G müller gmbh | 1, 1 offen",
          "K b Tor | Ort fehlt | Protokoll, 2 offen, 09.03.2024", "G Ohne Betreiber | 1, 1 offen",
          "K d Ohne Bezeichnung | Ort fehlt | Prüfbuch, 8 offen, 07.03.2024"}},
        {"Serien vor Einzelnen, in Serien nach Anlage, Name vom ältesten Eintrag",
         {{.id = "s1", .betreiber = "Stadtwerke", .geaendert = 20, .erstellt = 20},
          {.id = "p2",
           .betreiber = "Stadtwerke",
           .geaendert = 19,
           .erstellt = 3,
           .offen = 1,
           .serie = "x",
           .serienName = "Halle Ost (neu)"},
          {.id = "b1",
           .betreiber = "Stadtwerke",
           .geaendert = 18,
           .erstellt = 1,
           .formular = Formular::pruefbuch,
           .serie = "x",
           .serienName = "Halle Ost"},
          {.id = "p1", .betreiber = "Stadtwerke", .geaendert = 17, .erstellt = 2, .serie = "x"},
          {.id = "q1", .betreiber = "Stadtwerke", .geaendert = 16, .erstellt = 6, .serie = "y"},
          {.id = "p3", .betreiber = "Stadtwerke", .geaendert = 15, .erstellt = 4, .serie = "x"},
          {.id = "s2", .betreiber = "Stadtwerke", .geaendert = 14, .erstellt = 14, .offen = 3},
          {.id = "b2",
           .betreiber = "Stadtwerke",
           .geaendert = 13,
           .erstellt = 5,
           .formular = Formular::pruefbuch,
           .serie = "y",
           .serienName = "Lager"}},
         QString(),
         {"G Stadtwerke | 8, 2 offen", "S Serie Halle Ost | 4 Tore, 1 offen | PDF p1,p2,p3",
          "k b1 Tor | Prüfbuch, vollständig, 18.03.2024", "k p1 Tor | Protokoll, vollständig, 17.03.2024",
          "k p2 Tor | Protokoll, 1 offen, 19.03.2024", "k p3 Tor | Protokoll, vollständig, 15.03.2024 .",
          "S Serie Lager | 2 Tore, vollständig", "k b2 Tor | Prüfbuch, vollständig, 13.03.2024",
          "k q1 Tor | Protokoll, vollständig, 16.03.2024 .", "K s1 Tor | Ort fehlt | Protokoll, vollständig, 20.03.2024",
          "K s2 Tor | Ort fehlt | Protokoll, 3 offen, 14.03.2024"}},
        {"Zu kontrollierende Hinweise gehen vor der Zahl der offenen Punkte",
         {{.id = "h", .betreiber = "A", .geaendert = 2, .offen = 5, .zuPruefen = 2},
          {.id = "v", .betreiber = "A", .geaendert = 1, .zuPruefen = 1}},
         QString(),
         {"G A | 2, 1 offen", "K h Tor | Ort fehlt | Protokoll, 2 zum Kontrollieren, 02.03.2024",
          "K v Tor | Ort fehlt | Protokoll, 1 zum Kontrollieren, 01.03.2024"}},
        {"Suche ohne Rücksicht auf Groß- und Kleinschreibung, Zahlen nur der gezeigten",
         {{.id = "h", .betreiber = "Stadtwerke", .geaendert = 3, .ort = halle},
          {.id = "o", .betreiber = "Stadtwerke", .geaendert = 2, .offen = 1, .ort = "Ostweg 1"},
          {.id = "s",
           .betreiber = "Spedition",
           .geaendert = 1,
           .offen = 1,
           .ort = "Ostweg 2",
           .serie = "z",
           .serienName = "Hallen"}},
         QStringLiteral("  HallenStr "),
         {"G Stadtwerke | 1, vollständig", "K h Tor | " + halle + " | Protokoll, vollständig, 03.03.2024"}},
        {"Suche im Seriennamen",
         {{.id = "h", .betreiber = "Stadtwerke", .geaendert = 3, .ort = halle},
          {.id = "s",
           .betreiber = "Spedition",
           .geaendert = 1,
           .offen = 1,
           .ort = "Ostweg 2",
           .serie = "z",
           .serienName = "Nordhalle"}},
         QStringLiteral("nordhalle"),
         {"G Spedition | 1, 1 offen", "S Serie Nordhalle | 1 Tor, 1 offen", "k s Tor | Protokoll, 1 offen, 01.03.2024 ."}},
        {"Suche mit ausgeschriebenen Umlauten, ohne Leerzeichen und ß",
         {{.id = "g", .betreiber = "Stadtwerke Görlitz", .geaendert = 3, .ort = "Hallenstraße 4"},
          {.id = "z", .betreiber = "Stadtwerke Zittau", .geaendert = 2, .ort = "Görlitzer Straße 9"},
          {.id = "b", .betreiber = "Bäckerei Krause", .geaendert = 1, .ort = "Markt 1, Bautzen"}},
         QStringLiteral("goerlitz hallen str"),
         {"G Stadtwerke Görlitz | 1, vollständig", "K g Tor | Hallenstraße 4 | Protokoll, vollständig, 03.03.2024"}},
    };
    for (const ListenFall &fall : faelle)
        EXPECT_EQ(alsText(listenZeilen(eintraege(fall.eintraege), fall.suche)), fall.erwartet) << fall.name;
}

TEST(StartListe, ZahlenMitEinzahlUndMehrzahl)
{
    struct Fall {
        const char *name;
        std::vector<E> eintraege;
        QString zusammenfassung;
        QStringList kopfzeilen; // group and series rows
    };
    const std::vector<Fall> faelle{
        {"eine offene",
         {{.id = "a", .betreiber = "A", .offen = 1, .serie = "x"}},
         "1 Prüfung, 1 noch offen",
         {"G A | 1, 1 offen", "S Serie  | 1 Tor, 1 offen"}},
        {"eine vollständige",
         {{.id = "a", .betreiber = "A", .serie = "x"}},
         "1 Prüfung, vollständig",
         {"G A | 1, vollständig", "S Serie  | 1 Tor, vollständig"}},
        {"zwei vollständige",
         {{.id = "a", .betreiber = "A", .geaendert = 2, .serie = "x"},
          {.id = "b", .betreiber = "A", .formular = Formular::pruefbuch, .serie = "x"}},
         "2 Prüfungen, alle vollständig",
         {"G A | 2, vollständig", "S Serie  | 2 Tore, vollständig"}},
        {"zwei, eine offen",
         {{.id = "a", .betreiber = "A", .geaendert = 2, .offen = 3, .serie = "x"},
          {.id = "b", .betreiber = "A", .formular = Formular::pruefbuch, .serie = "x"}},
         "2 Prüfungen, 1 noch offen",
         {"G A | 2, 1 offen", "S Serie  | 2 Tore, 1 offen"}},
    };
    for (const Fall &fall : faelle) {
        DokumenteModel model;
        model.setzeEintraege(eintraege(fall.eintraege));
        EXPECT_EQ(model.zusammenfassung(), fall.zusammenfassung) << fall.name;
        EXPECT_EQ(alsText(model.zeilen()).filter(QRegularExpression(QStringLiteral("^[GS] "))), fall.kopfzeilen) << fall.name;
    }
}

TEST(StartListe, ZusammenfassungZaehltAlleDokumente)
{
    DokumenteModel model;
    EXPECT_TRUE(model.laedt());
    model.setzeEintraege({});
    EXPECT_FALSE(model.laedt());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.nichtsGefunden(), QString()) << "no search result sentence without documents";

    model.setzeEintraege(eintraege({{.id = "h", .betreiber = "A", .geaendert = 3, .ort = "Hallenstraße 4"},
                                    {.id = "o", .betreiber = "B", .geaendert = 2, .offen = 1},
                                    {.id = "p", .betreiber = "B", .geaendert = 1, .zuPruefen = 2}}));
    EXPECT_EQ(model.zusammenfassung(), QStringLiteral("3 Prüfungen, 1 noch offen"));
    EXPECT_EQ(model.rowCount(), 5);

    model.setSuche(QStringLiteral("hallenstr"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.zeileVon(QStringLiteral("h")), 1);
    EXPECT_EQ(model.zeileVon(QStringLiteral("o")), -1);
    EXPECT_EQ(model.zusammenfassung(), QStringLiteral("3 Prüfungen, 1 noch offen"));
    EXPECT_EQ(model.nichtsGefunden(), QString());

    model.setSuche(QStringLiteral("Zzz "));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.nichtsGefunden(), QStringLiteral("Nichts gefunden für „Zzz “."));

    model.setzeEintraege(eintraege({{.id = "h", .betreiber = "A"}, {.id = "i", .betreiber = "A"}}));
    EXPECT_EQ(model.zusammenfassung(), QStringLiteral("2 Prüfungen, alle vollständig"));
}

TEST(StartListe, LiestBeideAblagen)
{
    TestOrdner ordner;
    synchron(PruefbuchRepository().speichern(Pruefbuch{.id = QStringLiteral("buchleer")}));
    Pruefprotokoll protokoll{.id = QStringLiteral("prot1"),
                             .torNr = QStringLiteral("7"),
                             .betreiberName = QStringLiteral("Kühne"),
                             .zuPruefen = {QStringLiteral("Baujahr prüfen"), QStringLiteral("Typ prüfen")}};
    synchron(ProtokollRepository().speichern(protokoll));

    DokumenteModel model;
    QSignalSpy geladen(&model, &DokumenteModel::geladen);
    model.laden();
    model.laden(); // asked again while reading: one more reading, one signal at the end
    ASSERT_TRUE(geladen.wait(15000));
    EXPECT_EQ(geladen.count(), 1);
    EXPECT_TRUE(model.fehler().isEmpty());
    const QStringList texte = model.texte();
    const QString heute = Zeitpunkt::jetzt().datumText();
    EXPECT_TRUE(texte.contains(QStringLiteral("Ohne Bezeichnung"))) << zeilen(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("Protokoll, 2 zum Kontrollieren, ") + heute)) << zeilen(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("Ohne Betreiber"))) << zeilen(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("Kühne"))) << zeilen(texte);
}

struct ZugangsFall {
    const char *name;
    QByteArray eingebauterSchluessel;
    std::optional<int> eigenerBisInTagen; // an own key expiring that many days from today
    QString art;
    bool punkt;
};

TEST(Startseite, ZugangshinweisUndPunktAmZahnrad)
{
    TestOrdner ordner;
    Umgebung umgebung;
    umgebung.setze("OSTREL_AI_KEY_PREFIX", "sk-ant-");
    const std::vector<ZugangsFall> faelle{
        {"kein Schlüssel", "", std::nullopt, "keinSchluessel", true},
        {"eingebauter Schlüssel", "sk-ant-eingebaut", std::nullopt, "", false},
        {"eigener Schlüssel läuft bald ab", "", 3, "laeuftBaldAb", false},
        {"eigener Schlüssel abgelaufen", "sk-ant-eingebaut", -1, "abgelaufen", true},
    };
    for (const ZugangsFall &fall : faelle) {
        test::OhneEigenenSchluessel ohne;
        umgebung.setze("OSTREL_AI_KEY", fall.eingebauterSchluessel);
        if (fall.eigenerBisInTagen) {
            const QDate bis = QDate::currentDate().addDays(*fall.eigenerBisInTagen);
            synchron(SchluesselRepository().speichern(QStringLiteral("sk-ant-eigener-schluessel"),
                                                      Zeitpunkt::lokal(bis.year(), bis.month(), bis.day(), 12)));
        }
        Startseite seite;
        EXPECT_EQ(seite.zugangArt(), fall.art) << fall.name;
        EXPECT_EQ(seite.einstellungenPunkt(), fall.punkt) << fall.name;
        if (fall.art == QLatin1String("keinSchluessel"))
            EXPECT_EQ(
                seite.zugangText(),
                QStringLiteral(
                    "Kein Zugang für das automatische Auslesen hinterlegt. Alle Felder lassen sich von Hand ausfüllen. Einen Schlüssel trägst du in den Einstellungen ein."));
        else if (!fall.art.isEmpty())
            EXPECT_TRUE(seite.zugangText().endsWith(QStringLiteral(". Neuer Schlüssel: Einstellungen, Zugang.")))
                << seite.zugangText().toStdString();
        else
            EXPECT_EQ(seite.zugangText(), QString()) << fall.name;
        if (fall.eigenerBisInTagen)
            synchron(SchluesselRepository().entfernen());
    }
}

struct UpdateFall {
    const char *name;
    int status;
    QByteArray versionJson;
    QString titel; // empty: no notice
    QString text;
};

TEST(Startseite, StilleUpdatePruefung)
{
    TestOrdner ordner;
    Umgebung umgebung;
    umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut");
    fake::UpdateServer server;
    ASSERT_TRUE(server.starten());
    umgebung.setze("OSTREL_UPDATE_URL", server.basisUrl().toUtf8());
    const std::vector<UpdateFall> faelle{
        {"mit Notizen", 200, R"({"version":"9.1.0","build":900,"notizen":"Schneller beim Auslesen."})",
         "Version 9.1.0 ist verfügbar", "Schneller beim Auslesen."},
        {"ohne Notizen", 200, R"({"version":"9.1.0","build":900,"notizen":"  "})", "Version 9.1.0 ist verfügbar",
         "In den Einstellungen installieren."},
        {"nicht neuer", 200, R"({"version":"1.4.0","build":5})", "", ""},
        {"Serverfehler", 500, "kaputt", "", ""},
        {"falscher Typ", 200, R"({"version":9})", "", ""},
    };
    for (const UpdateFall &fall : faelle) {
        server.setze(QStringLiteral("version.json"), {fall.status, fall.versionJson});
        Startseite seite;
        synchron(seite.updatePruefen());
        EXPECT_EQ(seite.updateTitel(), fall.titel) << fall.name;
        EXPECT_EQ(seite.updateText(), fall.text) << fall.name;
        EXPECT_EQ(seite.einstellungenPunkt(), !fall.titel.isEmpty()) << fall.name;
    }
}

TEST(Startseite, SammelPdfZeigtDieProtokolleDerSerie)
{
    TestOrdner ordner;
    Startseite seite;
    seite.dokumente()->setzeEintraege(eintraege({
        {.id = "p2", .betreiber = "A", .geaendert = 3, .erstellt = 2, .serie = "x"},
        {.id = "b1", .betreiber = "A", .geaendert = 2, .erstellt = 1, .formular = Formular::pruefbuch, .serie = "x"},
        {.id = "p1", .betreiber = "A", .geaendert = 1, .erstellt = 1, .serie = "x"},
    }));
    const auto &zeilen = seite.dokumente()->zeilen();
    ASSERT_EQ(zeilen.at(1).art, ListenZeile::Art::serie);
    const QModelIndex serie = seite.dokumente()->index(1);
    EXPECT_TRUE(serie.data(DokumenteModel::SammelPdfRolle).toBool());

    QSignalSpy gewuenscht(&Navigation::instanz(), &Navigation::bildschirmGewuenscht);
    seite.sammelPdf(serie.data(DokumenteModel::ProtokollIdsRolle).toStringList());
    ASSERT_EQ(gewuenscht.count(), 1);
    EXPECT_EQ(gewuenscht.at(0).at(1).toString(), bildschirme::protokollVorschau);
    EXPECT_EQ(gewuenscht.at(0).at(2).toMap().value(QStringLiteral("protokollIds")).toStringList(),
              (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    // Back from the preview, the lists are read again.
    QSignalSpy geladen(seite.dokumente(), &DokumenteModel::geladen);
    Navigation::instanz().beantworten(gewuenscht.at(0).at(0).toInt(), QVariant());
    ASSERT_TRUE(geladen.wait(15000));
    EXPECT_EQ(seite.dokumente()->anzahl(), 0);
}

// One document's screen at a time, the settings included: a second tap while it is open pushes
// nothing; once it has closed the list is read again and the next tap opens it anew; a home
// screen gone meanwhile is left alone when the document's screen closes.
TEST(Startseite, OeffnetEinDokumentNurEinmalUndLiestDanachNeu)
{
    TestOrdner ordner;
    synchron(ProtokollRepository().speichern(Pruefprotokoll{.id = QStringLiteral("p1")}));
    auto seite = std::make_unique<Startseite>();
    QSignalSpy gewuenscht(&Navigation::instanz(), &Navigation::bildschirmGewuenscht);
    // The engine would release each document's view model with its screen; here the test does.
    std::vector<std::unique_ptr<QObject>> bearbeitungen;
    const auto schliessen = [&](qsizetype nummer) {
        const QList<QVariant> anfrage = gewuenscht.at(nummer);
        bearbeitungen.emplace_back(anfrage.at(2).toMap().value(QStringLiteral("bearbeitung")).value<QObject *>());
        Navigation::instanz().beantworten(anfrage.at(0).toInt(), QVariant());
    };

    seite->oeffnen(QStringLiteral("p1"));
    seite->oeffnen(QStringLiteral("p1"));
    seite->einstellungen();
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return !gewuenscht.isEmpty(); }));
    ASSERT_EQ(gewuenscht.count(), 1);
    EXPECT_EQ(gewuenscht.at(0).at(1).toString(), bildschirme::protokoll);

    QSignalSpy geladen(seite->dokumente(), &DokumenteModel::geladen);
    schliessen(0);
    ASSERT_TRUE(geladen.wait(15000));
    EXPECT_EQ(seite->dokumente()->anzahl(), 1);
    EXPECT_EQ(gewuenscht.count(), 1);

    seite->oeffnen(QStringLiteral("p1"));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return gewuenscht.count() == 2; }));
    seite.reset();
    schliessen(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(gewuenscht.count(), 2);
}

// Window tests: no network, and a built-in key so that no access notice moves the list.
class StartseiteFenster : public ::testing::Test {
protected:
    StartseiteFenster()
    {
        umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut");
        umgebung.setze("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    }

    static void speichere(const QString &id, const QString &tor, const QString &betreiber, const QString &strasse, int tag)
    {
        Pruefprotokoll p{.id = id, .torNr = tor, .betreiberName = betreiber, .betreiberStrasse = strasse};
        p.geaendertAm = Zeitpunkt::lokal(2024, 3, tag, 12);
        synchron(ProtokollRepository().speichern(p));
    }

    // The item of `name` inside the tile titled `titel`.
    static QQuickItem *inKachel(Oberflaeche &ui, const QString &titel, const QString &name)
    {
        QQuickItem *kachel = ui.finde(titel);
        if (!kachel)
            return nullptr;
        for (QQuickItem *item : ui.alle(name)) {
            if (kachel->isAncestorOf(item))
                return item;
        }
        return nullptr;
    }

    TestOrdner ordner;
    Umgebung umgebung;
};

TEST_F(StartseiteFenster, LeerZeigtSchnellaktionenOhneSuche)
{
    Oberflaeche ui;
    const QStringList texte = ui.texte();
    for (const char *text : {"Prüfungen", "Serie erfassen", "Mehrere Tore eines Betreibers, automatisch ausgefüllt",
                             "Einzelne Prüfung", "Protokoll oder Prüfbuch für ein Tor", "Noch keine Prüfung erfasst",
                             "Oben eine Serie für mehrere Tore starten oder eine einzelne Prüfung anlegen. Typenschilder werden "
                             "fotografiert und automatisch ausgelesen."})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(text))) << text << "\n" << zeilen(texte);
    EXPECT_EQ(ui.finde(QStringLiteral("Betreiber, Tor oder Ort suchen")), nullptr);
    EXPECT_TRUE(texte.filter(QStringLiteral("Prüfungen, ")).isEmpty()) << zeilen(texte);
    EXPECT_NE(ui.finde(QStringLiteral("Neue Prüfung")), nullptr);
    EXPECT_NE(ui.finde(QStringLiteral("Einstellungen")), nullptr);
}

TEST_F(StartseiteFenster, NeuesProtokollUeberDasBlatt)
{
    Oberflaeche ui;
    const QString frage = QStringLiteral("Welches Formular soll ausgefüllt werden?");

    // Ctrl+N opens the sheet; Escape closes it and nothing is created.
    ui.taste(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(ui.warteAuf(frage), nullptr);
    EXPECT_NE(ui.finde(QStringLiteral("Das zwölfseitige Original-Prüfbuch TR50A001-F nach EN 12635 für Hörmann-Anlagen.")),
              nullptr);
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(frage) == nullptr; }));
    EXPECT_TRUE(QDir(ordner.pfad(QStringLiteral("protokolle"))).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(ui.klicke(QStringLiteral("Einzelne Prüfung")));
    ASSERT_NE(ui.warteAuf(frage), nullptr);
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(QStringLiteral("Prüfprotokoll")));
    // The new report opens in its screen; back from there, it is listed.
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
    ASSERT_TRUE(ui.warteBereit());
    Navigation::instanz().zurueck();
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 1; }));
    ASSERT_TRUE(ui.warteBereit());

    const QStringList dateien = QDir(ordner.pfad(QStringLiteral("protokolle"))).entryList(QDir::Files);
    ASSERT_EQ(dateien.size(), 1) << zeilen(dateien);
    const QString zeile = QStringLiteral("Protokoll, %1 offen, %2")
                              .arg(Pruefprotokoll{}.freigabeHindernisse().size())
                              .arg(Zeitpunkt::jetzt().datumText());
    ASSERT_NE(ui.warteAuf(zeile), nullptr) << zeilen(ui.texte());
    const QStringList texte = ui.texte();
    EXPECT_TRUE(texte.contains(QStringLiteral("Ohne Betreiber"))) << zeilen(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("1 Prüfung, 1 noch offen"))) << zeilen(texte);
}

TEST_F(StartseiteFenster, SucheFiltertSofortUndZaehltWeiterAlle)
{
    speichere(QStringLiteral("tor1"), QStringLiteral("1"), QStringLiteral("Stadtwerke"), QStringLiteral("Hallenstraße 4"), 5);
    speichere(QStringLiteral("tor2"), QStringLiteral("2"), QStringLiteral("Kühne"), QStringLiteral("Ostweg 1"), 4);
    Oberflaeche ui;
    ASSERT_NE(ui.finde(QStringLiteral("Tor 2")), nullptr) << zeilen(ui.texte());
    const QString zusammenfassung = ui.texte().filter(QStringLiteral(" Prüfungen, ")).value(0);
    EXPECT_TRUE(zusammenfassung.startsWith(QStringLiteral("2 Prüfungen, "))) << zeilen(ui.texte());

    // Ctrl+F puts the cursor into the search; every letter filters at once.
    ui.taste(Qt::Key_F, Qt::ControlModifier);
    schreibe(ui.fenster(), QStringLiteral("HALLENSTR"));
    EXPECT_EQ(ui.finde(QStringLiteral("Tor 2")), nullptr) << zeilen(ui.texte());
    EXPECT_NE(ui.finde(QStringLiteral("Tor 1")), nullptr) << zeilen(ui.texte());
    EXPECT_TRUE(ui.texte().contains(zusammenfassung)) << zeilen(ui.texte());

    schreibe(ui.fenster(), QStringLiteral("x"));
    EXPECT_NE(ui.finde(QStringLiteral("Nichts gefunden für „HALLENSTRx“.")), nullptr) << zeilen(ui.texte());

    // From the search into the list by keyboard; Delete asks about the tile there.
    ui.taste(Qt::Key_Backspace);
    ui.taste(Qt::Key_Tab);
    ui.taste(Qt::Key_Delete);
    ASSERT_NE(ui.warteAuf(QStringLiteral("Prüfung löschen?")), nullptr);
    EXPECT_NE(
        ui.finde(QStringLiteral("„Tor 1\" (Prüfprotokoll) wird mit allen Fotos, Skizzen und Unterschriften auf diesem Gerät "
                                "endgültig entfernt. Das lässt sich nicht rückgängig machen. Auf einem anderen Gerät bleibt der "
                                "Stand bestehen, der Abgleich überträgt Gelöschtes bewusst nicht.")),
        nullptr);
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(QStringLiteral("Prüfung löschen?")) == nullptr; }));
    EXPECT_TRUE(QFile::exists(ordner.pfad(QStringLiteral("protokolle/tor1.json"))));
}

TEST_F(StartseiteFenster, SucheFindetUmlauteInJederSchreibung)
{
    const auto speichereIn = [](const QString &id, const QString &tor, const QString &strasse, const QString &ort, int tag) {
        Pruefprotokoll p{.id = id,
                         .torNr = tor,
                         .betreiberName = QStringLiteral("Stadtwerke"),
                         .betreiberStrasse = strasse,
                         .betreiberOrt = ort};
        p.geaendertAm = Zeitpunkt::lokal(2024, 3, tag, 12);
        synchron(ProtokollRepository().speichern(p));
    };
    speichereIn(QStringLiteral("tor1"), QStringLiteral("1"), QStringLiteral("Am Markt 2"), QStringLiteral("Görlitz"), 5);
    speichereIn(QStringLiteral("tor2"), QStringLiteral("2"), QStringLiteral("Hallenstraße 4"), QStringLiteral("Zittau"), 4);
    speichereIn(QStringLiteral("tor3"), QStringLiteral("3"), QStringLiteral("Ostweg 1"), QStringLiteral("Bautzen"), 3);
    Oberflaeche ui;
    ASSERT_NE(ui.finde(QStringLiteral("Tor 3")), nullptr) << zeilen(ui.texte());
    const auto gezeigt = [&] {
        QStringList tore;
        for (const char *tor : {"Tor 1", "Tor 2", "Tor 3"}) {
            if (ui.finde(QString::fromUtf8(tor)))
                tore << QString::fromUtf8(tor);
        }
        return tore;
    };

    ASSERT_TRUE(ui.tippe(QStringLiteral("Betreiber, Tor oder Ort suchen"), QStringLiteral("goerlitz")));
    EXPECT_EQ(gezeigt(), QStringList{QStringLiteral("Tor 1")}) << zeilen(ui.texte());
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("3 Prüfungen, 3 noch offen"))) << zeilen(ui.texte());

    // A blank in the search does not count, and ß is ss.
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(QStringLiteral("HALLEN STRASSE"));
    EXPECT_EQ(gezeigt(), QStringList{QStringLiteral("Tor 2")}) << zeilen(ui.texte());
}

// What the suggestion lists call from QML: the same comparison as the home screen's search.
TEST_F(StartseiteFenster, SucheAusQmlFiltertVorschlaegeWieDieStartseite)
{
    Oberflaeche ui;
    QQmlComponent komponente(&ui.engine());
    komponente.setData(R"(import QtQml
import Ostrel
QtObject {
    readonly property var treffer: Suche.gefiltert(["Müller GmbH", "Schmidt", "Bäckerei Mueller", "Görlitz"], " MUEL ")
    readonly property var alle: Suche.gefiltert(["b", "a"], "")
    readonly property bool goerlitz: Suche.passt("Stadtwerke Görlitz", "goerlitz")
    readonly property bool zittau: Suche.passt("Stadtwerke Görlitz", "zittau")
})",
                       QUrl());
    std::unique_ptr<QObject> objekt(komponente.create());
    ASSERT_TRUE(objekt) << komponente.errorString().toStdString();
    EXPECT_EQ(objekt->property("treffer").toStringList(),
              (QStringList{QStringLiteral("Müller GmbH"), QStringLiteral("Bäckerei Mueller")}));
    EXPECT_EQ(objekt->property("alle").toStringList(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(objekt->property("goerlitz").toBool());
    EXPECT_FALSE(objekt->property("zittau").toBool());
}

TEST_F(StartseiteFenster, EinzahlUndFarbenDerZahlen)
{
    const auto speichereInSerie = [](const QString &id, bool vollstaendig, int tag) {
        Pruefprotokoll p{.id = id,
                         .torNr = id,
                         .betreiberName = QStringLiteral("Stadtwerke"),
                         .gruppeId = QStringLiteral("s1"),
                         .gruppeName = QStringLiteral("Halle")};
        if (vollstaendig) {
            p.hersteller = QStringLiteral("Hörmann");
            p.typ = QStringLiteral("ISO 45");
            p.pruefer = QStringLiteral("Jonas Brenner");
            p.wartung = true;
            p.funktion = {{QStringLiteral("f1_1"), true}};
            p.sicherheit = {{QStringLiteral("s1"), true}};
        }
        p.geaendertAm = Zeitpunkt::lokal(2024, 3, tag, 12);
        p.erstelltAm = p.geaendertAm;
        synchron(ProtokollRepository().speichern(p));
    };
    const QColor gruen(QStringLiteral("#2E7D32"));
    const QColor bernstein(QStringLiteral("#845400"));
    const auto farbe = [](QQuickItem *item) { return item ? item->property("color").value<QColor>() : QColor(); };

    speichereInSerie(QStringLiteral("1"), true, 5);
    {
        Oberflaeche ui;
        for (const char *text :
             {"1 Prüfung, vollständig", "1, vollständig", "1 Tor, vollständig", "Protokoll, vollständig, 05.03.2024"}) {
            QQuickItem *zeile = ui.finde(QString::fromUtf8(text));
            ASSERT_NE(zeile, nullptr) << text << "\n" << zeilen(ui.texte());
            EXPECT_EQ(farbe(zeile), gruen) << text;
        }
    }
    speichereInSerie(QStringLiteral("2"), false, 6);
    Oberflaeche ui;
    for (const char *text : {"2 Prüfungen, 1 noch offen", "2, 1 offen", "2 Tore, 1 offen", "Protokoll, 5 offen, 06.03.2024"}) {
        QQuickItem *zeile = ui.finde(QString::fromUtf8(text));
        ASSERT_NE(zeile, nullptr) << text << "\n" << zeilen(ui.texte());
        EXPECT_EQ(farbe(zeile), bernstein) << text;
    }
    EXPECT_EQ(farbe(ui.finde(QStringLiteral("Protokoll, vollständig, 05.03.2024"))), gruen);
}

TEST_F(StartseiteFenster, LoeschenUeberMenueUndRueckfrage)
{
    speichere(QStringLiteral("tor1"), QStringLiteral("1"), QStringLiteral("Stadtwerke"), QString(), 5);
    speichere(QStringLiteral("tor2"), QStringLiteral("2"), QStringLiteral("Stadtwerke"), QString(), 4);
    Oberflaeche ui;
    const QString titel = QStringLiteral("Prüfung löschen?");

    for (const QString &knopf : {QStringLiteral("Abbrechen"), QStringLiteral("Löschen")}) {
        ASSERT_TRUE(ui.klicke(inKachel(ui, QStringLiteral("Tor 2"), QStringLiteral("Mehr"))));
        const QPointer<QQuickItem> menuePunkt = ui.warteAuf(QStringLiteral("Löschen"));
        ASSERT_TRUE(ui.klicke(menuePunkt));
        // The dialog's button of the same name counts once the menu has gone.
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(titel) && (!menuePunkt || !menuePunkt->isVisible()); }));
        ASSERT_TRUE(ui.klicke(knopf));
        ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(titel) == nullptr; }));
    }
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(QStringLiteral("Tor 2")) == nullptr; })) << zeilen(ui.texte());
    EXPECT_FALSE(QFile::exists(ordner.pfad(QStringLiteral("protokolle/tor2.json"))));
    EXPECT_TRUE(QFile::exists(ordner.pfad(QStringLiteral("protokolle/tor1.json"))));
    EXPECT_TRUE(ui.texte().contains(QStringLiteral("1, 1 offen"))) << zeilen(ui.texte());
}

// A document beyond the limits stands in the list under the sentence that says why; tapping it
// repeats the sentence and opens nothing, and it can still be deleted. The others open as before.
TEST_F(StartseiteFenster, UebergrossesDokumentNenntBeimAntippenDenGrund)
{
    speichere(QStringLiteral("tor1"), QStringLiteral("1"), QStringLiteral("Stadtwerke"), QString(), 5);
    Json riesig = Pruefprotokoll{.id = QStringLiteral("riesig")}.toJson();
    riesig["zu_pruefen"] = Json(std::vector<std::string>(501, "Hinweis"));
    ordner.lege(QStringLiteral("protokolle/riesig.json"), json::dokumentText(riesig));
    const QString satz = QStringLiteral("Das Dokument ist zu groß: Es hat 501 Hinweise zum Prüfen, erlaubt sind höchstens 500.");

    Oberflaeche ui;
    ASSERT_NE(ui.warteAuf(satz), nullptr) << zeilen(ui.texte());
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(ui.klicke(satz));
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.texte().count(satz) == 2; })) << zeilen(ui.texte());
    EXPECT_EQ(ui.tiefe(), 1);
    ASSERT_TRUE(ui.warteBereit());

    ASSERT_TRUE(ui.klicke(inKachel(ui, satz, QStringLiteral("Mehr"))));
    const QPointer<QQuickItem> menuePunkt = ui.warteAuf(QStringLiteral("Löschen"));
    ASSERT_TRUE(ui.klicke(menuePunkt));
    ASSERT_TRUE(Oberflaeche::warteBis(
        [&] { return ui.finde(QStringLiteral("Prüfung löschen?")) && (!menuePunkt || !menuePunkt->isVisible()); }));
    ASSERT_TRUE(ui.klicke(QStringLiteral("Löschen")));
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(QStringLiteral("Prüfung löschen?")) == nullptr; }));
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.finde(satz) == nullptr; })) << zeilen(ui.texte());
    EXPECT_FALSE(QFile::exists(ordner.pfad(QStringLiteral("protokolle/riesig.json"))));

    ASSERT_TRUE(ui.klicke(QStringLiteral("Tor 1")));
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return ui.tiefe() == 2; }));
}

} // namespace
} // namespace ostrel
