#include "ai_test_hilfe.h"
#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "ai/ai_config.h"
#include "data/schluessel_repository.h"
#include "platform/ordner.h"
#include "util/atomare_datei.h"
#include "util/json.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

const QString eintrag = QStringLiteral("api_schluessel");

// A credential store that answers at once, answers later, fails, or never answers.
class FalscherBund final : public Schluesselbund {
public:
    enum Verhalten { sofort, spaeter, scheitert, schweigt };
    explicit FalscherBund(Verhalten v) : verhalten(v) {}

    Verhalten verhalten;
    std::map<QString, QString> eintraege;
    int auftraege = 0;

protected:
    void starteLesen(const QString &name, Rueckruf fertig) override
    {
        const auto it = eintraege.find(name);
        antworte(std::move(fertig),
                 it == eintraege.end() ? BundAntwort{BundAntwort::keinEintrag} : BundAntwort{BundAntwort::erledigt, it->second});
    }
    void starteSchreiben(const QString &name, const QString &geheimnis, Rueckruf fertig) override
    {
        if (antwortet())
            eintraege[name] = geheimnis;
        antworte(std::move(fertig), {BundAntwort::erledigt});
    }
    void starteLoeschen(const QString &name, Rueckruf fertig) override
    {
        if (antwortet())
            eintraege.erase(name);
        antworte(std::move(fertig), {BundAntwort::erledigt});
    }

private:
    bool antwortet() const { return verhalten == sofort || verhalten == spaeter; }

    void antworte(Rueckruf fertig, BundAntwort antwort)
    {
        ++auftraege;
        switch (verhalten) {
        case sofort: fertig(antwort); break;
        case spaeter: QTimer::singleShot(1, [fertig, antwort] { fertig(antwort); }); break;
        case scheitert: QTimer::singleShot(1, [fertig] { fertig({BundAntwort::nichtErreichbar}); }); break;
        case schweigt: m_liegen.push_back(std::move(fertig)); break;
        }
    }

    std::vector<Rueckruf> m_liegen;
};

const char *name(FalscherBund::Verhalten v)
{
    static const char *namen[] = {"antwortet sofort", "antwortet später", "scheitert", "schweigt"};
    return namen[v];
}

bool nurFuerBesitzer(const QString &pfad)
{
    const QFile::Permissions p = QFile::permissions(pfad);
    constexpr QFile::Permissions andere =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner) && !(p & andere);
}

QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void lege(const QString &pfad, const QByteArray &inhalt,
          QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(pfad, rechte));
}

// The credential store is only used where OSTREL_APPDATEN is not set: the application-support
// folder then comes from XDG_DATA_HOME, pointed into the test's own folder.
class SchluesselbundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        umgebung.entferne("OSTREL_APPDATEN");
        umgebung.setze("XDG_DATA_HOME", QFile::encodeName(ordner.wurzel() + QStringLiteral("/xdg")));
        umgebung.setze("OSTREL_ZEITFAKTOR", "0.02"); // the 5 s limit becomes 100 ms
        ASSERT_FALSE(Ordner::appDatenUeberschrieben());
        ASSERT_TRUE(Ordner::appDaten().startsWith(ordner.wurzel())) << Ordner::appDaten().toStdString();
    }

    test::TestOrdner ordner;
    test::OhneEigenenSchluessel ohne;
    test::Umgebung umgebung;
    const QString schluessel = QStringLiteral("sk-ant-api03-GEHEIM-0123456789-wxyz");
    const Zeitpunkt bis = Zeitpunkt::lokal(2027, 3, 31);
};

