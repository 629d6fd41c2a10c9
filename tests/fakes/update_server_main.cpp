// ostrel_update_server: the update server's stand-in as a program of its own, to try the update
// check and download by hand. Serves the files of one folder (version.json and the update files
// it names) on 127.0.0.1 and ends by itself.
#include "update_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using ostrel::fake::UpdateServer;

// Turns the command line into one running UpdateServer: options are parsed and checked first, then
// the server starts, then the base address goes to stdout and the event loop takes over. The
// lifetime callback quits that loop, which ends the process. Exit code 2 means unusable arguments,
// 1 that the server could not start, and 0 a requested help text or a normal end.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("ordner"), QString(), QStringLiteral("ORDNER")});
    parser.addOption({QStringLiteral("port"), QString(), QStringLiteral("PORT"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("lebensdauer"), QString(), QStringLiteral("SEKUNDEN"), QStringLiteral("600")});
    parser.addOption({QStringLiteral("ohne-laenge"), QString()});
    parser.addOption({QStringLiteral("help"), QString()});
    QTextStream fehler(stderr);
    const auto hilfe = QStringLiteral(
        "ostrel_update_server --ordner ORDNER [--port PORT] [--lebensdauer SEKUNDEN] [--ohne-laenge]\n\n"
        "Liefert die Dateien des Ordners (version.json und die Update-Dateien) unter http://127.0.0.1:PORT/ aus.\n"
        "Port 0 wählt einen freien Port. Nach der Lebensdauer (Vorgabe 600 s) beendet sich der Server selbst.\n"
        "--ohne-laenge sendet keine Content-Length, das Ende der Antwort zeigt dann das Schließen der Verbindung.\n"
        "Die Adresse steht in der ersten Zeile der Ausgabe; für ostrel: OSTREL_UPDATE_URL=http://127.0.0.1:PORT/\n");
    // parse() only reports errors, whereas process() would exit by itself, so usage text and exit
    // code stay decided here.
    if (!parser.parse(app.arguments()) || parser.isSet(QStringLiteral("help")) || !parser.isSet(QStringLiteral("ordner"))) {
        fehler << hilfe;
        return parser.isSet(QStringLiteral("help")) ? 0 : 2;
    }
    bool portOk = false;
    bool dauerOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    const double sekunden = parser.value(QStringLiteral("lebensdauer")).toDouble(&dauerOk);
    // The range check has to precede the quint16 cast below: 65536 would wrap to 0 and silently
    // pick a free port.
    if (!portOk || port > 65535 || !dauerOk || sekunden <= 0) {
        fehler << "Port oder Lebensdauer ist keine gültige Zahl.\n" << hilfe;
        return 2;
    }

    UpdateServer server(parser.value(QStringLiteral("ordner")),
                        parser.isSet(QStringLiteral("ohne-laenge")) ? UpdateServer::Verhalten::ohneLaenge
                                                                    : UpdateServer::Verhalten::normal);
    if (!server.starten(quint16(port))) {
        fehler << "Der Server kann nicht auf 127.0.0.1:" << port << " lauschen.\n";
        return 1;
    }
    // Fractions of a second count: 0.5 becomes 500 ms.
    server.lebensdauer(std::chrono::milliseconds(qint64(sekunden * 1000)), [] { QCoreApplication::quit(); });
    std::printf("%s\n", server.basisUrl().toUtf8().constData());
    // Piped output is buffered, so without the flush a reader would wait for the address until the
    // program ends.
    std::fflush(stdout);
    return app.exec();
}
