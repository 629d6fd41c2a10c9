#pragma once

#include "util/json.h"

#include <QString>

namespace ostrel {

// What the AI service is asked for when it evaluates a dictated text: the JSON schema of its
// answer, the system prompt with the field and check-item catalogue, the user message, and the
// whole request body. The AI client sends the body and reads the answer with
// DiktatErgebnis::ausAntwort.
namespace DiktatSchema {

// A fresh schema each call. The same with or without check items: only the prompt differs.
Json build();

// `mitHaken` is true for a form with check items (the report), false otherwise (the logbook).
QString systemPrompt(bool mitHaken);

// The text, trimmed, between the markers that set it apart from the instructions.
QString userText(const QString &text);

// The request body, members in the order the service documents them. The system prompt goes
// without a cache marker: dictations are too rare for the cache to pay.
Json anfrage(const QString &text, bool mitHaken, const QString &modell);

} // namespace DiktatSchema

} // namespace ostrel
