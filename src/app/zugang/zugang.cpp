/*
 * Lets the user test, store and remove an own AI key and reports each outcome as a message. testen
 * and pruefenUndSpeichern share testeFuer, which stores the key only for the latter and only after
 * it passed the test. m_testLaeuft keeps out a second test or a removal until that run is over.
 * The coroutines check their QPointer after waiting, because the object may be gone by then.
 */
#include "zugang.h"

#include "fenster/navigation.h"

#include "ai/ai_config.h"
#include "data/schluessel_repository.h"
#include "platform/installation.h"
#include "util/atomare_datei.h"
#include "util/fehler_text.h"

#include <QDate>

#include <exception>
#include <optional>

namespace ostrel {

namespace {

// Used for writing and parsing alike, so a date set by the constructor can be read back in
// testeFuer.
constexpr auto datumsForm = "yyyy-MM-dd";

} // namespace

Zugang::Zugang(QObject *parent) : QObject(parent)
{
    if (const std::optional<Zeitpunkt> bis = AiConfig::schluesselGueltigBis())
        m_gueltigBis = bis->datum().toString(QLatin1String(datumsForm));
}

QString Zugang::info() const
{
    return AiConfig::zugangsInfo();
}

QString Zugang::erklaerung()
{
    return QStringLiteral("Einen neuen Schlüssel gibt es in der Anthropic-Konsole (%1). Er beginnt mit \"%2\". Ein hier "
                          "eingetragener Schlüssel hat Vorrang vor dem eingebauten und bleibt nur auf diesem Gerät. Er wird "
                          "weder beim Abgleich noch in der Sicherung weitergegeben.")
        .arg(Installation::aiKonsole(), Installation::aiSchluesselPraefix());
}

QString Zugang::hinweis()
{
    return Installation::aiSchluesselPraefix() + QStringLiteral("…");
}

bool Zugang::eigenerSchluessel() const
{
    return AiConfig::nutztEigenenSchluessel();
}

void Zugang::setGueltigBis(const QString &datum)
{
    // Text that is no real date, such as a 30 February, becomes empty, which testeFuer treats as
    // no expiry.
    const QString neu = QDate::fromString(datum, QLatin1String(datumsForm)).isValid() ? datum : QString();
    if (neu == m_gueltigBis)
        return;
    m_gueltigBis = neu;
    Q_EMIT gueltigBisChanged();
}

void Zugang::eingabeAendern(const QString &text)
{
    if (text == m_eingabe)
        return;
    // eingabeChanged follows a change in the result of eingegeben(), not every keystroke.
    const bool vorher = eingegeben();
    m_eingabe = text;
    if (vorher != eingegeben())
        Q_EMIT eingabeChanged();
    // The old message belonged to the previous input.
    if (!m_meldung.isEmpty())
        setzeMeldung(QString(), false);
}

void Zugang::setzeMeldung(const QString &text, bool erfolg)
{
    m_meldung = text;
    // Both fields are set before the signal, so a listener never sees a new text with the old
    // m_erfolg.
    m_erfolg = erfolg;
    Q_EMIT meldungChanged();
}

void Zugang::testen()
{
    const QString schluessel = m_eingabe.trimmed();
    if (schluessel.isEmpty() || m_testLaeuft)
        return;
    testeFuer(QPointer<Zugang>(this), schluessel, false);
}

void Zugang::pruefenUndSpeichern()
{
    const QString schluessel = m_eingabe.trimmed();
    if (schluessel.isEmpty() || m_testLaeuft)
        return;
    // The trimmed copy is what gets tested and stored, so typing during the check affects neither.
    testeFuer(QPointer<Zugang>(this), schluessel, true);
}

QCoro::Task<void> Zugang::testeFuer(QPointer<Zugang> self, QString schluessel, bool speichern)
{
    // A QCoro task runs at once up to its first wait, so self is still valid here and the flag is
    // set before the caller returns.
    self->m_testLaeuft = true;
    self->setzeMeldung(QStringLiteral("Schlüssel wird geprüft …"), false);
    const std::optional<QString> fehler = co_await SchluesselRepository::testen(schluessel);
    // Closed meanwhile: the answer is dropped, and nothing is stored.
    if (!self)
        co_return;
    // A value is the error text to show; no value means the key passed.
    if (fehler) {
        self->m_testLaeuft = false;
        self->setzeMeldung(*fehler, false);
        co_return;
    }
    if (!speichern) {
        self->m_testLaeuft = false;
        self->setzeMeldung(QStringLiteral("Der Schlüssel funktioniert."), true);
        co_return;
    }
    std::optional<Zeitpunkt> bis;
    // Read after the test, so a date changed during the check still counts. Without a valid one
    // bis stays empty.
    if (const QDate datum = QDate::fromString(self->m_gueltigBis, QLatin1String(datumsForm)); datum.isValid())
        bis = Zeitpunkt::lokal(datum.year(), datum.month(), datum.day());
    QString speicherFehler;
    try {
        SchluesselRepository ablage;
        co_await ablage.speichern(schluessel, bis);
    } catch (const std::exception &e) {
        // Only noted here, because self has to be checked again before the message can be set.
        speicherFehler = fehlerText(e);
    }
    if (!self)
        co_return;
    self->m_testLaeuft = false;
    if (!speicherFehler.isEmpty()) {
        // The key works but is not stored: the screen stays, with the key still in its field.
        self->setzeMeldung(QStringLiteral("Der Schlüssel funktioniert, ließ sich aber nicht speichern: %1").arg(speicherFehler),
                           false);
        co_return;
    }
    Q_EMIT self->zustandChanged();
    self->setzeMeldung(QString(), false);
    Navigation::instanz().melden(QStringLiteral("Neuer Schlüssel ist aktiv."), 4000);
    // Sent last: nothing touches self afterwards, so a handler may close the screen.
    Q_EMIT self->gespeichert();
}

void Zugang::entfernen()
{
    // A removal during a check could cross with the storing that follows it.
    if (m_testLaeuft)
        return;
    entferneFuer(QPointer<Zugang>(this));
}

QCoro::Task<void> Zugang::entferneFuer(QPointer<Zugang> self)
{
    QString fehler;
    try {
        SchluesselRepository ablage;
        co_await ablage.entfernen();
    } catch (const std::exception &e) {
        fehler = fehlerText(e);
    }
    if (!self)
        co_return;
    // Sent after a failure too, so that views read the state again in either case.
    Q_EMIT self->zustandChanged();
    if (!fehler.isEmpty()) {
        self->setzeMeldung(QStringLiteral("Der eigene Schlüssel ließ sich nicht entfernen: %1").arg(fehler), false);
        co_return;
    }
    // Cleared before the signals, so an eingabeAendern call with empty text in response returns
    // early. The success message is set last, so the resets before it cannot wipe it.
    self->m_eingabe.clear();
    Q_EMIT self->eingabeChanged();
    Q_EMIT self->eingabeLeeren();
    self->setGueltigBis(QString());
    self->setzeMeldung(QStringLiteral("Es gilt wieder der eingebaute Schlüssel."), true);
}

} // namespace ostrel
