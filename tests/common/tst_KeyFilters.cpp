/*
 * Checks the key filters that turn one typed character into the character to insert, or into a
 * null QChar that refuses it. They are tested first as plain functions, then through KeyFilter on
 * a QLineEdit. The data-driven slots call filterKey, PostalCodeDigit_Key and PersianLayoutChar
 * directly. The edit slots send real key events, so the whole path from event to edited text is
 * covered. The Persian keyboard is process-wide state set by SetBiDiKeyboard, and cleanup resets
 * it to 0 after every test function so no test inherits a layout another left on.
 */
#include "common/Cp1256.h"
#include "common/KeyFilters.h"
#include "common/PersianKeyboard.h"
#include "common/ui/KeyFilter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Registering KeyClass as a metatype lets QTest store it in a data column and read it back with
// QFETCH.
Q_DECLARE_METATYPE(KeyClass)

namespace {

// A default QChar is the null character; the filters return it to mean the key is refused, so
// every refusal row expects kNull.
constexpr QChar kNull;
// Backspace travels through the filters as a character. Most classes return it unchanged, but
// NumberSlash and NumberSlashDash refuse it, as their rows expect.
constexpr QChar kBs = kBackspaceKey;

// Letters named by their code points, so that look-alikes cannot slip in.
constexpr QChar kAlef {u'\u0627'}; // byte 199, first of the block
// Together with kAlef this bounds the contiguous block 199-237 that persianCharByByte walks byte
// by byte.
constexpr QChar kArabicYeh {u'\u064A'}; // byte 237, last of the block
// Having no byte of its own, the Persian yeh is expected back as the Arabic yeh from every
// Persian-letter class and from Any.
constexpr QChar kPersianYeh {u'\u06CC'}; // not in the code page
constexpr QChar kAlefMaksura {u'\u0649'}; // byte 236
constexpr QChar kMultiply {u'\u00D7'}; // byte 215, inside the block
constexpr QChar kAGrave {u'\u00E0'}; // byte 224, inside the block
constexpr QChar kTatweel {u'\u0640'}; // byte 220
constexpr QChar kGaf {u'\u06AF'}; // byte 144
constexpr QChar kKeheh {u'\u06A9'}; // byte 152
constexpr QChar kAlefMadda {u'\u0622'}; // byte 194
constexpr QChar kJeh {u'\u0698'}; // byte 142
constexpr QChar kYehHamza {u'\u0626'}; // byte 198
constexpr QChar kHamza {u'\u0621'}; // byte 193
constexpr QChar kPeh {u'\u067E'}; // byte 129
constexpr QChar kTcheh {u'\u0686'}; // byte 141
constexpr QChar kWawHamza {u'\u0624'}; // byte 196, outside the accepted set
constexpr QChar kAlefHamza {u'\u0623'}; // byte 195, outside
constexpr QChar kICircumflex {u'\u00EE'}; // byte 238, just after the block
constexpr QChar kZwnj {u'\u200C'}; // byte 157
constexpr QChar kArabicComma {u'\u060C'}; // byte 161
// These two digits come back from every digit-accepting class as the ASCII digit of the same
// value, for example kPersian5 gives '5'.
constexpr QChar kPersian5 {u'\u06F5'};
constexpr QChar kArabicIndic3 {u'\u0663'};

// One key press and release carrying text; QTest::keyClicks cannot send Persian text.
void typeChar(QWidget *w, QChar c, Qt::Key key = Qt::Key_unknown, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The key code defaults to Key_unknown, so only the event text carries the character; the edit
    // tests that use this helper rely on the filter reading that text.
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
    QCoreApplication::sendEvent(w, &release);
}

// Sends each character as its own press and release, in order, so a refused character in the
// middle does not stop the ones after it.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text)
        typeChar(w, c);
}

} // namespace

