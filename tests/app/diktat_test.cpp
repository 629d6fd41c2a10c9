// Dictation on the screens: the card that runs an evaluation, the list of suggestions the
// technician confirms, and the whole road from typed text through the AI stand-in to the report.
#include "diktat/diktat_auswertung.h"
#include "diktat/diktat_vorschlaege_model.h"
#include "fenster/navigation.h"
#include "platform/betriebssystem.h"

#include "ai/claude_client.h"
#include "ai/extraction_exception.h"
#include "data/einstellungen_repository.h"
#include "domain/diktat.h"
#include "domain/diktat_ziel.h"
#include "domain/pruefprotokoll.h"

#include "core/ai_test_hilfe.h"
#include "fakes/ai_server.h"
#include "oberflaeche_hilfe.h"
#include "test_hilfe.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QWheelEvent>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ostrel {
namespace {

using fake::AiServer;

constexpr const char *schluessel = "sk-ant-test-0000-schluessel";

using test::q;

QString bedeutung(const QString &haken)
{
    for (const auto &[key, text] : DiktatKatalog::haken()) {
        if (key == haken)
            return text;
    }
    return {};
}

// A report with a maker already entered: the dictated maker replaces it only when ticked.
Pruefprotokoll bericht()
{
    Pruefprotokoll p;
    p.id = q("p1");
    p.hersteller = q("Novoferm");
    return p;
}

// The values of the stand-in's standard answer to a dictation.
DiktatErgebnis beispiel()
{
    DiktatErgebnis e;
    e.werte = {{q("betreiber_name"), q("Bäckerei Schulz")}, {q("tor_hersteller"), q("Hörmann")}, {q("kraftmessung_n"), q("380")}};
    e.haken = {q("f1_1"), q("wartung")};
    e.zusatz = {{q("Federn"), q("2022 getauscht")}};
    return e;
}

TEST(DiktatVorschlaegeModel, ZeigtJeVorschlagTitelUntertitelUndAuswahl)
{
    Pruefprotokoll p = bericht();
    DiktatVorschlaegeModel m(DiktatZiel::protokoll(p).vorschlaege(beispiel()));

    struct Zeile {
        const char *art;
        QString label;
        QString untertitel;
        bool ausgewaehlt;
    };
    // "wartung" is ticked in a new report already and brings nothing new.
    const Zeile erwartet[] = {
        {"eintragen", q("Betreiber"), q("Bäckerei Schulz"), true},
        {"ueberschreiben", q("Hersteller (Tor)"), q("bisher: Novoferm\nneu: Hörmann"), false},
        {"eintragen", q("Kraftmessung"), q("380"), true},
        {"haken", bedeutung(q("f1_1")), q("erledigt"), true},
        {"zusatz", q("Federn"), q("2022 getauscht"), true},
    };
    ASSERT_EQ(m.rowCount(), int(std::size(erwartet)));
    for (int i = 0; i < m.rowCount(); ++i) {
        SCOPED_TRACE(i);
        const QModelIndex ix = m.index(i);
        EXPECT_EQ(ix.data(DiktatVorschlaegeModel::ArtRolle).toString(), q(erwartet[i].art));
        EXPECT_EQ(ix.data(DiktatVorschlaegeModel::LabelRolle).toString(), erwartet[i].label);
        EXPECT_EQ(ix.data(DiktatVorschlaegeModel::UntertitelRolle).toString(), erwartet[i].untertitel);
        EXPECT_EQ(ix.data(DiktatVorschlaegeModel::AusgewaehltRolle).toBool(), erwartet[i].ausgewaehlt);
    }
    EXPECT_FALSE(bedeutung(q("f1_1")).isEmpty());
    EXPECT_EQ(m.anzahl(q("eintragen")), 2);
    EXPECT_EQ(m.anzahl(q("ueberschreiben")), 1);
    EXPECT_EQ(m.anzahl(q("haken")), 1);
    EXPECT_EQ(m.anzahl(q("zusatz")), 1);
    EXPECT_EQ(m.anzahlAusgewaehlt(), 4);

    QSignalSpy auswahl(&m, &DiktatVorschlaegeModel::auswahlGeaendert);
    m.setzeAusgewaehlt(1, true);
    m.setzeAusgewaehlt(0, false);
    m.setzeAusgewaehlt(0, false);
    m.setzeAusgewaehlt(99, true);
    EXPECT_EQ(auswahl.size(), 2);
    EXPECT_EQ(m.anzahlAusgewaehlt(), 4);
    EXPECT_TRUE(m.vorschlaege()[1].ausgewaehlt);
    EXPECT_FALSE(m.vorschlaege()[0].ausgewaehlt);
}

TEST(DiktatVorschlaegeModel, NurErsetzendeVorschlaegeStartenOhneAuswahl)
{
    Pruefprotokoll p = bericht();
    p.betreiberName = q("Müller");
    DiktatErgebnis e;
    e.werte = {{q("betreiber_name"), q("Bäckerei Schulz")}, {q("tor_hersteller"), q("Hörmann")}};
    DiktatVorschlaegeModel m(DiktatZiel::protokoll(p).vorschlaege(e));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.anzahl(q("ueberschreiben")), 2);
    EXPECT_EQ(m.anzahlAusgewaehlt(), 0);
}

