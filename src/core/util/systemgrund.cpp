/*
 * Turns an operating system error into a German sentence, starting either from the errno value or
 * from the English text that Qt or the C library made of it. One table holds the German wording.
 * For texts, a hash built from the same table with strerror leads back to the number, so both ways
 * end in zuNummer() and give the same sentence. A text that the hash does not know is handed back
 * unchanged.
 */
#include "systemgrund.h"

#include <QHash>

#include <cerrno>
#include <cstring>

namespace ostrel::systemgrund {

namespace {

struct Grund {
    int nummer;
    const char *text;
};

// The reasons a file, folder or connection of this program meets in practice.
constexpr Grund gruende[] = {
    {EPERM, "Der Vorgang ist nicht erlaubt."},
    {ENOENT, "Die Datei oder der Ordner existiert nicht."},
    {EIO, "Der Datenträger meldet einen Lese- oder Schreibfehler."},
    {ENXIO, "Das Gerät ist nicht erreichbar."},
    {ENOMEM, "Der Arbeitsspeicher reicht nicht aus."},
    {EACCES, "Die Berechtigung dafür fehlt."},
    {EBUSY, "Die Datei oder das Gerät ist gerade belegt."},
    {EEXIST, "Die Datei existiert bereits."},
    {EXDEV, "Das Ziel liegt auf einem anderen Datenträger."},
    {ENODEV, "Das Gerät ist nicht vorhanden."},
    {ENOTDIR, "Ein Teil des Pfads ist kein Ordner."},
    {EISDIR, "Das Ziel ist ein Ordner."},
    {EINVAL, "Der Name oder Wert ist hier nicht zulässig."},
    {ENFILE, "Das System hat zu viele Dateien offen."},
    {EMFILE, "Das Programm hat zu viele Dateien offen."},
    {ETXTBSY, "Die Datei wird gerade benutzt."},
    {EFBIG, "Die Datei ist zu groß."},
    {ENOSPC, "Auf dem Datenträger ist kein Platz mehr."},
    {ESPIPE, "Die Datei lässt sich nicht durchsuchen."},
    {EROFS, "Der Datenträger ist schreibgeschützt."},
    {EMLINK, "Die Datei hat zu viele Verweise."},
    {EPIPE, "Die Verbindung ist abgebrochen."},
    {EAGAIN, "Die Datei ist vorübergehend nicht verfügbar."},
    {ENAMETOOLONG, "Der Name ist zu lang."},
    {ENOTEMPTY, "Der Ordner ist nicht leer."},
    {ELOOP, "Der Pfad führt über zu viele Verknüpfungen."},
    {EDQUOT, "Das Speicherkontingent ist erschöpft."},
    {ESTALE, "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig."},
    {EADDRINUSE, "Die Adresse wird schon benutzt."},
    {EADDRNOTAVAIL, "Die Adresse ist auf diesem Gerät nicht verfügbar."},
    {ENETDOWN, "Das Netz ist nicht verbunden."},
    {ENETUNREACH, "Das Netz ist nicht erreichbar."},
    {ECONNABORTED, "Die Verbindung wurde abgebrochen."},
    {ECONNRESET, "Die Gegenseite hat die Verbindung getrennt."},
    {ETIMEDOUT, "Die Verbindung hat zu lange gebraucht."},
    {ECONNREFUSED, "Die Gegenseite hat die Verbindung abgewiesen."},
    {EHOSTUNREACH, "Das Gerät ist im Netz nicht erreichbar."},
};

// The system's English wording of each reason, as Qt hands it on, back to its number. Built once,
// before any other thread asks: strerror is not safe to call concurrently.
const QHash<QString, int> &nummernNachText()
{
    // The key is whatever strerror returns at the first call, so the lookup depends on the wording
    // in force at that moment. The hash is kept for the rest of the program and not rebuilt.
    static const QHash<QString, int> tabelle = [] {
        QHash<QString, int> t;
        for (const Grund &g : gruende)
            t.insert(QString::fromLocal8Bit(std::strerror(g.nummer)), g.nummer);
        return t;
    }();
    return tabelle;
}

} // namespace

// Searches the table from the top. A number without an entry still gives a full sentence that
// carries the number, so the caller can append the result without checking it.
QString zuNummer(int fehlernummer)
{
    for (const Grund &g : gruende) {
        if (g.nummer == fehlernummer)
            return QString::fromUtf8(g.text);
    }
    return QStringLiteral("Das System meldet den Fehler %1.").arg(fehlernummer);
}

QString zuText(const QString &systemText)
{
    // What Qt says when the system named no reason.
    if (systemText.trimmed().isEmpty() || systemText == QLatin1String("Unknown error"))
        return QStringLiteral("Das System nennt keinen Grund.");
    // Where strerror words ENOSPC as "No space left on device", that text finds ENOSPC here and
    // comes back as "Auf dem Datenträger ist kein Platz mehr.". Surrounding white space is ignored
    // for the lookup, but an unknown text is returned with it.
    const auto it = nummernNachText().constFind(systemText.trimmed());
    return it != nummernNachText().cend() ? zuNummer(*it) : systemText;
}

QString zuDatei(const QFileDevice &datei)
{
    return zuText(datei.errorString());
}

} // namespace ostrel::systemgrund
