// A window as the settings see it: placement and title applied as they are read, and the values
// written back when it closes. Dialogs of a fixed size keep it whatever the settings say.
#pragma once

#include "settings/windowsettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cs {

class WidgetPlacement : public PlacementTarget {
public:
    enum class Sizing { FromSettings, Fixed };
    explicit WidgetPlacement(QWidget& window, Sizing sizing = Sizing::FromSettings) : w_(window), sizing_(sizing) {}
    QSize outerSize() const override { return w_.frameGeometry().size(); }
    void setTop(int top) override { w_.move(w_.x(), top); }
    void setLeft(int left) override { w_.move(left, w_.y()); }
    void setHeight(int height) override
    {
        if (sizing_ == Sizing::FromSettings)
            w_.resize(w_.width(), height);
    }
    void setWidth(int width) override
    {
        if (sizing_ == Sizing::FromSettings)
            w_.resize(width, w_.height());
    }
    void setCaption(const QString& caption) override { w_.setWindowTitle(caption); }

private:
    QWidget& w_;
    Sizing sizing_;
};

inline QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// A Wayland compositor does not tell a program where its windows are: the position Qt reports
// there is the frame's offset from the window (Top=-30, Left=-3), not a place on the screen.
inline bool platformReportsWindowPosition(const QString& platformName)
{
    return !platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

inline WindowValues windowValuesOf(const QWidget& w, const QString& platformName = QGuiApplication::platformName())
{
    return WindowValues{w.y(), w.x(), w.height(), w.width(), w.windowTitle(), platformReportsWindowPosition(platformName)};
}

} // namespace cs