// Runs one evaluation to its end; the function waits until the gate is triggered.
class DiktatAuswertungTest : public ::testing::Test {
protected:
    QAction tor;
    QStringList texte;
    QSignalSpy meldungen{&Navigation::instanz(), &Navigation::meldung};
};

TEST_F(DiktatAuswertungTest, TrimmtWartetUndMeldetObEtwasUebernommenWurde)
{
    DiktatAuswertung a([this](QString text) -> QCoro::Task<bool> {
        texte << text;
        co_await qCoro(&tor, &QAction::triggered);
        co_return true;
    });
    QSignalSpy fertig(&a, &DiktatAuswertung::fertig);

    a.auswerten(q("  \n "));
    EXPECT_FALSE(a.laeuft());
    EXPECT_TRUE(texte.isEmpty());

    a.auswerten(q("  Tor 3, Hörmann \n"));
    EXPECT_TRUE(a.laeuft());
    a.auswerten(q("noch einer")); // one evaluation at a time
    EXPECT_EQ(texte, QStringList{q("Tor 3, Hörmann")});
    EXPECT_TRUE(fertig.isEmpty());

    tor.trigger();
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return !fertig.isEmpty(); }));
    EXPECT_FALSE(a.laeuft());
    EXPECT_EQ(fertig.first().first(), QVariant(true));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(DiktatAuswertungTest, FehlschlagGehtInDieMeldungsleiste)
{
    struct Fall {
        std::function<void()> werfen;
        QString meldung;
    };
    const Fall faelle[] = {
        {[] { throw ExtractionException(q("Keine Verbindung zum KI-Dienst."), true); }, q("Keine Verbindung zum KI-Dienst.")},
        {[] { throw std::runtime_error("kaputt"); }, q("Auswertung fehlgeschlagen: kaputt")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.meldung.toStdString());
        meldungen.clear();
        DiktatAuswertung a([&f](QString) -> QCoro::Task<bool> {
            f.werfen();
            co_return true;
        });
        QSignalSpy fertig(&a, &DiktatAuswertung::fertig);
        a.auswerten(q("Tor"));
        ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return !fertig.isEmpty(); }));
        EXPECT_EQ(fertig.first().first(), QVariant(false));
        EXPECT_FALSE(a.laeuft());
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_EQ(meldungen.first().first().toString(), f.meldung);
    }
}

TEST_F(DiktatAuswertungTest, EndetStillWennDieKarteVorherVerschwindet)
{
    bool beendet = false;
    auto a = std::make_unique<DiktatAuswertung>([&](QString) -> QCoro::Task<bool> {
        co_await qCoro(&tor, &QAction::triggered);
        beendet = true;
        co_return true;
    });
    a->auswerten(q("Tor"));
    a.reset();
    tor.trigger();
    EXPECT_TRUE(test::Oberflaeche::warteBis([&] { return beendet; }));
}

// The sequence of a screen against the AI stand-in, without a window: model of the moment,
// message bar and the stop once the screen is gone.
class DiktatAblaufTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.01");
        ASSERT_TRUE(server.starten());
        umgebung.setze("OSTREL_AI_URL", server.basisUrl().toUtf8());
    }
    void TearDown() override { Einstellungen::aktuell().modell = QString::fromLatin1(Einstellungen::sonnet); }

    test::TestOrdner ordner;
    test::Umgebung umgebung;
    AiServer server{schluessel};
    std::shared_ptr<ClaudeNameplateExtractor> client = std::make_shared<ClaudeNameplateExtractor>(q(schluessel));
    QSignalSpy meldungen{&Navigation::instanz(), &Navigation::meldung};
};

