// The print position dialog as the main window opens it, on a working folder with a settings file
// of the test's choosing, and the settings and printers its tests start from.
#pragma once

#include "cp932text.h"
#include "print/offsetfield.h"
#include "print/printpositiondialog.h"
#include "scripteddesktop.h"
#include "settings/inifile.h"
#include "testfiles.h"

#include <QColor>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace setteitest {

using namespace cs;

const QString Sky = QColor(0xA6, 0xCA, 0xF0).name();

// A working folder with a settings file, and the dialog on it as the main window opens it.
struct Fixture {
    explicit Fixture(const QByteArray& ini = {})
    {
        workDir = dir.path() + QLatin1Char('/');
        if (!ini.isNull())
            test::writeFile(workDir + QStringLiteral("Cardscriber.ini"), ini);
    }

    TfrmSettei& open()
    {
        dialog = std::make_unique<TfrmSettei>(workDir, calibrations, desktop.desktop(), printers);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return *dialog;
    }

    IniFile stored() const { return IniFile::load(workDir + QStringLiteral("Cardscriber.ini")); }
    int storedInt(const QString& key) const { return stored().readInteger(QStringLiteral("Settei"), key, -12345); }

    // Types text into a field the way a user does: focus it (which selects its text) and type.
    void type(OffsetField* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The shared offset, which the dialog shows where no printer is offered.
    PrintOffset offset() const { return calibrations.shared(); }
    QByteArray bytes() const { return test::readFile(workDir + QStringLiteral("Cardscriber.ini")); }

    QTemporaryDir dir;
    QString workDir;
    PrintCalibrations calibrations{PrintOffset{99, 99}};  // overwritten from the file when the dialog is activated
    QList<PrintQueue> printers;  // none unless a test offers some
    test::ScriptedDesktop desktop;
    std::unique_ptr<TfrmSettei> dialog;
};

inline QByteArray offsetsIni(int sayu, int jyoge)
{
    return QStringLiteral("[Settei]\r\nSayu=%1\r\nJyoge=%2\r\n").arg(sayu).arg(jyoge).toLatin1();
}

// Two printers, the second the default; the first has a calibration of its own.
const QByteArray TwoPrintersIni = test::sjis(QStringLiteral(
    "[Print30]\r\nCaption=電話帳ゾ\r\n[Settei]\r\nSayu=1\r\nJyoge=2\r\n"
    "[Settei:Office]\r\nSayu=10\r\nJyoge=-20\r\nScaleX=10100\r\nScaleY=9950\r\n; 手で書いた注\r\n"));

inline QList<PrintQueue> twoPrinters()
{
    PrintQueue office;
    office.name = QStringLiteral("Office");
    office.description = QStringLiteral("事務室のプリンタ");
    PrintQueue front;
    front.name = QStringLiteral("Front");
    front.isDefault = true;
    return {office, front};
}

inline QStringList fieldTexts(TfrmSettei& d)
{
    return {d.jyogeField()->text(), d.sayuField()->text(), d.scaleXField()->text(), d.scaleYField()->text()};
}

} // namespace setteitest
