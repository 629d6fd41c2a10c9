/*
 * Resolves a program name to the system's own tool, runs it to its end on a worker or starts it
 * detached, and ends this process. Failures to start and crashes come back as German sentences in
 * the result, not as exceptions.
 */
#include "prozesse.h"

#include "util/worker.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace ostrel {

QString SystemProzesse::programmPfad(const QString &programm)
{
    // A name with a separator is already a path and is taken as it stands.
    if (programm.contains(u'/') || programm.contains(u'\\'))
        return programm;
#ifdef Q_OS_WIN
    const QString system = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows")) + QStringLiteral("\\System32\\");
    const QString name =
        programm.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? programm : programm + QStringLiteral(".exe");
    if (QFileInfo::exists(system + name))
        return system + name;
    return programm;
#else
    const QString name = programm == QLatin1String("tar") ? QStringLiteral("bsdtar") : programm;
    const QString gefunden = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    // If neither folder has it, the bare name goes on, so for "tar" a failed start names bsdtar.
    return gefunden.isEmpty() ? name : gefunden;
#endif
}

namespace {

// Qt words these in English.
QString prozessGrund(const QProcess &prozess)
{
    switch (prozess.error()) {
    case QProcess::FailedToStart:
        return QStringLiteral("Das Programm %1 lässt sich nicht starten.").arg(QDir::toNativeSeparators(prozess.program()));
    case QProcess::Crashed:
        return QStringLiteral("Das Programm %1 ist abgestürzt.").arg(QDir::toNativeSeparators(prozess.program()));
    default: return QStringLiteral("Das Programm %1 ist gescheitert.").arg(QDir::toNativeSeparators(prozess.program()));
    }
}

} // namespace

QCoro::Task<ProzessErgebnis> SystemProzesse::ausfuehren(QString programm, QStringList argumente)
{
    // QProcess's blocking calls need no event loop, so the worker simply waits for the end.
    auto arbeit = [pfad = programmPfad(programm), argumente] {
        ProzessErgebnis ergebnis;
        QProcess prozess;
        prozess.setProcessChannelMode(QProcess::SeparateChannels);
        // A program that asks for input reads end-of-file at once instead of waiting forever.
        prozess.setStandardInputFile(QProcess::nullDevice());
        prozess.start(pfad, argumente);
        // -1 means no time limit, here and below. On failure `gestartet` stays false and
        // `exitCode` stays -1.
        if (!prozess.waitForStarted(-1)) {
            ergebnis.fehler = prozessGrund(prozess);
            return ergebnis;
        }
        ergebnis.gestartet = true;
        prozess.waitForFinished(-1);
        ergebnis.fehlerAusgabe = prozess.readAllStandardError();
        if (prozess.exitStatus() == QProcess::NormalExit) {
            ergebnis.exitCode = prozess.exitCode();
        } else {
            ergebnis.fehler = prozessGrund(prozess);
            // After a crash `exitCode` stays -1; a caller that shows only the error output still
            // gets a sentence.
            if (ergebnis.fehlerAusgabe.isEmpty())
                ergebnis.fehlerAusgabe = ergebnis.fehler.toUtf8();
        }
        return ergebnis;
    };
    co_return co_await aufWorker(std::move(arbeit));
}

bool SystemProzesse::abloesen(QString programm, QStringList argumente)
{
    QProcess prozess;
    prozess.setProgram(programmPfad(programm));
    prozess.setArguments(argumente);
    // Qt's temporary folder, not Ordner::temp(), so OSTREL_TEMP has no effect here.
    prozess.setWorkingDirectory(QDir::tempPath());
    return prozess.startDetached();
}

void SystemProzesse::beenden(int exitCode)
{
    // _Exit() does not flush the C streams, so buffered output would be lost without these two
    // calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // At once: no event loop turn, no destructors that could wait for workers while the update
    // script already waits for this process to go.
    std::_Exit(exitCode);
}

SystemProzesse &SystemProzesse::instanz()
{
    static SystemProzesse prozesse;
    return prozesse;
}

} // namespace ostrel
