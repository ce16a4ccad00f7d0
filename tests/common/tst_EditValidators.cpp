/*
 * Exercises the widget-level postal code and person id checks on a small shown form. Each test
 * fills edits from a data row and calls one check. It then asserts the returned bool, the messages
 * a ScriptedPrompter collects while it lives, and what became of the edits' text and focus. The
 * prompter is created before the form so it is in place when the check runs. The person type test
 * instead sets a combo box index and reads back the enabled state and text of two name edits.
 */
#include "common/HelperText.h"
#include "common/ui/EditValidators.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A window with three edits; the focus starts on the last, away from the ones checked.
struct Form {
    // The three edits are children of the window, so Qt deletes them with it and the raw pointers
    // need no delete of their own.
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        // The window is shown before focus is parked on the spare edit, so a check that moves
        // focus to an edit it rejects shows up through focusWidget().
        window.show();
        other->setFocus();
    }
};

} // namespace

class tst_EditValidators : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postalCodeEdit_data();
    void postalCodeEdit();
    void postalCodeEdits_data();
    void postalCodeEdits();
    void personIdEdit_data();
    void personIdEdit();
    void personTypeChange_data();
    void personTypeChange();
};

void tst_EditValidators::postalCodeEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString fifth = u"رقم پنجم کدپستي نمي تواند 5 باشد! "_s;
    const QString tooShort = u"کدپستي کمتر از 10 رقم مي باشد"_s;
    // An empty edit passes with no message. A 5 in the fourth place is allowed but not in the
    // fifth. A 0 or 2 among the first five gets the same message as the fifth-place 5.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("accepted") << u"13467"_s << QString();
    QTest::newRow("5 fourth") << u"13457"_s << QString();
    QTest::newRow("5 fifth") << u"13465"_s << fifth;
    QTest::newRow("0") << u"10467"_s << fifth;
    QTest::newRow("2") << u"13427"_s << fifth;
    // Fewer than five characters gives the too-short message instead of the first-half one.
    QTest::newRow("short") << u"134"_s << tooShort;
}

void tst_EditValidators::postalCodeEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    Form f;
    f.first->setText(text);
    // The check must return true exactly when the row expects no message.
    QCOMPARE(CheckPostalCodeEdit(f.first), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(f.first->text(), text);
        QCOMPARE(f.window.focusWidget(), f.other);
        return;
    }
    // A refused half raises a single information message with only an OK button; the edit is then
    // emptied and given focus so the user retypes it.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, message);
    QCOMPARE(prompter.messages[0].title, u"خطا"_s);
    QCOMPARE(prompter.messages[0].kind, mtInformation);
    QCOMPARE(prompter.messages[0].buttons, int(mbOK));
    QCOMPARE(f.first->text(), QString());
    QCOMPARE(f.window.focusWidget(), f.first);
}

void tst_EditValidators::postalCodeEdits_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    const QString invalid = u" کد پستي وارد شده نامعتبر است! "_s;
    const QString tooShort = u"کدپستي کمتر از 10 رقم مي باشد"_s;
    // Both edits empty pass. Any fault in either half, including a 0 opening the second half,
    // gives one invalid-code message. A short second half gives the too-short one.
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("accepted") << u"13467"_s << u"81234"_s << QString();
    QTest::newRow("fifth 5") << u"13465"_s << u"81234"_s << invalid;
    QTest::newRow("sixth 0") << u"13467"_s << u"01234"_s << invalid;
    QTest::newRow("second short") << u"13467"_s << u"812"_s << tooShort;
}

void tst_EditValidators::postalCodeEdits()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    Form f;
    f.first->setText(first);
    f.second->setText(second);
    QCOMPARE(CheckPostalCodeEdits(f.first, f.second), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(f.first->text() + f.second->text(), first + second);
        return;
    }
    QCOMPARE(prompter.texts(), QStringList {message});
    QCOMPARE(prompter.messages[0].title, u"خطا"_s);
    // On failure both halves are cleared, not only the faulty one, and focus goes back to the
    // first half.
    QCOMPARE(f.first->text(), QString());
    QCOMPARE(f.second->text(), QString());
    QCOMPARE(f.window.focusWidget(), f.first);
}

