#include "oberflaeche_hilfe.h"

#include "data/datenordner.h"
#include "fenster/bedienung.h"
#include "fenster/bildschirmfoto.h"
#include "fenster/navigation.h"
#include "fenster/oberflaeche.h"
#include "platform/start.h"
#include "vorschau/pdf_seiten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OstrelPlugin)

namespace ostrel::test {

Oberflaeche::Oberflaeche(QSize groesse)
{
    synchron(Datenordner::basisordner());
    synchron(Start::laden());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    ostrel::Oberflaeche::engineEinrichten(*m_engine);
    m_engine->load(QUrl(QStringLiteral("qrc:/Ostrel/fenster/OstrelApp.qml")));
    if (m_engine->rootObjects().isEmpty()) {
        ADD_FAILURE() << "the window did not load";
        return;
    }
    m_fenster = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_fenster) {
        ADD_FAILURE() << "the root object is no window";
        return;
    }
    m_fenster->resize(groesse);
    m_fenster->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_fenster.data()));
    EXPECT_TRUE(warteBereit()) << "the home screen did not get ready";
}

Oberflaeche::~Oberflaeche()
{
    Navigation::instanz().setzeBildwahl({});
    if (m_fenster)
        m_fenster->setProperty("darfSchliessen", true);
    // Flows still waiting for a screen end before the window goes, as they would on closing.
    Navigation::instanz().allesBeantworten();
    // Lets the flows just answered run on while the window and its engine still exist.
    QCoreApplication::processEvents();
    m_engine.reset();
    // Preview pages still queued for the closed window skip their work; their flows end here, not
    // after the test (on a loaded machine a dozen may still wait).
    PdfSeitenDienst::pool()->waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // processEvents() leaves objects marked with deleteLater() alone when no event loop is
    // running, so they are deleted explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickItem *Oberflaeche::oben() const
{
    return Bedienung::obersterBildschirm(m_fenster);
}

int Oberflaeche::tiefe() const
{
    auto *stapel = m_fenster ? m_fenster->property("stapel").value<QQuickItem *>() : nullptr;
    return stapel ? stapel->property("depth").toInt() : 0;
}

bool Oberflaeche::warteBis(const std::function<bool()> &bedingung, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    // The condition is tested before the clock, so it is evaluated at least once, and one that
    // already holds returns without turning the event loop.
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Unlike processEvents(), qWait() also carries out deleteLater(), which conditions waiting
        // for an item to vanish depend on.
        QTest::qWait(5);
    }
    return true;
}

bool Oberflaeche::warteBereit(int ms)
{
    return warteBis([this] { return m_fenster && m_fenster->property("bereit").toBool() && Bedienung::dialogeRuhig(m_fenster); },
                    ms);
}

QList<QQuickItem *> Oberflaeche::alle(const QString &name) const
{
    return Bedienung::alle(m_fenster, name);
}

QQuickItem *Oberflaeche::finde(const QString &name) const
{
    const QList<QQuickItem *> funde = alle(name);
    return funde.isEmpty() ? nullptr : funde.constFirst();
}

QQuickItem *Oberflaeche::warteAuf(const QString &name, int ms)
{
    QQuickItem *item = nullptr;
    warteBis([&] { return (item = finde(name)) != nullptr; }, ms);
    return item;
}

void Oberflaeche::zeigeIn(QQuickItem *item)
{
    Bedienung::zeigeIn(item);
}

bool Oberflaeche::klicke(QQuickItem *item)
{
    if (!item) {
        ADD_FAILURE() << "nothing to click";
        return false;
    }

    if (!item->isEnabled()) {
        ADD_FAILURE() << "disabled: " << Bedienung::zugaenglicherName(item).toStdString();
        return false;
    }
    // A person aims once the screens have stopped sliding, and layouts place what just became
    // visible only when the next frame is prepared: aim after both.
    warteBis(
        [&] {
            const auto *stapel = m_fenster->property("stapel").value<QObject *>();
            return !stapel || !stapel->property("busy").toBool();
        },
        3000);
    gezeichnet();
    zeigeIn(item);
    gezeichnet();
    const QPointF mitte = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_fenster.data(), Qt::LeftButton, Qt::NoModifier, mitte.toPoint());
    QCoreApplication::processEvents();
    return true;
}

