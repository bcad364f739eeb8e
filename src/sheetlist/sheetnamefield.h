// A sheet name field of the sheet list: at most 16 code page 932 bytes (what does not fit is left
// out and reported), characters that code page 932 cannot hold refused as they are typed, and a
// paste of nothing left alone.
#pragma once

#include "editor/sheetwidgets.h"

namespace cs {

class SheetNameField : public EntryField {
    Q_OBJECT
public:
    explicit SheetNameField(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace cs
