#pragma once

#include "serie/serie_tor.h"

#include "domain/formular.h"
#include "domain/pruefprotokoll.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class ClaudeNameplateExtractor;
class DiktatAuswertung;

// Series capture: many nameplate photos of one operator's doors become one document per door in
// one run. Holds the shared details as a report that is never saved (the template), the photos
// picked, the run with its progress and the doors made so far. A run goes photo by photo: each
// door's document is saved before its nameplate is read, and a stop takes effect after the door
// in hand. The group of the first run is kept for every later run of the same screen.
class Serie : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "protokoll" or "pruefbuch"; cannot change while a run goes or once doors are listed.
    Q_PROPERTY(QString formular READ formular WRITE setzeFormular NOTIFY formularChanged)
    Q_PROPERTY(QString formularBeschreibung READ formularBeschreibung NOTIFY formularChanged)
    Q_PROPERTY(bool formularGesperrt READ formularGesperrt NOTIFY sperreChanged)
    // The forms to choose from: {name, titel}.
    Q_PROPERTY(QVariantList formulare READ formulare CONSTANT)
    // The template's rows by JSON key ("betreiber_name", "wartung", …): a QQmlPropertyMap, whose
    // keys QML tools cannot know anyway; they know no such type either.
    Q_PROPERTY(QObject *vorlage READ vorlage CONSTANT)
    // The template's date as "yyyy-MM-dd".
    Q_PROPERTY(QString datum READ datum NOTIFY vorlageChanged)
    Q_PROPERTY(QString diktatZusammenfassung READ diktatZusammenfassung NOTIFY vorlageChanged)
    // Named with its namespace, as QML tools know the type.
    Q_PROPERTY(ostrel::DiktatAuswertung *diktat READ diktat CONSTANT)
    // The name prefix and the start number as typed.
    Q_PROPERTY(QString praefix READ praefix WRITE setzePraefix NOTIFY namenChanged)
    Q_PROPERTY(QString startNr READ startNr WRITE setzeStartNr NOTIFY namenChanged)
    Q_PROPERTY(QString namensHilfe READ namensHilfe NOTIFY namenChanged)
    // The photos picked, in order, and the name each door will get.
    Q_PROPERTY(QStringList fotos READ fotos NOTIFY namenChanged)
    Q_PROPERTY(QStringList fotoNamen READ fotoNamen NOTIFY namenChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY namenChanged)
    // Picked or dropped files are being looked at.
    Q_PROPERTY(bool prueftFotos READ prueftFotos NOTIFY prueftFotosChanged)
    Q_PROPERTY(bool laeuft READ laeuft NOTIFY laufChanged)
    Q_PROPERTY(bool stopGewuenscht READ stopGewuenscht NOTIFY laufChanged)
    Q_PROPERTY(int aktuell READ aktuell NOTIFY laufChanged)
    Q_PROPERTY(int gesamt READ gesamt NOTIFY laufChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY laufChanged)
    // The doors made, in order: {bezeichnung, zeile, zustand} with zustand "fehler", "fertig"
    // (nothing to check) or "hinweise".
    Q_PROPERTY(QVariantList ergebnisse READ ergebnisse NOTIFY ergebnisseChanged)
    Q_PROPERTY(QString ergebnisKopf READ ergebnisKopf NOTIFY ergebnisseChanged)
    Q_PROPERTY(bool sammelPdfMoeglich READ sammelPdfMoeglich NOTIFY ergebnisseChanged)
    Q_PROPERTY(QStringList betreiberVorschlaege READ betreiberVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList herstellerVorschlaege READ herstellerVorschlaege NOTIFY vorschlaegeChanged)
    Q_PROPERTY(QStringList prueferVorschlaege READ prueferVorschlaege NOTIFY vorschlaegeChanged)
    // True once the suggestion lists are read.
    Q_PROPERTY(bool geladen READ geladen NOTIFY geladenChanged)

