// Builds the help guide PDF from its chapter sources:
//   cardscriber-guide CHAPTER_DIR PICTURE_DIR OUT.pdf
// Each chapter is a small HTML file (h1 for its title, h2, p, ol, ul, table, img); they are laid out
// in file-name order after a title page and a contents list, each on a new page, with Qt's text
// document, and written as PDF in the IPA fonts. A picture the text names must exist.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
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
    QString contents = QStringLiteral("<h2>目次</h2><ol>");
    QString body;
    for (const QString& file : files) {
        const QString text = readText(chapters.filePath(file));
        const QRegularExpressionMatch heading = title.match(text);
        if (!heading.hasMatch())
            return fail(QStringLiteral("%1 has no <h1> title").arg(file));
        contents += QStringLiteral("<li>%1</li>").arg(heading.captured(1));
        for (auto it = image.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            const QImage picture(pictures.filePath(name));
            if (picture.isNull())
                return fail(QStringLiteral("%1: picture %2 not found in %3").arg(file, name, pictures.path()));
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        }
        body += QStringLiteral("<div style=\"page-break-before: always\">%1</div>").arg(text);
    }
    contents += QStringLiteral("</ol>");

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
    document.print(&writer);
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("could not write %1").arg(output));
    return 0;
}
