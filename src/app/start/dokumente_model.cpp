/*
 * Turns the stored documents into the flat rows of the home screen's list and keeps a Qt list
 * model of them current. Loading reads the entries, makes their search texts and the due list on a
 * worker, then hands all three to uebernehmen, which stores them together. From there
 * neuGruppieren filters by the search text, groups by operator and series, and resets the model
 * only if the rows differ. A typed search enters at that last step and reads nothing from disk.
 * Each load, good or failed, ends in abschliessen, which starts a follow-up load if one was
 * requested meanwhile.
 */
#include "dokumente_model.h"

#include "data/einstellungen_repository.h"

#include "data/dokument_liste.h"
#include "domain/formular.h"
#include "util/anzahl_text.h"
#include "util/fehler_text.h"
#include "util/suchtext.h"
#include "util/worker.h"

#include <QHash>

#include <algorithm>
#include <exception>

namespace ostrel {

namespace {

// "{m}, {o} offen" or "{m}, vollständig" after what is counted.
QString mitStand(const QString &anzahl, int offen)
{
    return offen > 0 ? QStringLiteral("%1, %2 offen").arg(anzahl).arg(offen) : anzahl + QStringLiteral(", vollständig");
}

// Values to check win over everything else: an entry with 2 to check and 3 open reads "2 zum
// Kontrollieren", and the 3 do not show.
QString status(const DokumentEintrag &e)
{
    if (e.zuPruefen > 0)
        return QStringLiteral("%1 zum Kontrollieren").arg(e.zuPruefen);
    if (e.vollstaendig())
        return QStringLiteral("vollständig");
    return QStringLiteral("%1 offen").arg(e.offen);
}

QString ort(const DokumentEintrag &e)
{
    const QString o = e.betriebsort.trimmed();
    return o.isEmpty() ? QStringLiteral("Ort fehlt") : o;
}

// A missing id and one of blanks both come out empty, which gruppeAnhaengen takes as "belongs to
// no series".
QString serienId(const DokumentEintrag &e)
{
    return e.gruppeId.value_or(QString()).trimmed();
}

int offenIn(const std::vector<const DokumentEintrag *> &eintraege)
{
    return int(std::count_if(eintraege.begin(), eintraege.end(), [](const DokumentEintrag *e) { return !e->vollstaendig(); }));
}

// A compact tile leaves `ort` empty instead of writing "Ort fehlt", so texte() skips the site for
// it.
ListenZeile kachel(const DokumentEintrag &e, bool kompakt)
{
    return ListenZeile{
        .art = kompakt ? ListenZeile::Art::kompakt : ListenZeile::Art::kachel,
        .titel = kachelTitel(e),
        .zeile = kachelZeile(e),
        .ort = kompakt ? QString() : ort(e),
        .id = e.id,
        .formular = e.formular,
        .vollstaendig = e.vollstaendig(),
        .zuPruefen = e.zuPruefen,
    };
}

// `serie` must not be empty, since its front and the last row pushed are used unchecked;
// gruppeAnhaengen only passes series that have an entry. It is taken by value because it is sorted
// here.
void serieAnhaengen(std::vector<const DokumentEintrag *> serie, std::vector<ListenZeile> &zeilen)
{
    // Entries created in the same microsecond keep the order they came in.
    std::stable_sort(serie.begin(), serie.end(), [](const DokumentEintrag *a, const DokumentEintrag *b) {
        return a->erstelltAm.mikrosSeitEpoche() < b->erstelltAm.mikrosSeitEpoche();
    });
    const int offen = offenIn(serie);
    // After the sort the front is the oldest document, so its name heads the card even if later
    // ones carry another.
    ListenZeile kopf{
        .art = ListenZeile::Art::serie,
        .titel = QStringLiteral("Serie ") + serie.front()->gruppeName.value_or(QString()),
        .zeile = mitStand(mitAnzahl(qsizetype(serie.size()), QStringLiteral("%1 Tor"), QStringLiteral("%1 Tore")), offen),
        .vollstaendig = offen == 0,
    };
    // Logbooks count as doors in the heading but stay out of the ids: two reports and one logbook
    // give three doors and two ids.
    for (const DokumentEintrag *e : serie) {
        if (e->formular == Formular::protokoll)
            kopf.protokollIds << e->id;
    }
    zeilen.push_back(std::move(kopf));
    for (const DokumentEintrag *e : serie)
        zeilen.push_back(kachel(*e, true));
    zeilen.back().serienEnde = true;
}

// Entries A (series S1), B (no series), C (S2) and D (S1) become the group heading, S1's heading
// with A and D by creation, S2's heading with C, then B as a full tile.
void gruppeAnhaengen(const QString &betreiber, const std::vector<const DokumentEintrag *> &gruppe,
                     std::vector<ListenZeile> &zeilen)
{
    const int offen = offenIn(gruppe);
    zeilen.push_back(ListenZeile{
        .art = ListenZeile::Art::gruppe,
        .titel = betreiber.isEmpty() ? QStringLiteral("Ohne Betreiber") : betreiber,
        .zeile = mitStand(QString::number(gruppe.size()), offen),
        .vollstaendig = offen == 0,
    });

    // Series in the order in which each first appears, then the single entries.
    QStringList serienFolge;
    QHash<QString, std::vector<const DokumentEintrag *>> serien;
    std::vector<const DokumentEintrag *> einzelne;
    for (const DokumentEintrag *e : gruppe) {
        const QString id = serienId(*e);
        if (id.isEmpty()) {
            einzelne.push_back(e);
            continue;
        }
        // The lookup creates an empty list for a new id, so an empty list marks the first
        // appearance. QHash has no order of its own; `serienFolge` supplies it.
        auto &serie = serien[id];
        if (serie.empty())
            serienFolge << id;
        serie.push_back(e);
    }
    for (const QString &id : std::as_const(serienFolge))
        serieAnhaengen(serien.value(id), zeilen);
    for (const DokumentEintrag *e : einzelne)
        zeilen.push_back(kachel(*e, false));
}

QString artName(ListenZeile::Art art)
{
    switch (art) {
    case ListenZeile::Art::gruppe: return QStringLiteral("gruppe");
    case ListenZeile::Art::serie: return QStringLiteral("serie");
    case ListenZeile::Art::kachel: return QStringLiteral("kachel");
    case ListenZeile::Art::kompakt: return QStringLiteral("kompakt");
    }
    return {};
}

} // namespace

QString kachelTitel(const DokumentEintrag &e)
{
    const QString t = e.titel.trimmed();
    return t.isEmpty() ? QStringLiteral("Ohne Bezeichnung") : t;
}

QString kachelZeile(const DokumentEintrag &e)
{
    return QStringLiteral("%1, %2, %3").arg(formular::kurzname(e.formular), status(e), e.geaendertAm.datumText());
}

std::vector<QString> suchtexte(const std::vector<DokumentEintrag> &eintraege)
{
    std::vector<QString> texte;
    texte.reserve(eintraege.size());
    for (const DokumentEintrag &e : eintraege)
        texte.push_back(e.suchtext());
    return texte;
}

std::vector<ListenZeile> listenZeilen(const std::vector<DokumentEintrag> &eintraege, const QString &suche)
{
    return listenZeilen(eintraege, suchtexte(eintraege), suche);
}

// The grouping works with pointers into `eintraege`, which must stay unchanged during the call.
// The finished rows hold copies and do not depend on it afterwards.
std::vector<ListenZeile> listenZeilen(const std::vector<DokumentEintrag> &eintraege, const std::vector<QString> &suchtexte,
                                      const QString &suche)
{
    // Checked in debug builds only; in others a shorter `suchtexte` would be read past its end.
    Q_ASSERT(suchtexte.size() == eintraege.size());
    const QString gesucht = suchtext::gefaltet(suche);
    // Groups in the order of their first (newest) entry; the operator is compared exactly.
    QStringList gruppenFolge;
    QHash<QString, std::vector<const DokumentEintrag *>> gruppen;
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        // Filtering comes before grouping, so headings count only the matches and a series'
        // `protokollIds` holds only matching reports.
        if (!suchtext::enthaelt(suchtexte[i], gesucht))
            continue;
        const DokumentEintrag &e = eintraege[i];
        auto &gruppe = gruppen[e.betreiber];
        if (gruppe.empty())
            gruppenFolge << e.betreiber;
        gruppe.push_back(&e);
    }
    std::vector<ListenZeile> zeilen;
    // An estimate with room for two headings per group: 5 entries in 2 groups reserve 9 rows. More
    // series than that just make the vector grow.
    zeilen.reserve(std::size_t(eintraege.size() + 2 * gruppenFolge.size()));
    for (const QString &betreiber : std::as_const(gruppenFolge))
        gruppeAnhaengen(betreiber, gruppen.value(betreiber), zeilen);
    return zeilen;
}

