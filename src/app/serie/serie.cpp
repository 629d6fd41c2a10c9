#include "serie.h"

#include "data/vorschlaege.h"
#include "diktat/diktat_auswertung.h"
#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "ai/claude_client.h"
#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "domain/diktat_ablauf.h"
#include "domain/diktat_ziel.h"
#include "util/dokument_id.h"
#include "util/fehler_text.h"
#include "util/worker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace ostrel {

namespace {

// The rows of the template this screen edits, by the report's JSON keys. Dictation may fill any
// other field of the template; those reach the documents without a row of their own.
struct TextZeile {
    const char *schluessel;
    QString Pruefprotokoll::*feld;
};
constexpr TextZeile textZeilen[] = {
    {"betreiber_name", &Pruefprotokoll::betreiberName},
    {"betreiber_strasse", &Pruefprotokoll::betreiberStrasse},
    {"betreiber_plz", &Pruefprotokoll::betreiberPlz},
    {"betreiber_ort", &Pruefprotokoll::betreiberOrt},
    {"telefon", &Pruefprotokoll::telefon},
    {"antrieb_typ", &Pruefprotokoll::antriebTyp},
    {"antrieb_hersteller", &Pruefprotokoll::antriebHersteller},
    {"steuerspannung_v", &Pruefprotokoll::steuerspannungV},
    {"netzanschluss_v", &Pruefprotokoll::netzanschlussV},
    {"pruefer", &Pruefprotokoll::pruefer},
};

struct HakenZeile {
    const char *schluessel;
    bool Pruefprotokoll::*feld;
};
constexpr HakenZeile hakenZeilen[] = {
    {"wartung", &Pruefprotokoll::wartung},
    {"sicherheitspruefung", &Pruefprotokoll::sicherheitspruefung},
};

// Far beyond any camera's file; reading more would only fill the memory.
constexpr qint64 hoechstensDateiBytes = qint64(512) * 1024 * 1024;

const QString sammelVorschau = bildschirme::protokollVorschau;

// Messages of this screen stay four seconds: the technician is busy with the next door.
void melden(const QString &text)
{
    Navigation::instanz().melden(text, 4000);
}

// The files among `pfade` that are pictures by their content; the others are named in a message.
struct Sichtung {
    QStringList bilder;
    QStringList andere;
};

Sichtung sichten(const QStringList &pfade)
{
    Sichtung s;
    for (const QString &pfad : pfade) {
        const QFileInfo info(pfad);
        const bool bild = info.isFile() && info.size() <= hoechstensDateiBytes && !QImageReader::imageFormat(pfad).isEmpty();
        (bild ? s.bilder : s.andere) << pfad;
    }
    return s;
}

} // namespace

// Suspends the closing of the window until the run has ended.
struct Serie::LaufEnde {
    QPointer<Serie> modell;

    bool await_ready() const { return !modell || !modell->m_laeuft; }
    void await_suspend(std::coroutine_handle<> fortsetzung) { modell->m_aufEnde.push_back(fortsetzung); }
    void await_resume() const {}
};

Serie::Serie(QObject *parent) : QObject(parent)
{
    m_vorlage.id = QStringLiteral("vorlage");
    // Whoever set up this device signs the series' reports, and names the firm of a logbook's
    // inspection entry.
    m_vorlage.monteur = Einstellungen::aktuell().monteur;
    m_vorlage.firma = Einstellungen::aktuell().firma;
    vorlageAktualisieren();
    m_diktat = new DiktatAuswertung([this](QString text) { return diktatAuswerten(std::move(text)); }, this);
    Navigation::instanz().vorDemSchliessen(this, [self = QPointer(this)] { return vorDemSchliessen(self); });
    vorschlaegeLaden(QPointer(this));
}

Serie::~Serie()
{
    if (m_client)
        m_client->dispose();
    endeMelden();
}

std::shared_ptr<ClaudeNameplateExtractor> Serie::client()
{
    if (!m_client)
        m_client = std::make_shared<ClaudeNameplateExtractor>();
    return m_client;
}

