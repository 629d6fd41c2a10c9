#pragma once

#include "data/datenordner.h"
#include "util/synchron.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace ostrel::test {

// The tests' German texts as QString, umlauts and all.
inline QString q(const char *text)
{
    return QString::fromUtf8(text);
}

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
        Datenordner::vergessen();
    }
    ~TestOrdner() { Datenordner::vergessen(); }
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

// One run of the command-line tool.
struct Lauf {
    int ende = -1;  // exit code; -1 when it crashed or had to be stopped
    QString aus;    // stdout
    QString fehler; // stderr
    QStringList zeilen() const { return aus.split(u'\n', Qt::SkipEmptyParts); }
};

// Runs the real tool with this process's environment (the test's folders included). The event
// loop keeps turning while it runs, so servers of the test in this process can answer it.
inline Lauf ostrelLauf(const QStringList &argumente, const QString &arbeitsordner = QString())
{
    QProcess prozess;
    prozess.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    if (!arbeitsordner.isEmpty())
        prozess.setWorkingDirectory(arbeitsordner);
    QEventLoop schleife;
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&prozess, &QProcess::errorOccurred, &schleife, &QEventLoop::quit);
    QTimer::singleShot(120'000, &schleife, &QEventLoop::quit);
    prozess.start(QStringLiteral(OSTREL_CLI), argumente);
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec();
    EXPECT_EQ(prozess.state(), QProcess::NotRunning) << argumente.join(u' ').toStdString();
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished();
    }
    Lauf lauf;
    lauf.ende = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.aus = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

} // namespace ostrel::test
