/*
 * Carries a document through an editing session: field input, photos of nameplates, drawings,
 * dictation, preview and storing. Changes are made in `inhalt()` and end in `geaendert`, which
 * stamps the document, refreshes the fields for QML and starts the save timer; steps that need the
 * stored state, such as leaving or the preview, call `sofortSpeichern` and go on only if it
 * succeeds. Most longer steps are coroutines, and the screen may close while they wait. They
 * therefore hold a `QPointer` to this object and test it after a wait before they touch members
 * again.
 */
#include "dokument_bearbeitung.h"

#include "diktat/diktat_auswertung.h"
#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "pruefung/pruefung_model.h"
#include "start/dokumente_model.h"

#include "ai/claude_client.h"
#include "ai/image_prep.h"
#include "data/datenordner.h"
#include "data/dokument_liste.h"
#include "data/einstellungen_repository.h"
#include "data/faellige_tore.h"
#include "data/foto_repository.h"
#include "domain/diktat_ablauf.h"
#include "platform/installation.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/fehler_text.h"
#include "util/worker.h"
#include "validation/plausibility.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <exception>

namespace ostrel {

namespace {

constexpr std::chrono::milliseconds aenderungsWartezeit{1500};

// The QML value as JSON: texts, truth values, numbers; lists of texts.
Json alsJsonWert(const QVariant &wert)
{
    // The type decides the JSON kind, so a number from QML stays a number and is not stored as
    // text. An invalid or null value becomes JSON null, which empties the field.
    switch (wert.typeId()) {
    case QMetaType::Bool: return wert.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong: return wert.toLongLong();
    case QMetaType::Double: return wert.toDouble();
    case QMetaType::QStringList: {
        Json liste = Json::array();
        for (const QString &t : wert.toStringList())
            liste.push_back(t.toStdString());
        return liste;
    }
    default:
        if (!wert.isValid() || wert.isNull())
            return nullptr;
        // A text is kept out of the list branch so that it stays a single value. Other list-like
        // values are converted element by element, so a mixed list such as (1, "a", true) keeps
        // the kind of each element.
        if (wert.canConvert<QVariantList>() && wert.typeId() != QMetaType::QString) {
            Json liste = Json::array();
            for (const QVariant &v : wert.toList())
                liste.push_back(alsJsonWert(v));
            return liste;
        }
        return wert.toString().toStdString();
    }
}

QVariant alsQmlWert(const Json &wert)
{
    if (wert.is_string())
        return QString::fromStdString(wert.get<std::string>());
    if (wert.is_boolean())
        return wert.get<bool>();
    // Integers must be asked for before numbers in general, because `is_number` is true for them
    // as well and 5 would reach QML as a floating-point value.
    if (wert.is_number_integer())
        return qlonglong(wert.get<qint64>());
    if (wert.is_number())
        return wert.get<double>();
    if (wert.is_array()) {
        QVariantList liste;
        for (const Json &e : wert)
            liste << alsQmlWert(e);
        return liste;
    }
    if (wert.is_null())
        return QVariant();
    // Objects get here only as elements of an array, since `flach` takes the other ones apart:
    // [{"a":1}] becomes a list with the single text {"a":1}.
    return QString::fromStdString(wert.dump());
}

// Every leaf of the document under its dotted path; arrays stay whole.
void flach(const Json &json, const QString &vorne, QVariantHash &ziel)
{
    // An object adds its key to the path and is entered in turn: {"a":{"b":1},"c":[2,3]} gives
    // "a.b" with 1 and "c" with the whole list. An empty object leaves no entry.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString pfad = vorne.isEmpty() ? QString::fromStdString(it.key()) : vorne + u'.' + QString::fromStdString(it.key());
        if (it.value().is_object())
            flach(it.value(), pfad, ziel);
        else
            ziel.insert(pfad, alsQmlWert(it.value()));
    }
}

// A picked or dropped file must be a picture before anything is stored for it.
bool istBild(QByteArray bytes)
{
    // The bytes come by value because `QBuffer` wants an array it may change. `imageFormat`
    // recognises the format from the content without decoding the picture, so a damaged picture
    // can still pass here and fail later in the preparation.
    QBuffer puffer(&bytes);
    return puffer.open(QIODevice::ReadOnly) && !QImageReader::imageFormat(&puffer).isEmpty();
}

const QString bildFehler = QStringLiteral("Das Bild konnte nicht gelesen werden. Wird das Format unterstützt (JPEG, PNG, WebP)?");
const QString nochNichtAusgewertet =
    QStringLiteral("\n\nDas Foto ist gespeichert und steht unter „Noch nicht ausgewertet\" bereit.");

// The step of a JSON path into an object (by key) or a list (by position); null when the path
// leads nowhere the document has.
Json *schritt(Json &ziel, const QString &teil)
{
    // A key the object lacks is inserted with null, so it is `uebernehmenJson` that decides about
    // an unknown last key. A further step from that null finds neither object nor list and ends in
    // nullptr: for "x.y" without an "x", the step to "y" fails.
    if (ziel.is_object())
        return &ziel[teil.toStdString()];
    bool zahl = false;
    const int index = teil.toInt(&zahl);
    if (ziel.is_array() && zahl && index >= 0 && std::size_t(index) < ziel.size())
        return &ziel[std::size_t(index)];
    return nullptr;
}

} // namespace