DokumenteModel::DokumenteModel(QObject *parent) : QAbstractListModel(parent) {}

// Rows have no children, so a valid parent gets 0 as Qt expects of a flat list.
int DokumenteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant DokumenteModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, those of another model and rows out of range before the unchecked
    // access below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ListenZeile &z = m_zeilen[std::size_t(index.row())];
    switch (role) {
    case ArtRolle: return artName(z.art);
    case Qt::DisplayRole:
    case TitelRolle: return z.titel;
    case ZeileRolle: return z.zeile;
    case OrtRolle: return z.ort;
    case IdRolle: return z.id;
    case FormularRolle: return formular::name(z.formular);
    case VollstaendigRolle: return z.vollstaendig;
    case ZuPruefenRolle: return z.zuPruefen;
    case ProtokollIdsRolle: return z.protokollIds;
    case SammelPdfRolle: return z.protokollIds.size() > 1;
    case SerienEndeRolle: return z.serienEnde;
    default: return {};
    }
}

QHash<int, QByteArray> DokumenteModel::roleNames() const
{
    return {
        {ArtRolle, "art"},
        {TitelRolle, "titel"},
        {ZeileRolle, "zeile"},
        {OrtRolle, "ort"},
        {IdRolle, "dokumentId"},
        {FormularRolle, "formular"},
        {VollstaendigRolle, "vollstaendig"},
        {ZuPruefenRolle, "zuPruefen"},
        {ProtokollIdsRolle, "protokollIds"},
        {SammelPdfRolle, "sammelPdf"},
        {SerienEndeRolle, "serienEnde"},
    };
}

