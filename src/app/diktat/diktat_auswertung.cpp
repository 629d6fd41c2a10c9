#include "diktat_auswertung.h"

#include "diktat/diktat_vorschlaege_model.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "ai/claude_client.h"
#include "ai/extraction_exception.h"
#include "data/einstellungen_repository.h"
#include "util/fehler_text.h"

#include <QVariantMap>

#include <exception>

namespace ostrel {

namespace {

void melden(const QString &text)
{
    Navigation::instanz().melden(text);
}

// The service's own sentences are meant for the technician as they are; anything else is a fault
// of ours and gets the general prefix.
QString fehlermeldung(const std::exception &fehler)
{
    if (const auto *ki = dynamic_cast<const ExtractionException *>(&fehler))
        return ki->message();
    return DiktatMeldungen::fehlgeschlagen(fehlerText(fehler));
}

QCoro::Task<bool> ergebnisZeigen(QPointer<QObject> bildschirm, std::vector<DiktatVorschlag> &vorschlaege, QString hinweis)
{
    // The models of earlier result screens hang on the screen until now, so that a result screen
    // still fading out never shows a deleted model; those screens are long gone.
    if (bildschirm) {
        const auto alte = bildschirm->findChildren<DiktatVorschlaegeModel *>(Qt::FindDirectChildrenOnly);
        for (DiktatVorschlaegeModel *alt : alte)
            alt->deleteLater();
    }
    QPointer<DiktatVorschlaegeModel> modell = new DiktatVorschlaegeModel(vorschlaege, bildschirm.data());
    const QVariantMap eigenschaften{
        {QStringLiteral("vorschlaege"), QVariant::fromValue(modell.data())},
        {QStringLiteral("hinweis"), hinweis},
    };
    const QVariant antwort = co_await Navigation::instanz().zeigen(bildschirme::diktatErgebnis, eigenschaften);
    // Gone with its screen: the document is gone too, nothing to apply.
    if (!modell)
        co_return false;
    vorschlaege = modell->vorschlaege();
    if (!modell->parent())
        modell->deleteLater();
    co_return antwort.typeId() == QMetaType::Bool &&antwort.toBool();
}

} // namespace

DiktatAuswertung::DiktatAuswertung(Funktion funktion, QObject *parent) : QObject(parent), m_funktion(std::move(funktion)) {}

void DiktatAuswertung::auswerten(const QString &text)
{
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty() || m_laeuft || !m_funktion)
        return;
    setzeLaeuft(true);
    lauf(QPointer<DiktatAuswertung>(this), m_funktion, getrimmt);
}

// The function travels by value: it must outlive the task it started, even if this object goes.
QCoro::Task<void> DiktatAuswertung::lauf(QPointer<DiktatAuswertung> auswertung, Funktion funktion, QString text)
{
    bool angewendet = false;
    try {
        angewendet = co_await funktion(std::move(text));
    } catch (const std::exception &fehler) {
        melden(fehlermeldung(fehler));
    }
    if (!auswertung)
        co_return;
    auswertung->setzeLaeuft(false);
    Q_EMIT auswertung->fertig(angewendet);
}

void DiktatAuswertung::setzeLaeuft(bool laeuft)
{
    if (m_laeuft == laeuft)
        return;
    m_laeuft = laeuft;
    Q_EMIT laeuftChanged();
}

DiktatAblauf diktatAblaufFuer(QObject *bildschirm, std::shared_ptr<ClaudeNameplateExtractor> client)
{
    const QPointer<QObject> da(bildschirm);
    DiktatAblauf ablauf;
    ablauf.auswerten = [client](QString text, bool mitHaken) {
        return client->diktatAuswerten(std::move(text), mitHaken, Einstellungen::aktuell().modell);
    };
    ablauf.fehlermeldung = fehlermeldung;
    ablauf.nochDa = [da] { return !da.isNull(); };
    ablauf.melden = melden;
    ablauf.bestaetigen = [da](std::vector<DiktatVorschlag> &vorschlaege, QString hinweis) {
        return ergebnisZeigen(da, vorschlaege, std::move(hinweis));
    };
    return ablauf;
}

} // namespace ostrel