TEST_F(SchluesselbundTest, SchluesselGehtInDenBundUndNurWoKeinerAntwortetInDieDatei)
{
    for (const auto verhalten : {FalscherBund::sofort, FalscherBund::spaeter, FalscherBund::scheitert, FalscherBund::schweigt}) {
        SCOPED_TRACE(name(verhalten));
        SchluesselRepository::vergessen();
        const bool imBund = verhalten == FalscherBund::sofort || verhalten == FalscherBund::spaeter;
        auto bund = std::make_shared<FalscherBund>(verhalten);
        SchluesselRepository repo(bund);

        synchron(repo.speichern(QStringLiteral("  ") + schluessel + QStringLiteral(" \n"), bis));
        EXPECT_EQ(SchluesselRepository::aktuell().schluessel, schluessel);
        EXPECT_EQ(SchluesselRepository::aktuell().gueltigBis, bis);

        const QString datei = SchluesselRepository::datei();
        const Json json = json::parse(lies(datei));
        EXPECT_EQ(json.value("gueltig_bis", Json()), "2027-03-31T00:00:00.000");
        EXPECT_TRUE(nurFuerBesitzer(datei));
        EXPECT_FALSE(QFileInfo::exists(datei + QStringLiteral(".tmp")));
        if (imBund) {
            EXPECT_EQ(bund->eintraege[eintrag], schluessel);
            EXPECT_FALSE(lies(datei).contains("GEHEIM"));
            EXPECT_EQ(json.value("im_schluesselbund", Json()), true);
        } else {
            EXPECT_TRUE(bund->eintraege.empty());
            EXPECT_EQ(json.value("schluessel", Json()), schluessel.toStdString());
        }

        // The next start finds the key where it was put; a key in the file needs no store.
        SchluesselRepository::vergessen();
        const int vorher = bund->auftraege;
        synchron(repo.laden());
        EXPECT_EQ(SchluesselRepository::aktuell().schluessel, schluessel);
        EXPECT_EQ(SchluesselRepository::aktuell().gueltigBis, bis);
        EXPECT_EQ(bund->auftraege - vorher, imBund ? 1 : 0);
    }
}

TEST_F(SchluesselbundTest, OhneAntwortDesBundesBeimStartKeinEigenerSchluesselUndDieDateiBleibt)
{
    auto bund = std::make_shared<FalscherBund>(FalscherBund::sofort);
    SchluesselRepository repo(bund);
    synchron(repo.speichern(schluessel, bis));
    const QByteArray datei = lies(SchluesselRepository::datei());

    for (const auto verhalten : {FalscherBund::scheitert, FalscherBund::schweigt, FalscherBund::sofort}) {
        SCOPED_TRACE(name(verhalten));
        bund->verhalten = verhalten;
        if (verhalten == FalscherBund::sofort)
            bund->eintraege.clear(); // removed from the store by someone else
        SchluesselRepository::vergessen();
        synchron(repo.laden());
        EXPECT_FALSE(SchluesselRepository::aktuell().schluessel);
        EXPECT_FALSE(AiConfig::nutztEigenenSchluessel());
        EXPECT_EQ(lies(SchluesselRepository::datei()), datei);
    }
}

TEST_F(SchluesselbundTest, EntfernenLoeschtDateiTemporaereDateiUndEintrag)
{
    auto bund = std::make_shared<FalscherBund>(FalscherBund::spaeter);
    SchluesselRepository repo(bund);
    synchron(repo.speichern(schluessel, bis));
    const QString datei = SchluesselRepository::datei();
    lege(datei + QStringLiteral(".tmp"), schluessel.toUtf8()); // left by a write cut short

    synchron(repo.entfernen());
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_FALSE(QFileInfo::exists(datei + QStringLiteral(".tmp")));
    EXPECT_TRUE(bund->eintraege.empty());
    EXPECT_FALSE(SchluesselRepository::aktuell().schluessel);
    EXPECT_FALSE(SchluesselRepository::aktuell().gueltigBis);

    // A key that lay in the file never wakes the store (a locked keyring would ask for its password).
    bund->verhalten = FalscherBund::scheitert;
    synchron(repo.speichern(schluessel, std::nullopt));
    const int vorher = bund->auftraege;
    synchron(repo.entfernen());
    EXPECT_EQ(bund->auftraege, vorher);
    EXPECT_FALSE(QFileInfo::exists(datei));
}

TEST_F(SchluesselbundTest, OhneDBusSitzungLandetDerSchluesselInDerGeschuetztenDatei)
{
    // No session bus: the real store fails, as on a server or in a container.
    umgebung.setze("DBUS_SESSION_BUS_ADDRESS",
                   QFile::encodeName(QStringLiteral("unix:path=") + ordner.wurzel() + QStringLiteral("/kein_bus")));
    SchluesselRepository repo;
    synchron(repo.speichern(schluessel, std::nullopt));
    const QString datei = SchluesselRepository::datei();
    EXPECT_EQ(json::parse(lies(datei)).value("schluessel", Json()), schluessel.toStdString());
    EXPECT_TRUE(nurFuerBesitzer(datei));
}

