// The calibration of each printer: its sections in the settings file, the scale around the page
// origin, the rulers of the calibration page; and the check of keys whose text will not fit their
// cell, held against the ink the renderer actually puts on a 600 dpi page.
#include "rendertestsupport.h"
#include "render/fontsubstitution.h"
#include "render/keyfit.h"
#include "render/printcalibration.h"
#include "unitstrings.h"
#include "settings/inifile.h"
#include "settings/windowsettings.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace cs;
using namespace rendertest;

namespace {

bool inkAt(const QImage& page, int x, int y)
{
    return page.rect().contains(x, y) && page.pixel(x, y) != qRgb(255, 255, 255);
}

// A hand-edited file in code page 932, with sections and lines the calibration does not own.
const QString HandEdited = QStringLiteral(
    "; 手で書いた設定\r\n"
    "[Print30]\r\nCaption=電話帳ゾ\r\n"
    "[Settei]\r\nTop=3\r\nSayu=-25\r\nJyoge=10\r\n\r\n"
    "[settei:OFFICE]\r\nSayu=30\r\nJyoge=-50\r\nScaleX=10100\r\nScaleY=$26AC\r\n"
    "[Settei:受付]\r\nScaleX=9950\r\n"
    "[Settei:Broken]\r\nSayu=10001\r\nJyoge=x\r\nScaleX=11001\r\nScaleY=8999\r\n"
    "[Settei:Office]\r\nSayu=1\r\n"
    "[Help]\r\nFileName=手引き.pdf\r\n");

} // namespace

class TestPrintCalibration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installJapaneseFontSubstitutes(); }
    void sectionsOfTheSettingsFile();
    void writingKeepsEveryOtherLine();
    void offsetsBeyondTheRangeReadAsZero_data();
    void offsetsBeyondTheRangeReadAsZero();
    void queueNamesASectionCannotHold();
    void scaleWorksAroundThePageOrigin_data();
    void scaleWorksAroundThePageOrigin();
    void calibrationPageHasRulersOf100mm_data();
    void calibrationPageHasRulersOf100mm();
    void fitAgreesWithTheInk_data();
    void fitAgreesWithTheInk();
    void countOverSheets();
};

void TestPrintCalibration::sectionsOfTheSettingsFile()
{
    const PrintCalibrations c = readPrintCalibrations(IniFile::fromBytes(sjis(HandEdited)));
    QCOMPARE(c.shared(), (PrintOffset{-25, 10}));
    // Section and queue names are compared without letter case; the first section of a name counts.
    QCOMPARE(c.forQueue(QStringLiteral("Office")), (PrintCalibration{PrintOffset{30, -50}, 10100, 9900}));
    QCOMPARE(c.forQueue(QStringLiteral("office")), c.forQueue(QStringLiteral("OFFICE")));
    // A key missing from a queue's section is the shared offset's, or true size.
    QCOMPARE(c.forQueue(QStringLiteral("受付")), (PrintCalibration{PrintOffset{-25, 10}, 9950, NoPrintScale}));
    // Values beyond their ranges, or no numbers, read as those defaults too.
    QCOMPARE(c.forQueue(QStringLiteral("Broken")), PrintCalibration(PrintOffset{-25, 10}));
    // A queue without a section of its own, and a print to no queue, take [Settei] at true size.
    QCOMPARE(c.forQueue(QStringLiteral("Elsewhere")), PrintCalibration(PrintOffset{-25, 10}));
    QCOMPARE(c.forQueue(QString()), PrintCalibration(PrintOffset{-25, 10}));
    QCOMPARE(c.own().size(), size_t(3));

    // No file: everything at 0 and true size.
    QTemporaryDir dir;
    const PrintCalibrations none = readPrintCalibrations(dir.path() + QLatin1Char('/'));
    QCOMPARE(none.forQueue(QStringLiteral("Office")), PrintCalibration());
    QVERIFY(none.own().empty());
}

