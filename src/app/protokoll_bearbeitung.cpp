/*
 * Runs the actions of an open inspection report and prepares its values for the screen. Edits are
 * made on m_protokoll in memory and followed by geaendert(); the PDF preview and the end of a
 * nameplate reading also wait for sofortSpeichern(). A nameplate picture is stored as waiting,
 * evaluated, confirmed on the review screen, merged into the report and only then marked as done.
 * The longer actions are coroutines: the screen can close while one is suspended, so they hold a
 * QPointer to this object and test it before touching members again. beschaeftigt() keeps a second
 * reading from starting while one is running.
 */
#include "protokoll_bearbeitung.h"

#include "diktat_auswertung.h"
#include "navigation.h"
#include "pruefung_model.h"

#include "ai/claude_client.h"
#include "ai/image_prep.h"
#include "data/einstellungen_repository.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/diktat_ablauf.h"
#include "domain/pruefprotokoll_katalog.h"
#include "domain/uebernahme.h"
#include "sync/sync_dateien.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/worker.h"
#include "validation/plausibility.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QFileInfo>

namespace ostrel {

// Stores are named locals of the coroutines that use them, never temporaries inside a co_await:
// GCC 12 may end a temporary's life at the suspension while its coroutine still runs on it.

namespace {

// what() says nothing about its encoding; read as UTF-8, umlauts in a message survive as long as
// the thrower wrote UTF-8.
QString fehlerText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}


// A picked or dropped file must be a picture before anything is stored for it.
bool istBild(QByteArray bytes)
{
    // QBuffer wants a non-const array, which the by-value parameter supplies without touching the
    // caller's bytes.
    QBuffer puffer(&bytes);
    // Only the format is detected from the content, nothing is decoded. A damaged picture can
    // therefore pass here and still fail later in ImagePrep.
    return puffer.open(QIODevice::ReadOnly) && !QImageReader::imageFormat(&puffer).isEmpty();
}

// Ticks a point in place, or appends it when the report has no entry for it yet. With only ("a",
// false) stored, ticking "a" gives ("a", true), and ticking "b" then adds ("b", true). The search
// keeps a key from being entered twice, which funktionErledigt() would count double.
void abhaken(HakenMap &punkte, const QString &schluessel)
{
    for (auto &[k, wert] : punkte) {
        if (k == schluessel) {
            wert = true;
            return;
        }
    }
    punkte.emplace_back(schluessel, true);
}

const QString bildFehler = QStringLiteral("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?");
const QString nochNichtAusgewertet = QStringLiteral("\n\nDas Foto ist gespeichert und steht unter „Noch nicht ausgewertet\" bereit.");

} // namespace

// The base class is initialised first, so protokoll.id is read before the report is moved into
// m_protokoll.
ProtokollBearbeitung::ProtokollBearbeitung(Pruefprotokoll protokoll, QObject *parent)
    : DokumentBearbeitung(protokoll.id, parent), m_protokoll(std::move(protokoll))
{
    m_diktat = new DiktatAuswertung([this](QString text) { return diktatAuswerten(std::move(text)); }, this);
    felderAktualisieren();
    // Not awaited: the constructor goes on as soon as the loading suspends, and geladenChanged
    // tells the screen when the photos are known. It comes last because it already uses
    // m_protokoll.
    starten();
}

// The client exists only if something was read or dictated. A reading still under way shares
// ownership, so dispose() reaches the client here while the object itself lives until that reading
// lets go.
ProtokollBearbeitung::~ProtokollBearbeitung()
{
    if (m_client)
        m_client->dispose();
}

// Creates the client at first use. Coroutines call this and then copy m_client, because the
// returned reference alone would not keep the client alive across a suspension.
ClaudeNameplateExtractor &ProtokollBearbeitung::client()
{
    if (!m_client)
        m_client = std::make_shared<ClaudeNameplateExtractor>();
    return *m_client;
}

QCoro::Task<void> ProtokollBearbeitung::starten()
{
    QPointer<ProtokollBearbeitung> self(this);
    co_await fotosNeuLaden();
    if (!self)
        co_return;
    // Also reached when the photos could not be read, since fotosNeuLaden() reports that itself
    // and throws nothing on; the screen does not stay in its loading state.
    m_geladen = true;
    Q_EMIT geladenChanged();
    // The suggestion lists read every document; the screen does not wait for them.
    co_await vorschlaegeLaden();
}

