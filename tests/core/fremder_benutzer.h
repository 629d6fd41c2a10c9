#pragma once

// A second local user for tests of what one user can do to another through a shared temporary
// folder. Only root can create one and act as it: elsewhere the tests that need it are skipped.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrel::test {

struct FremderBenutzer {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user "ostrel_fremd", created with useradd when it is missing (and then kept: tests running
// at the same time share it). None, with the reason in `grund`, where that is not possible.
inline std::optional<FremderBenutzer> fremderBenutzer(QString &grund)
{
    if (::geteuid() != 0) {
        grund = QStringLiteral("Ein zweiter Benutzer lässt sich nur als root anlegen.");
        return std::nullopt;
    }
    const auto finden = []() -> std::optional<FremderBenutzer> {
        if (const passwd *eintrag = ::getpwnam("ostrel_fremd"))
            return FremderBenutzer{eintrag->pw_uid, eintrag->pw_gid};
        return std::nullopt;
    };
    if (auto da = finden())
        return da;
    const QString useradd =
        QStandardPaths::findExecutable(QStringLiteral("useradd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (useradd.isEmpty()) {
        grund = QStringLiteral("useradd fehlt auf diesem Rechner.");
        return std::nullopt;
    }
    // Another test may be adding the same user at this moment: its success counts as well.
    for (int versuch = 0; versuch < 5; ++versuch) {
        QProcess::execute(useradd,
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                           QStringLiteral("/usr/sbin/nologin"), QStringLiteral("ostrel_fremd")});
        if (auto da = finden())
            return da;
        ::usleep(200'000);
    }
    grund = QStringLiteral("Der Benutzer ostrel_fremd lässt sich nicht anlegen.");
    return std::nullopt;
}

// Runs `tat` as `benutzer` in a child process; true when it reported success. `tat` runs in a
// forked copy of a process with threads: plain system calls only.
inline bool alsFremder(const FremderBenutzer &benutzer, const std::function<bool()> &tat)
{
    const pid_t kind = ::fork();
    if (kind < 0)
        return false;
    if (kind == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(benutzer.gid) == 0 && ::setuid(benutzer.uid) == 0 && tat();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ostrel::test
