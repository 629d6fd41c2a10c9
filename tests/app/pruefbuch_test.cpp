// The logbook screen as a technician uses it: typing and leaving, the rows that show only when
// they apply, the inspection entries, attachments, and a nameplate read by the AI stand-in.
#include "oberflaeche_hilfe.h"

#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "core/ai_test_hilfe.h"
#include "domain/pruefbuch.h"
#include "fakes/ai_server.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace ostrel::test {
namespace {

using fake::AiServer;

constexpr const char *schluessel = "sk-ant-test-0000-schluessel";

class PruefbuchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The change timer of 1.5 s runs in 0.15 s.
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.1");
        // As the home screen makes a new one: one inspection entry, everything else empty.
        buch.id = q("pb1");
        buch.pruefnachweise.push_back(Pruefnachweis{.datum = Zeitpunkt::lokal(2025, 3, 7, 9, 30)});
    }

    // Screens above the home screen leave one by one, so that each waiting flow ends on its own.
    void TearDown() override
    {
        if (!ui)
            return;
        while (ui->tiefe() > 1) {
            const int tiefe = ui->tiefe();
            Navigation::instanz().zurueck();
            if (!ui->warteBis([&] { return ui->tiefe() < tiefe; }, 5000))
                break;
        }
        ui.reset();
    }

    void ablegen() const { ordner.lege(q("pruefungen/pb1.json"), QByteArray::fromStdString(buch.toJson().dump(2))); }

    QJsonObject gespeichert() const { return QJsonDocument::fromJson(ordner.lies(q("pruefungen/pb1.json"))).object(); }
    QDateTime geschrieben() const { return QFileInfo(ordner.pfad(q("pruefungen/pb1.json"))).lastModified(); }
    QString wert(const QString &pfad) const
    {
        QJsonValue v = gespeichert();
        for (const QString &teil : pfad.split(u'.'))
            v = v.isArray() ? v.toArray().at(teil.toInt()) : v.toObject().value(teil);
        return v.toString();
    }

    // Opens the window and in it the logbook, as a tap on its tile does.
    Oberflaeche &oeffnen()
    {
        ablegen();
        ui = std::make_unique<Oberflaeche>();
        m_laeuft = std::make_unique<QCoro::Task<void>>(DokumentOeffnen::oeffnen(q("pb1")));
        EXPECT_TRUE(ui->warteBis([&] { return ui->tiefe() == 2; }));
        EXPECT_TRUE(ui->warteBereit());
        return *ui;
    }

    // Clicks once the window has settled (no screen or dialog moving) and laid out what the last
    // step changed: an opened section moves everything below it.
    bool klick(const QString &name)
    {
        ui->warteBereit(5000);
        for (int i = 0; i < 2; ++i) {
            QSignalSpy bild(ui->fenster(), &QQuickWindow::frameSwapped);
            ui->fenster()->update();
            bild.wait(1000);
        }
        return ui->klicke(name);
    }

    // The text inputs named `name`, in screen order.
    static QList<QQuickItem *> felder(const Oberflaeche &ui, const QString &name)
    {
        QList<QQuickItem *> funde;
        for (QQuickItem *item : ui.alle(name)) {
            if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
                funde << item;
        }
        return funde;
    }

    static bool enthaelt(const Oberflaeche &ui, const QString &text) { return ui.texte().contains(text); }
    static bool beginntMit(const Oberflaeche &ui, const QString &anfang)
    {
        const QStringList t = ui.texte();
        return std::any_of(t.begin(), t.end(), [&](const QString &z) { return z.startsWith(anfang); });
    }

    Umgebung umgebung;
    TestOrdner ordner;
    Pruefbuch buch;
    std::unique_ptr<Oberflaeche> ui;
    std::unique_ptr<QCoro::Task<void>> m_laeuft;
};