DokumentBearbeitung::DokumentBearbeitung(QString id, QObject *parent) : QObject(parent), m_id(std::move(id))
{
    // `geaendert` starts the timer anew with each change, so a run of inputs leads to one write
    // after the last of them. With an unstretched interval, changes at 0 and 1000 ms are written
    // at 2500 ms.
    m_zeitgeber.setSingleShot(true);
    m_zeitgeber.setInterval(Installation::gedehnt(aenderungsWartezeit));
    connect(&m_zeitgeber, &QTimer::timeout, this, [this] { zeitgesteuertSpeichern(); });
    m_diktat = new DiktatAuswertung([this](QString text) { return diktatAuswerten(std::move(text)); }, this);
    // Closing the window saves what is pending, as leaving the screen does.
    Navigation::instanz().vorDemSchliessen(this, [self = QPointer(this)]() -> QCoro::Task<bool> {
        // A document that is already gone has nothing left to save and answers true. Otherwise the
        // answer is whether the save worked, and `sofortSpeichern` has then already reported a
        // failure.
        if (!self)
            co_return true;
        const bool gespeichert = co_await self->sofortSpeichern();
        co_return gespeichert;
    });
}

DokumentBearbeitung::~DokumentBearbeitung()
{
    // A reading or dictation still under way holds its own reference to the client, so the object
    // outlives this call until they let go of it.
    if (m_client)
        m_client->dispose();
}

std::shared_ptr<ClaudeNameplateExtractor> DokumentBearbeitung::client()
{
    // Created at the first reading or dictation and shared from then on, so a document that needs
    // neither never has a client.
    if (!m_client)
        m_client = std::make_shared<ClaudeNameplateExtractor>();
    return m_client;
}

QStringList DokumentBearbeitung::zuPruefen() const
{
    return inhalt().notizen();
}

QVariantList DokumentBearbeitung::anlagen() const
{
    QVariantList liste;
    for (const AnlageDokument &a : inhalt().anlagenListe()) {
        liste << QVariantMap{{QStringLiteral("id"), a.id},
                             {QStringLiteral("art"), anlage_art::label(a.art)},
                             {QStringLiteral("beschriftung"), a.beschriftung},
                             {QStringLiteral("datei"), Datenordner::aufloesen(a.pfad)}};
    }
    return liste;
}

QVariantList DokumentBearbeitung::zusatz() const
{
    QVariantList liste;
    for (const auto &[label, wert] : stammdaten())
        liste << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("wert"), wert}};
    return liste;
}

