// Keeps an entry field within a number of code page 932 bytes and refuses characters that code
// page 932 cannot hold, so that what is stored is exactly what was typed.
#pragma once

#include <QValidator>

namespace cs {

class Cp932LimitValidator : public QValidator {
    Q_OBJECT
public:
    explicit Cp932LimitValidator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    int maxBytes() const { return maxBytes_; }

signals:
    // A text was refused because of this character.
    void refusedCharacter(const QString& character) const;

private:
    int maxBytes_;
};

} // namespace cs
