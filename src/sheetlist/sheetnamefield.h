// A sheet name field of the sheet list: at most 16 code page 932 bytes (what does not fit is left
// out and reported) and characters that code page 932 cannot hold refused as they are typed.
#pragma once

#include "widgets/entryfield.h"

namespace cs {

class SheetNameField : public EntryField {
    Q_OBJECT
public:
    explicit SheetNameField(QWidget* parent);
};

} // namespace cs
