/*
 * Turns the document a screen currently wants into a temporary PDF file, shows it and passes it on
 * to printing or saving. Loading ends in geladenMit(), which calls bauen(); the bytes from
 * erzeugen() are written on a worker and come back through gebaut() to zeigeDatei(). wunsch()
 * describes the wanted document as a string, and comparing it before and after a build tells
 * whether the result still fits. The coroutines can outlive the screen, so they carry a guarded
 * pointer and copies of what they need. A count of holders per file decides when that file is
 * deleted.
 */
#include "pdf_vorschau.h"

#include "fenster/navigation.h"
#include "vorschau/pdf_ausgabe.h"

#include "platform/privater_ordner.h"
#include "platform/prozesse.h"
#include "util/atomare_datei.h"
#include "util/fehler_text.h"
#include "util/systemgrund.h"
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

#include <exception>

namespace ostrel {

namespace {

// The preview files of this process with the number of their holders: the screen that shows one,
// and a print or save that still reads it. A file is deleted when its last holder lets go, so a
// switch toggled while printing never pulls the file from under the printer.
QHash<QString, int> &halter()
{
    // The map has no lock. Work on other threads must be given a copy of its keys, as ablegen()
    // does.
    static QHash<QString, int> h;
    return h;
}

// Files of a preview older than this are left over from an earlier run.
const QDateTime &ersterStart()
{
    static const QDateTime start = QDateTime::currentDateTimeUtc();
    return start;
}

const auto vorschauOrdnerName = QStringLiteral("ostrel_vorschau");

// Only picks the name; the file itself is written later by schreibeVorschau(). The count of 1
// belongs to the build that asked for the name, which must pass it on to zeigeDatei() or give it
// back with loslassen().
QString neueDatei(const QString &praefix)
{
    const QString ordner = PrivaterOrdner::pfad(PrivaterOrdner::Art::kurzlebig, vorschauOrdnerName);
    const QString pfad =
        QDir(ordner).filePath(praefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf"));
    halter().insert(pfad, 1);
    return pfad;
}

// For a path that already has a holder: an unknown one would get a new entry with count 1.
void halten(const QString &pfad)
{
    ++halter()[pfad];
}

// A shown file that is being printed has count 2. If the screen changes to another file, the count
// drops to 1 and the file stays; when the print ends it reaches 0, and the entry and the file go.
// An unknown path is ignored, and so is a file that was never written.
void loslassen(const QString &pfad)
{
    auto it = halter().find(pfad);
    if (it == halter().end() || --*it > 0)
        return;
    halter().erase(it);
    QThreadPool::globalInstance()->start([pfad] { QFile::remove(pfad); });
}

// On a worker: the new preview in place, and what earlier runs left behind removed.
void schreibeVorschau(const QString &pfad, const QByteArray &bytes, const QString &praefix, const QSet<QString> &gehalten,
                      const QDateTime &start)
{
    // Customers' names and addresses, and a file that is printed as it is: only in a folder no
    // one else can enter, under a fresh name that nothing can stand on beforehand.
    QDir ordner(PrivaterOrdner::anlegen(PrivaterOrdner::Art::kurzlebig, vorschauOrdnerName));
    QFile datei(pfad);
    // NewOnly makes opening fail if the name exists already, and the owner-only permissions apply
    // from the moment the file is created.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw DateiFehler(
            QStringLiteral("Die Vorschau lässt sich nicht im temporären Ordner ablegen: %1").arg(systemgrund::zuDatei(datei)));
    schreibeGanz(datei, bytes);
    datei.close();

    // Left over means written well before this program started: a second instance started a
    // moment ago must not take the preview another one is showing.
    const QDateTime liegengeblieben = start.addSecs(-3600);
    const QFileInfoList vorhanden = ordner.entryInfoList({praefix + QStringLiteral("*.pdf")}, QDir::Files);
    for (const QFileInfo &alt : vorhanden) {
        // Held files are spared whatever their time says, which matters if the clock was set back
        // while the program runs.
        if (!gehalten.contains(alt.absoluteFilePath()) && alt.lastModified() < liegengeblieben)
            QFile::remove(alt.absoluteFilePath());
    }
}

} // namespace

QString PdfVorschau::meldungVon(const std::exception &fehler)
{
    if (const auto *datei = dynamic_cast<const DateiFehler *>(&fehler))
        return datei->meldung();
    return fehlerText(fehler);
}

PdfVorschau::PdfVorschau(QString praefix, QObject *parent)
    : QObject(parent), m_praefix(std::move(praefix)), m_prozesse(&SystemProzesse::instanz())
{
    // Fixes the start time with the first preview object rather than with the first file written.
    ersterStart();
}

// Gives up the screen's own hold. A running print or save has its own, and a running build
// releases its file once it finds the screen gone.
PdfVorschau::~PdfVorschau()
{
    if (!m_pdfPfad.isEmpty())
        loslassen(m_pdfPfad);
}

QUrl PdfVorschau::pdf() const
{
    return m_pdfPfad.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_pdfPfad);
}

