#pragma once

#include <QString>

#include <exception>

namespace ostrel {

// The sentence a failure carries for the user. The system's own failures (the service's, a
// photo's, a file's) are thrown with their German sentence as their text.
QString fehlerText(const std::exception &fehler);
QString fehlerText(const std::exception_ptr &fehler);

} // namespace ostrel
