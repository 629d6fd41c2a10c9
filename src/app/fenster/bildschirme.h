#pragma once

#include <QString>

// Every screen of the window, named once: by its file in its feature folder, as Navigation pushes
// it. The application, the tour and the tests name screens through this table only, so that a
// screen moves or changes its name in one place.
namespace ostrel::bildschirme {

inline const QString start = QStringLiteral("start/StartScreen.qml");
inline const QString protokoll = QStringLiteral("protokoll/PruefprotokollScreen.qml");
inline const QString pruefbuch = QStringLiteral("pruefbuch/PruefbuchScreen.qml");
inline const QString pruefung = QStringLiteral("pruefung/PruefungScreen.qml");
inline const QString diktatErgebnis = QStringLiteral("diktat/DiktatErgebnisScreen.qml");
inline const QString serie = QStringLiteral("serie/SerieScreen.qml");
inline const QString protokollVorschau = QStringLiteral("vorschau/ProtokollVorschauScreen.qml");
inline const QString pruefbuchVorschau = QStringLiteral("vorschau/PruefbuchVorschauScreen.qml");
inline const QString zeichnen = QStringLiteral("zeichnen/ZeichnenScreen.qml");
inline const QString unterschriftZeichnen = QStringLiteral("zeichnen/UnterschriftZeichnenScreen.qml");
inline const QString positionen = QStringLiteral("positionen/PositionenEditorScreen.qml");
inline const QString unterschriften = QStringLiteral("unterschriften/UnterschriftenScreen.qml");
inline const QString einstellungen = QStringLiteral("einstellungen/EinstellungenScreen.qml");
inline const QString zugang = QStringLiteral("zugang/ZugangScreen.qml");
inline const QString abgleich = QStringLiteral("abgleich/AbgleichScreen.qml");

} // namespace ostrel::bildschirme