bool Oberflaeche::klicke(const QString &name)
{
    QQuickItem *item = warteAuf(name, 5000);
    if (!item) {
        ADD_FAILURE() << "not found: " << name.toStdString() << "\n" << texte().join(u'\n').toStdString();
        return false;
    }
    return klicke(item);
}

void Oberflaeche::gezeichnet()
{
    if (!m_fenster)
        return;
    // The spy listens before update() asks for the frame, so the swap cannot be missed. If none
    // comes, the wait ends after a second without a failure.
    QSignalSpy bild(m_fenster.data(), &QQuickWindow::frameSwapped);
    m_fenster->update();
    bild.wait(1000);
}

void Oberflaeche::ziehe(QQuickItem *item, QPointF von, QPointF bis, int schritte)
{
    const auto ort = [item](QPointF b) {
        return item->mapToScene(QPointF(b.x() * item->width(), b.y() * item->height())).toPoint();
    };
    QTest::mousePress(m_fenster.data(), Qt::LeftButton, Qt::NoModifier, ort(von));
    // With 8 steps from 0 to 1 across an item 80 wide, the moves land at 10, 20 and so on up to
    // 80. With 0 steps the loop is skipped, and so is the division.
    for (int i = 1; i <= schritte; ++i)
        QTest::mouseMove(m_fenster.data(), ort(von + (bis - von) * (double(i) / schritte)));
    QTest::mouseRelease(m_fenster.data(), Qt::LeftButton, Qt::NoModifier, ort(bis));
    QCoreApplication::processEvents();
}

bool Oberflaeche::tippe(const QString &feld, const QString &text)
{
    // The field itself, not its label of the same text.
    QQuickItem *item = nullptr;
    warteBis(
        [&] {
            for (QQuickItem *kandidat : alle(feld)) {
                if (istTextfeld(kandidat)) {
                    item = kandidat;
                    return true;
                }
            }
            return false;
        },
        5000);
    if (!item) {
        ADD_FAILURE() << "no field: " << feld.toStdString();
        return false;
    }
    return tippe(item, text);
}

bool Oberflaeche::tippe(QQuickItem *feld, const QString &text)
{
    // A person clicks into the field first: a field that a click does not focus takes no typing.
    if (!klicke(feld))
        return false;
    if (!feld->hasActiveFocus()) {
        const QPointF mitte = feld->mapToScene(QPointF(feld->width() / 2, feld->height() / 2));
        QQuickItem *fokus = m_fenster->activeFocusItem();
        ADD_FAILURE() << "a click at " << mitte.x() << "," << mitte.y() << " did not focus "
                      << Bedienung::zugaenglicherName(feld).toStdString() << "; the focus is on "
                      << (fokus ? fokus->metaObject()->className() : "nothing") << " "
                      << (fokus ? Bedienung::zugaenglicherName(fokus).toStdString() : std::string());
        return false;
    }
    schreibe(text);
    return true;
}

void Oberflaeche::schreibe(const QString &text)
{
    // Key by key with its text, umlauts included (QTest has no text typing for windows); between
    // two keys the window gets its turn, as it does between a person's keystrokes.
    for (const QChar c : text) {
        const Qt::Key taste = c.unicode() < 128 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode())
            : c == u' '                                                 ? Qt::Key_Space
                                                                        : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, m_fenster.data(), taste, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, m_fenster.data(), taste, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

bool Oberflaeche::istTextfeld(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void Oberflaeche::taste(int taste, Qt::KeyboardModifiers mod)
{
    QTest::keyClick(m_fenster.data(), Qt::Key(taste), mod);
    QCoreApplication::processEvents();
}

QStringList Oberflaeche::texte() const
{
    return m_fenster ? sichtbareTexte(m_fenster) : QStringList();
}

void bilderVorgeben(QList<QStringList> auswahlen)
{
    // Shared, so that copies of the callback use up one common list instead of each starting again
    // at the first answer.
    auto rest = std::make_shared<QList<QStringList>>(std::move(auswahlen));
    Navigation::instanz().setzeBildwahl([rest](bool) -> QCoro::Task<QStringList> {
        if (rest->isEmpty())
            co_return QStringList();
        co_return rest->takeFirst();
    });
}

} // namespace ostrel::test
