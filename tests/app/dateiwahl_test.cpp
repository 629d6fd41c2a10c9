// The program's file dialogs, driven as a person does: a path typed into the file-name field,
// Enter, Escape. The window tests never see these dialogs (they hand over files through
// Navigation's seam); here the dialog itself is under test.
#include "oberflaeche_hilfe.h"

#include "fenster/dateiwahl.h"
#include "fenster/navigation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

class DateiwahlTest : public ::testing::Test {
protected:
    QString bild(const QString &ordnerName, const QString &name) const
    {
        const QString ordnerPfad = ordner.wurzel() + u'/' + ordnerName;
        EXPECT_TRUE(QDir().mkpath(ordnerPfad));
        QImage b(40, 30, QImage::Format_RGB32);
        b.fill(Qt::gray);
        const QString pfad = ordnerPfad + u'/' + name;
        EXPECT_TRUE(b.save(pfad, "JPEG"));
        return pfad;
    }

    // The dialog's file-name field, focused as after a click into it.
    static QLineEdit *namensfeld(QFileDialog *dialog)
    {
        for (QLineEdit *feld : dialog->findChildren<QLineEdit *>()) {
            if (feld->objectName() == QLatin1String("fileNameEdit") && feld->isVisible()) {
                feld->setFocus(Qt::MouseFocusReason);
                return feld;
            }
        }
        return nullptr;
    }

    TestOrdner ordner;
};

TEST_F(DateiwahlTest, GetippterNameImGemerktenOrdnerWirdGewaehlt)
{
    const QString foto = bild(q("Kamera"), q("schild 1.jpg"));
    bild(q("Kamera"), q("schild2.jpg"));

    // Remembered from an earlier run.
    Dateiwahl::ordnerMerken(Dateiwahl::Zweck::bilder, ordner.wurzel() + q("/Kamera"));

    std::optional<QStringList> gewaehlt;
    QPointer<QFileDialog> dialog = Dateiwahl::bilderWaehlen(true, [&](const QStringList &pfade) { gewaehlt = pfade; });
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), q("Fotos wählen"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    // A size that shows a folder at a glance, within the screen.
    const QSize frei = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_GE(dialog->width(), std::min(1000, frei.width() * 9 / 10) - 1);
    EXPECT_GE(dialog->height(), std::min(680, frei.height() * 9 / 10) - 1);

    QLineEdit *feld = namensfeld(dialog);
    ASSERT_TRUE(feld) << "no file-name field";
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), ordner.wurzel() + q("/Kamera"));
    QTest::keyClicks(feld, QFileInfo(foto).fileName());
    const std::string getippt = feld->text().toStdString();
    QPushButton *oeffnen = nullptr;
    for (QPushButton *knopf : dialog->findChildren<QPushButton *>())
        oeffnen = knopf->text().remove(u'&') == q("Öffnen") ? knopf : oeffnen;
    ASSERT_TRUE(oeffnen);
    QTest::mouseClick(oeffnen, Qt::LeftButton);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return gewaehlt.has_value(); })) << getippt;
    EXPECT_EQ(*gewaehlt, QStringList{foto});
    EXPECT_TRUE(Oberflaeche::warteBis([&] { return dialog.isNull(); }));

    // The folder lies in the application-support folder, for the next dialog and the next run.
    EXPECT_TRUE(QFile::exists(ordner.appDaten() + q("/dateiwahl.json")));
    EXPECT_EQ(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::bilder), ordner.wurzel() + q("/Kamera"));
    EXPECT_FALSE(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::pdf).has_value());

    gewaehlt.reset();
    dialog = Dateiwahl::bilderWaehlen(false, [&](const QStringList &pfade) { gewaehlt = pfade; });
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), q("Bild wählen"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), ordner.wurzel() + q("/Kamera"));

    // Escape cancels: nothing chosen, the remembered folder stays.
    QTest::keyClick(namensfeld(dialog), Qt::Key_Escape);
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return gewaehlt.has_value(); }));
    EXPECT_TRUE(gewaehlt->isEmpty());
    EXPECT_EQ(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::bilder), ordner.wurzel() + q("/Kamera"));
}

TEST_F(DateiwahlTest, EinVerschwundenerOrdnerWirdNichtGemerkt)
{
    Dateiwahl::ordnerMerken(Dateiwahl::Zweck::pdf, ordner.wurzel() + q("/Kunden"));
    EXPECT_FALSE(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::pdf).has_value());
    ASSERT_TRUE(QDir().mkpath(ordner.wurzel() + q("/Kunden")));
    EXPECT_EQ(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::pdf), ordner.wurzel() + q("/Kunden"));
    // A damaged file is no folder.
    QFile datei(ordner.appDaten() + q("/dateiwahl.json"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("{\"pdf\":");
    datei.close();
    EXPECT_FALSE(Dateiwahl::letzterOrdner(Dateiwahl::Zweck::pdf).has_value());
}

// Navigation asks the platform's dialog when no test hands over files, and the window counts as
// busy while it is open; closing the window cancels it.
TEST_F(DateiwahlTest, NavigationOeffnetDenDialogUndDasFensterWartet)
{
    Oberflaeche ui;
    Navigation::instanz().setzeBildwahl({});
    std::optional<QStringList> gewaehlt;
    QObject kontext;
    QCoro::connect(Navigation::instanz().bilderWaehlen(true), &kontext, [&](QStringList pfade) { gewaehlt = pfade; });
    ASSERT_TRUE(Oberflaeche::warteBis([] { return Navigation::instanz().dateiwahlOffen(); }));
    EXPECT_FALSE(ui.fenster()->property("bereit").toBool());
    Navigation::instanz().allesBeantworten();
    ASSERT_TRUE(Oberflaeche::warteBis([&] { return gewaehlt.has_value(); }));
    EXPECT_TRUE(gewaehlt->isEmpty());
    EXPECT_TRUE(Oberflaeche::warteBis([] { return !Navigation::instanz().dateiwahlOffen(); }));
    bilderVorgeben({});
}

} // namespace
} // namespace ostrel::test
