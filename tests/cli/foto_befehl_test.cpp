/*
 * Runs the foto command on pictures made by the tests and checks its summary line, its hint about
 * blurred photos, the JPEG it writes and its messages for unusable input. Each test writes its
 * input files into a folder of its own and passes their full paths to the tool. Failures must
 * leave stdout empty and put their text on stderr.
 */
#include "core/bild_beispiel.h"
#include "test_hilfe.h"

#include <QProcess>
#include <QRegularExpression>

namespace ostrel {
namespace {

struct Lauf {
    // Stays at -1 when the tool crashes, a value that none of the expected exit codes has.
    int ende = -1;
    QString aus;
    QString fehler;
};

// Runs the tool with the test's own folders (TestOrdner sets them in the environment).
Lauf ostrel(const QStringList &argumente)
{
    QProcess prozess;
    prozess.start(QStringLiteral(OSTREL_CLI), argumente);
    prozess.waitForFinished(120000);
    return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1,
            QString::fromUtf8(prozess.readAllStandardOutput()), QString::fromUtf8(prozess.readAllStandardError())};
}

QString schreibe(const test::TestOrdner &ordner, const QString &name, const QByteArray &inhalt)
{
    const QString pfad = ordner.wurzel() + u'/' + name;
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
    return pfad;
}

TEST(FotoBefehlTest, PrintsTheTextFormAndTheHintAndWritesTheJpeg)
{
    test::TestOrdner ordner;
    // Upright 300 × 400, stored sideways with tag 6; flat grey, so the check finds it unsharp.
    QImage flach(400, 300, QImage::Format_RGB32);
    flach.fill(qRgb(128, 128, 128));
    // Stored 400 wide and 300 high; tag 6 asks for a quarter turn, so both the summary and the
    // written JPEG must say 300 × 400.
    const QString eingabe = schreibe(ordner, QStringLiteral("typenschild.png"), beispiel::mitOrientierung(flach, "png", 6));
    const QString ausgabe = ordner.wurzel() + QStringLiteral("/aufbereitet.jpg");

    const Lauf lauf = ostrel({QStringLiteral("foto"), eingabe, QStringLiteral("-o"), ausgabe});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    const QStringList zeilen = lauf.aus.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 2) << lauf.aus.toStdString();
    // The size in KB is left open, as it depends on the encoder. The token counts in this test
    // both fit one token per 750 pixels: 300 * 400 / 750 is 160, and 640 * 480 / 750 is 409.6,
    // shown as 410.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^300x400, \\d+ KB, ~160 Bildtokens$")).match(zeilen[0]).hasMatch())
        << zeilen[0].toStdString();
    EXPECT_EQ(zeilen[1],
              QStringLiteral("Das Foto wirkt unscharf. Bitte näher herangehen, kurz warten bis scharfgestellt ist, "
                             "und erneut aufnehmen."));
    EXPECT_EQ(QImage(ausgabe, "JPEG").size(), QSize(300, 400));
    EXPECT_FALSE(QFile::exists(ausgabe + QStringLiteral(".tmp")));

    // A sharp photo has no second line; without -o nothing is written.
    QImage streifen(640, 480, QImage::Format_RGB32);
    // Neighbouring columns differ by 70 grey levels, so there is an edge at every pixel step,
    // where the flat picture has none.
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 480; ++y)
            streifen.setPixel(x, y, x % 2 ? qRgb(90, 90, 90) : qRgb(160, 160, 160));
    const Lauf scharf =
        ostrel({QStringLiteral("foto"), schreibe(ordner, QStringLiteral("scharf.png"), beispiel::kodiert(streifen, "png"))});
    EXPECT_EQ(scharf.ende, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^640x480, \\d+ KB, ~410 Bildtokens\\n$")).match(scharf.aus).hasMatch())
        << scharf.aus.toStdString();
}

TEST(FotoBefehlTest, FailuresGoToStderrWithTheirExitCode)
{
    test::TestOrdner ordner;
    // The name claims a JPEG but the content is text, so the content has to decide.
    const QString text = schreibe(ordner, QStringLiteral("kein_bild.jpg"), "Das ist kein Foto.\n");
    const QString fehlt = ordner.wurzel() + QStringLiteral("/fehlt.jpg");
    struct Fall {
        const char *name;
        QStringList argumente;
        int ende;
        QString meldung; // the start of stderr
    };
    // Input that cannot be used ends with 1, a wrong call with 2.
    const Fall faelle[] = {
        {"Text mit .jpg-Namen",
         {QStringLiteral("foto"), text},
         1,
         QStringLiteral("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?\n")},
        {"fehlende Datei", {QStringLiteral("foto"), fehlt}, 1, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(fehlt)},
        {"Ordner statt Datei",
         {QStringLiteral("foto"), ordner.wurzel()},
         1,
         QStringLiteral("„%1“ ist keine Datei.").arg(ordner.wurzel())},
        {"ohne Datei", {QStringLiteral("foto")}, 2, QStringLiteral("Bitte genau eine Bilddatei angeben.")},
        {"zwei Dateien", {QStringLiteral("foto"), text, text}, 2, QStringLiteral("Bitte genau eine Bilddatei angeben.")},
        {"unbekannte Angabe",
         {QStringLiteral("foto"), QStringLiteral("--gross"), text},
         2,
         QStringLiteral("Unbekannte Angabe: ")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const Lauf lauf = ostrel(f.argumente);
        EXPECT_EQ(lauf.ende, f.ende);
        EXPECT_TRUE(lauf.aus.isEmpty()) << lauf.aus.toStdString();
        // Compares the beginning alone, so a message may go on after it, as with the name of the
        // unknown option.
        EXPECT_TRUE(lauf.fehler.startsWith(f.meldung)) << lauf.fehler.toStdString();
    }
}

} // namespace
} // namespace ostrel
