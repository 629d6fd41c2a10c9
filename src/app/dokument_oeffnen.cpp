#include "dokument_oeffnen.h"

#include "navigation.h"
#include "protokoll_bearbeitung.h"
#include "pruefbuch_bearbeitung.h"

#include "data/dokument_liste.h"

#include <QQmlEngine>

namespace ostrel::DokumentOeffnen {

namespace {

// The screen's QML holds its view model from the moment it is pushed; the engine releases it with
// the screen, also when a flow of it is still waiting (those hold only guarded pointers).
QCoro::Task<void> zeigen(DokumentBearbeitung *bearbeitung, QString bildschirm)
{
    QQmlEngine::setObjectOwnership(bearbeitung, QQmlEngine::JavaScriptOwnership);
    // A braced list inside the co_await expression trips GCC 12: name it first.
    const QVariantMap eigenschaften{{QStringLiteral("bearbeitung"), QVariant::fromValue(bearbeitung)}};
    co_await Navigation::instanz().zeigen(std::move(bildschirm), eigenschaften);
}

} // namespace

QCoro::Task<bool> oeffnenGefunden(QString id)
{
    std::optional<std::variant<Pruefprotokoll, Pruefbuch>> dokument;
    try {
        dokument = co_await DokumentListe::finden(id);
    } catch (const std::exception &e) {
        Navigation::instanz().melden(QStringLiteral("Das Dokument lässt sich nicht lesen: %1").arg(QString::fromUtf8(e.what())));
        co_return false;
    }
    if (!dokument) {
        Navigation::instanz().melden(QStringLiteral("Dokument „%1“ wurde nicht gefunden.").arg(id));
        co_return false;
    }
    DokumentBearbeitung *bearbeitung = nullptr;
    QString bildschirm;
    if (auto *protokoll = std::get_if<Pruefprotokoll>(&*dokument)) {
        bearbeitung = new ProtokollBearbeitung(std::move(*protokoll));
        bildschirm = QStringLiteral("protokoll/PruefprotokollScreen.qml");
    } else {
        bearbeitung = new PruefbuchBearbeitung(std::get<Pruefbuch>(std::move(*dokument)));
        bildschirm = QStringLiteral("pruefbuch/PruefbuchScreen.qml");
    }
    co_await zeigen(bearbeitung, bildschirm);
    co_return true;
}

QCoro::Task<void> oeffnen(QString id)
{
    co_await oeffnenGefunden(std::move(id));
}

} // namespace ostrel::DokumentOeffnen