void tst_EditValidators::personIdEdit_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("personType");
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << 0 << 0 << QString();
    // A filled id with person type 0 is refused before any checksum is tried, while an empty id
    // passes whatever the type.
    QTest::newRow("no type") << u"0012345679"_s << 0 << 0 << u"نوع شخص را انتخاب نماييد!"_s;
    QTest::newRow("national valid") << u"0012345679"_s << 1 << 0 << QString();
    QTest::newRow("national invalid") << u"0012345670"_s << 1 << 0 << u"کدملي نامعتبر است!"_s;
    QTest::newRow("legal invalid") << u"10100000007"_s << 2 << 0 << u"شناسه ملي شخص حقوقي نامعتبراست!"_s;
    // Nationality 1 makes a natural person's id go through the foreign-code check, so this
    // eleven-digit value fails with the foreign message.
    QTest::newRow("foreign invalid") << u"79927398710"_s << 1 << 1 << u"كداتباع وارد شده نامعتبر است"_s;
}

void tst_EditValidators::personIdEdit()
{
    QFETCH(QString, id);
    QFETCH(int, personType);
    QFETCH(int, nationality);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    Form f;
    f.first->setText(id);
    QCOMPARE(CheckPersonIdEdit(f.first, personType, nationality), message.isEmpty());
    QCOMPARE(f.first->text(), id); // never cleared
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(f.window.focusWidget(), f.other);
        return;
    }
    // Unlike the postal checks, a refused id keeps its text and raises a custom-kind message under
    // its own title, still with only OK, and focus moves to the id edit.
    QCOMPARE(prompter.texts(), QStringList {message});
    QCOMPARE(prompter.messages[0].title, u"توجه"_s);
    QCOMPARE(prompter.messages[0].kind, mtCustom);
    QCOMPARE(prompter.messages[0].buttons, int(mbOK));
    QCOMPARE(f.window.focusWidget(), f.first);
}

void tst_EditValidators::personTypeChange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("firstEnabled");
    QTest::addColumn<bool>("lastEnabled");
    QTest::addColumn<bool>("firstCleared");
    // Index -1 means no item is selected: the result is 0 and both name edits end disabled.
    QTest::newRow("none") << -1 << 0 << false << false << false;
    QTest::newRow("natural") << 0 << 1 << true << true << false;
    // The legal type returns 2, clears and disables the first name and enables the last name.
    QTest::newRow("legal") << 1 << 2 << false << true << true;
    QTest::newRow("third item") << 2 << 3 << true << true << false;
    // An index past the three handled items returns 0 and leaves both edits in the state set
    // below, which is how unchanged is told apart.
    QTest::newRow("fourth item unchanged") << 3 << 0 << true << false << false;
}

void tst_EditValidators::personTypeChange()
{
    QFETCH(int, index);
    QFETCH(int, result);
    QFETCH(bool, firstEnabled);
    QFETCH(bool, lastEnabled);
    QFETCH(bool, firstCleared);
    QComboBox combo;
    // The first two items carry the HelperText person type names; the other two are plain text.
    combo.addItems(
        {HelperText::kPersonTypeNatural.toString(), HelperText::kPersonTypeLegal.toString(), u"3"_s, u"4"_s});
    QLineEdit firstName(u"علي"_s);
    QLineEdit lastName(u"احمدي"_s);
    // A state no rule sets, so that "unchanged" shows.
    firstName.setEnabled(true);
    // First enabled with last disabled is the one mix no other row produces.
    lastName.setEnabled(false);
    combo.setCurrentIndex(index);
    QCOMPARE(PersonTypeChange(&combo, &firstName, &lastName), result);
    QCOMPARE(firstName.isEnabled(), firstEnabled);
    QCOMPARE(lastName.isEnabled(), lastEnabled);
    QCOMPARE(firstName.text().isEmpty(), firstCleared);
    // No row clears the last name's text.
    QCOMPARE(lastName.text(), u"احمدي"_s);
}

// QTEST_MAIN with widgets in use builds a QApplication, which the line edits and combo box need.
QTEST_MAIN(tst_EditValidators)
#include "tst_EditValidators.moc"
