// The print position dialog: for the printer chosen at its top, the user enters how far every
// print moves up and to the right, in tenths of a millimetre, after laying a calibration print over
// the sheet stock, and how much larger or smaller it prints, after measuring its 100 mm rulers.
#pragma once

#include "cupsdevice.h"
#include "desktop/dialogs.h"
#include "render/printcalibration.h"
#include "widgets/focuskeys.h"

#include <QList>
#include <optional>

class QComboBox;
class QPushButton;

namespace cs {

class OffsetField;

// The entry of the printer box that stands for every printer without a calibration of its own.
inline const QString SharedCalibrationEntry = QStringLiteral("共通（個別の設定のないプリンタ）");

class TfrmSettei : public FocusStepDialog {
    Q_OBJECT
public:
    // calibrations are the program's: replaced from the settings file on every activation, by the
    // entries on confirming, and written back to the file when the dialog closes (the shared
    // offset always, the chosen printer's own section when confirmed). printers are the CUPS
    // queues to offer; without them the dialog asks CUPS.
    TfrmSettei(const QString& workDir, PrintCalibrations& calibrations, const Desktop& desktop,
               std::optional<QList<PrintQueue>> printers = std::nullopt, QWidget* parent = nullptr);

    QComboBox* printerBox() const { return printerBox_; }
    OffsetField* jyogeField() const { return jyoge_; }
    OffsetField* sayuField() const { return sayu_; }
    OffsetField* scaleXField() const { return scaleX_; }
    OffsetField* scaleYField() const { return scaleY_; }
    // The queue whose calibration the fields show; empty for the shared one.
    QString chosenQueue() const;

    // Fills the window and the fields from the settings file, as every activation does.
    void readSettings();
    // "設定終了(&X)": takes the fields for the chosen printer and closes; a field that holds no
    // value of its range is refused with its message and the dialog stays open.
    void confirm();

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillPrinters(const QList<PrintQueue>& printers, const QString& failure);
    void showChosen();
    void fieldLeft(OffsetField* field);
    bool isScaleField(const OffsetField* field) const { return field == scaleX_ || field == scaleY_; }
    void showError(const QString& text);

    QString workDir_;
    PrintCalibrations& calibrations_;
    Desktop desktop_;
    QComboBox* printerBox_ = nullptr;
    OffsetField* jyoge_ = nullptr;
    OffsetField* sayu_ = nullptr;
    OffsetField* scaleX_ = nullptr;
    OffsetField* scaleY_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool confirmed_ = false;
    bool showingError_ = false;
    bool returningFromError_ = false;
};

} // namespace cs
