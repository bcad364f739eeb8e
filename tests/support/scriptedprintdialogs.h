// A scripted print dialog: the system has a printer or not, and the dialog answers with the device
// and copies the test chose, or as cancelled. It counts how often it was run and with what.
#pragma once

#include "desktop/printdialogs.h"

namespace cs::test {

class ScriptedPrintDialogs : public PrintDialogs {
public:
    bool printerInstalled = true;
    std::optional<PrintChoice> answer;  // nothing: the user cancels
    int runs = 0;
    int presetCopies = 0;

    bool hasPrinter() override { return printerInstalled; }
    PageRange presetPages;
    std::optional<PrintChoice> choosePrinter(int copies, const PageRange& pages) override
    {
        ++runs;
        presetCopies = copies;
        presetPages = pages;
        return answer;
    }
};

} // namespace cs::test
