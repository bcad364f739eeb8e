// The system print dialog, behind an interface so that the print commands run in a headless test.
#pragma once

#include "printdevice.h"

#include <optional>

namespace cs {

// The pages the dialog offers: minimum..maximum, from..to preset (a sheet's print offers the
// sheet numbers, the current sheet preset).
struct PageRange {
    int minimum = 1;
    int maximum = 1;
    int from = 1;
    int to = 1;
};

struct PrintChoice {
    PrintDevice* device = nullptr;  // the printer chosen, as the device to print on
    int copies = 1;
    // "All" pages, or from..to (0: the page range's preset one).
    bool allPages = false;
    int fromPage = 0;
    int toPage = 0;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // False when the system has no printer at all.
    virtual bool hasPrinter() = 0;
    // The print dialog preset to `copies` and the page range: the printer, the copies and the
    // pages chosen, or nothing when the user cancelled.
    virtual std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) = 0;
};

} // namespace cs
