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
};

QTEST_MAIN(ChoiceDialogsTest)
#include "test_choicedialogs.moc"
