#include "rundgang_auswerter.h"

#include "rundgang/rundgang_daten.h"

namespace ostrel::Rundgang {

namespace {

QByteArray tourSchluessel()
{
    const QByteArray praefix = qgetenv("OSTREL_AI_KEY_PREFIX");
    return praefix.isEmpty() ? "sk-ant-rundgang" : praefix + "rundgang";
}

std::optional<QByteArray> gesetzt(const char *variable)
{
    return qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt;
}

void zuruecksetzen(const char *variable, const std::optional<QByteArray> &wert)
{
    if (wert)
        qputenv(variable, *wert);
    else
        qunsetenv(variable);
}

} // namespace

Auswerter::Auswerter() : m_schluessel(tourSchluessel()), m_dienst(m_schluessel)
{
    m_dienst.vorgabe([this](const fake::AiServer::Anfrage &) { return antwort(); });
}

Auswerter::~Auswerter()
{
    beenden();
}

bool Auswerter::starten()
{
    if (m_vorher)
        return true;
    if (!m_dienst.starten())
        return false;
    m_vorher = Vorher{gesetzt("OSTREL_AI_URL"), gesetzt("OSTREL_AI_KEY")};
    qputenv("OSTREL_AI_URL", m_dienst.basisUrl().toUtf8());
    qputenv("OSTREL_AI_KEY", m_schluessel);
    return true;
}

void Auswerter::beenden()
{
    m_dienst.stoppen();
    if (const std::optional<Vorher> vorher = std::exchange(m_vorher, std::nullopt)) {
        zuruecksetzen("OSTREL_AI_URL", vorher->url);
        zuruecksetzen("OSTREL_AI_KEY", vorher->schluessel);
    }
}

void Auswerter::halten(bool halten)
{
    m_dienst.halten(halten);
}

void Auswerter::ablehnen(int nummer)
{
    m_ablehnenBei = m_anfragen + nummer;
}

// The tour's reading as the vendor gives it, or its refusal of a picture that shows no nameplate.
fake::AiServer::Antwort Auswerter::antwort()
{
    fake::Nachricht art;
    art.model = "claude-sonnet-4-5";
    if (++m_anfragen == m_ablehnenBei)
        art.stopReason = "refusal";
    return fake::AiServer::nachricht(ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")), art);
}

} // namespace ostrel::Rundgang
