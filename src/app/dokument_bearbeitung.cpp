/*
 * Implements the change path and the saving that the document screens share. A value from QML is
 * written into a JSON copy of the document, which the subclass reads back; success stamps the
 * document, refreshes the property map and restarts a single-shot timer. The timer, the save
 * button, the back action and the closing window all end in the subclass's schreiben. The running
 * timer is itself the mark for unsaved changes, so places that start or stop it also signal that
 * state.
 */
#include "dokument_bearbeitung.h"

#include "navigation.h"
#include "platform/installation.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <exception>

namespace ostrel {

namespace {

constexpr std::chrono::milliseconds aenderungsWartezeit{1500};

// Takes an exception_ptr so that callers can catch everything, including types not derived from
// std::exception, which get the fixed text.
QString fehlerText(const std::exception_ptr &fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unbekannter Fehler");
    }
}

// The QML value as JSON: texts, truth values, numbers; lists of texts.
Json alsJsonWert(const QVariant &wert)
{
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
        // An undefined or null value from QML becomes JSON null; the document's reader decides
        // whether the field accepts it.
        if (!wert.isValid() || wert.isNull())
            return nullptr;
        // Catches lists that are not a QStringList and converts them element by element, so nested
        // lists work too. Texts are excluded so that they reach the last line whole.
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
    // Must come before the general number test, which is also true for integers: 3 arrives in QML
    // as a whole number, 3.5 as a double.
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
    // Reached for objects inside arrays, since flach descends into the others; QML gets them as
    // JSON text.
    return QString::fromStdString(wert.dump());
}

// Every leaf of the document under its dotted path; arrays stay whole.
void flach(const Json &json, const QString &vorne, QVariantHash &ziel)
{
    // For example, an object funktion holding f2_1 gives the key funktion.f2_1. An empty object
    // gives no key.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString pfad = vorne.isEmpty() ? QString::fromStdString(it.key()) : vorne + u'.' + QString::fromStdString(it.key());
        if (it.value().is_object())
            flach(it.value(), pfad, ziel);
        else
            ziel.insert(pfad, alsQmlWert(it.value()));
    }
}

} // namespace

DokumentBearbeitung::DokumentBearbeitung(QString id, QObject *parent) : QObject(parent), m_id(std::move(id))
{
    m_zeitgeber.setSingleShot(true);
    m_zeitgeber.setInterval(Installation::gedehnt(aenderungsWartezeit));
    // A single-shot timer is already inactive when it fires, so ungespeichert has just turned
    // false and bindings must be told before the write begins.
    connect(&m_zeitgeber, &QTimer::timeout, this, [this] {
        Q_EMIT ungespeichertChanged();
        zeitgesteuertSpeichern();
    });
    // Closing the window saves what is pending, as leaving the screen does.
    Navigation::instanz().vorDemSchliessen(this, [self = QPointer(this)]() -> QCoro::Task<bool> {
        // With the screen gone there is nothing left to save, which counts as success.
        if (!self)
            co_return true;
        const bool gespeichert = co_await self->sofortSpeichern();
        co_return gespeichert;
    });
}

DokumentBearbeitung::~DokumentBearbeitung() = default;

void DokumentBearbeitung::felderAktualisieren()
{
    QVariantHash werte;
    flach(alsJson(), QString(), werte);
    for (auto it = werte.cbegin(); it != werte.cend(); ++it) {
        // Skipping equal values spares QML bindings from being evaluated again for fields that did
        // not change.
        if (m_felder.value(it.key()) != it.value())
            m_felder.insert(it.key(), it.value());
    }
}

void DokumentBearbeitung::setzen(const QString &pfad, const QVariant &wert)
{
    // Works on a copy, so a refused path or value leaves the document untouched. For funktion.f2_1
    // the pointer moves from the root to funktion, then to f2_1, and the value is stored there.
    Json json = alsJson();
    Json *ziel = &json;
    for (const QString &teil : pfad.split(u'.')) {
        if (!ziel->is_object()) {
            Navigation::instanz().melden(QStringLiteral("Das Feld „%1“ gibt es in diesem Dokument nicht.").arg(pfad));
            return;
        }
        // A missing key is added to the copy as null, so a path that goes deeper below it stops at
        // the object check in the next round.
        ziel = &(*ziel)[teil.toStdString()];
    }
    *ziel = alsJsonWert(wert);
    try {
        uebernehmenJson(json);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Die Eingabe passt nicht in das Feld „%1“: %2").arg(pfad, QString::fromUtf8(e.what())));
        // Puts the document's values back wherever the property map differs from them.
        felderAktualisieren();
        return;
    }
    geaendert();
}

void DokumentBearbeitung::geaendert()
{
    // Stamping comes first so that the refreshed fields and the later save both carry the new
    // time.
    stempeln();
    felderAktualisieren();
    Q_EMIT dokumentGeaendert();
    // Read before the restart, which makes the timer active: the signal is sent just for the first
    // change of a series. Each restart begins the wait anew, so with an unstretched 1.5 s, changes
    // at 0 s and 1 s are saved together at 2.5 s.
    const bool warteteSchon = m_zeitgeber.isActive();
    m_zeitgeber.start();
    if (!warteteSchon)
        Q_EMIT ungespeichertChanged();
}

// Started from the timer with nobody awaiting it, so it has to handle its failures itself. The
// guarded pointer limits the message to a screen that still exists.
QCoro::Task<void> DokumentBearbeitung::zeitgesteuertSpeichern()
{
    QPointer<DokumentBearbeitung> self(this);
    try {
        co_await schreiben();
    } catch (...) {
        const QString grund = fehlerText(std::current_exception());
        if (self)
            Navigation::instanz().melden(QStringLiteral("Speichern fehlgeschlagen: %1").arg(grund));
    }
}

QCoro::Task<bool> DokumentBearbeitung::sofortSpeichern()
{
    QPointer<DokumentBearbeitung> self(this);
    const bool warteteSchon = m_zeitgeber.isActive();
    // Stopping the timer first keeps the pending change from being written a second time. The
    // write takes place even if nothing was waiting.
    m_zeitgeber.stop();
    if (warteteSchon)
        Q_EMIT ungespeichertChanged();
    try {
        co_await schreiben();
    } catch (...) {
        const QString grund = fehlerText(std::current_exception());
        Navigation::instanz().melden(QStringLiteral("Speichern fehlgeschlagen: %1").arg(grund));
        // Failure comes back as false instead of an exception, so callers just decide whether to
        // go on.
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
    speichernUndSchliessen();
}

QCoro::Task<void> DokumentBearbeitung::speichernUndSchliessen()
{
    QPointer<DokumentBearbeitung> self(this);
    const bool gespeichert = co_await sofortSpeichern();
    // The object may be destroyed while the write is awaited, hence the check before the signal.
    if (gespeichert && self)
        Q_EMIT self->schliessen();
}

void DokumentBearbeitung::setzeBeschaeftigt(const QString &text)
{
    // The text also serves as the busy flag, so switching from one text to another signals too,
    // while repeating the same one does not.
    if (m_beschaeftigtText == text)
        return;
    m_beschaeftigtText = text;
    Q_EMIT beschaeftigtChanged();
}

} // namespace ostrel
