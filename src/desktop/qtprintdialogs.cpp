/*
 * Runs the print dialog on the shared printer object and reads the user's answer back from that
 * same object.
 */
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

std::optional<PrintChoice> QtPrintDialogs::choosePrinter(int copies, const PageRange& pages)
{
    // The starting values are put into the printer itself: the dialog shows what it finds there,
    // and they stay in it after a cancel.
    printer_.setCopyCount(copies);
    printer_.setPrintRange(QPrinter::PageRange);
    printer_.setFromTo(pages.from, pages.to);
    QPrintDialog dialog(&printer_, dialogParent());
    dialog.setMinMax(pages.minimum, pages.maximum);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice{&device_, printer_.copyCount()};
    choice.allPages = printer_.printRange() == QPrinter::AllPages;
    choice.fromPage = printer_.fromPage();
    choice.toPage = printer_.toPage();
    return choice;
}

} // namespace cs