QCoro::Task<void> Serie::vorschlaegeLaden(QPointer<Serie> self)
{
    std::vector<vorschlaege::Sammler> sammler{
        [](const DokumentEintrag &e, QStringList &werte) { werte << e.betreiber; },
        [](const DokumentEintrag &e, QStringList &werte) { werte << e.antriebHersteller << e.hersteller; },
        [](const DokumentEintrag &e, QStringList &werte) { werte << e.pruefer; },
    };
    const std::vector<QStringList> listen = co_await vorschlaege::ausDokumenten(std::move(sammler));
    if (!self)
        co_return;
    self->m_betreiber = listen[0];
    self->m_hersteller = listen[1];
    self->m_pruefer = listen[2];
    self->m_geladen = true;
    Q_EMIT self->vorschlaegeChanged();
    Q_EMIT self->geladenChanged();
}

void Serie::setzeFormular(const QString &name)
{
    if (formularGesperrt())
        return;
    const Formular neu = name == formular::name(Formular::pruefbuch) ? Formular::pruefbuch : Formular::protokoll;
    if (neu == m_formular)
        return;
    m_formular = neu;
    Q_EMIT formularChanged();
}

QVariantList Serie::formulare() const
{
    QVariantList liste;
    for (Formular f : {Formular::protokoll, Formular::pruefbuch})
        liste << QVariantMap{{QStringLiteral("name"), formular::name(f)}, {QStringLiteral("titel"), formular::label(f)}};
    return liste;
}

QString Serie::datum() const
{
    return m_vorlage.datum.datum().toString(Qt::ISODate);
}

QString Serie::diktatZusammenfassung() const
{
    return SerieTor::diktatZusammenfassung(m_vorlage);
}

void Serie::vorlageAktualisieren()
{
    for (const TextZeile &z : textZeilen) {
        const QString schluessel = QLatin1String(z.schluessel);
        const QString wert = m_vorlage.*z.feld;
        if (m_felder.value(schluessel) != wert)
            m_felder.insert(schluessel, wert);
    }
    for (const HakenZeile &z : hakenZeilen) {
        const QString schluessel = QLatin1String(z.schluessel);
        const bool wert = m_vorlage.*z.feld;
        if (m_felder.value(schluessel) != wert)
            m_felder.insert(schluessel, wert);
    }
    Q_EMIT vorlageChanged();
}

void Serie::setzen(const QString &schluessel, const QVariant &wert)
{
    if (m_laeuft)
        return;
    for (const TextZeile &z : textZeilen) {
        if (schluessel == QLatin1String(z.schluessel)) {
            m_vorlage.*z.feld = wert.toString();
            vorlageAktualisieren();
            return;
        }
    }
    for (const HakenZeile &z : hakenZeilen) {
        if (schluessel == QLatin1String(z.schluessel)) {
            m_vorlage.*z.feld = wert.toBool();
            vorlageAktualisieren();
            return;
        }
    }
    melden(QStringLiteral("Das Feld „%1“ gibt es in den gemeinsamen Angaben nicht.").arg(schluessel));
}

void Serie::datumSetzen(const QString &isoDatum)
{
    const QDate tag = QDate::fromString(isoDatum, Qt::ISODate);
    if (m_laeuft || !tag.isValid())
        return;
    m_vorlage.datum = Zeitpunkt(tag, 0);
    vorlageAktualisieren();
}

// Dictation fills the template, whichever form the doors get: every door is made from it.
QCoro::Task<bool> Serie::diktatAuswerten(QString text)
{
    // The details are locked while a run goes.
    if (m_laeuft)
        co_return false;
    QPointer<Serie> self(this);
    DiktatAblauf ablauf = diktatAblaufFuer(this, client());
    DiktatZiel ziel = DiktatZiel::protokoll(m_vorlage);
    const bool angewendet = co_await diktatAuswertenUndUebernehmen(std::move(ablauf), std::move(text), std::move(ziel));
    if (self && angewendet)
        self->vorlageAktualisieren();
    co_return angewendet;
}

void Serie::setzePraefix(const QString &text)
{
    if (m_laeuft || text == m_praefix)
        return;
    m_praefix = text;
    Q_EMIT namenChanged();
}

void Serie::setzeStartNr(const QString &text)
{
    if (m_laeuft || text == m_startNr)
        return;
    m_startNr = text;
    Q_EMIT namenChanged();
}

QString Serie::namensHilfe() const
{
    const int start = SerieTor::startNummer(m_startNr);
    return QStringLiteral("Die Tore heißen dann „%1“, „… %2“ und so weiter, in der Reihenfolge der Fotos.")
        .arg(SerieTor::name(m_praefix, start))
        .arg(start + 1);
}