class tst_KeyFilters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function; 0 switches the Persian layout off, as biDiKeyboardModes
    // confirms, so later tests start from Latin input.
    void cleanup() { SetBiDiKeyboard(0); }

    void filters_data();
    void filters();
    void persianCharByByte();
    void postalCodeDigit_data();
    void postalCodeDigit();
    void persianLayout_data();
    void persianLayout();
    void biDiKeyboardModes();

    void editRefusesKey();
    void editTypesNormalisedDigit();
    void editBackspace_data();
    void editBackspace();
    void editPassesEnterAndShortcuts();
    void editPersianKeyboard();
    void editReplacementKeepsMaxLength();
    void editPostalCodeHalves();
    void editPostalCodeAtCaret();
};

// Each row gives a filter class, the character typed and the character the filter must return,
// with kNull for a refusal.
void tst_KeyFilters::filters_data()
{
    QTest::addColumn<KeyClass>("keyClass");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("result");

    // The row names become QTest row names, so each must be unique across the whole table.
    struct Row {
        const char *name;
        KeyClass cls;
        QChar key;
        QChar result;
    };
    using K = KeyClass;
    // Rows are grouped by class; each group checks accepted characters, refused neighbours such as
    // '.' or '-', and the class's handling of backspace.
    const Row rows[] = {
        {"digit 0", K::Digit, u'0', u'0'},
        {"digit 9", K::Digit, u'9', u'9'},
        {"digit letter", K::Digit, u'a', kNull},
        {"digit minus", K::Digit, u'-', kNull},
        {"digit point", K::Digit, u'.', kNull},
        {"digit blank", K::Digit, u' ', kNull},
        {"digit alef", K::Digit, kAlef, kNull},
        {"digit backspace", K::Digit, kBs, kBs},
        {"digit Persian 5", K::Digit, kPersian5, u'5'},
        {"digit Arabic-Indic 3", K::Digit, kArabicIndic3, u'3'},

        {"negative minus", K::Negative, u'-', u'-'},
        {"negative digit", K::Negative, u'7', u'7'},
        {"negative point", K::Negative, u'.', kNull},
        {"negative slash", K::Negative, u'/', kNull},
        {"negative backspace", K::Negative, kBs, kBs},

        {"point point", K::NumberPoint, u'.', u'.'},
        {"point digit", K::NumberPoint, kPersian5, u'5'},
        {"point minus", K::NumberPoint, u'-', kNull},
        {"point comma", K::NumberPoint, u',', kNull},
        {"point backspace", K::NumberPoint, kBs, kBs},

        {"slash slash", K::NumberSlash, u'/', u'/'},
        {"slash digit", K::NumberSlash, u'1', u'1'},
        {"slash minus", K::NumberSlash, u'-', kNull},
        {"slash backspace refused", K::NumberSlash, kBs, kNull},

        {"slash-dash slash", K::NumberSlashDash, u'/', u'/'},
        {"slash-dash minus", K::NumberSlashDash, u'-', u'-'},
        {"slash-dash point", K::NumberSlashDash, u'.', kNull},
        {"slash-dash backspace refused", K::NumberSlashDash, kBs, kNull},

        {"Persian first of block", K::PersianChar, kAlef, kAlef},
        {"Persian last of block", K::PersianChar, kArabicYeh, kArabicYeh},
        {"Persian yeh normalised", K::PersianChar, kPersianYeh, kArabicYeh},
        {"Persian alef maksura", K::PersianChar, kAlefMaksura, kAlefMaksura},
        {"Persian multiply inside block", K::PersianChar, kMultiply, kMultiply},
        {"Persian a-grave inside block", K::PersianChar, kAGrave, kAGrave},
        {"Persian tatweel", K::PersianChar, kTatweel, kTatweel},
        {"Persian gaf", K::PersianChar, kGaf, kGaf},
        {"Persian keheh", K::PersianChar, kKeheh, kKeheh},
        {"Persian alef madda", K::PersianChar, kAlefMadda, kAlefMadda},
        {"Persian jeh", K::PersianChar, kJeh, kJeh},
        {"Persian yeh hamza", K::PersianChar, kYehHamza, kYehHamza},
        {"Persian hamza", K::PersianChar, kHamza, kHamza},
        {"Persian peh", K::PersianChar, kPeh, kPeh},
        {"Persian tcheh", K::PersianChar, kTcheh, kTcheh},
        {"Persian blank", K::PersianChar, u' ', u' '},
        {"Persian backspace", K::PersianChar, kBs, kBs},
        {"Persian waw hamza", K::PersianChar, kWawHamza, kNull},
        {"Persian alef hamza", K::PersianChar, kAlefHamza, kNull},
        {"Persian byte 238", K::PersianChar, kICircumflex, kNull},
        {"Persian zwnj", K::PersianChar, kZwnj, kNull},
        {"Persian Arabic comma", K::PersianChar, kArabicComma, kNull},
        {"Persian digit", K::PersianChar, u'0', kNull},
        {"Persian Persian digit", K::PersianChar, kPersian5, kNull},
        {"Persian slash", K::PersianChar, u'/', kNull},
        {"Persian Latin", K::PersianChar, u'a', kNull},

        {"Persian-digit letter", K::PersianCharOrDigit, kPeh, kPeh},
        {"Persian-digit digit", K::PersianCharOrDigit, u'4', u'4'},
        {"Persian-digit Persian digit", K::PersianCharOrDigit, kPersian5, u'5'},
        {"Persian-digit slash", K::PersianCharOrDigit, u'/', u'/'},
        {"Persian-digit minus", K::PersianCharOrDigit, u'-', u'-'},
        {"Persian-digit blank", K::PersianCharOrDigit, u' ', u' '},
        {"Persian-digit yeh hamza", K::PersianCharOrDigit, kYehHamza, kYehHamza},
        {"Persian-digit hamza", K::PersianCharOrDigit, kHamza, kHamza},
        {"Persian-digit point", K::PersianCharOrDigit, u'.', kNull},
        {"Persian-digit Latin", K::PersianCharOrDigit, u'x', kNull},
        {"Persian-digit backspace", K::PersianCharOrDigit, kBs, kBs},

        {"no-space letter", K::PersianCharNoSpace, kAlefMadda, kAlefMadda},
        {"no-space yeh normalised", K::PersianCharNoSpace, kPersianYeh, kArabicYeh},
        {"no-space digit", K::PersianCharNoSpace, u'5', u'5'},
        {"no-space slash", K::PersianCharNoSpace, u'/', u'/'},
        {"no-space minus", K::PersianCharNoSpace, u'-', u'-'},
        {"no-space blank", K::PersianCharNoSpace, u' ', kNull},
        {"no-space yeh hamza", K::PersianCharNoSpace, kYehHamza, kNull},
        {"no-space hamza", K::PersianCharNoSpace, kHamza, kNull},
        {"no-space backspace", K::PersianCharNoSpace, kBs, kBs},

        {"any Latin", K::Any, u'a', u'a'},
        {"any Persian digit", K::Any, kPersian5, u'5'},
        {"any Persian yeh", K::Any, kPersianYeh, kArabicYeh},
    };
    // Each row is handed to QTest under its name, in table order.
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.cls << r.key << r.result;
}

