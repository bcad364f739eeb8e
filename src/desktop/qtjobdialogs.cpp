/*
 * Shows two kinds of window: a progress dialog that a running job moves forward step by step, and
 * a modal form in which the user picks sheet numbers. The progress window lives as long as the
 * object handed to the job, and each advance() reports whether the user has cancelled. The form
 * returns numbers only after its text has been parsed, so a range that cannot be read keeps it
 * open.
 */
#include "qtjobdialogs.h"

#include "dialogparent.h"
#include "model/sheetrange.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cs {
namespace {

// A job shorter than this never shows its window.
constexpr int ProgressDelayMs = 1000;

class QtJobProgress : public JobProgress {
public:
    QtJobProgress(const QString& title, int steps) : dialog_(dialogParent())
    {
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setCancelButtonText(QStringLiteral("キャンセル"));
        dialog_.setRange(0, steps);
        dialog_.setMinimumDuration(ProgressDelayMs);
        // With both of these on, reaching `steps` would reset and hide the dialog; off, it stays
        // up while the work of the last step is still running.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }

    // Events run inside this call, so timers and repaints can enter other code before it returns;
    // a job must not hold half-changed data across it.
    bool advance(int done, const QString& what) override
    {
        dialog_.setLabelText(what);
        // A modal progress dialog handles events as its value changes; the ones of the window
        // itself (a repaint, the cancel button) are handled here as well when it is already shown.
        dialog_.setValue(done);
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<JobProgress> QtJobDialogs::startProgress(const QString& title, int steps)
{
    return std::make_unique<QtJobProgress>(title, steps);
}

std::optional<QList<int>> QtJobDialogs::chooseSheets(const QString& title, int currentSheet)
{
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* current = new QRadioButton(QStringLiteral("現在のシート（%1）").arg(currentSheet), &dialog);
    auto* range = new QRadioButton(QStringLiteral("シートの範囲:"), &dialog);
    auto* rangeText = new QLineEdit(&dialog);
    rangeText->setPlaceholderText(QStringLiteral("1-5,8"));
    auto* problem = new QLabel(&dialog);
    problem->setStyleSheet(QStringLiteral("color: #b00000"));
    current->setChecked(true);
    // The range button starts unchecked and sends no toggled signal for that, so the field is
    // disabled by hand.
    rangeText->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(current);
    layout->addWidget(range);
    layout->addWidget(rangeText);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    QObject::connect(range, &QRadioButton::toggled, rangeText, [rangeText](bool on) {
        rangeText->setEnabled(on);
        if (on)
            rangeText->setFocus();
    });
    // The accept handler fills this by reference, which holds because exec() returns while these
    // locals still exist.
    QList<int> chosen;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (current->isChecked()) {
            // The current sheet needs no parsing: sheet 3 gives {3}.
            chosen = {currentSheet};
            dialog.accept();
            return;
        }
        QString error;
        const std::optional<QList<int>> sheets = parseSheetRange(rangeText->text(), &error);
        if (!sheets) {
            problem->setText(error);
            return;
        }
        chosen = *sheets;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

} // namespace cs
