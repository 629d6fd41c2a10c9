// The application as the technician starts it: the real program in a virtual X server, against
// a copied data folder, with --screenshot to read back the drawn window and its texts.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Readable failure messages: gtest finds these through the types' own (global) namespace.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// OstrelApp's initial window size.
constexpr int fensterBreite = 1024;
constexpr int fensterHoehe = 768;

struct Lauf {
    int exitCode = -1;
    QStringList zeilen;   // stdout, one visible text per line
    QString fehler;       // stderr
};

std::string alsText(const QStringList &zeilen)
{
    return zeilen.join(u'\n').toStdString();
}

std::string alsText(const QString &text)
{
    return text.toStdString();
}

void kopiereOrdner(const QString &von, const QString &nach)
{
    QDirIterator it(von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = QDir(nach).filePath(QDir(von).relativeFilePath(datei));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ziel).path()));
        ASSERT_TRUE(QFile::copy(datei, ziel)) << alsText(ziel);
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    }
}

qsizetype farbAnzahl(const QImage &bild)
{
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            farben.insert(bild.pixel(x, y));
    }
    return farben.size();
}

bool enthaeltFarbe(const QImage &bild, QRgb farbe)
{
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if ((bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        for (const char *name : {"Dokumente", "AppDaten", "Temp", "Laufzeit"})
            ASSERT_TRUE(QDir(m_tmp.path()).mkpath(QLatin1String(name)));
        QFile::setPermissions(pfad("Laufzeit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString pfad(const QString &name) const { return QDir(m_tmp.path()).filePath(name); }
    QString datenordner() const { return pfad(QStringLiteral("Dokumente/OstrelPruefbuch")); }
    QString bild() const { return pfad(QStringLiteral("bild.png")); }

    Lauf starte(const QString &dokumente, const QString &bildDatei)
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("OSTREL_DOKUMENTE"), dokumente);
        umgebung.insert(QStringLiteral("OSTREL_APPDATEN"), pfad(QStringLiteral("AppDaten")));
        umgebung.insert(QStringLiteral("OSTREL_TEMP"), pfad(QStringLiteral("Temp")));
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), pfad(QStringLiteral("Laufzeit")));
        umgebung.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));

        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        programm.start(QStringLiteral(OSTREL_APP_PROGRAMM), {QStringLiteral("--screenshot"), bildDatei});
        Lauf lauf;
        if (!programm.waitForFinished(300'000)) {
            programm.kill();
            programm.waitForFinished();
            ADD_FAILURE() << "ostrel-pruefbuch did not end";
            return lauf;
        }
        lauf.exitCode = programm.exitStatus() == QProcess::NormalExit ? programm.exitCode() : -1;
        lauf.zeilen = QString::fromUtf8(programm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        lauf.fehler = QString::fromUtf8(programm.readAllStandardError());
        return lauf;
    }

    Lauf starte() { return starte(pfad(QStringLiteral("Dokumente")), bild()); }

    QTemporaryDir m_tmp;
};

