// The application as the technician starts it: the real program in a virtual X server, against
// a copied data folder, with --screenshot to read back the drawn window and its texts.
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

// Readable failure messages: gtest finds these through the types' own (global) namespace.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The window's size on a first start, when no size is remembered.
constexpr int fensterBreite = 1280;
constexpr int fensterHoehe = 800;

// Compared as one whole entry of Lauf::zeilen, so it has to match the window's text to the
// character. The two literals join into a single line without a break.
const QString keinZugang = QStringLiteral("Kein Zugang für das automatische Auslesen hinterlegt. Alle Felder lassen sich von "
                                          "Hand ausfüllen. Einen Schlüssel trägst du in den Einstellungen ein.");
// The order counts: two tests append this list to their expected texts and compare the result
// entry by entry with what the program printed.
const QStringList schnellaktionen{
    QStringLiteral("Serie erfassen"),
    QStringLiteral("Einzelne Prüfung"),
    QStringLiteral("Mehrere Tore eines Betreibers, automatisch ausgefüllt"),
    QStringLiteral("Protokoll oder Prüfbuch für ein Tor"),
};

struct Lauf {
    int exitCode = -1;
    QStringList zeilen; // stdout, one visible text per line
    QString fehler;     // stderr
};

// Failure messages stream a std::string; joining with line breaks shows the window's texts one
// below the other.
std::string alsText(const QStringList &zeilen)
{
    return zeilen.join(u'\n').toStdString();
}

std::string alsText(const QString &text)
{
    return text.toStdString();
}

// Returns void because the ASSERT macros leave a function with a plain return. A failed step ends
// only the copying: the failure is recorded, but the caller goes on unless it checks for it.
void kopiereOrdner(const QString &von, const QString &nach)
{
    // Only files are visited, so an empty folder in the source has no counterpart in the copy.
    QDirIterator it(von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        // Keeps the place below the source folder: von/a/b.txt becomes nach/a/b.txt.
        const QString ziel = QDir(nach).filePath(QDir(von).relativeFilePath(datei));
        // QFile::copy creates no folders, so the parent has to exist first. mkpath also returns
        // true when it is already there.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ziel).path()));
        // QFile::copy never overwrites, so copying a second time into the same target fails here.
        ASSERT_TRUE(QFile::copy(datei, ziel)) << alsText(ziel);
        // The copy takes over the source's permissions. Read-only fixtures would otherwise give
        // the program documents it cannot write.
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Counts distinct colours. A blank, evenly filled window gives 1 and a null image gives 0, so more
// than 1 means that something was drawn.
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
            // The mask drops the alpha byte: an opaque pixel reads 0xFF2E7D32, while the tests
            // pass 0x2E7D32. The remaining three bytes must match exactly; a blended edge pixel
            // does not count.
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
        // The runtime folder has to belong to the user alone (mode 0700); Qt complains on stderr
        // about wider permissions.
        QFile::setPermissions(pfad("Laufzeit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString pfad(const QString &name) const { return QDir(m_tmp.path()).filePath(name); }
    QString datenordner() const { return pfad(QStringLiteral("Dokumente/OstrelPruefbuch")); }
    QString bild() const { return pfad(QStringLiteral("bild.png")); }

    Lauf starte(const QString &dokumente, const QString &bildDatei, const QStringList &weitere = {})
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("OSTREL_DOKUMENTE"), dokumente);
        umgebung.insert(QStringLiteral("OSTREL_APPDATEN"), pfad(QStringLiteral("AppDaten")));
        umgebung.insert(QStringLiteral("OSTREL_TEMP"), pfad(QStringLiteral("Temp")));
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), pfad(QStringLiteral("Laufzeit")));
        umgebung.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // No access key, so that the access notice shows; no update server that could answer.
        umgebung.insert(QStringLiteral("OSTREL_AI_KEY"), QString());
        umgebung.insert(QStringLiteral("OSTREL_UPDATE_URL"), QStringLiteral("http://127.0.0.1:9/"));
        umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));

        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        const QStringList argumente =
            bildDatei.isEmpty() ? weitere : QStringList{QStringLiteral("--screenshot"), bildDatei} + weitere;
        programm.start(QStringLiteral(OSTREL_APP_PROGRAMM), argumente);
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
    // Opens a target of the command line over the fixture documents and takes its screenshot.
    Lauf starteZiel(const QString &ziel)
    {
        // Copies once per test, since a second copy would fail on the existing files. Later calls
        // open the documents as the earlier runs left them.
        if (!QDir(datenordner()).exists())
            kopiereOrdner(QStringLiteral(OSTREL_APP_FIXTURES "/Dokumente/OstrelPruefbuch"), datenordner());
        // Sets the size explicitly, so the picture does not depend on a size remembered by an
        // earlier run in the shared AppDaten folder.
        return starte(pfad(QStringLiteral("Dokumente")), bild(), {QStringLiteral("--groesse"), QStringLiteral("1280x800"), ziel});
    }

    // Deletes the whole folder tree when the fixture is destroyed.
    QTemporaryDir m_tmp;
};

