#pragma once

#include "vorschau/pdf_vorschau.h"

#include "domain/pruefbuch.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ostrel {

// The PDF preview of one logbook on the form template: loads the logbook afresh with the three
// stored images, composes the document whenever calibration or a switch that counts changes, and
// leads to the position editor and the signature screen, after which it loads and composes anew.
class PruefbuchVorschau : public ostrel::PdfVorschau {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pruefbuchId READ pruefbuchId WRITE setPruefbuchId NOTIFY pruefbuchIdChanged)
    // The draft banner's sentence while the release check lists missing items; else empty.
    Q_PROPERTY(QString entwurf READ entwurf NOTIFY geladenChanged)
    // Every field framed and labelled over a measuring grid.
    Q_PROPERTY(bool kalibrierung READ kalibrierung WRITE setKalibrierung NOTIFY kalibrierungChanged)
    // How far the form template's pages have come, which the first document waits for: pages at
    // hand of the template's page count (0 of 0 until the template is open), and what the screen
    // says meanwhile.
    Q_PROPERTY(int vorlageFertig READ vorlageFertig NOTIFY aufbereitungChanged)
    Q_PROPERTY(int vorlageSeiten READ vorlageSeiten NOTIFY aufbereitungChanged)
    Q_PROPERTY(QString arbeitetText READ arbeitetText NOTIFY aufbereitungChanged)

public:
    explicit PruefbuchVorschau(QObject *parent = nullptr);

    QString pruefbuchId() const { return m_id; }
    void setPruefbuchId(const QString &id);
    QString entwurf() const;
    bool kalibrierung() const { return m_kalibrierung; }
    void setKalibrierung(bool ein);
    int vorlageFertig() const { return m_vorlageFertig; }
    int vorlageSeiten() const { return m_vorlageSeiten; }
    QString arbeitetText() const;
    // One switch puts both signatures in: it works with either of them stored.
    bool unterschriftHinterlegt() const override
    {
        return hatBild(UnterschriftRolle::monteur) || hatBild(UnterschriftRolle::betreiber);
    }
    bool stempelHinterlegt() const override { return hatBild(UnterschriftRolle::stempel); }
    QString unterschriftHinweis() const override;
    QString stempelHinweis() const override;
    QString dateiname() const override;

    // The menu's screens; when they close, the logbook and the images are read again and the
    // document composed afresh with the positions then in force.
    Q_INVOKABLE void felderVerschieben();
    Q_INVOKABLE void unterschriftenUndStempel();

Q_SIGNALS:
    void pruefbuchIdChanged();
    void kalibrierungChanged();
    void aufbereitungChanged();

protected:
    void ladeAb(quint64 lauf) override;
    bool hatDokument() const override { return m_pruefbuch.has_value(); }
    QString wunsch() const override;
    QCoro::Task<QByteArray> erzeugen() const override;

private:
    struct Geladen {
        std::optional<Pruefbuch> pruefbuch;
        Bilder bilder;
        QString fehler;
    };

    // Static with a guarded pointer: the model may be gone when the stores or the screen answer.
    static QCoro::Task<void> ladeFuer(QPointer<PruefbuchVorschau> self, quint64 lauf, QString id);

    // The stored images that the switches put into the document.
    struct Eingesetzt {
        std::optional<QByteArray> stempel;
        std::optional<QByteArray> betreiber;
        std::optional<QByteArray> monteur;
    };
    Eingesetzt eingesetzt() const;

    void uebernehmen(Geladen geladen);
    void oeffnen(const QString &bildschirm);
    // Watches the template's pages while a document is being composed, and shows the logbook on
    // the first of them as soon as they are at hand.
    void beobachten();
    void aufbereitungLesen();
    void vorabWennMoeglich();

    QString m_id;
    bool m_imMenue = false;
    std::optional<Pruefbuch> m_pruefbuch;
    bool m_kalibrierung = false;
    int m_vorlageFertig = 0;
    int m_vorlageSeiten = 0;
    QString m_vorabFuer; // the wish of the last first look asked for
    QTimer m_beobachter;
};

} // namespace ostrel
