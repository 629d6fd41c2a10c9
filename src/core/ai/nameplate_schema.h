#pragma once

#include "util/json.h"

#include <QString>

namespace ostrel {

// What the AI service is asked for when it reads a nameplate photo: the JSON schema its answer
// must fill, the system prompt that explains the task and lists the known fields, and the
// one-line user prompt sent with each photo.
namespace NameplateSchema {

// A fresh schema each call; callers may change their copy.
Json build();

// Built at its first use and then the same bytes for the life of the process: the service caches
// it, and a changed byte would pay the full price again.
const QString &systemPrompt();

QString userPrompt();

} // namespace NameplateSchema

} // namespace ostrel