QCoro::Task<void> ProtokollBearbeitung::fotosNeuLaden()
{
    QPointer<ProtokollBearbeitung> self(this);
    QStringList fotos;
    try {
        FotoRepository fotoAblage;
        fotos = co_await fotoAblage.offene(m_protokoll.id);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die wartenden Fotos lassen sich nicht lesen: %1").arg(fehlerText(e)));
    }
    // An unchanged list emits nothing, so the strip is not rebuilt without need.
    if (!self || fotos == m_offeneFotos)
        co_return;
    m_offeneFotos = fotos;
    Q_EMIT offeneFotosChanged();
}

// Gathers names from all reports and inspection books. Repeats and blanks go unfiltered to
// nachHaeufigkeit(), and one signal covers the three lists because they are replaced together.
QCoro::Task<void> ProtokollBearbeitung::vorschlaegeLaden()
{
    QPointer<ProtokollBearbeitung> self(this);
    std::vector<Pruefprotokoll> protokolle;
    std::vector<Pruefbuch> pruefbuecher;
    try {
        ProtokollRepository protokollAblage;
        protokolle = co_await protokollAblage.alle();
        PruefbuchRepository pruefbuchAblage;
        // Both stores are read before a list is touched: if either fails, the previous suggestions
        // stay as they are.
        pruefbuecher = co_await pruefbuchAblage.alle();
    } catch (const std::exception &) {
        co_return;   // without suggestions every field still takes typing
    }
    if (!self)
        co_return;
    QStringList betreiber, pruefer, hersteller;
    for (const Pruefprotokoll &p : protokolle) {
        // The report being edited counts with its stored state.
        betreiber << p.betreiberName;
        pruefer << p.pruefer;
        // Both manufacturer fields of a report feed the same list. The inspection books below add
        // no inspectors, so those come from reports alone.
        hersteller << p.hersteller << p.antriebHersteller;
    }
    for (const Pruefbuch &b : pruefbuecher) {
        betreiber << b.betreiber;
        hersteller << b.anlage.hersteller;
    }
    m_betreiber = PruefbuchRepository::nachHaeufigkeit(betreiber);
    m_pruefer = PruefbuchRepository::nachHaeufigkeit(pruefer);
    m_hersteller = PruefbuchRepository::nachHaeufigkeit(hersteller);
    Q_EMIT vorschlaegeChanged();
}

QCoro::Task<void> ProtokollBearbeitung::schreiben()
{
    // A copy: the screen may change or close while the file is written.
    const Pruefprotokoll stand = m_protokoll;
    ProtokollRepository protokollAblage;
    // A failure is not caught here; it reaches whoever awaits schreiben().
    co_await protokollAblage.speichern(stand);
}

// Without a type the placeholder is shown, even if a manufacturer is entered. The outer trim
// removes the joining space when the manufacturer is missing: "Muster" and "X1" give "Muster X1",
// an empty manufacturer and "X1" give "X1".
QString ProtokollBearbeitung::antriebUntertitel() const
{
    const QString typ = m_protokoll.antriebTyp.trimmed();
    if (typ.isEmpty())
        return QStringLiteral("Hersteller, Typ, Spannungen");
    return (m_protokoll.antriebHersteller.trimmed() + u' ' + typ).trimmed();
}

// Counts the ticked entries of the report. A point without an entry counts as open, just like one
// stored as false.
int ProtokollBearbeitung::funktionErledigt() const
{
    int n = 0;
    for (const auto &[schluessel, wert] : m_protokoll.funktion)
        n += wert ? 1 : 0;
    return n;
}

// Taken from the catalogue and not from the report, whose map may lack points nobody has touched
// yet.
int ProtokollBearbeitung::funktionGesamt() const
{
    return int(PruefprotokollKatalog::alleFunktionspunkte().size());
}

// The same yyyy-MM-dd form that datumSetzen() accepts, so the value can go back and forth.
QString ProtokollBearbeitung::datum() const
{
    return m_protokoll.datum.datum().toString(Qt::ISODate);
}

