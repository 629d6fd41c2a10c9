#pragma once

#include <cstdint>

namespace ostrel::pdf {

// An opaque RGB colour, written as in the forms' colour tables (0x0D47A1).
struct Farbe {
    std::uint8_t rot = 0;
    std::uint8_t gruen = 0;
    std::uint8_t blau = 0;

    static constexpr Farbe hex(std::uint32_t rgb) { return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)}; }
    bool operator==(const Farbe &) const = default;
};

inline constexpr Farbe schwarz = Farbe::hex(0x000000);

// A line: its width in points and its colour.
struct Strich {
    double breite = 0.6;
    Farbe farbe;
    bool operator==(const Strich &) const = default;
};

} // namespace ostrel::pdf
