/*
 * Looks for an unencodable character first, then at the byte count. It answers Invalid, not
 * Intermediate, so the field rejects the edit outright.
 */
#include "namevalidator.h"

#include "model/cp932.h"

namespace cs {

Cp932LimitValidator::Cp932LimitValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp932LimitValidator::validate(QString& input, int&) const
{
    const QString bad = cp932::firstUnencodable(input);
    if (!bad.isEmpty()) {
        emit refusedCharacter(bad);
        return Invalid;
    }
    return cp932::byteCount(input) <= maxBytes_ ? Acceptable : Invalid;
}

} // namespace cs