public:
    explicit Serie(QObject *parent = nullptr);
    ~Serie() override;

    QString formular() const { return formular::name(m_formular); }
    void setzeFormular(const QString &name);
    QString formularBeschreibung() const { return formular::beschreibung(m_formular); }
    bool formularGesperrt() const { return m_laeuft || !m_ergebnisse.empty(); }
    QVariantList formulare() const;
    QQmlPropertyMap *vorlage() { return &m_felder; }
    QString datum() const;
    QString diktatZusammenfassung() const;
    DiktatAuswertung *diktat() const { return m_diktat; }
    QString praefix() const { return m_praefix; }
    void setzePraefix(const QString &text);
    QString startNr() const { return m_startNr; }
    void setzeStartNr(const QString &text);
    QString namensHilfe() const;
    QStringList fotos() const { return m_fotos; }
    QStringList fotoNamen() const;
    QString startText() const;
    bool prueftFotos() const { return m_prueftFotos; }
    bool laeuft() const { return m_laeuft; }
    bool stopGewuenscht() const { return m_stopGewuenscht; }
    int aktuell() const { return m_aktuell; }
    int gesamt() const { return m_gesamt; }
    QString statusText() const { return m_statusText; }
    QVariantList ergebnisse() const;
    QString ergebnisKopf() const;
    bool sammelPdfMoeglich() const;
    QStringList betreiberVorschlaege() const { return m_betreiber; }
    QStringList herstellerVorschlaege() const { return m_hersteller; }
    QStringList prueferVorschlaege() const { return m_pruefer; }
    bool geladen() const { return m_geladen; }

    const std::vector<TorErgebnis> &torErgebnisse() const { return m_ergebnisse; }

    // One row of the template: a text, or a truth value for "wartung" and "sicherheitspruefung".
    Q_INVOKABLE void setzen(const QString &schluessel, const QVariant &wert);
    // "yyyy-MM-dd" from the date row.
    Q_INVOKABLE void datumSetzen(const QString &isoDatum);

    // "Fotos wählen": several pictures, added to the selection; files dropped onto the step.
    Q_INVOKABLE void fotosWaehlen();
    Q_INVOKABLE void fotosHinzufuegen(const QStringList &pfade);
    Q_INVOKABLE void fotoEntfernen(int index);

    // The start button; "Nach diesem Tor beenden".
    Q_INVOKABLE void starten();
    Q_INVOKABLE void anhalten();

    // A tapped result card: the door's document in its screen.
    Q_INVOKABLE void oeffnen(int index);
    // "Sammel-PDF": the preview of every report of the results, in order.
    Q_INVOKABLE void sammelPdf();

    // The back action: true when the screen may close; while a run goes it says why not.
    Q_INVOKABLE bool verlassen();

Q_SIGNALS:
    void formularChanged();
    void sperreChanged();
    void vorlageChanged();
    void namenChanged();
    void prueftFotosChanged();
    void laufChanged();
    void ergebnisseChanged();
    void vorschlaegeChanged();
    void geladenChanged();

private:
    struct LaufEnde;
    // What every door of one run shares, taken when it starts.
    struct Lauf {
        Pruefprotokoll vorlage;
        QString praefix;
        int ersteNummer = 1;
    };

    static QCoro::Task<void> vorschlaegeLaden(QPointer<Serie> self);
    static QCoro::Task<void> waehlen(QPointer<Serie> self);
    static QCoro::Task<void> hinzufuegen(QPointer<Serie> self, QStringList pfade);
    static QCoro::Task<void> lauf(QPointer<Serie> self, QStringList fotos, Lauf gemeinsam);
    static QCoro::Task<void> karteAuffrischen(QPointer<Serie> self, QString id);
    static QCoro::Task<bool> vorDemSchliessen(QPointer<Serie> self);
    QCoro::Task<bool> diktatAuswerten(QString text);
    std::shared_ptr<ClaudeNameplateExtractor> client();

    // Starts reading and preparing the first photo of the selection, so that the run need not
    // wait for it.
    void vorratAuffrischen();
    void vorlageAktualisieren();
    void setzeLauf(bool laeuft);
    void ergebnisseGeaendert();
    // Resumes whoever waits for the run to end (closing the window).
    void endeMelden();

    Formular m_formular = Formular::protokoll;
    Pruefprotokoll m_vorlage;
    QQmlPropertyMap m_felder;
    DiktatAuswertung *m_diktat = nullptr;
    QString m_praefix = QStringLiteral("Tor");
    QString m_startNr = QStringLiteral("1");
    QStringList m_fotos;
    bool m_prueftFotos = false;
    bool m_laeuft = false;
    bool m_stopGewuenscht = false;
    int m_aktuell = 0;
    int m_gesamt = 0;
    QString m_statusText;
    std::vector<TorErgebnis> m_ergebnisse;
    // Doors listed when the run in hand started: the strip's names count on from them.
    int m_ergebnisseVorDemLauf = 0;
    std::optional<SerienGruppe> m_gruppe;
    // The first photo of the selection, read and prepared ahead.
    QString m_vorratPfad;
    QFuture<SerienFoto> m_vorrat;
    QStringList m_betreiber;
    QStringList m_hersteller;
    QStringList m_pruefer;
    bool m_geladen = false;
    // A door's screen is being opened: a second tap must not push it twice.
    bool m_oeffnet = false;
    std::shared_ptr<ClaudeNameplateExtractor> m_client;
    std::vector<std::coroutine_handle<>> m_aufEnde;
};

} // namespace ostrel
