#include "qt_ausgabe.h"
#include "test_hilfe.h"

#include "data/datenordner.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::synchron;

namespace {

// Creates missing parent folders and replaces an existing file. The bytes are written unchanged,
// and the file is closed on return, so a following read sees them. A failed ASSERT leaves only
// this helper, not the calling test.
void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
}

// Returns an empty array for a missing file as well as for an empty one; use QFileInfo::exists
// where the difference matters.
QByteArray lies(const QString &pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

TEST(Datenordner, BasisordnerLegtAnUndMerktSichDenOrdner)
{
    test::TestOrdner ordner;
    // TestOrdner only fixes the path. The folder itself has to come from the lookup below.
    EXPECT_FALSE(QFileInfo::exists(ordner.daten()));
    const QString basis = synchron(Datenordner::basisordner());
    EXPECT_EQ(basis, ordner.daten());
    EXPECT_TRUE(QFileInfo(basis).isDir());

    // The second call neither looks nor creates: a folder removed meanwhile stays removed.
    ASSERT_TRUE(QDir(basis).removeRecursively());
    // A fresh lookup would now return or create "Anderswo", so the checks below can tell a
    // remembered answer from a new one.
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(ordner.wurzel() + QStringLiteral("/Anderswo")));
    EXPECT_EQ(synchron(Datenordner::basisordner()), basis);
    EXPECT_FALSE(QFileInfo::exists(basis));
    EXPECT_FALSE(QFileInfo::exists(ordner.wurzel() + QStringLiteral("/Anderswo")));
}

TEST(Datenordner, BasisordnerScheitertWennErNichtAnzulegenIst)
{
    test::TestOrdner ordner;
    // A regular file sits where the folder should be, so the folder cannot be created.
    schreibe(ordner.wurzel() + QStringLiteral("/Datei"), "kein Ordner");
    qputenv("OSTREL_DOKUMENTE", QFile::encodeName(ordner.wurzel() + QStringLiteral("/Datei")));
    EXPECT_THROW(synchron(Datenordner::basisordner()), DateiFehler);
    // The failed path must not be held as if it were the data folder.
    EXPECT_TRUE(Datenordner::gehaltenerBasisordner().isEmpty());
}

