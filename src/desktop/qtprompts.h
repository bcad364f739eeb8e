// The message boxes of the program as real Qt boxes: fixed titles, icons and Japanese button
// captions, modal to whichever window of the program is active.
#pragma once

#include "prompts.h"

#include <QMessageBox>

namespace cs {

inline const QString ApplicationTitle = QStringLiteral("カードスクライバ");

class QtPrompts : public Prompts {
public:
    Answer confirmOkCancel(const QString& text) override;
    Answer confirmYesNo(const QString& text) override;
    Answer confirmYesNoCancel(const QString& text) override;
    Answer warningOkCancel(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& text) override;
    void plain(const QString& text) override;
    void applicationError(const QString& text) override;

    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    // The box each call shows, for whoever wants to run it differently (tests look at it).
    // `affirmative` receives the button that means OK or Yes, `negative` the one that means No.
    static QMessageBox* createBox(QMessageBox::Icon icon, const QString& title, const QString& text, Buttons buttons,
                                  QWidget* parent = nullptr, QAbstractButton** affirmative = nullptr,
                                  QAbstractButton** negative = nullptr);

private:
    static Answer run(QMessageBox::Icon icon, const QString& title, const QString& text, Buttons buttons);
};

} // namespace cs