TEST_F(FensterTest, ListetLesbareDokumenteNachBetreiberUndSerie)
{
    kopiereOrdner(QStringLiteral(OSTREL_APP_FIXTURES "/Dokumente/OstrelPruefbuch"), datenordner());

    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    const QImage bild(this->bild());
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.size(), QSize(fensterBreite, fensterHoehe));
    EXPECT_GT(farbAnzahl(bild), 1);
    EXPECT_TRUE(enthaeltFarbe(bild, 0x2E7D32)) << "no green badge for the complete report";

    // Groups by operator, newest first; the series before the single report of its operator,
    // its doors oldest first; every row also when it lies below the window's edge. The damaged
    // and the wrongly typed file are skipped, not shown under some default title.
    QStringList erwartet{QStringLiteral("Prüfungen"), keinZugang};
    erwartet << schnellaktionen;
    // Inspected in 2023 and 2024, every door is overdue by now.
    erwartet << QStringLiteral("Fällig bis %1: 6 Tore, davon 6 überfällig")
                    .arg(QDate::currentDate().addDays(28).toString(QStringLiteral("dd.MM.yyyy")));
    erwartet << QStringList{
        QStringLiteral("Betreiber, Tor oder Ort suchen"),
        QStringLiteral("6 Prüfungen, 4 noch offen"),
        QStringLiteral("Spedition Krüger GmbH"),
        QStringLiteral("1, 1 offen"),
        QStringLiteral("Rolltor Lager Nord"),
        QStringLiteral("Am Hafen 7, 48155 Münster"),
        QStringLiteral("Prüfbuch, 2 zum Kontrollieren, 14.03.2024"),
        QStringLiteral("Stadtwerke Münster"),
        QStringLiteral("3, 1 offen"),
        QStringLiteral("Serie Halle Ost"),
        QStringLiteral("Sammel-PDF"),
        QStringLiteral("2 Tore, 1 offen"),
        QStringLiteral("Tor 5 · SPU 40"),
        QStringLiteral("Protokoll, vollständig, 13.03.2024"),
        QStringLiteral("Tor 6 · SPU 40"),
        QStringLiteral("Protokoll, 2 offen, 10.03.2024"),
        QStringLiteral("Tor 3 · DFA 127"),
        QStringLiteral("Hallenstraße 4, 48155 Münster"),
        QStringLiteral("Protokoll, vollständig, 12.03.2024"),
        QStringLiteral("Müller Logistik"),
        QStringLiteral("1, 1 offen"),
        QStringLiteral("Haupteingang"),
        QStringLiteral("Ort fehlt"),
        QStringLiteral("Protokoll, 5 offen, 05.02.2024"),
        QStringLiteral("Ohne Betreiber"),
        QStringLiteral("1, 1 offen"),
        QStringLiteral("Ohne Bezeichnung"),
        QStringLiteral("Ort fehlt"),
        QStringLiteral("Prüfbuch, 8 offen, 20.12.2023"),
        QStringLiteral("Neue Prüfung"),
    };
    EXPECT_EQ(lauf.zeilen, erwartet) << alsText(lauf.zeilen);
}