QStringList Serie::fotoNamen() const
{
    // The doors already listed keep their numbers; the next run goes on after them. During a run
    // the strip still holds the photos of the doors this run has made.
    const int erste = SerieTor::startNummer(m_startNr) + (m_laeuft ? m_ergebnisseVorDemLauf : int(m_ergebnisse.size()));
    QStringList namen;
    for (int i = 0; i < m_fotos.size(); ++i)
        namen << SerieTor::name(m_praefix, erste + i);
    return namen;
}

QString Serie::startText() const
{
    const qsizetype k = m_fotos.size();
    return QStringLiteral("%1 %2 anlegen und automatisch ausfüllen")
        .arg(k)
        .arg(k == 1 ? QStringLiteral("Tor") : QStringLiteral("Tore"));
}

void Serie::fotosWaehlen()
{
    if (!m_laeuft && !m_prueftFotos)
        waehlen(QPointer(this));
}

QCoro::Task<void> Serie::waehlen(QPointer<Serie> self)
{
    const QStringList pfade = co_await Navigation::instanz().bilderWaehlen(true);
    if (self && !pfade.isEmpty())
        co_await hinzufuegen(self, pfade);
}

void Serie::fotosHinzufuegen(const QStringList &pfade)
{
    if (!m_laeuft && !m_prueftFotos && !pfade.isEmpty())
        hinzufuegen(QPointer(this), pfade);
}

// Only pictures join the selection, so that a run never stops at a file that is none.
QCoro::Task<void> Serie::hinzufuegen(QPointer<Serie> self, QStringList pfade)
{
    self->m_prueftFotos = true;
    Q_EMIT self->prueftFotosChanged();
    auto arbeit = [pfade] { return sichten(pfade); };
    const Sichtung sichtung = co_await aufWorker(std::move(arbeit));
    if (!self)
        co_return;
    self->m_prueftFotos = false;
    Q_EMIT self->prueftFotosChanged();
    if (sichtung.andere.size() == 1) {
        melden(QStringLiteral("„%1“ ist kein lesbares Bild (JPEG, PNG, WebP) und wurde nicht übernommen.")
                   .arg(QFileInfo(sichtung.andere.constFirst()).fileName()));
    } else if (sichtung.andere.size() > 1) {
        melden(QStringLiteral("%1 Dateien sind keine lesbaren Bilder (JPEG, PNG, WebP) und wurden nicht übernommen.")
                   .arg(sichtung.andere.size()));
    }
    if (sichtung.bilder.isEmpty())
        co_return;
    self->m_fotos << sichtung.bilder;
    self->vorratAuffrischen();
    Q_EMIT self->namenChanged();
}

void Serie::vorratAuffrischen()
{
    const QString erstes = m_fotos.value(0);
    if (erstes == m_vorratPfad)
        return;
    m_vorratPfad = erstes;
    m_vorrat = erstes.isEmpty() ? QFuture<SerienFoto>() : SerieTor::vorbereiten(erstes);
}

void Serie::fotoEntfernen(int index)
{
    if (m_laeuft || index < 0 || index >= m_fotos.size())
        return;
    m_fotos.removeAt(index);
    vorratAuffrischen();
    Q_EMIT namenChanged();
}

void Serie::starten()
{
    if (m_laeuft || m_prueftFotos)
        return;
    const QString betreiber = m_vorlage.betreiberName.trimmed();
    if (betreiber.isEmpty()) {
        melden(QStringLiteral("Bitte zuerst den Betreiber eintragen."));
        return;
    }
    if (m_fotos.isEmpty())
        return;
    // One group for every run of this screen, so that its doors stand together as one series.
    if (!m_gruppe)
        m_gruppe = SerienGruppe{neueId(), SerieTor::gruppenName(betreiber, QDate::currentDate())};
    m_stopGewuenscht = false;
    m_gesamt = int(m_fotos.size());
    m_aktuell = 0;
    m_ergebnisseVorDemLauf = int(m_ergebnisse.size());
    m_statusText.clear();
    setzeLauf(true);
    // Every door of the run gets the details as they stand now; the rows are locked meanwhile.
    Lauf gemeinsam{m_vorlage, m_praefix, SerieTor::startNummer(m_startNr) + m_ergebnisseVorDemLauf};
    lauf(QPointer(this), m_fotos, std::move(gemeinsam));
}

void Serie::anhalten()
{
    if (!m_laeuft || m_stopGewuenscht)
        return;
    m_stopGewuenscht = true;
    Q_EMIT laufChanged();
}

