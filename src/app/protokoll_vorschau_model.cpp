/*
 * Turns the chosen inspection reports into a PDF file that the screen shows, prints and saves.
 * Setting the ids starts ladeFuer, whose result goes through uebernehmen to bauen; baueFuer then
 * composes and writes the file, and gebaut decides whether it is still wanted. The coroutines are
 * static and check a guarded pointer before touching the model, which can be destroyed while they
 * wait. Late answers are recognised by m_lauf for loads and by the key from schluessel for
 * compositions. Files are shared through a table of holders, so whoever takes a path has to
 * release it.
 */
#include "protokoll_vorschau_model.h"

#include "navigation.h"
#include "pdf_ausgabe.h"

#include "data/dokument_liste.h"
#include "data/protokoll_repository.h"
#include "data/unterschrift_repository.h"
#include "pdf/pruefprotokoll_pdf.h"
#include "platform/ordner.h"
#include "platform/prozesse.h"
#include "util/atomare_datei.h"
#include "util/worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <variant>

namespace ostrel {

namespace {

const QString praefix = QStringLiteral("protokoll_");

// The preview files of this process with the number of their holders: the screen that shows one,
// and a print or save that still reads it. A file is deleted when its last holder lets go, so a
// switch toggled while printing never pulls the file from under the printer.
QHash<QString, int> &halter()
{
    // The table has no lock, so the worker never reads it: baueFuer hands it a copy of the keys
    // instead.
    static QHash<QString, int> h;
    return h;
}

// Files of this screen older than this are left over from an earlier run.
const QDateTime &ersterStart()
{
    static const QDateTime start = QDateTime::currentDateTimeUtc();
    return start;
}

// Only reserves a name; the file itself is written later by schreibeVorschau. The path enters the
// table with one holder at once, and that hold travels through baueFuer and gebaut until the file
// is shown or released.
QString neueDatei()
{
    const QString ordner = QDir(Ordner::temp()).filePath(QStringLiteral("ostrel_vorschau"));
    const QString pfad = QDir(ordner).filePath(praefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf"));
    halter().insert(pfad, 1);
    return pfad;
}

void halten(const QString &pfad)
{
    ++halter()[pfad];
}

void loslassen(const QString &pfad)
{
    // With two holders, say the screen and a print, the first call lowers the count to 1 and
    // returns; the second reaches 0, drops the entry and deletes the file. An unknown path is
    // ignored.
    auto it = halter().find(pfad);
    if (it == halter().end() || --*it > 0)
        return;
    halter().erase(it);
    // Deleted on the pool so that the caller does not wait for the disk. After a failed
    // composition there may be no file to remove.
    QThreadPool::globalInstance()->start([pfad] { QFile::remove(pfad); });
}

// On a worker: the new preview in place, and what earlier runs left behind removed.
void schreibeVorschau(const QString &pfad, const QByteArray &bytes, const QSet<QString> &gehalten, const QDateTime &start)
{
    QDir ordner(QFileInfo(pfad).absolutePath());
    if (!ordner.mkpath(QStringLiteral(".")))
        throw DateiFehler(QStringLiteral("Der temporäre Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(ordner.path())));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DateiFehler(QStringLiteral("Die Vorschau lässt sich nicht im temporären Ordner ablegen: %1").arg(datei.errorString()));
    schreibeGanz(datei, bytes);
    datei.close();

    const QFileInfoList vorhanden = ordner.entryInfoList({praefix + QStringLiteral("*.pdf")}, QDir::Files);
    for (const QFileInfo &alt : vorhanden) {
        // Both tests are needed: gehalten was copied before this worker began, so a file reserved
        // since is missing from it, and only its later time keeps it.
        if (!gehalten.contains(alt.absoluteFilePath()) && alt.lastModified() < start)
            QFile::remove(alt.absoluteFilePath());
    }
}

QString meldungVon(const std::exception &fehler)
{
    if (const auto *datei = dynamic_cast<const DateiFehler *>(&fehler))
        return datei->meldung();
    return QString::fromUtf8(fehler.what());
}

} // namespace

ProtokollVorschauModel::ProtokollVorschauModel(QObject *parent)
    : QObject(parent), m_prozesse(&SystemProzesse::instanz())
{
    ersterStart();
}

ProtokollVorschauModel::~ProtokollVorschauModel()
{
    // Gives up only the model's own hold; a print or save under way has another, and the file
    // stays until that ends.
    if (!m_pdfPfad.isEmpty())
        loslassen(m_pdfPfad);
}

void ProtokollVorschauModel::setProtokollIds(const QStringList &ids)
{
    // The first setting always loads, even an empty list: the screen then says what is missing.
    if (ids == m_ids && m_lauf > 0)
        return;
    const bool anders = ids != m_ids;
    m_ids = ids;
    if (anders)
        Q_EMIT protokollIdsChanged();
    // The old reports stay in m_protokolle until the new ones arrive; with m_geladen false, bauen
    // does not compose them in the meantime.
    if (m_geladen) {
        m_geladen = false;
        Q_EMIT geladenChanged();
    }
    m_gebaut.reset();
    zeigeDatei(QString());
    setzeFehler(QString());
    // Raising m_lauf makes a load still running for the former ids discard its result. It also
    // changes the key, so a composition under way is dropped in gebaut.
    ladeFuer(QPointer<ProtokollVorschauModel>(this), ++m_lauf, m_ids);
}

QString ProtokollVorschauModel::titel() const
{
    if (m_ids.size() <= 1)
        return QStringLiteral("Prüfprotokoll");
    return QStringLiteral("Sammel-PDF (%1 Protokolle)").arg(m_ids.size());
}

QString ProtokollVorschauModel::unterschriftHinweis() const
{
    return m_unterschrift ? QStringLiteral("Wird unter „Arbeiten durchgeführt von\" gesetzt.")
                          : QStringLiteral("Keine Monteur-Unterschrift hinterlegt (Menü, Unterschriften und Stempel).");
}

QString ProtokollVorschauModel::stempelHinweis() const
{
    return m_stempel ? QStringLiteral("Rechts neben der Monteur-Unterschrift.")
                     : QStringLiteral("Kein Stempel hinterlegt (Menü, Unterschriften und Stempel).");
}

void ProtokollVorschauModel::setUnterschriftEinsetzen(bool ein)
{
    if (ein == m_unterschriftEinsetzen)
        return;
    m_unterschriftEinsetzen = ein;
    Q_EMIT unterschriftEinsetzenChanged();
    // bauen compares keys, so turning the switch while no signature is stored composes nothing:
    // unterschriftZaehlt stays false and the key is unchanged.
    bauen();
}

void ProtokollVorschauModel::setStempelEinsetzen(bool ein)
{
    if (ein == m_stempelEinsetzen)
        return;
    m_stempelEinsetzen = ein;
    Q_EMIT stempelEinsetzenChanged();
    bauen();
}

QString ProtokollVorschauModel::dateiname() const
{
    return PruefprotokollPdf::dateiname(m_protokolle);
}

QUrl ProtokollVorschauModel::pdf() const
{
    return m_pdfPfad.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_pdfPfad);
}

ProtokollVorschauModel::Schluessel ProtokollVorschauModel::schluessel() const
{
    qint64 zuletzt = 0;
    for (const Pruefprotokoll &p : m_protokolle)
        zuletzt = std::max(zuletzt, p.geaendertAm.mikrosSeitEpoche());
    return {m_lauf, unterschriftZaehlt(), stempelZaehlt(), zuletzt};
}

QCoro::Task<void> ProtokollVorschauModel::ladeFuer(QPointer<ProtokollVorschauModel> model, quint64 lauf, QStringList ids)
{
    Geladen geladen;
    try {
        if (ids.isEmpty()) {
            geladen.fehler = QStringLiteral("Es ist kein Prüfprotokoll gewählt.");
        } else if (ids.size() == 1) {
            // A document of another kind under this id counts as not found, as the list then stays
            // empty.
            const auto dokument = co_await DokumentListe::finden(ids.constFirst());
            if (dokument && std::holds_alternative<Pruefprotokoll>(*dokument))
                geladen.protokolle.push_back(std::get<Pruefprotokoll>(*dokument));
        } else {
            // One reading of the store for a whole series, in the order of the ids.
            std::vector<Pruefprotokoll> alle = co_await ProtokollRepository().alle();
            for (const QString &id : ids) {
                auto it = std::find_if(alle.begin(), alle.end(), [&id](const Pruefprotokoll &p) { return p.id == id; });
                if (it == alle.end())
                    break;
                // Copied rather than moved, so an id that occurs twice finds its report intact
                // both times.
                geladen.protokolle.push_back(*it);
            }
        }
        // Since the series stops at the first missing id, the number of reports found is that id's
        // index: with A, B, C and no B, one report was found and ids.at(1) is B. The list is then
        // emptied, so no partial collection is composed.
        if (!ids.isEmpty() && geladen.protokolle.size() < std::size_t(ids.size())) {
            const QString fehlt = ids.at(qsizetype(geladen.protokolle.size()));
            geladen.protokolle.clear();
            geladen.fehler = QStringLiteral("Das Prüfprotokoll „%1“ wurde nicht gefunden.").arg(fehlt);
        }
    } catch (const std::exception &fehler) {
        geladen.protokolle.clear();
        geladen.fehler = QStringLiteral("Die Prüfprotokolle lassen sich nicht lesen: %1").arg(meldungVon(fehler));
    }

    // The images have a try of their own, so failing to read them does not cost the reports. Both
    // are reset even if only the stamp failed.
    UnterschriftRepository bilder;
    try {
        geladen.unterschrift = co_await bilder.laden(UnterschriftRolle::monteur);
        geladen.stempel = co_await bilder.laden(UnterschriftRolle::stempel);
    } catch (const std::exception &fehler) {
        geladen.unterschrift.reset();
        geladen.stempel.reset();
        geladen.bildFehler = QStringLiteral("Unterschrift und Stempel lassen sich nicht lesen: %1").arg(meldungVon(fehler));
    }

    if (!model || model->m_lauf != lauf)
        co_return;
    model->uebernehmen(std::move(geladen));
}

void ProtokollVorschauModel::uebernehmen(Geladen geladen)
{
    m_protokolle = std::move(geladen.protokolle);
    m_unterschrift = std::move(geladen.unterschrift);
    m_stempel = std::move(geladen.stempel);
    // True after a failed load too: it says that the answer is in, and the empty report list is
    // what keeps bauen from composing.
    m_geladen = true;
    if (!geladen.fehler.isEmpty())
        setzeFehler(geladen.fehler);
    if (!geladen.bildFehler.isEmpty())
        Navigation::instanz().melden(geladen.bildFehler);
    Q_EMIT geladenChanged();
    bauen();
}

void ProtokollVorschauModel::neuAufbauen()
{
    if (m_geladen && m_protokolle.empty() && !m_ids.isEmpty()) {
        // The reports could not be read: read them again.
        m_geladen = false;
        Q_EMIT geladenChanged();
        setzeFehler(QString());
        ladeFuer(QPointer<ProtokollVorschauModel>(this), ++m_lauf, m_ids);
        return;
    }
    // gebaut records the key of a failed composition too, so without this reset bauen would take
    // the wish as fulfilled and do nothing.
    m_gebaut.reset();
    bauen();
}

// One composition at a time: a switch turned while one runs is picked up when it ends, so quick
// toggling costs at most one composition more.
void ProtokollVorschauModel::bauen()
{
    if (!m_geladen || m_protokolle.empty() || m_arbeitet)
        return;
    const Schluessel wunsch = schluessel();
    if (m_gebaut == wunsch)
        return;
    // Set before the call because the coroutine starts running inside it, and gebaut is what
    // clears the flag.
    setzeArbeitet(true);
    baueFuer(QPointer<ProtokollVorschauModel>(this), wunsch, m_protokolle, stempelZaehlt() ? m_stempel : std::nullopt,
             unterschriftZaehlt() ? m_unterschrift : std::nullopt, neueDatei());
}

QCoro::Task<void> ProtokollVorschauModel::baueFuer(QPointer<ProtokollVorschauModel> model, Schluessel schluessel,
                                                   std::vector<Pruefprotokoll> protokolle, std::optional<QByteArray> stempel,
                                                   std::optional<QByteArray> unterschrift, QString datei)
{
    QString fehler;
    try {
        const QByteArray bytes = co_await PruefprotokollPdf::erzeugeSammlung(std::move(protokolle), std::move(stempel), std::move(unterschrift));
        const QStringList gehaltenListe = halter().keys();
        const QSet<QString> gehalten(gehaltenListe.begin(), gehaltenListe.end());
        auto schreiben = [datei, bytes, gehalten, start = ersterStart()] { schreibeVorschau(datei, bytes, gehalten, start); };
        co_await aufWorker(std::move(schreiben));
    } catch (const std::exception &f) {
        fehler = QStringLiteral("Das PDF lässt sich nicht erstellen: %1").arg(meldungVon(f));
    }
    // Without a model nobody takes over the hold from neueDatei, so it ends here.
    if (!model) {
        loslassen(datei);
        co_return;
    }
    model->gebaut(schluessel, datei, fehler);
}

void ProtokollVorschauModel::gebaut(const Schluessel &schluessel, const QString &datei, const QString &fehler)
{
    if (schluessel == this->schluessel()) {
        m_gebaut = schluessel;
        if (fehler.isEmpty()) {
            zeigeDatei(datei);
        } else {
            zeigeDatei(QString());
            setzeFehler(fehler);
            loslassen(datei);
        }
        setzeArbeitet(false);
        return;
    }
    // A result for switches that have been turned since is dropped and the current wish built
    // next; the screen stays busy in between, so that it never looks finished with a stale page.
    loslassen(datei);
    // Cleared without a signal, so that bauen can start and announce the busy state itself; if it
    // starts nothing, the signal follows below. Example: A is shown, the switch is turned to B and
    // back while B is composed. B is dropped, m_gebaut still equals A, and the page shown remains
    // current.
    m_arbeitet = false;
    bauen();
    if (!m_arbeitet)
        Q_EMIT arbeitetChanged();
}

void ProtokollVorschauModel::zeigeDatei(const QString &datei)
{
    if (datei == m_pdfPfad)
        return;
    const QString alt = m_pdfPfad;
    m_pdfPfad = datei;
    if (!datei.isEmpty())
        setzeFehler(QString());
    Q_EMIT pdfChanged();
    // Released last, after pdfChanged, so that the view has been told of the new path before the
    // old file can be deleted.
    if (!alt.isEmpty())
        loslassen(alt);
}

void ProtokollVorschauModel::setzeFehler(const QString &fehler)
{
    if (fehler == m_fehler)
        return;
    m_fehler = fehler;
    Q_EMIT fehlerChanged();
}

void ProtokollVorschauModel::setzeArbeitet(bool arbeitet)
{
    if (arbeitet == m_arbeitet)
        return;
    m_arbeitet = arbeitet;
    Q_EMIT arbeitetChanged();
}

void ProtokollVorschauModel::setzeGibtAus(bool gibtAus)
{
    if (gibtAus == m_gibtAus)
        return;
    m_gibtAus = gibtAus;
    Q_EMIT gibtAusChanged();
}

void ProtokollVorschauModel::drucken()
{
    if (m_pdfPfad.isEmpty() || m_gibtAus)
        return;
    halten(m_pdfPfad);
    setzeGibtAus(true);
    druckeFuer(QPointer<ProtokollVorschauModel>(this), m_pdfPfad, dateiname());
}

QCoro::Task<void> ProtokollVorschauModel::druckeFuer(QPointer<ProtokollVorschauModel> model, QString datei, QString name)
{
    std::optional<QString> fehler;
    try {
        fehler = co_await PdfAusgabe::drucken(datei, name);
    } catch (const std::exception &f) {
        fehler = QStringLiteral("Das Drucken ist fehlgeschlagen: %1").arg(meldungVon(f));
    }
    // Released and reported whether or not the model still exists; only the busy flag needs it. An
    // empty optional means there is nothing to report.
    loslassen(datei);
    if (fehler)
        Navigation::instanz().melden(*fehler);
    if (model)
        model->setzeGibtAus(false);
}

// The timer does not fire if the model is destroyed first; the guarded pointer covers the time
// during the dialog. The suggested name is fixed at the click, while speichernNach saves whichever
// document is shown once the dialog closes.
void ProtokollVorschauModel::speichernUnter()
{
    if (m_pdfPfad.isEmpty() || m_gibtAus)
        return;
    // After the click has been delivered: the dialog runs an event loop of its own, in which the
    // screen might even be closed.
    QTimer::singleShot(0, this, [model = QPointer<ProtokollVorschauModel>(this), vorschlag = PdfAusgabe::speicherVorschlag(dateiname())] {
        const std::optional<QString> ziel = PdfAusgabe::speicherzielWaehlen(vorschlag);
        if (ziel && model)
            model->speichernNach(*ziel);
    });
}

void ProtokollVorschauModel::speichernNach(const QString &ziel)
{
    if (m_pdfPfad.isEmpty() || m_gibtAus)
        return;
    halten(m_pdfPfad);
    setzeGibtAus(true);
    // m_prozesse is handed over as a plain pointer, since the model may be gone when it is used;
    // the object behind it must outlive the save.
    speichereFuer(QPointer<ProtokollVorschauModel>(this), m_pdfPfad, ziel, m_prozesse);
}

QCoro::Task<void> ProtokollVorschauModel::speichereFuer(QPointer<ProtokollVorschauModel> model, QString datei, QString ziel, Prozesse *prozesse)
{
    QString meldung;
    try {
        const QString gespeichert = co_await PdfAusgabe::speichern(datei, ziel, *prozesse);
        meldung = QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(gespeichert));
    } catch (const DateiFehler &f) {
        // DateiFehler is caught first, so that its own sentence is shown without the general
        // prefix.
        meldung = f.meldung();
    } catch (const std::exception &f) {
        meldung = QStringLiteral("Das PDF lässt sich nicht speichern: %1").arg(QString::fromUtf8(f.what()));
    }
    loslassen(datei);
    Navigation::instanz().melden(meldung);
    if (model)
        model->setzeGibtAus(false);
}

} // namespace ostrel
