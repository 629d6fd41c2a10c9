#pragma once

#include "vorschau/pdf_ausgabe.h"

#include "update/update_info.h"
#include "update/update_service.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace ostrel {

class Prozesse;

// What the settings screen sets going outside itself: packing a backup, asking the update server,
// installing an update, and showing a folder in the platform's file manager. One set for the run,
// replaceable as a whole, so that the screenshot tour can show each step of these flows and a test
// can install an update without ending itself.
struct EinstellungenDienste {
    using Fortschritt = UpdateService::Fortschritt;

    // The full path of the finished backup; throws when it fails.
    std::function<QCoro::Task<QString>()> sicherungErstellen;
    // The newer version on offer, or none; throws UpdateException (and LeseFehler for a
    // version.json of the wrong shape).
    std::function<QCoro::Task<std::optional<UpdateInfo>>()> updatePruefen;
    // Downloads, verifies and installs. True once the installation has been handed over (on the
    // Windows desktop the program then ends); false when the update was only downloaded and
    // verified, on a platform where this program does not install. Throws UpdateException.
    std::function<QCoro::Task<bool>(UpdateInfo, Fortschritt)> updateInstallieren;
    // Opens the folder of this file in the file manager; false when that could not be started.
    std::function<bool(const QString &datei)> ordnerZeigen;

    // The real services of this platform.
    static EinstellungenDienste system();
    // The set in use; starts as system().
    static EinstellungenDienste &aktuell();
};

// Opens the file manager on `datei`'s folder: the Explorer or the Finder with the file selected,
// started through `prozesse`; elsewhere the desktop's own handler of the folder's URL (`oeffnen`).
bool ordnerZeigen(const QString &datei, PdfAusgabe::Dateiverwaltung verwaltung, Prozesse &prozesse,
                  const std::function<bool(const QUrl &)> &oeffnen);

} // namespace ostrel
