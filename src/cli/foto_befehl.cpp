// ostrel foto: prepares a photo as the nameplate reading does and shows the result.
#include "ausgabe.h"
#include "befehle.h"

#include "ai/image_prep.h"
#include "util/atomare_datei.h"
#include "util/worker.h"

#include <QCommandLineParser>

namespace ostrel::cli {

namespace {

// Larger files are no photo; reading them whole would only fill the memory.

QCoro::Task<int> foto(QStringList argumente)
{
    QCommandLineParser parser;
    // Both names belong to one option, so asking for `o` below also finds a value given with
    // --ausgabe.
    parser.addOption({{QStringLiteral("o"), QStringLiteral("ausgabe")}, QString(), QStringLiteral("DATEI")});
    if (!parser.parse(QStringList{QStringLiteral("foto")} + argumente))
        co_return falscheBenutzung(QStringLiteral("foto"), QStringLiteral("Unbekannte Angabe: %1").arg(parser.errorText()));
    if (parser.positionalArguments().size() != 1)
        co_return falscheBenutzung(QStringLiteral("foto"), QStringLiteral("Bitte genau eine Bilddatei angeben."));
    const QString eingabe = parser.positionalArguments().first();
    const QString ausgabe = parser.value(QStringLiteral("o"));
    // An empty name would otherwise look the same as no -o at all, and the command would report
    // success without writing the file.
    if (parser.isSet(QStringLiteral("o")) && ausgabe.isEmpty())
        co_return falscheBenutzung(QStringLiteral("foto"), QStringLiteral("Nach -o fehlt der Name der Ausgabedatei."));

    // Tested before the read, so a file that is too large is not loaded first.
    if (const std::optional<QString> fehler = fotoDateiUnbrauchbar(eingabe)) {
        meldung(*fehler);
        co_return Ende::fehlschlag;
    }

    // The path is captured by value, so the job handed to the worker owns what it needs.
    auto lesen = [eingabe] { return leseDatei(eingabe); };
    QByteArray bytes = co_await aufWorker(std::move(lesen));
    // Optional because the image is created inside the try block but used after it.
    std::optional<PreparedImage> bild;
    try {
        bild.emplace(co_await ImagePrep::aufbereiten(std::move(bytes)));
    } catch (const ImagePrepException &fehler) {
        meldung(fehler.message());
        co_return Ende::fehlschlag;
    }

    // The file is written before the result lines, so an exception while writing leaves no result
    // on stdout.
    if (!ausgabe.isEmpty()) {
        auto schreiben = [ausgabe, jpeg = bild->bytes()] { schreibeAtomar(ausgabe, jpeg); };
        co_await aufWorker(std::move(schreiben));
    }
    zeile(bild->text());
    if (bild->qualityHint())
        zeile(*bild->qualityHint());
    co_return Ende::erfolg;
}

} // namespace

void fotoBefehl(Befehle &befehle)
{
    befehle[QStringLiteral("foto")] = {
        QStringLiteral("Foto für die Typenschild-Auswertung aufbereiten"),
        QStringLiteral("ostrel foto DATEI [-o AUS.jpg]\n\n"
                       "Bereitet ein Foto (JPEG, PNG oder WebP) so auf, wie es zur Auswertung geschickt wird:\n"
                       "aufgerichtet, höchstens 2576 Pixel an der langen Kante, JPEG mit Qualität 92.\n"
                       "Zeile 1: Breite x Höhe, Größe und geschätzte Bildtokens.\n"
                       "Zeile 2, nur wenn es einen gibt: der Hinweis der Qualitätsprüfung.\n"
                       "-o DATEI schreibt das aufbereitete JPEG in DATEI.\n"
                       "Exit-Code 1: Die Datei fehlt oder das Bild ist nicht lesbar."),
        foto};
}

} // namespace ostrel::cli