QCoro::Task<void> DokumentBearbeitung::starten()
{
    QPointer<DokumentBearbeitung> self(this);
    // The waiting photos come first, so that they are in place when the document is announced as
    // loaded. The history and the suggestion lists follow later and one after the other, both from
    // the same listing.
    co_await fotosNeuLaden();
    if (!self)
        co_return;
    m_geladen = true;
    Q_EMIT geladenChanged();
    // One listing for the door's history and the suggestion lists; the screen waits for neither.
    vorschlaege::Liste eintraege;
    try {
        // If this throws, `eintraege` stays null. `fruehereLaden` turns that into an empty
        // history, so the steps below run in either case.
        eintraege = std::make_shared<const std::vector<DokumentEintrag>>(co_await DokumentListe::eintraege());
    } catch (const std::exception &) {
        // Without the listing the screen shows no history and no suggestions.
    }
    if (!self)
        co_return; // the screen closed while the listing was read
    co_await fruehereLaden(eintraege);
    if (!self)
        co_return;
    co_await vorschlaegeLaden(std::move(eintraege));
}

QString DokumentBearbeitung::fruehereText() const
{
    return m_fruehere.isEmpty() ? QString() : QStringLiteral("Frühere Prüfungen dieses Tors: %1").arg(m_fruehere.size());
}

// From the listing, as the home screen has it: the door of this document as it was last stored.
QCoro::Task<void> DokumentBearbeitung::fruehereLaden(vorschlaege::Liste eintraege)
{
    QPointer<DokumentBearbeitung> self(this);
    // The search runs on a worker thread, so it takes the listing and the id with it and does not
    // reach into this object, which may be gone by then. The shared listing is const and can be
    // read there while others hold it too.
    auto suchen = [eintraege = std::move(eintraege), id = m_id] {
        QVariantList zeilen;
        if (!eintraege)
            return zeilen;
        for (const DokumentEintrag *e : FaelligeTore::fruehere(*eintraege, id)) {
            const QString wann = e->zuletztGeprueft
                ? QStringLiteral("geprüft am %1").arg(e->zuletztGeprueft->toString(QStringLiteral("dd.MM.yyyy")))
                : QStringLiteral("ohne Prüfdatum");
            zeilen << QVariantMap{{QStringLiteral("id"), e->id},
                                  {QStringLiteral("titel"), kachelTitel(*e)},
                                  {QStringLiteral("zeile"), QStringLiteral("%1, %2").arg(formular::kurzname(e->formular), wann)}};
        }
        return zeilen;
    };
    QVariantList zeilen = co_await aufWorker(std::move(suchen));
    if (!self)
        co_return;
    m_fruehere = std::move(zeilen);
    // Set even when nothing was found, so that an empty history can be told apart from one that is
    // still being searched.
    m_fruehereBekannt = true;
    Q_EMIT fruehereChanged();
}

void DokumentBearbeitung::frueheresOeffnen(const QString &id)
{
    DokumentOeffnen::einmalOeffnen(this, m_oeffnetFrueheres, id, [] {});
}

void DokumentBearbeitung::felderAktualisieren()
{
    QVariantHash werte;
    flach(inhalt().alsJson(), QString(), werte);
    // Only entries that differ are written, so a change to one field leaves the others in the map
    // untouched.
    for (auto it = werte.cbegin(); it != werte.cend(); ++it) {
        if (m_felder.value(it.key()) != it.value())
            m_felder.insert(it.key(), it.value());
    }
}

void DokumentBearbeitung::setzen(const QString &pfad, const QVariant &wert)
{
    // The value goes into a copy of the whole document as JSON, and the document takes that copy
    // over in one go. A path is followed part by part: "a.2.b" leads to the key "a", there to the
    // third element, and in it to the key "b". If a part leads nowhere, only the copy is dropped
    // and the document stays as it was.
    Json json = inhalt().alsJson();
    Json *ziel = &json;
    for (const QString &teil : pfad.split(u'.')) {
        ziel = schritt(*ziel, teil);
        if (!ziel) {
            Navigation::instanz().melden(QStringLiteral("Das Feld „%1“ gibt es in diesem Dokument nicht.").arg(pfad));
            return;
        }
    }
    *ziel = alsJsonWert(wert);
    try {
        inhalt().uebernehmenJson(json);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Eingabe passt nicht in das Feld „%1“: %2").arg(pfad, fehlerText(e)));
        // The input was refused, so entries that differ from the document are set back to what it
        // holds. Nothing is stamped and no save is started.
        felderAktualisieren();
        return;
    }
    geaendert();
}

