/*
 * Lets a view tick and untick the suggestions of one dictation, working on the copy in
 * `m_vorschlaege`. Rows are read by role through `data`, and a changed tick enters through
 * `setData`, either from a view or by way of `setzeAusgewaehlt`. A tick that really changes is
 * announced twice, for the row and for the count of ticked suggestions.
 */
#include "diktat_vorschlaege_model.h"

#include <QQmlEngine>

#include <algorithm>

namespace ostrel {

DiktatVorschlaegeModel::DiktatVorschlaegeModel(std::vector<DiktatVorschlag> vorschlaege, QObject *parent)
    : QAbstractListModel(parent), m_vorschlaege(std::move(vorschlaege))
{
    // A model created without a parent could otherwise be claimed and deleted by the QML engine;
    // deleting it stays with the C++ side.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

int DiktatVorschlaegeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_vorschlaege.size());
}

QVariant DiktatVorschlaegeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DiktatVorschlag &v = m_vorschlaege[std::size_t(index.row())];
    switch (role) {
    case ArtRolle: return vorschlag_art::name(v.art);
    case Qt::DisplayRole:
    case LabelRolle: return v.label;
    case UntertitelRolle: return untertitel(v);
    case Qt::CheckStateRole: return v.ausgewaehlt ? Qt::Checked : Qt::Unchecked;
    case AusgewaehltRolle: return v.ausgewaehlt;
    default: return {};
    }
}

bool DiktatVorschlaegeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (role != AusgewaehltRolle && role != Qt::CheckStateRole)
        return false;
    // A check state arrives as a number and only `Qt::Checked` ticks the row: 2 gives true, while
    // 0 and the partial state 1 give false.
    const bool neu = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
    DiktatVorschlag &v = m_vorschlaege[std::size_t(index.row())];
    if (v.ausgewaehlt == neu)
        return true;
    v.ausgewaehlt = neu;
    // Both roles are read from the same flag, so both are named as changed.
    Q_EMIT dataChanged(index, index, {AusgewaehltRolle, Qt::CheckStateRole});
    Q_EMIT auswahlGeaendert();
    return true;
}

Qt::ItemFlags DiktatVorschlaegeModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
}

QHash<int, QByteArray> DiktatVorschlaegeModel::roleNames() const
{
    return {
        {ArtRolle, "art"},
        {LabelRolle, "label"},
        {UntertitelRolle, "untertitel"},
        {AusgewaehltRolle, "ausgewaehlt"},
    };
}

int DiktatVorschlaegeModel::anzahlAusgewaehlt() const
{
    return int(std::count_if(m_vorschlaege.begin(), m_vorschlaege.end(), [](const DiktatVorschlag &v) { return v.ausgewaehlt; }));
}

int DiktatVorschlaegeModel::anzahl(const QString &art) const
{
    return int(std::count_if(m_vorschlaege.begin(), m_vorschlaege.end(),
                             [&art](const DiktatVorschlag &v) { return vorschlag_art::name(v.art) == art; }));
}

void DiktatVorschlaegeModel::setzeAusgewaehlt(int zeile, bool ausgewaehlt)
{
    if (zeile < 0 || zeile >= rowCount())
        return;
    setData(index(zeile), ausgewaehlt, AusgewaehltRolle);
}

QString DiktatVorschlaegeModel::untertitel(const DiktatVorschlag &vorschlag)
{
    if (vorschlag.alt.isEmpty())
        return vorschlag.neu;
    // Both texts go in with one `arg` call, so a "%2" inside the old text stays as it is instead
    // of being replaced by the new one.
    return QStringLiteral("bisher: %1\nneu: %2").arg(vorschlag.alt, vorschlag.neu);
}

} // namespace ostrel
