/*
 * Turns one extraction into list rows and lets confirmations and corrections replace it. An edit
 * copies the field map, swaps the held extraction for a copy with that map and then reconciles the
 * row keys, so rows, counts and summary follow from the same data. The photo takes a separate
 * path: a worker writes it to a temporary file, the model publishes the path afterwards, and the
 * file is deleted once the model is gone.
 */
#include "pruefung_model.h"

#include "platform/privater_ordner.h"

#include "ai/token_verbrauch.h"
#include "domain/nameplate_fields.h"
#include "platform/ordner.h"
#include "util/anzahl_text.h"
#include "util/festkomma.h"
#include "util/worker.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QVariantMap>

#include <chrono>
#include <cmath>

namespace ostrel {

namespace {

QVariantMap zeile(const QString &label, const QString &wert)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("wert"), wert}};
}

// The photo file belongs to no document; it only lives while the review shows it.
void entfernen(const QString &pfad)
{
    // Captures a copy of the path and nothing of the model, so the removal may finish after the
    // destructor that started it.
    QThreadPool::globalInstance()->start([pfad] { QFile::remove(pfad); });
}

// Written off the UI thread: a photo from a modern camera has several megabytes.
QString schreibeFoto(const QString &ordner, const QByteArray &bild)
{
    if (!QDir().mkpath(ordner))
        return {};
    QTemporaryFile datei(ordner + QStringLiteral("/ostrel-foto-XXXXXX"));
    // The file has to survive this local object. From here on, whoever receives the path must
    // delete it.
    datei.setAutoRemove(false);
    if (!datei.open())
        return {};
    // If fewer bytes were taken than given, the picture is incomplete. It is then removed and
    // reported as an empty path, like the other failures here.
    const bool ganz = datei.write(bild) == bild.size();
    datei.close();
    if (!ganz) {
        datei.remove();
        return {};
    }
    return datei.fileName();
}

} // namespace

PruefungModel::PruefungModel(NameplateExtraction ergebnis, QByteArray bild, QString dateiname, QObject *parent)
    : QAbstractListModel(parent), m_ergebnis(std::move(ergebnis)), m_dateiname(std::move(dateiname))
{
    // The caller owns it; QML must never collect it while the caller still reads the result.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // Walking the catalogue instead of the field map gives the rows their order, which
    // zeilenAbgleichen relies on later.
    for (const NameplateFieldSpec &spec : NameplateFields::katalog()) {
        if (!m_ergebnis[spec.key].isEmpty())
            m_zeilen << spec.key;
    }
    // Without bytes there is nothing to wait for, so the photo counts as ready while its URL stays
    // empty.
    if (bild.isEmpty())
        m_fotoBereit = true;
    else
        fotoSchreiben(QPointer<PruefungModel>(this), std::move(bild));
}

PruefungModel::~PruefungModel()
{
    // While the write is still running the path is empty here; fotoSchreiben then finds the model
    // gone and removes the file itself.
    if (!m_fotoPfad.isEmpty())
        entfernen(m_fotoPfad);
}

// Static, with the model passed as a QPointer, because nobody awaits this task and the model can
// be destroyed while the worker writes.
QCoro::Task<void> PruefungModel::fotoSchreiben(QPointer<PruefungModel> self, QByteArray bild)
{
    // The photo of a customer's door: only this user's private folder holds it, never the shared one.
    auto schreiben = [bild = std::move(bild)] {
        return schreibeFoto(PrivaterOrdner::anlegen(PrivaterOrdner::Art::kurzlebig, QStringLiteral("ostrel_pruefung")), bild);
    };
    QString pfad;
    try {
        pfad = co_await aufWorker(std::move(schreiben));
    } catch (const std::exception &) {
        // No preview then; the values can still be reviewed.
    }
    if (!self) {
        if (!pfad.isEmpty())
            entfernen(pfad);
        co_return;
    }
    // Both members change before the one signal they share, so a binding finds them consistent.
    // After a failed write the path is empty and fotoBereit still turns true, which ends the
    // waiting.
    self->m_fotoPfad = pfad;
    self->m_fotoBereit = true;
    Q_EMIT self->fotoChanged();
}

int PruefungModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant PruefungModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes outside the rows, which keeps the key lookup below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &key = m_zeilen[index.row()];
    const ExtractedField &feld = m_ergebnis[key];
    switch (role) {
    case KeyRolle: return key;
    case Qt::DisplayRole:
    case LabelRolle: {
        const NameplateFieldSpec *spec = NameplateFields::finde(key);
        return spec ? spec->label : key;
    }
    case StatusRolle: return field_status::name(feld.status());
    case MarkerRolle:
        // The order matters: korrigieren also sets confirmed, so a corrected field would show as
        // merely confirmed if that were tested first.
        if (feld.correctedValue)
            return QStringLiteral("korrigiert");
        if (feld.confirmed)
            return QStringLiteral("bestätigt");
        return prozent(feld.confidence);
    case WertRolle: return feld.effectiveValue().value_or(QStringLiteral("-"));
    case EingabeRolle: return feld.effectiveValue().value_or(QString());
    case HinweiseRolle: {
        QVariantList hinweise;
        for (const QString &hinweis : feld.notes) {
            const bool blockierend = hinweis.startsWith(u'!');
            hinweise << QVariantMap{{QStringLiteral("text"), blockierend ? hinweis.mid(1) : hinweis},
                                    {QStringLiteral("blockierend"), blockierend}};
        }
        return hinweise;
    }
    case QuelleRolle: return feld.sourceLabel.value_or(QString());
    case GelesenRolle: return feld.value.value_or(QString());
    case KorrigiertRolle: return feld.correctedValue.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> PruefungModel::roleNames() const
{
    return {
        {KeyRolle, "key"},         {LabelRolle, "label"},           {StatusRolle, "status"},     {MarkerRolle, "marker"},
        {WertRolle, "wert"},       {EingabeRolle, "eingabe"},       {HinweiseRolle, "hinweise"}, {QuelleRolle, "quelle"},
        {GelesenRolle, "gelesen"}, {KorrigiertRolle, "korrigiert"},
    };
}

QString PruefungModel::prozent(double konfidenz)
{
    // Rounds halves away from zero: 0.875 gives 87.5 and then "88 %", where a plain cast would
    // give 87.
    return QString::number(qint64(std::round(konfidenz * 100))) + QStringLiteral(" %");
}

QString PruefungModel::zusammenfassung() const
{
    const int n = anzahl();
    const int zuPruefen = offen();
    if (zuPruefen > 0)
        return mitAnzahl(n, QStringLiteral("%1 Feld erkannt, "), QStringLiteral("%1 Felder erkannt, "))
            + QStringLiteral("%1 zur Sichtprüfung.").arg(zuPruefen);
    return mitAnzahl(n, QStringLiteral("%1 Feld erkannt, alle geprüft."), QStringLiteral("%1 Felder erkannt, alle geprüft."));
}

int PruefungModel::offen() const
{
    return int(m_ergebnis.needsReview().size());
}

QString PruefungModel::bildqualitaetHinweis() const
{
    return m_ergebnis.bildqualitaet.hinweis.value_or(QStringLiteral("Das Foto ist für eine sichere Auswertung grenzwertig."));
}

QVariantList PruefungModel::nichtZugeordnet() const
{
    QVariantList werte;
    for (const UnmappedValue &wert : m_ergebnis.nichtZugeordnet)
        werte << zeile(wert.label, wert.wert);
    return werte;
}

QVariantList PruefungModel::technischeAngaben() const
{
    const NameplateExtraction &e = m_ergebnis;
    const TokenVerbrauch verbrauch{
        .inputTokens = e.inputTokens,
        .outputTokens = e.outputTokens,
        .cacheCreationInputTokens = e.cacheCreationInputTokens,
        .cacheReadInputTokens = e.cacheReadInputTokens,
        .model = e.model,
    };
    // Cached tokens count as input too: 200 plain, 1000 written to the cache and 3000 read from it
    // are shown as 4200.
    const qint64 eingabe = e.inputTokens + e.cacheCreationInputTokens + e.cacheReadInputTokens;
    // The cast cuts off fractions, so 7900 ms appear as 7 s.
    const auto sekunden = std::chrono::duration_cast<std::chrono::seconds>(e.dauer).count();
    return {
        zeile(QStringLiteral("Datei"), m_dateiname),
        zeile(QStringLiteral("Modell"), e.model.value_or(QStringLiteral("-"))),
        zeile(QStringLiteral("Schildtyp"), schild_typ::name(e.schildTyp)),
        zeile(QStringLiteral("Dauer"), QStringLiteral("%1 s").arg(sekunden)),
        zeile(QStringLiteral("Tokens"), QStringLiteral("%1 Eingabe / %2 Ausgabe").arg(eingabe).arg(e.outputTokens)),
        zeile(QStringLiteral("Kosten"), festkomma(verbrauch.kostenUsd() * 100, 2, u'.') + QStringLiteral(" US-Cent")),
    };
}

QUrl PruefungModel::foto() const
{
    return m_fotoPfad.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_fotoPfad);
}

