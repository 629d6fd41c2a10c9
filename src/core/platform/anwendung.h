#pragma once

namespace ostrel::Anwendung {

// Names the application for the platform's folder lookups; the program and the tool call it
// first, so both find the same application-support folder.
void benennen();

inline constexpr auto version = "1.4.0";
inline constexpr int build = 5;

} // namespace ostrel::Anwendung
