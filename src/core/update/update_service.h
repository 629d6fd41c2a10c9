#pragma once

#include "update_info.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace ostrel {

class Prozesse;

// Keeps the installed program current without an app store: compares the update server's
// "version.json" with the installed version, downloads and verifies the update file, and on the
// Windows desktop replaces the program folder through a script that runs after the program has
// ended. Holds no state between calls.
class UpdateService {
public:
    using Fortschritt = std::function<void(double anteil)>;

#ifdef Q_OS_WIN
    static constexpr bool installiertHier = true;
#else
    // Elsewhere an update is downloaded and verified, and installed on the Windows desktop.
    static constexpr bool installiertHier = false;
#endif

    // The system's programs and the running executable.
    UpdateService();
    // `prozesse` must outlive every call; `programmPfad` is the executable whose folder an update
    // replaces.
    UpdateService(Prozesse &prozesse, QString programmPfad);

    // The newer offer of the update server, or none. Throws UpdateException; a version.json whose
    // keys have values of the wrong type throws LeseFehler.
    QCoro::Task<std::optional<UpdateInfo>> pruefen() const;

    // Whether the offered version and build are newer than the installed 1.4.0, build 5.
    static bool istNeuer(const QString &version, qint64 build);

    // Downloads the desktop update file and verifies its SHA-256 digest; nothing is written to
    // disk. `fortschritt` gets the received share while the file arrives (only when the server
    // announced its length). Throws UpdateException.
    QCoro::Task<QByteArray> laden(UpdateInfo info, Fortschritt fortschritt) const;

    // laden(), then unpacks the update into the temporary folder, writes the update script,
    // starts it and ends the process. Throws UpdateException.
    QCoro::Task<void> installieren(UpdateInfo info, Fortschritt fortschritt) const;

    // "version.json" below the installation's update server address.
    static QUrl versionUrl();

private:
    Prozesse *m_prozesse;
    QString m_programmPfad;
};

} // namespace ostrel
