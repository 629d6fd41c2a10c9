/*
 * Holds no positions itself: the rows are bare field keys, and the row data, the panel getters and
 * the edits look each position up in the shared table at the moment of use. An edit reads the
 * stored position, derives a new one and hands it to aendern, which stores it, signals row and
 * panel and marks the model as changed. Saving, resetting and leaving run as static coroutines
 * with a QPointer, since the model may be destroyed while they wait; after a wait they test it
 * before touching members. beschaeftigt() keeps a second one from starting meanwhile.
 */
#include "positionen_editor_model.h"

#include "fenster/navigation.h"

#include "data/positionen_repository.h"
#include "platform/installation.h"
#include "util/anzahl_text.h"
#include "util/fehler_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace ostrel {

namespace {

// Fetched at each use instead of being kept in a member, so the model works on whatever table
// aktuell() hands out at that moment.
FeldPositionen &positionen()
{
    return FeldPositionen::aktuell();
}

} // namespace

PositionenEditorModel::PositionenEditorModel(QObject *parent) : QAbstractListModel(parent)
{
    // setzeSeite returns early for the page already set, so the rows of the initial page have to
    // be read here.
    felderNeuLesen();
}

int PositionenEditorModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_felder.size());
}

QVariant PositionenEditorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_felder.size())
        return {};
    const QString &schluessel = m_felder.at(index.row());
    // The row caches nothing, so after an edit a dataChanged is enough for a view to read the new
    // corner.
    const std::optional<Pos> pos = position(schluessel);
    if (!pos)
        return {};
    switch (role) {
    case SchluesselRolle: return schluessel;
    case PosXRolle: return pos->x;
    case PosYRolle: return pos->y;
    case GeaendertRolle: return positionen().istGeaendert(schluessel);
    default: return {};
    }
}

QHash<int, QByteArray> PositionenEditorModel::roleNames() const
{
    return {{SchluesselRolle, "schluessel"}, {PosXRolle, "posX"}, {PosYRolle, "posY"}, {GeaendertRolle, "geaendert"}};
}

std::optional<Pos> PositionenEditorModel::position(const QString &schluessel) const
{
    // An empty key stands for "nothing selected" or "nothing dragged"; callers can pass either
    // member without testing it first.
    return schluessel.isEmpty() ? std::nullopt : positionen().of(schluessel);
}

void PositionenEditorModel::felderNeuLesen()
{
    // The key list is swapped between begin and end of a reset, so attached views drop their rows
    // and read all of them again.
    beginResetModel();
    m_felder.clear();
    for (const auto &[schluessel, pos] : positionen().aufSeite(m_seite))
        m_felder << schluessel;
    endResetModel();
}

void PositionenEditorModel::setzeSeite(int seite)
{
    // The current page and pages outside the editable list are ignored, leaving selection and drag
    // as they were.
    const std::vector<int> erlaubt = positionen().bearbeitbareSeiten();
    if (seite == m_seite || std::find(erlaubt.begin(), erlaubt.end(), seite) == erlaubt.end())
        return;
    m_seite = seite;
    // Selection and drag hold keys of the old page, so both end before the new rows are read.
    abwaehlen();
    ziehenBeenden();
    felderNeuLesen();
    // Comes after the rows are read: anzahl shares this signal and would otherwise still give the
    // old page's count.
    Q_EMIT seiteChanged();
}

QVariantList PositionenEditorModel::seiten() const
{
    QVariantList liste;
    for (const int s : positionen().bearbeitbareSeiten()) {
        const auto felder = positionen().aufSeite(s);
        // arg(s) fills only the page number; the %1 in the singular and plural patterns is left
        // for mitAnzahl, and those patterns also close the bracket opened here.
        liste << QVariantMap{{QStringLiteral("seite"), s},
                             {QStringLiteral("text"),
                              QStringLiteral("%1  (").arg(s)
                                  + mitAnzahl(felder.size(), QStringLiteral("%1 Feld)"), QStringLiteral("%1 Felder)"))}};
    }
    return liste;
}

int PositionenEditorModel::seitenIndex() const
{
    const std::vector<int> erlaubt = positionen().bearbeitbareSeiten();
    const auto it = std::find(erlaubt.begin(), erlaubt.end(), m_seite);
    // -1 is the usual index in Qt for "no current entry"; it results when the shown page is not
    // among the editable ones.
    return it == erlaubt.end() ? -1 : int(it - erlaubt.begin());
}

