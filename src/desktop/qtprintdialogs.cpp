#include "qtprintdialogs.h"

#include "dialogparent.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace cs {

bool QtPrintDialogs::hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::optional<PrintChoice> QtPrintDialogs::choosePrinter(int copies)
{
    printer_.setCopyCount(copies);
    printer_.setFromTo(1, 1);
    QPrintDialog dialog(&printer_, dialogParent());
    dialog.setMinMax(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrintChoice{&device_, printer_.copyCount()};
}

} // namespace cs