TEST_F(FensterTest, ErsterStartLegtDatenordnerAnUndZeigtLeereListe)
{
    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    // SetUp creates only the documents folder above it, so the program itself must have made this
    // one.
    EXPECT_TRUE(QFileInfo(datenordner()).isDir());
    QStringList erwartet{QStringLiteral("Prüfungen"), keinZugang};
    erwartet << schnellaktionen;
    erwartet << QStringLiteral("Noch keine Prüfung erfasst")
             << QStringLiteral("Oben eine Serie für mehrere Tore starten oder eine einzelne Prüfung anlegen. Typenschilder "
                               "werden fotografiert und automatisch ausgelesen.")
             << QStringLiteral("Neue Prüfung");
    EXPECT_EQ(lauf.zeilen, erwartet) << alsText(lauf.zeilen);
    EXPECT_FALSE(QImage(bild()).isNull());
}

TEST_F(FensterTest, UnlesbareAblageMeldetFehlerStattLeererListe)
{
    // A file where the logbook folder belongs: the store cannot be read, and must stay as it is.
    ASSERT_TRUE(QDir().mkpath(datenordner()));
    // The data folder itself exists, so the program starts and exits with 0; only reading the list
    // fails, and the window has to say so.
    QFile sperre(QDir(datenordner()).filePath(QStringLiteral("pruefungen")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.write("kein Ordner");
    sperre.close();

    const Lauf lauf = starte();

    ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.contains(QStringLiteral("Die Prüfungen ließen sich nicht lesen."))) << alsText(lauf.zeilen);
    EXPECT_TRUE(lauf.zeilen.contains(QStringLiteral("Erneut versuchen")));
    // filter() keeps the lines containing this text. The colon sets the detailed message apart
    // from the heading checked above.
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
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Ostrel Prüfbuch kann nicht starten: Der Datenordner")))
        << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.isEmpty()) << alsText(lauf.zeilen);
    EXPECT_FALSE(QFile::exists(bild()));
}

TEST_F(FensterTest, NichtSchreibbaresBildEndetMitMeldung)
{
    // Nothing creates the folder "fehlt", so the picture cannot be saved there.
    const QString unerreichbar = pfad(QStringLiteral("fehlt/bild.png"));

    const Lauf lauf = starte(pfad(QStringLiteral("Dokumente")), unerreichbar);

    EXPECT_EQ(lauf.exitCode, 1);
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Das Bildschirmfoto lässt sich nicht nach"))) << alsText(lauf.fehler);
    EXPECT_TRUE(lauf.zeilen.isEmpty());
}

TEST_F(FensterTest, ZieleOeffnenJedenBildschirmDirekt)
{
    struct Fall {
        QString ziel;
        QString erwarteterText;
    };
    // A target is either a document id with a screen behind the slash or the bare name of a screen
    // that needs no document.
    const std::vector<Fall> faelle{
        {QStringLiteral("lb1rolltor/vorschau"), QStringLiteral("Firmenstempel einsetzen")},
        {QStringLiteral("pk3fertig/vorschau"), QStringLiteral("Unterschrift des Monteurs einsetzen")},
        {QStringLiteral("lb1rolltor/positionen"), QStringLiteral("Feldpositionen")},
        {QStringLiteral("unterschriften"), QStringLiteral("Monteur / Sachkundiger")},
        {QStringLiteral("serie"), QStringLiteral("Serien-Erfassung")},
        {QStringLiteral("einstellungen"), QStringLiteral("Automatisches Auslesen")},
        {QStringLiteral("zugang"), QStringLiteral("Neuer API-Schlüssel")},
        {QStringLiteral("abgleich"), QStringLiteral("Freigabe starten")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.ziel.toStdString());
        const Lauf lauf = starteZiel(fall.ziel);
        EXPECT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
        // contains() on a list compares whole entries, so the expected text has to be a complete
        // line of the output.
        EXPECT_TRUE(lauf.zeilen.contains(fall.erwarteterText)) << alsText(lauf.zeilen.join(u'\n'));
        EXPECT_EQ(QImage(bild()).size(), QSize(1280, 800));
    }
}

