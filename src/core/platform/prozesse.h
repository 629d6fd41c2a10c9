#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace ostrel {

struct ProzessErgebnis {
    bool gestartet = false;
    int exitCode = -1;
    QByteArray fehlerAusgabe; // what the program wrote to its error output
    QString fehler;           // why it could not be started or did not end normally
};

// Launching external programs and ending this process: the seam between the program and the
// operating system, so that a test on Linux sees which program would start with which arguments
// without running Windows programs.
class Prozesse {
public:
    virtual ~Prozesse() = default;

    // Runs a system program ("tar") to its end on a worker and yields its exit code and error
    // output.
    virtual QCoro::Task<ProzessErgebnis> ausfuehren(QString programm, QStringList argumente) = 0;
    // Starts a program as a separate process that outlives this one; false if it did not start.
    virtual bool abloesen(QString programm, QStringList argumente) = 0;
    // Ends this process at once with the exit code.
    virtual void beenden(int exitCode) = 0;
};

// The operating system's programs. A program named without a path is looked up where the system
// keeps its own tools, not along PATH: on Windows in System32 (tar.exe there is bsdtar and reads
// ZIP; a GNU tar earlier on PATH does not), elsewhere "tar" is bsdtar from libarchive-tools.
class SystemProzesse : public Prozesse {
public:
    QCoro::Task<ProzessErgebnis> ausfuehren(QString programm, QStringList argumente) override;
    bool abloesen(QString programm, QStringList argumente) override;
    void beenden(int exitCode) override;

    static QString programmPfad(const QString &programm);
    static SystemProzesse &instanz();
};

} // namespace ostrel