void Serie::setzeLauf(bool laeuft)
{
    const bool gesperrtVorher = formularGesperrt();
    m_laeuft = laeuft;
    Q_EMIT laufChanged();
    if (formularGesperrt() != gesperrtVorher)
        Q_EMIT sperreChanged();
}

void Serie::ergebnisseGeaendert()
{
    Q_EMIT ergebnisseChanged();
    Q_EMIT namenChanged();
    Q_EMIT sperreChanged();
}

// Photo after photo, each door finished before the stop request is looked at again. The first
// photo was read and prepared when it was picked; each next one is read and prepared while the
// current door waits for the service, so that the run waits only for the service.
QCoro::Task<void> Serie::lauf(QPointer<Serie> self, QStringList fotos, Lauf gemeinsam)
{
    int verarbeitet = 0;
    QString abbruch;
    QFuture<SerienFoto> naechstes =
        self->m_vorratPfad == fotos.constFirst() ? self->m_vorrat : SerieTor::vorbereiten(fotos.constFirst());
    bool naechstesLaeuft = true;
    self->m_vorratPfad.clear();
    self->m_vorrat = QFuture<SerienFoto>();
    for (int c = 0; c < fotos.size(); ++c) {
        if (!self)
            co_return;
        if (self->m_stopGewuenscht)
            break;
        SerieTor::Auftrag auftrag;
        auftrag.formular = self->m_formular;
        auftrag.vorlage = gemeinsam.vorlage;
        auftrag.praefixEingabe = gemeinsam.praefix;
        auftrag.nummer = gemeinsam.ersteNummer + c;
        auftrag.position = c;
        auftrag.gruppe = *self->m_gruppe;
        self->m_aktuell = c + 1;
        self->m_statusText = QStringLiteral("%1 wird ausgewertet (%2 von %3) …")
                                 .arg(SerieTor::name(auftrag.praefixEingabe, auftrag.nummer))
                                 .arg(self->m_aktuell)
                                 .arg(self->m_gesamt);
        Q_EMIT self->laufChanged();

        if (!naechstesLaeuft)
            naechstes = SerieTor::vorbereiten(fotos.at(c));
        SerienFoto foto = co_await naechstes;
        if (!self)
            co_return;
        // The next photo is prepared once this door's request is on its way: before that the
        // preparation would take the processor from the window and from the request.
        naechstesLaeuft = false;
        const QString naechsterPfad = fotos.value(c + 1);
        std::function<void()> gesendet = [&naechstes, &naechstesLaeuft, naechsterPfad] {
            if (naechsterPfad.isEmpty() || naechstesLaeuft)
                return;
            naechstes = SerieTor::vorbereiten(naechsterPfad);
            naechstesLaeuft = true;
        };
        const std::shared_ptr<ClaudeNameplateExtractor> klient = self->client();
        const QString name = SerieTor::name(auftrag.praefixEingabe, auftrag.nummer);
        std::optional<TorErgebnis> ergebnis;
        try {
            ergebnis = co_await SerieTor::anlegen(std::move(auftrag), std::move(foto), klient, gesendet);
        } catch (...) {
            abbruch = QStringLiteral("Die Serie ist bei „%1“ angehalten: %2 Das Foto bleibt ausgewählt.")
                          .arg(name, fehlerText(std::current_exception()));
        }
        if (!self)
            co_return;
        if (!ergebnis)
            break;
        self->m_ergebnisse.push_back(std::move(*ergebnis));
        ++verarbeitet;
        self->ergebnisseGeaendert();
    }
    if (!self)
        co_return;
    if (!abbruch.isEmpty())
        melden(abbruch);
    // A photo not made into a door, by a stop or a failure, stays selected for the next run.
    self->m_fotos.remove(0, verarbeitet);
    self->vorratAuffrischen();
    self->m_stopGewuenscht = false;
    self->m_statusText.clear();
    self->setzeLauf(false);
    Q_EMIT self->namenChanged();
    self->endeMelden();
}

void Serie::endeMelden()
{
    const std::vector<std::coroutine_handle<>> wartend = std::exchange(m_aufEnde, {});
    QCoreApplication *anwendung = QCoreApplication::instance();
    if (!anwendung)
        return;
    for (std::coroutine_handle<> fortsetzung : wartend)
        QMetaObject::invokeMethod(
            anwendung, [fortsetzung] { fortsetzung.resume(); }, Qt::QueuedConnection);
}