QVariantList ProtokollBearbeitung::anlagen() const
{
    QVariantList liste;
    for (const AnlageDokument &a : m_protokoll.anlagen) {
        // The stored path is resolved for this device. Unlike in kundenUnterschrift(), the file's
        // existence is not checked.
        liste << QVariantMap{{QStringLiteral("id"), a.id},
                             {QStringLiteral("art"), anlage_art::label(a.art)},
                             {QStringLiteral("beschriftung"), a.beschriftung},
                             {QStringLiteral("datei"), SyncDateien::aufloesen(a.pfad)}};
    }
    return liste;
}

// A list of pairs and not one QVariantMap, which would sort the entries by label and lose the
// order of the report.
QVariantList ProtokollBearbeitung::zusatz() const
{
    QVariantList liste;
    for (const auto &[label, wert] : m_protokoll.stammdatenZusatz)
        liste << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("wert"), wert}};
    return liste;
}

QString ProtokollBearbeitung::kundenUnterschrift() const
{
    if (!m_protokoll.unterschriftKundePfad)
        return {};
    const QString datei = SyncDateien::aufloesen(*m_protokoll.unterschriftKundePfad);
    // A signature can be set while its file is not present here. This then returns an empty string
    // although kundenUnterschriftGesetzt() is true, so the two answer different questions.
    return !datei.isEmpty() && QFileInfo::exists(datei) ? datei : QString();
}

// The order matters: the position of a group in this list is the index that gruppeErledigt()
// expects.
QVariantList ProtokollBearbeitung::funktionsGruppen() const
{
    QVariantList gruppen;
    for (const Pruefgruppe &g : PruefprotokollKatalog::funktionsGruppen()) {
        QVariantList punkte;
        for (const Pruefpunkt &p : g.punkte)
            punkte << QVariantMap{{QStringLiteral("schluessel"), p.schluessel}, {QStringLiteral("nummer"), p.nummer}, {QStringLiteral("label"), p.label}};
        gruppen << QVariantMap{{QStringLiteral("titel"), g.titel}, {QStringLiteral("punkte"), punkte}};
    }
    return gruppen;
}

QVariantList ProtokollBearbeitung::sicherheitsPunkte() const
{
    QVariantList punkte;
    for (const Pruefpunkt &p : PruefprotokollKatalog::sicherheitsPunkte())
        punkte << QVariantMap{{QStringLiteral("schluessel"), p.schluessel}, {QStringLiteral("nummer"), p.nummer}, {QStringLiteral("label"), p.label}};
    return punkte;
}

void ProtokollBearbeitung::gruppeErledigt(int gruppe)
{
    const auto &gruppen = PruefprotokollKatalog::funktionsGruppen();
    // The index comes from the screen. With three groups, 0 to 2 are accepted; -1 or 3 leaves the
    // report untouched and not marked as changed. The size is cast to int so that a negative index
    // is not compared as a huge unsigned number.
    if (gruppe < 0 || gruppe >= int(gruppen.size()))
        return;
    for (const Pruefpunkt &p : gruppen[std::size_t(gruppe)].punkte)
        abhaken(m_protokoll.funktion, p.schluessel);
    geaendert();
}

void ProtokollBearbeitung::sicherheitErledigt()
{
    for (const Pruefpunkt &p : PruefprotokollKatalog::sicherheitsPunkte())
        abhaken(m_protokoll.sicherheit, p.schluessel);
    geaendert();
}

void ProtokollBearbeitung::kontrolliert()
{
    m_protokoll.zuPruefen.clear();
    geaendert();
}

void ProtokollBearbeitung::datumSetzen(const QString &isoDatum)
{
    // Empty or malformed text and impossible days such as the 30th of February give an invalid
    // date; the old one then stays.
    const QDate tag = QDate::fromString(isoDatum, Qt::ISODate);
    if (!tag.isValid())
        return;
    m_protokoll.datum = Zeitpunkt(tag, 0);
    geaendert();
}

