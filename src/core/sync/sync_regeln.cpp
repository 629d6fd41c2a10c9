/*
 * Judges paths, times, sizes and tokens that come from another device, and words the refusals and
 * system errors in German. The functions keep no state between calls and never touch the disk, so
 * the sync server's connection threads can call them in parallel. Most checks return a reason to
 * refuse, so an empty optional means the input passes; normalerPfad is the reverse and returns the
 * usable path, with empty meaning refused. The path check and the escaping for display share one
 * test for control characters, so what counts as one changes for both together.
 */
#include "sync_regeln.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace ostrel::SyncRegeln {

namespace {

bool istSteuerzeichen(QChar c)
{
    const char16_t u = c.unicode();
    // U+2028 and U+2029 lie outside the control ranges but separate lines and paragraphs, so they
    // could break a displayed line just as "\n" does.
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

} // namespace

std::optional<QString> pfadMangel(const QString &pfad)
{
    if (std::any_of(pfad.begin(), pfad.end(), istSteuerzeichen))
        return QStringLiteral("Der Pfad enthält Steuerzeichen.");
    if (pfad.size() > maxPfadLaenge)
        return QStringLiteral("Der Pfad ist länger als %1 Zeichen.").arg(maxPfadLaenge);
    // Counted as the names a catalogue entry would have; "a//b" and "a/./b" count no more.
    qsizetype tiefe = 0;
    for (const QStringView name : QStringView(pfad).split(u'/', Qt::SkipEmptyParts)) {
        if (name != u".")
            ++tiefe;
    }
    // The file name counts as well: 15 folders plus a file make 16 and pass, one folder more is
    // refused.
    if (tiefe > maxTiefe)
        return QStringLiteral("Der Pfad liegt tiefer als %1 Ordner.").arg(maxTiefe);
    return std::nullopt;
}

std::optional<QString> normalerPfad(const QString &pfad)
{
    QString relativ = pfad;
    relativ.replace(u'\\', u'/');
    // Tested after the backslashes are turned, so "\x" is caught as "/x".
    if (relativ.startsWith(u'/') || QDir::isAbsolutePath(relativ))
        return std::nullopt;
    QStringList namen;
    for (const QString &name : relativ.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        // "a/../b" drops "a" again and gives "b"; in "a/../../b" the second ".." finds the list
        // empty and the path is refused.
        if (name != u"..")
            namen << name;
        else if (namen.isEmpty())
            return std::nullopt;
        else
            namen.removeLast();
    }
    if (namen.isEmpty())
        return std::nullopt;
    return namen.join(u'/');
}

std::optional<QString> zeitMangel(qint64 geaendertMs, qint64 jetztMs)
{
    // The first comparison also keeps the subtraction from overflowing on times far in the past.
    // Exactly maxVorlaufMs ahead still passes.
    if (geaendertMs <= jetztMs || geaendertMs - jetztMs <= maxVorlaufMs)
        return std::nullopt;
    return QStringLiteral("Die Änderungszeit liegt mehr als einen Tag in der Zukunft; die Uhr des anderen Geräts geht "
                          "wohl falsch.");
}

std::optional<QString> platzMangel(qint64 groesse, qint64 frei, qint64 vergeben)
{
    // Has to come before the space check: platzNehmen picks its HTTP status with the same
    // comparison, and reason and status must agree.
    if (groesse > maxDateiGroesse)
        return QStringLiteral("Die Datei ist mit %1 größer als die erlaubten %2.")
            .arg(groesseText(groesse), groesseText(maxDateiGroesse));
    // With 500 MB free and 150 MB promised, up to 250 MB pass. Once the right side is negative,
    // even an empty file is refused.
    if (groesse > frei - platzReserve - vergeben)
        return QStringLiteral("Für %1 ist auf diesem Gerät nicht genug Platz frei.").arg(groesseText(groesse));
    return std::nullopt;
}

bool tokenFormGueltig(QByteArrayView token)
{
    // The length test also stops an empty token, for which all_of alone would be true.
    return token.size() == 32
        && std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QString sichtbar(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), istSteuerzeichen))
        return text;
    QString ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!istSteuerzeichen(c))
            ergebnis += c;
        else if (c == u'\n')
            ergebnis += QLatin1String("\\n");
        else if (c == u'\r')
            ergebnis += QLatin1String("\\r");
        else if (c == u'\t')
            ergebnis += QLatin1String("\\t");
        else if (c.unicode() <= 0xff)
            ergebnis += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            ergebnis += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return ergebnis;
}

QString systemFehler(int nummer)
{
    switch (nummer) {
    case ENOSPC: return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
#endif
    case EFBIG: return QStringLiteral("Die Datei ist zu groß für das Dateisystem.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case EACCES:
    case EPERM: return QStringLiteral("Der Zugriff wurde verweigert.");
    case EIO: return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    case ENOENT: return QStringLiteral("Die Datei oder der Ordner ist nicht mehr da.");
    case EISDIR: return QStringLiteral("An dieser Stelle liegt ein Ordner.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist eine Datei, kein Ordner.");
    case ENAMETOOLONG: return QStringLiteral("Der Name ist zu lang für das Dateisystem.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien zugleich geöffnet.");
    // Also reached with 0, when a failed call left errno unset.
    default: return QStringLiteral("Das System meldet Fehler %1.").arg(nummer);
    }
}

QString groesseText(qint64 bytes)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    constexpr double mb = 1024.0 * 1024.0;
    // The unit is chosen from the exact byte count, before rounding: 1048575 stays in bytes,
    // 1572864 becomes "1,5 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 Bytes").arg(bytes);
    if (bytes < 1024LL * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(deutsch.toString(double(bytes) / mb, 'f', 1));
    return QStringLiteral("%1 GB").arg(deutsch.toString(double(bytes) / mb / 1024.0, 'f', 1));
}

} // namespace ostrel::SyncRegeln
