// The print position dialog: the user enters how far every print moves up and to the right, in
// tenths of a millimetre, after laying a calibration print over the sheet stock.
#pragma once

#include "desktop/dialogs.h"
#include "settings/windowsettings.h"
#include "widgets/focuskeys.h"


class QPushButton;

namespace cs {

class OffsetField;

class TfrmSettei : public FocusStepDialog {
    Q_OBJECT
public:
    // offset is the program's calibration: replaced from the settings file on every activation,
    // by the entries on confirming, and written back to the file whenever the dialog closes.
    TfrmSettei(const QString& workDir, PrintOffset& offset, const Desktop& desktop, QWidget* parent = nullptr);

    OffsetField* jyogeField() const { return jyogeField_; }
    OffsetField* sayuField() const { return sayuField_; }

    // Fills the window and both fields from the settings file, as every activation does.
    void readSettings();
    // "設定終了(&X)": takes both fields and closes; a field that holds no correction is refused
    // with its message and the dialog stays open.
    void confirm();

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void fieldLeft(OffsetField* field);
    void showError(const QString& text);

    QString workDir_;
    PrintOffset& offset_;
    Desktop desktop_;
    OffsetField* jyogeField_ = nullptr;
    OffsetField* sayuField_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool showingError_ = false;
    bool returningFromError_ = false;
};

} // namespace cs