// Loaded but without a document, there is nothing to build from, so loading is repeated. Otherwise
// m_gebaut is forgotten, because bauen() would take an unchanged wish for done.
void PdfVorschau::neuAufbauen()
{
    if (geladen() && !hatDokument()) {
        setzeFehler(QString());
        laden();
        return;
    }
    m_gebaut.reset();
    bauen();
}

void PdfVorschau::neuGewaehlt()
{
    // The newly chosen document may have the same wish as the old one and must be built all the
    // same.
    m_gebaut.reset();
    zeigeDatei(QString());
    setzeFehler(QString());
    laden();
}

void PdfVorschau::laden()
{
    setzeGeladen(false);
    ladeAb(++m_lauf);
}

// One build at a time. A call during a build returns at once, and gebaut() compares the wishes
// afterwards. A wish that failed counts as built too, so it is not tried again until m_gebaut is
// reset.
void PdfVorschau::bauen()
{
    if (m_arbeitet)
        return;
    const QString gewuenscht = wunsch();
    if (gewuenscht.isEmpty() || m_gebaut == gewuenscht)
        return;
    // Set before erzeugen() runs, since vorabZeigen() accepts a first look only while a build is
    // running.
    setzeArbeitet(true);
    QCoro::Task<QByteArray> dokument = erzeugen();
    baueFuer(QPointer<PdfVorschau>(this), gewuenscht, std::move(dokument), neueDatei(m_praefix));
}

QCoro::Task<void> PdfVorschau::ablegen(QByteArray bytes, QString datei, QString praefix)
{
    // Copied here, before the worker starts. The new file is among the keys already, so the
    // clean-up spares it.
    const QStringList gehaltenListe = halter().keys();
    const QSet<QString> gehalten(gehaltenListe.begin(), gehaltenListe.end());
    auto schreiben = [datei, bytes, praefix, gehalten, start = ersterStart()] {
        schreibeVorschau(datei, bytes, praefix, gehalten, start);
    };
    co_await aufWorker(std::move(schreiben));
}

QCoro::Task<void> PdfVorschau::baueFuer(QPointer<PdfVorschau> vorschau, QString wunsch, QCoro::Task<QByteArray> dokument,
                                        QString datei)
{
    // Copied before the first co_await, after which the preview may be gone.
    const QString praefix = vorschau ? vorschau->m_praefix : QString();
    QString fehler;
    try {
        QByteArray bytes = co_await std::move(dokument);
        co_await ablegen(std::move(bytes), datei, praefix);
    } catch (const std::exception &f) {
        fehler = QStringLiteral("Das PDF lässt sich nicht erstellen: %1").arg(meldungVon(f));
    }
    // Nobody is left to take over the hold from neueDatei(), so it ends here; otherwise gebaut()
    // takes it.
    if (!vorschau) {
        loslassen(datei);
        co_return;
    }
    vorschau->gebaut(wunsch, datei, fehler);
}

// A first look may fill an empty screen or replace an earlier first look, but never a complete
// document.
void PdfVorschau::vorabZeigen(QCoro::Task<QByteArray> dokument)
{
    if (!m_arbeitet || !(m_pdfPfad.isEmpty() || m_vorab))
        return;
    vorabFuer(QPointer<PdfVorschau>(this), wunsch(), std::move(dokument), neueDatei(m_praefix));
}