void DokumentBearbeitung::tagSetzen(const QString &pfad, const QString &isoDatum)
{
    const QDate tag = QDate::fromString(isoDatum, Qt::ISODate);
    // An empty text or a day that does not exist, such as 2023-02-30, is dropped without a message
    // and the field keeps its value.
    if (tag.isValid())
        setzen(pfad, Zeitpunkt(tag, 0).toIso());
}

void DokumentBearbeitung::kontrolliert()
{
    // The notes are what `zuPruefen` hands out, so clearing them marks the open points as checked.
    // As an ordinary change this is stamped and saved too.
    inhalt().notizen().clear();
    geaendert();
}

void DokumentBearbeitung::geaendert()
{
    // The stamp comes before the refresh, so that fields and listeners see the document in the
    // state that will be written.
    inhalt().stempeln();
    felderAktualisieren();
    Q_EMIT dokumentGeaendert();
    m_zeitgeber.start();
}

QCoro::Task<void> DokumentBearbeitung::zeitgesteuertSpeichern()
{
    QPointer<DokumentBearbeitung> self(this);
    // The timer starts this and nobody waits for the result, so a failure has to be caught and
    // reported here or it would go unnoticed. The reason is fetched before anything else can
    // replace the current exception.
    try {
        co_await inhalt().schreiben();
    } catch (...) {
        const QString grund = fehlerText(std::current_exception());
        if (self)
            Navigation::instanz().melden(QStringLiteral("Speichern fehlgeschlagen: %1").arg(grund));
    }
}

QCoro::Task<bool> DokumentBearbeitung::sofortSpeichern()
{
    QPointer<DokumentBearbeitung> self(this);
    // This write covers the pending change as well, so the timer must not trigger a second one.
    // After a failure it stays stopped, and the next attempt comes with the next change or the
    // next call.
    m_zeitgeber.stop();
    try {
        co_await inhalt().schreiben();
    } catch (...) {
        const QString grund = fehlerText(std::current_exception());
        Navigation::instanz().melden(QStringLiteral("Speichern fehlgeschlagen: %1").arg(grund));
        // The failure has been reported by now, so callers only have to stop and need no message
        // of their own.
        co_return false;
    }
    co_return true;
}

void DokumentBearbeitung::speichernAktion()
{
    speichernUndMelden();
}

QCoro::Task<void> DokumentBearbeitung::speichernUndMelden()
{
    const bool gespeichert = co_await sofortSpeichern();
    if (gespeichert)
        Navigation::instanz().melden(QStringLiteral("Gespeichert."));
}

void DokumentBearbeitung::zurueck()
{
    // The reading writes into this document when it returns: the screen stays until then, and
    // says so, so that a dead back key does not look like a fault.
    if (beschaeftigt()) {
        Navigation::instanz().melden(
            QStringLiteral("Das Typenschild wird gerade gelesen … Zurück geht es, sobald das Lesen fertig ist."));
        return;
    }
    speichernUndSchliessen();
}

QCoro::Task<void> DokumentBearbeitung::speichernUndSchliessen()
{
    QPointer<DokumentBearbeitung> self(this);
    const bool gespeichert = co_await sofortSpeichern();
    // After a failed save the screen stays open, so the input that exists only in memory is not
    // lost.
    if (gespeichert && self)
        Q_EMIT self->schliessen();
}

void DokumentBearbeitung::setzeBeschaeftigt(const QString &text)
{
    // Callers pass an empty text once the work is over. A repeated text sends no signal.
    if (m_beschaeftigtText == text)
        return;
    m_beschaeftigtText = text;
    Q_EMIT beschaeftigtChanged();
}

QCoro::Task<void> DokumentBearbeitung::fotosNeuLaden()
{
    QPointer<DokumentBearbeitung> self(this);
    QStringList fotos;
    try {
        FotoRepository fotoAblage;
        fotos = co_await fotoAblage.offene(m_id);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die wartenden Fotos lassen sich nicht lesen: %1").arg(fehlerText(e)));
    }
    // After a failed read the list counts as empty. The signal goes out only when the list differs
    // from the one known so far.
    if (!self || fotos == m_offeneFotos)
        co_return;
    m_offeneFotos = fotos;
    Q_EMIT offeneFotosChanged();
}

