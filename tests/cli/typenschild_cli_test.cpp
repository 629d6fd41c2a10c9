// ostrel typenschild, run as the real tool against the AI stand-in in this process.
#include "ai_cli_hilfe.h"
#include "core/bild_beispiel.h"
#include "test_hilfe.h"

#include "ai/image_prep.h"
#include "data/dokument_liste.h"
#include "data/foto_repository.h"
#include "util/atomare_datei.h"
#include "util/json.h"

#include <QDir>
#include <QImage>

#include <algorithm>

#include <variant>

namespace ostrel {
namespace {

using fake::AiServer;

// Adds a readable photo and two views of the stored state to the base fixture. A test creates a
// document with neu(), runs the tool, then reads the document back and looks at where its photo
// ended up: still open or already evaluated.
class TypenschildCliTest : public test::KiCliTestBasis {
protected:
    TypenschildCliTest()
    {
        // A sharp checkerboard: a photo the quality check has nothing to say about.
        QImage bild(800, 600, QImage::Format_RGB32);
        // Squares of 8 pixels: at (0, 0) the sum is 0 and the pixel black, at (8, 0) it is 1 and
        // white, at (8, 8) it is 2 and black again.
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xffffffu : 0xff000000u);
        // Lies directly in the test folder, outside "fotos", so that the existence of "fotos"
        // shows whether the tool stored anything.
        foto = ordner.wurzel() + QStringLiteral("/schild.jpg");
        schreibeAtomar(foto, beispiel::kodiert(bild, "jpg", 95));
    }

    // A missing document is recorded as a failure, but the test goes on with an empty report. A
    // caller that then asks for a Pruefbuch gets an exception from std::get.
    static std::variant<Pruefprotokoll, Pruefbuch> gespeichert(const QString &id)
    {
        auto dokument = synchron(DokumentListe::finden(id));
        EXPECT_TRUE(dokument.has_value());
        return dokument.value_or(Pruefprotokoll{});
    }

    static QStringList offene(const QString &id) { return synchron(FotoRepository().offene(id)); }
    // Reads the folder itself instead of asking the repository; a folder that does not exist
    // counts as empty.
    QStringList ausgewertete(const QString &id) const
    {
        return QDir(ordner.pfad(QStringLiteral("fotos/") + id + QStringLiteral("/ausgewertet"))).entryList(QDir::Files);
    }