// Compares the single returned character, so both a wrong normalisation and a wrong refusal fail
// the row.
void tst_KeyFilters::filters()
{
    QFETCH(KeyClass, keyClass);
    QFETCH(QChar, key);
    QFETCH(QChar, result);
    QCOMPARE(filterKey(keyClass, key), result);
}

void tst_KeyFilters::persianCharByByte()
{
    // Over the whole upper half of the code page the Persian-letter filters accept exactly the
    // bytes 199-237 and the Persian letters placed elsewhere.
    const QList<int> extras {144, 152, 194, 142, 198, 193, 129, 141};
    // Covers every byte from 128 to 255; charOfByte gives the Unicode character for each byte of
    // the code page.
    for (int b = 128; b < 256; ++b) {
        const QChar c(Cp1256::charOfByte(static_cast<unsigned char>(b)));
        const bool letter = (b >= 199 && b <= 237) || extras.contains(b);
        // Yeh hamza and hamza are accepted by the other two letter filters but refused by the
        // no-space filter.
        const bool hamza = b == 198 || b == 193;
        const QByteArray what = "byte " + QByteArray::number(b);
        QVERIFY2(isPersianChar_Key(c) == (letter ? c : kNull), what.constData());
        QVERIFY2(isPersianCharOrDigit_Key(c) == (letter ? c : kNull), what.constData());
        QVERIFY2(isPersianCharNoSpace_Key(c) == (letter && !hamza ? c : kNull), what.constData());
        // The block test is true only for 199-237 and ignores the extras. For example byte 144
        // gives gaf, so letter is true while the block test is false.
        QVERIFY2(isArabicScriptBlockChar(c) == (b >= 199 && b <= 237), what.constData());
    }
}

