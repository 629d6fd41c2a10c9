// ostrel_ai_server: the AI service's stand-in as a program of its own, to try nameplate reading,
// dictation and the key test without network. Answers every valid request like a service that
// read a plausible nameplate or dictation; runs until it is interrupted.
#include "ai_server.h"

#include "ai/claude_client.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using ostrel::ClaudeNameplateExtractor;
using ostrel::fake::AiServer;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("port"), QString(), QStringLiteral("PORT"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("schluessel"), QString(), QStringLiteral("SCHLUESSEL"), QStringLiteral("sk-ant-test-0000-schluessel")});
    parser.addOption({QStringLiteral("fehler"), QString(), QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("help"), QString()});
    QTextStream fehler(stderr);
    const auto hilfe =
        QStringLiteral("ostrel_ai_server [--port PORT] [--schluessel SCHLUESSEL] [--fehler N]\n\n"
                       "Nimmt Anfragen wie der KI-Dienst unter http://127.0.0.1:PORT/v1/messages an und beantwortet sie mit\n"
                       "einem festen Typenschild- oder Diktat-Ergebnis. Port 0 wählt einen freien Port. Nur der angegebene\n"
                       "Schlüssel (Vorgabe sk-ant-test-0000-schluessel) gilt. Die Adresse steht in der ersten Zeile der\n"
                       "Ausgabe; für ostrel: OSTREL_AI_URL=http://127.0.0.1:PORT OSTREL_AI_KEY=SCHLUESSEL\n"
                       "--fehler N: die N-te Typenschild-Auswertung scheitert mit Status 500, auch bei jeder Wiederholung\n"
                       "(zum Ausprobieren eines Tores, das in einer Serie nicht gelesen werden kann).\n");
    if (!parser.parse(app.arguments()) || parser.isSet(QStringLiteral("help")) || !parser.positionalArguments().isEmpty()) {
        fehler << hilfe;
        return parser.isSet(QStringLiteral("help")) ? 0 : 2;
    }
    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    const QByteArray schluessel = parser.value(QStringLiteral("schluessel")).toUtf8();
    bool fehlerOk = false;
    const int fehlerBei = parser.value(QStringLiteral("fehler")).toInt(&fehlerOk);
    if (!portOk || port > 65535 || schluessel.isEmpty() || !fehlerOk || fehlerBei < 0) {
        fehler << "Port oder Schlüssel ist ungültig.\n" << hilfe;
        return 2;
    }

    AiServer server(schluessel);
    if (fehlerBei > 0) {
        for (int i = 1; i < fehlerBei; ++i)
            server.folge(AiServer::nachricht(AiServer::beispielTypenschild()));
        for (int i = 0; i < ClaudeNameplateExtractor::maxVersuche; ++i)
            server.folge(AiServer::fehler(500, "api_error", "Internal server error"));
    }
    if (!server.starten(quint16(port))) {
        fehler << "Der Server kann nicht auf 127.0.0.1:" << port << " lauschen.\n";
        return 1;
    }
    std::printf("%s\n", server.basisUrl().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