void ProtokollBearbeitung::typenschildErfassen()
{
    if (beschaeftigt())
        return;
    // The lambda captures nothing and takes self as a parameter on purpose. Parameters are copied
    // into the coroutine's frame, while captures would live in the temporary lambda, which is gone
    // once this statement ends and the coroutine is still waiting for the picker.
    [](QPointer<ProtokollBearbeitung> self) -> QCoro::Task<void> {
        const QStringList pfade = co_await Navigation::instanz().bilderWaehlen(false);
        if (self && !pfade.isEmpty())
            co_await self->erfassen(pfade);
    }(this);
}

void ProtokollBearbeitung::bilderLesen(const QStringList &pfade)
{
    // Started without waiting; erfassen() takes its own copy of the list, so the caller's may go
    // away.
    if (!beschaeftigt() && !pfade.isEmpty())
        erfassen(pfade);
}

// Every picked or dropped picture is stored as waiting first, so nothing is lost without a
// network; the first is evaluated at once, the others wait in the strip.
QCoro::Task<void> ProtokollBearbeitung::erfassen(QStringList pfade)
{
    QPointer<ProtokollBearbeitung> self(this);
    QString erster;
    QByteArray ersteBytes;
    for (const QString &pfad : pfade) {
        // The try sits inside the loop so that one bad file does not stop the rest: of three files
        // with an unreadable second, the first and third are stored and the first is evaluated.
        try {
            auto lesen = [pfad] { return leseDatei(pfad); };
            // The file is read on a worker so that a large picture does not block the screen.
            QByteArray bytes = co_await aufWorker(std::move(lesen));
            if (!self)
                co_return;
            if (!istBild(bytes)) {
                Navigation::instanz().melden(bildFehler);
                continue;
            }
            FotoRepository fotoAblage;
            const QString abgelegt = co_await fotoAblage.ablegen(m_protokoll.id, bytes);
            // The first picture that was stored, not the first picked: if file one is rejected,
            // file two is evaluated. Its bytes are kept to spare a second read, and are moved only
            // after ablegen() has finished with them.
            if (erster.isEmpty()) {
                erster = abgelegt;
                ersteBytes = std::move(bytes);
            }
        } catch (const std::exception &e) {
            Navigation::instanz().melden(QStringLiteral("Das Foto ließ sich nicht speichern: %1").arg(fehlerText(e)));
        }
        // Needed after success and failure alike, because the next round uses m_protokoll again.
        if (!self)
            co_return;
    }
    // Refreshed before the evaluation, so that the strip already shows the new pictures while the
    // first is being read.
    co_await fotosNeuLaden();
    if (self && !erster.isEmpty())
        co_await auswerten(erster, ersteBytes);
}

void ProtokollBearbeitung::fotoAuswerten(const QString &pfad)
{
    if (beschaeftigt())
        return;
    // The path is a by-value parameter as well, since the caller's string need not outlive the
    // first suspension.
    [](QPointer<ProtokollBearbeitung> self, QString pfad) -> QCoro::Task<void> {
        try {
            auto lesen = [pfad] { return leseDatei(pfad); };
            QByteArray bytes = co_await aufWorker(std::move(lesen));
            if (self)
                co_await self->auswerten(pfad, bytes);
        } catch (const std::exception &e) {
            Navigation::instanz().melden(fehlerText(e));
        }
    }(this, pfad);
}