void PruefungModel::bestaetigen(const QString &key)
{
    if (m_ergebnis.has(key))
        ersetze(key, m_ergebnis[key].copyWith({.confirmed = true}));
}

void PruefungModel::alleBestaetigen()
{
    // All changes go into one copy that is swapped in once, so geaendert is emitted once and not
    // per field.
    FeldMap felder = m_ergebnis.felder;
    for (auto &[key, feld] : felder) {
        if (feld.status() == FieldStatus::gelb)
            feld = feld.copyWith({.confirmed = true});
    }
    ersetzeAlle(std::move(felder));
}

void PruefungModel::korrigieren(const QString &key, const QString &text)
{
    if (m_ergebnis.has(key))
        ersetze(key, m_ergebnis[key].copyWith({.confirmed = true, .correctedValue = text.trimmed()}));
}

void PruefungModel::ersetze(const QString &key, const ExtractedField &feld)
{
    // Overwrites an existing entry and never adds one; both callers check the key with has()
    // first.
    FeldMap felder = m_ergebnis.felder;
    for (auto &[k, f] : felder) {
        if (k == key)
            f = feld;
    }
    ersetzeAlle(std::move(felder));
}

void PruefungModel::ersetzeAlle(FeldMap felder)
{
    // The swap comes first because zeilenAbgleichen compares the old row keys with the new values.
    m_ergebnis = m_ergebnis.copyWith(std::move(felder));
    zeilenAbgleichen();
}

void PruefungModel::zeilenAbgleichen()
{
    // One pass is enough because rows and catalogue share their order. Take rows A, C with B now
    // filled and C emptied: A matches and p becomes 1, B is inserted at 1 and p becomes 2, C is
    // found at 2 and removed.
    qsizetype p = 0;
    for (const NameplateFieldSpec &spec : NameplateFields::katalog()) {
        const bool warDa = p < m_zeilen.size() && m_zeilen[p] == spec.key;
        const bool istDa = !m_ergebnis[spec.key].isEmpty();
        if (warDa && !istDa) {
            // After a removal p stays, since the next row has moved up into its place.
            beginRemoveRows({}, int(p), int(p));
            m_zeilen.removeAt(p);
            endRemoveRows();
        } else if (!warDa && istDa) {
            beginInsertRows({}, int(p), int(p));
            m_zeilen.insert(p, spec.key);
            endInsertRows();
            ++p;
        } else if (warDa) {
            ++p;
        }
    }
    // The remaining rows are announced without comparing values. An empty list has no index range
    // to report, but the summary may still have changed, so geaendert follows in either case.
    if (!m_zeilen.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_zeilen.size()) - 1));
    Q_EMIT geaendert();
}

} // namespace ostrel