// kind 1 is the first half of a postal code and 2 the second. textAfterKey is the field text with
// the key already in place, so its position is known. In kind 1, 5 passes first or fourth ("1345")
// but not fifth ("13465"), 0 and 2 are refused, and 1 and 9 pass anywhere. In kind 2, 0 is refused
// only as the first character, and so is 5 after a leading 0.
void tst_KeyFilters::postalCodeDigit_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("textAfterKey");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QChar>("result");
    QTest::newRow("first: 5 typed fourth") << QChar(u'5') << u"1345"_s << 1 << QChar(u'5');
    QTest::newRow("first: 5 typed fifth") << QChar(u'5') << u"13465"_s << 1 << kNull;
    QTest::newRow("first: 5 typed first") << QChar(u'5') << u"5"_s << 1 << QChar(u'5');
    QTest::newRow("first: 0") << QChar(u'0') << u"10"_s << 1 << kNull;
    QTest::newRow("first: 0 first") << QChar(u'0') << u"0"_s << 1 << kNull;
    QTest::newRow("first: 2") << QChar(u'2') << u"132"_s << 1 << kNull;
    QTest::newRow("first: always-pass 1 after a 5 fifth") << QChar(u'1') << u"13451"_s << 1 << QChar(u'1');
    QTest::newRow("first: always-pass 9") << QChar(u'9') << u"9"_s << 1 << QChar(u'9');
    // Backspace is expected to pass whatever the text.
    QTest::newRow("first: backspace") << kBs << u"1346\b"_s << 1 << kBs;
    // Persian digits are normalised before the rule applies, so the Persian 5 follows the same
    // fourth-or-fifth rule and comes back as ASCII '5'.
    QTest::newRow("first: Persian 5 fourth") << kPersian5 << u"134\u06F5"_s << 1 << QChar(u'5');
    QTest::newRow("first: Persian 5 fifth") << kPersian5 << u"1346\u06F5"_s << 1 << kNull;
    QTest::newRow("second: 0 first") << QChar(u'0') << u"0"_s << 2 << kNull;
    QTest::newRow("second: Persian 0 first") << QChar(u'\u06F0') << u"\u06F0"_s << 2 << kNull;
    QTest::newRow("second: 0 later") << QChar(u'0') << u"10"_s << 2 << QChar(u'0');
    QTest::newRow("second: 2 first") << QChar(u'2') << u"2"_s << 2 << QChar(u'2');
    QTest::newRow("second: 5 after a leading 0") << QChar(u'5') << u"05"_s << 2 << kNull;
    QTest::newRow("second: 5 fifth") << QChar(u'5') << u"13465"_s << 2 << QChar(u'5');
    // A null key, which the digit filter returns on refusal, stays refused whatever the text.
    QTest::newRow("refused by the digit filter") << kNull << u"1"_s << 1 << kNull;
}

void tst_KeyFilters::postalCodeDigit()
{
    QFETCH(QChar, key);
    QFETCH(QString, textAfterKey);
    QFETCH(int, kind);
    QFETCH(QChar, result);
    QCOMPARE(PostalCodeDigit_Key(key, textAfterKey, kind), result);
}

