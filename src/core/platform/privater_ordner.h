#pragma once

#include <QString>

// The folders of the program's own short-lived files and caches. The platform's temporary folder
// is shared by every local user on Linux, where anyone can create a name first: these files live
// in folders that only this user can enter, created with mode 0700 and checked before every use
// (a real folder, not a link, owned by this user, no access for group or others). A folder that
// fails the check is refused, never replaced by a shared place.
namespace ostrel::PrivaterOrdner {

enum class Art {
    kurzlebig,        // preview PDFs, update work files: the platform's temporary folder
    zwischenspeicher, // caches that outlive the process: the platform's per-user cache folder
};

// The folder under which the private folders of `art` lie: OSTREL_TEMP as it is when set (tests
// and portable installs); otherwise a private folder of this user inside the platform's temporary
// folder, or the per-user cache folder. No disk access.
QString basis(Art art);

// The path of the private folder `name` inside basis(art). No disk access.
QString pfad(Art art, const QString &name);

// basis(art) made ready: created where it is missing; the private folder of the temporary base
// also created with mode 0700 and checked. Throws DateiFehler.
QString basisAnlegen(Art art);

// The private folder `name` inside basis(art), created with mode 0700 where it is missing and
// checked, as is the private folder of the temporary base. Blocking (a few system calls). Throws
// DateiFehler with a German sentence when a folder cannot be created or is not private.
QString anlegen(Art art, const QString &name);

// Whether `ordner` is a private folder of this user as anlegen() leaves it; throws DateiFehler
// with a German sentence when it is not (or is missing).
void pruefen(const QString &ordner);

// Creates `ordner` with mode 0700 where it is missing (its parent must exist), then pruefen(). A
// folder of this user's that others may read but never could write into (as earlier versions
// left theirs) is closed to mode 0700 first; one others could write into is refused.
void sichern(const QString &ordner);

} // namespace ostrel::PrivaterOrdner