void DokumenteModel::setSuche(const QString &suche)
{
    if (suche == m_suche)
        return;
    m_suche = suche;
    Q_EMIT sucheChanged();
    neuGruppieren();
}

int DokumenteModel::offen() const
{
    return int(std::count_if(m_eintraege.begin(), m_eintraege.end(), [](const DokumentEintrag &e) { return !e.vollstaendig(); }));
}

QString DokumenteModel::zusammenfassung() const
{
    const int o = offen();
    const QString pruefungen = mitAnzahl(anzahl(), QStringLiteral("%1 Prüfung"), QStringLiteral("%1 Prüfungen"));
    if (o > 0)
        return QStringLiteral("%1, %2 noch offen").arg(pruefungen).arg(o);
    // "alle" of a single one reads wrong.
    return pruefungen + (anzahl() == 1 ? QStringLiteral(", vollständig") : QStringLiteral(", alle vollständig"));
}

// An empty stock is not a failed search, so the sentence needs entries that exist and rows that do
// not.
QString DokumenteModel::nichtsGefunden() const
{
    if (m_eintraege.empty() || !m_zeilen.empty())
        return {};
    return QStringLiteral("Nichts gefunden für „%1“.").arg(m_suche);
}

// Returns a copy, which stays valid when the next load replaces the entries.
std::optional<DokumentEintrag> DokumenteModel::eintrag(const QString &id) const
{
    const auto it = std::find_if(m_eintraege.begin(), m_eintraege.end(), [&](const DokumentEintrag &e) { return e.id == id; });
    if (it == m_eintraege.end())
        return std::nullopt;
    return *it;
}

QStringList DokumenteModel::texte() const
{
    QStringList texte;
    for (const ListenZeile &z : m_zeilen) {
        texte << z.titel;
        if (!z.ort.isEmpty())
            texte << z.ort;
        texte << z.zeile;
    }
    return texte;
}

bool DokumenteModel::bedienbar(int zeile) const
{
    if (zeile < 0 || std::size_t(zeile) >= m_zeilen.size())
        return false;
    const ListenZeile &z = m_zeilen[std::size_t(zeile)];
    return z.art == ListenZeile::Art::kachel || z.art == ListenZeile::Art::kompakt
        || (z.art == ListenZeile::Art::serie && z.protokollIds.size() > 1);
}

int DokumenteModel::zeileVon(const QString &id) const
{
    // Headings have an empty id; without this check an empty `id` would find the first heading.
    if (id.isEmpty())
        return -1;
    const auto it = std::find_if(m_zeilen.begin(), m_zeilen.end(), [&](const ListenZeile &z) { return z.id == id; });
    return it == m_zeilen.end() ? -1 : int(it - m_zeilen.begin());
}

