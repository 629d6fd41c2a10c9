/*
 * Keeps the list of stored documents for views and turns each entry into the texts and flags of
 * its roles. laden() starts a coroutine under a new run number; when the entries arrive, that run
 * either swaps them in through uebernehmen() or reports through scheitern(), and both end in
 * fertig(). A run whose number is no longer current, or whose model is gone, drops its result
 * without touching anything.
 */
#include "dokumente_model.h"

#include "data/dokument_liste.h"
#include "domain/formular.h"

#include <exception>

namespace ostrel {

namespace {

// Values to check come before open ones: with zuPruefen 2 and offen 5 the text is "2 zum
// Kontrollieren", and the 5 stays unmentioned.
QString status(const DokumentEintrag &e)
{
    if (e.zuPruefen > 0)
        return QStringLiteral("%1 zum Kontrollieren").arg(e.zuPruefen);
    if (e.vollstaendig())
        return QStringLiteral("vollständig");
    return QStringLiteral("%1 offen").arg(e.offen);
}

QString titel(const DokumentEintrag &e)
{
    const QString t = e.titel.trimmed();
    return t.isEmpty() ? QStringLiteral("Ohne Bezeichnung") : t;
}

QString ort(const DokumentEintrag &e)
{
    const QString o = e.betriebsort.trimmed();
    return o.isEmpty() ? QStringLiteral("Ort fehlt") : o;
}

} // namespace

DokumenteModel::DokumenteModel(QObject *parent) : QAbstractListModel(parent) {}

int DokumenteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

QVariant DokumenteModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, rows out of range and children, so the unchecked vector access
    // below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DokumentEintrag &e = m_eintraege[std::size_t(index.row())];
    switch (role) {
    case IdRolle: return e.id;
    case FormularRolle: return formular::name(e.formular);
    case Qt::DisplayRole:
    case TitelRolle: return titel(e);
    case OrtRolle: return ort(e);
    case ZeileRolle: return zeile(e);
    case VollstaendigRolle: return e.vollstaendig();
    case ZuPruefenRolle: return e.zuPruefen;
    case OffenRolle: return e.offen;
    default: return {};
    }
}

QHash<int, QByteArray> DokumenteModel::roleNames() const
{
    return {
        {IdRolle, "dokumentId"},
        {FormularRolle, "formular"},
        {TitelRolle, "titel"},
        {OrtRolle, "ort"},
        {ZeileRolle, "zeile"},
        {VollstaendigRolle, "vollstaendig"},
        {ZuPruefenRolle, "zuPruefen"},
        {OffenRolle, "offen"},
    };
}

QString DokumenteModel::zeile(const DokumentEintrag &e)
{
    return QStringLiteral("%1, %2, %3").arg(formular::kurzname(e.formular), status(e), e.geaendertAm.datumText());
}

void DokumenteModel::laden()
{
    ladeFuer(QPointer<DokumenteModel>(this), ++m_lauf);
}

QCoro::Task<void> DokumenteModel::ladeFuer(QPointer<DokumenteModel> model, quint64 lauf)
{
    std::vector<DokumentEintrag> eintraege;
    QString fehler;
    try {
        eintraege = co_await DokumentListe::eintraege();
    } catch (const std::exception &e) {
        fehler = QString::fromUtf8(e.what());
    }
    // Both checks must follow the await, as either may have changed meanwhile. With runs 1 and 2
    // under way, run 1 finds m_lauf at 2 and leaves, whichever of them finishes first.
    if (!model || model->m_lauf != lauf)
        co_return;
    if (fehler.isEmpty())
        model->uebernehmen(std::move(eintraege));
    else
        model->scheitern(fehler);
}

void DokumenteModel::uebernehmen(std::vector<DokumentEintrag> eintraege)
{
    // Taken before the swap, so that anzahlChanged goes out only for a different count.
    const int vorher = anzahl();
    beginResetModel();
    m_eintraege = std::move(eintraege);
    endResetModel();
    if (anzahl() != vorher)
        Q_EMIT anzahlChanged();
    if (!m_fehler.isEmpty()) {
        m_fehler.clear();
        Q_EMIT fehlerChanged();
    }
    fertig();
}

// The list keeps what it showed before: a failed read must not look like an empty data folder.
void DokumenteModel::scheitern(const QString &meldung)
{
    m_fehler = meldung;
    Q_EMIT fehlerChanged();
    Q_EMIT ladenFehlgeschlagen(meldung);
    fertig();
}

// Nothing sets m_loading back to true, so a reload leaves it false and loadingChanged goes out
// once.
void DokumenteModel::fertig()
{
    if (m_loading) {
        m_loading = false;
        Q_EMIT loadingChanged();
    }
}

} // namespace ostrel
