// A sheet dialog as the settings see it: placement and title applied as they are read, and the
// values written back when it closes.
#pragma once

#include "settings/windowsettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cs {

class DialogPlacement : public PlacementTarget {
public:
    explicit DialogPlacement(QWidget& dialog) : w_(dialog) {}
    QSize outerSize() const override { return w_.frameGeometry().size(); }
    void setTop(int top) override { w_.move(w_.x(), top); }
    void setLeft(int left) override { w_.move(left, w_.y()); }
    // The sheet dialogs keep their own size.
    void setHeight(int) override {}
    void setWidth(int) override {}
    void setCaption(const QString& caption) override { w_.setWindowTitle(caption); }

    static QSize screenSize()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize();
    }
    static WindowValues valuesOf(const QWidget& w) { return WindowValues{w.y(), w.x(), w.height(), w.width(), w.windowTitle()}; }

private:
    QWidget& w_;
};

} // namespace cs
