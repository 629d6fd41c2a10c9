#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The images of a document under "fotos/{id}": nameplate photos waiting in "offen" or evaluated
// in "ausgewertet", and attachments in "anlagen". Folders are looked up afresh on every call.
// Every id that becomes a folder or file name is checked (UngueltigeIdFehler); file-system
// failures throw DateiFehler.
class FotoRepository {
public:
    // Stores a nameplate photo as waiting; yields its absolute path.
    QCoro::Task<QString> ablegen(QString dokumentId, QByteArray bytes);
    // The waiting photos, oldest first.
    QCoro::Task<QStringList> offene(QString dokumentId);
    // Moves a waiting photo to the evaluated ones; nothing when it is gone.
    QCoro::Task<void> erledigt(QString dokumentId, QString absoluterPfad);
    // Deletes a waiting photo; nothing when it is gone.
    QCoro::Task<void> verwerfen(QString absoluterPfad);
    // Stores "{name}.png" in "anlagen"; yields the stored path "fotos/{id}/anlagen/{name}.png".
    QCoro::Task<QString> anlageSpeichern(QString dokumentId, QString name, QByteArray bytes);
    // Deletes the attachment image behind a stored path of document `dokumentId`; nothing when it
    // is gone. Stored paths come from other devices: only a plain file directly in this document's
    // own "anlagen" folder is ever deleted, anything else a path names stays where it is.
    QCoro::Task<void> anlageLoeschen(QString dokumentId, QString gespeicherterPfad);

private:
    static QCoro::Task<QString> ordner(QString dokumentId, QString unterordner);
};

} // namespace ostrel
