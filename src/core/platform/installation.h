#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace ostrel::Installation {

// Per-installation values: baked in by the build, overridable by the environment variable of the
// same meaning.
QString aiUrl();               // OSTREL_AI_URL
QString aiSchluessel();        // OSTREL_AI_KEY, default: the build's ANTHROPIC_API_KEY
QString aiSchluesselPraefix(); // OSTREL_AI_KEY_PREFIX
QString aiKonsole();           // OSTREL_AI_CONSOLE
QString updateUrl();           // OSTREL_UPDATE_URL
quint16 syncHttpPort();        // OSTREL_SYNC_HTTP_PORT
quint16 syncUdpPort();         // OSTREL_SYNC_UDP_PORT
QString syncBroadcast();       // OSTREL_SYNC_BROADCAST
QStringList briefkopf();       // OSTREL_BRIEFKOPF, lines separated by "|"
QString fusszeile();           // OSTREL_FUSSZEILE

// OSTREL_ZEITFAKTOR: every wait and time limit of the program is multiplied by it.
double zeitfaktor();
std::chrono::milliseconds gedehnt(std::chrono::milliseconds dauer);

} // namespace ostrel::Installation
