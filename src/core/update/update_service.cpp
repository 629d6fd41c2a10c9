/*
 * Looks for a newer version on the update server, downloads and checks its package, and prepares
 * the replacement of the installed program. The public methods only start the coroutines above
 * them. installierenAblauf() builds on ladenAblauf(), so nothing reaches the disk before the
 * checksum matches; then come the work folder, unpacking, locating the program file, writing the
 * script and starting it. The process ends only once that script has been started. Failures on the
 * way are turned into UpdateException with a sentence for the screen.
 */
#include "update_service.h"

#include "net/anfrage.h"
#include "platform/anwendung.h"
#include "platform/installation.h"
#include "platform/privater_ordner.h"
#include "platform/prozesse.h"
#include "update_skript.h"
#include "util/atomare_datei.h"
#include "util/worker.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <chrono>

namespace ostrel {

namespace {

using namespace std::chrono_literals;

const auto arbeitsOrdnerName = QStringLiteral("ostrel_update");
const auto skriptName = QStringLiteral("ostrel_update.bat");

QString nativ(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// Major, minor and patch of a version text: each part keeps only its digits; a part without
// any, or too large to read, counts as 0.
std::array<qint64, 3> versionsTeile(const QString &version)
{
    // "1.10.2-b3" gives 1, 10 and 23, as the digits of a part are joined. "2" gives 2, 0, 0, and a
    // fourth part is ignored.
    std::array<qint64, 3> teile{0, 0, 0};
    const QStringList roh = version.split(u'.');
    for (int i = 0; i < 3 && i < roh.size(); ++i) {
        QString ziffern;
        for (const QChar c : roh[i]) {
            if (c >= u'0' && c <= u'9')
                ziffern += c;
        }
        bool ok = false;
        const qint64 zahl = ziffern.toLongLong(&ok);
        teile[size_t(i)] = ok ? zahl : 0;
    }
    return teile;
}

// The update file's address: resolved against version.json, so the server may name it
// relatively, and only over HTTP(S): the server must not make the program read a local file.
std::optional<QUrl> updateDateiUrl(const std::optional<QString> &eintrag)
{
    if (!eintrag || eintrag->trimmed().isEmpty())
        return std::nullopt;
    // A plain "b.zip" lands beside version.json, while a complete address replaces the base
    // altogether. The scheme and host are therefore checked on the resolved result, not on the
    // entry.
    const QUrl url = UpdateService::versionUrl().resolved(QUrl(eintrag->trimmed()));
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QCoro::Task<std::optional<UpdateInfo>> pruefenAblauf()
{
    net::Anfragen client;
    net::Optionen optionen;
    optionen.limits.gesamt = 10s;
    const net::Antwort antwort = co_await client.get(UpdateService::versionUrl(), std::move(optionen));
    // Asked before the status, which means something only when an answer has arrived.
    if (!antwort.beantwortet())
        throw UpdateException(QStringLiteral("Update-Server nicht erreichbar. Ohne Internet oder wenn der Server aus ist, "
                                             "läuft die App einfach weiter wie bisher."),
                              antwort.fehler);
    if (antwort.status != 200)
        throw UpdateException(QStringLiteral("Update-Server antwortet mit Fehler %1.").arg(antwort.status));
    Json objekt;
    try {
        objekt = json::parse(antwort.koerper);
    } catch (const LeseFehler &fehler) {
        throw UpdateException(QStringLiteral("version.json ist nicht lesbar."), QString::fromUtf8(fehler.what()));
    }
    if (!objekt.is_object())
        throw UpdateException(QStringLiteral("version.json ist nicht lesbar."));
    // Outside the try block on purpose of the contract: a key of the wrong type leaves here as
    // LeseFehler, while unparsable text became an UpdateException above.
    std::optional<UpdateInfo> info = UpdateInfo::fromJson(objekt);
    // An offer that is the same or older counts as no offer, so the caller has only one case to
    // handle.
    if (!info || !UpdateService::istNeuer(info->version, info->build))
        co_return std::nullopt;
    co_return info;
}

// The parameters are taken by value because a coroutine goes on after its caller's expressions are
// gone; references could dangle across co_await.
QCoro::Task<QByteArray> herunterladen(QUrl url, UpdateService::Fortschritt fortschritt)
{
    net::Anfragen client; // a client of its own, disposed of on every way out
    net::Optionen optionen;
    optionen.limits.ersterByte = 30s;
    optionen.limits.stille = 300s;
    optionen.koerperNurBei200 = true;
    optionen.fortschritt = [fortschritt](qint64 empfangen, qint64 angekuendigt) {
        // Without an announced length there is no share to compute, and the test also keeps the
        // division away from zero. Calling an empty std::function would throw.
        if (angekuendigt > 0 && fortschritt)
            fortschritt(double(empfangen) / double(angekuendigt));
    };
    net::Antwort antwort = co_await client.get(url, std::move(optionen));
    if (antwort.beantwortet() && antwort.status != 200)
        throw UpdateException(QStringLiteral("Download fehlgeschlagen (Fehler %1).").arg(antwort.status));
    if (!antwort.beantwortet())
        throw UpdateException(QStringLiteral("Der Download wurde unterbrochen. Bitte erneut versuchen."), antwort.fehler);
    co_return std::move(antwort.koerper);
}

QCoro::Task<QByteArray> ladenAblauf(UpdateInfo info, UpdateService::Fortschritt fortschritt)
{
    // The address and the checksum are both checked before the download, so an incomplete offer
    // costs no transfer.
    const std::optional<QUrl> url = updateDateiUrl(info.windows);
    if (!url)
        throw UpdateException(QStringLiteral("Für dieses Gerät liegt keine Update-Datei auf dem Server."));
    if (!info.windowsSha256 || info.windowsSha256->isEmpty())
        throw UpdateException(QStringLiteral("Die version.json enthält keine Prüfsumme, ohne die wird nicht installiert. "
                                             "Bitte das Update mit deploy_update.ps1 hochladen."));
    QByteArray bytes = co_await herunterladen(*url, std::move(fortschritt));

    // The capture shares the QByteArray's data instead of copying it and keeps it alive while the
    // worker computes the digest.
    auto pruefsumme = [bytes] {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    const QString ist = co_await aufWorker(std::move(pruefsumme));
    // toHex() yields lower-case digits, so the expected value is lowered too; "AB12" and "ab12"
    // count as equal.
    if (ist != info.windowsSha256->toLower())
        throw UpdateException(QStringLiteral("Die Prüfsumme stimmt nicht, der Download ist unvollständig oder verändert. "
                                             "Es wurde nichts installiert. Einfach erneut versuchen."));
    co_return bytes;
}

// The paths that vorbereiten() hands on to unpacking and to the script. The archive and the
// package lie inside `arbeit`, so removing that one folder clears away all of them.
struct Arbeitsplatz {
    QString arbeit; // the work folder
    QString zip;    // update.zip inside it
    QString neu;    // the unpacked package
};

// Removes a file, a link or a folder with its contents; true when nothing is left.
bool entfernen(const QString &pfad)
{
    // The link test comes first because isFile() and isDir() follow links. A link to a folder is
    // thus removed itself, and the folder it points to keeps its contents.
    const QFileInfo alt(pfad);
    if (alt.isSymLink() || alt.isFile())
        return QFile::remove(pfad);
    if (alt.isDir())
        return QDir(pfad).removeRecursively();
    // Nothing there counts as success; something that is neither link, file nor folder gives
    // false.
    return !alt.exists();
}

// Empties the work folder, writes the verified update file into it and makes room to unpack. The
// program copied over the installed one comes from here: a folder no one else can enter or have
// prepared, made afresh for every update.
Arbeitsplatz vorbereiten(const QByteArray &bytes)
{
    const QString temp = PrivaterOrdner::basisAnlegen(PrivaterOrdner::Art::kurzlebig);
    Arbeitsplatz platz{temp + u'/' + arbeitsOrdnerName, QString(), QString()};
    platz.zip = platz.arbeit + QStringLiteral("/update.zip");
    platz.neu = platz.arbeit + QStringLiteral("/neu");
    // The order matters: the old contents go first, then sichern() handles the folder, and only
    // then is the archive written into it.
    if (!entfernen(platz.arbeit))
        throw DateiFehler(QStringLiteral("Der Arbeitsordner %1 lässt sich nicht neu anlegen.").arg(nativ(platz.arbeit)));
    PrivaterOrdner::sichern(platz.arbeit);
    schreibeAtomar(platz.zip, bytes);
    if (!QDir().mkpath(platz.neu))
        throw DateiFehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(nativ(platz.neu)));
    return platz;
}

bool enthaeltProgramm(const QString &ordner, const QString &programmDatei)
{
    const QFileInfo datei(ordner + u'/' + programmDatei);
    // isFile() is also true for a link to a file, so links are ruled out separately.
    return datei.isFile() && !datei.isSymLink();
}

// "neu" itself or its first direct subfolder (by name, so the choice does not depend on the file
// system) that holds the program file.
std::optional<QString> programmOrdnerIn(const QString &neu, const QString &programmDatei)
{
    // A package with the program file at its top yields `neu`, one with everything in a folder
    // "App" yields "neu/App". Anything deeper is not found.
    if (enthaeltProgramm(neu, programmDatei))
        return neu;
    const QFileInfoList ordner =
        QDir(neu).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &unter : ordner) {
        if (enthaeltProgramm(unter.filePath(), programmDatei))
            return unter.filePath();
    }
    return std::nullopt;
}

// A file-system failure while preparing: the installed program is untouched, and the update
// screen shows the one kind of error it knows.
UpdateException nichtsInstalliert(const DateiFehler &fehler)
{
    return UpdateException(
        QStringLiteral("Das Update ließ sich nicht vorbereiten, es wurde nichts installiert: %1").arg(fehler.meldung()),
        fehler.meldung());
}

QCoro::Task<void> installierenAblauf(Prozesse *prozesse, QString programmPfad, UpdateInfo info,
                                     UpdateService::Fortschritt fortschritt)
{
    // Throws before any file is touched if the offer, the download or the checksum fails.
    const QByteArray bytes = co_await ladenAblauf(std::move(info), std::move(fortschritt));

    const QFileInfo programm(programmPfad);
    const QString programmDatei = programm.fileName();
    const QString programmOrdner = programm.absolutePath();
    const QString temp = PrivaterOrdner::basis(PrivaterOrdner::Art::kurzlebig);

    // Writing the package goes through aufWorker() like the digest, and a DateiFehler from it is
    // translated below, since callers are promised UpdateException.
    auto einrichten = [bytes] { return vorbereiten(bytes); };
    Arbeitsplatz platz;
    try {
        platz = co_await aufWorker(std::move(einrichten));
    } catch (const DateiFehler &fehler) {
        throw nichtsInstalliert(fehler);
    }

    QStringList tarArgumente{QStringLiteral("-xf"), nativ(platz.zip), QStringLiteral("-C"), nativ(platz.neu)};
    const ProzessErgebnis tar = co_await prozesse->ausfuehren(QStringLiteral("tar"), std::move(tarArgumente));
    // The exit code says something only if tar was started. If it printed no error text, as when
    // it never ran, the process error takes its place in the message.
    if (!tar.gestartet || tar.exitCode != 0) {
        QString ausgabe = QString::fromLocal8Bit(tar.fehlerAusgabe).trimmed();
        if (ausgabe.isEmpty())
            ausgabe = tar.fehler;
        throw UpdateException(QStringLiteral("Das Update-Paket ließ sich nicht entpacken: %1").arg(ausgabe));
    }

    // The installed file's own name decides what counts as the right package, so an update must
    // carry the program under the name it is installed with.
    const std::optional<QString> neuerOrdner = programmOrdnerIn(platz.neu, programmDatei);
    if (!neuerOrdner)
        throw UpdateException(QStringLiteral("Das ZIP enthält keine %1, falsches Paket?").arg(programmDatei));

    // The script lies beside the work folder, not in it, because it deletes that folder while it
    // is still running.
    const QString skript = temp + u'/' + skriptName;
    const QByteArray text = UpdateSkript::text(*neuerOrdner, programmOrdner, programmDatei, platz.arbeit);
    auto schreiben = [skript, text] { schreibeAtomar(skript, text); };
    try {
        co_await aufWorker(std::move(schreiben));
    } catch (const DateiFehler &fehler) {
        throw nichtsInstalliert(fehler);
    }

    // Ending the program without a running script would leave it closed and not updated.
    if (!prozesse->abloesen(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), nativ(skript)}))
        throw UpdateException(
            QStringLiteral("Das Update ließ sich nicht starten. Es wurde nichts installiert. Bitte erneut versuchen."));
    // Reached only after the script was started; it copies over the program folder, whose files
    // the running program would hold in use.
    prozesse->beenden(0);
}

} // namespace