TEST_F(DiktatAblaufTest, WertetMitDemAktuellenModellAusUndMeldetFehler)
{
    auto bildschirm = std::make_unique<QObject>();
    const DiktatAblauf ablauf = diktatAblaufFuer(bildschirm.get(), client);

    Einstellungen::aktuell().modell = QString::fromLatin1(Einstellungen::opus);
    const DiktatErgebnis ergebnis = synchron(ablauf.auswerten(q("Bäckerei Schulz"), true));
    EXPECT_EQ(ergebnis.werte, beispiel().werte);
    ASSERT_EQ(server.anfragen().size(), 1);
    EXPECT_EQ(server.anfragen().first().json()["model"], "claude-opus-5");

    EXPECT_EQ(ablauf.fehlermeldung(ExtractionException(q("Der Zugang wurde abgelehnt."), false)),
              q("Der Zugang wurde abgelehnt."));
    EXPECT_EQ(ablauf.fehlermeldung(std::runtime_error("kaputt")), q("Auswertung fehlgeschlagen: kaputt"));

    ablauf.melden(q("3 Angaben übernommen."));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen.first().first().toString(), q("3 Angaben übernommen."));

    EXPECT_TRUE(ablauf.nochDa());
    bildschirm.reset();
    EXPECT_FALSE(ablauf.nochDa());
}

TEST_F(DiktatAblaufTest, OhneNeueAngabenKeinErgebnisBildschirm)
{
    Pruefprotokoll p = bericht();
    p.betreiberName = q("Bäckerei Schulz");
    p.hersteller = q("Hörmann");
    p.kraftMessungN = q("380");
    p.funktion = {{q("f1_1"), true}};
    p.stammdatenZusatz = {{q("Federn"), q("2022 getauscht")}};
    QObject bildschirm;
    QSignalSpy gezeigt(&Navigation::instanz(), &Navigation::bildschirmGewuenscht);

    EXPECT_FALSE(synchron(
        diktatAuswertenUndUebernehmen(diktatAblaufFuer(&bildschirm, client), q("Bäckerei Schulz"), DiktatZiel::protokoll(p))));
    EXPECT_TRUE(gezeigt.isEmpty());
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen.first().first().toString(), q("Im Text wurden keine neuen Angaben gefunden."));
}

// The card on a screen of its own, as the report screen embeds it, with the result screen above.
class DiktatOberflaecheTest : public DiktatAblaufTest {
protected:
    void SetUp() override
    {
        DiktatAblaufTest::SetUp();
        ui = std::make_unique<test::Oberflaeche>();
        auswertung = std::make_unique<DiktatAuswertung>([this](QString text) {
            return diktatAuswertenUndUebernehmen(diktatAblaufFuer(&bildschirm, client), std::move(text),
                                                 DiktatZiel::protokoll(protokoll));
        });
        const QString seite = ordner.wurzel() + q("/KartenSeite.qml");
        QFile datei(seite);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(
            "import QtQuick\nimport QtQuick.Controls\nimport Ostrel\n"
            "Bildschirm {\n"
            "    id: seite\n"
            "    property DiktatAuswertung auswertung\n"
            "    DiktatKarte { width: parent.width; titel: \"Diktat\"; hinweis: \"Was wurde gemacht?\"; auswertung: seite.auswertung }\n"
            "}\n");
        datei.close();
        anzeige = Navigation::instanz().zeigen(QUrl::fromLocalFile(seite).toString(),
                                               {{q("auswertung"), QVariant::fromValue(auswertung.get())}});
        ASSERT_TRUE(ui->warteAuf(q("Auswerten")));
        ASSERT_TRUE(ui->warteBereit());
        ASSERT_TRUE(ui->tippe(q("Diktat"), q("Bäckerei Schulz, Hörmann, 380 Newton")));
        ASSERT_TRUE(ui->klicke(q("Auswerten")));
        ASSERT_TRUE(ui->warteAuf(q("Erkannte Angaben")))
            << (meldungen.isEmpty() ? std::string() : meldungen.last().first().toString().toStdString());
        ASSERT_TRUE(ui->warteBereit());
    }

    // The card's screen leaves by the back action, so that its waiting flow ends.
    void TearDown() override
    {
        while (ui->tiefe() > 1) {
            ASSERT_TRUE(ui->warteBereit());
            const int tiefe = ui->tiefe();
            Navigation::instanz().zurueck();
            ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui->tiefe() < tiefe; }));
        }
        ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return anzeige->isReady(); }));
        DiktatAblaufTest::TearDown();
    }

    QQuickItem *feld() const
    {
        for (QQuickItem *item : ui->alle(q("Diktat"))) {
            if (item->inherits("QQuickTextEdit"))
                return item;
        }
        return nullptr;
    }

    QString eingabe() const
    {
        QQuickItem *f = feld();
        return f ? f->property("text").toString() : QString();
    }

    Pruefprotokoll protokoll = bericht();
    QObject bildschirm;
    std::unique_ptr<test::Oberflaeche> ui;
    std::unique_ptr<DiktatAuswertung> auswertung;
    std::optional<QCoro::Task<QVariant>> anzeige;
};

