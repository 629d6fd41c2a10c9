#pragma once

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace ostrel::test {

struct Aufruf {
    int exitCode = -1;
    QStringList zeilen;    // stdout, line by line
    QString fehler;        // stderr
};

// Runs the command-line tool with the test's environment. The event loop keeps turning while it
// runs, so servers of the test in this process can answer it.
inline Aufruf ostrel(const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QEventLoop schleife;
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&prozess, &QProcess::errorOccurred, &schleife, &QEventLoop::quit);
    QTimer::singleShot(120'000, &schleife, &QEventLoop::quit);
    prozess.start(QStringLiteral(OSTREL_CLI), argumente);
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec();
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished();
    }
    Aufruf a;
    a.exitCode = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    const QString aus = QString::fromUtf8(prozess.readAllStandardOutput());
    a.zeilen = aus.split(u'\n', Qt::SkipEmptyParts);
    a.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return a;
}

} // namespace ostrel::test