class SchluesselDateiTest : public ::testing::Test {
protected:
    QString datei() const { return ordner.appDaten() + QStringLiteral("/api_schluessel.json"); }

    test::TestOrdner ordner; // sets OSTREL_APPDATEN
    test::OhneEigenenSchluessel ohne;
    std::shared_ptr<FalscherBund> bund = std::make_shared<FalscherBund>(FalscherBund::sofort);
    SchluesselRepository repo{bund};
};

TEST_F(SchluesselDateiTest, MitOstrelAppdatenBleibtDerSchluesselInDerDatei)
{
    synchron(repo.speichern(QStringLiteral("sk-ant-portabel-1234"), std::nullopt));
    EXPECT_EQ(bund->auftraege, 0);
    EXPECT_EQ(lies(datei()), QByteArray("{\n  \"schluessel\": \"sk-ant-portabel-1234\",\n  \"gueltig_bis\": null\n}"));
    EXPECT_TRUE(nurFuerBesitzer(datei()));

    // A file that points at the store is not followed into it either.
    bund->eintraege[eintrag] = QStringLiteral("sk-ant-aus-dem-bund");
    lege(datei(), R"({"schluessel":null,"gueltig_bis":null,"im_schluesselbund":true})");
    synchron(repo.laden());
    EXPECT_FALSE(SchluesselRepository::aktuell().schluessel);
    EXPECT_EQ(bund->auftraege, 0);
}

TEST_F(SchluesselDateiTest, AlteDateiMitSchluesselWirdGelesenUndGeschuetzt)
{
    lege(datei(), R"({"schluessel":"  sk-ant-alt-0000-1111  ","gueltig_bis":"2026-10-01T00:00:00.000"})");
    ASSERT_FALSE(nurFuerBesitzer(datei()));
    synchron(repo.laden());
    EXPECT_EQ(SchluesselRepository::aktuell().schluessel, QStringLiteral("sk-ant-alt-0000-1111"));
    EXPECT_EQ(SchluesselRepository::aktuell().gueltigBis, Zeitpunkt::lokal(2026, 10, 1));
    EXPECT_TRUE(nurFuerBesitzer(datei()));
    EXPECT_EQ(bund->auftraege, 0);
}

TEST_F(SchluesselDateiTest, NachsichtigBeimDatumStrengBeimSchluessel)
{
    const std::optional<QString> vorherSchluessel = QStringLiteral("sk-ant-vorher");
    const Zeitpunkt vorherBis = Zeitpunkt::lokal(2030, 1, 1);
    struct Fall {
        const char *inhalt;
        bool gelesen;
        std::optional<QString> schluessel;
        std::optional<Zeitpunkt> bis;
    };
    const Fall faelle[] = {
        {R"({"schluessel":"sk-ant-x","gueltig_bis":"kein Datum"})", true, QStringLiteral("sk-ant-x"), std::nullopt},
        {R"({"schluessel":"sk-ant-x","gueltig_bis":20261001})", true, QStringLiteral("sk-ant-x"), std::nullopt},
        {R"({"schluessel":null,"gueltig_bis":"2027-01-01"})", true, std::nullopt, Zeitpunkt::lokal(2027, 1, 1)},
        // An instant in UTC becomes this machine's wall-clock time (TZ=Europe/Berlin).
        {R"({"gueltig_bis":"2027-01-01T12:30:00.000Z"})", true, std::nullopt, Zeitpunkt::lokal(2027, 1, 1, 13, 30)},
        {R"({})", true, std::nullopt, std::nullopt},
        {"kein JSON", false, {}, {}},
        {R"(["sk-ant-x"])", false, {}, {}},
        {R"({"schluessel":5})", false, {}, {}},
        {R"({"schluessel":"sk-ant-x","im_schluesselbund":"ja"})", false, {}, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.inhalt);
        repo = SchluesselRepository(bund);
        synchron(repo.speichern(*vorherSchluessel, vorherBis));
        lege(datei(), f.inhalt);
        synchron(repo.laden());
        const EigenerSchluessel &jetzt = SchluesselRepository::aktuell();
        if (!f.gelesen) {
            EXPECT_EQ(jetzt.schluessel, vorherSchluessel);
            EXPECT_EQ(jetzt.gueltigBis, vorherBis);
            continue;
        }
        EXPECT_EQ(jetzt.schluessel, f.schluessel);
        EXPECT_EQ(jetzt.gueltigBis, f.bis);
    }
}

