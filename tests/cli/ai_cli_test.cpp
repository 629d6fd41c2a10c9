// The commands that talk to the AI service, run as the real tool against the stand-in in this
// process (its event loop turns while the tool runs).
#include "ai_cli_hilfe.h"
#include "test_hilfe.h"

#include "util/json.h"

#include <QDate>

namespace ostrel {
namespace {

using fake::AiServer;

const QByteArray &gueltig = test::kiTestSchluessel;

class KiCliTest : public test::KiCliTestBasis {};

TEST_F(KiCliTest, DiktatZeigtVorschlaegeUndWendetSieAn)
{
    const QString id = neu("protokoll");
    Json antwort = AiServer::beispielDiktat();
    antwort["felder"][0]["wert"] = " Bäckerei\tSchulz\nFiliale 2 ";
    antwort["hinweis"] = "Hausnummer unklar";
    server.folge(AiServer::nachricht(antwort));

    test::Lauf a =
        test::ostrelLauf({QStringLiteral("diktat"), QStringLiteral("--protokoll"), id, QStringLiteral("Bäckerei Schulz …")});
    EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
    const QStringList vorschlaege{
        QStringLiteral("eintragen\tbetreiber_name\tBetreiber\t\tBäckerei\\tSchulz\\nFiliale 2\t1"),
        QStringLiteral("eintragen\ttor_hersteller\tHersteller (Tor)\t\tHörmann\t1"),
        QStringLiteral("eintragen\tkraftmessung_n\tKraftmessung\t\t380\t1"),
        QStringLiteral("haken\tf1_1\t1.1 Sichtkontrolle\t\terledigt\t1"),
        QStringLiteral("zusatz\tzusatz\tFedern\t\t2022 getauscht\t1"),
    };
    EXPECT_EQ(a.zeilen(), QStringList{QStringLiteral("Hinweis: Hausnummer unklar")} + vorschlaege);
    EXPECT_EQ(server.anfragen().last().json()["model"], "claude-sonnet-5");
    // Without --anwenden the document stays as it was.
    EXPECT_EQ(Json::parse(test::ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json")})
                              .zeilen()
                              .join(u'\n')
                              .toStdString())[0]["betreiber"],
              "");

    server.folge(AiServer::nachricht(antwort));
    a = test::ostrelLauf(
        {QStringLiteral("diktat"), QStringLiteral("--anwenden"), QStringLiteral("--protokoll"), id, QStringLiteral("Text")});
    EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
    EXPECT_EQ(a.zeilen().value(a.zeilen().size() - 1), QStringLiteral("5 Angaben übernommen."));
    const Json liste =
        Json::parse(test::ostrelLauf({QStringLiteral("liste"), QStringLiteral("--json")}).zeilen().join(u'\n').toStdString());
    EXPECT_EQ(liste[0]["betreiber"], "Bäckerei\tSchulz\nFiliale 2");

    // The same again: nothing new, and the service's note is the sentence.
    server.folge(AiServer::nachricht(antwort));
    a = test::ostrelLauf({QStringLiteral("diktat"), QStringLiteral("--protokoll"), id, QStringLiteral("Text")});
    EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
    EXPECT_EQ(a.zeilen(), QStringList{QStringLiteral("Nichts Neues gefunden. Hausnummer unklar")});

    // Every answered dictation was booked through the start-up's hook.
    a = test::ostrelLauf({QStringLiteral("kosten")});
    EXPECT_EQ(a.zeilen().value(0), QStringLiteral("Auswertungen: 3"));
}

TEST_F(KiCliTest, DiktatExitCodes)
{
    const QString protokoll = neu("protokoll");
    const QString pruefbuch = neu("pruefbuch");
    struct Fall {
        QStringList argumente;
        int ende;
    };
    const Fall faelle[] = {
        {{QStringLiteral("--protokoll"), protokoll, QStringLiteral("  ")}, 2},
        {{QStringLiteral("--protokoll"), protokoll}, 2},
        {{QStringLiteral("Text")}, 2},
        {{QStringLiteral("--protokoll"), protokoll, QStringLiteral("--pruefbuch"), pruefbuch, QStringLiteral("Text")}, 2},
        {{QStringLiteral("--protokoll"), QStringLiteral("../x"), QStringLiteral("Text")}, 2},
        {{QStringLiteral("--protokoll"), QStringLiteral("unbekannt"), QStringLiteral("Text")}, 3},
        {{QStringLiteral("--pruefbuch"), protokoll, QStringLiteral("Text")}, 3},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.argumente.join(u' ').toStdString());
        const test::Lauf a = test::ostrelLauf(QStringList{QStringLiteral("diktat")} + f.argumente);
        EXPECT_EQ(a.ende, f.ende);
        EXPECT_TRUE(a.zeilen().isEmpty());
        EXPECT_FALSE(a.fehler.isEmpty());
    }
    EXPECT_TRUE(server.anfragen().isEmpty());

