/*
 * Reads each setting from its environment variable and falls back to the built-in default. Nothing
 * is cached: each call looks at the environment again.
 */
#include "installation.h"

#include <cmath>

namespace ostrel::Installation {

namespace {

QString wert(const char *variable, const char *vorgabe)
{
    // A variable that is set but empty still counts as set and replaces the default with an empty
    // text.
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable) : QString::fromUtf8(vorgabe);
}

quint16 port(const char *variable, quint16 vorgabe)
{
    bool ok = false;
    const int zahl = qEnvironmentVariableIntValue(variable, &ok);
    // The range check comes before the narrowing: 70000 would otherwise wrap to port 4464. Unset
    // or non-numeric text leaves `ok` false.
    return ok && zahl >= 0 && zahl <= 65535 ? quint16(zahl) : vorgabe;
}

} // namespace

QString aiUrl()
{
    return wert("OSTREL_AI_URL", OSTREL_VORGABE_AI_URL);
}
QString aiSchluessel()
{
    return wert("OSTREL_AI_KEY", OSTREL_VORGABE_AI_KEY);
}
QString aiSchluesselPraefix()
{
    return wert("OSTREL_AI_KEY_PREFIX", OSTREL_VORGABE_AI_KEY_PREFIX);
}
QString aiKonsole()
{
    return wert("OSTREL_AI_CONSOLE", OSTREL_VORGABE_AI_CONSOLE);
}
QString updateUrl()
{
    return wert("OSTREL_UPDATE_URL", OSTREL_VORGABE_UPDATE_URL);
}
quint16 syncHttpPort()
{
    return port("OSTREL_SYNC_HTTP_PORT", 47653);
}
quint16 syncUdpPort()
{
    return port("OSTREL_SYNC_UDP_PORT", 47654);
}
QString syncBroadcast()
{
    return wert("OSTREL_SYNC_BROADCAST", "255.255.255.255");
}
QStringList briefkopf()
{
    return wert("OSTREL_BRIEFKOPF", OSTREL_VORGABE_BRIEFKOPF).split(u'|');
}
QString fusszeile()
{
    return wert("OSTREL_FUSSZEILE", OSTREL_VORGABE_FUSSZEILE);
}

double zeitfaktor()
{
    bool ok = false;
    const double faktor = qEnvironmentVariable("OSTREL_ZEITFAKTOR").toDouble(&ok);
    return ok && std::isfinite(faktor) && faktor >= 0 ? faktor : 1.0;
}

std::chrono::milliseconds gedehnt(std::chrono::milliseconds dauer)
{
    // Rounded to whole milliseconds: 5 ms at factor 0.5 is 2.5 and becomes 3.
    return std::chrono::milliseconds(std::llround(double(dauer.count()) * zeitfaktor()));
}

} // namespace ostrel::Installation
