#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ostrel {

// Whose image it is: the fitter's signature, the operator's signature, or the firm's stamp.
enum class UnterschriftRolle { monteur, betreiber, stempel };

namespace unterschrift_rolle {
QString wert(UnterschriftRolle rolle);  // "monteur", "betreiber", "stempel": also the file name
QString label(UnterschriftRolle rolle); // "Monteur / Sachkundiger", "Betreiber", "Firmenstempel"
std::optional<UnterschriftRolle> ausWert(const QString &wert);
} // namespace unterschrift_rolle

// The three stored images of this device, "signaturen/{rolle}.png" in the data folder, each a PNG
// with alpha. They go into a PDF only when the user switches them on; no document stores them.
class UnterschriftRepository {
public:
    // The stored PNG bytes; none when the role has no image.
    QCoro::Task<std::optional<QByteArray>> laden(UnterschriftRolle rolle);
    // Stores a signature drawn on screen (already a PNG with alpha), replacing the old one.
    QCoro::Task<void> speichernGezeichnet(UnterschriftRolle rolle, QByteArray png);
    // Cleans a photo or scan of a signature or stamp on a worker ("freistellen") and stores the
    // result. None on success, else the German sentence for the user; the old image then stays.
    // A failure to write the file is thrown (DateiFehler).
    QCoro::Task<std::optional<QString>> speichernAusBild(UnterschriftRolle rolle, QByteArray bild);
    // Deletes the role's image when there is one.
    QCoro::Task<void> loeschen(UnterschriftRolle rolle);

    // The absolute path of the role's file (which may not exist); creates the folder.
    static QCoro::Task<QString> pfad(UnterschriftRolle rolle);

    // The messages of speichernAusBild.
    static QString nichtLesbar();
    static QString nichtsGefunden(UnterschriftRolle rolle);

    // What a cleaning yields: the PNG, or none when no ink was found. Throws
    // std::runtime_error("kein Bild") when the bytes cannot be decoded.
    static std::optional<QByteArray> freistellen(const QByteArray &bild, bool stempel);
    // The same on a decoded image (upright already); a null image when no ink was found.
    static QImage freistellenBild(const QImage &bild, bool stempel);
};

} // namespace ostrel