TEST_F(FensterTest, PositionenNurFuerPruefbuecherUndBekannteIds)
{
    // A report has no field positions: the screen cannot be shown.
    const Lauf bericht = starteZiel(QStringLiteral("pk3fertig/positionen"));
    EXPECT_EQ(bericht.exitCode, 1);
    EXPECT_TRUE(
        bericht.fehler.contains(QStringLiteral("Feldpositionen gibt es nur für Prüfbücher; „pk3fertig“ ist ein Prüfprotokoll.")))
        << alsText(bericht.fehler);

    // An unknown id leaves the home screen with its message, as a bare unknown id does.
    for (const QString &ziel : {QStringLiteral("gibtesnicht/positionen"), QStringLiteral("gibtesnicht/vorschau")}) {
        SCOPED_TRACE(ziel.toStdString());
        const Lauf lauf = starteZiel(ziel);
        EXPECT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
        EXPECT_TRUE(lauf.zeilen.contains(QStringLiteral("Dokument „gibtesnicht“ wurde nicht gefunden.")))
            << alsText(lauf.zeilen.join(u'\n'));
    }
}

// The tour opens every screen and dialog at both sizes; a station that does not open or load ends
// it with a message and exit code 1.
TEST_F(FensterTest, RundgangZeigtJedenBildschirmInBeidenGroessen)
{
    for (const QString &groesse : {QStringLiteral("1280x800"), QStringLiteral("800x1280")}) {
        SCOPED_TRACE(groesse.toStdString());
        // One folder per size, for example Rundgang-800x1280, keeps the pictures of the two tours
        // apart.
        const QString ordner = pfad(QStringLiteral("Rundgang-") + groesse);
        // The empty picture path leaves out --screenshot; the tour writes its own pictures into
        // the given folder.
        const Lauf lauf = starte(pfad(QStringLiteral("Dokumente")), QString(),
                                 {QStringLiteral("--rundgang"), ordner, QStringLiteral("--groesse"), groesse});
        ASSERT_EQ(lauf.exitCode, 0) << alsText(lauf.fehler);
        // Sorted by name, the leading numbers put the stations in the order of the tour, so the
        // first and last entries show that it began and ended where it should.
        const QStringList texte = QDir(ordner).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(texte.isEmpty());
        EXPECT_EQ(texte.constFirst(), QStringLiteral("01-start-leer.txt"));
        EXPECT_TRUE(texte.constLast().endsWith(QStringLiteral("-abgleich-verlauf.txt"))) << texte.constLast().toStdString();
        const QStringList teile = groesse.split(u'x');
        const QSize erwartet(teile.at(0).toInt(), teile.at(1).toInt());
        for (const QString &text : texte) {
            // Cuts off ".txt", four characters: 01-start-leer.txt leads to 01-start-leer.png. A
            // missing picture loads as a null image of size 0x0 and fails the comparison.
            const QString name = text.chopped(4);
            EXPECT_EQ(QImage(QDir(ordner).filePath(name + QStringLiteral(".png"))).size(), erwartet) << name.toStdString();
        }
        // The tour's own documents stay in its own folder.
        EXPECT_FALSE(QDir(datenordner()).exists());
    }
}

} // namespace
