/*
 * Picks a dialog's owner afresh at each request, falling back on one remembered window.
 */
#include "dialogparent.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace cs {
namespace {

QPointer<QWidget>& mainWindow()
{
    // QPointer becomes null when its widget is destroyed, so the fallback never dangles.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainWindow().data();
}

void setMainDialogParent(QWidget* window)
{
    mainWindow() = window;
}

} // namespace cs
