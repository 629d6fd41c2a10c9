#include "unterschriften.h"

#include "fenster/bildschirme.h"
#include "fenster/navigation.h"

#include "util/atomare_datei.h"
#include "util/fehler_text.h"
#include "util/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <exception>

namespace ostrel {

namespace {

// More than any photo or scan of a sheet of paper; a file this large is something else.
constexpr qint64 groessteDatei = 100 * 1024 * 1024;

const UnterschriftRolle alleRollen[] = {UnterschriftRolle::monteur, UnterschriftRolle::betreiber, UnterschriftRolle::stempel};

// On a worker: the chosen file's bytes when its content is a picture in a format this program
// reads; none when it is something else. Throws DateiFehler when it cannot be read.
std::optional<QByteArray> leseBilddatei(const QString &pfad)
{
    QFile datei(pfad);
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        throw DateiFehler(QStringLiteral("„%1“ lässt sich nicht lesen.").arg(QDir::toNativeSeparators(pfad)));
    if (datei.size() > groessteDatei)
        throw DateiFehler(
            QStringLiteral("Die Datei ist mit %1 MB zu groß für ein Foto oder einen Scan.").arg(datei.size() / (1024 * 1024)));
    if (QImageReader::imageFormat(&datei).isEmpty())
        return std::nullopt;
    datei.reset();
    const QByteArray bytes = datei.readAll();
    if (bytes.size() != datei.size())
        throw DateiFehler(QStringLiteral("„%1“ ließ sich nicht ganz lesen.").arg(QDir::toNativeSeparators(pfad)));
    return bytes;
}

QString keinBild(const QString &pfad)
{
    return QStringLiteral("„%1“ ist kein Bild. Bitte ein Foto oder einen Scan als JPEG, PNG oder WebP wählen.")
        .arg(QFileInfo(pfad).fileName());
}

} // namespace

Unterschriften::Unterschriften(QObject *parent) : QObject(parent)
{
    ladeFuer(QPointer<Unterschriften>(this));
}

QVariantMap Unterschriften::bilder() const
{
    QVariantMap bilder;
    for (UnterschriftRolle rolle : alleRollen) {
        const auto it = m_bilder.find(rolle);
        bilder.insert(unterschrift_rolle::wert(rolle),
                      it == m_bilder.end()
                          ? QString()
                          : QStringLiteral("data:image/png;base64,") + QString::fromLatin1(it->second.toBase64()));
    }
    return bilder;
}

QVariantList Unterschriften::rollen()
{
    QVariantList rollen;
    for (UnterschriftRolle rolle : alleRollen)
        rollen.append(QVariantMap{{QStringLiteral("wert"), unterschrift_rolle::wert(rolle)},
                                  {QStringLiteral("label"), unterschrift_rolle::label(rolle)}});
    return rollen;
}

std::optional<QByteArray> Unterschriften::bild(UnterschriftRolle rolle) const
{
    const auto it = m_bilder.find(rolle);
    if (it == m_bilder.end())
        return std::nullopt;
    return it->second;
}

std::optional<UnterschriftRolle> Unterschriften::beginne(const QString &rolle)
{
    const std::optional<UnterschriftRolle> gewaehlt = unterschrift_rolle::ausWert(rolle);
    if (!gewaehlt || m_aktion)
        return std::nullopt;
    m_aktion = true;
    return gewaehlt;
}

void Unterschriften::beenden()
{
    m_aktion = false;
    setzeBeschaeftigt(false);
}

void Unterschriften::setzeBeschaeftigt(bool beschaeftigt)
{
    if (beschaeftigt == m_beschaeftigt)
        return;
    m_beschaeftigt = beschaeftigt;
    Q_EMIT beschaeftigtChanged();
}

QCoro::Task<void> Unterschriften::ladeFuer(QPointer<Unterschriften> self)
{
    std::map<UnterschriftRolle, QByteArray> bilder;
    QString fehler;
    try {
        UnterschriftRepository ablage;
        for (UnterschriftRolle rolle : alleRollen) {
            const std::optional<QByteArray> png = co_await ablage.laden(rolle);
            if (png)
                bilder[rolle] = *png;
        }
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Die hinterlegten Bilder lassen sich nicht lesen: %1").arg(fehlerText(e));
    }
    if (!self)
        co_return;
    if (fehler.isEmpty()) {
        self->m_bilder = std::move(bilder);
        Q_EMIT self->bilderChanged();
    } else {
        Navigation::instanz().melden(fehler);
    }
    self->beenden();
}

QCoro::Task<void> Unterschriften::abschliessen(QPointer<Unterschriften> self, QString fehler)
{
    if (fehler.isEmpty()) {
        co_await ladeFuer(self);
        co_return;
    }
    Navigation::instanz().melden(fehler);
    if (self)
        self->beenden();
}

void Unterschriften::zeichnen(const QString &rolle)
{
    if (const auto gewaehlt = beginne(rolle))
        zeichneFuer(QPointer<Unterschriften>(this), *gewaehlt);
}

QCoro::Task<void> Unterschriften::zeichneFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle)
{
    Navigation &navigation = Navigation::instanz();
    const QVariantMap eigenschaften{{QStringLiteral("rolle"), unterschrift_rolle::wert(rolle)}};
    const QVariant png = co_await navigation.zeigen(bildschirme::unterschriftZeichnen, eigenschaften);
    if (!self)
        co_return;
    // Left without "Übernehmen": nothing changes.
    if (png.typeId() != QMetaType::QByteArray || png.toByteArray().isEmpty()) {
        self->beenden();
        co_return;
    }
    QString fehler;
    try {
        UnterschriftRepository ablage;
        co_await ablage.speichernGezeichnet(rolle, png.toByteArray());
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Die Unterschrift lässt sich nicht speichern: %1").arg(fehlerText(e));
    }
    co_await abschliessen(self, fehler);
}

