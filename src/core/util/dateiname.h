#pragma once

#include <QString>

namespace ostrel {

// German umlauts and ß written out as on a keyboard without them: Ä→Ae, Ö→Oe, Ü→Ue, ä→ae, ö→oe,
// ü→ue, ß→ss (ẞ→SS). Every other character stays.
QString umlauteAusschreiben(QString text);

// A file name that every file system and mail program takes: umlauts written out, then every run
// of characters other than ASCII letters, digits, "_", "-" and "." replaced by one "_".
QString dateinamensSicher(const QString &roh);

} // namespace ostrel