TEST_F(SchluesselDateiTest, GescheitertesSpeichernErreichtDenAufruferUndLaesstAllesWieEsWar)
{
    synchron(repo.speichern(QStringLiteral("sk-ant-alt-1234"), std::nullopt));
    const QByteArray vorher = lies(datei());
    ASSERT_TRUE(QDir().mkpath(datei() + QStringLiteral(".tmp")));
    EXPECT_THROW(synchron(repo.speichern(QStringLiteral("sk-ant-neu-5678"), std::nullopt)), DateiFehler);
    EXPECT_EQ(lies(datei()), vorher);
    EXPECT_EQ(SchluesselRepository::aktuell().schluessel, QStringLiteral("sk-ant-alt-1234"));
}

class ZugangBefehlTest : public ::testing::Test {
protected:
    test::TestOrdner ordner;
    test::OhneEigenenSchluessel ohne;
    test::Umgebung umgebung;
};

TEST_F(ZugangBefehlTest, ZeigtDenWirksamenSchluesselNurVerdecktUndEntferntIhn)
{
    umgebung.setze("OSTREL_AI_KEY", "");
    test::Lauf lauf = test::ostrelLauf({QStringLiteral("zugang")});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.zeilen(),
              QStringList{QStringLiteral("Zurzeit ist kein Schlüssel hinterlegt. Das automatische Auslesen ist ausgeschaltet.")});

    const QString geheim = QStringLiteral("sk-ant-api03-SEHRGEHEIM-0123456789-abcd");
    synchron(SchluesselRepository().speichern(geheim, Zeitpunkt::lokal(2099, 12, 31)));
    lauf = test::ostrelLauf({QStringLiteral("zugang")});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    const qint64 tage = QDate::currentDate().daysTo(QDate(2099, 12, 31));
    EXPECT_EQ(lauf.zeilen(),
              QStringList{QStringLiteral("Aktiv: eigener Schlüssel sk-ant-…abcd. Das automatische Auslesen "
                                         "der Typenschilder ist noch %1 Tage freigeschaltet (bis 31.12.2099). "
                                         "Danach braucht die App eine neue Version mit frischer Berechtigung.")
                              .arg(tage)});
    EXPECT_FALSE((lauf.aus + lauf.fehler).contains(QStringLiteral("SEHRGEHEIM")));

    umgebung.setze("OSTREL_AI_KEY", "sk-ant-eingebaut-0000");
    lauf = test::ostrelLauf({QStringLiteral("zugang"), QStringLiteral("entfernen")});
    EXPECT_EQ(lauf.ende, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.zeilen(), QStringList{QStringLiteral("Es gilt wieder der eingebaute Schlüssel.")});
    EXPECT_FALSE(QFileInfo::exists(ordner.appDaten() + QStringLiteral("/api_schluessel.json")));

    lauf = test::ostrelLauf({QStringLiteral("zugang")});
    EXPECT_EQ(lauf.zeilen(),
              QStringList{QStringLiteral("Aktiv: der in die App eingebaute Schlüssel. Das automatische "
                                         "Auslesen der Typenschilder ist freigeschaltet. Für diesen Zugang "
                                         "ist kein Ablaufdatum hinterlegt.")});
    EXPECT_FALSE((lauf.aus + lauf.fehler).contains(QStringLiteral("eingebaut-0000")));
}

TEST_F(ZugangBefehlTest, FalscheAngabenSindBenutzungsfehler)
{
    for (const QStringList &argumente :
         {QStringList{QStringLiteral("zugang"), QStringLiteral("anzeigen")},
          QStringList{QStringLiteral("zugang"), QStringLiteral("entfernen"), QStringLiteral("jetzt")}}) {
        SCOPED_TRACE(argumente.join(u' ').toStdString());
        const test::Lauf lauf = test::ostrelLauf(argumente);
        EXPECT_EQ(lauf.ende, 2);
        EXPECT_TRUE(lauf.aus.isEmpty());
        EXPECT_FALSE(lauf.fehler.isEmpty());
    }
}

} // namespace
