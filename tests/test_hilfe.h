#pragma once

#include "sync/sync_dateien.h"
#include "util/synchron.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::test {

using ostrel::synchron;

// A fresh documents, application-support and temporary folder for one test; the program's kept
// data folder and device id are forgotten before and after.
class TestOrdner {
public:
    TestOrdner()
    {
        qputenv("OSTREL_DOKUMENTE", QFile::encodeName(m_wurzel.filePath(QStringLiteral("Dokumente"))));
        qputenv("OSTREL_APPDATEN", QFile::encodeName(m_wurzel.filePath(QStringLiteral("AppDaten"))));
        qputenv("OSTREL_TEMP", QFile::encodeName(m_wurzel.filePath(QStringLiteral("Temp"))));
        SyncDateien::vergessen();
    }
    ~TestOrdner() { SyncDateien::vergessen(); }
    TestOrdner(const TestOrdner &) = delete;
    TestOrdner &operator=(const TestOrdner &) = delete;

    QString wurzel() const { return m_wurzel.path(); }
    QString dokumente() const { return m_wurzel.filePath(QStringLiteral("Dokumente")); }
    QString daten() const { return dokumente() + QStringLiteral("/OstrelPruefbuch"); }
    QString appDaten() const { return m_wurzel.filePath(QStringLiteral("AppDaten")); }
    QString pfad(const QString &relativ) const { return daten() + u'/' + relativ; }

    // Writes a file below the data folder, creating its folders.
    void lege(const QString &relativ, const QByteArray &inhalt) const
    {
        const QString ziel = pfad(relativ);
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    QByteArray lies(const QString &relativ) const
    {
        QFile f(pfad(relativ));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_wurzel;
};

} // namespace ostrel::test