TEST_F(PruefbuchTest, TippenSpeichertEinmalNachDerPauseUndZurueckSofort)
{
    Oberflaeche &ui = oeffnen();
    // A new logbook: its title, the eight reasons of a new one, only page 1 open.
    const QStringList texte = ui.texte();
    for (const QString &t : {q("Neues Prüfbuch"), q("Noch offen: 8 Angaben"), q("Betreiber"), q("Betriebsort")})
        EXPECT_TRUE(texte.contains(t)) << t.toStdString();
    EXPECT_FALSE(ui.finde(q("Werkstoff")));
    EXPECT_FALSE(ui.finde(q("Automatisch eingelesen, bitte kontrollieren")));
    EXPECT_FALSE(beginntMit(ui, q("Noch nicht ausgewertet")));

    ASSERT_TRUE(klick(q("Daten der Anlage")));
    const QDateTime vorher = geschrieben();
    QTest::qWait(20);
    ASSERT_TRUE(ui.tippe(q("Werkstoff"), q("Alu")));
    // Within the pause nothing is written; then once, with the whole word.
    EXPECT_EQ(geschrieben(), vorher);
    ASSERT_TRUE(ui.warteBis([&] { return wert(q("anlage.fluegel.werkstoff")) == q("Alu"); }, 5000));
    const QDateTime einmal = geschrieben();
    QTest::qWait(450);
    EXPECT_EQ(geschrieben(), einmal);

    // The name becomes the title; leaving within the pause writes at once.
    ASSERT_TRUE(ui.tippe(q("Bezeichnung"), q("Halle 3")));
    ui.taste(Qt::Key_Escape);
    ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    EXPECT_EQ(wert(q("anlage.bezeichnung")), q("Halle 3"));
}

