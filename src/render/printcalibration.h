// The print calibration: how far a printer's print is moved and how much it is scaled, and the
// range each value is held to wherever it enters the program (the print position dialog, the
// settings file and the command line). Each CUPS queue may have its own; the rest share one offset.
#pragma once

#include "units.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace cs {

class IniFile;

// The print calibration in 0.1 mm: sayu moves the print right, jyoge moves it up.
struct PrintOffset {
    TenthMm sayu;
    TenthMm jyoge;

    constexpr PrintOffset() = default;
    constexpr PrintOffset(TenthMm right, TenthMm up) : sayu(right), jyoge(up) {}
    // As the settings file, the print position dialog and the command line hold them.
    constexpr PrintOffset(std::int32_t rightTenths, std::int32_t upTenths) : sayu(rightTenths), jyoge(upTenths) {}

    // How far the print moves on the page, whose y grows downward: up is negative. Negated as a
    // real number, since the smallest 32-bit value has no positive counterpart.
    constexpr MmPoint onPage() const { return {toMm(sayu), -toMm(jyoge)}; }
    constexpr bool operator==(const PrintOffset&) const = default;
};

// One metre either way, in 0.1 mm: several times the page, far beyond what any printer's feed is
// off by, and small enough that every position stays a modest pixel count at any resolution.
constexpr std::int32_t MaxPrintOffset = 10000;

constexpr bool isPrintOffsetInRange(long long value)
{
    return value >= -MaxPrintOffset && value <= MaxPrintOffset;
}

// A scale correction in 0.01 %: 10000 prints true size, 10100 one per cent larger.
constexpr std::int32_t NoPrintScale = 10000;
// Ten per cent either way: a printer whose paper feed or carriage is off by more needs mending,
// not a correction, and a typo such as 1000 for 10000 is refused instead of printing a tenth.
constexpr std::int32_t MinPrintScale = 9000;
constexpr std::int32_t MaxPrintScale = 11000;

constexpr bool isPrintScaleInRange(long long value)
{
    return value >= MinPrintScale && value <= MaxPrintScale;
}

// The whole calibration of one printer. An offset alone is a calibration at true size.
struct PrintCalibration {
    PrintOffset offset;
    std::int32_t scaleX = NoPrintScale;
    std::int32_t scaleY = NoPrintScale;

    PrintCalibration() = default;
    PrintCalibration(PrintOffset o) : offset(o) {}  // NOLINT(google-explicit-constructor)
    PrintCalibration(PrintOffset o, std::int32_t x, std::int32_t y) : offset(o), scaleX(x), scaleY(y) {}
    bool operator==(const PrintCalibration&) const = default;
};

// Every printer's calibration: the shared offset of [Settei] for every queue without a section of
// its own, and the queues' own from [Settei:QUEUE]. Queue names are compared without regard to
// letter case, as CUPS and the settings file both compare them.
class PrintCalibrations {
public:
    PrintCalibrations() = default;
    // Only the shared offset: every printer prints with it at true size.
    PrintCalibrations(PrintOffset shared) : shared_(shared) {}  // NOLINT(google-explicit-constructor)

    const PrintOffset& shared() const { return shared_; }
    void setShared(const PrintOffset& offset) { shared_ = offset; }

    // The calibration a print on `queue` uses: its own, or the shared offset at true size. An
    // empty name (a PDF file, no printer) takes the shared one.
    PrintCalibration forQueue(const QString& queue) const;
    bool hasOwn(const QString& queue) const;
    void setOwn(const QString& queue, const PrintCalibration& calibration);

    struct Own {
        QString queue;
        PrintCalibration calibration;
    };
    const std::vector<Own>& own() const { return own_; }

private:
    const Own* find(const QString& queue) const;

    PrintOffset shared_;
    std::vector<Own> own_;
};

// The section that holds a queue's own calibration: "Settei:" and the queue's name.
QString calibrationSection(const QString& queue);
// False for a name a section line cannot hold (empty, a closing bracket, a line end, or a
// character the settings file's code page cannot write).
bool canKeepCalibrationFor(const QString& queue);

// Reads [Settei] Sayu and Jyoge and every [Settei:QUEUE] section. A value that is missing, no whole
// number or out of its range reads as its default: the shared offset's for Sayu and Jyoge (0 in
// [Settei]), 10000 for a scale.
PrintCalibrations readPrintCalibrations(const IniFile& ini);
PrintCalibrations readPrintCalibrations(const QString& workDir);

// [Settei] Sayu and Jyoge.
void writeSharedPrintOffset(IniFile& ini, const PrintOffset& offset);
// [Settei:QUEUE] Sayu, Jyoge, ScaleX and ScaleY; nothing for a name canKeepCalibrationFor refuses.
void writePrintCalibration(IniFile& ini, const QString& queue, const PrintCalibration& calibration);
// The shared offset and every queue's own.
void writePrintCalibrations(IniFile& ini, const PrintCalibrations& calibrations);

} // namespace cs
