// A report that is only looked at stays as it was: line breaks another device wrote (CR, CRLF,
// U+2028), which a text area shows as its own line breaks, are no edit, so nothing is saved and
// no new change time wins the next sync.
#include "oberflaeche_hilfe.h"

#include "dokument/dokument_oeffnen.h"
#include "domain/pruefprotokoll.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace ostrel::test {
namespace {

class NurAnsehenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("OSTREL_ZEITFAKTOR", "0.1"); // the change timer of 1.5 s runs in 0.15 s
        Pruefprotokoll bericht{.id = QStringLiteral("pk1")};
        bericht.betreiberName = QStringLiteral("Bäckerei Schulz");
        bericht.festgestellteMaengel = QStringLiteral("a\r\nb\rc");
        bericht.beseitigteMaengel =
            QStringLiteral("x") + QChar(0x2028) + QStringLiteral("y") + QChar(0x2029) + QStringLiteral("z");
        bericht.geaendertAm = Zeitpunkt::lokal(2024, 5, 17, 12, 0, 0, 0, 5);
        ordner.lege(QStringLiteral("protokolle/pk1.json"), QByteArray::fromStdString(bericht.toJson().dump(2)));
    }
    void TearDown() override { qunsetenv("OSTREL_ZEITFAKTOR"); }

    QByteArray datei() const { return ordner.lies(QStringLiteral("protokolle/pk1.json")); }
    QJsonObject gespeichert() const { return QJsonDocument::fromJson(datei()).object(); }

    void oeffnen(Oberflaeche &ui)
    {
        m_laeuft = std::make_unique<QCoro::Task<void>>(DokumentOeffnen::oeffnen(QStringLiteral("pk1")));
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 2; }));
        ASSERT_TRUE(ui.warteBereit());
    }

    void verlassen(Oberflaeche &ui)
    {
        ui.taste(Qt::Key_Escape);
        ASSERT_TRUE(ui.warteBis([&] { return ui.tiefe() == 1; }));
    }

    TestOrdner ordner;
    std::unique_ptr<QCoro::Task<void>> m_laeuft;
};

TEST_F(NurAnsehenTest, AnsehenAendertUndStempeltNichts)
{
    const QByteArray vorher = datei();
    {
        Oberflaeche ui;
        oeffnen(ui);
        // Opened, so that both text areas show their texts.
        ASSERT_TRUE(ui.klicke(QStringLiteral("Mängel")));
        ASSERT_TRUE(ui.warteAuf(QStringLiteral("Beseitigte Mängel")));
        ui.gezeichnet();
        // Well past the change timer, so a save it had started would have landed.
        QTest::qWait(600);
        verlassen(ui);
        QTest::qWait(300);
        EXPECT_EQ(datei(), vorher);
    }
    EXPECT_EQ(datei(), vorher);

    // A real edit of the same field still counts and is saved, with its new change time.
    Oberflaeche ui;
    oeffnen(ui);
    ASSERT_TRUE(ui.klicke(QStringLiteral("Mängel")));
    ASSERT_TRUE(ui.tippe(QStringLiteral("Festgestellte Mängel"), QStringLiteral("Q")));
    verlassen(ui);
    ASSERT_TRUE(
        ui.warteBis([&] { return gespeichert().value(QStringLiteral("festgestellte_maengel")).toString().contains(u'Q'); }));
    EXPECT_NE(gespeichert().value(QStringLiteral("geaendert_am")),
              QJsonDocument::fromJson(vorher).object().value(QStringLiteral("geaendert_am")));
}

} // namespace
} // namespace ostrel::test