TEST_F(PruefbuchTest, ZeilenErscheinenNurWennSieGelten)
{
    Oberflaeche &ui = oeffnen();
    const QString warnung = q("Keine Schutzmaßnahme angekreuzt. Nach EN 12453 muss mindestens eine wirksam sein, sonst ist das "
                              "als Mangel im Prüfnachweis zu vermerken.");
    const QString grund6 =
        q("• Für die Haupt- oder Nebenschließkante ist keine Schutzmaßnahme angekreuzt (Seite 4). Nach "
          "EN 12453 muss mindestens eine wirksam sein, bitte prüfen und eintragen, oder als Mangel vermerken.");

    // Page 4: one protective measure ends both the warning and the reason on the progress card.
    ASSERT_TRUE(klick(q("Steuerung, Zubehör und Schließkanten")));
    EXPECT_TRUE(enthaelt(ui, warnung));
    EXPECT_TRUE(enthaelt(ui, grund6));
    ASSERT_TRUE(klick(q("Lichtschranke")));
    EXPECT_FALSE(enthaelt(ui, warnung));
    EXPECT_FALSE(enthaelt(ui, grund6));
    EXPECT_TRUE(enthaelt(ui, q("Noch offen: 7 Angaben")));

    // Page 5: the items of point 1 show while it is ticked and keep their ticks while hidden.
    const QString punkt1 = q("1. Ein Probelauf hat fachgerecht und erfolgreich stattgefunden");
    const QString eingewiesen = q("der Betreiber wurde in die Bedienung eingewiesen");
    ASSERT_TRUE(klick(q("Abnahme- und Übergabeprotokoll")));
    EXPECT_FALSE(ui.finde(eingewiesen));
    ASSERT_TRUE(klick(punkt1));
    ASSERT_TRUE(klick(eingewiesen));
    ASSERT_TRUE(klick(punkt1));
    EXPECT_FALSE(ui.finde(eingewiesen));
    EXPECT_FALSE(ui.finde(q("die Toranlage wurde mängelfrei übergeben")));
    ASSERT_TRUE(klick(punkt1));
    QQuickItem *wieder = ui.warteAuf(eingewiesen);
    ASSERT_TRUE(wieder);
    EXPECT_TRUE(wieder->property("checked").toBool());

    // Page 11: a door of another maker asks for the second firm, date and function.
    ASSERT_TRUE(klick(q("Bestätigung der Konformität")));
    EXPECT_EQ(felder(ui, q("Funktion")).size(), 1);
    ASSERT_TRUE(ui.tippe(q("Torhersteller"), q("Novoferm")));
    EXPECT_EQ(felder(ui, q("Funktion")).size(), 2);
    EXPECT_EQ(felder(ui, q("Firma")).size(), 2);
    EXPECT_EQ(ui.alle(q("Datum wählen")).size(), 2);

    ASSERT_TRUE(klick(q("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return enthaelt(ui, q("Gespeichert.")); }));
    const QJsonObject abnahme = gespeichert().value(q("abnahme")).toObject();
    EXPECT_TRUE(abnahme.value(q("betreiber_eingewiesen")).toBool());
    EXPECT_TRUE(abnahme.value(q("probelauf_erfolgreich")).toBool());
    EXPECT_TRUE(gespeichert().value(q("steuerung")).toObject().value(q("lichtschranke")).toBool());
}

TEST_F(PruefbuchTest, FortschrittZaehltInDerEinzahlUndGibtFrei)
{
    // Everything but the operator is there.
    buch.betriebsort = q("Am Hafen 7");
    buch.anlage.typ = q("Rolltor");
    buch.anlage.hersteller = q("Hörmann");
    buch.steuerung.artDerSteuerung = SteuerungsArt::totmann;
    buch.steuerung.lichtschranke = true;
    buch.abnahme.probelaufErfolgreich = true;
    buch.pruefnachweise.front().firmenbezeichnung = q("Ostrel Service");
    Oberflaeche &ui = oeffnen();
    EXPECT_TRUE(enthaelt(ui, q("Noch offen: 1 Angabe")));
    EXPECT_TRUE(enthaelt(ui, q("• Der Betreiber ist nicht eingetragen (Seite 1).")));

    ASSERT_TRUE(ui.tippe(q("Betreiber"), q("Spedition Krüger")));
    EXPECT_TRUE(ui.warteBis(
        [&] { return enthaelt(ui, q("Alle Pflichtangaben sind vorhanden. Das Prüfbuch kann freigegeben werden.")); }));
    EXPECT_FALSE(beginntMit(ui, q("Noch offen")));
}

TEST_F(PruefbuchTest, PruefnachweiseZaehlenNachDemLoeschenNeu)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Prüfnachweise (1)")));
    EXPECT_TRUE(enthaelt(ui, q("Prüfung 1, 07.03.2025")));
    ASSERT_TRUE(klick(q("Prüfnachweis hinzufügen")));
    ASSERT_TRUE(klick(q("Prüfnachweis hinzufügen")));
    ASSERT_TRUE(ui.warteAuf(q("Prüfnachweise (3)")));
    const QString heute = QDate::currentDate().toString(q("dd.MM.yyyy"));
    EXPECT_TRUE(enthaelt(ui, q("Prüfung 3, ") + heute));

    const QList<QQuickItem *> pruefer = felder(ui, q("Prüfer"));
    ASSERT_EQ(pruefer.size(), 3);
    // An added entry is signed by whoever set up the device, as a new logbook's first one is.
    EXPECT_EQ(pruefer[2]->property("text").toString(), q("Jonas Brenner"));
    const QStringList namen{q("Arndt"), q("Berg"), q("Claasen")};
    for (int i = 0; i < 3; ++i) {
        Oberflaeche::zeigeIn(pruefer[i]);
        pruefer[i]->forceActiveFocus();
        QTest::keyClick(ui.fenster(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : namen[i])
            QTest::keyClick(ui.fenster(), c.toLatin1());
    }

    ASSERT_TRUE(klick(q("Prüfung 2 löschen")));
    ASSERT_TRUE(ui.warteAuf(q("Prüfnachweise (2)")));
    EXPECT_TRUE(enthaelt(ui, q("Prüfung 1, 07.03.2025")));
    EXPECT_TRUE(enthaelt(ui, q("Prüfung 2, ") + heute));
    EXPECT_FALSE(beginntMit(ui, q("Prüfung 3, ")));
    const QList<QQuickItem *> uebrig = felder(ui, q("Prüfer"));
    ASSERT_EQ(uebrig.size(), 2);
    EXPECT_EQ(uebrig[1]->property("text").toString(), q("Claasen"));

    ASSERT_TRUE(ui.warteBis([&] { return wert(q("pruefnachweise.1.pruefer")) == q("Claasen"); }, 5000));
    const QJsonArray eintraege = gespeichert().value(q("pruefnachweise")).toArray();
    ASSERT_EQ(eintraege.size(), 2);
    EXPECT_EQ(eintraege[0].toObject().value(q("pruefer")).toString(), q("Arndt"));
}

// Typing into an inspection entry's lines keeps the block as it is: four lines, the focus where
// the person clicked, every key in its line, and the second entry's lines apart from the first's.
TEST_F(PruefbuchTest, MassnahmenZeilenNehmenJedeTasteAn)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Prüfnachweise (1)")));
    ASSERT_TRUE(klick(q("Prüfnachweis hinzufügen")));
    ASSERT_TRUE(ui.warteAuf(q("Prüfnachweise (2)")));

    const auto zeilen = [&] {
        QList<QQuickItem *> alle;
        for (int i = 1; i <= 4; ++i)
            alle << felder(ui, q("Zeile %1").arg(i));
        return alle;
    };
    ASSERT_EQ(zeilen().size(), 8);
    ASSERT_TRUE(ui.tippe(felder(ui, q("Zeile 1")).at(0), q("Wartung ok")));
    QQuickItem *erste = felder(ui, q("Zeile 1")).at(0);
    EXPECT_TRUE(erste->hasActiveFocus());
    EXPECT_EQ(erste->property("text").toString(), q("Wartung ok"));
    ASSERT_TRUE(ui.tippe(felder(ui, q("Zeile 2")).at(0), q("Feder nachgestellt")));
    ASSERT_TRUE(ui.tippe(felder(ui, q("Zeile 1")).at(1), q("Tor geölt")));
    ASSERT_TRUE(ui.tippe(felder(ui, q("Zeile 2")).at(1), q("Lichtschranke neu")));
    ui.taste(Qt::Key_Space);
    EXPECT_EQ(ui.tiefe(), 2) << "a space in a line opened another screen";
    EXPECT_EQ(zeilen().size(), 8);

    ASSERT_TRUE(ui.warteBis([&] { return wert(q("pruefnachweise.1.massnahmen.1")) == q("Lichtschranke neu "); }, 5000));
    const QJsonArray eintraege = gespeichert().value(q("pruefnachweise")).toArray();
    const QStringList erwartet[] = {{q("Wartung ok"), q("Feder nachgestellt"), QString(), QString()},
                                    {q("Tor geölt"), q("Lichtschranke neu "), QString(), QString()}};
    for (int i = 0; i < 2; ++i) {
        QStringList gelesen;
        for (const QJsonValue &zeile : eintraege[i].toObject().value(q("massnahmen")).toArray())
            gelesen << zeile.toString();
        EXPECT_EQ(gelesen, erwartet[i]) << "entry " << i;
    }
}

// A person aims at two boxes from one look: the first tick shortens the "Noch offen" card and
// drops the red warning above the boxes, and the second click still meets the box aimed at.
TEST_F(PruefbuchTest, HakenVerschiebtNichtsUnterDemZeiger)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Steuerung, Zubehör und Schließkanten")));
    const auto kasten = [&](const char *titel) {
        for (QQuickItem *item : ui.alle(q(titel))) {
            if (item->inherits("QQuickCheckBox") || item->inherits("QQuickRadioButton"))
                return item;
        }
        return static_cast<QQuickItem *>(nullptr);
    };
    const auto ort = [](QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    const auto zieleUndTreffe = [&](const char *erster, const char *zweiter) {
        Oberflaeche::zeigeIn(kasten(zweiter));
        ui.gezeichnet();
        const QPointF ziel = ort(kasten(zweiter));
        QTest::mouseClick(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ort(kasten(erster)).toPoint());
        for (int i = 0; i < 3; ++i)
            ui.gezeichnet();
        EXPECT_EQ(ort(kasten(zweiter)).y() - ziel.y(), 0.0) << zweiter << " moved under the pointer";
        QTest::mouseClick(ui.fenster(), Qt::LeftButton, Qt::NoModifier, ziel.toPoint());
        ui.gezeichnet();
    };

    EXPECT_TRUE(enthaelt(ui, q("Noch offen: 8 Angaben")));

    // A closed section above the field being typed in opens below its heading, which stays under
    // the pointer, and not upwards out of sight.
    ASSERT_TRUE(ui.tippe(felder(ui, q("Zeile 1")).at(0), q("Funk neu")));
    QQuickItem *anlage = ui.finde(q("Daten der Anlage"));
    Oberflaeche::zeigeIn(anlage);
    ui.gezeichnet();
    const QPointF kopf = ort(anlage);
    QTest::mouseClick(ui.fenster(), Qt::LeftButton, Qt::NoModifier, kopf.toPoint());
    for (int i = 0; i < 3; ++i)
        ui.gezeichnet();
    ASSERT_TRUE(ui.finde(q("Werkstoff")));
    EXPECT_EQ(ort(anlage).y() - kopf.y(), 0.0) << "the heading moved under the pointer";

    zieleUndTreffe("Impulssteuerung", "Innentaster");
    zieleUndTreffe("Kraftbegrenzung", "Lichtschranke");
    EXPECT_TRUE(enthaelt(ui, q("Noch offen: 6 Angaben")));

    ASSERT_TRUE(
        ui.warteBis([&] { return gespeichert().value(q("steuerung")).toObject().value(q("lichtschranke")).toBool(); }, 5000));
    const QJsonObject steuerung = gespeichert().value(q("steuerung")).toObject();
    EXPECT_EQ(steuerung.value(q("art_der_steuerung")).toString(), q("impuls"));
    for (const char *an : {"innentaster", "kraftbegrenzung", "lichtschranke"})
        EXPECT_TRUE(steuerung.value(q(an)).toBool()) << an;
    for (const char *aus : {"schluesseltaster", "notentriegelung_antrieb", "schliesskantensicherung"})
        EXPECT_FALSE(steuerung.value(q(aus)).toBool()) << aus;
}

// Every date row brings its calendar, and opening the screen, a calendar and picking a day says
// nothing on the console: a warning repeated per day of every calendar buried all else.
TEST_F(PruefbuchTest, KalenderOhneWarnungen)
{
    static QStringList warnungen;
    warnungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType art, const QMessageLogContext &, const QString &text) {
        if (art != QtDebugMsg && art != QtInfoMsg)
            warnungen << text;
    });
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Prüfnachweise (1)")));
    ASSERT_TRUE(klick(q("Prüfdatum wählen")));
    ASSERT_TRUE(ui.warteAuf(q("Datum wählen")));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(klick(q("Voriger Monat")));
    ASSERT_TRUE(ui.warteBereit());
    qInstallMessageHandler(vorher);
    const QStringList kontext = warnungen.filter(q("QQmlContext"));
    EXPECT_TRUE(kontext.isEmpty()) << kontext.size() << " times: " << kontext.value(0).toStdString();
}