// Takes one stored photo from preparation to the merged report. Every exit before the review is
// confirmed leaves the photo waiting, so it can be tapped again later.
QCoro::Task<void> ProtokollBearbeitung::auswerten(QString pfad, QByteArray bytes)
{
    // Checked again because the callers suspend between their own check and this point, and
    // another reading may have begun. No suspension lies between this test and setting the busy
    // text, so two readings cannot both get through.
    if (beschaeftigt())
        co_return;
    QPointer<ProtokollBearbeitung> self(this);
    Navigation &nav = Navigation::instanz();
    setzeBeschaeftigt(QStringLiteral("Foto wird aufbereitet …"));

    std::optional<PreparedImage> bild;
    try {
        bild = co_await ImagePrep::aufbereiten(bytes);
    } catch (const std::exception &) {
        // The busy text has to be cleared on every way out while the object exists. The message
        // goes through nav, which does not depend on this object.
        if (self)
            setzeBeschaeftigt({});
        nav.melden(bildFehler);
        co_return;
    }
    if (!self)
        co_return;
    if (bild->qualityHint()) {
        setzeBeschaeftigt({});
        const QStringList knoepfe{QStringLiteral("Später / neu aufnehmen"), QStringLiteral("Trotzdem auswerten")};
        const int antwort = co_await nav.fragen(QStringLiteral("Foto prüfen"), *bild->qualityHint(), knoepfe);
        // The answer is the button's index: 1 is "Trotzdem auswerten". Anything else ends here.
        if (!self || antwort != 1)
            co_return;
    }

    setzeBeschaeftigt(QStringLiteral("Typenschild wird ausgewertet …"));
    std::optional<NameplateExtraction> ergebnis;
    QString fehler;
    try {
        // The reading holds the client, so a screen closed meanwhile cannot pull it away.
        const std::shared_ptr<ClaudeNameplateExtractor> klient = (client(), m_client);
        const NameplateExtraction gelesen = co_await klient->extract(
            BildDaten{bild->mediaType(), QString::fromLatin1(bild->base64())}, Einstellungen::aktuell().modell);
        // Set only when both the reading and the plausibility check succeed; an empty ergebnis is
        // what signals failure below.
        ergebnis = Plausibility::pruefe(gelesen);
    } catch (const ExtractionException &e) {
        // This exception's own message is shown as it stands, while other errors get a lead-in.
        fehler = e.message() + nochNichtAusgewertet;
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Auswertung fehlgeschlagen: %1").arg(fehlerText(e)) + nochNichtAusgewertet;
    }
    if (!self)
        co_return;
    setzeBeschaeftigt({});
    if (!ergebnis) {
        nav.melden(fehler);
        co_return;
    }

    const int trenner = pfad.lastIndexOf(u'\\');
    const QString dateiname = trenner >= 0 ? pfad.mid(trenner + 1) : pfad;
    // Owned here and replaced at the next reading: the review screen may still be sliding out
    // when this flow goes on.
    delete m_pruefung;
    auto *pruefung = new PruefungModel(*ergebnis, bytes, dateiname, this);
    m_pruefung = pruefung;
    const QVariantMap eigenschaften{{QStringLiteral("pruefung"), QVariant::fromValue(pruefung)}};
    const QVariant antwort = co_await nav.zeigen(QStringLiteral("pruefung/ReviewScreen.qml"), eigenschaften);
    // Without a confirmation nothing is merged. m_pruefung is a QPointer and is tested too,
    // because the model may have been deleted while the review was open.
    if (!self || !antwort.toBool() || !m_pruefung)
        co_return;
    // Taken from the model as it stands after the review, not from ergebnis, which holds the
    // values before it.
    const NameplateExtraction bestaetigt = m_pruefung->ergebnis();

    // Changes the report directly and returns the lists of field names from which the closing
    // message is built.
    const UebernahmeErgebnis uebernahme = Uebernahme::inProtokoll(bestaetigt, m_protokoll);
    geaendert();
    try {
        FotoRepository fotoAblage;
        // Comes after the merge: if this fails, the values are in the report already, so the error
        // is only reported and the flow goes on to save.
        co_await fotoAblage.erledigt(m_protokoll.id, pfad);
    } catch (const std::exception &e) {
        nav.melden(QStringLiteral("Das Foto ließ sich nicht als ausgewertet ablegen: %1").arg(fehlerText(e)));
    }
    if (!self)
        co_return;
    co_await fotosNeuLaden();
    if (!self)
        co_return;
    const bool gespeichert = co_await sofortSpeichern();
    // A failed save ends the flow without the summary. From here on only locals and nav are used,
    // so self needs no further test.
    if (!gespeichert)
        co_return;

    QStringList absaetze;
    if (!uebernahme.uebernommen.isEmpty())
        absaetze << QStringLiteral("Ins Protokoll: ") + uebernahme.uebernommen.join(QStringLiteral(", "));
    if (!uebernahme.ohneFormularfeld.isEmpty())
        absaetze << QStringLiteral("Nur Stammdaten: ") + uebernahme.ohneFormularfeld.join(QStringLiteral(", "));
    if (!uebernahme.nichtUebernommen.isEmpty())
        absaetze << QStringLiteral("Nicht übernommen: ") + uebernahme.nichtUebernommen.join(QStringLiteral(", "));
    const QStringList verstanden{QStringLiteral("Verstanden")};
    co_await nav.fragen(QStringLiteral("Werte übernommen"), absaetze.join(QStringLiteral("\n\n")), verstanden);
}

