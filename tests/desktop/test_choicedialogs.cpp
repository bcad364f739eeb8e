// Qt's colour and font dialogs as the program opens them: preset to the given values, the choice
// returned in the program's own terms, nothing on cancel.
#include "desktop/printerfonts.h"
#include "desktop/qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <QtTest>

using namespace cs;

namespace {

// Runs `act` on the modal dialog of type D as soon as it is open.
template <typename D, typename F>
void whenOpen(F act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no dialog of the expected type");
            return;
        }
        act(dialog);
    });
}

} // namespace

class ChoiceDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void colourDialog()
    {
        QtChoiceDialogs dialogs;
        QColor preset;
        whenOpen<QColorDialog>([&preset](QColorDialog* d) {
            preset = d->currentColor();
            d->setCurrentColor(QColor(0x12, 0x34, 0x56));
            d->accept();
        });
        QCOMPARE(dialogs.chooseColor(0x0000FF), std::optional<Color>(0x563412));
        QCOMPARE(preset, QColor(255, 0, 0));

        whenOpen<QColorDialog>([](QColorDialog* d) { d->reject(); });
        QCOMPARE(dialogs.chooseColor(0), std::optional<Color>());
    }

    void fontDialog()
    {
        const QStringList usable = printerFonts();
        if (usable.isEmpty())
            QSKIP("no font with a Japanese name on this machine");
        QtChoiceDialogs dialogs;
        QFont preset;
        whenOpen<QFontDialog>([&preset](QFontDialog* d) {
            preset = d->currentFont();
            QFont chosen = d->currentFont();
            chosen.setPointSize(20);
            chosen.setItalic(true);
            chosen.setBold(false);
            d->setCurrentFont(chosen);
            d->accept();
        });
        const FontChoice initial{usable.constFirst(), 0x00FF00, FontStyle::Bold | FontStyle::Underline, 14};
        const std::optional<FontChoice> chosen = dialogs.chooseFont(initial);
        QCOMPARE(preset.pointSize(), 14);
        // Preset to the key's face, whichever of its names the dialog lists it by.
        QVERIFY2(familyNamesOf(usable.constFirst()).contains(preset.family()), qPrintable(preset.family()));
        QVERIFY(preset.underline());
        QVERIFY(chosen);
        QCOMPARE(chosen->size, 20);
        QVERIFY(chosen->style & FontStyle::Underline);
        // A family without a bold face cannot be shown bold in the dialog: the key keeps its
        // bold rather than losing it to a dialog confirmed as it was.
        const QString family = preset.family();
        bool boldFace = false;
        for (const QString& style : QFontDatabase::styles(family))
            boldFace = boldFace || QFontDatabase::weight(family, style) >= QFont::DemiBold;
        QCOMPARE(bool(chosen->style & FontStyle::Bold), !boldFace);
        // The dialog has no colour of its own: the colour comes back as it went in.
        QCOMPARE(chosen->color, 0x00FF00);
        // The face comes back under its Japanese name, so the printer font list knows it.
        QVERIFY2(usable.contains(chosen->name), qPrintable(chosen->name));

        whenOpen<QFontDialog>([](QFontDialog* d) { d->reject(); });
        QVERIFY(!dialogs.chooseFont(initial));
    }

    // Confirmed at once, the dialog hands back the key exactly as it came, whatever this machine
    // draws it with; it opens on that face, not on some other.
    void confirmedAtOnceChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("size");
        QTest::newRow("substituted face, bold italic") << QStringLiteral("ＭＳ Ｐゴシック") << int(FontStyle::Bold | FontStyle::Italic) << 11;
        QTest::newRow("installed face by its Japanese name") << QStringLiteral("IPA Pゴシック") << int(FontStyle::Bold | FontStyle::Underline) << 14;
        QTest::newRow("face not installed") << QStringLiteral("HG丸ｺﾞｼｯｸM-PRO") << int(FontStyle::Italic) << 9;
        QTest::newRow("size of nothing from a file") << QStringLiteral("ＭＳ Ｐゴシック") << int(FontStyle::Plain) << 0;
    }

    void confirmedAtOnceChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, style);
        QFETCH(int, size);
        if (printerFonts().isEmpty())
            QSKIP("no font with a Japanese name on this machine");
        // As the program sets it up at its start.
        QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
        QtChoiceDialogs dialogs;
        QFont preset;
        whenOpen<QFontDialog>([&preset](QFontDialog* d) {
            preset = d->currentFont();
            d->accept();
        });
        const FontChoice initial{name, 0x3366FF, static_cast<FontStyleSet>(style), size};
        const std::optional<FontChoice> chosen = dialogs.chooseFont(initial);
        QVERIFY(chosen);
        QCOMPARE(chosen->name, initial.name);
        QCOMPARE(int(chosen->style), style);
        QCOMPARE(chosen->size, size);
        QCOMPARE(chosen->color, initial.color);
        // The face shown is one that holds Japanese text, as the key is drawn with it here.
        QVERIFY2(isPrinterFontUsable(japaneseFamilyName(preset.family())), qPrintable(preset.family()));
        QCOMPARE(preset.pointSize(), size > 0 ? size : 1);
        QCOMPARE(preset.underline(), bool(style & FontStyle::Underline));
    }

    // Another family chosen with its plain face: a style bit that family has a face for is
    // dropped as the dialog shows it; one it has none for cannot be shown and stays.
    void anotherFamilyKeepsOnlyTheStylesItHasNoFaceFor_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("italic faces, no bold one") << false << true;
        QTest::newRow("bold faces, no italic one") << true << false;
    }

    void anotherFamilyKeepsOnlyTheStylesItHasNoFaceFor()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const auto faces = [](const QString& family) {
            bool b = false;
            bool i = false;
            for (const QString& style : QFontDatabase::styles(family)) {
                b = b || QFontDatabase::weight(family, style) >= QFont::DemiBold;
                i = i || QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
            }
            return std::pair{b, i};
        };
        QString family;
        for (const QString& f : QFontDatabase::families())
            if (faces(f) == std::pair{bold, italic} && !QFontDatabase::styles(f).isEmpty()) {
                family = f;
                break;
            }
        if (family.isEmpty())
            QSKIP("no family with these faces on this machine");
        QtChoiceDialogs dialogs;
        QString shownFamily;
        whenOpen<QFontDialog>([&](QFontDialog* d) {
            QFont plain(family);
            plain.setPointSize(12);
            plain.setBold(false);
            plain.setItalic(false);
            d->setCurrentFont(plain);
            shownFamily = d->currentFont().family();
            d->accept();
        });
        const FontChoice initial{QStringLiteral("IPA Pゴシック"), Black, FontStyle::Bold | FontStyle::Italic, 12};
        const std::optional<FontChoice> chosen = dialogs.chooseFont(initial);
        QVERIFY(chosen);
        QCOMPARE(faces(shownFamily), (std::pair{bold, italic}));
        QCOMPARE(bool(chosen->style & FontStyle::Bold), !bold);
        QCOMPARE(bool(chosen->style & FontStyle::Italic), !italic);
    }
};

QTEST_MAIN(ChoiceDialogsTest)
#include "test_choicedialogs.moc"