// Each row pairs the character a Latin key gives with the letter PersianLayoutChar returns.
// Shifted and unshifted keys differ, as d and D give the two yehs. Digits, blank, minus and
// characters that are already Persian come back unchanged.
void tst_KeyFilters::persianLayout_data()
{
    QTest::addColumn<QChar>("latin");
    QTest::addColumn<QChar>("persian");
    QTest::newRow("q") << QChar(u'q') << QChar(u'\u0636');
    QTest::newRow("h") << QChar(u'h') << kAlef;
    QTest::newRow("d gives Persian yeh") << QChar(u'd') << kPersianYeh;
    QTest::newRow("D gives Arabic yeh") << QChar(u'D') << kArabicYeh;
    QTest::newRow(";") << QChar(u';') << kKeheh;
    QTest::newRow("'") << QChar(u'\'') << kGaf;
    QTest::newRow("]") << QChar(u']') << kTcheh;
    QTest::newRow("m") << QChar(u'm') << kPeh;
    QTest::newRow(",") << QChar(u',') << QChar(u'\u0648');
    QTest::newRow("H") << QChar(u'H') << kAlefMadda;
    QTest::newRow("C") << QChar(u'C') << kJeh;
    QTest::newRow("S") << QChar(u'S') << kYehHamza;
    QTest::newRow("M") << QChar(u'M') << kHamza;
    QTest::newRow("digit unchanged") << QChar(u'5') << QChar(u'5');
    QTest::newRow("blank unchanged") << QChar(u' ') << QChar(u' ');
    QTest::newRow("minus unchanged") << QChar(u'-') << QChar(u'-');
    QTest::newRow("Persian unchanged") << kPeh << kPeh;
}

void tst_KeyFilters::persianLayout()
{
    QFETCH(QChar, latin);
    QFETCH(QChar, persian);
    QCOMPARE(PersianLayoutChar(latin), persian);
}

// Modes 1 and 2 both turn the Persian keyboard on; 0 and a negative mode both turn it off.
void tst_KeyFilters::biDiKeyboardModes()
{
    SetBiDiKeyboard(1);
    QVERIFY(PersianKeyboardActive());
    SetBiDiKeyboard(2);
    QVERIFY(PersianKeyboardActive());
    SetBiDiKeyboard(0);
    QVERIFY(!PersianKeyboardActive());
    SetBiDiKeyboard(-1);
    QVERIFY(!PersianKeyboardActive());
}

// keyClicks sends ordinary Latin key events; the refused a, -, . and b are dropped and only the
// digits reach the text.
void tst_KeyFilters::editRefusesKey()
{
    QLineEdit edit;
    KeyFilter::install(&edit, KeyClass::Digit);
    QTest::keyClicks(&edit, u"1a2-3.b"_s);
    QCOMPARE(edit.text(), u"123"_s);
}

// Persian and Arabic-Indic digits typed into a Digit field are stored as ASCII digits. In a
// PersianChar field the Persian yeh is stored as Arabic yeh and the digit 1 is dropped.
void tst_KeyFilters::editTypesNormalisedDigit()
{
    QLineEdit edit;
    KeyFilter::install(&edit, KeyClass::Digit);
    typeText(&edit, u"\u06F1\u06F3\u0669"_s);
    QCOMPARE(edit.text(), u"139"_s);

    QLineEdit name;
    KeyFilter::install(&name, KeyClass::PersianChar);
    typeText(&name, QString(kPeh) + kPersianYeh + u'1');
    QCOMPARE(name.text(), QString(kPeh) + kArabicYeh);
}

// After typing 123 and one backspace, Digit and PersianCharOrDigit fields hold "12". NumberSlash
// and NumberSlashDash refuse backspace, so their text stays "123", matching the filters rows.
void tst_KeyFilters::editBackspace_data()
{
    QTest::addColumn<KeyClass>("keyClass");
    QTest::addColumn<QString>("after");
    QTest::newRow("digit") << KeyClass::Digit << u"12"_s;
    QTest::newRow("number slash") << KeyClass::NumberSlash << u"123"_s;
    QTest::newRow("number slash dash") << KeyClass::NumberSlashDash << u"123"_s;
    QTest::newRow("Persian") << KeyClass::PersianCharOrDigit << u"12"_s;
}

void tst_KeyFilters::editBackspace()
{
    QFETCH(KeyClass, keyClass);
    QFETCH(QString, after);
    QLineEdit edit;
    KeyFilter::install(&edit, keyClass);
    QTest::keyClicks(&edit, u"123"_s);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), after);
    // Delete is not a character: it passes every filter.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), after.mid(1));
}