// Closing the window while a run goes: the technician decides; the door in hand is finished and
// saved either way.
QCoro::Task<bool> Serie::vorDemSchliessen(QPointer<Serie> self)
{
    if (!self || !self->m_laeuft)
        co_return true;
    const QStringList knoepfe{QStringLiteral("Weiter auswerten"), QStringLiteral("Nach diesem Tor schließen")};
    const int antwort = co_await Navigation::instanz().fragen(
        QStringLiteral("Die Serie läuft noch"),
        QStringLiteral("Die Typenschilder werden gerade ausgewertet. Beim Schließen wird das aktuelle Tor noch fertig "
                       "ausgewertet und gespeichert; die übrigen Fotos bleiben unbearbeitet."),
        knoepfe);
    if (!self)
        co_return true;
    if (antwort != 1)
        co_return false;
    self->anhalten();
    LaufEnde ende{self};
    co_await ende;
    co_return true;
}

QVariantList Serie::ergebnisse() const
{
    QVariantList liste;
    for (const TorErgebnis &e : m_ergebnisse) {
        const QString zustand = e.nichtAusgewertet() ? QStringLiteral("fehler")
            : !e.zuPruefen().isEmpty()               ? QStringLiteral("hinweise")
                                                     : QStringLiteral("fertig");
        liste << QVariantMap{{QStringLiteral("bezeichnung"), e.bezeichnung},
                             {QStringLiteral("zeile"), e.zeile()},
                             {QStringLiteral("zustand"), zustand}};
    }
    return liste;
}

QString Serie::ergebnisKopf() const
{
    const auto mitHinweisen =
        std::count_if(m_ergebnisse.begin(), m_ergebnisse.end(), [](const TorErgebnis &e) { return !e.zuPruefen().isEmpty(); });
    const std::size_t n = m_ergebnisse.size();
    QString kopf = n == 1 ? QStringLiteral("1 Tor angelegt") : QStringLiteral("%1 Tore angelegt").arg(n);
    if (mitHinweisen > 0)
        kopf += QStringLiteral(", %1 mit Hinweisen zum Kontrollieren").arg(mitHinweisen);
    return kopf;
}

bool Serie::sammelPdfMoeglich() const
{
    return std::any_of(m_ergebnisse.begin(), m_ergebnisse.end(),
                       [](const TorErgebnis &e) { return e.formular() == Formular::protokoll; });
}

void Serie::oeffnen(int index)
{
    if (m_laeuft || index < 0 || index >= int(m_ergebnisse.size()))
        return;
    const QString id = m_ergebnisse[std::size_t(index)].id();
    DokumentOeffnen::einmalOeffnen(this, m_oeffnet, id, [this, id] { karteAuffrischen(QPointer(this), id); });
}

// The door's screen saves into the store; on return the card shows the stored state.
QCoro::Task<void> Serie::karteAuffrischen(QPointer<Serie> self, QString id)
{
    std::optional<std::variant<Pruefprotokoll, Pruefbuch>> gespeichert;
    std::optional<qsizetype> wartend;
    try {
        gespeichert = co_await DokumentListe::finden(id);
        FotoRepository fotos;
        wartend = (co_await fotos.offene(id)).size();
    } catch (const std::exception &) {
        // The card keeps what it knew.
    }
    if (!self || !gespeichert)
        co_return;
    for (TorErgebnis &e : self->m_ergebnisse) {
        if (e.id() != id)
            continue;
        e.dokument = std::move(*gespeichert);
        if (wartend)
            e.wartendeFotos = int(*wartend);
        if (const auto *protokoll = std::get_if<Pruefprotokoll>(&e.dokument))
            e.bezeichnung = protokoll->bezeichnung();
        else
            e.bezeichnung = std::get<Pruefbuch>(e.dokument).anlage.bezeichnung;
        break;
    }
    self->ergebnisseGeaendert();
}

void Serie::sammelPdf()
{
    if (m_laeuft)
        return;
    QStringList ids;
    for (const TorErgebnis &e : m_ergebnisse) {
        if (e.formular() == Formular::protokoll)
            ids << e.id();
    }
    if (ids.isEmpty())
        return;
    const QVariantMap eigenschaften{{QStringLiteral("protokollIds"), ids}};
    Navigation::instanz().zeigen(sammelVorschau, eigenschaften);
}

bool Serie::verlassen()
{
    if (!m_laeuft)
        return true;
    melden(QStringLiteral("Die Auswertung läuft noch. Erst „Nach diesem Tor beenden“ antippen."));
    return false;
}

} // namespace ostrel