// A value too long for its field on the printed form, even at the smallest size, is cut there:
// the row says so while it is too long, and only that row.
TEST_F(PruefbuchTest, ZuLangFuersFormularStehtAnDerZeile)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Daten der Anlage")));
    const QString hinweis = q("Passt nicht ganz aufs Formular");
    EXPECT_FALSE(ui.finde(hinweis));

    ASSERT_TRUE(ui.tippe(q("Werkstoff"), q("Aluminium")));
    ui.gezeichnet();
    EXPECT_FALSE(ui.finde(hinweis));
    // Some 190 characters: more than the field holds at 6 pt.
    ui.schreibe(q(" mit Sandwichpaneelen aus verzinktem Stahlblech, innen und aussen beschichtet, PU-geschaeumt, "
                  "mit Fingerklemmschutz, Sicherheitsglas in der dritten Sektion und Aluminiumrahmen ringsum"));
    ASSERT_TRUE(ui.warteAuf(hinweis, 3000));
    EXPECT_EQ(ui.alle(hinweis).size(), 1);

    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.schreibe(q("Stahl"));
    EXPECT_TRUE(ui.warteBis([&] { return !ui.finde(hinweis); }, 3000));
    ASSERT_TRUE(ui.warteBis([&] { return wert(q("anlage.fluegel.werkstoff")) == q("Stahl"); }, 5000));
}

