// An entry field of the print position dialog: an offset of at most 16 characters, typed without
// an input method, that reports leaving it only for another control of the dialog.
#pragma once

#include "widgets/entryfield.h"

namespace cs {

class OffsetField : public EntryField {
    Q_OBJECT
public:
    explicit OffsetField(QWidget* parent = nullptr);
};

} // namespace cs
