#include "dokument_oeffnen.h"

#include "navigation.h"
#include "protokoll_bearbeitung.h"

#include "data/dokument_liste.h"

#include <QQmlEngine>

namespace ostrel::DokumentOeffnen {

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
    if (auto *protokoll = std::get_if<Pruefprotokoll>(&*dokument)) {
        // The screen's QML holds it from the moment it is pushed; the engine releases it with the
        // screen, also when a flow of it is still waiting (those hold only guarded pointers).
        auto *bearbeitung = new ProtokollBearbeitung(std::move(*protokoll));
        QQmlEngine::setObjectOwnership(bearbeitung, QQmlEngine::JavaScriptOwnership);
        // A braced list inside the co_await expression trips GCC 12: name it first.
        const QVariantMap eigenschaften{{QStringLiteral("bearbeitung"), QVariant::fromValue(bearbeitung)}};
        co_await Navigation::instanz().zeigen(QStringLiteral("protokoll/PruefprotokollScreen.qml"), eigenschaften);
        co_return true;
    }
    Navigation::instanz().melden(QStringLiteral("Das Prüfbuch lässt sich in dieser Version noch nicht bearbeiten."));
    co_return false;
}

QCoro::Task<void> oeffnen(QString id)
{
    co_await oeffnenGefunden(std::move(id));
}

} // namespace ostrel::DokumentOeffnen
