// The fixed caption editor: the texts of the six captions on the sheet, typed in one small dialog
// and registered together into the current sheet (the four captions that have no field keep their
// texts unless the defaults are restored).
#pragma once

#include "desktop/dialogs.h"
#include "fixedcaptions.h"
#include "widgets/focuskeys.h"

#include <array>

class QPushButton;

namespace cs {

class EditorSession;
class EntryField;

class TfrmKotei : public FocusStepDialog {
    Q_OBJECT
public:
    TfrmKotei(const QString& workDir, EditorSession& session, const Desktop& desktop, QWidget* parent = nullptr);

    // The entry field of fixed label 5..10 ("Edit05".."Edit10").
    EntryField* field(int label) const;

    // "初期値に戻す": after the question, all ten texts back to their defaults, not yet stored.
    void restoreDefaults();
    // "登録完了(&X)": the ten texts into the current sheet, then the dialog closes.
    void registerTexts();

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void readSettings();
    void showTexts();

    QString workDir_;
    EditorSession& session_;
    Desktop desktop_;
    FixedCaptionTexts working_;
    std::array<EntryField*, FixedLabelCount + 1> fields_{};  // labels 5..10
    QPushButton* registerButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    bool settingsRead_ = false;
};

} // namespace cs
