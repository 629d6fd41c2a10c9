/*
 * Backs the settings screen: getters read the shared settings live, while setters change them
 * first, signal and then start a save. Longer work runs in static coroutines, and those that write
 * back to the page check its guarded pointer after their await. Backup and update each raise a
 * busy flag before they start and lower it at the end, which keeps a second start out. An update
 * takes two calls in order: updateSuchen() stores an offer, and updateInstallieren() does nothing
 * without one.
 */
#include "einstellungen_seite.h"

#include "einstellungen/einstellungen_anzeige.h"
#include "einstellungen/einstellungen_dienste.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "data/einstellungen_repository.h"
#include "data/pruefbuch_repository.h"
#include "platform/anwendung.h"
#include "util/atomare_datei.h"
#include "util/fehler_text.h"
#include "util/json.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace ostrel {

namespace {

void melden(const QString &text)
{
    Navigation::instanz().melden(text);
}

} // namespace

EinstellungenSeite::EinstellungenSeite(QObject *parent) : QObject(parent)
{
    // Both loads run side by side and may finish in either order. Each sets its own flag, so
    // geladen turns true with whichever comes last.
    kostenLaden(QPointer<EinstellungenSeite>(this));
    ablageortLaden(QPointer<EinstellungenSeite>(this));
}

QString EinstellungenSeite::monteur() const
{
    return Einstellungen::aktuell().monteur;
}

QString EinstellungenSeite::firma() const
{
    return Einstellungen::aktuell().firma;
}

void EinstellungenSeite::angabeSetzen(const QString &name, const QString &text)
{
    Einstellungen &einstellungen = Einstellungen::aktuell();
    // An unknown name yields null and is ignored. So is unchanged text, which spares a signal and
    // a write when a field merely hands back its value.
    QString *feld = name == QLatin1String("monteur") ? &einstellungen.monteur
        : name == QLatin1String("firma")             ? &einstellungen.firma
                                                     : nullptr;
    if (!feld || *feld == text)
        return;
    *feld = text;
    Q_EMIT anzeigeChanged();
    speichernFuer(QPointer<EinstellungenSeite>(this));
}

int EinstellungenSeite::pruefintervall() const
{
    return Einstellungen::aktuell().pruefintervallMonate;
}

bool EinstellungenSeite::pruefintervallSetzen(const QString &text)
{
    bool zahl = false;
    // Empty text, "12,5" and "6 Monate" all leave zahl false, while " 12 " passes because of the
    // trimming.
    const int monate = text.trimmed().toInt(&zahl);
    if (!zahl || monate < Einstellungen::kuerzestesIntervall || monate > Einstellungen::laengstesIntervall)
        return false;
    Einstellungen &einstellungen = Einstellungen::aktuell();
    // A valid number that is already set still returns true below, but causes neither a signal nor
    // a write.
    if (einstellungen.pruefintervallMonate != monate) {
        einstellungen.pruefintervallMonate = monate;
        Q_EMIT anzeigeChanged();
        speichernFuer(QPointer<EinstellungenSeite>(this));
    }
    return true;
}

QString EinstellungenSeite::modell() const
{
    return Einstellungen::aktuell().modell;
}

QString EinstellungenSeite::modellName() const
{
    return EinstellungenAnzeige::modellName(modell());
}

QVariantList EinstellungenSeite::modelle()
{
    return EinstellungenAnzeige::modelle();
}

QString EinstellungenSeite::zugangUntertitel() const
{
    return EinstellungenAnzeige::zugangUntertitel();
}

bool EinstellungenSeite::zugangWarnung() const
{
    return EinstellungenAnzeige::zugangWarnung();
}

QString EinstellungenSeite::kostenUntertitel() const
{
    return EinstellungenAnzeige::kostenUntertitel(m_kosten);
}

QVariantList EinstellungenSeite::kostenZeilen() const
{
    return EinstellungenAnzeige::kostenZeilen(m_kosten);
}

QString EinstellungenSeite::kostenHinweis()
{
    return QStringLiteral("Ein Typenschild kostet rund 3 bis 4 Cent, ein Diktat etwa einen halben Cent. Zwanzig Tore an "
                          "einem Tag liegen bei rund einem Euro. Abgerechnet wird zentral, die App zählt nur mit, deshalb "
                          "\"geschätzt\". Gezählt wird auf allen Geräten, die sich abgleichen.");
}

QString EinstellungenSeite::ablageort() const
{
    return m_ablageort.isEmpty() ? QStringLiteral("…") : m_ablageort;
}

QString EinstellungenSeite::updateStatus() const
{
    return m_updateStatus.value_or(EinstellungenAnzeige::installiert());
}

QString EinstellungenSeite::versionText()
{
    return QStringLiteral("Ostrel Prüfbuch %1").arg(QLatin1String(Anwendung::version));
}