TEST(Datenordner, GeraeteId)
{
    static const QRegularExpression achtHex(QStringLiteral("^[0-9a-f]{8}$"));
    struct Fall {
        const char *name;
        std::optional<QByteArray> vorher; // content of "geraet_id" before the first lookup
        const char *erwartet;             // nullptr: a freshly drawn id
    };
    const Fall faelle[] = {
        {"keine Datei", std::nullopt, nullptr},
        {"leere Datei", QByteArray(), nullptr},
        {"nur Leerraum", QByteArray(" \n\t"), nullptr},
        {"Leerzeichen und Zeilenende", QByteArray("  0a1b2c3d \n"), "0a1b2c3d"},
        {"nicht geprüft", QByteArray("mein-pc\r\n"), "mein-pc"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        test::TestOrdner ordner;
        const QString datei = ordner.appDaten() + QStringLiteral("/geraet_id");
        if (f.vorher)
            schreibe(datei, *f.vorher);

        const QString id = synchron(Datenordner::geraeteId());
        if (f.erwartet) {
            EXPECT_EQ(id, QString::fromUtf8(f.erwartet));
            EXPECT_EQ(lies(datei), *f.vorher);
        } else {
            EXPECT_TRUE(achtHex.match(id).hasMatch()) << id.toStdString();
            EXPECT_EQ(lies(datei), id.toUtf8()); // without a line end
        }
        // Held for the run; read back the same at the next start.
        QFile::remove(datei);
        EXPECT_EQ(synchron(Datenordner::geraeteId()), id);
        Datenordner::vergessen();
        if (!f.erwartet) {
            schreibe(datei, id.toUtf8());
            EXPECT_EQ(synchron(Datenordner::geraeteId()), id);
        }
    }
}

TEST(Datenordner, GeraeteIdOhneBeschreibbarenOrdnerIstTemp)
{
    test::TestOrdner ordner;
    schreibe(ordner.wurzel() + QStringLiteral("/Datei"), "kein Ordner");
    // The path leads through a regular file, so this folder can be neither found nor created. The
    // lookup must then fall back to "temp" instead of throwing.
    qputenv("OSTREL_APPDATEN", QFile::encodeName(ordner.wurzel() + QStringLiteral("/Datei/AppDaten")));
    EXPECT_EQ(synchron(Datenordner::geraeteId()), QStringLiteral("temp"));
    EXPECT_EQ(synchron(Datenordner::geraeteId()), QStringLiteral("temp"));
    EXPECT_EQ(lies(ordner.wurzel() + QStringLiteral("/Datei")), QByteArray("kein Ordner"));

    // A folder that exists but in which "geraet_id" cannot be written.
    Datenordner::vergessen();
    // A folder occupies the name geraet_id.tmp, which blocks writing the id. Unlike missing write
    // permission, this also works for a user who may write everywhere.
    QDir().mkpath(ordner.wurzel() + QStringLiteral("/AppDaten2/geraet_id.tmp"));
    qputenv("OSTREL_APPDATEN", QFile::encodeName(ordner.wurzel() + QStringLiteral("/AppDaten2")));
    EXPECT_EQ(synchron(Datenordner::geraeteId()), QStringLiteral("temp"));
    EXPECT_FALSE(QFileInfo::exists(ordner.wurzel() + QStringLiteral("/AppDaten2/geraet_id")));
}

TEST(Datenordner, AufloesenBleibtImDatenordner)
{
    test::TestOrdner ordner;
    // Has to come first, because aufloesen only works with a data folder that is already held.
    const QString daten = synchron(Datenordner::basisordner());
    // This file is never created: resolving a path must not depend on whether its target exists.
    const QString hier = daten + QStringLiteral("/fotos/p1/anlagen/a.png");
    const QString vorhanden = daten + QStringLiteral("/fotos/p1/anlagen/b.png");
    schreibe(vorhanden, "b");
    const QString draussen = ordner.wurzel() + QStringLiteral("/geheim.txt");
    schreibe(draussen, "geheim");
    // A file that really exists in another folder named OstrelPruefbuch. It must still be mapped
    // into the current data folder.
    const QString fremderDatenordner = ordner.wurzel() + QStringLiteral("/Alt/OstrelPruefbuch/fotos/p1/anlagen/a.png");
    schreibe(fremderDatenordner, "alt");

    // An empty erwartet means that the path is refused.
    struct Fall {
        QString gespeichert;
        QString erwartet;
    };
    // A relative path is taken from the data folder. For an absolute one, the part after the last
    // folder named OstrelPruefbuch counts:
    // /storage/OstrelPruefbuch/alt/OstrelPruefbuch/fotos/p1/anlagen/a.png gives
    // fotos/p1/anlagen/a.png, where the first match would have kept "alt". Backslashes separate
    // folders too. The result must lie below the data folder, so "fotos/..", which ends at the
    // folder itself, is refused.
    const Fall faelle[] = {
        {QStringLiteral("fotos/p1/anlagen/a.png"), hier},
        {QStringLiteral("fotos//p1/./anlagen/a.png"), hier},
        {QStringLiteral("C:\\Users\\x\\Documents\\OstrelPruefbuch\\fotos\\p1\\anlagen\\a.png"), hier},
        {QStringLiteral("d:/Daten/OstrelPruefbuch/fotos/p1/anlagen/a.png"), hier},
        {QStringLiteral("\\\\server\\freigabe\\OstrelPruefbuch\\fotos\\p1\\anlagen\\a.png"), hier},
        {QStringLiteral("/home/anna/Documents/OstrelPruefbuch/fotos/p1/anlagen/a.png"), hier},
        {QStringLiteral("/storage/OstrelPruefbuch/alt/OstrelPruefbuch/fotos/p1/anlagen/a.png"), hier},
        {fremderDatenordner, hier},
        {vorhanden, vorhanden},
        {daten + QStringLiteral("/fotos/p1/../p1/anlagen/b.png"), vorhanden},
        // Nothing that leads out of the data folder, and nothing without it.
        {QStringLiteral("C:/Users/x/Bilder/a.png"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {draussen, QString()},
        {QStringLiteral("../geheim.txt"), QString()},
        {QStringLiteral("fotos/../../geheim.txt"), QString()},
        {QStringLiteral("fotos/.."), QString()},
        {QStringLiteral("/home/anna/OstrelPruefbuch/../../etc/passwd"), QString()},
        {QStringLiteral("C:\\OstrelPruefbuch\\fotos\\..\\..\\geheim.txt"), QString()},
        {daten + QStringLiteral("/../geheim.txt"), QString()},
        {QStringLiteral("/home/anna/OstrelPruefbuch"), QString()},
        {QStringLiteral("C:\\Users\\x\\OstrelPruefbuch\\"), QString()},
        {QString(), QString()},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Datenordner::aufloesen(f.gespeichert), f.erwartet) << f.gespeichert.toStdString();

    // Before the data folder was looked up, nothing resolves.
    Datenordner::vergessen();
    // Even a relative path and the full path of an existing file give nothing now, so aufloesen
    // does not look up the folder by itself.
    EXPECT_EQ(Datenordner::aufloesen(QStringLiteral("fotos/p1/anlagen/a.png")), QString());
    EXPECT_EQ(Datenordner::aufloesen(vorhanden), QString());
}

} // namespace