QString PositionenEditorModel::auswahlBezeichnung() const
{
    return m_ausgewaehlt.isEmpty() ? QString() : FeldPositionen::bezeichnung(m_ausgewaehlt);
}

QString PositionenEditorModel::auswahlText() const
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    return pos ? pos->text() : QString();
}

bool PositionenEditorModel::auswahlGeaendert() const
{
    return !m_ausgewaehlt.isEmpty() && positionen().istGeaendert(m_ausgewaehlt);
}

double PositionenEditorModel::auswahlBreite() const
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    return pos ? pos->breite : 0;
}

double PositionenEditorModel::auswahlGroesse() const
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    return pos ? pos->groesse : 0;
}

void PositionenEditorModel::setzeSchritt(double schritt)
{
    // Negated on purpose: NaN fails every comparison, so !(schritt > 0) turns it away together
    // with zero and negative steps, where schritt <= 0 would let it through.
    if (!(schritt > 0) || schritt == m_schritt)
        return;
    m_schritt = schritt;
    Q_EMIT schrittChanged();
}

int PositionenEditorModel::meldungsDauer() const
{
    return int(Installation::gedehnt(std::chrono::milliseconds(4000)).count());
}

QVariantList PositionenEditorModel::alsListe(const QList<double> &werte)
{
    QVariantList liste;
    for (const double w : werte)
        liste << w;
    return liste;
}

double PositionenEditorModel::einrasten(double wert, const QList<double> &linien)
{
    for (const double linie : linien) {
        // The first match wins, not the nearest: with guides 0.500 and 0.504 in that order, 0.503
        // goes to 0.500 although 0.504 is closer.
        if (std::abs(linie - wert) <= fangweite)
            return linie;
    }
    return wert;
}

void PositionenEditorModel::waehle(const QString &schluessel)
{
    // Keys that are not on the shown page are refused, and choosing the selected field again sends
    // no signal.
    if (schluessel == m_ausgewaehlt || !m_felder.contains(schluessel))
        return;
    m_ausgewaehlt = schluessel;
    Q_EMIT auswahlChanged();
}

void PositionenEditorModel::abwaehlen()
{
    if (m_ausgewaehlt.isEmpty())
        return;
    m_ausgewaehlt.clear();
    Q_EMIT auswahlChanged();
}

void PositionenEditorModel::ziehenBeginnen(const QString &schluessel)
{
    if (!m_felder.contains(schluessel))
        return;
    waehle(schluessel);
    // Kept apart from the selection: if another field is selected during the drag, the movement
    // still goes to this one.
    m_gezogen = schluessel;
}

void PositionenEditorModel::ziehen(double dx, double dy)
{
    // Without a drag the key is empty and yields no position, so late movements end here. NaN and
    // infinity are stopped before they can reach the table.
    const std::optional<Pos> pos = position(m_gezogen);
    if (!pos || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    // Each step starts from the stored, possibly snapped, position: a marker stays on a guide
    // until one step carries it beyond the catch distance.
    const Pos bewegt = pos->verschoben(dx, dy);
    // Each axis snaps by itself, x to the upright guides and y to the level ones. With a guide at
    // 0.5, a moved x of 0.504 returns to 0.5, while 0.506 lies beyond 0.005 and stays.
    aendern(m_gezogen, bewegt.copyWith(einrasten(bewegt.x, m_senkrecht), einrasten(bewegt.y, m_waagerecht)));
}

void PositionenEditorModel::ziehenBeenden()
{
    m_gezogen.clear();
}

void PositionenEditorModel::schieben(int richtungX, int richtungY)
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    // Larger directions are cut to one step: 5 moves as far as 1, which is 0.002 of the page with
    // the initial step.
    if (pos)
        aendern(m_ausgewaehlt,
                pos->verschoben(std::clamp(richtungX, -1, 1) * m_schritt, std::clamp(richtungY, -1, 1) * m_schritt));
}

void PositionenEditorModel::setzeGroesse(double groesse)
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    // copyWith takes x, y, width and size in this order; nullopt leaves the stored value as it is.
    if (pos && std::isfinite(groesse))
        aendern(m_ausgewaehlt, pos->copyWith(std::nullopt, std::nullopt, std::nullopt, groesse));
}

void PositionenEditorModel::setzeBreite(double breite)
{
    const std::optional<Pos> pos = position(m_ausgewaehlt);
    if (pos && std::isfinite(breite))
        aendern(m_ausgewaehlt, pos->copyWith(std::nullopt, std::nullopt, breite));
}