// The round trip: what is written reads back, in code page 932, and every line the calibration
// does not own stays byte for byte where it was.
void TestPrintCalibration::writingKeepsEveryOtherLine()
{
    QTemporaryDir dir;
    const QString work = dir.path() + QLatin1Char('/');
    const QString path = work + MainSettingsFile;
    QVERIFY(test::writeFile(path, sjis(HandEdited)));
    IniFile ini = IniFile::load(path);
    writePrintCalibration(ini, QStringLiteral("Office"), {PrintOffset{-7, 8}, 10010, 9990});
    writePrintCalibration(ini, QStringLiteral("新しいプリンタ"), {PrintOffset{1, 2}, 10100, 10100});
    writeSharedPrintOffset(ini, PrintOffset{4, -4});
    QVERIFY(ini.save(path));

    const QByteArray expected = sjis(QStringLiteral(
        "; 手で書いた設定\r\n"
        "[Print30]\r\nCaption=電話帳ゾ\r\n"
        "[Settei]\r\nTop=3\r\nSayu=4\r\nJyoge=-4\r\n\r\n"
        "[settei:OFFICE]\r\nSayu=-7\r\nJyoge=8\r\nScaleX=10010\r\nScaleY=9990\r\n"
        "[Settei:受付]\r\nScaleX=9950\r\n"
        "[Settei:Broken]\r\nSayu=10001\r\nJyoge=x\r\nScaleX=11001\r\nScaleY=8999\r\n"
        "[Settei:Office]\r\nSayu=1\r\n"
        "[Help]\r\nFileName=手引き.pdf\r\n"
        "[Settei:新しいプリンタ]\r\nSayu=1\r\nJyoge=2\r\nScaleX=10100\r\nScaleY=10100\r\n"));
    QCOMPARE(test::readFile(path), expected);
    const PrintCalibrations back = readPrintCalibrations(work);
    QCOMPARE(back.shared(), (PrintOffset{4, -4}));
    QCOMPARE(back.forQueue(QStringLiteral("OFFICE")), (PrintCalibration{PrintOffset{-7, 8}, 10010, 9990}));
    QCOMPARE(back.forQueue(QStringLiteral("新しいプリンタ")), (PrintCalibration{PrintOffset{1, 2}, 10100, 10100}));

    // The whole table written to an empty file reads back as it was.
    IniFile fresh;
    writePrintCalibrations(fresh, back);
    const PrintCalibrations again = readPrintCalibrations(IniFile::fromBytes(fresh.toBytes()));
    QCOMPARE(again.shared(), back.shared());
    QCOMPARE(again.own().size(), back.own().size());
    for (const PrintCalibrations::Own& own : back.own())
        QCOMPARE(again.forQueue(own.queue), own.calibration);
}

// A correction beyond the range is read like one that is no number: as the default.
void TestPrintCalibration::offsetsBeyondTheRangeReadAsZero_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("read");
    QTest::newRow("largest") << QByteArray("10000") << 10000;
    QTest::newRow("smallest") << QByteArray("-10000") << -10000;
    QTest::newRow("one beyond the largest") << QByteArray("10001") << 0;
    QTest::newRow("one beyond the smallest") << QByteArray("-10001") << 0;
    QTest::newRow("hexadecimal beyond") << QByteArray("$2711") << 0;
    QTest::newRow("largest 32-bit") << QByteArray("2147483647") << 0;
    QTest::newRow("smallest 32-bit") << QByteArray("-2147483648") << 0;
}

void TestPrintCalibration::offsetsBeyondTheRangeReadAsZero()
{
    QFETCH(QByteArray, value);
    QFETCH(int, read);
    QCOMPARE(MaxPrintOffset, 10000);
    for (const QByteArray& key : {QByteArray("Sayu"), QByteArray("Jyoge")}) {
        const PrintOffset expected = key == "Sayu" ? PrintOffset{read, 0} : PrintOffset{0, read};
        QCOMPARE(readPrintCalibrations(IniFile::fromBytes("[Settei]\r\n" + key + "=" + value + "\r\n")).shared(), expected);
        const QByteArray own = "[Settei:Q]\r\n" + key + "=" + value + "\r\n";
        QCOMPARE(readPrintCalibrations(IniFile::fromBytes(own)).forQueue(QStringLiteral("Q")).offset, expected);
    }
}

