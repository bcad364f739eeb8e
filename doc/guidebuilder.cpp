// Builds the help guide PDF from its chapter sources:
//   cardscriber-guide CHAPTER_DIR PICTURE_DIR OUT.pdf
// Each chapter is a small HTML file (h1 for its title, numbered, h2, p, ol, ul, table, img); they are
// laid out in file-name order after a title page and a contents list, each on a new page, with Qt's
// text document, and written as PDF in the IPA fonts. A picture the text names must exist; a picture
// and its caption go in one paragraph (or one table), which a page end never cuts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>

namespace {

const QString StyleSheet = QStringLiteral(
    "body { font-family: 'IPAPGothic'; font-size: 10.5pt; }"
    "h1 { font-size: 18pt; color: #1f3550; margin-bottom: 10px; }"
    "h2 { font-size: 13pt; color: #2d6aa8; margin-top: 14px; }"
    "p { margin-top: 4px; margin-bottom: 4px; line-height: 140%; }"
    "li { margin-bottom: 2px; }"
    "td, th { padding: 3px; }"
    "th { background-color: #dde8f4; }"
    ".note { background-color: #fff6d8; }"
    ".caption { color: #555555; font-size: 9pt; }"
    "kbd { font-family: 'IPAGothic'; }");

int fail(const QString& message)
{
    std::fprintf(stderr, "cardscriber-guide: %s\n", qPrintable(message));
    return 1;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool holdsPicture(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return true;
    return false;
}

// A paragraph or table with a picture that a page end would cut starts on the next page instead;
// each move changes what follows, so the search starts again after it.
void keepPicturesWhole(QTextDocument& document, qreal pageHeight)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (bool moved = true; moved;) {
        moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            if (!holdsPicture(block))
                continue;
            QTextCursor cursor(block);
            QTextTable* table = cursor.currentTable();
            const QRectF box = table ? layout->frameBoundingRect(table) : layout->blockBoundingRect(block);
            if (int(box.top() / pageHeight) == int((box.bottom() - 1) / pageHeight))
                continue;
            if (table) {
                QTextTableFormat format = table->format();
                if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                    continue;
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(format);
            } else {
                QTextBlockFormat format = block.blockFormat();
                if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                    continue;
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.setBlockFormat(format);
            }
            moved = true;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return fail(QStringLiteral("usage: cardscriber-guide CHAPTER_DIR PICTURE_DIR OUT.pdf"));
    const QDir chapters(QString::fromLocal8Bit(argv[1]));
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QString output = QString::fromLocal8Bit(argv[3]);

    const QStringList files = chapters.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return fail(QStringLiteral("no chapters in %1").arg(chapters.path()));

    QTextDocument document;
    document.setDefaultStyleSheet(StyleSheet);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);

    static const QRegularExpression title(QStringLiteral("<h1>(.*?)</h1>"));
    static const QRegularExpression image(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    // The chapter titles carry their numbers: the contents list adds none of its own.
    QString contents = QStringLiteral("<h2>目次</h2>");
    QString body;
    for (const QString& file : files) {
        const QString text = readText(chapters.filePath(file));
        const QRegularExpressionMatch heading = title.match(text);
        if (!heading.hasMatch())
            return fail(QStringLiteral("%1 has no <h1> title").arg(file));
        contents += QStringLiteral("<p style=\"margin-left: 16px\">%1</p>").arg(heading.captured(1));
        for (auto it = image.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            const QImage picture(pictures.filePath(name));
            if (picture.isNull())
                return fail(QStringLiteral("%1: picture %2 not found in %3").arg(file, name, pictures.path()));
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        }
        body += QStringLiteral("<div style=\"page-break-before: always\">%1</div>").arg(text);
    }

    const QString cover = QStringLiteral(
        "<p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p>"
        "<p align=\"center\" style=\"font-size: 28pt; color: #1f3550\">カードスクライバ 2008</p>"
        "<p align=\"center\" style=\"font-size: 20pt\">ヘルプガイド</p>"
        "<p align=\"center\">電話機の表示シートを作って印刷するプログラムの使い方</p>"
        "<p>&nbsp;</p>");
    document.setHtml(QStringLiteral("<html><body>%1%2%3</body></html>").arg(cover, contents, body));

    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("カードスクライバ 2008 ヘルプガイド"));
    writer.setCreator(QStringLiteral("cardscriber-guide"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Laid out on an A4 page with margins of 2 cm in the screen's units, as the text document
    // measures without a device, so that where the pages end is known before anything is
    // written; then drawn page by page, scaled to the PDF's resolution, with its number at the foot.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const qreal margin = 2 / 2.54 * screenDpi;
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(margin);
    document.rootFrame()->setFrameFormat(frame);
    const QSizeF page(210 / 25.4 * screenDpi, 297 / 25.4 * screenDpi);
    document.setPageSize(page);
    keepPicturesWhole(document, page.height());
    QPainter painter(&writer);
    const qreal scale = writer.logicalDpiY() / screenDpi;
    painter.scale(scale, scale);
    // The painter draws in the screen's pixels, scaled up: a font sized in points would be measured
    // at the PDF's resolution and come out three times too large. The number is set in 9 points.
    QFont numberFont = document.defaultFont();
    numberFont.setPixelSize(qRound(9 * screenDpi / 72));
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    for (int n = 0; n < document.pageCount(); ++n) {
        if (n > 0)
            writer.newPage();
        painter.save();
        const QRectF shown(0, n * page.height(), page.width(), page.height());
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        const QString number = QString::number(n + 1);
        // Centred in the bottom margin, clear of the last line of text.
        painter.drawText(QPointF((page.width() - metrics.horizontalAdvance(number)) / 2,
                                 page.height() - margin / 2 + metrics.ascent() / 2),
                         number);
    }
    painter.end();
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("could not write %1").arg(output));
    return 0;
}
