#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel::UpdateSkript {

// The batch script that applies a desktop update once the program has ended: it waits about two
// seconds, mirrors the new program folder over the installed one, starts the new program, and
// removes the work folder and itself. On a copy failure it shows the error and keeps the work
// folder. Lines are joined with CR LF, without a line end after the last, in UTF-8. Paths are
// full paths in the platform's form.
QByteArray text(const QString &neuerOrdner, const QString &programmOrdner, const QString &programmDatei,
                const QString &arbeitsOrdner);

} // namespace ostrel::UpdateSkript