void DokumenteModel::neuGruppieren()
{
    // Grouping a thousand entries takes well under a millisecond: it stays on this thread, so
    // that every typed letter shows its result at once.
    std::vector<ListenZeile> zeilen = listenZeilen(m_eintraege, m_suchtexte, m_suche);
    // A reading that changed nothing, as after a return to the list, keeps every tile as it is:
    // the one in focus keeps the focus, and nothing under the pointer is made anew.
    if (zeilen == m_zeilen)
        return;
    // Views drop their indexes and tiles on a reset, and the rows may change only between these
    // two calls.
    beginResetModel();
    m_zeilen = std::move(zeilen);
    endResetModel();
    Q_EMIT zeilenChanged();
}

void DokumenteModel::laden()
{
    // However many requests arrive during a reading, they collapse into one follow-up, started by
    // abschliessen.
    if (m_liest) {
        m_nochmal = true;
        return;
    }
    m_liest = true;
    ladeFuer(QPointer<DokumenteModel>(this));
}

// The model may be destroyed during either wait, so nothing touches `self` before the check after
// the try block. Date and interval are read before the worker starts and travel with the lambda.
QCoro::Task<void> DokumenteModel::ladeFuer(QPointer<DokumenteModel> self)
{
    struct Gelesen {
        std::vector<DokumentEintrag> eintraege;
        std::vector<QString> suchtexte;
        Faelligkeit faellig;
    };
    Gelesen gelesen;
    QString fehler;
    try {
        gelesen.eintraege = co_await DokumentListe::eintraege();
        // Folded and grouped by door once per reading, beside the disk work and off this thread.
        auto falten = [g = std::move(gelesen), heute = QDate::currentDate(),
                       monate = Einstellungen::aktuell().pruefintervallMonate]() mutable {
            g.suchtexte = suchtexte(g.eintraege);
            g.faellig = faelligkeit(g.eintraege, heute, monate);
            // `g` belongs to the lambda, so a plain return would copy all entries. Moving it out
            // leaves the lambda good for one run.
            return std::move(g);
        };
        // Until this assignment `gelesen` is moved from. If the worker throws, it stays that way,
        // and the failure path does not use it.
        gelesen = co_await aufWorker(std::move(falten));
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!self)
        co_return;
    // Must come before either branch: both end in abschliessen, whose follow-up laden() would
    // otherwise see a running read and only set `m_nochmal` again.
    self->m_liest = false;
    if (fehler.isEmpty())
        self->uebernehmen(std::move(gelesen.eintraege), std::move(gelesen.suchtexte), std::move(gelesen.faellig));
    else
        self->scheitern(fehler);
}

// Does all the work on the calling thread and leaves a running load alone, whose result then
// replaces these entries. Texts and due list are made before the entries are moved away.
void DokumenteModel::setzeEintraege(std::vector<DokumentEintrag> eintraege)
{
    std::vector<QString> texte = suchtexte(eintraege);
    Faelligkeit faellig = faelligkeit(eintraege, QDate::currentDate(), Einstellungen::aktuell().pruefintervallMonate);
    uebernehmen(std::move(eintraege), std::move(texte), std::move(faellig));
}

void DokumenteModel::uebernehmen(std::vector<DokumentEintrag> eintraege, std::vector<QString> suchtexte, Faelligkeit faellig)
{
    // All three are replaced before the first signal, so that a slot never sees search texts of
    // one reading beside entries of another.
    m_eintraege = std::move(eintraege);
    m_suchtexte = std::move(suchtexte);
    m_faellig = std::move(faellig);
    Q_EMIT eintraegeChanged();
    neuGruppieren();
    if (!m_fehler.isEmpty()) {
        m_fehler.clear();
        Q_EMIT fehlerChanged();
    }
    abschliessen();
}

// The list keeps what it showed before: a failed read must not look like an empty data folder.
void DokumenteModel::scheitern(const QString &meldung)
{
    m_fehler = meldung;
    Q_EMIT fehlerChanged();
    // Tells of each failure as it happens, while `fehler` keeps the sentence until uebernehmen
    // clears it.
    Q_EMIT ladenFehlgeschlagen(meldung);
    abschliessen();
}

void DokumenteModel::abschliessen()
{
    // Nothing sets `m_laedt` back to true, so later loads run without showing as loading.
    if (m_laedt) {
        m_laedt = false;
        Q_EMIT laedtChanged();
    }
    if (m_nochmal) {
        // Cleared before the call; left set, each finished load would start another without end.
        m_nochmal = false;
        laden();
        return;
    }
    // A load can still be running here, for instance after setzeEintraege or when a slot called
    // laden(). `geladen` then waits for that load's own end.
    if (!m_liest)
        Q_EMIT geladen();
}

} // namespace ostrel
