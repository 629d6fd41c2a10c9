#pragma once

#include <QRect>

#include <optional>

class QWindow;

// Where and how large the window was when it was last closed, kept in the application-support
// folder (never QSettings' default place), so tests and portable installs stay in their folders.
namespace ostrel::Fensterlage {

std::optional<QRect> laden();
// Writes the window's normal geometry; a failure only costs the remembered size.
void speichern(const QWindow &fenster);

} // namespace ostrel::Fensterlage
