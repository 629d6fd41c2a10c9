/*
 * Leads the real window through a fixed list of stations and saves each one as pictures and a text
 * file. Before that, ordnerVorbereiten creates a temporary folder tree and points the environment
 * to it. laufen builds the steps, and durchlaufen plays them in order until one fails; for each,
 * Gang runs the opening action, waits for the drawn window and captures it. Zuege supplies the
 * actions as deferred coroutines that can be combined. The order matters, because the second step
 * stores the documents that later steps open.
 */
#include "rundgang.h"

#include "bedienung.h"
#include "bildschirmfoto.h"
#include "diktat_auswertung.h"
#include "dokument_oeffnen.h"
#include "navigation.h"
#include "pruefbuch_bearbeitung.h"
#include "pruefung_model.h"

#include "domain/diktat_ablauf.h"
#include "domain/diktat_ziel.h"
#include "domain/extraction.h"
#include "domain/pruefprotokoll.h"
#include "domain/uebernahme.h"
#include "data/foto_repository.h"
#include "data/unterschrift_repository.h"
#include "sync/sync_dateien.h"
#include "util/json.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QQuickWindow>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace ostrel::Rundgang {

using namespace std::chrono_literals;

namespace {

// The limit for each single wait, not for the whole tour. The message in station speaks of one
// minute, so the two have to change together.
constexpr auto ladefrist = 60s;
// A long screen is shown in at most this many pictures.
constexpr int hoechstensSeiten = 12;

void fehler(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

QByteArray ressource(const QString &name)
{
    QFile datei(QStringLiteral(":/rundgang/") + name);
    // A resource that cannot be opened gives the same empty array as an empty one.
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

Json ressourceJson(const QString &name)
{
    // Kept in a variable because the parser reads through raw pointers into these bytes.
    const QByteArray bytes = ressource(name);
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

QByteArray alsBild(const QImage &bild, const char *format)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes. 90 is the quality on Qt's scale up to 100; PNG stays
    // lossless regardless, so only the JPEG gives up detail.
    bild.save(&puffer, format, 90);
    return bytes;
}

// A nameplate as a phone photographs it: a riveted metal plate with its printed lines.
QByteArray typenschildFoto()
{
    QImage bild(1600, 1200, QImage::Format_RGB32);
    bild.fill(QColor(0x5b, 0x63, 0x6a));
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    // Centred: 220 + 1160 + 220 = 1600 across and 180 + 840 + 180 = 1200 down. Rivets and text are
    // placed relative to this rectangle and move along with it.
    const QRectF schild(220, 180, 1160, 840);
    maler.setBrush(QColor(0xd9, 0xdc, 0xde));
    maler.setPen(QPen(QColor(0x8a, 0x90, 0x96), 6));
    maler.drawRoundedRect(schild, 24, 24);
    maler.setBrush(QColor(0x9a, 0xa0, 0xa6));
    for (const QPointF ecke : {schild.topLeft() + QPointF(40, 40), schild.topRight() + QPointF(-40, 40),
                               schild.bottomLeft() + QPointF(40, -40), schild.bottomRight() + QPointF(-40, -40)})
        maler.drawEllipse(ecke, 14, 14);
    maler.setPen(QColor(0x20, 0x24, 0x28));
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(78);
    schrift.setBold(true);
    maler.setFont(schrift);
    maler.drawText(QRectF(schild.left() + 90, schild.top() + 80, 1000, 110), QStringLiteral("HÖRMANN"));
    schrift.setPixelSize(46);
    schrift.setBold(false);
    maler.setFont(schrift);
    const QStringList zeilen{QStringLiteral("Typ: SPU F42"), QStringLiteral("Serien-Nr.: 4021 7788 13"),
                             QStringLiteral("Baujahr: 2019"), QStringLiteral("B 5000 mm  H 4250 mm"),
                             QStringLiteral("Torgewicht: 182 kg"), QStringLiteral("Prüfzeichen: TÜV 0123")};
    // The y value is the baseline. The sixth line lands at 180 + 270 + 5 * 92 = 910, which leaves
    // room above the plate's lower edge at 1020.
    for (int i = 0; i < zeilen.size(); ++i)
        maler.drawText(QPointF(schild.left() + 90, schild.top() + 270 + i * 92), zeilen.at(i));
    // The painter must let go of the image before it is encoded.
    maler.end();
    return alsBild(bild, "JPEG");
}

// A signature of a few strokes, or the round company stamp, on a clear background.
QByteArray unterschriftBild(bool stempel)
{
    QImage bild(900, 320, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    if (stempel) {
        maler.setPen(QPen(QColor(0x1f, 0x3f, 0x9f), 10));
        maler.drawEllipse(QPointF(450, 160), 140, 140);
        QFont schrift(QStringLiteral("DejaVu Sans"));
        schrift.setPixelSize(40);
        schrift.setBold(true);
        maler.setFont(schrift);
        maler.drawText(QRectF(310, 110, 280, 100), Qt::AlignCenter, QStringLiteral("OSTREL\nService"));
    } else {
        maler.setPen(QPen(QColor(0x10, 0x20, 0x60), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath zug(QPointF(60, 220));
        zug.cubicTo(120, 40, 180, 300, 250, 160);
        zug.cubicTo(300, 80, 340, 260, 420, 170);
        zug.cubicTo(480, 110, 520, 230, 600, 150);
        zug.cubicTo(660, 100, 720, 210, 840, 120);
        maler.drawPath(zug);
        maler.drawLine(QPointF(80, 260), QPointF(820, 250));
    }
    maler.end();
    // PNG keeps the alpha channel; JPEG has none, so the clear background would be lost.
    return alsBild(bild, "PNG");
}

// The tour's documents, as a technician's device would hold them after a few weeks.
QCoro::Task<void> dokumenteAblegen()
{
    // Runs as part of the second station, after the start screen has been captured without
    // documents.
    const QString datenordner = co_await SyncDateien::basisordner();
    const QDir daten(datenordner);
    for (const QString &ordner : {QStringLiteral("protokolle"), QStringLiteral("pruefungen")}) {
        daten.mkpath(ordner);
        QDirIterator dateien(QStringLiteral(":/rundgang/") + ordner);
        while (dateien.hasNext()) {
            const QString quelle = dateien.next();
            // QFile::copy does not overwrite, so a document already present under that name stays
            // as it is.
            QFile::copy(quelle, daten.filePath(ordner + u'/' + QFileInfo(quelle).fileName()));
            // Copies out of Qt resources come out read-only. The owner needs write access, or the
            // app could not save changes to these documents.
            QFile::setPermissions(daten.filePath(ordner + u'/' + QFileInfo(quelle).fileName()),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    FotoRepository fotos;
    // The pictures are held in locals of the coroutine, so the bytes stay valid while the awaits
    // below are suspended.
    const QByteArray foto = typenschildFoto();
    co_await fotos.ablegen(QStringLiteral("pk3fertig"), foto);
    UnterschriftRepository unterschriften;
    const QByteArray unterschrift = unterschriftBild(false);
    const QByteArray stempel = unterschriftBild(true);
    co_await unterschriften.speichernGezeichnet(UnterschriftRolle::monteur, unterschrift);
    co_await unterschriften.speichernGezeichnet(UnterschriftRolle::stempel, stempel);
}

// The largest area of the screen that scrolls and holds more than it shows.
QQuickItem *hauptFlaeche(QQuickItem *item, QQuickItem *beste = nullptr)
{
    // A hidden item ends its whole branch, so a surface on a covered page is not picked. The best
    // find so far is returned and handed on to the next sibling.
    if (!item || !item->isVisible())
        return beste;
    // The class is matched by name, which also covers derived types such as list views. The 40
    // pixels pass over surfaces that scroll by just a sliver. Area decides between candidates: 800
    // x 600 (480000) beats 300 x 900 (270000), and on a tie the first one found stays.
    if (item->inherits("QQuickFlickable")
        && item->property("contentHeight").toReal() > item->height() + 40
        && (!beste || item->width() * item->height() > beste->width() * beste->height()))
        beste = item;
    for (QQuickItem *kind : item->childItems())
        beste = hauptFlaeche(kind, beste);
    return beste;
}

// Opens every section of the screen, so that the pictures show every row.
void alleAufklappen(QQuickItem *item)
{
    if (!item)
        return;
    // The check is needed because setProperty on an undeclared name would quietly add a dynamic
    // property to the item. Children are visited either way, so nested sections open too.
    if (item->property("aufgeklappt").isValid())
        item->setProperty("aufgeklappt", true);
    for (QQuickItem *kind : item->childItems())
        alleAufklappen(kind);
}

// Carries one tour: the window, the target folder and the running station number. The window is
// held as a QPointer because it can be closed while a coroutine is suspended. Actions keep a raw
// pointer to this object, so it has to outlive them.
class Gang {
public:
    Gang(QPointer<QQuickWindow> fenster, QString ordner) : m_fenster(std::move(fenster)), m_ordner(std::move(ordner)) {}

    // Opens, waits and captures, in that order; false ends the tour. The parameters are taken by
    // value so that the coroutine owns the name and the action across its suspensions.
    QCoro::Task<bool> station(QString name, std::function<QCoro::Task<bool>()> oeffnen)
    {
        ++m_nummer;
        // The number is padded to two digits so that files sort in tour order: the seventh station
        // becomes "07-protokoll-leer".
        const QString stamm = QStringLiteral("%1-%2").arg(m_nummer, 2, 10, QChar(u'0')).arg(name);
        const bool geoeffnet = co_await oeffnen();
        // Tested before the result of the action, so a closed window ends the tour without a
        // message about a step that could not be opened.
        if (!m_fenster)
            co_return false;
        if (!geoeffnet) {
            fehler(QStringLiteral("Rundgang: „%1“ ließ sich nicht öffnen.").arg(stamm));
            co_return false;
        }
        const bool bereit = co_await bereitUndGezeichnet(m_fenster, ladefrist);
        if (!bereit) {
            fehler(QStringLiteral("Rundgang: „%1“ ist nach einer Minute noch nicht fertig geladen.").arg(stamm));
            co_return false;
        }
        const bool aufgenommen = co_await aufnehmen(stamm);
        co_return aufgenommen;
    }

    // Back to the home screen with nothing open, as after a fresh start.
    QCoro::Task<void> zurStartseite()
    {
        if (!m_fenster)
            co_return;
        const QList<QObject *> alle = m_fenster->findChildren<QObject *>();
        for (QObject *dialog : alle) {
            // Popups are matched by class name and closed through the meta-object, which needs no
            // private Qt header.
            if (dialog->inherits("QQuickPopup") && dialog->property("visible").toBool())
                QMetaObject::invokeMethod(dialog, "close");
        }
        // Popups and open questions are dealt with before the window is sent home, so that they do
        // not lie over the next station. The result of the final wait is dropped, because the next
        // station waits and reports for itself.
        Navigation::instanz().allesBeantworten();
        QMetaObject::invokeMethod(m_fenster, "zurStartseite");
        co_await bereitUndGezeichnet(m_fenster, ladefrist);
    }

    // Waits until a control of this name can be found and used.
    QCoro::Task<QQuickItem *> warteAuf(QString name)
    {
        QElapsedTimer uhr;
        uhr.start();
        // Polls because the control may not exist yet when the wait begins. Several controls may
        // share a name; the first enabled one wins. The result is null after the time limit or
        // once the window is gone. elapsed() counts milliseconds, so the limit is converted, 60 s
        // to 60000.
        while (m_fenster && uhr.elapsed() < std::chrono::milliseconds(ladefrist).count()) {
            const QList<QQuickItem *> funde = Bedienung::alle(m_fenster, name);
            const auto bereit = std::find_if(funde.cbegin(), funde.cend(), [](const QQuickItem *i) { return i->isEnabled(); });
            if (bereit != funde.cend())
                co_return *bereit;
            co_await QCoro::sleepFor(20ms);
        }
        co_return nullptr;
    }

    QCoro::Task<bool> klicke(QString name)
    {
        QQuickItem *item = co_await warteAuf(name);
        if (!item)
            fehler(QStringLiteral("Rundgang: „%1“ ist nicht zu finden.").arg(name));
        // Without an item the click is skipped and the result is false. A click that Bedienung
        // reports as failed also gives false, but without a message here.
        co_return item && Bedienung::klicke(m_fenster, item);
    }

    // Waits until a screen other than `vorher` lies on top of the stack.
    QCoro::Task<bool> warteAufBildschirmNach(QQuickItem *vorher)
    {
        // The caller must fetch `vorher` before triggering the change. Fetched afterwards, it
        // could already be the new screen, and this loop would run to its time limit. The pointer
        // is only compared and never dereferenced, so the old screen may be gone by then.
        QElapsedTimer uhr;
        uhr.start();
        while (m_fenster && uhr.elapsed() < std::chrono::milliseconds(ladefrist).count()) {
            if (Bedienung::obersterBildschirm(m_fenster) != vorher) {
                // A new top screen alone is not enough; it must also be loaded and drawn before
                // anything is clicked on it. This wait gets a time limit of its own.
                const bool bereit = co_await bereitUndGezeichnet(m_fenster, ladefrist);
                co_return bereit;
            }
            co_await QCoro::sleepFor(20ms);
        }
        co_return false;
    }

    QQuickWindow *fenster() const { return m_fenster; }

private:
    QCoro::Task<bool> aufnehmen(QString stamm)
    {
        // The first picture carries the plain name and the further ones a number from 2. An empty
        // message means success, which lets the text file follow only when the picture was saved.
        QString meldung = bildSpeichern(m_fenster, QDir(m_ordner).filePath(stamm + QStringLiteral(".png")));
        if (meldung.isEmpty())
            meldung = texteSchreiben(QDir(m_ordner).filePath(stamm + QStringLiteral(".txt")));
        if (!meldung.isEmpty()) {
            fehler(meldung);
            co_return false;
        }
        // With a dialog open the screen below stays where it is.
        const bool dialogOffen = Bedienung::dialogEbene(m_fenster) && !Bedienung::dialogEbene(m_fenster)->childItems().isEmpty()
                                 && std::any_of(Bedienung::dialogEbene(m_fenster)->childItems().cbegin(),
                                                Bedienung::dialogEbene(m_fenster)->childItems().cend(),
                                                [](const QQuickItem *k) { return k->isVisible() && k->opacity() > 0; });
        QQuickItem *flaeche = dialogOffen ? nullptr : hauptFlaeche(Bedienung::obersterBildschirm(m_fenster));
        // Nothing to scroll: the screen fits, or a dialog is open, and the first picture is all
        // there is.
        if (!flaeche)
            co_return true;
        const qreal anfang = flaeche->property("contentY").toReal();
        // The lowest scroll position. originY is added because a list view may shift its content
        // origin away from 0. Content of 2000 in a height of 800 gives 1200.
        const qreal ende = flaeche->property("originY").toReal() + flaeche->property("contentHeight").toReal() - flaeche->height();
        // Neighbouring pictures overlap by 80 pixels, so a row cut at one edge is whole in the
        // next picture. The minimum of 100 keeps a very low surface moving forward.
        const qreal schritt = std::max<qreal>(flaeche->height() - 80, 100);
        for (int seite = 2; seite <= hoechstensSeiten; ++seite) {
            // With a height of 800, a start at 0 and an end at 1200 the positions are 0, 720 and
            // 1200: the third would be 1440 and is limited to the end, where the loop stops.
            // Longer content is cut off after the last permitted picture.
            const qreal y = std::min(anfang + (seite - 1) * schritt, ende);
            flaeche->setProperty("contentY", y);
            co_await bereitUndGezeichnet(m_fenster, ladefrist);
            if (!m_fenster)
                co_return false;
            const QString datei = QDir(m_ordner).filePath(QStringLiteral("%1-%2.png").arg(stamm).arg(seite));
            meldung = bildSpeichern(m_fenster, datei);
            if (!meldung.isEmpty()) {
                fehler(meldung);
                co_return false;
            }
            if (y >= ende)
                break;
        }
        // Puts the screen back where it was, since a step without a return home hands it on to the
        // next one.
        flaeche->setProperty("contentY", anfang);
        co_return true;
    }

    // Writes one visible text per line, replacing a file of the same name. Returns a message when
    // the file cannot be opened and an empty string otherwise, so aufnehmen can treat it like
    // bildSpeichern.
    QString texteSchreiben(const QString &pfad) const
    {
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("Die Texte lassen sich nicht nach %1 schreiben.").arg(QDir::toNativeSeparators(pfad));
        const QStringList texte = sichtbareTexte(m_fenster);
        for (const QString &text : texte)
            datei.write(text.toUtf8() + '\n');
        return {};
    }

    QPointer<QQuickWindow> m_fenster;
    QString m_ordner;
    // Raised before use, so the first station is 01.
    int m_nummer = 0;
};

// The opening action for a station that is already on screen.
QCoro::Task<bool> geoeffnet()
{
    co_return true;
}

// The dictation result screen for the empty report as the service might answer a dictation:
// the real sequence, with the service's answer taken from the tour's own file.
QCoro::Task<void> diktatZeigen(std::shared_ptr<Pruefprotokoll> protokoll, std::shared_ptr<QObject> traeger)
{
    // Both shared pointers are parameters, so the coroutine holds them itself. That keeps the
    // report, which the target is built from, and the parent object alive although the caller does
    // not wait.
    const DiktatErgebnis ergebnis = DiktatErgebnis::ausAntwort(ressourceJson(QStringLiteral("antworten/diktat_antwort.json")), true);
    DiktatAblauf ablauf = diktatAblaufFuer(traeger.get(), nullptr);
    // Only the evaluation is replaced: it ignores its arguments and returns the prepared answer.
    // Everything else stays as diktatAblaufFuer set it up.
    ablauf.auswerten = [ergebnis](QString, bool) -> QCoro::Task<DiktatErgebnis> { co_return ergebnis; };
    const QString text = QStringLiteral("Betreiber Stadtwerke Münster, Tor sieben, Schlupftürkontakt ohne Funktion");
    DiktatZiel ziel = DiktatZiel::protokoll(*protokoll);
    co_await diktatAuswertenUndUebernehmen(std::move(ablauf), text, std::move(ziel));
}

using Aktion = std::function<QCoro::Task<bool>()>;

// One station of the tour. With danachZurueck false the screen is left as it is, and the next step
// starts from there.
struct Schritt {
    QString name;
    Aktion oeffnen;
    bool danachZurueck = true;
    // What undoes the step where going back to the home screen does not.
    Aktion aufraeumen = {};
};

// The moves of the tour, each what a person would do at the window.
class Zuege {
public:
    // The methods only build actions; nothing happens until one is called. That lets the tour be
    // laid out in advance and one action serve several steps. Actions copy what they need and do
    // not capture this object, but they do point to the Gang.
    explicit Zuege(Gang &gang) : m_gang(&gang) {}

    Aktion klick(QString name) const
    {
        return [gang = m_gang, name] { return gang->klicke(name); };
    }

    Aktion warte(QString name) const
    {
        // A coroutine lambda reads its captures from the closure, not from its own frame, so an
        // Aktion has to stay alive until its task has finished. station ensures this with its own
        // copy, kette and neuerBildschirm by holding the inner actions.
        return [gang = m_gang, name]() -> QCoro::Task<bool> {
            QQuickItem *item = co_await gang->warteAuf(name);
            co_return item != nullptr;
        };
    }

    static Aktion zeige(QString bildschirm, QVariantMap eigenschaften = {})
    {
        // Succeeds as soon as the screen has been requested. Waiting for it is left to station, or
        // to neuerBildschirm when more moves follow.
        return [bildschirm, eigenschaften]() -> QCoro::Task<bool> {
            Navigation::instanz().zeigen(bildschirm, eigenschaften);
            co_return true;
        };
    }

    static Aktion oeffne(QString id)
    {
        return [id]() -> QCoro::Task<bool> {
            DokumentOeffnen::oeffnen(id);
            co_return true;
        };
    }

    // Opens the document, waits for its screen, opens every section and clicks `name` when given.
    Aktion oeffneAufgeklappt(QString id, QString name = QString()) const
    {
        return [gang = m_gang, id, name]() -> QCoro::Task<bool> {
            // Remembered before opening, as the wait below needs the old screen for comparison.
            QQuickItem *start = Bedienung::obersterBildschirm(gang->fenster());
            DokumentOeffnen::oeffnen(id);
            const bool offen = co_await gang->warteAufBildschirmNach(start);
            if (!offen)
                co_return false;
            // Only now is the document on top; any earlier, the sections of the previous screen
            // would be opened instead.
            alleAufklappen(Bedienung::obersterBildschirm(gang->fenster()));
            // The sections grow for a moment; a click aims at where a control finally stands.
            co_await QCoro::sleepFor(400ms);
            const bool bereit = co_await bereitUndGezeichnet(gang->fenster(), ladefrist);
            // Without a name the expanded screen itself is the goal, and its drawn state is the
            // result.
            if (!bereit || name.isEmpty())
                co_return bereit;
            const bool geklickt = co_await gang->klicke(name);
            co_return geklickt;
        };
    }

    // The action, and then the wait for the screen it opens.
    Aktion neuerBildschirm(Aktion aktion) const
    {
        // Meant for chains: a click that follows directly could otherwise find a control of the
        // same name on the old screen. The old screen is noted before the action runs, and a
        // failed action returns at once instead of using up the time limit.
        return [gang = m_gang, aktion]() -> QCoro::Task<bool> {
            QQuickItem *vorher = Bedienung::obersterBildschirm(gang->fenster());
            const bool getan = co_await aktion();
            if (!getan)
                co_return false;
            const bool offen = co_await gang->warteAufBildschirmNach(vorher);
            co_return offen;
        };
    }

    // Steps one after the other, each on what the one before opened.
    static Aktion kette(std::vector<Aktion> aktionen)
    {
        // Stops at the first action that fails. The result is an Aktion again, so chains can
        // contain chains.
        return [aktionen]() -> QCoro::Task<bool> {
            for (const Aktion &aktion : aktionen) {
                const bool getan = co_await aktion();
                if (!getan)
                    co_return false;
            }
            co_return true;
        };
    }

    // A pause for what moves by itself: a marker that was just dragged, a list that grows.
    static Aktion pause()
    {
        return []() -> QCoro::Task<bool> {
            co_await QCoro::sleepFor(400ms);
            co_return true;
        };
    }

    Gang &gang() const { return *m_gang; }

private:
    Gang *m_gang;
};

// Lists the report stations without running them. The parent object is shared into the actions
// that create objects for a screen.
std::vector<Schritt> berichtSchritte(const Zuege &z, std::shared_ptr<QObject> traeger)
{
    Gang *gang = &z.gang();
    const Aktion startseite = [] { return geoeffnet(); };
    // The start screen is already showing when the documents arrive, so it has to be told to
    // reload. Without a screen on top, or without a neuLaden to call, the step fails.
    const Aktion neueDaten = [fenster = gang->fenster()]() -> QCoro::Task<bool> {
        co_await dokumenteAblegen();
        QQuickItem *start = Bedienung::obersterBildschirm(fenster);
        co_return start && QMetaObject::invokeMethod(start, "neuLaden");
    };
    const Aktion suche = [gang]() -> QCoro::Task<bool> {
        QQuickItem *feld = co_await gang->warteAuf(QStringLiteral("Betreiber, Tor oder Ort suchen"));
        Bedienung::tippe(gang->fenster(), feld, QStringLiteral("Halle"));
        co_return feld != nullptr;
    };
    // No pause is needed between the two clicks, since klick waits until the menu entry can be
    // used.
    const Aktion loeschenFrage = Zuege::kette({z.klick(QStringLiteral("Mehr")), z.klick(QStringLiteral("Löschen"))});
    const Aktion pruefung = [traeger]() -> QCoro::Task<bool> {
        const NameplateExtraction gelesen = NameplateExtraction::ausAntwort(ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")));
        // Each run creates a fresh model as a child of the parent object. Two stations use this
        // action, so two models exist by the end of the tour.
        auto *modell = new PruefungModel(gelesen, typenschildFoto(), QStringLiteral("typenschild.jpg"), traeger.get());
        const QVariantMap eigenschaften{{QStringLiteral("pruefung"), QVariant::fromValue(modell)}};
        Navigation::instanz().zeigen(QStringLiteral("pruefung/ReviewScreen.qml"), eigenschaften);
        co_return true;
    };
    const Aktion diktat = [traeger]() -> QCoro::Task<bool> {
        auto protokoll = std::make_shared<Pruefprotokoll>(Pruefprotokoll::fromJson(ressourceJson(QStringLiteral("protokolle/rp7leer.json"))));
        // Started but not awaited: a QCoro task begins at once and carries on when its handle is
        // dropped. The step reports success right away, and station waits for the screen.
        diktatZeigen(protokoll, traeger);
        co_return true;
    };
    const auto vorschau = [](QStringList ids) {
        return Zuege::zeige(QStringLiteral("vorschau/ProtokollVorschauScreen.qml"), {{QStringLiteral("protokollIds"), ids}});
    };
    const Aktion skizze = z.oeffneAufgeklappt(QStringLiteral("pk3fertig"), QStringLiteral("Skizze"));

    // The names become part of the file names. The first two stations stay on the start screen, so
    // the reload and the search find it as it was left. The search is emptied by its own clean-up,
    // because going home would leave the text in the field.
    return {
        {QStringLiteral("start-leer"), startseite, false},
        {QStringLiteral("start"), neueDaten, false},
        {QStringLiteral("start-suche"), suche, true, z.klick(QStringLiteral("Suche leeren"))},
        {QStringLiteral("neue-pruefung"), z.klick(QStringLiteral("Neue Prüfung"))},
        {QStringLiteral("dokument-menue"), z.klick(QStringLiteral("Mehr"))},
        {QStringLiteral("loeschen-frage"), loeschenFrage},
        {QStringLiteral("protokoll-leer"), Zuege::oeffne(QStringLiteral("rp7leer"))},
        {QStringLiteral("datum-waehlen"), z.oeffneAufgeklappt(QStringLiteral("rp7leer"), QStringLiteral("Datum wählen"))},
        {QStringLiteral("protokoll"), Zuege::oeffne(QStringLiteral("pk3fertig"))},
        {QStringLiteral("protokoll-aufgeklappt"), z.oeffneAufgeklappt(QStringLiteral("pk3fertig"))},
        {QStringLiteral("typenschild-pruefen"), pruefung},
        {QStringLiteral("typenschild-foto"), Zuege::kette({pruefung, z.klick(QStringLiteral("Vergrößern"))})},
        {QStringLiteral("diktat-ergebnis"), diktat},
        {QStringLiteral("skizze"), skizze},
        {QStringLiteral("skizze-beschriftung"),
         Zuege::kette({z.neuerBildschirm(skizze), z.klick(QStringLiteral("Übernehmen")), z.warte(QStringLiteral("Bildunterschrift"))})},
        {QStringLiteral("kunde-unterschreibt"), z.oeffneAufgeklappt(QStringLiteral("pk3fertig"), QStringLiteral("Unterschreiben"))},
        {QStringLiteral("protokoll-vorschau"), vorschau({QStringLiteral("pk3fertig")})},
        {QStringLiteral("sammel-vorschau"), vorschau({QStringLiteral("ps5halle"), QStringLiteral("ps6halle")})},
    };
}

// Where the values of a nameplate would go in the logbook on screen: the real take-over on a copy,
// shown by the screen's own report dialog.
QCoro::Task<bool> uebernahmeBerichtZeigen(QQuickWindow *fenster)
{
    QQuickItem *schirm = Bedienung::obersterBildschirm(fenster);
    // A missing screen, a missing property and an object of another type all lead to null here,
    // and the step then fails.
    auto *bearbeitung = schirm ? qobject_cast<PruefbuchBearbeitung *>(schirm->property("bearbeitung").value<QObject *>()) : nullptr;
    if (!bearbeitung)
        co_return false;
    // The take-over changes this copy, so the logbook on screen keeps its values and only the
    // report reaches the dialog.
    Pruefbuch kopie = bearbeitung->pruefbuch();
    const NameplateExtraction gelesen = NameplateExtraction::ausAntwort(ressourceJson(QStringLiteral("antworten/typenschild_antwort.json")));
    const UebernahmeErgebnis ergebnis = Uebernahme::inPruefbuch(gelesen, kopie);
    Q_EMIT bearbeitung->uebernahmeBerichtGewuenscht(uebernahmeBericht(ergebnis));
    co_return true;
}

std::vector<Schritt> pruefbuchSchritte(const Zuege &z)
{
    Gang *gang = &z.gang();
    const QString gefuellt = QStringLiteral("lb1rolltor");
    // These building blocks include the wait for their screen, so a click can be chained directly
    // behind them. Each use opens the screen anew: the three stations based on feldGewaehlt all
    // start with a fresh editor and "typ" selected.
    const Aktion vorschau = z.neuerBildschirm(Zuege::zeige(QStringLiteral("vorschau/PdfVorschauScreen.qml"), {{QStringLiteral("pruefbuchId"), gefuellt}}));
    const Aktion editor = z.neuerBildschirm(Zuege::zeige(QStringLiteral("positionen/PositionenEditorScreen.qml")));
    const Aktion feldGewaehlt = Zuege::kette({editor, z.klick(QStringLiteral("typ"))});
    const Aktion unterschriften = z.neuerBildschirm(Zuege::zeige(QStringLiteral("unterschriften/UnterschriftScreen.qml")));
    const Aktion bericht = [gang]() -> QCoro::Task<bool> {
        const bool gezeigt = co_await uebernahmeBerichtZeigen(gang->fenster());
        co_return gezeigt;
    };

    // The take-over report needs its logbook on top beforehand, because that action reads the
    // current screen once and does not wait. The other chains end in clicks, waits or a pause,
    // which leave the wanted state for the capture.
    return {
        {QStringLiteral("pruefbuch-leer"), Zuege::oeffne(QStringLiteral("lb2leer"))},
        {QStringLiteral("pruefbuch"), Zuege::oeffne(gefuellt)},
        {QStringLiteral("pruefbuch-aufgeklappt"), z.oeffneAufgeklappt(gefuellt)},
        {QStringLiteral("uebernahme-bericht"), Zuege::kette({z.neuerBildschirm(Zuege::oeffne(QStringLiteral("lb2leer"))), bericht})},
        {QStringLiteral("pruefbuch-beschriftung"),
         Zuege::kette({z.neuerBildschirm(z.oeffneAufgeklappt(gefuellt, QStringLiteral("Skizze zeichnen"))), z.klick(QStringLiteral("Übernehmen")),
                       z.warte(QStringLiteral("Bildunterschrift"))})},
        {QStringLiteral("pruefbuch-vorschau"), vorschau},
        {QStringLiteral("pruefbuch-kalibrierung"), Zuege::kette({vorschau, z.klick(QStringLiteral("Feldpositionen einblenden"))})},
        {QStringLiteral("pruefbuch-vorschau-menue"), Zuege::kette({vorschau, z.klick(QStringLiteral("Menü"))})},
        {QStringLiteral("positionen"), editor},
        {QStringLiteral("positionen-feld"), feldGewaehlt},
        {QStringLiteral("positionen-hilfslinie"),
         Zuege::kette({feldGewaehlt, z.klick(QStringLiteral("Waagerechte Hilfslinie, Felder rasten daran ein. Zum Entfernen an den Rand ziehen.")),
                       z.klick(QStringLiteral("Senkrechte Hilfslinie")), Zuege::pause()})},
        {QStringLiteral("positionen-verlassen"),
         Zuege::kette({feldGewaehlt, z.klick(QStringLiteral("Nach rechts")), z.klick(QStringLiteral("Zurück"))})},
        {QStringLiteral("positionen-zuruecksetzen"), Zuege::kette({editor, z.klick(QStringLiteral("Alles zurücksetzen"))})},
        {QStringLiteral("unterschriften"), unterschriften},
        {QStringLiteral("unterschrift-loeschen"), Zuege::kette({unterschriften, z.klick(QStringLiteral("Firmenstempel: Löschen"))})},
        {QStringLiteral("unterschrift-zeichnen"),
         Zuege::kette({unterschriften, z.neuerBildschirm(z.klick(QStringLiteral("Betreiber: Zeichnen")))})},
    };
}

// The list is taken by reference and has to live until this task has finished.
QCoro::Task<bool> durchlaufen(Gang &gang, const std::vector<Schritt> &schritte)
{
    for (const Schritt &schritt : schritte) {
        const bool gezeigt = co_await gang.station(schritt.name, schritt.oeffnen);
        if (!gezeigt)
            co_return false;
        // Cleaning up comes before the return home, while the captured screen and its controls are
        // still there. A clean-up that fails ends the tour like a failed station, since later
        // pictures would show leftovers.
        if (schritt.aufraeumen) {
            const bool aufgeraeumt = co_await schritt.aufraeumen();
            if (!aufgeraeumt)
                co_return false;
        }
        if (schritt.danachZurueck)
            co_await gang.zurStartseite();
    }
    co_return true;
}

} // namespace

// The caller has to keep the returned object for as long as the tour runs, because QTemporaryDir
// deletes the whole tree when it is destroyed. If the folder cannot be created the result is null
// and the environment stays unchanged.
std::unique_ptr<QTemporaryDir> ordnerVorbereiten()
{
    auto ordner = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("ostrel-rundgang-XXXXXX")));
    if (!ordner->isValid())
        return nullptr;
    const QDir wurzel(ordner->path());
    for (const char *name : {"Dokumente", "Anwendungsdaten", "Temp"})
        wurzel.mkpath(QString::fromLatin1(name));
    // These variables apply to the whole process, so they must be set before the code that reads
    // them runs.
    qputenv("OSTREL_DOKUMENTE", wurzel.filePath(QStringLiteral("Dokumente")).toLocal8Bit());
    qputenv("OSTREL_APPDATEN", wurzel.filePath(QStringLiteral("Anwendungsdaten")).toLocal8Bit());
    qputenv("OSTREL_TEMP", wurzel.filePath(QStringLiteral("Temp")).toLocal8Bit());
    // The tour must not ask the internet for updates or read nameplates for real.
    qputenv("OSTREL_UPDATE_URL", "http://127.0.0.1:9/");
    return ordner;
}

QCoro::Task<int> laufen(QPointer<QQuickWindow> fenster, QString ordner)
{
    if (!QDir().mkpath(ordner)) {
        fehler(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(QDir::toNativeSeparators(ordner)));
        co_return 1;
    }
    // The Gang, the moves and the steps live in this coroutine's frame until the tour is over,
    // which keeps the raw pointers inside the actions valid.
    Gang gang(fenster, ordner);
    const Zuege zuege(gang);
    // The review screen's model lives until the tour ends.
    auto traeger = std::make_shared<QObject>();
    std::vector<Schritt> schritte = berichtSchritte(zuege, traeger);
    std::vector<Schritt> pruefbuch = pruefbuchSchritte(zuege);
    // One joined list means one running number: after 18 report stations the logbook begins with
    // 19. It also means that a failed report station prevents the logbook stations.
    schritte.insert(schritte.end(), std::make_move_iterator(pruefbuch.begin()), std::make_move_iterator(pruefbuch.end()));
    const bool fertig = co_await durchlaufen(gang, schritte);
    // 0 stands for a complete tour and 1 for any failure, in the manner of a process exit code.
    co_return fertig ? 0 : 1;
}

} // namespace ostrel::Rundgang
