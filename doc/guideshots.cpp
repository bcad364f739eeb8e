// Takes the help guide's pictures from the real program at build time, so the guide never shows an
// older window than the one it ships with:
//   cardscriber-guideshots OUTDIR
// writes main.png (the main window as it first appears), edit.png (keys being typed), csvmenu.png
// (the File menu open with the CSV commands), version.png,
// calibration.png (the calibration page) and overlay.png (a printed sheet with the calibration page
// laid over it, a little off).
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/versionwindow.h"
#include "desktop/qtdialogs.h"
#include "model/cp932.h"
#include "model/sheetbook.h"
#include "render/renderer.h"
#include "render/sheetpicture.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

constexpr int PageDpi = 100;

int mm(double millimetres)
{
    return static_cast<int>(std::lround(millimetres / 25.4 * PageDpi));
}

QImage blankA4()
{
    QImage page(mm(210), mm(297), QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

void typeText(const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
}

bool save(const QImage& image, const QString& dir, const char* name)
{
    const QString path = dir + u'/' + QString::fromLatin1(name);
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8)).value_or(QByteArray());
}

// A small office's first sheet, as the guide's example.
cs::SheetBook exampleBook()
{
    cs::SheetBook book;
    cs::DocumentState state;
    cs::resetBook(book, state);
    cs::Sheet& sheet = book.sheets[1];
    sheet.name = sjis("総務課");
    sheet.phoneType = cs::PhoneType::Buttons30;
    const char* labels[][2] = {{"総務", "内線12"}, {"経理", "内線13"}, {"営業", "内線20"}, {"社長室", ""},
                               {"倉庫", "内線31"}, {"受付", ""}, {"本社", "代表"}, {"FAX", ""}};
    int position = 1;
    for (const auto& label : labels) {
        cs::KeyCell& key = sheet.keys[position++];
        key.line1 = sjis(label[0]);
        key.line2 = sjis(label[1]);
    }
    sheet.keys[7].backColor = 0x00CCFFFF;  // pale yellow, as 0x00BBGGRR
    return book;
}

QImage printedSheet(const cs::SheetBook& book)
{
    QImage page = blankA4();
    QPainter painter(&page);
    cs::Subroutins units;
    cs::RenderContext context;
    context.units = &units;
    cs::SheetSource source;
    source.book = &book;
    source.currentSheet = 1;
    source.keyNumberOffset = cs::keyNumberOffsetFor(book.sheets[1].phoneType);
    source.sheetPicture = cs::composeSheetPicture(book.sheets[1]).image;
    cs::renderSheet(painter, PageDpi, Qt::white, source, context);
    return page;
}

QImage calibrationPage()
{
    QImage page = blankA4();
    QPainter painter(&page);
    cs::Subroutins units;
    cs::RenderContext context;
    context.units = &units;
    int colour = 0;
    cs::renderCalibrationMark(painter, PageDpi, context, colour);
    return page;
}

// Where the ink of the page lies.
QRect inkBounds(const QImage& page)
{
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Paper on paper: a thin edge so the white page stands out from the white of the guide.
QImage framed(QImage image)
{
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    cs::CardScriberApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The windows read and write their settings in the current folder; keep the build's clean.
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    cs::QtDesktop desktop;
    {
        cs::TfrmPrint30 window(desktop.desktop());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        QTest::qWait(200);
        if (!save(window.grab().toImage(), out, "main.png"))
            return 1;
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return 1;
        QWidget* key01 = window.findChild<QWidget*>(QStringLiteral("Label071"));
        if (!key01)
            return 1;
        QTest::mouseClick(key01, Qt::LeftButton);
        QTest::mouseDClick(key01, Qt::LeftButton);
        typeText(QStringLiteral("総務"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        typeText(QStringLiteral("内線12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeText(QStringLiteral("経理"));
        QTest::qWait(200);
        if (!save(window.grab().toImage(), out, "edit.png"))
            return 1;
        // The File menu open at its place under the menu bar, over the window.
        QMenu* fileMenu = window.menuBar()->actions().value(0) ? window.menuBar()->actions().value(0)->menu() : nullptr;
        if (!fileMenu)
            return 1;
        fileMenu->popup(window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())));
        QTest::qWait(200);
        QImage withMenu = window.grab().toImage();
        {
            QPainter painter(&withMenu);
            painter.drawImage(window.menuBar()->mapTo(&window, QPoint(0, window.menuBar()->height())),
                              fileMenu->grab().toImage());
        }
        fileMenu->hide();
        if (!save(withMenu, out, "csvmenu.png"))
            return 1;
    }
    {
        cs::TfrmVersion version(work.path() + u'/', nullptr);
        version.show();
        if (!QTest::qWaitForWindowExposed(&version))
            return 1;
        QTest::qWait(100);
        if (!save(version.grab().toImage(), out, "version.png"))
            return 1;
    }

    const QImage calibration = calibrationPage();
    if (!save(framed(calibration.scaledToWidth(calibration.width() / 2, Qt::SmoothTransformation)), out,
              "calibration.png"))
        return 1;
    // The plain-paper print laid over the sheet stock: 1.5 mm too far left and 1 mm too low, so
    // the two crosses show what the correction has to make good.
    QImage overlay = printedSheet(exampleBook());
    {
        QPainter painter(&overlay);
        painter.setOpacity(0.55);
        painter.drawImage(QPoint(-mm(1.5), mm(1.0)), calibration);
    }
    // The sheet stock with its edge, and the two crosses enlarged three times beside them.
    const QRect stock(QPoint(mm(26.5), mm(39.9)), QSize(mm(114), mm(218.3)));
    const QRect cross = inkBounds(calibration).adjusted(-mm(4), -mm(4), mm(4), mm(4));
    const QImage enlarged = overlay.copy(cross).scaled(cross.size() * 3, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage picture = overlay.copy(stock.adjusted(-mm(12), -mm(12), mm(6), mm(6)));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
        painter.drawRect(QRect(QPoint(mm(12), mm(12)), stock.size()));
        const QPoint at(picture.width() - enlarged.width() - mm(14), mm(24));
        painter.drawImage(at, enlarged);
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawRect(QRect(at, enlarged.size()).adjusted(0, 0, -1, -1));
        painter.drawLine(QPoint(mm(12), mm(12)) + cross.center() - stock.topLeft(), at + QPoint(0, enlarged.height() / 2));
    }
    return save(framed(picture), out, "overlay.png") ? 0 : 1;
}