void TestPrintCalibration::queueNamesASectionCannotHold()
{
    for (const QString& name : {QString(), QStringLiteral("a]b"), QStringLiteral(" lead"), QStringLiteral("Ω\u20AC\U0001F5A8")}) {
        QVERIFY2(!canKeepCalibrationFor(name), qPrintable(name));
        IniFile ini = IniFile::fromBytes("[Settei]\r\nSayu=1\r\n");
        writePrintCalibration(ini, name, {PrintOffset{1, 1}, 10100, 10100});
        QCOMPARE(ini.toBytes(), QByteArray("[Settei]\r\nSayu=1\r\n"));
    }
    QVERIFY(canKeepCalibrationFor(QStringLiteral("PDF")));
    QVERIFY(canKeepCalibrationFor(QStringLiteral("Canon_iP2700-series")));
}

// 600 dpi: a position x mm from the page origin (26.5, 39.9) lands at 600 * (origin + x * scale) / 25.4,
// so the origin itself stays and everything else moves in proportion; lengths scale with it.
void TestPrintCalibration::scaleWorksAroundThePageOrigin_data()
{
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<QList<int>>("expected");  // x(0), x(100), y(0), y(200), width(114), height(218.3)
    QTest::newRow("true size") << 10000 << 10000 << QList<int>{626, 2988, 943, 5667, 2693, 5157};
    QTest::newRow("1 % larger across") << 10100 << 10000 << QList<int>{626, 3012, 943, 5667, 2720, 5157};
    QTest::newRow("0.5 % smaller down") << 10000 << 9950 << QList<int>{626, 2988, 943, 5643, 2693, 5131};
    QTest::newRow("beyond the range is true size") << 20000 << 0 << QList<int>{626, 2988, 943, 5667, 2693, 5157};
}

void TestPrintCalibration::scaleWorksAroundThePageOrigin()
{
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(QList<int>, expected);
    Subroutins u;
    u.beginDrawing(600);
    u.applyPrintCalibration({PrintOffset{}, scaleX, scaleY});
    QCOMPARE((QList<int>{u.mmToDeviceX(Mm(0)).value(), u.mmToDeviceX(Mm(100)).value(), u.mmToDeviceY(Mm(0)).value(),
                         u.mmToDeviceY(Mm(200)).value(), u.mmToDeviceWidth(Mm(114.0)).value(),
                         u.mmToDeviceHeight(Mm(218.3)).value()}),
             expected);
    // A new drawing starts at true size until its calibration is given.
    u.beginDrawing(600);
    QCOMPARE(u.mmToDeviceX(Mm(100)).value(), 2988);
}

// The calibration page: the cross and two rulers of 100 mm, 15 mm beyond its centre along its arms,
// with their end ticks 100 mm apart on paper, times the printer's scale.
void TestPrintCalibration::calibrationPageHasRulersOf100mm_data()
{
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<QList<int>>("ends");  // x of the across ruler's ends, y of the down ruler's ends
    // 600 * (26.5 + 15) / 25.4 = 980.3, 600 * (26.5 + 115) / 25.4 = 3342.5; down from 39.9 mm.
    QTest::newRow("true size") << 10000 << 10000 << QList<int>{980, 3343, 1297, 3659};
    // 600 * (26.5 + 15.15) / 25.4 = 983.9, 600 * (26.5 + 116.15) / 25.4 = 3369.7; down 39.9 + 14.85 and + 113.85.
    QTest::newRow("1 % larger across, 1 % smaller down") << 10100 << 9900 << QList<int>{984, 3370, 1293, 3632};
}

