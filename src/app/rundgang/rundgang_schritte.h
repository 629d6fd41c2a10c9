#pragma once

// The stations of the screenshot tour, screen family by screen family, in the order they are walked.
#include "rundgang/rundgang_gang.h"

#include <QObject>

#include <memory>
#include <vector>

namespace ostrel::Rundgang {

// The home screen, the report with its dialogs, the review and dictation screens and the report
// previews. `traeger` owns what the stations create and must live until the tour ends.
std::vector<Schritt> berichtSchritte(const Zuege &z, std::shared_ptr<QObject> traeger);

// The logbook, its preview, the field-position editor and the signatures.
std::vector<Schritt> pruefbuchSchritte(const Zuege &z);

// Series capture, settings with their sheets and flows, the access key and device sync.
std::vector<Schritt> werkzeugSchritte(const Zuege &z);

} // namespace ostrel::Rundgang