void DokumentBearbeitung::typenschildErfassen()
{
    if (beschaeftigt())
        return;
    // The lambda object is gone at the end of this statement, while its coroutine still waits for
    // the picture choice. Parameters are kept in the coroutine frame, captures are not, so the
    // pointer must be passed as a parameter. The same holds for the other coroutines started this
    // way.
    [](QPointer<DokumentBearbeitung> self) -> QCoro::Task<void> {
        const QStringList pfade = co_await Navigation::instanz().bilderWaehlen(false);
        if (self && !pfade.isEmpty())
            co_await self->erfassen(pfade);
    }(this);
}

void DokumentBearbeitung::bilderLesen(const QStringList &pfade)
{
    if (!beschaeftigt() && !pfade.isEmpty())
        erfassen(pfade);
}

// Every picked or dropped picture is stored as waiting first, so nothing is lost without a
// network; the first is evaluated at once, the others wait in the strip.
QCoro::Task<void> DokumentBearbeitung::erfassen(QStringList pfade)
{
    QPointer<DokumentBearbeitung> self(this);
    QString erster;
    QByteArray ersteBytes;
    for (const QString &pfad : pfade) {
        // Each picture has its own try block, so one that fails does not hold up the rest. With
        // three pictures of which the second is unreadable, the first is stored and evaluated, the
        // second is reported, and the third is stored and waits.
        try {
            auto lesen = [pfad] { return leseDatei(pfad); };
            QByteArray bytes = co_await aufWorker(std::move(lesen));
            if (!self)
                co_return;
            if (!istBild(bytes)) {
                Navigation::instanz().melden(bildFehler);
                continue;
            }
            FotoRepository fotoAblage;
            const QString abgelegt = co_await fotoAblage.ablegen(m_id, bytes);
            // Only local values are touched between the storing and the next test of `self`,
            // because the screen may have closed during the storing. What is remembered is the
            // path in the store, which `auswerten` needs later to mark the photo as done.
            if (erster.isEmpty()) {
                erster = abgelegt;
                ersteBytes = std::move(bytes);
            }
        } catch (const std::exception &e) {
            Navigation::instanz().melden(QStringLiteral("Das Foto ließ sich nicht speichern: %1").arg(fehlerText(e)));
        }
        if (!self)
            co_return;
    }
    // The strip is brought up to date before the evaluation starts, so the new pictures are listed
    // there even if the reading fails.
    co_await fotosNeuLaden();
    if (self && !erster.isEmpty())
        co_await auswerten(erster, ersteBytes);
}