TEST_F(PruefbuchTest, AnlageBekommtBeschriftungUndGehtMitIhremBild)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::white);
    ordner.lege(q("fotos/pb1/anlagen/a1.png"), QByteArray());
    ASSERT_TRUE(bild.save(ordner.pfad(q("fotos/pb1/anlagen/a1.png")), "PNG"));
    buch.anlagen.push_back(AnlageDokument{.id = q("a1"), .art = AnlageArt::skizze, .pfad = q("fotos/pb1/anlagen/a1.png")});

    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(klick(q("Skizzen und Fotos (1)")));
    EXPECT_TRUE(enthaelt(ui, q("Ohne Beschriftung")));
    EXPECT_TRUE(enthaelt(ui, q("Skizze")));

    ASSERT_TRUE(klick(q("Beschriftung")));
    ASSERT_TRUE(ui.warteAuf(q("Erscheint im PDF unter der Abbildung.")));
    ASSERT_TRUE(ui.tippe(q("Bildunterschrift"), q("  Feder links  ")));
    ASSERT_TRUE(klick(q("Übernehmen")));
    ASSERT_TRUE(ui.warteAuf(q("Feder links")));
    EXPECT_FALSE(enthaelt(ui, q("Ohne Beschriftung")));
    ASSERT_TRUE(ui.warteBis([&] { return wert(q("anlagen.0.beschriftung")) == q("Feder links"); }, 5000));

    ASSERT_TRUE(klick(q("Anlage ansehen")));
    ASSERT_TRUE(ui.warteAuf(q("Ansicht schließen")));
    ASSERT_TRUE(klick(q("Ansicht schließen")));
    ASSERT_TRUE(ui.warteBis([&] { return !ui.finde(q("Ansicht schließen")); }));

    ASSERT_TRUE(klick(q("Entfernen")));
    ASSERT_TRUE(ui.warteAuf(q("Skizzen und Fotos (0)")));
    EXPECT_FALSE(QFileInfo::exists(ordner.pfad(q("fotos/pb1/anlagen/a1.png"))));
    ASSERT_TRUE(ui.warteBis([&] { return gespeichert().value(q("anlagen")).toArray().isEmpty(); }, 5000));
}