UpdateService::UpdateService() : UpdateService(SystemProzesse::instanz(), QCoreApplication::applicationFilePath()) {}

// Keeps only a pointer and does not own the object behind it.
UpdateService::UpdateService(Prozesse &prozesse, QString programmPfad)
    : m_prozesse(&prozesse), m_programmPfad(std::move(programmPfad))
{}

QUrl UpdateService::versionUrl()
{
    // Resolving replaces whatever follows the last slash: "a/b" would lead to "a/version.json",
    // while "a/b/" leads to "a/b/version.json".
    QString basis = Installation::updateUrl().trimmed();
    if (!basis.endsWith(u'/'))
        basis += u'/';
    return QUrl(basis).resolved(QUrl(QStringLiteral("version.json")));
}

bool UpdateService::istNeuer(const QString &version, qint64 build)
{
    // Compared as numbers from the major part down, and the first difference decides: 1.10.0 beats
    // 1.9.9, as 10 is greater than 9. The build counts only when all three parts are equal, so a
    // lower version with a higher build is not newer.
    const auto angeboten = versionsTeile(version);
    const auto installiert = versionsTeile(QLatin1String(Anwendung::version));
    for (size_t i = 0; i < 3; ++i) {
        if (angeboten[i] != installiert[i])
            return angeboten[i] > installiert[i];
    }
    return build > Anwendung::build;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::pruefen() const
{
    return pruefenAblauf();
}

QCoro::Task<QByteArray> UpdateService::laden(UpdateInfo info, Fortschritt fortschritt) const
{
    return ladenAblauf(std::move(info), std::move(fortschritt));
}

QCoro::Task<void> UpdateService::installieren(UpdateInfo info, Fortschritt fortschritt) const
{
    // The coroutine receives the pointer and its own copy of the path, not `this`. A running task
    // therefore depends on the Prozesse object but not on this service.
    return installierenAblauf(m_prozesse, m_programmPfad, std::move(info), std::move(fortschritt));
}

} // namespace ostrel
