#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace ostrel::cli {

// One command of the tool: its help text and what it does with the arguments after its name.
struct Befehl {
    QString zusammenfassung; // one line in `ostrel --help`
    QString hilfe;           // `ostrel BEFEHL --help`
    std::function<QCoro::Task<int>(QStringList argumente)> ausfuehren;
};

using Befehle = std::map<QString, Befehl>;

void dokumentBefehle(Befehle &befehle);
void fotoBefehl(Befehle &befehle);
void pdfBefehle(Befehle &befehle);
void unterschriftBefehle(Befehle &befehle);
void sicherungBefehle(Befehle &befehle);
void updateBefehle(Befehle &befehle);
void kostenBefehl(Befehle &befehle);
void zugangBefehl(Befehle &befehle);
void diktatBefehl(Befehle &befehle);
void abgleichBefehle(Befehle &befehle);
void typenschildBefehl(Befehle &befehle);
void einstellungenBefehle(Befehle &befehle);
void faelligBefehle(Befehle &befehle);

// Why the photo the user named cannot be read (missing, not a file, too large for a photo), as a
// German sentence; none when it can.
std::optional<QString> fotoDateiUnbrauchbar(const QString &pfad);

// The single document id of a command such as `pruefen`, `loeschen` or `folge`; sets `ende` when
// it is missing or malformed (the sentence is on stderr then).
std::optional<QString> idArgument(const QString &befehl, const QStringList &argumente, int &ende);
// "Es gibt kein Dokument mit der Kennung „{id}“."
QString keinDokument(const QString &id);

// Wrong usage: the German sentence on stderr, a pointer to the help, exit 2.
int falscheBenutzung(const QString &befehl, const QString &grund);

// Why the options could not be parsed, in German: QCommandLineParser's errorText() is English.
QString parserFehler(const QCommandLineParser &parser);

} // namespace ostrel::cli
