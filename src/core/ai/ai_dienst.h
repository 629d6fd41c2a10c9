#pragma once

#include <QNetworkRequest>
#include <QString>

// The AI service's messages endpoint, shared by every call to it (readings, dictation, key test).
namespace ostrel::AiDienst {

inline constexpr char anthropicVersion[] = "2023-06-01";

// POST target "{base address}/v1/messages" with the three headers the service requires.
QNetworkRequest anfrage(const QString &schluessel);

} // namespace ostrel::AiDienst
