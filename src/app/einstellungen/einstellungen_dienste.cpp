/*
 * Provides the working set of services behind the settings flows. Small coroutines each create a
 * service, await it and pass its result or exception on; system() binds them into the
 * std::function members, and aktuell() holds the one set that callers read or replace.
 */
#include "einstellungen_dienste.h"

#include "data/backup_service.h"
#include "platform/prozesse.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ostrel {

namespace {

// The service is a local of the coroutine and so lives until the awaited work has ended. A plain
// lambda that created it and returned its task would destroy it too early.
QCoro::Task<QString> sicherungSystem()
{
    const BackupService dienst;
    co_return co_await dienst.erstellen();
}

QCoro::Task<std::optional<UpdateInfo>> pruefenSystem()
{
    const UpdateService dienst;
    co_return co_await dienst.pruefen();
}

QCoro::Task<bool> installierenSystem(UpdateInfo info, UpdateService::Fortschritt fortschritt)
{
    const UpdateService dienst;
    if constexpr (UpdateService::installiertHier) {
        co_await dienst.installieren(std::move(info), std::move(fortschritt));
        co_return true;
    } else {
        // Only the Windows desktop build replaces its program folder; elsewhere the download is
        // still checked, so a broken offer shows up before anyone installs it.
        co_await dienst.laden(std::move(info), std::move(fortschritt));
        co_return false;
    }
}

} // namespace

bool ordnerZeigen(const QString &datei, PdfAusgabe::Dateiverwaltung verwaltung, Prozesse &prozesse,
                  const std::function<bool(const QUrl &)> &oeffnen)
{
    // The URL names the folder and not the file: "/a/b/x.zip" opens "/a/b", with nothing selected.
    if (verwaltung == PdfAusgabe::Dateiverwaltung::xdgOpen)
        return oeffnen(QUrl::fromLocalFile(QFileInfo(datei).absolutePath()));
    const PdfAusgabe::Aufruf aufruf = PdfAusgabe::dateiZeigen(datei, verwaltung);
    return prozesse.abloesen(aufruf.programm, aufruf.argumente);
}

EinstellungenDienste EinstellungenDienste::system()
{
    EinstellungenDienste dienste;
    dienste.sicherungErstellen = [] { return sicherungSystem(); };
    dienste.updatePruefen = [] { return pruefenSystem(); };
    dienste.updateInstallieren = [](UpdateInfo info, Fortschritt fortschritt) {
        return installierenSystem(std::move(info), std::move(fortschritt));
    };
    dienste.ordnerZeigen = [](const QString &datei) {
        return ostrel::ordnerZeigen(datei, PdfAusgabe::hiesigeDateiverwaltung(), SystemProzesse::instanz(),
                                    [](const QUrl &url) { return QDesktopServices::openUrl(url); });
    };
    return dienste;
}

EinstellungenDienste &EinstellungenDienste::aktuell()
{
    // Built on the first call and handed out by reference, so assigning to it changes the set for
    // each later caller.
    static EinstellungenDienste dienste = system();
    return dienste;
}

} // namespace ostrel
