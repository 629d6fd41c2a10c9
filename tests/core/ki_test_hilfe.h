#pragma once

// Helpers of the tests of settings, access key and cost ledger.

#include "data/schluessel_repository.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace ostrel::test {

// Sets or removes environment variables for one test and puts the old values back afterwards.
class Umgebung {
public:
    Umgebung() = default;
    Umgebung(const Umgebung &) = delete;
    Umgebung &operator=(const Umgebung &) = delete;
    ~Umgebung()
    {
        for (auto it = m_alt.rbegin(); it != m_alt.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    void setze(const char *name, const QByteArray &wert)
    {
        merke(name);
        qputenv(name, wert);
    }
    void entferne(const char *name)
    {
        merke(name);
        qunsetenv(name);
    }

private:
    void merke(const char *name)
    {
        m_alt.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_alt;
};

// The run-wide own key is forgotten before and after a test.
struct OhneEigenenSchluessel {
    OhneEigenenSchluessel() { SchluesselRepository::vergessen(); }
    ~OhneEigenenSchluessel() { SchluesselRepository::vergessen(); }
};

struct Lauf {
    int ende = -1;
    QString aus;
    QString fehler;
    QStringList zeilen() const { return aus.split(u'\n', Qt::SkipEmptyParts); }
};

// Runs the real tool with this process's environment (the test's folders included).
inline Lauf ostrelLauf(const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    prozess.start(QStringLiteral(OSTREL_CLI), argumente);
    EXPECT_TRUE(prozess.waitForFinished(60'000)) << argumente.join(u' ').toStdString();
    Lauf lauf;
    lauf.ende = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.aus = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

} // namespace ostrel::test