TEST_F(DiktatOberflaecheTest, AbgewaehlteAngabeBleibtWegUndKarteWirdLeer)
{
    const QStringList texte = ui->texte();
    for (const QString &text :
         {q("Wird eingetragen (2)"), q("Ersetzt vorhandene Angaben (1)"), q("Wird abgehakt (1)"), q("Ins Zusatzdatenblatt (1)"),
          q("bisher: Novoferm neu: Hörmann"), q("erledigt"), q("4 Angaben übernehmen")})
        EXPECT_TRUE(texte.contains(text)) << text.toStdString();

    ASSERT_TRUE(ui->klicke(q("Betreiber")));
    ASSERT_TRUE(ui->warteAuf(q("3 Angaben übernehmen")));
    ASSERT_TRUE(ui->klicke(q("3 Angaben übernehmen")));

    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return !auswertung->laeuft(); }));
    EXPECT_TRUE(protokoll.betreiberName.isEmpty());
    EXPECT_EQ(protokoll.hersteller, q("Novoferm"));
    EXPECT_EQ(protokoll.kraftMessungN, q("380"));
    EXPECT_TRUE(Pruefprotokoll::erledigt(protokoll.funktion, q("f1_1")));
    EXPECT_EQ(protokoll.stammdatenZusatz, (TextMap{{q("Federn"), q("2022 getauscht")}}));
    EXPECT_EQ(meldungen.last().first().toString(), q("3 Angaben übernommen."));
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui->finde(q("Auswerten")) != nullptr; }));
    EXPECT_EQ(eingabe(), QString());
}

TEST_F(DiktatOberflaecheTest, EineAngabeHeisstEinzahl)
{
    for (const char *zeile : {"Betreiber", "Kraftmessung", "Federn"})
        ASSERT_TRUE(ui->klicke(q(zeile))) << zeile;
    ASSERT_TRUE(ui->warteAuf(q("1 Angabe übernehmen")));
    EXPECT_FALSE(ui->texte().contains(q("1 Angaben übernehmen")));
    ASSERT_TRUE(ui->klicke(q("Federn")));
    EXPECT_TRUE(ui->warteAuf(q("2 Angaben übernehmen")));
    ASSERT_TRUE(ui->klicke(q("Verwerfen")));
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return !auswertung->laeuft(); }));
}

TEST_F(DiktatOberflaecheTest, VerwerfenLaesstDokumentUndText)
{
    const Pruefprotokoll vorher = protokoll;
    ASSERT_TRUE(ui->klicke(q("Verwerfen")));
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return !auswertung->laeuft(); }));
    EXPECT_EQ(protokoll, vorher);
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return ui->finde(q("Auswerten")) != nullptr; }));
    EXPECT_EQ(eingabe(), q("Bäckerei Schulz, Hörmann, 380 Newton"));
}

// Sends one notch of the mouse wheel (downwards) at the item's centre, as a mouse does.
void rollen(QQuickWindow *fenster, QQuickItem *item)
{
    const QPointF punkt = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent rad(punkt, fenster->mapToGlobal(punkt), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(fenster, &rad);
}

// The card far down a scrolling page, as the report screen holds it.
class DiktatSeiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString seite = ordner.wurzel() + q("/RollSeite.qml");
        QFile datei(seite);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("import QtQuick\nimport QtQuick.Controls\nimport Ostrel\n"
                    "Bildschirm {\n"
                    "    id: seite\n"
                    "    property DiktatAuswertung auswertung\n"
                    "    Flickable {\n"
                    "        objectName: \"blatt\"\n"
                    "        anchors.fill: parent\n"
                    "        contentHeight: spalte.height\n"
                    "        Column {\n"
                    "            id: spalte\n"
                    "            width: parent.width\n"
                    "            Item { width: 1; height: 200 }\n"
                    "            DiktatKarte { width: parent.width; titel: \"Diktat\"; auswertung: seite.auswertung }\n"
                    "            Item { width: 1; height: 3000 }\n"
                    "        }\n"
                    "    }\n"
                    "}\n");
        datei.close();
        anzeige = Navigation::instanz().zeigen(QUrl::fromLocalFile(seite).toString(),
                                               {{q("auswertung"), QVariant::fromValue(&auswertung)}});
        ASSERT_TRUE(ui.warteAuf(q("Auswerten")));
        ASSERT_TRUE(ui.warteBereit());
        blatt = ui.oben()->findChild<QQuickItem *>(q("blatt"));
        ASSERT_NE(blatt, nullptr);
    }
    void TearDown() override
    {
        Navigation::instanz().zurueck();
        ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return anzeige->isReady(); }));
    }

    QQuickItem *feld() const
    {
        for (QQuickItem *item : ui.alle(q("Diktat"))) {
            if (item->inherits("QQuickTextEdit"))
                return item;
        }
        return nullptr;
    }

    // The visible box around the text, which scrolls a text longer than it shows.
    static QQuickItem *kasten(QQuickItem *eingabe)
    {
        QQuickItem *rolle = eingabe ? eingabe->parentItem() : nullptr;
        while (rolle && !rolle->inherits("QQuickFlickable"))
            rolle = rolle->parentItem();
        return rolle;
    }

    test::TestOrdner ordner;
    test::Oberflaeche ui;
    DiktatAuswertung auswertung{[](QString) -> QCoro::Task<bool> { co_return false; }};
    std::optional<QCoro::Task<QVariant>> anzeige;
    QQuickItem *blatt = nullptr;
};