void TestPrintCalibration::calibrationPageHasRulersOf100mm()
{
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(QList<int>, ends);
    QImage page = blankA4(600);
    Subroutins units;
    RenderContext context;
    context.units = &units;
    context.setCalibration({PrintOffset{}, scaleX, scaleY});
    int colour = 2;
    {
        QPainter painter(&page);
        renderCalibrationMark(painter, 600, context, colour);
    }
    QCOMPARE(colour, 0);
    const int cx = 626;
    const int cy = 943;
    QVERIFY(inkAt(page, cx, cy));  // the cross
    // The rulers run along the cross's arms, each from its start tick to its end tick.
    for (int x : {ends[0] + 3, (ends[0] + ends[1]) / 2, ends[1] - 3})
        QVERIFY2(inkAt(page, x, cy), qPrintable(QString::number(x)));
    for (int y : {ends[2] + 3, (ends[2] + ends[3]) / 2, ends[3] - 3})
        QVERIFY2(inkAt(page, cx, y), qPrintable(QString::number(y)));
    QVERIFY(!inkAt(page, ends[1] + 6, cy));
    QVERIFY(!inkAt(page, cx, ends[3] + 6));
    // The end ticks stand 3 mm (71 pixels) off the ruler, exactly at its ends.
    for (int x : {ends[0], ends[1]}) {
        QVERIFY2(inkAt(page, x, cy - 60) && inkAt(page, x, cy + 60), qPrintable(QString::number(x)));
        QVERIFY2(!inkAt(page, x - 5, cy - 60) && !inkAt(page, x + 5, cy - 60), qPrintable(QString::number(x)));
    }
    for (int y : {ends[2], ends[3]}) {
        QVERIFY2(inkAt(page, cx - 60, y) && inkAt(page, cx + 60, y), qPrintable(QString::number(y)));
        QVERIFY2(!inkAt(page, cx - 60, y - 5) && !inkAt(page, cx - 60, y + 5), qPrintable(QString::number(y)));
    }
    // Short ticks every 10 mm between them, none beyond.
    const int tenMm = (units.mmToDeviceX(Mm(25)) - units.mmToDeviceX(Mm(15))).value();
    QVERIFY(inkAt(page, ends[0] + tenMm, cy - 8));
    QVERIFY(!inkAt(page, ends[0] + tenMm, cy - 40));
    // Nothing else: no picture, no name, no keys.
    const QRect ink = inkBox(page, page.rect(), qRgb(255, 255, 255));
    QVERIFY2(std::abs(ink.right() - ends[1]) <= 2 && std::abs(ink.bottom() - ends[3]) <= 2,
             qPrintable(QStringLiteral("ink up to (%1, %2)").arg(ink.right()).arg(ink.bottom())));
}

// Keys that fit and that do not, at 600 dpi in the cell of position 30 (drawn last, so no later cell
// covers what leaves it): the check says what the ink says.
void TestPrintCalibration::fitAgreesWithTheInk_data()
{
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("alignment");  // TextAlignment
    QTest::addColumn<int>("layout");     // TextLayout
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("tall");
    const int left = int(TextAlignment::LeftJustify);
    const int centre = int(TextAlignment::Center);
    const int right = int(TextAlignment::RightJustify);
    const int top = int(TextLayout::Top);
    const int middle = int(TextLayout::Center);
    const int bottom = int(TextLayout::Bottom);
    QTest::newRow("short, 9 pt") << "内線12" << "" << 9 << centre << middle << false << false;
    QTest::newRow("four kanji, 9 pt, left") << "総務部長" << "" << 9 << left << top << false << false;
    QTest::newRow("seven kanji, 9 pt, left") << "総務部長室前廊" << "" << 9 << left << top << true << false;
    QTest::newRow("seven kanji, 9 pt, centred") << "総務部長室前廊" << "" << 9 << centre << middle << true << false;
    QTest::newRow("seven kanji, 9 pt, right") << "総務部長室前廊" << "" << 9 << right << bottom << true << false;
    QTest::newRow("latin, 9 pt") << "Extension 1234567" << "" << 9 << left << middle << true << false;
    QTest::newRow("two short lines, 7 pt") << "営業" << "第一課" << 7 << centre << middle << false << false;
    QTest::newRow("second line too wide") << "営業" << "第一営業部第二課長" << 7 << left << middle << true << false;
    QTest::newRow("two lines, 16 pt") << "営" << "業" << 16 << centre << middle << false << true;
    QTest::newRow("two lines, 16 pt, top") << "営" << "業" << 16 << centre << top << false << true;
    QTest::newRow("one letter, 36 pt") << "営" << "" << 36 << centre << middle << false << true;
    QTest::newRow("three kanji, 36 pt") << "営業部" << "" << 36 << centre << middle << true << true;
    QTest::newRow("spaces only") << "      " << "" << 9 << left << top << false << false;
}

