/*
 * Sets the entry field's limits once, in its constructor; the rest of its behaviour comes from
 * EntryField.
 */
#include "offsetfield.h"

namespace cs {
namespace {

constexpr int FieldLength = 16;

} // namespace

OffsetField::OffsetField(QWidget* parent) : EntryField(parent)
{
    setMaxLength(FieldLength);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setLeftWithinWindowOnly(true);
}

} // namespace cs
