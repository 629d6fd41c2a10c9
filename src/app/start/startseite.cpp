#include "startseite.h"

#include "dokument/dokument_oeffnen.h"
#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "ai/ai_config.h"
#include "data/dokument_liste.h"
#include "domain/formular.h"
#include "update/update_service.h"
#include "util/fehler_text.h"

#include <QVariantMap>

#include <exception>
#include <variant>

namespace ostrel {

namespace {

const QString sammelVorschau = bildschirme::protokollVorschau;
const QString einstellungenBildschirm = bildschirme::einstellungen;

} // namespace

Startseite::Startseite(QObject *parent) : QObject(parent), m_dokumente(new DokumenteModel(this))
{
    zugangPruefen();
}

QString Startseite::updateTitel() const
{
    return m_update ? QStringLiteral("Version %1 ist verfügbar").arg(m_update->version) : QString();
}

QString Startseite::updateText() const
{
    if (!m_update)
        return {};
    const QString notizen = m_update->notizen.trimmed();
    return notizen.isEmpty() ? QStringLiteral("In den Einstellungen installieren.") : notizen;
}

bool Startseite::einstellungenPunkt() const
{
    return m_update.has_value() || AiConfig::schluesselAbgelaufen() || !AiConfig::hasApiKey();
}

QVariantList Startseite::formulare() const
{
    QVariantList liste;
    for (const Formular f : {Formular::protokoll, Formular::pruefbuch}) {
        liste << QVariantMap{{QStringLiteral("name"), formular::name(f)},
                             {QStringLiteral("titel"), formular::label(f)},
                             {QStringLiteral("beschreibung"), formular::beschreibung(f)}};
    }
    return liste;
}

void Startseite::starten()
{
    m_dokumente->laden();
    if (m_gestartet)
        return;
    m_gestartet = true;
    updateFuer(QPointer<Startseite>(this));
}

void Startseite::aktualisieren()
{
    zugangPruefen();
    m_dokumente->laden();
}

// The key may have been entered, replaced or removed in the settings, and a day may have passed.
void Startseite::zugangPruefen()
{
    QString text;
    QString art;
    if (const auto hinweis = AiConfig::startHinweis()) {
        text = hinweis->text;
        switch (hinweis->art) {
        case AiConfig::ZugangsHinweis::keinSchluessel: art = QStringLiteral("keinSchluessel"); break;
        case AiConfig::ZugangsHinweis::abgelaufen: art = QStringLiteral("abgelaufen"); break;
        case AiConfig::ZugangsHinweis::laeuftBaldAb: art = QStringLiteral("laeuftBaldAb"); break;
        }
    }
    m_zugangText = text;
    m_zugangArt = art;
    Q_EMIT zugangChanged();
}

QCoro::Task<void> Startseite::updatePruefen()
{
    co_await updateFuer(QPointer<Startseite>(this));
}

QCoro::Task<void> Startseite::updateFuer(QPointer<Startseite> self)
{
    std::optional<UpdateInfo> info;
    try {
        UpdateService dienst;
        info = co_await dienst.pruefen();
    } catch (const std::exception &) {
        // Without a network or with the server down the program simply carries on.
        co_return;
    }
    if (!self || !info)
        co_return;
    self->m_update = std::move(info);
    Q_EMIT self->updateChanged();
    Q_EMIT self->zugangChanged();
}

void Startseite::oeffnen(const QString &id)
{
    if (!id.isEmpty())
        DokumentOeffnen::einmalOeffnen(this, m_oeffnet, id, [this] { aktualisieren(); });
}

void Startseite::folgepruefung(const QString &id)
{
    if (!id.isEmpty())
        DokumentOeffnen::einmalFolgepruefung(this, m_oeffnet, id, [this] { aktualisieren(); });
}

void Startseite::anlegen(const QString &name)
{
    for (const Formular f : {Formular::protokoll, Formular::pruefbuch}) {
        if (name == formular::name(f))
            anlegenFuer(QPointer<Startseite>(this), f);
    }
}

QCoro::Task<void> Startseite::anlegenFuer(QPointer<Startseite> self, Formular formular)
{
    QString id;
    try {
        const auto dokument = co_await DokumentListe::anlegen(formular);
        id = std::visit([](const auto &d) { return d.id; }, dokument);
    } catch (const std::exception &fehler) {
        Navigation::instanz().melden(QStringLiteral("Die Prüfung lässt sich nicht anlegen: ") + fehlerText(fehler));
        co_return;
    }
    if (!self)
        co_return;
    // Listed at once, behind its screen: it stays even when nothing is typed into it.
    self->m_dokumente->laden();
    self->oeffnen(id);
}

void Startseite::loeschen(const QString &id)
{
    if (const std::optional<DokumentEintrag> eintrag = m_dokumente->eintrag(id))
        loeschenFuer(QPointer<Startseite>(this), *eintrag);
}

QCoro::Task<void> Startseite::loeschenFuer(QPointer<Startseite> self, DokumentEintrag eintrag)
{
    const QString text =
        QStringLiteral("„%1\" (%2) wird mit allen Fotos, Skizzen und Unterschriften auf diesem Gerät endgültig entfernt. "
                       "Das lässt sich nicht rückgängig machen. Auf einem anderen Gerät bleibt der Stand bestehen, der "
                       "Abgleich überträgt Gelöschtes bewusst nicht.")
            .arg(kachelTitel(eintrag), formular::label(eintrag.formular));
    const QString titel = QStringLiteral("Prüfung löschen?");
    const QStringList knoepfe{QStringLiteral("Abbrechen"), QStringLiteral("Löschen")};
    const int antwort = co_await Navigation::instanz().fragen(titel, text, knoepfe, true);
    if (antwort != 1 || !self)
        co_return;
    try {
        co_await DokumentListe::loeschen(eintrag.id);
    } catch (const std::exception &fehler) {
        Navigation::instanz().melden(QStringLiteral("Die Prüfung lässt sich nicht löschen: ") + fehlerText(fehler));
    }
    if (self)
        self->m_dokumente->laden();
}

void Startseite::sammelPdf(const QStringList &protokollIds)
{
    if (protokollIds.size() > 1)
        sammelPdfFuer(QPointer<Startseite>(this), protokollIds);
}

QCoro::Task<void> Startseite::sammelPdfFuer(QPointer<Startseite> self, QStringList protokollIds)
{
    const QVariantMap eigenschaften{{QStringLiteral("protokollIds"), protokollIds}};
    co_await Navigation::instanz().zeigen(sammelVorschau, eigenschaften);
    if (self)
        self->aktualisieren();
}

void Startseite::serieErfassen()
{
    bildschirmZeigen(bildschirme::serie, false);
}

void Startseite::einstellungen()
{
    bildschirmZeigen(einstellungenBildschirm, false);
}

void Startseite::updateZeigen()
{
    bildschirmZeigen(einstellungenBildschirm, true);
}

// The flag is shared with opening a document: one of them at a time.
void Startseite::bildschirmZeigen(const QString &bildschirm, bool updateGesehen)
{
    Navigation::instanz().einmalZeigen(this, m_oeffnet, bildschirm, [this, updateGesehen] {
        // Seen through its notice, the new version is the settings' business for the rest of the run.
        if (updateGesehen && m_update) {
            m_update.reset();
            Q_EMIT updateChanged();
            Q_EMIT zugangChanged();
        }
        aktualisieren();
    });
}

} // namespace ostrel
