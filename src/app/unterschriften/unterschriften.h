#pragma once

#include "data/unterschrift_repository.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

namespace ostrel {

// The three stored images of this device (fitter's and operator's signature, firm's stamp): shown
// as loaded, replaced by a drawing or by a cleaned photo or scan, deleted after a question. Roles
// are given by their values ("monteur", "betreiber", "stempel").
class Unterschriften : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Loading at start, and cleaning a scan: the screen shows only a progress indicator.
    Q_PROPERTY(bool beschaeftigt READ beschaeftigt NOTIFY beschaeftigtChanged)
    // Per role value the stored image as a URL for Image (a PNG data URL), empty when none.
    Q_PROPERTY(QVariantMap bilder READ bilder NOTIFY bilderChanged)
    // The roles in their order, each {wert, label}.
    Q_PROPERTY(QVariantList rollen READ rollen CONSTANT)

public:
    explicit Unterschriften(QObject *parent = nullptr);

    bool beschaeftigt() const { return m_beschaeftigt; }
    QVariantMap bilder() const;
    static QVariantList rollen();
    // The stored PNG of a role as last loaded; none when none is stored.
    std::optional<QByteArray> bild(UnterschriftRolle rolle) const;

    // Opens the drawing screen for the role and stores what it returns.
    Q_INVOKABLE void zeichnen(const QString &rolle);
    // Lets the user pick a picture and stores it cleaned.
    Q_INVOKABLE void scanEinlesen(const QString &rolle);
    // Files dropped onto a role's card: the first is read as a scan.
    Q_INVOKABLE void bildAblegen(const QString &rolle, const QStringList &pfade);
    // Asks, then deletes the role's image.
    Q_INVOKABLE void loeschen(const QString &rolle);

Q_SIGNALS:
    void beschaeftigtChanged();
    void bilderChanged();

private:
    // Static with a guarded pointer: the screen may be closed while a store or a dialog answers.
    static QCoro::Task<void> ladeFuer(QPointer<Unterschriften> self);
    static QCoro::Task<void> zeichneFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle);
    static QCoro::Task<void> waehleFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle);
    static QCoro::Task<void> leseFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle, QString pfad);
    static QCoro::Task<void> loescheFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle);
    // Ends an action: its failure in the message bar and the screen as it was, or on success the
    // images read again.
    static QCoro::Task<void> abschliessen(QPointer<Unterschriften> self, QString fehler);

    // The role of that value, unless an action runs already (then none: one action at a time).
    std::optional<UnterschriftRolle> beginne(const QString &rolle);
    // The action is over and the screen shows the images again.
    void beenden();
    void setzeBeschaeftigt(bool beschaeftigt);

    bool m_beschaeftigt = true;
    bool m_aktion = true;
    std::map<UnterschriftRolle, QByteArray> m_bilder;
};

} // namespace ostrel
