#pragma once

#include "domain/dokument_eintrag.h"
#include "start/faellige_tore_zeilen.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace ostrel {

// One row of the home screen's list. The list is flat, so that the view creates only the rows
// in sight however many documents there are: a group heading, a series heading (the top of a
// series card), or a document tile, compact when it sits inside a series card.
struct ListenZeile {
    enum class Art { gruppe, serie, kachel, kompakt };

    Art art = Art::kachel;
    // Group: the operator or "Ohne Betreiber"; series: "Serie {name}"; tile: the title or
    // "Ohne Bezeichnung".
    QString titel;
    // Group: "{m}, {o} offen"; series: "{m} Tore, …"; tile: "{form}, {status}, {date}".
    QString zeile;
    QString ort; // tiles: the site or "Ort fehlt"
    QString id;  // tiles: the document id
    Formular formular = Formular::protokoll;
    bool vollstaendig = false; // tiles; groups and series: none of their shown entries open
    int zuPruefen = 0;         // tiles
    QStringList protokollIds;  // series: its reports, oldest first
    bool serienEnde = false;   // the last tile of a series card

    friend bool operator==(const ListenZeile &, const ListenZeile &) = default;
};

// The rows for `eintraege` (newest change first) under the search text `suche`: the matching
// entries grouped by operator (newest group first), within a group its series first, each
// ordered by creation, then its single entries.
std::vector<ListenZeile> listenZeilen(const std::vector<DokumentEintrag> &eintraege, const QString &suche);
// The same with each entry's `suchtext()` made beforehand, one per entry in the same order: a
// keystroke then folds only the search text.
std::vector<ListenZeile> listenZeilen(const std::vector<DokumentEintrag> &eintraege, const std::vector<QString> &suchtexte,
                                      const QString &suche);
// The `suchtext()` of every entry, in order.
std::vector<QString> suchtexte(const std::vector<DokumentEintrag> &eintraege);

// The title a tile shows: the entry's title or "Ohne Bezeichnung".
QString kachelTitel(const DokumentEintrag &eintrag);
// "{form}, {status}, {date}", the line under a tile's title.
QString kachelZeile(const DokumentEintrag &eintrag);

// Every stored report and logbook as the home screen lists them. Reading runs on workers; the
// model only swaps in the finished list, so the screen never waits on disk. Searching filters
// the entries already read.
class DokumenteModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // True until the first load has finished, successful or not.
    Q_PROPERTY(bool laedt READ laedt NOTIFY laedtChanged)
    // The sentence of the last failed load; empty after a successful one.
    Q_PROPERTY(QString fehler READ fehler NOTIFY fehlerChanged)
    Q_PROPERTY(QString suche READ suche WRITE setSuche NOTIFY sucheChanged)
    // Counted over all documents, whatever the search shows.
    Q_PROPERTY(int anzahl READ anzahl NOTIFY eintraegeChanged)
    Q_PROPERTY(int offen READ offen NOTIFY eintraegeChanged)
    Q_PROPERTY(QString zusammenfassung READ zusammenfassung NOTIFY eintraegeChanged)
    // The doors due within four weeks: the card's sentence (empty when none is due) and the rows
    // of the view it opens. Worked out over all documents, whatever the search shows.
    Q_PROPERTY(QString faelligText READ faelligText NOTIFY eintraegeChanged)
    Q_PROPERTY(QVariantList faelligZeilen READ faelligZeilen NOTIFY eintraegeChanged)
    // The sentence for a search that shows nothing; empty otherwise.
    Q_PROPERTY(QString nichtsGefunden READ nichtsGefunden NOTIFY zeilenChanged)

public:
    enum Rolle {
        ArtRolle = Qt::UserRole + 1,
        TitelRolle,
        ZeileRolle,
        OrtRolle,
        IdRolle,
        FormularRolle,
        VollstaendigRolle,
        ZuPruefenRolle,
        ProtokollIdsRolle,
        SammelPdfRolle,
        SerienEndeRolle,
    };

    explicit DokumenteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool laedt() const { return m_laedt; }
    QString fehler() const { return m_fehler; }
    QString suche() const { return m_suche; }
    void setSuche(const QString &suche);
    int anzahl() const { return int(m_eintraege.size()); }
    int offen() const;
    QString zusammenfassung() const;
    QString nichtsGefunden() const;
    QString faelligText() const { return ostrel::faelligText(m_faellig); }
    QVariantList faelligZeilen() const { return ostrel::faelligZeilen(m_faellig); }
    const Faelligkeit &faellig() const { return m_faellig; }

    // Reads both stores afresh. Asked for while a reading runs, one more reading follows it, so
    // that what was saved in between shows up.
    Q_INVOKABLE void laden();

    // Shows these entries (newest change first), as a finished load does.
    void setzeEintraege(std::vector<DokumentEintrag> eintraege);

    const std::vector<ListenZeile> &zeilen() const { return m_zeilen; }
    // The entry of this document, if the list has it.
    std::optional<DokumentEintrag> eintrag(const QString &id) const;
    // Every row's texts from top to bottom, rows out of sight included.
    Q_INVOKABLE QStringList texte() const;
    // Whether the row can be acted on from the keyboard: a tile, or a series with a collective PDF.
    Q_INVOKABLE bool bedienbar(int zeile) const;
    // The row of the tile of this document, -1 when the search hides it or there is none.
    Q_INVOKABLE int zeileVon(const QString &id) const;

Q_SIGNALS:
    void laedtChanged();
    void fehlerChanged();
    void sucheChanged();
    void eintraegeChanged();
    void zeilenChanged();
    // A load failed; `meldung` is the German sentence of the failure.
    void ladenFehlgeschlagen(const QString &meldung);
    // Every requested reading has finished (successful or not).
    void geladen();

private:
    // Static with a guarded pointer: the model may be gone when the stores answer.
    static QCoro::Task<void> ladeFuer(QPointer<DokumenteModel> self);
    void uebernehmen(std::vector<DokumentEintrag> eintraege, std::vector<QString> suchtexte, Faelligkeit faellig);
    void neuGruppieren();
    void scheitern(const QString &meldung);
    void abschliessen();

    std::vector<DokumentEintrag> m_eintraege;
    // The folded text each entry is searched in, one per entry.
    std::vector<QString> m_suchtexte;
    Faelligkeit m_faellig;
    std::vector<ListenZeile> m_zeilen;
    QString m_suche;
    QString m_fehler;
    bool m_laedt = true;
    bool m_liest = false;
    bool m_nochmal = false;
};

} // namespace ostrel
