/*
 * Builds the version dialog in code and ties its place to the stored settings. showVersion runs it
 * modally from the stack; each activation goes through event to readSettings, and OK leads to
 * confirm, which saves the window's values and ends the modal loop. The dialog only borrows the
 * BusyPointer, so what it points to must outlive the window.
 */
#include "versionwindow.h"

#include "desktop/busypointer.h"
#include "desktop/widgetplacement.h"
#include "programicon.h"
#include "settings/windowsettings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace cs {
namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

} // namespace

TfrmVersion::TfrmVersion(const QString& workDir, BusyPointer* busy, QWidget* parent)
    : QDialog(parent), workDir_(workDir), busy_(busy)
{
    setObjectName(QStringLiteral("frmVersion"));
    // A title and nothing else in the title bar: OK is the one way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The children are placed by absolute coordinates, so this size and their rectangles must
    // change together: OK ends at 352 + 76 = 428 of 444 across and at 66 + 26 = 92 of 104 down.
    setFixedSize(VersionClientWidth, VersionClientHeight);
    setWindowTitle(defaultCaption(SettingsWindow::Version));

    auto* image = addLabel(this, "Image1", QString(), QRect(20, 20, 32, 32));
    image->setPixmap(QPixmap::fromImage(programIconImage(32)));

    QLabel* name = addLabel(this, "Label1", QStringLiteral("カードスクライバ 2008"), QRect(76, 14, 260, 24));
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    name->setFont(big);
    addLabel(this, "Label2", QStringLiteral("Ｖersion2.0"), QRect(76, 42, 260, 18));
    addLabel(this, "Label3", QStringLiteral("© 2008 カードスクライバ開発チーム"),
             QRect(20, 74, 322, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(352, 66, 76, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmVersion::confirm);
}

void TfrmVersion::showVersion(const QString& workDir, BusyPointer* busy, QWidget* parent)
{
    TfrmVersion window(workDir, busy, parent);
    window.exec();
}

bool TfrmVersion::event(QEvent* event)
{
    // Arrives on first showing as well as on each return to the window, which is why the
    // constructor reads no settings itself.
    if (event->type() == QEvent::WindowActivate)
        readSettings();
    return QDialog::event(event);
}

void TfrmVersion::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the window without OK and so without keeping its place.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter still reaches QDialog here, which clicks the default button and so runs confirm.
    QDialog::keyPressEvent(event);
}

void TfrmVersion::readSettings()
{
    BusyScope busy(busy_);
    WidgetPlacement placement(*this, WidgetPlacement::Sizing::Fixed);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    readWindowSettings(workDir_, SettingsWindow::Version, screen ? screen->size() : QSize(), placement);
}

void TfrmVersion::confirm()
{
    // The values are taken while the window is still open; accept hides it and lets exec return.
    writeWindowSettings(workDir_, SettingsWindow::Version, windowValuesOf(*this));
    accept();
}

} // namespace cs
