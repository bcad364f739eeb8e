// The busy pointer shown during long work (load, save, print, drawing). Reached through this
// small interface so that the code that shows it also runs where there is no screen.
#pragma once

namespace cs {

class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    virtual void showBusy() = 0;
    virtual void showNormal() = 0;
};

// Shows the busy pointer for the life of the scope and restores the normal one however the
// scope is left, errors included.
class BusyScope {
public:
    explicit BusyScope(BusyPointer* pointer) : pointer_(pointer)
    {
        if (pointer_)
            pointer_->showBusy();
    }
    ~BusyScope()
    {
        if (pointer_)
            pointer_->showNormal();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyPointer* pointer_;
};

} // namespace cs