QCoro::Task<void> PdfVorschau::vorabFuer(QPointer<PdfVorschau> vorschau, QString wunsch, QCoro::Task<QByteArray> dokument,
                                         QString datei)
{
    const QString praefix = vorschau ? vorschau->m_praefix : QString();
    bool abgelegt = false;
    try {
        QByteArray bytes = co_await std::move(dokument);
        if (!bytes.isEmpty()) {
            co_await ablegen(std::move(bytes), datei, praefix);
            abgelegt = true;
        }
    } catch (const std::exception &) {
        // Only a first look: the real document reports what went wrong.
    }
    // Covers a closed screen, an empty first look and a failed one.
    if (!vorschau || !abgelegt) {
        loslassen(datei);
        co_return;
    }
    vorschau->vorabGebaut(wunsch, datei);
}

void PdfVorschau::vorabGebaut(const QString &fuerWunsch, const QString &datei)
{
    // Checked again because the real document may have arrived, or the wish changed, while the
    // first look was being written.
    if (m_arbeitet && (m_pdfPfad.isEmpty() || m_vorab) && fuerWunsch == wunsch())
        zeigeDatei(datei, true);
    else
        loslassen(datei);
}

void PdfVorschau::gebaut(const QString &gebautFuer, const QString &datei, const QString &fehler)
{
    if (gebautFuer == wunsch()) {
        m_gebaut = gebautFuer;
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
    // A result for a wish that has changed since is dropped and the current wish built next; the
    // screen stays busy in between, so that it never looks finished with a stale page.
    loslassen(datei);
    // Set directly so that no signal reports an idle screen in between. bauen() may start nothing:
    // if the wish went from A to B and back to A while B was built, A is still in m_gebaut. Then
    // the signal below reports the end.
    m_arbeitet = false;
    bauen();
    if (!m_arbeitet)
        Q_EMIT arbeitetChanged();
}

// Takes over the caller's hold on the new file and releases the one on the old. An empty path
// clears the screen.
void PdfVorschau::zeigeDatei(const QString &datei, bool vorab)
{
    if (datei == m_pdfPfad && vorab == m_vorab)
        return;
    const QString alt = m_pdfPfad;
    m_pdfPfad = datei;
    m_vorab = vorab;
    if (!datei.isEmpty())
        setzeFehler(QString());
    // The signal comes before the release, so the view hears of the new file before the old one
    // can be deleted. If just m_vorab changed, the path is the same and its hold must stay.
    Q_EMIT pdfChanged();
    if (!alt.isEmpty() && alt != datei)
        loslassen(alt);
}

void PdfVorschau::setzeGeladen(bool geladen)
{
    if (geladen == m_geladen)
        return;
    m_geladen = geladen;
    Q_EMIT geladenChanged();
}

QCoro::Task<PdfVorschau::Bilder> PdfVorschau::bilderLaden(std::vector<UnterschriftRolle> rollen)
{
    Bilder bilder;
    UnterschriftRepository ablage;
    try {
        for (UnterschriftRolle rolle : rollen) {
            const std::optional<QByteArray> png = co_await ablage.laden(rolle);
            if (png)
                bilder.png[rolle] = *png;
        }
    } catch (const std::exception &fehler) {
        // All or nothing: images read before the failure are dropped, and the failure travels in
        // the result instead of as an exception.
        bilder.png.clear();
        bilder.fehler = QStringLiteral("Unterschriften und Stempel lassen sich nicht lesen: %1").arg(meldungVon(fehler));
    }
    co_return bilder;
}

// Unreadable images do not stop the preview: they are reported in the message bar and the document
// is built without them.
void PdfVorschau::geladenMit(Bilder bilder, const QString &fehler)
{
    m_bilder = std::move(bilder.png);
    if (!fehler.isEmpty())
        setzeFehler(fehler);
    if (!bilder.fehler.isEmpty())
        Navigation::instanz().melden(bilder.fehler);
    // A switch whose image is not stored is turned off before the screen counts as loaded. The
    // setters call bauen() themselves; the call at the end serves the case where no switch
    // changed.
    if (m_unterschriftEinsetzen && !unterschriftHinterlegt())
        setUnterschriftEinsetzen(false);
    if (m_stempelEinsetzen && !stempelHinterlegt())
        setStempelEinsetzen(false);
    setzeGeladen(true);
    bauen();
}

std::optional<QByteArray> PdfVorschau::bild(UnterschriftRolle rolle) const
{
    const auto it = m_bilder.find(rolle);
    if (it == m_bilder.end())
        return std::nullopt;
    return it->second;
}

void PdfVorschau::setUnterschriftEinsetzen(bool ein)
{
    if (ein == m_unterschriftEinsetzen)
        return;
    m_unterschriftEinsetzen = ein;
    Q_EMIT unterschriftEinsetzenChanged();
    bauen();
}

void PdfVorschau::setStempelEinsetzen(bool ein)
{
    if (ein == m_stempelEinsetzen)
        return;
    m_stempelEinsetzen = ein;
    Q_EMIT stempelEinsetzenChanged();
    bauen();
}

void PdfVorschau::setzeFehler(const QString &fehler)
{
    if (fehler == m_fehler)
        return;
    m_fehler = fehler;
    Q_EMIT fehlerChanged();
}

void PdfVorschau::setzeArbeitet(bool arbeitet)
{
    if (arbeitet == m_arbeitet)
        return;
    m_arbeitet = arbeitet;
    Q_EMIT arbeitetChanged();
}

// While this is set, neither printing nor saving can be started from this preview.
void PdfVorschau::setzeGibtAus(bool gibtAus)
{
    if (gibtAus == m_gibtAus)
        return;
    m_gibtAus = gibtAus;
    Q_EMIT gibtAusChanged();
}

void PdfVorschau::drucken()
{
    // A first look is incomplete: only the real document goes out.
    if (m_pdfPfad.isEmpty() || m_vorab || m_gibtAus)
        return;
    // The hold is taken before the coroutine starts and released there on success, cancelling and
    // failure alike. The path is passed as a copy, so a rebuild does not change what is printed.
    halten(m_pdfPfad);
    setzeGibtAus(true);
    druckeFuer(QPointer<PdfVorschau>(this), m_pdfPfad, dateiname());
}

QCoro::Task<void> PdfVorschau::druckeFuer(QPointer<PdfVorschau> vorschau, QString datei, QString name)
{
    std::optional<QString> fehler;
    try {
        fehler = co_await PdfAusgabe::drucken(datei, name);
    } catch (const std::exception &f) {
        fehler = QStringLiteral("Das Drucken ist fehlgeschlagen: %1").arg(meldungVon(f));
    }
    loslassen(datei);
    // No value means printed or cancelled, and both pass silently. A failure is reported even if
    // the screen has been closed.
    if (fehler)
        Navigation::instanz().melden(*fehler);
    if (vorschau)
        vorschau->setzeGibtAus(false);
}

void PdfVorschau::speichernUnter()
{
    if (m_pdfPfad.isEmpty() || m_vorab || m_gibtAus)
        return;
    // After the click has been delivered: the dialog runs an event loop of its own, in which the
    // screen might even be closed.
    QTimer::singleShot(0, this, [self = QPointer<PdfVorschau>(this), vorschlag = PdfAusgabe::speicherVorschlag(dateiname())] {
        const std::optional<QString> ziel = PdfAusgabe::speicherzielWaehlen(vorschlag);
        if (ziel && self)
            self->speichernNach(*ziel);
    });
}

void PdfVorschau::speichernNach(const QString &ziel)
{
    // Checked again, since the preview may have changed or begun printing while the dialog was
    // open. What gets saved is the file shown now, not the one at the click.
    if (m_pdfPfad.isEmpty() || m_vorab || m_gibtAus)
        return;
    halten(m_pdfPfad);
    setzeGibtAus(true);
    speichereFuer(QPointer<PdfVorschau>(this), m_pdfPfad, ziel, m_prozesse);
}

QCoro::Task<void> PdfVorschau::speichereFuer(QPointer<PdfVorschau> vorschau, QString datei, QString ziel, Prozesse *prozesse)
{
    QString meldung;
    try {
        const QString gespeichert = co_await PdfAusgabe::speichern(datei, ziel, *prozesse);
        // Names the path that was really written: for a target "angebot" that path ends in
        // "angebot.pdf".
        meldung = QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(gespeichert));
    } catch (const DateiFehler &f) {
        meldung = f.meldung();
    } catch (const std::exception &f) {
        meldung = QStringLiteral("Das PDF lässt sich nicht speichern: %1").arg(QString::fromUtf8(f.what()));
    }
    loslassen(datei);
    Navigation::instanz().melden(meldung);
    if (vorschau)
        vorschau->setzeGibtAus(false);
}

} // namespace ostrel