// Return and Ctrl+A carry no accepted character yet must reach the edit: returnPressed fires
// exactly once and select-all selects the whole text.
void tst_KeyFilters::editPassesEnterAndShortcuts()
{
    QLineEdit edit;
    KeyFilter::install(&edit, KeyClass::Digit);
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    QTest::keyClicks(&edit, u"123"_s);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(returned.size(), 1);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit.selectedText(), u"123"_s);
}

// The layout mapping applies only to a Persian-letter field: with the Persian keyboard on, Latin
// h, d and v become Persian letters in name, while the Any field keeps the Latin text.
void tst_KeyFilters::editPersianKeyboard()
{
    QLineEdit name;
    KeyFilter::install(&name, KeyClass::PersianChar);
    QLineEdit number;
    KeyFilter::install(&number, KeyClass::Any);

    SetBiDiKeyboard(1);
    QTest::keyClicks(&name, u"hdv"_s); // ا ی ر on the Persian layout; the yeh is normalised
    QCOMPARE(name.text(), QString(kAlef) + kArabicYeh + QChar(u'\u0631'));
    QTest::keyClicks(&number, u"hd"_s); // not a Persian text field
    QCOMPARE(number.text(), u"hd"_s);

    // With the keyboard off, Latin letters are no longer mapped and the PersianChar filter refuses
    // them, so the field stays empty.
    SetBiDiKeyboard(0);
    name.clear();
    QTest::keyClicks(&name, u"hd"_s);
    QCOMPARE(name.text(), QString());
}

// Three Persian digits typed into a field limited to two characters leave only the first two,
// stored as ASCII, so the replaced character still respects maxLength.
void tst_KeyFilters::editReplacementKeepsMaxLength()
{
    QLineEdit edit;
    edit.setMaxLength(2);
    KeyFilter::install(&edit, KeyClass::Digit);
    typeText(&edit, u"\u06F1\u06F2\u06F3"_s);
    QCOMPARE(edit.text(), u"12"_s);
    // Undo is expected to shorten the text, showing the inserted characters went through the
    // edit's own undo history.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier); // undo goes through the edit as usual
    QVERIFY(edit.text().size() < 2);
}

// In the first half, of "1304265" the 0 and 2 are refused and the final 5 is refused because it
// would be fifth, leaving "1346". After backspace to "134", the 5 is fourth and passes, and then 6
// gives "13456".
void tst_KeyFilters::editPostalCodeHalves()
{
    QLineEdit first;
    KeyFilter::installPostalCode(&first, 1);
    QTest::keyClicks(&first, u"1304265"_s); // 0 and 2 refused, 5 refused as fifth
    QCOMPARE(first.text(), u"1346"_s);
    QTest::keyClick(&first, Qt::Key_Backspace);
    QTest::keyClicks(&first, u"56"_s); // 5 as fourth passes
    QCOMPARE(first.text(), u"13456"_s);

    // In the second half a leading 0 and the letter x are refused; 1, 0, 5 and 5 then pass,
    // because 0 is refused only in first place.
    QLineEdit second;
    KeyFilter::installPostalCode(&second, 2);
    QTest::keyClicks(&second, u"0x1055"_s); // a leading 0 and letters refused, later 0 passes
    QCOMPARE(second.text(), u"1055"_s);
}

void tst_KeyFilters::editPostalCodeAtCaret()
{
    // The rule looks at the text as it will be, not at the key appended to the end.
    QLineEdit first;
    // Inserting 5 at caret 2 of "1346" makes it the third character of "13546", so it passes. At
    // caret 4 it would be fifth and is refused, leaving the text unchanged.
    KeyFilter::installPostalCode(&first, 1);
    QTest::keyClicks(&first, u"1346"_s);
    first.setCursorPosition(2);
    QTest::keyClick(&first, Qt::Key_5);
    QCOMPARE(first.text(), u"13546"_s);
    first.setText(u"1346"_s);
    first.setCursorPosition(4);
    QTest::keyClick(&first, Qt::Key_5);
    QCOMPARE(first.text(), u"1346"_s);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot; the moc
// include is required because the Q_OBJECT class is defined in this file.
QTEST_MAIN(tst_KeyFilters)
#include "tst_KeyFilters.moc"
