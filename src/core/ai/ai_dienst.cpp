#include "ai_dienst.h"

#include "platform/installation.h"

#include <QUrl>

namespace ostrel::AiDienst {

QNetworkRequest anfrage(const QString &schluessel)
{
    QString basis = Installation::aiUrl();
    while (basis.endsWith(u'/'))
        basis.chop(1);
    QNetworkRequest anfrage(QUrl(basis + QStringLiteral("/v1/messages")));
    anfrage.setRawHeader("x-api-key", schluessel.toUtf8());
    anfrage.setRawHeader("anthropic-version", anthropicVersion);
    anfrage.setRawHeader("content-type", "application/json");
    // The service answers each request on its own; a redirect would carry the key elsewhere.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return anfrage;
}

} // namespace ostrel::AiDienst
