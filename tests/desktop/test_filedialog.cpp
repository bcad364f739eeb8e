// Qt's own file dialog, where the desktop gives none: its detail columns in Japanese and wide
// enough for what they show.
#include "desktop/qtdialogs.h"
#include "testfiles.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace cs;

// Opens the file dialog on a temporary directory with six entries and reads its detail view while
// it is open. openFile() blocks, so a zero timer queued beforehand does the reading inside the
// dialog's event loop, stores the cells, title and any width complaints in locals, and rejects the
// dialog. The checks run after openFile() has returned.
class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void detailColumnsAreJapaneseAndWhole();
};

void FileDialogTest::detailColumnsAreJapaneseAndWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("サブフォルダ")));
    // The sizes are picked for the size column: 15 characters and a line end make 17 bytes, 123456
    // bytes are 120.56 KB and show as 121, 1024 show as 1 KB and 1025 already as 2 KB.
    QVERIFY(test::writeFile(dir.path() + QStringLiteral("/内線.tmr"), QByteArray("CardScriberV2.0\r\n")));
    QVERIFY(test::writeFile(dir.path() + "/big.tmr", QByteArray(123456, 'x')));
    QVERIFY(test::writeFile(dir.path() + "/photo.jpg", QByteArray(1024, 'x')));
    QVERIFY(test::writeFile(dir.path() + "/notes.txt", QByteArray(1025, 'x')));
    QVERIFY(test::writeFile(dir.path() + "/README", QByteArray("x")));

    QHash<QString, QStringList> rows;  // name -> size, type, date
    QString widthReport;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->setViewMode(QFileDialog::Detail);
        // The dialog opens with the *.tmr filter, which would hide the picture, the text file and
        // README.
        dialog->setNameFilter(QStringLiteral("すべて (*)"));
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree)
            return;
        // The model fills in the background, so this is called repeatedly and starts afresh each
        // time until all six entries are there.
        const auto collect = [&] {
            rows.clear();
            const QAbstractItemModel* model = tree->model();
            const QModelIndex root = tree->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                QStringList cells;
                for (int c = 1; c < 4; ++c)
                    cells << model->index(r, c, root).data().toString();
                rows.insert(model->index(r, 0, root).data().toString(), cells);
            }
            return rows.size() == 6;
        };
        // Rejecting on timeout lets openFile() return, and the row count check then reports the
        // failure.
        if (!QTest::qWaitFor(collect, 10000)) {
            dialog->reject();
            return;
        }
        QTest::qWait(100);
        // Each text with its cell's padding must fit its column: nothing ends in "…".
        const QFontMetrics metrics = tree->fontMetrics();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            for (int c = 1; c < 4; ++c) {
                // Cells start at column 1, so the size in column 1 is at index 0.
                const int needed = metrics.horizontalAdvance(it.value().at(c - 1)) + 6;
                // Collected as text and checked at the end: a QVERIFY here would leave just the
                // lambda, with the dialog still open.
                if (tree->columnWidth(c) < needed)
                    widthReport += QStringLiteral("%1 column %2: %3 < %4; ").arg(it.key()).arg(c).arg(tree->columnWidth(c)).arg(needed);
            }
        dialog->reject();
    });
    QtFileDialogs files;
    const auto chosen = files.openFile(dir.path() + "/none.tmr", FileFilter{QStringLiteral("示名条片ﾌｧｲﾙ"), QStringLiteral("*.tmr")},
                                       QStringLiteral("tmr"));
    QVERIFY(!chosen);
    QCOMPARE(title, QStringLiteral("開く"));
    QCOMPARE(rows.size(), 6);

    const struct {
        const char* name;
        const char* size;
        const char* type;
    } expected[] = {
        {"サブフォルダ", "", "フォルダー"}, {"内線.tmr", "17 バイト", "シートブック"}, {"big.tmr", "121 KB", "シートブック"},
        {"photo.jpg", "1 KB", "JPEG 画像"}, {"notes.txt", "2 KB", "TXT ファイル"}, {"README", "1 バイト", "ファイル"}};
    // The dates change with each run, so only their shape is checked, as in 2024/03/05 09:07.
    static const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$"));
    for (const auto& e : expected) {
        const QStringList cells = rows.value(QString::fromUtf8(e.name));
        // A name not found gives an empty list, so this check must precede the at() calls.
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0), QString::fromUtf8(e.size));
        QCOMPARE(cells.at(1), QString::fromUtf8(e.type));
        QVERIFY2(date.match(cells.at(2)).hasMatch(), qPrintable(cells.at(2)));
    }
    QVERIFY2(widthReport.isEmpty(), qPrintable(widthReport));
}

QTEST_MAIN(FileDialogTest)
#include "test_filedialog.moc"