TEST_F(DiktatSeiteTest, MausradUeberDemTextfeldRolltDieSeite)
{
    QQuickItem *eingabe = feld();
    QQuickItem *box = kasten(eingabe);
    ASSERT_NE(box, nullptr);

    // A short text: the box has nothing to scroll, the page moves.
    ASSERT_TRUE(ui.tippe(eingabe, q("Feder links nachgespannt.")));
    rollen(ui.fenster(), box);
    EXPECT_TRUE(test::Oberflaeche::warteBis([&] { return blatt->property("contentY").toDouble() > 0; }))
        << "the wheel over a box that cannot scroll did not reach the page";

    // The same with the box emptied again, as a person scrolling past it meets it.
    ui.taste(Qt::Key_A, Qt::ControlModifier);
    ui.taste(Qt::Key_Delete);
    ASSERT_EQ(eingabe->property("text").toString(), QString());
    const double vorher = blatt->property("contentY").toDouble();
    rollen(ui.fenster(), box);
    EXPECT_TRUE(test::Oberflaeche::warteBis([&] { return blatt->property("contentY").toDouble() > vorher; }));
}

// Off Windows the card names no Windows key: the system's own dictation, or nothing.
TEST_F(DiktatSeiteTest, NenntNurDieDiktierwegeDesSystems)
{
    const QString erwartet = Bedienhinweis::diktieren();
    const QStringList texte = ui.texte();
#if defined(Q_OS_WIN)
    EXPECT_TRUE(texte.contains(q("Diktieren: Windows-Taste + H")));
#else
    EXPECT_TRUE(erwartet.isEmpty());
    for (const QString &text : texte)
        EXPECT_FALSE(text.contains(q("Windows"))) << text.toStdString();
#endif
    if (!erwartet.isEmpty())
        EXPECT_TRUE(texte.contains(erwartet));
}

TEST_F(DiktatSeiteTest, LangerTextRolltErstImFeld)
{
    QQuickItem *eingabe = feld();
    ASSERT_NE(eingabe, nullptr);
    ASSERT_TRUE(ui.tippe(eingabe, q("Zeile 1")));
    for (int i = 2; i <= 20; ++i) {
        ui.taste(Qt::Key_Return);
        ui.schreibe(q("Zeile %1").arg(i));
    }
    ASSERT_TRUE(eingabe->property("text").toString().endsWith(q("Zeile 19\nZeile 20")));
    // Typing moved the box to its end; back to its top, so that the wheel has room inside it.
    ui.taste(Qt::Key_Home, Qt::ControlModifier);
    QQuickItem *rolle = kasten(eingabe);
    ASSERT_NE(rolle, nullptr);
    ASSERT_TRUE(test::Oberflaeche::warteBis([&] { return rolle->property("contentY").toDouble() == 0; }));
    const double seiteVorher = blatt->property("contentY").toDouble();

    rollen(ui.fenster(), rolle);
    EXPECT_TRUE(test::Oberflaeche::warteBis([&] { return rolle->property("contentY").toDouble() > 0; }))
        << "a box with more text than it shows scrolls itself first";
    EXPECT_EQ(blatt->property("contentY").toDouble(), seiteVorher);
}

} // namespace
} // namespace ostrel