TEST_F(PruefbuchTest, FehlgeschlagenesSpeichernHaeltDenBildschirmOffen)
{
    Oberflaeche &ui = oeffnen();
    ASSERT_TRUE(ui.tippe(q("Betriebsort"), q("Hafenweg 2")));
    // The logbooks' folder vanishes under the screen: a file in its place cannot be written over.
    QDir(ordner.pfad(q("pruefungen"))).removeRecursively();
    ordner.lege(q("pruefungen"), "kein Ordner");
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(ui.warteBis([&] { return beginntMit(ui, q("Speichern fehlgeschlagen: ")); }, 5000))
        << ui.texte().join(u'\n').toStdString();
    EXPECT_EQ(ui.tiefe(), 2);
}

TEST_F(PruefbuchTest, PdfSpeichertSofortUndOeffnetDieVorschau)
{
    Oberflaeche &ui = oeffnen();
    QString bildschirm;
    QVariantMap eigenschaften;
    QString stand;
    QObject::connect(&Navigation::instanz(), &Navigation::bildschirmGewuenscht, ui.fenster(),
                     [&](int, const QString &b, const QVariantMap &e) {
                         bildschirm = b;
                         eigenschaften = e;
                         stand = wert(q("betreiber"));
                     });
    ASSERT_TRUE(ui.tippe(q("Betreiber"), q("Stadtwerke")));
    ASSERT_TRUE(klick(q("Prüfbuch als PDF ansehen")));
    ASSERT_TRUE(ui.warteBis([&] { return !bildschirm.isEmpty(); }, 5000));
    EXPECT_EQ(bildschirm, bildschirme::pruefbuchVorschau);
    EXPECT_EQ(eigenschaften.value(q("pruefbuchId")).toString(), q("pb1"));
    EXPECT_EQ(stand, q("Stadtwerke"));
}