QCoro::Task<void> EinstellungenSeite::kostenLaden(QPointer<EinstellungenSeite> self)
{
    std::optional<Kostenstand> stand;
    QString fehler;
    try {
        stand = co_await Kostenbuch::gesamt();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!self)
        co_return;
    // Without totals the entry keeps saying that nothing was counted yet.
    if (stand) {
        self->m_kosten = *stand;
        Q_EMIT self->kostenChanged();
    } else {
        melden(QStringLiteral("Die Kosten lassen sich nicht lesen: %1").arg(fehler));
    }
    // Set after a failure as well, otherwise geladen would stay false for as long as the page
    // exists.
    self->m_kostenGeladen = true;
    Q_EMIT self->geladenChanged();
}

QCoro::Task<void> EinstellungenSeite::ablageortLaden(QPointer<EinstellungenSeite> self)
{
    std::optional<QString> pfad;
    QString fehler;
    try {
        PruefbuchRepository pruefbuecher;
        pfad = co_await pruefbuecher.pfad();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!self)
        co_return;
    // The optional decides between success and failure, not the error text, so an exception with
    // an empty message still counts as a failure.
    if (pfad) {
        self->m_ablageort = QDir::toNativeSeparators(*pfad);
        Q_EMIT self->ablageortChanged();
    } else {
        melden(QStringLiteral("Der Ablageort lässt sich nicht ermitteln: %1").arg(fehler));
    }
    self->m_ablageortGeladen = true;
    Q_EMIT self->geladenChanged();
}

void EinstellungenSeite::modellWaehlen(const QString &modell)
{
    if (modell.isEmpty())
        return;
    Einstellungen::aktuell().modell = modell;
    Q_EMIT anzeigeChanged();
    speichernFuer(QPointer<EinstellungenSeite>(this));
}

// The pointer is not used: the write concerns settings shared by the whole process and carries on
// after the page has closed.
QCoro::Task<void> EinstellungenSeite::speichernFuer(QPointer<EinstellungenSeite>)
{
    // Typing saves with every key: while one write is under way, the keys after it make one more
    // write of the settings as they then stand, not one each. One settings file for the process.
    static bool speichert = false;
    // Typing "abc" quickly: "a" starts a write, "b" and "c" only set this flag, and one further
    // write stores the settings with "abc". The plain flags rely on all calls coming from one
    // thread.
    static bool nochEinmal = false;
    if (speichert) {
        nochEinmal = true;
        co_return;
    }
    speichert = true;
    do {
        // Cleared before the write and not after it: a change that arrives during the await sets
        // it again and must still be seen by the loop's condition.
        nochEinmal = false;
        try {
            EinstellungenRepository einstellungen;
            co_await einstellungen.speichern();
        } catch (const std::exception &e) {
            // The change holds for this run; the old file stays as it was.
            melden(QStringLiteral("Die Einstellungen ließen sich nicht speichern: %1").arg(fehlerText(e)));
        }
    } while (nochEinmal);
    // A std::exception is caught inside the loop, so a failed write gets here too. With the flag
    // left standing, later saves would only ask for a repeat that nobody runs.
    speichert = false;
}

void EinstellungenSeite::zugangOeffnen()
{
    oeffnen(bildschirme::zugang);
}

void EinstellungenSeite::unterschriftenOeffnen()
{
    oeffnen(bildschirme::unterschriften);
}

void EinstellungenSeite::positionenOeffnen()
{
    oeffnen(bildschirme::positionen);
}

void EinstellungenSeite::abgleichOeffnen()
{
    oeffnen(bildschirme::abgleich);
}

void EinstellungenSeite::oeffnen(const QString &bildschirm)
{
    // All four ways to another screen share the one m_oeffnet flag and the same callback, which
    // refreshes what this page shows.
    Navigation::instanz().einmalZeigen(this, m_oeffnet, bildschirm, [this] { aktualisieren(); });
}

void EinstellungenSeite::aktualisieren()
{
    // The getters behind this signal read the settings and the key afresh, so emitting it is
    // enough. The cost totals are stored in m_kosten and are not read again here.
    Q_EMIT anzeigeChanged();
}

void EinstellungenSeite::sicherungErstellen()
{
    if (m_sicherungLaeuft)
        return;
    // Raised before the flow starts, because a coroutine runs up to its first suspension within
    // the call. A flow that ended at once would otherwise lower the flag before it was raised.
    m_sicherungLaeuft = true;
    Q_EMIT sicherungLaeuftChanged();
    sicherungFuer(QPointer<EinstellungenSeite>(this));
}

QCoro::Task<void> EinstellungenSeite::sicherungFuer(QPointer<EinstellungenSeite> self)
{
    // A copy of the set, so that the function in use stays alive across the await even if the set
    // is replaced meanwhile.
    const EinstellungenDienste dienste = EinstellungenDienste::aktuell();
    std::optional<QString> pfad;
    QString fehler;
    try {
        pfad = co_await dienste.sicherungErstellen();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    } catch (...) {
        // Anything thrown that is not a std::exception must end here as well, or m_sicherungLaeuft
        // would stay true and block further backups.
        fehler = QStringLiteral("unbekannter Fehler");
    }
    // Stands before the pointer check, so a failure is still reported once the page has closed.
    // Success travels as a signal of the page and therefore needs it alive.
    if (!pfad)
        melden(QStringLiteral("Sicherung fehlgeschlagen: %1").arg(fehler));
    if (!self)
        co_return;
    // Lowered before the result goes out, so whoever handles sicherungErstellt already finds the
    // page ready for another backup.
    self->m_sicherungLaeuft = false;
    Q_EMIT self->sicherungLaeuftChanged();
    if (pfad)
        Q_EMIT self->sicherungErstellt(*pfad, EinstellungenAnzeige::sicherungText(*pfad, QFileInfo(*pfad).size()));
}