void DokumentBearbeitung::fotoAuswerten(const QString &pfad)
{
    if (beschaeftigt())
        return;
    [](QPointer<DokumentBearbeitung> self, QString pfad) -> QCoro::Task<void> {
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

QCoro::Task<void> DokumentBearbeitung::auswerten(QString pfad, QByteArray bytes)
{
    // Asked again although the callers have already done so: they read or stored files in between,
    // and another reading may have begun in that time.
    if (beschaeftigt())
        co_return;
    QPointer<DokumentBearbeitung> self(this);
    Navigation &nav = Navigation::instanz();
    setzeBeschaeftigt(QStringLiteral("Foto wird aufbereitet …"));

    std::optional<PreparedImage> bild;
    try {
        bild = co_await ImagePrep::aufbereiten(bytes);
    } catch (const std::exception &) {
        if (self)
            setzeBeschaeftigt({});
        nav.melden(bildFehler);
        co_return;
    }
    if (!self)
        co_return;
    if (bild->qualityHint()) {
        // The busy state is lifted while the question is open, so the way back is not blocked by
        // it. It is set again below once the technician wants the reading.
        setzeBeschaeftigt({});
        const QStringList knoepfe{QStringLiteral("Später / neu aufnehmen"), QStringLiteral("Trotzdem auswerten")};
        const int antwort = co_await nav.fragen(QStringLiteral("Foto prüfen"), *bild->qualityHint(), knoepfe, false,
                                                QStringLiteral("photo_camera"));
        // Answer 1 is the second button, „Trotzdem auswerten“. With another answer the flow ends
        // and the photo stays among the waiting ones.
        if (!self || antwort != 1)
            co_return;
    }

    setzeBeschaeftigt(QStringLiteral("Typenschild wird ausgewertet …"));
    std::optional<NameplateExtraction> ergebnis;
    QString fehler;
    try {
        // The reading holds the client, so a screen closed meanwhile cannot pull it away.
        const std::shared_ptr<ClaudeNameplateExtractor> klient = client();
        BildDaten daten{bild->mediaType(), QString::fromLatin1(bild->base64())};
        const QString modell = Einstellungen::aktuell().modell;
        const NameplateExtraction gelesen = co_await klient->extract(std::move(daten), modell);
        ergebnis = Plausibility::pruefe(gelesen);
    } catch (const ExtractionException &e) {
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

    const QString dateiname = QFileInfo(pfad).fileName();
    // Owned here and replaced at the next reading: the review screen may still be sliding out
    // when this flow goes on.
    delete m_pruefung;
    auto *pruefung = new PruefungModel(*ergebnis, bytes, dateiname, this);
    m_pruefung = pruefung;
    const QVariantMap eigenschaften{{QStringLiteral("pruefung"), QVariant::fromValue(pruefung)}};
    const QVariant antwort = co_await nav.zeigen(bildschirme::pruefung, eigenschaften);
    // A review left without an answer gives an invalid value, which converts to false and counts
    // as not confirmed. Nothing has been taken over by then and the photo still waits, so it can
    // be evaluated again.
    if (!self || !antwort.toBool() || !m_pruefung)
        co_return;
    // Read from the model only after the answer, so that what the review left there counts and not
    // the values first read from the picture.
    const NameplateExtraction bestaetigt = m_pruefung->ergebnis();

    const UebernahmeErgebnis uebernahme = uebernehmen(bestaetigt);
    geaendert();
    // The values are already in the document, so a failure here is only reported and the save
    // below still takes place. The photo is marked as done only after a confirmed reading.
    try {
        FotoRepository fotoAblage;
        co_await fotoAblage.erledigt(m_id, pfad);
    } catch (const std::exception &e) {
        nav.melden(QStringLiteral("Das Foto ließ sich nicht als ausgewertet ablegen: %1").arg(fehlerText(e)));
    }
    if (!self)
        co_return;
    co_await fotosNeuLaden();
    if (!self)
        co_return;
    const bool gespeichert = co_await sofortSpeichern();
    // What was taken over is announced only once it is stored; otherwise the message about the
    // failed save stands alone.
    if (gespeichert && self)
        co_await uebernahmeMelden(uebernahme);
}

void DokumentBearbeitung::fotoVerwerfen(const QString &pfad)
{
    [](QPointer<DokumentBearbeitung> self, QString pfad) -> QCoro::Task<void> {
        try {
            FotoRepository fotoAblage;
            co_await fotoAblage.verwerfen(pfad);
        } catch (const std::exception &e) {
            Navigation::instanz().melden(QStringLiteral("Das Foto ließ sich nicht löschen: %1").arg(fehlerText(e)));
        }
        // Reloaded after a failure too, so the strip shows what is really stored.
        if (self)
            co_await self->fotosNeuLaden();
    }(this, pfad);
}

void DokumentBearbeitung::skizze()
{
    anlageHinzufuegen(QString());
}

void DokumentBearbeitung::bildMarkieren(const QString &pfad)
{
    // A given picture is drawn on at once. An empty path asks for one first, and of several chosen
    // pictures only the first is used.
    if (!pfad.isEmpty()) {
        anlageHinzufuegen(pfad);
        return;
    }
    [](QPointer<DokumentBearbeitung> self) -> QCoro::Task<void> {
        const QStringList pfade = co_await Navigation::instanz().bilderWaehlen(false);
        if (self && !pfade.isEmpty())
            co_await self->anlageHinzufuegen(pfade.constFirst());
    }(this);
}

QCoro::Task<void> DokumentBearbeitung::anlageHinzufuegen(QString hintergrundPfad)
{
    QPointer<DokumentBearbeitung> self(this);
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
        if (!istBild(foto)) {
            nav.melden(bildFehler);
            co_return;
        }
        eigenschaften.insert(QStringLiteral("foto"), foto);
    }
    const QVariant png = co_await nav.zeigen(bildschirme::zeichnen, eigenschaften);
    // Only a filled byte array counts as a drawing. Leaving the drawing screen without one gives
    // some other value, and no attachment is created.
    if (!self || png.typeId() != QMetaType::QByteArray || png.toByteArray().isEmpty())
        co_return;

    AnlageDokument anlage;
    // The id is needed before the storing, because the picture is filed under it and the entry
    // carries the same one. The entry joins the document only when the file exists, so a failed
    // storing leaves no attachment without a picture.
    anlage.id = neueId();
    anlage.art = hintergrundPfad.isEmpty() ? AnlageArt::skizze : AnlageArt::foto;
    try {
        FotoRepository fotoAblage;
        anlage.pfad = co_await fotoAblage.anlageSpeichern(m_id, anlage.id, png.toByteArray());
    } catch (const std::exception &e) {
        nav.melden(QStringLiteral("Die Zeichnung ließ sich nicht speichern: %1").arg(fehlerText(e)));
        co_return;
    }
    if (!self)
        co_return;
    inhalt().anlagenListe().push_back(anlage);
    geaendert();
    co_await beschriftungErfragen(anlage.id);
}

void DokumentBearbeitung::beschriftungUebernehmen(const QString &anlageId, const QString &text)
{
    const QString beschriftung = text.trimmed();
    for (AnlageDokument &a : inhalt().anlagenListe()) {
        // A caption that is the same after trimming changes nothing: "Tor " on an attachment
        // already called "Tor" causes neither a stamp nor a save.
        if (a.id == anlageId && a.beschriftung != beschriftung) {
            a.beschriftung = beschriftung;
            geaendert();
        }
    }
}

void DokumentBearbeitung::anlageEntfernen(const QString &id)
{
    anlageLoeschen(id);
}

QCoro::Task<void> DokumentBearbeitung::anlageLoeschen(QString id)
{
    QPointer<DokumentBearbeitung> self(this);
    const auto &liste = inhalt().anlagenListe();
    const auto it = std::find_if(liste.begin(), liste.end(), [&](const AnlageDokument &a) { return a.id == id; });
    if (it == liste.end())
        co_return;
    // The path is copied because the list may change while the file is being deleted, which would
    // leave `it` pointing nowhere. For the same reason the entry is looked up again by its id
    // afterwards.
    const QString pfad = it->pfad;
    try {
        FotoRepository fotoAblage;
        co_await fotoAblage.anlageLoeschen(m_id, pfad);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Anlage ließ sich nicht löschen: %1").arg(fehlerText(e)));
        co_return;
    }
    if (!self)
        co_return;
    // The entry goes only after its file. If the deletion fails, the attachment stays in the
    // document and can be removed again later.
    std::erase_if(inhalt().anlagenListe(), [&](const AnlageDokument &a) { return a.id == id; });
    geaendert();
}

void DokumentBearbeitung::pdfAnsehen()
{
    vorschauOeffnen();
}

QCoro::Task<void> DokumentBearbeitung::vorschauOeffnen()
{
    QPointer<DokumentBearbeitung> self(this);
    // The preview opens only on a stored document, so it cannot show a state older than the one on
    // the screen.
    const bool gespeichert = co_await sofortSpeichern();
    if (!gespeichert || !self)
        co_return;
    const QString bildschirm = vorschauBildschirm();
    const QVariantMap eigenschaften = vorschauEigenschaften();
    co_await Navigation::instanz().zeigen(bildschirm, eigenschaften);
    // Whatever the preview did (stored signatures, field positions), the screen shows the
    // document as it is now.
    if (self)
        Q_EMIT self->dokumentGeaendert();
}

QCoro::Task<bool> DokumentBearbeitung::diktatAuswerten(QString text)
{
    QPointer<DokumentBearbeitung> self(this);
    DiktatAblauf ablauf = diktatAblaufFuer(this, client());
    DiktatZiel ziel = diktatZiel();
    const bool angewendet = co_await diktatAuswertenUndUebernehmen(std::move(ablauf), text, std::move(ziel));
    // The suggestions were written through `ziel`, so stamping, refreshing and saving still have
    // to follow here, and only if something was applied and the document is still there. The
    // result goes back to the dictation card either way.
    if (self && angewendet)
        geaendert();
    co_return angewendet;
}

} // namespace ostrel