// A picture that is sharp and neither dark nor bright, so that the reading asks nothing.
QString scharfesFoto(const TestOrdner &ordner)
{
    QImage bild(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(210, 210, 210) : qRgb(50, 50, 50));
    }
    const QString pfad = ordner.wurzel() + q("/typenschild.jpg");
    EXPECT_TRUE(bild.save(pfad, "JPEG", 95));
    return pfad;
}

TEST_F(PruefbuchTest, TypenschildFuelltDasPruefbuchUeberDieKontrolle)
{
    AiServer server{schluessel};
    ASSERT_TRUE(server.starten());
    umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
    umgebung.setze("OSTREL_AI_KEY", schluessel);
    const QString textdatei = ordner.wurzel() + q("/notiz.txt");
    {
        QFile datei(textdatei);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("Kein Bild");
    }
    const QString foto = scharfesFoto(ordner);
    QSignalSpy meldungen(&Navigation::instanz(), &Navigation::meldung);

    Oberflaeche &ui = oeffnen();
    const QString offen = ordner.pfad(q("fotos/pb1/offen"));

    // A file that is no picture is refused and nothing is stored.
    bilderVorgeben({{textdatei}, {foto}});
    ASSERT_TRUE(klick(q("Bild wählen")));
    ASSERT_TRUE(ui.warteBis([&] { return !meldungen.isEmpty(); }));
    EXPECT_EQ(meldungen.last().first().toString(),
              q("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?"));
    EXPECT_TRUE(QDir(offen).entryList(QDir::Files).isEmpty());

    // The service refuses: the photo waits under "Noch nicht ausgewertet".
    server.folge(AiServer::fehler(400, "invalid_request_error", "kaputt"));
    ASSERT_TRUE(klick(q("Bild wählen")));
    ASSERT_TRUE(ui.warteAuf(q("Noch nicht ausgewertet (1)")));
    ASSERT_TRUE(ui.warteBis([&] { return meldungen.size() == 2; }));
    EXPECT_EQ(meldungen.last().first().toString(),
              q("Die Anfrage wurde abgelehnt. Technische Meldung: kaputt\n\nDas Foto ist gespeichert und steht unter "
                "„Noch nicht ausgewertet\" bereit."));
    ASSERT_TRUE(ui.warteBereit());
    // The message bar would cover the review screen's buttons: the technician closes it.
    auto *leiste = ui.fenster()->property("meldungsleiste").value<QQuickItem *>();
    ASSERT_TRUE(leiste);
    const QList<QQuickItem *> knoepfe = leiste->findChildren<QQuickItem *>();
    const auto schliessen = std::find_if(knoepfe.begin(), knoepfe.end(),
                                         [](QQuickItem *k) { return k->property("tipp").toString() == q("Meldung schließen"); });
    ASSERT_NE(schliessen, knoepfe.end());
    ASSERT_TRUE(ui.klicke(*schliessen));
    ASSERT_TRUE(ui.warteBis([&] { return !leiste->isVisible(); }));

    // Later a reading: reviewed, taken over, the photo moves to the evaluated ones.
    const auto feld = [](const char *key, const char *wert, double konfidenz) {
        return AiServer::Json{{"feld", key}, {"wert", wert}, {"konfidenz", konfidenz}, {"quelle_label", ""}};
    };
    AiServer::Json lesung = AiServer::beispielTypenschild();
    lesung["felder"] =
        AiServer::Json::array({feld("hersteller", "Hörmann", 0.97), feld("typ", "SPU F42", 0.97),
                               feld("produkt_nr", "4711", 0.95), feld("baujahr", "2019", 0.95), feld("gewicht_kg", "182", 0.62)});
    server.folge(AiServer::nachricht(lesung));
    ASSERT_TRUE(klick(q("Jetzt auswerten")));
    ASSERT_TRUE(ui.warteAuf(q("Werte kontrollieren")));
    ASSERT_TRUE(ui.warteBereit());
    ASSERT_TRUE(klick(q("Ins Prüfbuch")));
    ASSERT_TRUE(ui.warteAuf(q("Werte übernommen")))
        << ui.texte().join(u'\n').toStdString() << "\n"
        << (meldungen.isEmpty() ? "" : meldungen.last().first().toString().toStdString());
    ASSERT_TRUE(ui.warteBereit());
    const QStringList bericht = ui.texte();
    const QStringList erwartet{q("Ins Prüfbuch geschrieben (2):"),
                               q("Hersteller, Tortyp"),
                               q("Nur in den Stammdaten (2):"),
                               q("Produkt-Nr., Baujahr, diese Angaben haben im Formular kein Feld, bleiben aber erhalten."),
                               q("Nicht übernommen (1):"),
                               q("Gewicht, entweder nicht bestätigt oder im Prüfbuch bereits ausgefüllt.")};
    for (const QString &zeile : erwartet)
        EXPECT_TRUE(bericht.contains(zeile)) << zeile.toStdString() << "\n" << bericht.join(u'\n').toStdString();
    ASSERT_TRUE(klick(q("Verstanden")));

    EXPECT_EQ(wert(q("anlage.typ")), q("SPU F42"));
    EXPECT_EQ(wert(q("anlage.bezeichnung")), q("SPU F42"));
    EXPECT_EQ(wert(q("anlage.hersteller")), q("Hörmann"));
    EXPECT_EQ(wert(q("anlage.fluegel.gewicht_kg")), QString());
    EXPECT_EQ(wert(q("anlage.stammdaten_zusatz.Baujahr")), q("2019"));
    EXPECT_EQ(wert(q("anlage.stammdaten_zusatz.Prüfzeichen")), q("CE 0123"));
    EXPECT_TRUE(QDir(offen).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(ordner.pfad(q("fotos/pb1/ausgewertet"))).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(ui.warteBis([&] { return !beginntMit(ui, q("Noch nicht ausgewertet")); }));
    EXPECT_TRUE(enthaelt(ui, q("SPU F42")));

    ASSERT_TRUE(klick(q("Weitere Angaben vom Typenschild (3)")));
    for (const QString &t : {q("Produkt-Nr."), q("4711"), q("Baujahr"), q("2019"), q("Prüfzeichen"), q("CE 0123")})
        EXPECT_TRUE(enthaelt(ui, t)) << t.toStdString();
    ASSERT_TRUE(klick(q("Umfang des PDF")));
    QQuickItem *schalter = ui.warteAuf(q("Zusatzangaben als eigene Seite anhängen"));
    ASSERT_TRUE(schalter);
    EXPECT_TRUE(schalter->isEnabled());
    EXPECT_TRUE(beginntMit(ui, q("3 Werte vom Typenschild haben im Formular kein Feld")));
}

} // namespace
} // namespace ostrel::test
