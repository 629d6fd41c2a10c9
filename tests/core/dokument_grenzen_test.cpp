#include "pdf_werkzeuge.h"
#include "test_hilfe.h"

#include "data/dokument_liste.h"
#include "data/positionen_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/dokument_grenzen.h"
#include "pdf/feld_positionen.h"
#include "pdf/pruefbuch_pdf.h"
#include "util/json.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ostrel;
using namespace ostrel::test;

namespace {

using Dokument = std::variant<Pruefprotokoll, Pruefbuch>;

// A document as a peer would send it: the store's own JSON form, then made larger by hand.
Json protokollJson(const QString &id)
{
    Pruefprotokoll p{.id = id};
    p.betreiberName = QStringLiteral("Müller Tore");
    return p.toJson();
}

Json pruefbuchJson(const QString &id)
{
    Pruefbuch b{.id = id};
    b.betreiber = QStringLiteral("Hafen AG");
    return b.toJson();
}

Json liste(std::size_t anzahl, const std::function<Json(std::size_t)> &element)
{
    Json a = Json::array();
    for (std::size_t i = 0; i < anzahl; ++i)
        a.push_back(element(i));
    return a;
}

Json pruefnachweise(std::size_t anzahl)
{
    return liste(anzahl, [](std::size_t i) {
        return Pruefnachweis{.datum = Zeitpunkt::lokal(2020, 1, 1), .pruefer = QStringLiteral("P%1").arg(i)}.toJson();
    });
}

Json anlagen(std::size_t anzahl)
{
    return liste(anzahl, [](std::size_t i) {
        return AnlageDokument{.id = QStringLiteral("a%1").arg(i), .pfad = QStringLiteral("fotos/x/anlagen/a%1.jpg").arg(i)}
            .toJson();
    });
}

Json hinweise(std::size_t anzahl)
{
    return liste(anzahl, [](std::size_t i) { return Json(QStringLiteral("Hinweis %1").arg(i).toStdString()); });
}

// "ä" is two bytes in UTF-8: the limit counts bytes, not characters.
std::string textMitBytes(std::size_t bytes)
{
    std::string t;
    for (std::size_t i = 0; i + 2 <= bytes; i += 2)
        t += "\xc3\xa4";
    if (bytes % 2)
        t += 'a';
    return t;
}

// The document's text, padded with blanks after the object to exactly `bytes` bytes.
QByteArray mitGroesse(const Json &json, qint64 bytes)
{
    QByteArray text = json::dokumentText(json);
    EXPECT_LT(text.size(), bytes);
    text.append(QByteArray(bytes - text.size(), ' '));
    return text;
}

struct Fall {
    const char *name;
    Formular formular;
    // The document's file text: with `drueber` false just at the limit, with true just past it.
    std::function<QByteArray(const QString &id, bool drueber)> datei;
    const char *satz; // the sentence for the one past the limit
};

const std::vector<Fall> &faelle()
{
    static const std::vector<Fall> f{
        {"Pruefnachweise", Formular::pruefbuch,
         [](const QString &id, bool drueber) {
             Json j = pruefbuchJson(id);
             j["pruefnachweise"] = pruefnachweise(dokument_grenzen::hoechstePruefnachweise + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Es hat 501 Prüfnachweise, erlaubt sind höchstens 500."},
        {"ZuPruefen", Formular::protokoll,
         [](const QString &id, bool drueber) {
             Json j = protokollJson(id);
             j["zu_pruefen"] = hinweise(dokument_grenzen::hoechsteZuPruefen + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Es hat 501 Hinweise zum Prüfen, erlaubt sind höchstens 500."},
        {"ZuPruefenImPruefbuch", Formular::pruefbuch,
         [](const QString &id, bool drueber) {
             Json j = pruefbuchJson(id);
             j["zu_pruefen"] = hinweise(dokument_grenzen::hoechsteZuPruefen + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Es hat 501 Hinweise zum Prüfen, erlaubt sind höchstens 500."},
        {"Anlagen", Formular::protokoll,
         [](const QString &id, bool drueber) {
             Json j = protokollJson(id);
             j["anlagen"] = anlagen(dokument_grenzen::hoechsteAnlagen + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Es hat 501 Anlagen, erlaubt sind höchstens 500."},
        {"Monteur", Formular::protokoll,
         [](const QString &id, bool drueber) {
             Json j = protokollJson(id);
             j["monteur"] = textMitBytes(dokument_grenzen::hoechsteTextLaenge + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Der Text unter „monteur“ ist länger als 64 KB."},
        {"TextTiefImPruefbuch", Formular::pruefbuch,
         [](const QString &id, bool drueber) {
             Json j = pruefbuchJson(id);
             j["pruefnachweise"] = pruefnachweise(2);
             j["pruefnachweise"][1]["pruefer"] = textMitBytes(dokument_grenzen::hoechsteTextLaenge + drueber);
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Der Text unter „pruefer“ ist länger als 64 KB."},
        {"TextAlsSchluessel", Formular::protokoll,
         [](const QString &id, bool drueber) {
             Json j = protokollJson(id);
             j[textMitBytes(dokument_grenzen::hoechsteTextLaenge + drueber)] = 1;
             return json::dokumentText(j);
         },
         "Das Dokument ist zu groß: Ein Text ist länger als 64 KB."},
        {"Dateigroesse", Formular::protokoll,
         [](const QString &id, bool drueber) {
             return mitGroesse(protokollJson(id), dokument_grenzen::hoechsteDateiGroesse + drueber);
         },
         "Das Dokument ist zu groß: Die Datei ist größer als 8 MB."},
    };
    return f;
}

QString ordnerVon(Formular formular)
{
    return formular == Formular::pruefbuch ? QStringLiteral("pruefungen") : QStringLiteral("protokolle");
}

const DokumentEintrag *eintragMit(const std::vector<DokumentEintrag> &liste, const QString &id)
{
    for (const DokumentEintrag &e : liste) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

// One ordinary document of each form beside the planted ones: they must stay listed and printable.
class DokumentGrenzenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pruefprotokoll p{.id = QStringLiteral("normal")};
        p.torNr = QStringLiteral("4");
        synchron(ProtokollRepository().speichern(p));
        synchron(PruefbuchRepository().speichern(Pruefbuch{.id = QStringLiteral("buchnormal")}));
    }

    void lege(const Fall &fall, const QString &id, bool drueber) const
    {
        ordner.lege(ordnerVon(fall.formular) + u'/' + id + QStringLiteral(".json"), fall.datei(id, drueber));
    }

    static void pruefeListe(const std::vector<DokumentEintrag> &liste, const Fall &fall)
    {
        ASSERT_EQ(liste.size(), 4u);
        EXPECT_TRUE(eintragMit(liste, QStringLiteral("normal")));
        EXPECT_TRUE(eintragMit(liste, QStringLiteral("buchnormal")));
        const DokumentEintrag *amRand = eintragMit(liste, QStringLiteral("amrand"));
        ASSERT_TRUE(amRand);
        EXPECT_NE(amRand->titel, QString::fromUtf8(fall.satz));
        EXPECT_EQ(amRand->formular, fall.formular);
        const DokumentEintrag *drueber = eintragMit(liste, QStringLiteral("drueber"));
        ASSERT_TRUE(drueber);
        EXPECT_EQ(drueber->titel, QString::fromUtf8(fall.satz));
        EXPECT_EQ(drueber->formular, fall.formular);
        EXPECT_FALSE(drueber->vollstaendig());
        EXPECT_EQ(drueber->datei, QStringLiteral("drueber.json"));
    }

    TestOrdner ordner;
};

TEST_F(DokumentGrenzenTest, AmRandLesbarDarueberBeschaedigtGelistetUndNichtGeoeffnet)
{
    for (const Fall &fall : faelle()) {
        SCOPED_TRACE(fall.name);
        lege(fall, QStringLiteral("amrand"), false);
        lege(fall, QStringLiteral("drueber"), true);

        // The second listing goes through the index of the first: the damage must survive it.
        for (int lauf = 0; lauf < 2; ++lauf)
            pruefeListe(synchron(DokumentListe::eintraege()), fall);

        const std::optional<Dokument> amRand = synchron(DokumentListe::finden(QStringLiteral("amrand")));
        ASSERT_TRUE(amRand);
        EXPECT_EQ(amRand->index(), fall.formular == Formular::pruefbuch ? 1u : 0u);
        try {
            synchron(DokumentListe::finden(QStringLiteral("drueber")));
            ADD_FAILURE() << "opened";
        } catch (const DateiFehler &fehler) {
            EXPECT_EQ(fehler.meldung(), QString::fromUtf8(fall.satz));
        }
        EXPECT_TRUE(synchron(DokumentListe::finden(QStringLiteral("normal"))));
        EXPECT_TRUE(synchron(DokumentListe::finden(QStringLiteral("buchnormal"))));

        // The store's own listing, which a series preview reads, passes over it.
        if (fall.formular == Formular::protokoll)
            EXPECT_EQ(synchron(ProtokollRepository().alle()).size(), 2u);
        else
            EXPECT_EQ(synchron(PruefbuchRepository().alle()).size(), 2u);

        // A damaged document can still be deleted; the next case plants its own.
        EXPECT_TRUE(synchron(DokumentListe::loeschen(QStringLiteral("drueber"))));
        EXPECT_FALSE(QFile::exists(ordner.pfad(ordnerVon(fall.formular) + QStringLiteral("/drueber.json"))));
        EXPECT_TRUE(synchron(DokumentListe::loeschen(QStringLiteral("amrand"))));
    }
}

// A file whose name is not its id is found through the listing; past a limit it is refused there
// too, and the planted file does not keep the others from being found.
TEST_F(DokumentGrenzenTest, UnterAnderemNamenEbensoAbgelehnt)
{
    const Fall &fall = faelle().front();
    ordner.lege(QStringLiteral("pruefungen/kopie.json"), fall.datei(QStringLiteral("echt"), true));
    const std::vector<DokumentEintrag> liste = synchron(DokumentListe::eintraege());
    const DokumentEintrag *kopie = eintragMit(liste, QStringLiteral("kopie"));
    ASSERT_TRUE(kopie);
    EXPECT_EQ(kopie->titel, QString::fromUtf8(fall.satz));
    EXPECT_THROW(synchron(DokumentListe::finden(QStringLiteral("kopie"))), dokument_grenzen::ZuGross);
    EXPECT_FALSE(synchron(DokumentListe::finden(QStringLiteral("echt"))));
    EXPECT_TRUE(synchron(DokumentListe::finden(QStringLiteral("buchnormal"))));
}

// What could not be read back is not written: the stored report stays as it was.
TEST_F(DokumentGrenzenTest, SpeichernVerweigertWasNichtMehrLesbarWaere)
{
    const QByteArray vorher = ordner.lies(QStringLiteral("protokolle/normal.json"));
    Pruefprotokoll p = std::get<Pruefprotokoll>(*synchron(DokumentListe::finden(QStringLiteral("normal"))));
    for (std::size_t i = 0; i <= dokument_grenzen::hoechsteZuPruefen; ++i)
        p.zuPruefen << QStringLiteral("Hinweis %1").arg(i);
    EXPECT_THROW(synchron(ProtokollRepository().speichern(p)), dokument_grenzen::ZuGross);
    p.zuPruefen.removeLast();
    p.festgestellteMaengel = QString(qsizetype(dokument_grenzen::hoechsteTextLaenge) + 1, u'x');
    EXPECT_THROW(synchron(ProtokollRepository().speichern(p)), dokument_grenzen::ZuGross);
    EXPECT_EQ(ordner.lies(QStringLiteral("protokolle/normal.json")), vorher);
    p.festgestellteMaengel.chop(1);
    synchron(ProtokollRepository().speichern(p));
    EXPECT_EQ(std::get<Pruefprotokoll>(*synchron(DokumentListe::finden(QStringLiteral("normal")))).zuPruefen.size(), 500);
}

TEST_F(DokumentGrenzenTest, KommandozeileListetBeschaedigtUndDrucktEsNicht)
{
    const QString arbeit = QDir(ordner.wurzel()).filePath(QStringLiteral("arbeit"));
    QDir().mkpath(arbeit);
    for (const Fall *fall : {&faelle()[0], &faelle()[3]}) {
        SCOPED_TRACE(fall->name);
        lege(*fall, QStringLiteral("drueber"), true);
        const Lauf liste = ostrelLauf({QStringLiteral("liste")}, arbeit);
        ASSERT_EQ(liste.ende, 0) << liste.fehler.toStdString();
        EXPECT_EQ(liste.zeilen().size(), 3);
        EXPECT_TRUE(liste.aus.contains(u'\t' + QStringLiteral("drueber") + u'\t' + QString::fromUtf8(fall->satz) + u'\t'))
            << liste.aus.toStdString();
        EXPECT_TRUE(liste.aus.contains(QStringLiteral("\tnormal\t")));
        EXPECT_TRUE(liste.aus.contains(QStringLiteral("\tbuchnormal\t")));

        const QString art = fall->formular == Formular::pruefbuch ? QStringLiteral("pruefbuch") : QStringLiteral("protokoll");
        const Lauf pdf = ostrelLauf(
            {QStringLiteral("pdf"), art, QStringLiteral("drueber"), QStringLiteral("-o"), QStringLiteral("d.pdf")}, arbeit);
        EXPECT_EQ(pdf.ende, 1);
        EXPECT_EQ(pdf.fehler.trimmed(), QString::fromUtf8(fall->satz));
        EXPECT_FALSE(QFile::exists(QDir(arbeit).filePath(QStringLiteral("d.pdf"))));
        const QString datei = ordner.pfad(ordnerVon(fall->formular) + QStringLiteral("/drueber.json"));
        ASSERT_TRUE(QFile::remove(datei));
    }
    const Lauf normal = ostrelLauf({QStringLiteral("pdf"), QStringLiteral("protokoll"), QStringLiteral("normal"),
                                    QStringLiteral("-o"), QStringLiteral("n.pdf")},
                                   arbeit);
    EXPECT_EQ(normal.ende, 0) << normal.fehler.toStdString();
    QFile gedruckt(QDir(arbeit).filePath(QStringLiteral("n.pdf")));
    ASSERT_TRUE(gedruckt.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfDatei(gedruckt.readAll()).qpdfCheck().ende, 0);
}

// --- Field positions ---------------------------------------------------------------------------

class UnmoeglicheFeldpositionenTest : public ::testing::Test {
protected:
    void SetUp() override { FeldPositionen::aktuell().zuruecksetzen(); }
    void TearDown() override { FeldPositionen::aktuell().zuruecksetzen(); }
    TestOrdner ordner;
};

TEST_F(UnmoeglicheFeldpositionenTest, WerdenAufDieSeiteGeholtOderUebergangen)
{
    struct Fall {
        const char *schluessel;
        const char *json;            // as the file holds it
        std::optional<Pos> erwartet; // none: the default stays
    };
    const Fall faelle[] = {
        {"betreiber", R"({"seite": 1, "x": 1e300, "y": -1e300, "breite": 1e300, "groesse": 1e300})", Pos{1, 1, 0, 1, 72}},
        {"betriebsort", R"({"seite": 1, "x": -5, "y": 0.5, "breite": -5, "groesse": -5})", Pos{1, 0, 0.5, 0.01, 2}},
        {"typ", R"({"seite": 3, "x": 0.2, "y": 0.3, "breite": 0, "groesse": 0})", Pos{3, 0.2, 0.3, 0.01, 2}},
        {"ab5_stempel", R"({"seite": 5, "x": 0.5, "y": 1.5, "breite": 2})", Pos{5, 0.5, 1, 1, 9}},
    };
    std::string datei = "{";
    for (const Fall &f : faelle)
        datei += std::string(datei.size() > 1 ? "," : "") + "\"" + f.schluessel + "\": " + f.json;
    datei += "}";
    ordner.lege(QStringLiteral("feldpositionen.json"), QByteArray::fromStdString(datei));

    synchron(PositionenRepository().laden());
    for (const Fall &f : faelle) {
        const QString schluessel = QString::fromLatin1(f.schluessel);
        const Pos gelesen = *FeldPositionen::aktuell().of(schluessel);
        const Pos erwartet = f.erwartet.value_or(*FeldPositionen().of(schluessel));
        EXPECT_TRUE(gelesen.gleichWie(erwartet)) << f.schluessel << " " << gelesen.text().toStdString();
        EXPECT_EQ(gelesen.seite, erwartet.seite) << f.schluessel;
    }

    // The JSON parser refuses an infinity in a file, but what the composing worker is handed is
    // made in memory: a NaN or infinity there is passed over, the rest taken.
    Json abweichungen = FeldPositionen::alsJson(FeldPositionen::aktuell().abweichungen());
    abweichungen["kf_fremdFunktion"] = Json{{"seite", 11}, {"x", std::nan("")}, {"y", 0.5}};
    abweichungen["bezeichnung"] =
        Json{{"seite", 3}, {"x", 0.2}, {"y", 0.3}, {"groesse", -std::numeric_limits<double>::infinity()}};
    const PositionenMap gelesen = FeldPositionen::ausJson(abweichungen);
    EXPECT_EQ(gelesen.size(), 4u);
    for (const auto &[schluessel, pos] : gelesen)
        EXPECT_TRUE(schluessel != QStringLiteral("kf_fremdFunktion") && schluessel != QStringLiteral("bezeichnung"));
    EXPECT_THROW(Pos::fromJson(abweichungen["bezeichnung"]), LeseFehler);

    // A logbook printed with them is a valid PDF without an infinity or NaN in it.
    qputenv("OSTREL_TEMP", QFile::encodeName(QDir::temp().filePath(QStringLiteral("ostrel_pruefbuch_pdf_test"))));
    Pruefbuch buch{.id = QStringLiteral("buch")};
    buch.betreiber = QStringLiteral("Müller Tore GmbH, ein sehr langer Name eines Betreibers");
    buch.betriebsort = QStringLiteral("Halle Nord");
    buch.anlage.typ = QStringLiteral("ST 50");
    buch.pruefnachweise = {Pruefnachweis{.datum = Zeitpunkt::lokal(2024, 3, 1), .pruefer = QStringLiteral("Prüfer")}};
    const QByteArray bytes = synchron(PruefbuchPdf::erzeuge(buch));
    const PdfDatei pdf(bytes);
    const Werkzeuglauf pruefung = pdf.qpdfCheck();
    EXPECT_EQ(pruefung.ende, 0) << pruefung.aus.toStdString();
    EXPECT_FALSE(bytes.contains(" inf ") || bytes.contains(" nan ") || bytes.contains("-nan") || bytes.contains("e+300"));
}

// An oversized position file is not read at all.
TEST_F(UnmoeglicheFeldpositionenTest, ZuGrosseDateiBleibtUngelesen)
{
    QByteArray datei = R"({"betreiber": {"seite": 1, "x": 0.3, "y": 0.3}})";
    ordner.lege(QStringLiteral("feldpositionen.json"), datei);
    synchron(PositionenRepository().laden());
    EXPECT_TRUE(FeldPositionen::aktuell().istGeaendert(QStringLiteral("betreiber")));

    datei.append(QByteArray(dokument_grenzen::hoechstePositionenGroesse, ' '));
    ordner.lege(QStringLiteral("feldpositionen.json"), datei);
    synchron(PositionenRepository().laden());
    EXPECT_FALSE(FeldPositionen::aktuell().istGeaendert(QStringLiteral("betreiber")));
}

} // namespace