void PositionenEditorModel::feldZurueck()
{
    if (m_ausgewaehlt.isEmpty())
        return;
    positionen().zuruecksetzen(m_ausgewaehlt);
    gezeigtNeu(m_ausgewaehlt);
    // Going back to the default is a change too: the file may still hold the old deviation until
    // the next save.
    setzeGeaendert(true);
}

void PositionenEditorModel::aendern(const QString &schluessel, const Pos &neu)
{
    // Stored before anything is signalled, because listeners read the table again during the
    // signal and would otherwise show the old position.
    positionen().setze(schluessel, neu);
    gezeigtNeu(schluessel);
    setzeGeaendert(true);
}

void PositionenEditorModel::gezeigtNeu(const QString &schluessel)
{
    const int zeile = int(m_felder.indexOf(schluessel));
    // The key role is left out, as a move never changes it. A field of another page has no row and
    // gets no signal here.
    if (zeile >= 0)
        Q_EMIT dataChanged(index(zeile), index(zeile), {PosXRolle, PosYRolle, GeaendertRolle});
    if (schluessel == m_ausgewaehlt)
        Q_EMIT auswahlChanged();
}

void PositionenEditorModel::hilfslinieNeu(bool waagerecht)
{
    // Half of the page, so the guide appears in the middle. Two added in a row lie on top of each
    // other until one is dragged.
    linien(waagerecht).append(0.5);
    Q_EMIT hilfslinienChanged();
}

void PositionenEditorModel::hilfslinieZiehen(bool waagerecht, int nummer, double abstand)
{
    QList<double> &liste = linien(waagerecht);
    if (nummer < 0 || nummer >= liste.size() || !std::isfinite(abstand))
        return;
    // abstand is relative to where the guide is now. 0.98 moved by 0.05 stops at 1.0 and stays in
    // the list until it is released.
    liste[nummer] = std::clamp(liste[nummer] + abstand, 0.0, 1.0);
    Q_EMIT hilfslinienChanged();
}

void PositionenEditorModel::hilfslinieLoslassen(bool waagerecht, int nummer)
{
    QList<double> &liste = linien(waagerecht);
    if (nummer < 0 || nummer >= liste.size())
        return;
    // Removal waits for the release, so a guide may touch the edge during a drag and come back.
    // Released at 0.01 or 0.99 it goes, at 0.02 it stays. Guides after it move down by one number.
    if (liste[nummer] < randweite || liste[nummer] > 1 - randweite) {
        liste.removeAt(nummer);
        Q_EMIT hilfslinienChanged();
    }
}

void PositionenEditorModel::hilfslinienEntfernen()
{
    if (m_waagerecht.isEmpty() && m_senkrecht.isEmpty())
        return;
    m_waagerecht.clear();
    m_senkrecht.clear();
    Q_EMIT hilfslinienChanged();
}

void PositionenEditorModel::setzeGeaendert(bool geaendert)
{
    // aendern comes here with every step of a drag; only a real switch of the flag is signalled.
    if (geaendert == m_geaendert)
        return;
    m_geaendert = geaendert;
    Q_EMIT geaendertChanged();
}

void PositionenEditorModel::gefragt(bool arbeitFolgt)
{
    // Both flags change in one call, so the screen passes from waiting to working with no chance
    // for another action in between. With false the model is free again.
    m_fragt = false;
    setzeArbeitet(arbeitFolgt);
}

void PositionenEditorModel::setzeArbeitet(bool arbeitet)
{
    if (arbeitet == m_arbeitet)
        return;
    m_arbeitet = arbeitet;
    Q_EMIT arbeitetChanged();
}

void PositionenEditorModel::speichern()
{
    if (beschaeftigt())
        return;
    // Set before the coroutine starts, because a QCoro task runs at once up to its first wait. The
    // returned task is dropped and the coroutine finishes on its own.
    setzeArbeitet(true);
    speichernLauf(QPointer<PositionenEditorModel>(this));
}

QCoro::Task<void> PositionenEditorModel::speichernLauf(QPointer<PositionenEditorModel> self)
{
    const bool gelungen = co_await speichernFuer(self);
    if (!self)
        co_return;
    // Cleared after success and failure alike, and before gespeichert, so a listener finds the
    // model ready for the next action.
    self->setzeArbeitet(false);
    if (gelungen)
        Q_EMIT self->gespeichert();
}

