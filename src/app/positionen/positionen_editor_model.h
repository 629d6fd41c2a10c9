#pragma once

#include "pdf/feld_positionen.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace ostrel {

// The field-position editor: the fields of one page of the logbook form as rows (key, corner,
// whether moved), the selected and the dragged field, the guides, and the actions on the shared
// positions. Every change goes to FeldPositionen::aktuell() at once, so the logbook preview draws
// it; only "Speichern" makes it permanent.
class PositionenEditorModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seite READ seite WRITE setzeSeite NOTIFY seiteChanged)
    // The editable pages, each {seite, text} with text "3  (32 Felder)".
    Q_PROPERTY(QVariantList seiten READ seiten CONSTANT)
    Q_PROPERTY(int seitenIndex READ seitenIndex NOTIFY seiteChanged)
    Q_PROPERTY(int anzahl READ anzahl NOTIFY seiteChanged)
    Q_PROPERTY(QString ausgewaehlt READ ausgewaehlt NOTIFY auswahlChanged)
    // The selected field as the adjustment panel shows it; empty or 0 without a selection.
    Q_PROPERTY(QString auswahlBezeichnung READ auswahlBezeichnung NOTIFY auswahlChanged)
    Q_PROPERTY(QString auswahlText READ auswahlText NOTIFY auswahlChanged)
    Q_PROPERTY(bool auswahlGeaendert READ auswahlGeaendert NOTIFY auswahlChanged)
    Q_PROPERTY(double auswahlBreite READ auswahlBreite NOTIFY auswahlChanged)
    Q_PROPERTY(double auswahlGroesse READ auswahlGroesse NOTIFY auswahlChanged)
    // Changes since the last save or reset.
    Q_PROPERTY(bool geaendert READ geaendert NOTIFY geaendertChanged)
    // The arrow buttons' step as a fraction of the page.
    Q_PROPERTY(double schritt READ schritt WRITE setzeSchritt NOTIFY schrittChanged)
    // Guides as fractions of the page height (waagerecht) or width (senkrecht), in the order
    // they were added.
    Q_PROPERTY(QVariantList waagerecht READ waagerecht NOTIFY hilfslinienChanged)
    Q_PROPERTY(QVariantList senkrecht READ senkrecht NOTIFY hilfslinienChanged)
    // Saving, resetting or the question on leaving is under way.
    Q_PROPERTY(bool arbeitet READ arbeitet NOTIFY arbeitetChanged)
    // How long "Positionen gespeichert." stays, in milliseconds.
    Q_PROPERTY(int meldungsDauer READ meldungsDauer CONSTANT)

public:
    enum Rolle { SchluesselRolle = Qt::UserRole + 1, PosXRolle, PosYRolle, GeaendertRolle };

    // A guide catches a value this close to it.
    static constexpr double fangweite = 0.005;
    // A guide released this close to an edge of the page is removed.
    static constexpr double randweite = 0.015;

    explicit PositionenEditorModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int seite() const { return m_seite; }
    void setzeSeite(int seite);
    QVariantList seiten() const;
    int seitenIndex() const;
    int anzahl() const { return int(m_felder.size()); }
    QString ausgewaehlt() const { return m_ausgewaehlt; }
    QString auswahlBezeichnung() const;
    QString auswahlText() const;
    bool auswahlGeaendert() const;
    double auswahlBreite() const;
    double auswahlGroesse() const;
    bool geaendert() const { return m_geaendert; }
    double schritt() const { return m_schritt; }
    void setzeSchritt(double schritt);
    QVariantList waagerecht() const { return alsListe(m_waagerecht); }
    QVariantList senkrecht() const { return alsListe(m_senkrecht); }
    bool arbeitet() const { return m_arbeitet; }
    int meldungsDauer() const;

    // The first guide, in the order added, within `fangweite` of `wert`; else `wert` itself.
    static double einrasten(double wert, const QList<double> &linien);

    Q_INVOKABLE void waehle(const QString &schluessel);
    Q_INVOKABLE void abwaehlen();
    // A drag of a marker: it is selected and the only one that moves until the drag ends.
    Q_INVOKABLE void ziehenBeginnen(const QString &schluessel);
    // One movement of the drag, as fractions of the page's width and height.
    Q_INVOKABLE void ziehen(double dx, double dy);
    Q_INVOKABLE void ziehenBeenden();
    // Moves the selected field by `schritt` times the given directions (-1, 0, 1); no snapping.
    Q_INVOKABLE void schieben(int richtungX, int richtungY);
    Q_INVOKABLE void setzeGroesse(double groesse);
    Q_INVOKABLE void setzeBreite(double breite);
    // The selected field back to its built-in position.
    Q_INVOKABLE void feldZurueck();

    Q_INVOKABLE void hilfslinieNeu(bool waagerecht);
    Q_INVOKABLE void hilfslinieZiehen(bool waagerecht, int nummer, double abstand);
    Q_INVOKABLE void hilfslinieLoslassen(bool waagerecht, int nummer);
    Q_INVOKABLE void hilfslinienEntfernen();

    // Writes the deviations; `gespeichert` afterwards, a failure in the message bar.
    Q_INVOKABLE void speichern();
    // Asks, then puts every field on every page back to its default and deletes the file.
    Q_INVOKABLE void allesZuruecksetzen();
    // The screen's back action: closes at once without changes, else asks whether to save them.
    Q_INVOKABLE void verlassen();

Q_SIGNALS:
    void seiteChanged();
    void auswahlChanged();
    void geaendertChanged();
    void schrittChanged();
    void hilfslinienChanged();
    void arbeitetChanged();
    void gespeichert();
    // The screen may close now.
    void schliessen();

private:
    static QCoro::Task<void> speichernLauf(QPointer<PositionenEditorModel> self);
    static QCoro::Task<bool> speichernFuer(QPointer<PositionenEditorModel> self);
    static QCoro::Task<void> zuruecksetzenFuer(QPointer<PositionenEditorModel> self);
    static QCoro::Task<void> verlassenFuer(QPointer<PositionenEditorModel> self);
    static QVariantList alsListe(const QList<double> &werte);

    std::optional<Pos> position(const QString &schluessel) const;
    // Stores the new position of a field and redraws what shows it.
    void aendern(const QString &schluessel, const Pos &neu);
    // The marker and, when it is the selected one, the panel show the field's position anew.
    void gezeigtNeu(const QString &schluessel);
    void felderNeuLesen();
    void setzeGeaendert(bool geaendert);
    void setzeArbeitet(bool arbeitet);
    // While a question waits for its answer the screen shows what it holds and is ready; nothing
    // else may start until the answer has been acted on.
    bool beschaeftigt() const { return m_arbeitet || m_fragt; }
    void gefragt(bool arbeitFolgt);
    QList<double> &linien(bool waagerecht) { return waagerecht ? m_waagerecht : m_senkrecht; }

    int m_seite = 3;
    QStringList m_felder; // keys of the page, in the order of aufSeite when it was shown
    QString m_ausgewaehlt;
    QString m_gezogen;
    bool m_geaendert = false;
    double m_schritt = 0.002;
    QList<double> m_waagerecht;
    QList<double> m_senkrecht;
    bool m_arbeitet = false;
    bool m_fragt = false;
};

} // namespace ostrel