    // A failure of the service: its sentence on stderr, exit 1.
    server.folge(AiServer::fehler(403, "permission_error", "nein"));
    test::Lauf a = test::ostrelLauf({QStringLiteral("diktat"), QStringLiteral("--pruefbuch"), pruefbuch, QStringLiteral("Text")});
    EXPECT_EQ(a.ende, 1);
    EXPECT_TRUE(a.zeilen().isEmpty());
    EXPECT_EQ(a.fehler.trimmed(), QStringLiteral("Der API-Schlüssel hat keine Berechtigung für dieses Modell."));

    umgebung.setze("OSTREL_AI_KEY", "");
    a = test::ostrelLauf({QStringLiteral("diktat"), QStringLiteral("--pruefbuch"), pruefbuch, QStringLiteral("Text")});
    EXPECT_EQ(a.ende, 1);
    EXPECT_TRUE(a.fehler.startsWith(QStringLiteral("Kein API-Schlüssel hinterlegt.")));
}

TEST_F(KiCliTest, ZugangTestenUndSetzen)
{
    test::Lauf a = test::ostrelLauf({QStringLiteral("zugang"), QStringLiteral("testen"), QString::fromLatin1(gueltig)});
    EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
    EXPECT_EQ(a.zeilen(), QStringList{QStringLiteral("Der Schlüssel funktioniert.")});

    a = test::ostrelLauf({QStringLiteral("zugang"), QStringLiteral("testen"), QStringLiteral("sk-ant-widerrufen")});
    EXPECT_EQ(a.ende, 1);
    EXPECT_EQ(a.fehler.trimmed(), QStringLiteral("Der Schlüssel ist ungültig oder wurde widerrufen."));

    // A key that fails its test is never stored.
    a = test::ostrelLauf({QStringLiteral("zugang"), QStringLiteral("setzen"), QStringLiteral("sk-ant-widerrufen")});
    EXPECT_EQ(a.ende, 1);
    EXPECT_FALSE(QFileInfo::exists(ordner.appDaten() + QStringLiteral("/api_schluessel.json")));

    a = test::ostrelLauf({QStringLiteral("zugang"), QStringLiteral("setzen"), QString::fromLatin1(gueltig),
                          QStringLiteral("--gueltig-bis"), QStringLiteral("2099-12-31")});
    EXPECT_EQ(a.ende, 0) << a.fehler.toStdString();
    EXPECT_EQ(a.zeilen(), QStringList{QStringLiteral("Neuer Schlüssel ist aktiv.")});
    a = test::ostrelLauf({QStringLiteral("zugang")});
    EXPECT_TRUE(a.zeilen().value(0).startsWith(QStringLiteral("Aktiv: eigener Schlüssel sk-ant-…ssel.")));
    EXPECT_TRUE(a.zeilen().value(0).contains(QStringLiteral("(bis 31.12.2099)")));

    for (const QStringList &falsch :
         {QStringList{QStringLiteral("testen")},
          QStringList{QStringLiteral("setzen"), QStringLiteral("sk-ant-x"), QStringLiteral("--gueltig-bis"),
                      QStringLiteral("31.12.2099")},
          QStringList{QStringLiteral("setzen"), QStringLiteral("sk-ant-x"), QStringLiteral("sk-ant-y")}}) {
        SCOPED_TRACE(falsch.join(u' ').toStdString());
        EXPECT_EQ(test::ostrelLauf(QStringList{QStringLiteral("zugang")} + falsch).ende, 2);
    }
    EXPECT_EQ(server.anfragen().size(), 4);
}

} // namespace
} // namespace ostrel