// True when the file holds what the screen shows; a failure stays dirty and is reported.
QCoro::Task<bool> PositionenEditorModel::speichernFuer(QPointer<PositionenEditorModel> self)
{
    PositionenRepository ablage;
    try {
        co_await ablage.speichern();
    } catch (const std::exception &fehler) {
        Navigation::instanz().melden(QStringLiteral("Die Positionen lassen sich nicht speichern: %1").arg(fehlerText(fehler)));
        co_return false;
    }
    // The write needs nothing from the model; if that is gone by now, the save still counts as
    // done.
    if (self)
        self->setzeGeaendert(false);
    co_return true;
}

void PositionenEditorModel::allesZuruecksetzen()
{
    if (beschaeftigt())
        return;
    // m_fragt blocks a second action while the question is open, and arbeitet stays false until
    // the answer is in.
    m_fragt = true;
    zuruecksetzenFuer(QPointer<PositionenEditorModel>(this));
}

QCoro::Task<void> PositionenEditorModel::zuruecksetzenFuer(QPointer<PositionenEditorModel> self)
{
    const QString titel = QStringLiteral("Alle Positionen zurücksetzen?");
    const QString text = QString::fromUtf8("Sämtliche eigenen Anpassungen werden verworfen und die eingebauten Vorgaben "
                                           "wiederhergestellt, auf allen Seiten, nicht nur auf dieser.");
    const QStringList knoepfe{QStringLiteral("Abbrechen"), QStringLiteral("Zurücksetzen")};
    // The answer is the index into knoepfe: 1 resets, anything else counts as a cancel.
    const int antwort = co_await Navigation::instanz().fragen(titel, text, knoepfe, true);
    if (self)
        self->gefragt(antwort == 1);
    bool zurueckgesetzt = false;
    // Once confirmed, the reset runs even if the model has been destroyed meanwhile; only the
    // display steps below need it.
    if (antwort == 1) {
        PositionenRepository ablage;
        try {
            co_await ablage.alleZuruecksetzen();
            zurueckgesetzt = true;
        } catch (const std::exception &fehler) {
            Navigation::instanz().melden(
                QStringLiteral("Die Positionen lassen sich nicht zurücksetzen: %1").arg(fehlerText(fehler)));
        }
    }
    if (!self)
        co_return;
    // The table is back at its defaults even when deleting the file failed: the markers show it.
    if (antwort == 1) {
        self->felderNeuLesen();
        // The selected field keeps its selection, but its values have changed, so the panel has to
        // read them again.
        Q_EMIT self->auswahlChanged();
    }
    // After a failure the flag keeps the value it had before.
    if (zurueckgesetzt)
        self->setzeGeaendert(false);
    self->setzeArbeitet(false);
}

void PositionenEditorModel::verlassen()
{
    if (beschaeftigt())
        return;
    // Ends a drag first, so no further movement alters positions while the question is open.
    ziehenBeenden();
    if (!m_geaendert) {
        Q_EMIT schliessen();
        return;
    }
    m_fragt = true;
    verlassenFuer(QPointer<PositionenEditorModel>(this));
}

QCoro::Task<void> PositionenEditorModel::verlassenFuer(QPointer<PositionenEditorModel> self)
{
    const QString titel = QStringLiteral("Änderungen speichern?");
    const QString text = QStringLiteral("Die verschobenen Felder sind noch nicht gespeichert.");
    const QStringList knoepfe{QStringLiteral("Verwerfen"), QStringLiteral("Speichern")};
    const int antwort = co_await Navigation::instanz().fragen(titel, text, knoepfe);
    // 0 discards and 1 saves; both lead to work. Any other answer releases the model at once.
    if (self)
        self->gefragt(antwort == 0 || antwort == 1);
    // Shares its name with the signal, which is reached through self at the end.
    bool schliessen = false;
    if (antwort == 1) {
        // A failed save keeps the screen open: leaving would take the unsaved positions along.
        schliessen = co_await speichernFuer(self);
        if (schliessen)
            Navigation::instanz().melden(QStringLiteral("Positionen gespeichert."));
    } else if (antwort == 0) {
        // Discarding means it: the stored positions are in force again, not the moved ones.
        PositionenRepository ablage;
        co_await ablage.laden();
        schliessen = true;
    }
    // A dismissed question decides nothing: the screen stays with its changes.
    if (!self)
        co_return;
    self->setzeArbeitet(false);
    // Last step on purpose: a listener may destroy the model in response, and nothing after it
    // touches self.
    if (schliessen)
        Q_EMIT self->schliessen();
}

} // namespace ostrel