void TestPrintCalibration::fitAgreesWithTheInk()
{
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(int, points);
    QFETCH(int, alignment);
    QFETCH(int, layout);
    QFETCH(bool, wide);
    QFETCH(bool, tall);
    SheetBook book = freshBook();
    Sheet& sheet = book.sheets[1];
    sheet.phoneType = PhoneType::Buttons30;
    for (int label = 1; label <= FixedLabelCount; ++label)
        sheet.fixedLabels[label].text.clear();
    KeyCell& key = sheet.keys[30];
    key.line1 = sjis(line1);
    key.line2 = sjis(line2);
    key.fontSize = points;
    key.alignment = TextAlignment(alignment);
    key.layout = TextLayout(layout);
    key.textColor = 0;
    key.backColor = 0xFFFFFF;

    const KeyFit fit = checkKeyFit(key, 30, 600);
    const QImage page = renderPage(book, 600, solidPicture(Qt::white));
    Subroutins units;
    units.beginDrawing(600);
    const QRect cell = keyBackgroundOnDevice(units, 30);
    // Ink anywhere but in the cell and the calibration cross at the top left.
    bool inkAcross = false;
    bool inkDown = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 1300; x < page.width(); ++x) {
            if (cell.contains(x, y) || !inkAt(page, x, y))
                continue;
            inkAcross = inkAcross || x < cell.left() || x > cell.right();
            inkDown = inkDown || y < cell.top() || y > cell.bottom();
        }
    }
    QVERIFY(!inkAt(page, cell.left() - 1, 0));  // the scan starts left of every cell it could reach
    QCOMPARE(inkAcross, wide);
    QCOMPARE(inkDown, tall);
    QCOMPARE(fit.line1TooWide || fit.line2TooWide, wide);
    QCOMPARE(fit.tooTall, tall);
    QCOMPARE(fit.fits(), !wide && !tall);
    QCOMPARE(keyFitToolTip(fit).isEmpty(), fit.fits());
}

void TestPrintCalibration::countOverSheets()
{
    SheetBook book = freshBook();
    book.sheets[1].phoneType = PhoneType::Buttons30;
    book.sheets[2].phoneType = PhoneType::Buttons18;
    const QByteArray tooLong = sjis(QStringLiteral("総務部長室前廊下"));
    book.sheets[1].keys[1].line1 = tooLong;
    book.sheets[1].keys[30].line2 = tooLong;
    book.sheets[2].keys[18].line1 = tooLong;
    book.sheets[2].keys[25].line1 = tooLong;  // not drawn on an 18-key sheet
    book.sheets[2].keys[3].line1 = sjis(QStringLiteral("内線"));
    std::vector<SheetSource> sheets;
    for (int n : {1, 2}) {
        SheetSource source;
        source.book = &book;
        source.currentSheet = n;
        source.keyNumberOffset = keyNumberOffsetFor(book.sheets[n].phoneType);
        sheets.push_back(source);
    }
    QCOMPARE(countKeysThatDoNotFit(sheets, 600), 3);
    QCOMPARE(countKeysThatDoNotFit({sheets[1]}, 600), 1);
    QCOMPARE(countKeysThatDoNotFit({}, 600), 0);

    KeyFit fit;
    fit.twoLines = true;
    fit.line2TooWide = true;
    QCOMPARE(keyFitToolTip(fit), QStringLiteral("2行目が長すぎて、印刷するとキーからはみ出します。"));
    fit = KeyFit{};
    fit.twoLines = true;
    fit.tooTall = true;
    QCOMPARE(keyFitToolTip(fit), QStringLiteral("2行では高すぎて、印刷するとキーからはみ出します。"));
}

QTEST_MAIN(TestPrintCalibration)
#include "test_printcalibration.moc"
