#pragma once

// Helpers of the tests of settings, access key and cost ledger.

#include "data/schluessel_repository.h"
#include "test_hilfe.h"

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

} // namespace ostrel::test
