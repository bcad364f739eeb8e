// The print calibration and the range it is held to wherever it enters the program: the print
// position dialog, the settings file and the command line.
#pragma once

#include <cstdint>

namespace cs {

// The print calibration in 0.1 mm: sayu moves the print right, jyoge moves it up.
struct PrintOffset {
    std::int32_t sayu = 0;
    std::int32_t jyoge = 0;
    bool operator==(const PrintOffset&) const = default;
};

// One metre either way, in 0.1 mm: several times the page, far beyond what any printer's feed is
// off by, and small enough that every position stays a modest pixel count at any resolution.
constexpr std::int32_t MaxPrintOffset = 10000;

constexpr bool isPrintOffsetInRange(long long value)
{
    return value >= -MaxPrintOffset && value <= MaxPrintOffset;
}

} // namespace cs
