// The window's question dialog with a text longer than the window: the text scrolls, the buttons
// stay in reach, and a click on one answers.
#include "oberflaeche_hilfe.h"

#include "fenster/navigation.h"

#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace ostrel::test {
namespace {

QCoro::Task<void> fragen(std::optional<int> &antwort, QString text)
{
    const QStringList knoepfe{QStringLiteral("Nein"), QStringLiteral("Ja")};
    antwort = co_await Navigation::instanz().fragen(QStringLiteral("Alles gelesen?"), text, knoepfe);
}

TEST(Rueckfrage, LangerTextRolltUndDieKnoepfeBleibenErreichbar)
{
    for (const QSize groesse : {QSize(1280, 800), QSize(800, 1280)}) {
        TestOrdner ordner;
        Oberflaeche ui(groesse);
        QStringList absaetze;
        for (int i = 1; i <= 60; ++i)
            absaetze << QStringLiteral("Absatz %1: Die Anlage wurde geprüft und alles ist in Ordnung.").arg(i);
        std::optional<int> antwort;
        QCoro::Task<void> laeuft = fragen(antwort, absaetze.join(QStringLiteral("\n\n")));
        QQuickItem *ja = ui.warteAuf(QStringLiteral("Ja"));
        ASSERT_TRUE(ja);
        ASSERT_TRUE(ui.warteBereit());

        const QRectF knopf = ja->mapRectToScene(ja->boundingRect());
        EXPECT_LE(knopf.bottom(), ui.fenster()->height()) << "the buttons left the window at " << groesse.width();

        // The wheel over the text moves it.
        QQuickItem *rolle = nullptr;
        for (QQuickItem *item = ui.finde(absaetze.join(QStringLiteral("\n\n"))); item && !rolle; item = item->parentItem())
            rolle = item->inherits("QQuickFlickable") ? item : nullptr;
        ASSERT_TRUE(rolle);
        const QPointF mitte = rolle->mapToScene(QPointF(rolle->width() / 2, rolle->height() / 2));
        QWheelEvent rad(mitte, ui.fenster()->mapToGlobal(mitte.toPoint()), {}, {0, -360}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui.fenster(), &rad);
        EXPECT_TRUE(ui.warteBis([&] { return rolle->property("contentY").toReal() > 0; }, 3000));

        ASSERT_TRUE(ui.klicke(ja));
        ASSERT_TRUE(ui.warteBis([&] { return antwort.has_value(); }));
        EXPECT_EQ(*antwort, 1);
    }
}

} // namespace
} // namespace ostrel::test
