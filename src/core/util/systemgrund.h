#pragma once

#include <QFileDevice>
#include <QString>

// The operating system's reason for a failed call, in German, for the end of a German sentence
// ("… lässt sich nicht schreiben: Auf dem Datenträger ist kein Platz mehr."). The system and Qt
// word their reasons in English; a technician reads them in the program's language.
namespace ostrel::systemgrund {

// The reason for an error number (errno).
QString zuNummer(int fehlernummer);

// The reason for the last failure of `datei`. Qt words it from the system's error number; a
// text that names no known reason is kept as it stands.
QString zuDatei(const QFileDevice &datei);

// The same for a reason that Qt or the C library worded already.
QString zuText(const QString &systemText);

} // namespace ostrel::systemgrund