void Unterschriften::scanEinlesen(const QString &rolle)
{
    if (const auto gewaehlt = beginne(rolle))
        waehleFuer(QPointer<Unterschriften>(this), *gewaehlt);
}

QCoro::Task<void> Unterschriften::waehleFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle)
{
    Navigation &navigation = Navigation::instanz();
    QStringList pfade;
    QString fehler;
    try {
        pfade = co_await navigation.bilderWaehlen(false);
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Bild konnte nicht geöffnet werden: %1").arg(fehlerText(e));
    }
    if (!self)
        co_return;
    if (!fehler.isEmpty())
        navigation.melden(fehler);
    if (pfade.isEmpty()) {
        self->beenden();
        co_return;
    }
    co_await leseFuer(self, rolle, pfade.constFirst());
}

void Unterschriften::bildAblegen(const QString &rolle, const QStringList &pfade)
{
    const auto gewaehlt = beginne(rolle);
    if (!gewaehlt)
        return;
    if (pfade.isEmpty() || pfade.constFirst().isEmpty()) {
        Navigation::instanz().melden(QStringLiteral("Hier lässt sich nur eine Bilddatei dieses Rechners ablegen."));
        beenden();
        return;
    }
    leseFuer(QPointer<Unterschriften>(this), *gewaehlt, pfade.constFirst());
}

QCoro::Task<void> Unterschriften::leseFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle, QString pfad)
{
    if (self)
        self->setzeBeschaeftigt(true);
    std::optional<QByteArray> bytes;
    QString fehler;
    try {
        auto lesen = [pfad] { return leseBilddatei(pfad); };
        bytes = co_await aufWorker(std::move(lesen));
        if (!bytes)
            fehler = keinBild(pfad);
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Bild konnte nicht geöffnet werden: %1").arg(fehlerText(e));
    }

    // The cleaning's own sentence when it found nothing or could not decode; the old image stays.
    if (fehler.isEmpty()) {
        try {
            UnterschriftRepository ablage;
            const std::optional<QString> meldung = co_await ablage.speichernAusBild(rolle, *bytes);
            if (meldung)
                fehler = *meldung;
        } catch (const std::exception &e) {
            fehler = QStringLiteral("Das Bild lässt sich nicht speichern: %1").arg(fehlerText(e));
        }
    }
    co_await abschliessen(self, fehler);
}

void Unterschriften::loeschen(const QString &rolle)
{
    if (const auto gewaehlt = beginne(rolle))
        loescheFuer(QPointer<Unterschriften>(this), *gewaehlt);
}

QCoro::Task<void> Unterschriften::loescheFuer(QPointer<Unterschriften> self, UnterschriftRolle rolle)
{
    Navigation &navigation = Navigation::instanz();
    const QString titel =
        rolle == UnterschriftRolle::stempel ? QStringLiteral("Stempel löschen?") : QStringLiteral("Unterschrift löschen?");
    const QString text = QStringLiteral("Das hinterlegte Bild „%1“ wird von diesem Gerät entfernt und in kein neues PDF mehr "
                                        "eingesetzt. Bereits erstellte PDF-Dateien behalten es.")
                             .arg(unterschrift_rolle::label(rolle));
    const QStringList knoepfe{QStringLiteral("Abbrechen"), QStringLiteral("Löschen")};
    const int antwort = co_await navigation.fragen(titel, text, knoepfe, true);
    if (!self)
        co_return;
    if (antwort != 1) {
        self->beenden();
        co_return;
    }
    QString fehler;
    try {
        UnterschriftRepository ablage;
        co_await ablage.loeschen(rolle);
    } catch (const std::exception &e) {
        fehler = QStringLiteral("Das Bild lässt sich nicht löschen: %1").arg(fehlerText(e));
    }
    co_await abschliessen(self, fehler);
}

} // namespace ostrel