void ProtokollBearbeitung::fotoVerwerfen(const QString &pfad)
{
    [](QPointer<ProtokollBearbeitung> self, QString pfad) -> QCoro::Task<void> {
        try {
            FotoRepository fotoAblage;
            co_await fotoAblage.verwerfen(pfad);
        } catch (const std::exception &e) {
            Navigation::instanz().melden(QStringLiteral("Das Foto ließ sich nicht löschen: %1").arg(fehlerText(e)));
        }
        // Reloaded after a failed deletion too, so that the strip shows what the store really
        // holds.
        if (self)
            co_await self->fotosNeuLaden();
    }(this, pfad);
}

void ProtokollBearbeitung::skizze()
{
    // The empty path stands for a blank sheet: no photo is handed to the drawing screen and the
    // result is filed as a sketch.
    anlageHinzufuegen(QString());
}

void ProtokollBearbeitung::bildMarkieren(const QString &pfad)
{
    if (!pfad.isEmpty()) {
        anlageHinzufuegen(pfad);
        return;
    }
    [](QPointer<ProtokollBearbeitung> self) -> QCoro::Task<void> {
        const QStringList pfade = co_await Navigation::instanz().bilderWaehlen(false);
        // One attachment per call; further pictures in the list are ignored.
        if (self && !pfade.isEmpty())
            co_await self->anlageHinzufuegen(pfade.constFirst());
    }(this);
}

// Opens the drawing screen, on a photo if a path is given, and files the result. The entry joins
// the report only after its file is written, so a failed write leaves no entry without a picture.
QCoro::Task<void> ProtokollBearbeitung::anlageHinzufuegen(QString hintergrundPfad)
{
    QPointer<ProtokollBearbeitung> self(this);
    Navigation &nav = Navigation::instanz();
    QVariantMap eigenschaften;
    if (!hintergrundPfad.isEmpty()) {
        QByteArray foto;
        try {
            auto lesen = [hintergrundPfad] { return leseDatei(hintergrundPfad); };
            foto = co_await aufWorker(std::move(lesen));
        } catch (const std::exception &e) {
            nav.melden(fehlerText(e));
            co_return;
        }
        // A dropped file can be anything, so it is checked before the drawing screen opens.
        if (!istBild(foto)) {
            nav.melden(bildFehler);
            co_return;
        }
        eigenschaften.insert(QStringLiteral("foto"), foto);
    }
    const QVariant png = co_await nav.zeigen(QStringLiteral("zeichnen/ZeichnenScreen.qml"), eigenschaften);
    // Only a non-empty byte array counts as a drawing. The type is tested first because
    // toByteArray() would also convert other values, such as a string.
    if (!self || png.typeId() != QMetaType::QByteArray || png.toByteArray().isEmpty())
        co_return;

    AnlageDokument anlage;
    anlage.id = neueId();
    anlage.art = hintergrundPfad.isEmpty() ? AnlageArt::skizze : AnlageArt::foto;
    try {
        FotoRepository fotoAblage;
        anlage.pfad = co_await fotoAblage.anlageSpeichern(m_protokoll.id, anlage.id, png.toByteArray());
    } catch (const std::exception &e) {
        nav.melden(QStringLiteral("Die Zeichnung ließ sich nicht speichern: %1").arg(fehlerText(e)));
        co_return;
    }
    if (!self)
        co_return;
    m_protokoll.anlagen.push_back(anlage);
    // Marked as changed before the caption is asked for, so the attachment counts even if the
    // caption is put off or the screen closes.
    geaendert();

    Navigation::Eingabe frage;
    frage.titel = QStringLiteral("Bildunterschrift");
    frage.hinweis = QStringLiteral("z. B. „Lichtschranke unten links defekt\"");
    frage.abbrechen = QStringLiteral("Später");
    const std::optional<QString> text = co_await nav.eingabe(frage);
    if (!self || !text || text->trimmed().isEmpty())
        co_return;
    // Looked up again by id, because the list may have changed while the input was open. If the
    // attachment was removed meanwhile, nothing matches and the caption is dropped.
    for (AnlageDokument &a : m_protokoll.anlagen) {
        if (a.id == anlage.id)
            a.beschriftung = text->trimmed();
    }
    geaendert();
}

