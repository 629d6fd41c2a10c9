/*
 * Turns one door photo of a series run into one saved document. The photo is first read and
 * prepared on a background thread, then anlegen stores it, builds the form's document from the
 * shared template and passes both to einlesen. That saves the document, sends the picture, adopts
 * the values read and saves again. A photo file that cannot be read ends anlegen with an
 * exception, while a failed preparation or reading becomes a note in the saved document and an
 * error in the TorErgebnis. The naming and template functions touch no storage.
 */
#include "serie_tor.h"

#include "util/anzahl_text.h"

#include "ai/claude_client.h"
#include "data/einstellungen_repository.h"
#include "data/foto_repository.h"
#include "data/protokoll_repository.h"
#include "data/pruefbuch_repository.h"
#include "domain/diktat_ziel.h"
#include "domain/uebernahme.h"
#include "util/atomare_datei.h"
#include "util/dokument_id.h"
#include "util/fehler_text.h"
#include "util/zeitpunkt.h"
#include "validation/plausibility.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <variant>

namespace ostrel {

QString TorErgebnis::id() const
{
    return std::visit([](const auto &d) { return d.id; }, dokument);
}

Formular TorErgebnis::formular() const
{
    return std::holds_alternative<Pruefprotokoll>(dokument) ? Formular::protokoll : Formular::pruefbuch;
}

// Hands out a reference into the document held here, so it must not outlive this result or a
// change of the form it holds. The lambda's explicit return type matters: without it the list
// would be returned by value and the reference would dangle.
const QStringList &TorErgebnis::zuPruefen() const
{
    return std::visit([](const auto &d) -> const QStringList & { return d.zuPruefen; }, dokument);
}

bool TorErgebnis::nichtAusgewertet() const
{
    const QStringList &notizen = zuPruefen();
    // An error alone is not enough, because it stays set when the nameplate is read later. The
    // door counts as unread while a photo still waits or one of the notes says so; otherwise
    // zeile() words it as read afterwards.
    return fehler && (wartendeFotos > 0 || std::any_of(notizen.begin(), notizen.end(), Uebernahme::istNichtAusgewertet));
}

QString TorErgebnis::zeile() const
{
    // A true answer implies that the error is set, so it can be dereferenced here.
    if (nichtAusgewertet())
        return QStringLiteral("Typenschild nicht ausgewertet: %1").arg(*fehler);
    // Read later from the document's screen: how many values that reading brought is its own.
    QString text = fehler ? QStringLiteral("Typenschild nachträglich ausgewertet")
                          : mitAnzahl(uebernommen, QStringLiteral("%1 Wert vom Typenschild übernommen"),
                                      QStringLiteral("%1 Werte vom Typenschild übernommen"));
    if (const qsizetype notizen = zuPruefen().size(); notizen > 0)
        text += QStringLiteral(", %1 zum Kontrollieren").arg(notizen);
    return text;
}

namespace SerieTor {

namespace {

// Every save is a change of the door's document.
QCoro::Task<void> speichern(Pruefprotokoll &protokoll)
{
    // The time is set on the caller's object, so the result handed back later carries the same
    // time as the stored document. The document comes in by reference and must live until the task
    // is done; einlesen awaits it at once.
    protokoll.geaendertAm = Zeitpunkt::jetzt();
    const Pruefprotokoll stand = protokoll;
    ProtokollRepository ablage;
    co_await ablage.speichern(stand);
}

QCoro::Task<void> speichern(Pruefbuch &pruefbuch)
{
    pruefbuch.geaendertAm = Zeitpunkt::jetzt();
    const Pruefbuch stand = pruefbuch;
    PruefbuchRepository ablage;
    co_await ablage.speichern(stand);
}

QString bezeichnung(const Pruefprotokoll &protokoll)
{
    return protokoll.bezeichnung();
}
QString bezeichnung(const Pruefbuch &pruefbuch)
{
    return pruefbuch.anlage.bezeichnung;
}

// One body serves both forms; the overloads of speichern and bezeichnung pick the right handling.
// The parameters are taken by value because they must survive each suspension of the coroutine.
// Unless bildfehler is set, foto.bild must hold a picture.
template <typename Dokument>
QCoro::Task<TorErgebnis> einlesen(Dokument dokument, QString fotoPfad, SerienFoto foto,
                                  std::shared_ptr<ClaudeNameplateExtractor> klient, std::function<void()> gesendet)
{
    // Saved before anything is sent: an interrupted reading still leaves the door's document.
    co_await speichern(dokument);

    // Carries a failure out of the try block as text: a catch handler may not contain co_await, so
    // the save that belongs to a failure has to happen further down.
    QString fehler;
    int uebernommen = 0;
    std::chrono::milliseconds lesedauer{0};
    try {
        if (foto.bildfehler) {
            // Nothing goes out for a picture that could not be prepared, yet the caller is told
            // that this step is over. The error then takes the same path as a failed reading.
            gesendet();
            std::rethrow_exception(foto.bildfehler);
        }
        const PreparedImage &bild = *foto.bild;
        BildDaten daten{bild.mediaType(), QString::fromLatin1(bild.base64())};
        const QString modell = Einstellungen::aktuell().modell;
        // A QCoro task starts running when it is called, so the request is already begun when
        // gesendet reports it, and the answer is awaited after that. Awaiting in the same
        // statement would delay the report until the reading is finished.
        QCoro::Task<NameplateExtraction> lesen = klient->extract(std::move(daten), modell);
        gesendet();
        const NameplateExtraction gelesen = co_await std::move(lesen);
        lesedauer = gelesen.dauer;
        const NameplateExtraction geprueft = Plausibility::pruefe(gelesen);
        // There is no review screen in a run; the notes say what to check.
        const UebernahmeErgebnis ergebnis = Uebernahme::ohneDurchsicht(geprueft, dokument);
        if (bild.qualityHint())
            dokument.zuPruefen.append(QStringLiteral("Foto: %1 Werte besonders genau prüfen.").arg(*bild.qualityHint()));
        dokument.zuPruefen.append(Uebernahme::zuPruefen(geprueft, ergebnis));
        // Also inside the try block: if this save fails, the door is reported with an error
        // instead of as read.
        co_await speichern(dokument);
        uebernommen = int(ergebnis.uebernommen.size());
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }

    if (fehler.isEmpty()) {
        // The values are saved before the photo counts as evaluated: a photo that fails to move
        // only waits to be read again, which changes nothing that is filled.
        try {
            FotoRepository fotos;
            co_await fotos.erledigt(dokument.id, fotoPfad);
        } catch (const std::exception &) {}
        // Braces evaluate their entries from left to right, so the name is read before the
        // document is moved away. Parentheses would not guarantee that order.
        TorErgebnis gelungen{bezeichnung(dokument), std::move(dokument), uebernommen, std::nullopt, lesedauer};
        co_return gelungen;
    }

    // The failure is noted in the document as well as in the result, so it is still there when the
    // document is opened later. An exception from this second save is not caught here and reaches
    // the caller of anlegen.
    dokument.zuPruefen.append(Uebernahme::nichtAusgewertet(fehler, dokument));
    co_await speichern(dokument);
    TorErgebnis ohneWerte{bezeichnung(dokument), std::move(dokument), 0, fehler};
    // The photo was not marked as done on this path, so it still waits; together with the error
    // this makes nichtAusgewertet() true.
    ohneWerte.wartendeFotos = 1;
    co_return ohneWerte;
}

} // namespace

QString praefix(const QString &eingabe)
{
    const QString p = eingabe.trimmed();
    return p.isEmpty() ? QStringLiteral("Tor") : p;
}

QString name(const QString &praefixEingabe, int nummer)
{
    return praefix(praefixEingabe) + u' ' + QString::number(nummer);
}

// Leaves out a prefix that is blank or just "Tor" in any case: "tor" and 7 give "7", while "Halle"
// and 7 give "Halle 7". name() differs here, giving "Tor 7" for a blank prefix.
QString torNr(const QString &praefixEingabe, int nummer)
{
    const QString p = praefixEingabe.trimmed();
    if (p.isEmpty() || p.compare(QLatin1String("tor"), Qt::CaseInsensitive) == 0)
        return QString::number(nummer);
    return p + u' ' + QString::number(nummer);
}

int startNummer(const QString &eingabe)
{
    bool zahl = false;
    const int n = eingabe.trimmed().toInt(&zahl);
    // Text that is not wholly a number, or does not fit an int, falls back to 1: " 12 " gives 12,
    // "12a" and "" give 1. Zero and negative numbers pass as typed.
    return zahl ? n : 1;
}

// Not unique: two groups of the same operator on the same day share this name, so documents are
// given the group's id as well.
QString gruppenName(const QString &betreiber, QDate tag)
{
    return betreiber.trimmed() + u' ' + tag.toString(QStringLiteral("dd.MM.yyyy"));
}

Pruefprotokoll protokollAusVorlage(const Pruefprotokoll &vorlage, const QString &id, const QString &praefixEingabe, int nummer,
                                   const SerienGruppe &gruppe)
{
    Pruefprotokoll protokoll = vorlage.kopie(id);
    // Set after the copy, so that the door's own number and group replace whatever the template
    // held.
    protokoll.torNr = torNr(praefixEingabe, nummer);
    protokoll.gruppeId = gruppe.id;
    protokoll.gruppeName = gruppe.name;
    return protokoll;
}

// Starts from an empty Pruefbuch and takes over chosen fields one by one, so a new template field
// reaches it only with a line added here. The ticked check points and the force measurement are
// not carried over.
Pruefbuch pruefbuchAusVorlage(const Pruefprotokoll &vorlage, const QString &id, const QString &praefixEingabe, int nummer,
                              const SerienGruppe &gruppe)
{
    Pruefbuch buch;
    buch.id = id;
    buch.betreiber = vorlage.betreiberName.trimmed();
    buch.betriebsort = vorlage.betriebsort();
    buch.gruppeId = gruppe.id;
    buch.gruppeName = gruppe.name;

    Anlagendaten &anlage = buch.anlage;
    anlage.bezeichnung = name(praefixEingabe, nummer);
    // The bare number, without the prefix: "Halle" and 7 give the name "Halle 7" but "7" here.
    anlage.torNrProtokoll = QString::number(nummer);
    anlage.hersteller = vorlage.hersteller;
    anlage.typ = vorlage.typ;
    anlage.beschlagsart = vorlage.beschlag;
    anlage.fluegel.breite = vorlage.breite;
    anlage.fluegel.hoehe = vorlage.hoehe;
    anlage.fluegel.gewichtKg = vorlage.fluegelgewichtKg;
    anlage.antrieb.hersteller = vorlage.antriebHersteller;
    anlage.antrieb.typ = vorlage.antriebTyp;
    anlage.antrieb.netzanschlussV = vorlage.netzanschlussV;
    anlage.antrieb.steuerspannungV = vorlage.steuerspannungV;
    anlage.antrieb.leistungKw = vorlage.leistungKw;
    // A label the new document already lists gets the template's value in place; other labels are
    // appended. A label therefore never gains a second row.
    for (const auto &[label, wert] : vorlage.stammdatenZusatz) {
        const auto da = std::find_if(anlage.stammdatenZusatz.begin(), anlage.stammdatenZusatz.end(),
                                     [&](const auto &eintrag) { return eintrag.first == label; });
        if (da != anlage.stammdatenZusatz.end())
            da->second = wert;
        else
            anlage.stammdatenZusatz.emplace_back(label, wert);
    }

    // The defects found become the measures of the one inspection entry, a line each; what the
    // printed block has no line for joins its last line.
    Pruefnachweis nachweis;
    nachweis.datum = vorlage.datum;
    nachweis.pruefer = vorlage.pruefer;
    nachweis.firmenbezeichnung = vorlage.firma;
    QStringList maengel;
    // Blank lines are dropped, so "Kette lose", an empty line and "Griff fehlt" give two measures.
    for (const QString &teil : vorlage.festgestellteMaengel.split(u'\n')) {
        if (const QString massnahme = teil.trimmed(); !massnahme.isEmpty())
            maengel << massnahme;
    }
    inZeilenVerteilen(maengel, nachweis.massnahmen);
    // Added even when no defects were found, as the entry also carries the date, inspector and
    // company.
    buch.pruefnachweise.push_back(std::move(nachweis));
    return buch;
}

QString diktatZusammenfassung(const Pruefprotokoll &vorlage)
{
    int abgehakt = 0;
    for (const HakenMap *punkte : {&vorlage.funktion, &vorlage.sicherheit}) {
        // Entries that are present but false do not count.
        for (const auto &[schluessel, erledigt] : *punkte)
            abgehakt += erledigt ? 1 : 0;
    }
    QStringList teile;
    if (abgehakt > 0)
        teile << mitAnzahl(abgehakt, QStringLiteral("%1 Prüfpunkt abgehakt"), QStringLiteral("%1 Prüfpunkte abgehakt"));
    if (!vorlage.kraftMessungN.trimmed().isEmpty())
        teile << QStringLiteral("Kraftmessung %1 N").arg(vorlage.kraftMessungN.trimmed());
    if (!vorlage.festgestellteMaengel.trimmed().isEmpty())
        teile << QStringLiteral("Mängel eingetragen");
    if (!vorlage.stammdatenZusatz.empty())
        teile << mitAnzahl(qsizetype(vorlage.stammdatenZusatz.size()), QStringLiteral("%1 Zusatzangabe"),
                           QStringLiteral("%1 Zusatzangaben"));
    // An empty text means that there is nothing to report, so no sentence with an empty list
    // appears.
    if (teile.isEmpty())
        return {};
    return QStringLiteral("Aus dem Diktat: %1.").arg(teile.join(QStringLiteral(", ")));
}

QFuture<SerienFoto> vorbereiten(QString pfad)
{
    // A thread of its own that yields to everything else: the photos are prepared while the
    // service reads the door before, and neither the window nor the request in flight should wait
    // for them.
    static QThreadPool *const hintergrund = [] {
        static QThreadPool pool;
        // One thread means the photos are prepared one after another, in the order they were asked
        // for.
        pool.setMaxThreadCount(1);
        pool.setThreadPriority(QThread::IdlePriority);
        return &pool;
    }();
    return QtConcurrent::run(hintergrund, [pfad] {
        SerienFoto foto;
        try {
            foto.bytes = leseDatei(pfad);
        } catch (...) {
            // Errors travel inside the SerienFoto, in separate fields, because anlegen treats them
            // differently: without bytes there is nothing to keep and the door is given up, while
            // a picture that cannot be prepared is still stored with its document.
            foto.lesefehler = std::current_exception();
            return foto;
        }
        try {
            foto.bild = ImagePrep::aufbereitenBlockierend(foto.bytes);
        } catch (...) {
            foto.bildfehler = std::current_exception();
        }
        return foto;
    });
}

QCoro::Task<TorErgebnis> anlegen(Auftrag auftrag, SerienFoto foto, std::shared_ptr<ClaudeNameplateExtractor> klient,
                                 std::function<void()> gesendet)
{
    // The position is appended so that doors created in quick succession differ even if neueId()
    // were to repeat itself.
    const QString id = neueId() + QString::number(auftrag.position);
    // Thrown before anything is stored, so an unreadable file leaves neither a photo nor a
    // document behind.
    if (foto.lesefehler)
        std::rethrow_exception(foto.lesefehler);

    // The photo is kept before anything else, so that nothing is lost without a network.
    FotoRepository fotos;
    // Photo and document share the id, which is how einlesen can later mark this photo as done for
    // its document.
    const QString fotoPfad = co_await fotos.ablegen(id, foto.bytes);
    // The bytes are on disk; the request needs only the prepared picture.
    foto.bytes.clear();

    if (auftrag.formular == Formular::pruefbuch) {
        Pruefbuch buch = pruefbuchAusVorlage(auftrag.vorlage, id, auftrag.praefixEingabe, auftrag.nummer, auftrag.gruppe);
        co_return co_await einlesen(std::move(buch), fotoPfad, std::move(foto), std::move(klient), std::move(gesendet));
    }
    Pruefprotokoll protokoll = protokollAusVorlage(auftrag.vorlage, id, auftrag.praefixEingabe, auftrag.nummer, auftrag.gruppe);
    co_return co_await einlesen(std::move(protokoll), fotoPfad, std::move(foto), std::move(klient), std::move(gesendet));
}

} // namespace SerieTor

} // namespace ostrel
