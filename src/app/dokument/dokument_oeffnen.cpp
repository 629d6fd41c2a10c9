/*
 * Turns a document id into an open screen for editing, a follow-up inspection, a preview or the
 * field positions. The id is looked up in the store first, and whether the result holds a
 * Pruefprotokoll or a Pruefbuch decides which screen and view model are used. Lookups that fail or
 * find nothing end in a message, and no screen is pushed. The two guarded entry points share one
 * flag per owner, which stays set until the opened screen has closed.
 */
#include "dokument_oeffnen.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"
#include "protokoll/protokoll_bearbeitung.h"
#include "pruefbuch/pruefbuch_bearbeitung.h"

#include "data/dokument_liste.h"
#include "domain/dokument_grenzen.h"
#include "util/fehler_text.h"

#include <QPointer>
#include <QQmlEngine>

#include <exception>

namespace ostrel::DokumentOeffnen {

namespace {

// The screen's QML holds its view model from the moment it is pushed; the engine releases it with
// the screen, also when a flow of it is still waiting (those hold only guarded pointers).
QCoro::Task<void> zeigen(DokumentBearbeitung *bearbeitung, QString bildschirm)
{
    QQmlEngine::setObjectOwnership(bearbeitung, QQmlEngine::JavaScriptOwnership);
    const QVariantMap eigenschaften{{QStringLiteral("bearbeitung"), QVariant::fromValue(bearbeitung)}};
    // Awaiting the navigation keeps this task unfinished until the screen has closed; the guarded
    // openers rely on that to know when to clear their flag.
    co_await Navigation::instanz().zeigen(std::move(bildschirm), eigenschaften);
}

// The document with this id, or nothing after the message that says why.
QCoro::Task<std::optional<std::variant<Pruefprotokoll, Pruefbuch>>> gesuchtes(QString id)
{
    try {
        auto dokument = co_await DokumentListe::finden(id);
        // A missing document is reported here and the empty optional is still returned, so callers
        // test for it and add no message of their own.
        if (!dokument)
            Navigation::instanz().melden(QStringLiteral("Dokument „%1“ wurde nicht gefunden.").arg(id));
        co_return dokument;
    } catch (const dokument_grenzen::ZuGross &e) {
        // The sentence says itself that the document cannot be opened, and why.
        Navigation::instanz().melden(e.meldung());
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Das Dokument lässt sich nicht lesen: %1").arg(fehlerText(e)));
    }
    co_return std::nullopt;
}

// The screen of a document already read; a logbook opens at `nachweis` unless it is -1.
QCoro::Task<void> zeigen(std::variant<Pruefprotokoll, Pruefbuch> dokument, int nachweis = -1)
{
    if (auto *protokoll = std::get_if<Pruefprotokoll>(&dokument)) {
        co_await zeigen(new ProtokollBearbeitung(std::move(*protokoll)), bildschirme::protokoll);
        co_return;
    }
    auto *bearbeitung = new PruefbuchBearbeitung(std::get<Pruefbuch>(std::move(dokument)));
    // Set before the screen is pushed, so the target entry is already in place when the QML first
    // reads the view model.
    bearbeitung->setzeZielNachweis(nachweis);
    co_await zeigen(bearbeitung, bildschirme::pruefbuch);
}

QCoro::Task<void> folgepruefungZeigen(QString id)
{
    std::optional<DokumentListe::Folge> folge;
    try {
        folge = co_await DokumentListe::folgepruefung(id);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Folgeprüfung lässt sich nicht anlegen: %1").arg(fehlerText(e)));
        co_return;
    }
    if (!folge) {
        Navigation::instanz().melden(QStringLiteral("Dokument „%1“ wurde nicht gefunden.").arg(id));
        co_return;
    }
    // An entry index of 0 is valid, so a missing one becomes -1: entry 2 opens the logbook at 2,
    // no entry opens it without a target.
    co_await zeigen(std::move(folge->dokument), folge->eintrag ? int(*folge->eintrag) : -1);
}

// The work is a by-value parameter, so the callable lives in this coroutine's frame until the
// awaited task is done.
QCoro::Task<void> einmalFuer(QPointer<QObject> self, bool *offen, std::function<QCoro::Task<void>()> arbeit,
                             std::function<void()> danach)
{
    try {
        co_await arbeit();
    } catch (const std::exception &fehler) {
        Navigation::instanz().melden(QStringLiteral("Die Prüfung lässt sich nicht öffnen: ") + fehlerText(fehler));
    }
    // The flag belongs to the owner, so the pointer to it may be used only while the owner still
    // exists.
    if (!self)
        co_return;
    *offen = false;
    // Runs after the flag is cleared, so the callback may itself open something again.
    danach();
}

// `arbeit` unless one is still under way for this owner.
void einmal(QObject *besitzer, bool &offen, std::function<QCoro::Task<void>()> arbeit, std::function<void()> danach)
{
    if (offen)
        return;
    // Set before the start because the coroutine runs at once up to its first suspension. If it
    // finished without suspending, setting the flag afterwards would leave it set for good.
    offen = true;
    einmalFuer(QPointer<QObject>(besitzer), &offen, std::move(arbeit), std::move(danach));
}

} // namespace

QCoro::Task<void> oeffnen(QString id)
{
    auto dokument = co_await gesuchtes(id);
    if (!dokument)
        co_return;
    co_await zeigen(std::move(*dokument));
}

void einmalOeffnen(QObject *besitzer, bool &offen, QString id, std::function<void()> danach)
{
    einmal(
        besitzer, offen, [id] { return oeffnen(id); }, std::move(danach));
}

void einmalFolgepruefung(QObject *besitzer, bool &offen, QString id, std::function<void()> danach)
{
    einmal(
        besitzer, offen, [id] { return folgepruefungZeigen(id); }, std::move(danach));
}

QCoro::Task<void> vorschauOeffnen(QString id)
{
    const auto dokument = co_await gesuchtes(id);
    if (!dokument)
        co_return;
    if (std::holds_alternative<Pruefbuch>(*dokument)) {
        const QVariantMap eigenschaften{{QStringLiteral("pruefbuchId"), id}};
        // Not awaited: the task ends once the preview is requested, unlike oeffnen, which waits
        // for the screen to close. The document read above serves to pick the screen, which
        // receives just the id.
        Navigation::instanz().zeigen(bildschirme::pruefbuchVorschau, eigenschaften);
    } else {
        const QVariantMap eigenschaften{{QStringLiteral("protokollIds"), QStringList{id}}};
        Navigation::instanz().zeigen(bildschirme::protokollVorschau, eigenschaften);
    }
}

QCoro::Task<QString> positionenOeffnen(QString id)
{
    const auto dokument = co_await gesuchtes(id);
    if (!dokument)
        co_return QString();
    if (!std::holds_alternative<Pruefbuch>(*dokument)) {
        const QString grund = QStringLiteral("Feldpositionen gibt es nur für Prüfbücher; „%1“ ist ein Prüfprotokoll.").arg(id);
        Navigation::instanz().melden(grund);
        co_return grund;
    }
    // Again not awaited; the empty text returned next means there is no reason to show.
    Navigation::instanz().zeigen(bildschirme::positionen);
    co_return QString();
}

} // namespace ostrel::DokumentOeffnen
