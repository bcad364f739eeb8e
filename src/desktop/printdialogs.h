// The system print dialog, behind an interface so that the print commands run in a headless test.
#pragma once

#include "printdevice.h"

#include <optional>

namespace cs {

struct PrintChoice {
    PrintDevice* device = nullptr;  // the printer chosen, as the device to print on
    int copies = 1;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // False when the system has no printer at all.
    virtual bool hasPrinter() = 0;
    // The print dialog for a one-page document (pages 1 to 1) preset to `copies`: the printer and the
    // copies chosen, or nothing when the user cancelled.
    virtual std::optional<PrintChoice> choosePrinter(int copies) = 0;
};

} // namespace cs