    // Path of the photo handed to the tool. A test may overwrite the file before its run.
    QString foto;
};

TEST_F(TypenschildCliTest, NurFotoGibtDieAuswertungAlsJsonAus)
{
    const test::Lauf a =
        test::ostrelLauf({QStringLiteral("typenschild"), foto, QStringLiteral("--modell"), QStringLiteral("claude-opus-5")});
    ASSERT_EQ(a.ende, 0) << a.fehler.toStdString();
    const QString aus = a.zeilen().join(u'\n');
    const Json json = Json::parse(aus.toStdString());
    // Exactly the JSON form, indented by two spaces, in its own key order.
    EXPECT_EQ(QString::fromStdString(json.dump(2)), aus);
    std::vector<std::string> schluessel;
    for (const auto &[k, v] : json.items())
        schluessel.push_back(k);
    // Guards the iterator range below, which would run past the end with fewer than five keys.
    ASSERT_GE(schluessel.size(), 5u);
    EXPECT_EQ(std::vector(schluessel.begin(), schluessel.begin() + 5),
              (std::vector<std::string>{"schild_typ", "felder", "nicht_zugeordnet", "bildqualitaet", "model"}));
    EXPECT_EQ(json["felder"]["hersteller"]["wert"], "Hörmann KG Verkaufsgesellschaft");
    // Must hold before first() is called, and shows that one run costs one request.
    ASSERT_EQ(server.anfragen().size(), 1);
    EXPECT_EQ(server.anfragen().first().json()["model"], "claude-opus-5");
    // Nothing is stored without a document.
    EXPECT_FALSE(QDir(ordner.pfad(QStringLiteral("fotos"))).exists());
}

TEST_F(TypenschildCliTest, UebernimmtInProtokollUndPruefbuch)
{
    // One row for each kind of document: bericht is the expected message of the first run, nochmal
    // that of the second run with the same photo.
    struct Fall {
        const char *formular;
        const char *option;
        QString bericht;
        QString nochmal;
    };
    const QString namen = QStringLiteral("Hersteller, Auftrags-Nr. Tor, Tor-Nr., Tortyp, Breite, Höhe, Gewicht");
    // Both kinds take over the same seven fields but word it differently: the Prüfbuch messages
    // carry the count and a line break, the Protokoll messages do not.
    const Fall faelle[] = {
        {"protokoll", "--protokoll", QStringLiteral("Ins Protokoll: ") + namen, QStringLiteral("Nicht übernommen: ") + namen},
        {"pruefbuch", "--pruefbuch", QStringLiteral("Ins Prüfbuch geschrieben (7):\n") + namen,
         QStringLiteral("Nicht übernommen (7):\n") + namen
             + QStringLiteral(", entweder nicht bestätigt oder im Prüfbuch bereits ausgefüllt.")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.formular);
        const QString id = neu(f.formular);
        const test::Lauf a = test::ostrelLauf({QStringLiteral("typenschild"), QString::fromLatin1(f.option), id, foto});
        ASSERT_EQ(a.ende, 0) << a.fehler.toStdString();
        EXPECT_EQ(Json::parse(a.zeilen().join(u'\n').toStdString())["schild_typ"], "tor");
        // The report goes to the error stream, which keeps standard output parseable as JSON.
        EXPECT_EQ(a.fehler.trimmed(), f.bericht);
        // After a successful evaluation the photo has left the open ones and lies among the
        // evaluated.
        EXPECT_TRUE(offene(id).isEmpty());
        EXPECT_EQ(ausgewertete(id).size(), 1);

        // Once more: every field is filled now, so nothing is taken over.
        const test::Lauf nochmal = test::ostrelLauf({QStringLiteral("typenschild"), QString::fromLatin1(f.option), id, foto});
        ASSERT_EQ(nochmal.ende, 0) << nochmal.fehler.toStdString();
        EXPECT_EQ(nochmal.fehler.trimmed(), f.nochmal);
        // The second run files its photo as well, although it changed no field, so the count goes
        // from 1 to 2.
        EXPECT_EQ(ausgewertete(id).size(), 2);

        const auto dokument = gespeichert(id);
        // The stored type selects the branch, since the two kinds keep the manufacturer in
        // different places.
        if (const auto *protokoll = std::get_if<Pruefprotokoll>(&dokument)) {
            EXPECT_EQ(protokoll->hersteller, QStringLiteral("Hörmann KG Verkaufsgesellschaft"));
            // The uncertain weight was taken over (series rules) and is left to be checked.
            EXPECT_FALSE(protokoll->zuPruefen.isEmpty());
        } else {
            const auto &pruefbuch = std::get<Pruefbuch>(dokument);
            EXPECT_EQ(pruefbuch.anlage.hersteller, QStringLiteral("Hörmann KG Verkaufsgesellschaft"));
            const auto &zusatz = pruefbuch.anlage.stammdatenZusatz;
            // Prüfzeichen is expected as a pair of name and value in the additional master data.
            // It is searched for rather than indexed, so its position does not matter.
            EXPECT_TRUE(std::any_of(zusatz.begin(), zusatz.end(), [](const auto &e) {
                return e.first == QStringLiteral("Prüfzeichen") && e.second == QStringLiteral("CE 0123");
            }));
            EXPECT_FALSE(pruefbuch.zuPruefen.isEmpty());
        }
    }
}

TEST_F(TypenschildCliTest, ZweifelhaftesFotoHinterlaesstSeinenHinweis)
{
    // A flat grey picture: nothing sharp to read.
    QImage grau(800, 600, QImage::Format_RGB32);
    grau.fill(0xff808080u);
    // The expected hint comes from running the same preparation here on the same picture, so the
    // test follows the wording of the quality check instead of repeating it.
    const QString hinweis =
        ImagePrep::aufbereitenBlockierend(beispiel::kodiert(grau, "jpg", 95)).qualityHint().value_or(QString());
    // Without a hint the comparison below would have nothing to look for.
    ASSERT_FALSE(hinweis.isEmpty());
    // Replaces the sharp photo from the constructor under the same path.
    schreibeAtomar(foto, beispiel::kodiert(grau, "jpg", 95));

    const QString id = neu("pruefbuch");
    const test::Lauf a = test::ostrelLauf({QStringLiteral("typenschild"), foto, QStringLiteral("--pruefbuch"), id});
    ASSERT_EQ(a.ende, 0) << a.fehler.toStdString();
    const QStringList zuPruefen = std::get<Pruefbuch>(gespeichert(id)).zuPruefen;
    // value(0) gives an empty string for an empty list, so a missing hint fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(zuPruefen.value(0), QStringLiteral("Foto: %1 Werte besonders genau prüfen.").arg(hinweis));
    // The photo's hint comes first and does not displace the others from the evaluation.
    EXPECT_GT(zuPruefen.size(), 1);
}

TEST_F(TypenschildCliTest, FehlschlagHinterlaesstHinweisUndOffenesFoto)
{
    const QString dienst = QStringLiteral("Der API-Schlüssel hat keine Berechtigung für dieses Modell.");
    // The default message of the exception is the expected text, so the wording is kept in one
    // place.
    const QString bild = ImagePrepException().message();
    const QString kaputt = ordner.wurzel() + QStringLiteral("/kaputt.jpg");
    schreibeAtomar(kaputt, "kein Bild");
    struct Fall {
        const char *formular;
        QString datei;
        bool dienstFehler;
        QString text;
        QString wo;
    };
    // The first row has a good photo and a refusing service, the second a file that is no image
    // and a service that is never asked.
    const Fall faelle[] = {
        {"pruefbuch", foto, true, dienst, QStringLiteral("im Prüfbuch")},
        {"protokoll", kaputt, false, bild, QStringLiteral("im Protokoll")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.formular);
        // The refusal is queued only for the row that reaches the server; queued for the other, it
        // would stay unused.
        if (f.dienstFehler)
            server.folge(AiServer::fehler(403, "permission_error", "nein"));
        const QString id = neu(f.formular);
        const test::Lauf a = test::ostrelLauf(
            {QStringLiteral("typenschild"), f.datei, QStringLiteral("--") + QString::fromLatin1(f.formular), id});
        EXPECT_EQ(a.ende, 1);
        // A failed run prints no JSON, not even a partial one.
        EXPECT_TRUE(a.zeilen().isEmpty());
        EXPECT_EQ(a.fehler.trimmed(), f.text);
        const auto dokument = gespeichert(id);
        // Works on either kind because both have a zuPruefen list.
        const QStringList zuPruefen = std::visit([](const auto &d) { return d.zuPruefen; }, dokument);
        // The failure's sentence inside the brackets, without its own full stop.
        const QString grund = f.text.endsWith(u'.') ? f.text.chopped(1) : f.text;
        // Compares the whole list: the hint must be there once and be the only entry.
        EXPECT_EQ(zuPruefen,
                  QStringList{
                      QStringLiteral("Typenschild noch nicht ausgewertet (%1). Das Foto liegt %2 unter „Noch nicht ausgewertet“.")
                          .arg(grund, f.wo)});
        // The photo stays with the document as open, even the unreadable one.
        EXPECT_EQ(offene(id).size(), 1);
        EXPECT_TRUE(ausgewertete(id).isEmpty());
    }

    // Without a document an unreadable photo is only reported.
    const test::Lauf a = test::ostrelLauf({QStringLiteral("typenschild"), kaputt});
    EXPECT_EQ(a.ende, 1);
    EXPECT_EQ(a.fehler.trimmed(), bild);
    // Of the three runs only the one with the good photo sent a request; the broken file failed
    // before that, with and without a document.
    EXPECT_EQ(server.anfragen().size(), 1);
}

TEST_F(TypenschildCliTest, ExitCodes)
{
    // Both documents exist, so the row naming both fails because of the combination and not
    // because of an unknown identifier.
    const QString protokoll = neu("protokoll");
    const QString pruefbuch = neu("pruefbuch");
    struct Fall {
        QStringList argumente;
        int ende;
    };
    // Wrong usage ends with 2, a document that cannot be used with 3, a missing photo with 1. An
    // identifier of the other kind counts as not found here and gives 3, while the pdf command
    // answers a wrong kind with 2.
    const Fall faelle[] = {
        {{}, 2},
        {{foto, foto}, 2},
        {{foto, QStringLiteral("--protokoll"), protokoll, QStringLiteral("--pruefbuch"), pruefbuch}, 2},
        {{foto, QStringLiteral("--protokoll"), QStringLiteral("../x")}, 2},
        {{foto, QStringLiteral("--modell"), QStringLiteral(" ")}, 2},
        {{foto, QStringLiteral("--protokoll"), QStringLiteral("unbekannt")}, 3},
        {{foto, QStringLiteral("--pruefbuch"), protokoll}, 3},
        {{ordner.wurzel() + QStringLiteral("/fehlt.jpg")}, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.argumente.join(u' ').toStdString());
        const test::Lauf a = test::ostrelLauf(QStringList{QStringLiteral("typenschild")} + f.argumente);
        EXPECT_EQ(a.ende, f.ende);
        EXPECT_TRUE(a.zeilen().isEmpty());
        EXPECT_FALSE(a.fehler.isEmpty());
    }
    // Holds after all rows together: each one was turned down before a request was sent or a photo
    // stored.
    EXPECT_TRUE(server.anfragen().isEmpty());
    EXPECT_FALSE(QDir(ordner.pfad(QStringLiteral("fotos"))).exists());
}

} // namespace
} // namespace ostrel
