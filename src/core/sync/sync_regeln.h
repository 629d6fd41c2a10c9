#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// The bounds that both sides of the device sync hold outside input to. Each check yields a German
// reason when the input falls outside, and none when it may pass.
namespace ostrel::SyncRegeln {

// No data folder of this program nests deeper or names longer paths; a deeper tree only slows the
// catalogue down for every later run.
inline constexpr int maxTiefe = 16;
inline constexpr int maxPfadLaenge = 512;
// The largest file one transfer carries: photos and documents stay far below it.
inline constexpr qint64 maxDateiGroesse = 2LL * 1024 * 1024 * 1024;
// What a received file must leave free on the disk, so that saving a document still works.
inline constexpr qint64 platzReserve = 100LL * 1024 * 1024;
// A file time more than this far ahead of the receiving device's clock is a wrong clock, and it
// would make every later edit of the file lose.
inline constexpr qint64 maxVorlaufMs = 24LL * 60 * 60 * 1000;

// A control character, a name deeper than maxTiefe or a path longer than maxPfadLaenge.
std::optional<QString> pfadMangel(const QString &pfad);
// A catalogue path from outside in its one plain spelling: "\\" as "/", empty names and "." gone,
// ".." taken back. None when that leaves nothing or still names a place outside the data folder
// (a leading "/" or "..", an absolute path); purely textual, like QDir::cleanPath.
std::optional<QString> normalerPfad(const QString &pfad);
// A time more than maxVorlaufMs ahead of `jetztMs`.
std::optional<QString> zeitMangel(qint64 geaendertMs, qint64 jetztMs);
// Whether a file of `groesse` bytes may be written where `frei` bytes are free and `vergeben`
// bytes are promised to uploads already under way.
std::optional<QString> platzMangel(qint64 groesse, qint64 frei, qint64 vergeben);

// The token as the sharing side issues it: 32 lower-case hexadecimal digits. Anything else could
// carry header lines or other surprises into every later request.
bool tokenFormGueltig(QByteArrayView token);

// `text` with every control character written as an escape ("\n", "\x1b"), so that a name or
// path from outside cannot forge a line of the event list or of a device list.
QString sichtbar(const QString &text);

// The German text of a system error number, for the event list and the report.
QString systemFehler(int nummer);

// Bytes as the user reads them: "512 Bytes", "3,4 MB", "50,0 GB".
QString groesseText(qint64 bytes);

} // namespace ostrel::SyncRegeln
