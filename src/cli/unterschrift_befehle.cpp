// ostrel unterschrift ROLLE einlesen BILD | ROLLE loeschen: the stored signatures and the stamp.
#include "ausgabe.h"
#include "befehle.h"

#include "data/unterschrift_repository.h"
#include "util/atomare_datei.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::cli {

namespace {

const QString befehlName = QStringLiteral("unterschrift");

QCoro::Task<int> unterschrift(QStringList argumente)
{
    // value(0) yields an empty string when the argument is missing, where at(0) would be out of
    // range. A missing role and an unknown one thus end in the same usage error.
    const std::optional<UnterschriftRolle> rolle = unterschrift_rolle::ausWert(argumente.value(0));
    if (!rolle)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte „monteur“, „betreiber“ oder „stempel“ angeben."));
    const QString aktion = argumente.value(1);
    UnterschriftRepository ablage;

    // The count is part of the test: "stempel loeschen x" has three arguments, fails here and
    // falls through to the usage error below, so nothing is deleted on a mistyped call.
    if (aktion == QLatin1String("loeschen") && argumente.size() == 2) {
        co_await ablage.loeschen(*rolle);
        zeile(QStringLiteral("%1: gelöscht.").arg(unterschrift_rolle::label(*rolle)));
        co_return Ende::erfolg;
    }
    // Past this line there are exactly three arguments, which is what makes at(2) valid.
    if (aktion != QLatin1String("einlesen") || argumente.size() != 3)
        co_return falscheBenutzung(befehlName, QStringLiteral("Bitte „einlesen BILD“ oder „loeschen“ angeben."));

    const QString datei = argumente.at(2);
    // isFile is false for a folder as well as for a missing path, so both stop here before
    // leseDatei is called.
    if (!QFileInfo(datei).isFile()) {
        meldung(QStringLiteral("Die Datei %1 gibt es nicht.").arg(QDir::toNativeSeparators(datei)));
        co_return Ende::fehlschlag;
    }
    const QByteArray bild = leseDatei(datei);
    // An empty optional means success; otherwise it holds the sentence for the user. As the help
    // text promises, the image stored before stays in place then.
    if (const std::optional<QString> fehler = co_await ablage.speichernAusBild(*rolle, bild)) {
        meldung(*fehler);
        co_return Ende::fehlschlag;
    }
    // The path is the only output on stdout, so a script can take it over directly. It is asked
    // for by role because the stored file is not the one that was passed in.
    zeile(QDir::toNativeSeparators(co_await UnterschriftRepository::pfad(*rolle)));
    co_return Ende::erfolg;
}

} // namespace

void unterschriftBefehle(Befehle &befehle)
{
    befehle[befehlName] = {
        QStringLiteral("Unterschriften und Firmenstempel einlesen oder löschen"),
        QStringLiteral("ostrel unterschrift monteur|betreiber|stempel einlesen BILD\n"
                       "ostrel unterschrift monteur|betreiber|stempel loeschen\n\n"
                       "einlesen: stellt eine fotografierte oder gescannte Unterschrift (oder den Stempel) frei,\n"
                       "speichert sie und gibt den Pfad der gespeicherten Datei aus. Ist auf dem Bild nichts zu\n"
                       "erkennen oder lässt es sich nicht lesen, bleibt das alte Bild und der Grund steht auf\n"
                       "stderr (Exit-Code 1).\n"
                       "loeschen: löscht das hinterlegte Bild der Rolle."),
        unterschrift};
}

} // namespace ostrel::cli
