#pragma once

#include "domain/diktat_ziel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ostrel {

// The suggestions of one dictation as the result screen lists them. The technician unticks what
// is wrong; the caller reads the flags back through `vorschlaege()` once the screen has answered.
// The model keeps its own copy, so that a screen still fading out never reaches into a list that
// is gone.
class DiktatVorschlaegeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Die erkannten Angaben kommen aus einer Diktatauswertung.")

    Q_PROPERTY(int anzahlAusgewaehlt READ anzahlAusgewaehlt NOTIFY auswahlGeaendert)

public:
    enum Rolle {
        ArtRolle = Qt::UserRole + 1, // "eintragen", "ueberschreiben", "haken", "zusatz"
        LabelRolle,
        UntertitelRolle,  // "bisher: {alt}\nneu: {neu}", or just the new text
        AusgewaehltRolle, // editable
    };

    explicit DiktatVorschlaegeModel(std::vector<DiktatVorschlag> vorschlaege, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<DiktatVorschlag> &vorschlaege() const { return m_vorschlaege; }
    int anzahlAusgewaehlt() const;

    // The number of suggestions of one kind, by its name.
    Q_INVOKABLE int anzahl(const QString &art) const;
    Q_INVOKABLE void setzeAusgewaehlt(int zeile, bool ausgewaehlt);

    static QString untertitel(const DiktatVorschlag &vorschlag);

Q_SIGNALS:
    void auswahlGeaendert();

private:
    std::vector<DiktatVorschlag> m_vorschlaege;
};

} // namespace ostrel
