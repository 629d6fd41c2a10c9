// The report screen as a technician uses it: typing, ticking, leaving, closing the window.
#include "oberflaeche_hilfe.h"

#include "data/protokoll_repository.h"
#include "dokument_oeffnen.h"
#include "navigation.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace ostrel::test {
namespace {

class ProtokollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The change timer of 1.5 s runs in 0.15 s.
        qputenv("OSTREL_ZEITFAKTOR", "0.1");
        protokoll.id = QStringLiteral("pk1");
        protokoll.betreiberName = QStringLiteral("Bäckerei Schulz");
        ordner.lege(QStringLiteral("protokolle/pk1.json"), QJsonDocument::fromJson(QByteArray::fromStdString(protokoll.toJson().dump())).toJson());
    }
    void TearDown() override { qunsetenv("OSTREL_ZEITFAKTOR"); }

    QJsonObject gespeichert() const
    {
        return QJsonDocument::fromJson(ordner.lies(QStringLiteral("protokolle/pk1.json"))).object();
    }
    QDateTime geschrieben() const { return QFileInfo(ordner.pfad(QStringLiteral("protokolle/pk1.json"))).lastModified(); }

    // Opens the report as a tap on its tile does.
    void oeffnen(Oberflaeche &ui)
    {
        m_laeuft = std::make_unique<QCoro::Task<void>>(DokumentOeffnen::oeffnen(QStringLiteral("pk1")));
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
    }

    TestOrdner ordner;
    Pruefprotokoll protokoll;
    std::unique_ptr<QCoro::Task<void>> m_laeuft;
};

TEST_F(ProtokollTest, TippenSpeichertEinmalNachDerPauseUndZurueckSofort)
{
    Oberflaeche ui;
    oeffnen(ui);
    const QDateTime vorher = geschrieben();
    QTest::qWait(20);

    ASSERT_TRUE(ui.tippe(QStringLiteral("Straße"), QStringLiteral("Hallenstraße 4")));
    // Within the pause nothing is written yet.
    EXPECT_EQ(geschrieben(), vorher);
    EXPECT_TRUE(ui.warteBis([&] { return gespeichert().value(QStringLiteral("betreiber_strasse")).toString() == QStringLiteral("Hallenstraße 4"); }, 5000));

    ASSERT_TRUE(ui.tippe(QStringLiteral("Ort"), QStringLiteral("Münster")));
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    EXPECT_EQ(gespeichert().value(QStringLiteral("betreiber_ort")).toString(), QStringLiteral("Münster"));
}

TEST_F(ProtokollTest, AlleErledigtHaktNurDieseGruppeAb)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Wartungs- / Funktionsprüfung (0/13)")));
    ASSERT_TRUE(ui.klicke(QStringLiteral("2. Mechanische Funktion: alle erledigt")));
    EXPECT_TRUE(ui.warteAuf(QStringLiteral("Wartungs- / Funktionsprüfung (4/13)"), 10000)) << ui.texte().join(u'\n').toStdString();
    ASSERT_TRUE(ui.klicke(QStringLiteral("Speichern")));
    ASSERT_TRUE(ui.warteBis([&] { return !gespeichert().value(QStringLiteral("funktion")).toObject().isEmpty(); }));
    const QJsonObject funktion = gespeichert().value(QStringLiteral("funktion")).toObject();
    for (const char *punkt : {"f2_1", "f2_2", "f2_3", "f2_4"})
        EXPECT_TRUE(funktion.value(QLatin1String(punkt)).toBool()) << punkt;
    EXPECT_FALSE(funktion.value(QStringLiteral("f1_1")).toBool());
    EXPECT_TRUE(ui.warteBis([&] { return ui.texte().contains(QStringLiteral("Gespeichert.")); }, 10000));
}

TEST_F(ProtokollTest, SchliessenDesFenstersSpeichertWasNochWartet)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.tippe(QStringLiteral("Telefon"), QStringLiteral("0251 4711")));
    QTest::qWait(20);
    ui.fenster()->close();
    EXPECT_TRUE(ui.warteBis([&] { return !ui.fenster()->isVisible(); }, 5000));
    EXPECT_EQ(gespeichert().value(QStringLiteral("telefon")).toString(), QStringLiteral("0251 4711"));
}

TEST_F(ProtokollTest, FehlgeschlagenesSpeichernHaeltDenBildschirmOffen)
{
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.tippe(QStringLiteral("Auftrag-Nr."), QStringLiteral("A-17")));
    // The reports' folder vanishes under the screen: a file in its place cannot be written over.
    QDir(ordner.pfad(QStringLiteral("protokolle"))).removeRecursively();
    ordner.lege(QStringLiteral("protokolle"), "kein Ordner");
    ui.taste(Qt::Key_Escape);
    EXPECT_TRUE(ui.warteBis([&] {
        const QStringList t = ui.texte();
        return std::any_of(t.begin(), t.end(), [](const QString &z) { return z.startsWith(QStringLiteral("Speichern fehlgeschlagen: ")); });
    }, 5000)) << ui.texte().join(u'\n').toStdString();
    EXPECT_EQ(ui.tiefe(), 2);
}

} // namespace
} // namespace ostrel::test
