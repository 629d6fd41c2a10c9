#include "update_skript.h"

#include <QDir>
#include <QStringList>

namespace ostrel::UpdateSkript {

namespace {

// A path inside double quotes of a batch file. cmd expands "%" even there, so it is doubled; a
// folder that ends in a separator ("C:\") would escape the closing quote, so "." follows it.
QString pfad(const QString &roh, bool ordner)
{
    QString p = QDir::toNativeSeparators(roh);
    if (ordner && (p.endsWith(u'\\') || p.endsWith(u'/')))
        p += u'.';
    return p.replace(u'%', QStringLiteral("%%"));
}

bool nurAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

} // namespace

QByteArray text(const QString &neuerOrdner, const QString &programmOrdner, const QString &programmDatei,
                const QString &arbeitsOrdner)
{
    const QString neu = pfad(neuerOrdner, true);
    const QString ziel = pfad(programmOrdner, true);
    const QString programm = pfad(programmOrdner + u'/' + programmDatei, false);
    const QString arbeit = pfad(arbeitsOrdner, true);

    QStringList zeilen{QStringLiteral("@echo off")};
    // cmd reads a batch file in the console's OEM code page; a path with umlauts (a user folder
    // such as C:\Users\Jürgen) only survives when the script switches to UTF-8 first.
    if (!nurAscii(neu + ziel + programm + arbeit))
        zeilen << QStringLiteral("chcp 65001 >nul");
    zeilen << QStringLiteral("title Ostrel Pruefbuch - Update")
           << QStringLiteral("echo Update wird angewendet, bitte kurz warten ...") << QStringLiteral("ping -n 3 127.0.0.1 >nul")
           << QStringLiteral("robocopy \"%1\" \"%2\" /e /is /it /r:60 /w:1 >nul").arg(neu, ziel)
           << QStringLiteral("if errorlevel 8 (") << QStringLiteral("  echo.")
           << QStringLiteral("  echo FEHLER: Kopieren fehlgeschlagen. App schliessen und Update erneut starten.")
           << QStringLiteral("  pause") << QStringLiteral("  exit /b 1") << QStringLiteral(")")
           << QStringLiteral("start \"\" \"%1\"").arg(programm) << QStringLiteral("rd /s /q \"%1\"").arg(arbeit)
           << QStringLiteral("del \"%~f0\"");
    return zeilen.join(QStringLiteral("\r\n")).toUtf8();
}

} // namespace ostrel::UpdateSkript
