// Code page 932 conversion: the Microsoft table with its NEC and IBM rows, and refusals.
#include "model/cp932.h"

#include <QtTest>

// Checks the conversion between QString and code page 932 bytes in both directions, and what
// happens where there is no counterpart. encode() and decode() give no value for such input, while
// toDisplay() still gives text with U+FFFD in it. The helpers are held to the same rules:
// canEncode() and byteCount() to encoding, isValid() to decoding. fileNamePart() cuts a path in
// bytes and has to read two-byte characters as units.
class TestCp932 : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void doubleCodedCharacterDecodesFromBothRows();
    void controlBytesStayAsTheyAre();
    void invalidBytesAreReportedNotAltered();
    void unencodableTextIsRefused();
    void byteCounting();
    void validityWithoutConvertingAgreesWithDecoding();
    void fileNamePart_data();
    void fileNamePart();
};

// Each row is tested in both directions, so only pairs that survive the way there and back belong
// here.
void TestCp932::mapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("square mm (NEC row 13)") << QStringLiteral("㎜") << QByteArray("\x87\x6F");
    QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("fullwidth tilde") << QString(QChar(0xFF5E)) << QByteArray("\x81\x60");
    QTest::newRow("fullwidth hyphen-minus") << QString(QChar(0xFF0D)) << QByteArray("\x81\x7C");
    QTest::newRow("taka (IBM row)") << QStringLiteral("髙") << QByteArray("\xFB\xFC");
    QTest::newRow("zo, trail byte 0x5D") << QStringLiteral("ゾ") << QByteArray("\x83\x5D");
    QTest::newRow("so, trail byte backslash") << QStringLiteral("ソ") << QByteArray("\x83\x5C");
    QTest::newRow("half-width katakana") << QStringLiteral("ﾌｧｲﾙ") << QByteArray("\xCC\xA7\xB2\xD9");
    QTest::newRow("ascii") << QStringLiteral("Abc 12") << QByteArray("Abc 12");
    QTest::newRow("default font") << QStringLiteral("ＭＳ Ｐゴシック")
                                  << QByteArray("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
}

void TestCp932::mapping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The fallback text turns a refusal into a readable mismatch.
    QCOMPARE(cp932::encode(text).value_or("<none>"), bytes);
    QCOMPARE(cp932::decode(bytes).value_or("<none>"), text);
    QVERIFY(cp932::canEncode(text));
}

// Encoding gives 0xFB 0xFC for this character, so text read from 0xEE 0xE0 is not written back
// with the same bytes.
void TestCp932::doubleCodedCharacterDecodesFromBothRows()
{
    // The NEC-selected copy of the IBM row decodes to the same character.
    QCOMPARE(cp932::decode(QByteArray("\xEE\xE0")).value_or("<none>"), QStringLiteral("髙"));
    QCOMPARE(cp932::decode(QByteArray("\xFB\xFC")).value_or("<none>"), QStringLiteral("髙"));
}

void TestCp932::controlBytesStayAsTheyAre()
{
    const QByteArray controls("\x1A\x1C\x7F", 3);
    const QString decoded = cp932::decode(controls).value_or("<none>");
    // fromLatin1() gives each byte the code point of the same value, which is the mapping expected
    // here.
    QCOMPARE(decoded, QString::fromLatin1(controls));
    QCOMPARE(cp932::encode(decoded).value_or("<none>"), controls);
}

void TestCp932::invalidBytesAreReportedNotAltered()
{
    // Two single bytes with no character, a lead byte with a trail byte outside the range, and a
    // lead byte at the end of the text.
    for (const QByteArray& bad : {QByteArray("\x80"), QByteArray("\xA0"), QByteArray("\x81\x7F"), QByteArray("ab\x81")}) {
        QVERIFY2(!cp932::decode(bad).has_value(), bad.toHex().constData());
        QVERIFY(cp932::toDisplay(bad).contains(QChar(0xFFFD)));
    }
    // The bad byte costs one mark and reading goes on with the next byte, so the pair 0x83 0x5D is
    // still recognised.
    QCOMPARE(cp932::toDisplay(QByteArray("a\x80\x83\x5D")), QStringLiteral("a\uFFFDゾ"));
}

void TestCp932::unencodableTextIsRefused()
{
    const QString text = QStringLiteral("café");
    QVERIFY(!cp932::encode(text).has_value());
    QVERIFY(!cp932::canEncode(text));
    QCOMPARE(cp932::firstUnencodable(text), QStringLiteral("é"));
    // An empty string means that everything can be encoded.
    QCOMPARE(cp932::firstUnencodable(QStringLiteral("ok")), QString());
    // The emoji takes two UTF-16 units and has to come back whole, not as half a pair.
    const QString emoji = QStringLiteral("a\U0001F600");
    QCOMPARE(cp932::firstUnencodable(emoji), QStringLiteral("\U0001F600"));
}

void TestCp932::byteCounting()
{
    QCOMPARE(cp932::byteCount(QStringLiteral("スピーカ")), 8);
    // The half-width voicing mark is a character of its own, so there are five characters of one
    // byte each.
    QCOMPARE(cp932::byteCount(QStringLiteral("ｽﾋﾟｰｶ")), 5);
    QCOMPARE(cp932::byteCount(QStringLiteral("A髙")), 3);
    // -1 marks text that cannot be encoded.
    QCOMPARE(cp932::byteCount(QStringLiteral("é")), -1);
}

void TestCp932::fileNamePart_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("windows path") << QByteArray("C:\\data\\book.tmr") << QByteArray("book.tmr");
    // The colon ends the drive part even without a backslash after it.
    QTest::newRow("drive only") << QByteArray("C:book.tmr") << QByteArray("book.tmr");
    QTest::newRow("unix path") << QByteArray("/home/a/b.tmr") << QByteArray("b.tmr");
    // "ソ" ends in the backslash byte; it must not cut the name.
    QTest::newRow("trail byte backslash") << QByteArray("C:\\x\\\x83\x5C.tmr") << QByteArray("\x83\x5C.tmr");
    QTest::newRow("no folder") << QByteArray("a.tmr") << QByteArray("a.tmr");
}

void TestCp932::fileNamePart()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QCOMPARE(cp932::fileNamePart(path), name);
}

void TestCp932::validityWithoutConvertingAgreesWithDecoding()
{
    // Every single byte and every pair, each also after an ASCII byte and before a half-width kana.
    for (int a = 0; a < 256; ++a) {
        const QByteArray one(1, static_cast<char>(a));
        QCOMPARE(cp932::isValid(one), cp932::decode(one).has_value());
        for (int b = 0; b < 256; ++b) {
            const QByteArray two = one + static_cast<char>(b);
            // The byte behind matters when the second byte is a lead byte: in 0x41 0x82 0xB1 the
            // last two are read as one character.
            const QByteArray mixed = "x" + two + "\xB1";
            // A plain comparison with QFAIL names the failing pair in hex.
            if (cp932::isValid(mixed) != cp932::decode(mixed).has_value())
                QFAIL(qPrintable(QStringLiteral("%1 %2").arg(a, 2, 16).arg(b, 2, 16)));
        }
    }
    // Empty input counts as valid.
    QVERIFY(cp932::isValid(QByteArray()));
    QVERIFY(!cp932::isValid("abc\x82"));  // a lead byte without its trail
    QVERIFY(cp932::isValid(QByteArray("\x87\x6F\xFB\xFC\x81\x60")));
}

QTEST_APPLESS_MAIN(TestCp932)
#include "test_cp932.moc"