TEST_F(FensterTest, ListetLesbareDokumenteNeuesteZuerst)
{
    kopiereOrdner(QStringLiteral(OSTREL_APP_FIXTURES "/Dokumente/OstrelPruefbuch"), datenordner());

    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    const QImage bild(this->bild());
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.size(), QSize(fensterBreite, fensterHoehe));
    EXPECT_GT(farbAnzahl(bild), 1);
    EXPECT_TRUE(enthaeltFarbe(bild, 0x2E7D32)) << "no green badge for the complete report";

    // Title, site and status line of each tile, newest change first across both forms.
    const QStringList kacheln{
        QStringLiteral("Rolltor Lager Nord"),
        QStringLiteral("Am Hafen 7, 48155 Münster"),
        QStringLiteral("Prüfbuch, 2 zum Kontrollieren, 14.03.2024"),
        QStringLiteral("Tor 3 · DFA 127"),
        QStringLiteral("Hallenstraße 4, 48155 Münster"),
        QStringLiteral("Protokoll, vollständig, 12.03.2024"),
        QStringLiteral("Haupteingang"),
        QStringLiteral("Ort fehlt"),
        QStringLiteral("Protokoll, 5 offen, 05.02.2024"),
        QStringLiteral("Ohne Bezeichnung"),
        QStringLiteral("Ort fehlt"),
        QStringLiteral("Prüfbuch, 8 offen, 20.12.2023"),
    };
    ASSERT_FALSE(lauf.zeilen.isEmpty());
    EXPECT_EQ(lauf.zeilen.first(), QStringLiteral("Prüfungen"));
    const qsizetype start = lauf.zeilen.indexOf(kacheln.first());
    ASSERT_GE(start, 0) << alsText(lauf.zeilen);
    EXPECT_EQ(lauf.zeilen.mid(start, kacheln.size()), kacheln) << alsText(lauf.zeilen);
    // The damaged and the wrongly typed file are skipped, not shown under some default title.
    EXPECT_EQ(lauf.zeilen.size(), start + kacheln.size()) << alsText(lauf.zeilen);
    for (const QString &zeile : lauf.zeilen) {
        EXPECT_FALSE(zeile.contains(QStringLiteral("Kaputt")) || zeile.contains(QStringLiteral("Falsch"))) << alsText(zeile);
        EXPECT_NE(zeile, QStringLiteral("Noch keine Prüfung erfasst"));
    }
}

TEST_F(FensterTest, ErsterStartLegtDatenordnerAnUndZeigtLeereListe)
{
    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    EXPECT_TRUE(QFileInfo(datenordner()).isDir());
    EXPECT_EQ(lauf.zeilen, (QStringList{QStringLiteral("Prüfungen"), QStringLiteral("Noch keine Prüfung erfasst")}));
    EXPECT_FALSE(QImage(bild()).isNull());
}

TEST_F(FensterTest, UnlesbareAblageMeldetFehlerStattLeererListe)
{
    // A file where the logbook folder belongs: the store cannot be read, and must stay as it is.
    ASSERT_TRUE(QDir().mkpath(datenordner()));
    QFile sperre(QDir(datenordner()).filePath(QStringLiteral("pruefungen")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.write("kein Ordner");
    sperre.close();

    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.contains(QStringLiteral("Die Prüfungen ließen sich nicht lesen."))) << alsText(lauf.zeilen);
    EXPECT_TRUE(lauf.zeilen.contains(QStringLiteral("Erneut versuchen")));
    const QStringList meldungen = lauf.zeilen.filter(QStringLiteral("Die Prüfungen lassen sich nicht lesen: "));
    ASSERT_EQ(meldungen.size(), 1) << alsText(lauf.zeilen);
    EXPECT_TRUE(meldungen.first().contains(QStringLiteral("lässt sich nicht anlegen")));
    EXPECT_FALSE(lauf.zeilen.contains(QStringLiteral("Noch keine Prüfung erfasst")));
    QFile nachher(sperre.fileName());
    ASSERT_TRUE(nachher.open(QIODevice::ReadOnly));
    EXPECT_EQ(nachher.readAll(), QByteArray("kein Ordner"));
}

TEST_F(FensterTest, OhneDatenordnerKeinFenster)
{
    // The documents folder is a file, so the data folder cannot be created below it.
    QFile blockiert(pfad(QStringLiteral("blockiert")));
    ASSERT_TRUE(blockiert.open(QIODevice::WriteOnly));
    blockiert.close();

    const Lauf lauf = starte(blockiert.fileName(), bild());

    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Ostrel Prüfbuch kann nicht starten: Der Datenordner"))) << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.isEmpty()) << alsText(lauf.zeilen);
    EXPECT_FALSE(QFile::exists(bild()));
}

TEST_F(FensterTest, NichtSchreibbaresBildEndetMitMeldung)
{
    const QString unerreichbar = pfad(QStringLiteral("fehlt/bild.png"));

    const Lauf lauf = starte(pfad(QStringLiteral("Dokumente")), unerreichbar);

    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Das Bildschirmfoto lässt sich nicht nach"))) << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.isEmpty());
}

} // namespace
