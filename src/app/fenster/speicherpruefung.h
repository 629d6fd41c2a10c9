#pragma once

namespace ostrel {

// In a build with AddressSanitizer: keeps every library loaded now until the process ends, so
// that the leak report at exit can name them (see speicherpruefung.cpp). Elsewhere nothing.
void bibliothekenBehalten();

} // namespace ostrel
