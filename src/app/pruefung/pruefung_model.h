#pragma once

#include "domain/extraction.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The review of one nameplate reading before anything reaches a document: the read values that
// are not empty, in catalogue order, with their status, and the technician's confirmations and
// corrections. Created by the calling screen's view model, which must keep it alive as long as
// the review screen shows it, and which reads the edited extraction back through `ergebnis()`.
// Nothing is saved here; every change replaces the held extraction by a copy.
class PruefungModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Die Prüfung eines Typenschilds wird vom aufrufenden Bildschirm erzeugt.")

    // "{n} Felder erkannt, {offen} zur Sichtprüfung." or "{n} Felder erkannt, alle geprüft."
    Q_PROPERTY(QString zusammenfassung READ zusammenfassung NOTIFY geaendert)
    // Fields that still need a look: yellow and red ones.
    Q_PROPERTY(int offen READ offen NOTIFY geaendert)
    Q_PROPERTY(bool uebernahmeMoeglich READ uebernahmeMoeglich NOTIFY geaendert)
    Q_PROPERTY(bool widerspruch READ widerspruch NOTIFY geaendert)
    Q_PROPERTY(int anzahl READ anzahl NOTIFY geaendert)
    // The service's verdict on the photo: whether to show the quality card, and its text.
    Q_PROPERTY(bool bildqualitaetMangelhaft READ bildqualitaetMangelhaft CONSTANT)
    Q_PROPERTY(QString bildqualitaetHinweis READ bildqualitaetHinweis CONSTANT)
    // Values without a field, each {label, wert}.
    Q_PROPERTY(QVariantList nichtZugeordnet READ nichtZugeordnet CONSTANT)
    // The rows of "Technische Angaben", each {label, wert}.
    Q_PROPERTY(QVariantList technischeAngaben READ technischeAngaben CONSTANT)
    // The photo as a local file for the image views; empty until it is written (or when it could
    // not be written, `fotoBereit` then being true).
    Q_PROPERTY(QUrl foto READ foto NOTIFY fotoChanged)
    Q_PROPERTY(bool fotoBereit READ fotoBereit NOTIFY fotoChanged)

public:
    enum Rolle {
        KeyRolle = Qt::UserRole + 1,
        LabelRolle,
        StatusRolle,     // "gruen", "gelb", "rot", "leer"
        MarkerRolle,     // "korrigiert", "bestätigt" or "87 %"
        WertRolle,       // the effective value, or "-"
        EingabeRolle,    // the effective value for the edit field, empty without one
        HinweiseRolle,   // [{text, blockierend}], the text without its leading "!"
        QuelleRolle,     // the label printed on the plate, empty without one
        GelesenRolle,    // the value as read, empty without one
        KorrigiertRolle, // the technician corrected the value
    };

    // `bild`: the photo bytes as captured; `dateiname`: the photo's name as the caller shows it.
    PruefungModel(NameplateExtraction ergebnis, QByteArray bild, QString dateiname, QObject *parent = nullptr);
    ~PruefungModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The extraction with every confirmation and correction made so far.
    const NameplateExtraction &ergebnis() const { return m_ergebnis; }

    QString zusammenfassung() const;
    int offen() const;
    bool uebernahmeMoeglich() const { return !m_ergebnis.hasBlockingIssues(); }
    bool widerspruch() const { return m_ergebnis.hasBlockingIssues(); }
    int anzahl() const { return int(m_zeilen.size()); }
    bool bildqualitaetMangelhaft() const { return !m_ergebnis.bildqualitaet.ausreichend; }
    QString bildqualitaetHinweis() const;
    QVariantList nichtZugeordnet() const;
    QVariantList technischeAngaben() const;
    QUrl foto() const;
    bool fotoBereit() const { return m_fotoBereit; }

    // The technician vouches for the value as read.
    Q_INVOKABLE void bestaetigen(const QString &key);
    // Every yellow field; red ones need a correction.
    Q_INVOKABLE void alleBestaetigen();
    // Stores the trimmed text as the correction and confirms it, even when unchanged; an empty
    // text empties the field, which then leaves the rows.
    Q_INVOKABLE void korrigieren(const QString &key, const QString &text);

    // "{n} %" for a confidence from 0.0 to 1.0, rounded to whole percent.
    static QString prozent(double konfidenz);

Q_SIGNALS:
    void geaendert();
    void fotoChanged();

private:
    static QCoro::Task<void> fotoSchreiben(QPointer<PruefungModel> self, QByteArray bild);
    void ersetze(const QString &key, const ExtractedField &feld);
    void ersetzeAlle(FeldMap felder);
    // Brings the rows in line with the extraction: removes emptied fields, adds filled ones and
    // refreshes the rest, so that the view keeps its place.
    void zeilenAbgleichen();

    NameplateExtraction m_ergebnis;
    QString m_dateiname;
    QStringList m_zeilen; // keys of the visible rows
    QString m_fotoPfad;
    bool m_fotoBereit = false;
};

} // namespace ostrel