void ProtokollBearbeitung::anlageEntfernen(const QString &id)
{
    anlageLoeschen(id);
}

// The file goes first and the entry second: if the file cannot be deleted, the entry stays and the
// user can try again. An unknown id, as from a second tap, ends quietly.
QCoro::Task<void> ProtokollBearbeitung::anlageLoeschen(QString id)
{
    QPointer<ProtokollBearbeitung> self(this);
    const auto it = std::find_if(m_protokoll.anlagen.begin(), m_protokoll.anlagen.end(), [&](const AnlageDokument &a) { return a.id == id; });
    if (it == m_protokoll.anlagen.end())
        co_return;
    try {
        FotoRepository fotoAblage;
        co_await fotoAblage.anlageLoeschen(it->pfad);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Anlage ließ sich nicht löschen: %1").arg(fehlerText(e)));
        co_return;
    }
    if (!self)
        co_return;
    // Searched by id once more, since the iterator found above may no longer be valid after the
    // suspension.
    std::erase_if(m_protokoll.anlagen, [&](const AnlageDokument &a) { return a.id == id; });
    geaendert();
}

void ProtokollBearbeitung::unterschreiben()
{
    kundeUnterschreibt();
}

QCoro::Task<void> ProtokollBearbeitung::kundeUnterschreibt()
{
    QPointer<ProtokollBearbeitung> self(this);
    const QVariantMap eigenschaften{{QStringLiteral("rolle"), QStringLiteral("betreiber")}};
    const QVariant png = co_await Navigation::instanz().zeigen(QStringLiteral("zeichnen/UnterschriftZeichnenScreen.qml"), eigenschaften);
    if (!self || png.typeId() != QMetaType::QByteArray || png.toByteArray().isEmpty())
        co_return;
    try {
        FotoRepository fotoAblage;
        // A fixed name in place of a new id: a report has one customer signature, and signing
        // again uses the same name.
        const QString pfad = co_await fotoAblage.anlageSpeichern(m_protokoll.id, QStringLiteral("unterschrift_kunde"), png.toByteArray());
        if (!self)
            co_return;
        m_protokoll.unterschriftKundePfad = pfad;
        geaendert();
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Unterschrift ließ sich nicht speichern: %1").arg(fehlerText(e)));
    }
}

void ProtokollBearbeitung::unterschriftEntfernen()
{
    // Only the report's reference is cleared; the picture file is not touched here.
    m_protokoll.unterschriftKundePfad.reset();
    geaendert();
}

void ProtokollBearbeitung::pdfAnsehen()
{
    vorschauOeffnen();
}

QCoro::Task<void> ProtokollBearbeitung::vorschauOeffnen()
{
    QPointer<ProtokollBearbeitung> self(this);
    // The preview receives just the id and not m_protokoll, so edits not yet saved would be
    // missing from it. If saving fails, no preview opens.
    const bool gespeichert = co_await sofortSpeichern();
    if (!gespeichert || !self)
        co_return;
    const QVariantMap eigenschaften{{QStringLiteral("protokollIds"), QStringList{m_protokoll.id}}};
    co_await Navigation::instanz().zeigen(QStringLiteral("vorschau/ProtokollVorschauScreen.qml"), eigenschaften);
}

QCoro::Task<bool> ProtokollBearbeitung::diktatAuswerten(QString text)
{
    QPointer<ProtokollBearbeitung> self(this);
    // Called for its effect: it makes sure m_client exists before it is handed on below.
    client();
    const bool angewendet = co_await diktatAuswertenUndUebernehmen(diktatAblaufFuer(this, m_client), text,
                                                                  DiktatZiel::protokoll(m_protokoll));
    // Dictation that changed nothing does not mark the report as changed. The result is a local,
    // so it can be returned even when the screen is gone.
    if (self && angewendet)
        geaendert();
    co_return angewendet;
}

} // namespace ostrel