void EinstellungenSeite::ordnerZeigen(const QString &datei)
{
    if (datei.isEmpty())
        return;
    if (!EinstellungenDienste::aktuell().ordnerZeigen(datei))
        melden(QStringLiteral("Der Ordner %1 ließ sich nicht öffnen.")
                   .arg(QDir::toNativeSeparators(QFileInfo(datei).absolutePath())));
}

// Flag and status change under one signal, so no binding sees one without the other. The offer's
// properties depend on the same signal, which is why callers change m_angebot before they call
// this.
void EinstellungenSeite::setzeUpdate(bool beschaeftigt, const std::optional<QString> &status)
{
    m_updateBeschaeftigt = beschaeftigt;
    m_updateStatus = status;
    Q_EMIT updateChanged();
}

void EinstellungenSeite::setzeFortschritt(std::optional<double> anteil)
{
    m_fortschritt = anteil;
    Q_EMIT downloadFortschrittChanged();
}

void EinstellungenSeite::updateSuchen()
{
    if (m_updateBeschaeftigt)
        return;
    // The old offer goes before the new search begins. If that search fails, m_angebot stays empty
    // and updateInstallieren() has nothing to work with.
    m_angebot.reset();
    setzeUpdate(true, QStringLiteral("Suche nach Updates …"));
    suchenFuer(QPointer<EinstellungenSeite>(this));
}

QCoro::Task<void> EinstellungenSeite::suchenFuer(QPointer<EinstellungenSeite> self)
{
    const EinstellungenDienste dienste = EinstellungenDienste::aktuell();
    std::optional<UpdateInfo> angebot;
    QString status;
    // The first matching handler wins, so the specific types stand before std::exception. An
    // UpdateException brings a complete sentence that is shown as it is; other errors get an
    // introduction.
    try {
        angebot = co_await dienste.updatePruefen();
        status = angebot ? QStringLiteral("Version %1 ist verfügbar.").arg(angebot->version)
                         : QStringLiteral("Die App ist auf dem neuesten Stand.");
    } catch (const UpdateException &fehler) {
        status = fehler.message();
    } catch (const LeseFehler &) {
        // A version.json whose values have the wrong types is as unreadable as a broken one.
        status = QStringLiteral("version.json ist nicht lesbar.");
    } catch (const std::exception &fehler) {
        status = QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: %1").arg(fehlerText(fehler));
    }
    if (!self)
        co_return;
    self->m_angebot = std::move(angebot);
    self->setzeUpdate(false, status);
}

void EinstellungenSeite::updateInstallieren()
{
    if (m_updateBeschaeftigt || !m_angebot)
        return;
    setzeUpdate(true, QStringLiteral("Update wird heruntergeladen …"));
    setzeFortschritt(0.0);
    // The flow receives its own copy of the offer. m_angebot keeps its value, so a failed
    // installation can be started again without a new search.
    installierenFuer(QPointer<EinstellungenSeite>(this), *m_angebot);
}

QCoro::Task<void> EinstellungenSeite::installierenFuer(QPointer<EinstellungenSeite> self, UpdateInfo angebot)
{
    const EinstellungenDienste dienste = EinstellungenDienste::aktuell();
    // The callback holds the guarded pointer, since progress may still arrive after the page has
    // closed. Clamping turns 1.02 into 1.0 and keeps a negative share from reading as "none
    // known".
    auto fortschritt = [self](double anteil) {
        if (self)
            self->setzeFortschritt(std::clamp(anteil, 0.0, 1.0));
    };
    // Copied out first, because angebot is moved into the call below and the closing sentence
    // still needs the version.
    const QString version = angebot.version;
    QString status;
    try {
        const bool uebergeben = co_await dienste.updateInstallieren(std::move(angebot), std::move(fortschritt));
        status = uebergeben
            ? QStringLiteral("Installation geöffnet, bitte den Anweisungen folgen.")
            : QStringLiteral("Update %1 ist geladen und geprüft. Installiert wird es auf dem Windows-Desktop.").arg(version);
    } catch (const UpdateException &fehler) {
        status = fehler.message();
    } catch (const std::exception &fehler) {
        status = QStringLiteral("Das Update ist fehlgeschlagen: %1").arg(fehlerText(fehler));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. Without a value the property reads -1.0, so no
    // download share is left standing beside the final status.
    self->setzeFortschritt(std::nullopt);
    self->setzeUpdate(false, status);
}

} // namespace ostrel
