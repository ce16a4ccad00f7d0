/*
 * Tests the right-to-left message dialog: the caption helpers StripToLetters and
 * TranslateButtonCaption, and CreateMessageDialog, which builds a QMessageBox from text, title,
 * kind and button set. MessageDlgRtl is checked through a ScriptedPrompter that records each
 * message and returns scripted answers. showMessageDialog opens a real modal box that onModalBox
 * drives from a zero-delay timer. Each button carries its result in a modalResult property, which
 * the tests read back to match buttons to results.
 */
#include "common/ButtonCaptions.h"
#include "common/ui/MessageDlgRtl.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The box's buttons from right to left, as the user reads them.
QList<QPushButton *> buttonsRightToLeft(QMessageBox &box)
{
    // Showing the box lays out its buttons, so their positions are meaningful before they are
    // sorted.
    box.show();
    QList<QPushButton *> buttons;
    for (QAbstractButton *b : box.buttons())
        buttons << qobject_cast<QPushButton *>(b);
    // Sorting by x in descending order puts the rightmost button first.
    std::sort(buttons.begin(), buttons.end(),
        [&box](QPushButton *a, QPushButton *b) { return a->mapTo(&box, QPoint()).x() > b->mapTo(&box, QPoint()).x(); });
    return buttons;
}

// Runs `act` on the modal box as soon as it is shown.
void onModalBox(std::function<void(QMessageBox *)> act)
{
    // A zero-delay timer fires only once an event loop runs, here the one inside the modal call,
    // so the box is already active when act runs. It must be armed before the call that shows the
    // box.
    QTimer::singleShot(0, qApp, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failing QVERIFY returns from this lambda only; the failure is still recorded against
        // the running test.
        QVERIFY(box);
        act(box);
    });
}

} // namespace

class tst_MessageDlgRtl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stripToLetters_data();
    void stripToLetters();
    void translateButtonCaption_data();
    void translateButtonCaption();

    void asksThroughPrompter();
    void boxLayout();
    void everyButtonInOrder();
    void emptySetGetsOk();
    void defaultAndEscapeButtons_data();
    void defaultAndEscapeButtons();
    void clickedButtonGivesResult();
    void escapeGivesNo();
};

// The rows show letters upper-cased and blanks kept, while &, digits, signs and Persian letters
// are dropped. The dotless i is dropped while i becomes I.
void tst_MessageDlgRtl::stripToLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("accelerator") << u"&Yes"_s << u"YES"_s;
    QTest::newRow("inner accelerator") << u"N&o to All"_s << u"NO TO ALL"_s;
    QTest::newRow("help") << u"&Help"_s << u"HELP"_s;
    QTest::newRow("lower case") << u"ok"_s << u"OK"_s;
    QTest::newRow("digits and signs dropped") << u"a1-b.2"_s << u"AB"_s;
    QTest::newRow("blanks kept") << u" Yes "_s << u" YES "_s;
    QTest::newRow("Persian dropped") << u"\u0628\u0644\u0647"_s << QString();
    QTest::newRow("dotless i dropped") << u"\u0131i"_s << u"I"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_MessageDlgRtl::stripToLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    QCOMPARE(StripToLetters(text), stripped);
}

// Matching ignores the accelerator and case, so "&Yes" and "yes" both translate. Help, unknown
// captions, a leading blank and captions already in Persian come back unchanged.
void tst_MessageDlgRtl::translateButtonCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("translated");
    QTest::newRow("OK") << u"OK"_s << u"تاييد"_s;
    QTest::newRow("Cancel") << u"Cancel"_s << u"انصراف"_s;
    QTest::newRow("Abort") << u"&Abort"_s << u"خاتمه"_s;
    QTest::newRow("Retry") << u"&Retry"_s << u"دوباره"_s;
    QTest::newRow("Ignore") << u"&Ignore"_s << u"ناديده"_s;
    QTest::newRow("Yes") << u"&Yes"_s << u"بله"_s;
    QTest::newRow("No") << u"&No"_s << u"خير"_s;
    QTest::newRow("All") << u"&All"_s << u"همه"_s;
    QTest::newRow("Yes to all") << u"Yes to &All"_s << u"همگي بله"_s;
    QTest::newRow("No to all") << u"N&o to All"_s << u"همگي خير"_s;
    QTest::newRow("lower case") << u"yes"_s << u"بله"_s;
    QTest::newRow("help unchanged") << u"&Help"_s << u"&Help"_s;
    QTest::newRow("unknown unchanged") << u"&Close"_s << u"&Close"_s;
    QTest::newRow("leading blank unchanged") << u" Yes"_s << u" Yes"_s;
    QTest::newRow("already Persian") << u"بله"_s << u"بله"_s;
}

void tst_MessageDlgRtl::translateButtonCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, translated);
    QCOMPARE(TranslateButtonCaption(caption), translated);
}

// With one scripted answer the first call returns mrNo; the second call has no answer left and
// gets its first button's result, mrOk. Both calls are recorded, and the first record keeps every
// field passed in.
void tst_MessageDlgRtl::asksThroughPrompter()
{
    ScriptedPrompter prompter;
    prompter.answers << mrNo;
    QCOMPARE(MessageDlgRtl(u"text"_s, u"title"_s, mtConfirmation, mbYes | mbNo), int(mrNo));
    QCOMPARE(MessageDlgRtl(u"second"_s, u"t2"_s, mtWarning, mbOK), int(mrOk)); // unscripted: first button
    QCOMPARE(prompter.messages.size(), 2);
    const PromptMessage &m = prompter.messages.first();
    QCOMPARE(m.text, u"text"_s);
    QCOMPARE(m.title, u"title"_s);
    QCOMPARE(m.kind, mtConfirmation);
    QCOMPARE(m.buttons, int(mbYes | mbNo));
}

void tst_MessageDlgRtl::boxLayout()
{
    // The dialog is expected right-to-left, with Yes as the rightmost of the two buttons.
    const auto box = CreateMessageDialog({u"پيام"_s, u"خطا"_s, mtError, mbYes | mbNo});
    QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(box->windowTitle(), u"خطا"_s);
    QCOMPARE(box->text(), u"پيام"_s);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    const auto buttons = buttonsRightToLeft(*box);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0]->text(), u"بله"_s);
    QCOMPARE(buttons[0]->property("modalResult").toInt(), int(mrYes));
    QCOMPARE(buttons[1]->text(), u"خير"_s);
    QCOMPARE(buttons[1]->property("modalResult").toInt(), int(mrNo));

    // Each message kind maps to a QMessageBox icon, and mtCustom gets none.
    const struct {
        TMsgDlgType kind;
        QMessageBox::Icon icon;
    } icons[] = {{mtWarning, QMessageBox::Warning}, {mtInformation, QMessageBox::Information},
        {mtConfirmation, QMessageBox::Question}, {mtCustom, QMessageBox::NoIcon}};
    for (const auto &i : icons)
        QCOMPARE(CreateMessageDialog({u"x"_s, u"y"_s, i.kind, mbOK})->icon(), i.icon);
}

void tst_MessageDlgRtl::everyButtonInOrder()
{
    // 2047 has the eleven lowest bits set, and the test expects eleven buttons in the
    // right-to-left order below. Help keeps its Latin caption and carries mrNone.
    const auto box = CreateMessageDialog({u"x"_s, u"y"_s, mtCustom, 2047});
    const auto buttons = buttonsRightToLeft(*box);
    const QStringList captions {u"بله"_s, u"خير"_s, u"تاييد"_s, u"انصراف"_s, u"خاتمه"_s, u"دوباره"_s, u"ناديده"_s,
        u"همه"_s, u"همگي خير"_s, u"همگي بله"_s, u"&Help"_s};
    const QList<int> results {
        mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
    QCOMPARE(buttons.size(), captions.size());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), captions[i]);
        QCOMPARE(buttons[i]->property("modalResult").toInt(), results[i]);
    }
}

void tst_MessageDlgRtl::emptySetGetsOk()
{
    // Both an empty set and a Help-only set are expected to still give an OK button in first
    // place.
    for (TMsgDlgButtons set : {0, int(mbHelp)}) {
        const auto box = CreateMessageDialog({u"x"_s, u"y"_s, mtInformation, set});
        const auto buttons = buttonsRightToLeft(*box);
        QVERIFY(!buttons.isEmpty());
        QCOMPARE(buttons.first()->text(), u"تاييد"_s);
    }
}

// An escapeResult of -1 means the box has no escape button, as for Abort, Retry and Ignore, where
// Retry is the default.
void tst_MessageDlgRtl::defaultAndEscapeButtons_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultResult");
    QTest::addColumn<int>("escapeResult");
    QTest::newRow("OK") << int(mbOK) << int(mrOk) << int(mrOk);
    QTest::newRow("Yes No") << int(mbYes | mbNo) << int(mrYes) << int(mrNo);
    QTest::newRow("Yes No Cancel") << int(mbYes | mbNo | mbCancel) << int(mrYes) << int(mrCancel);
    QTest::newRow("OK Cancel") << int(mbOK | mbCancel) << int(mrOk) << int(mrCancel);
    QTest::newRow("Abort Retry Ignore") << int(mbAbort | mbRetry | mbIgnore) << int(mrRetry) << -1;
}

void tst_MessageDlgRtl::defaultAndEscapeButtons()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultResult);
    QFETCH(int, escapeResult);
    const auto box = CreateMessageDialog({u"x"_s, u"y"_s, mtConfirmation, buttons});
    QVERIFY(box->defaultButton());
    QCOMPARE(box->defaultButton()->property("modalResult").toInt(), defaultResult);
    if (escapeResult < 0)
        QVERIFY(!box->escapeButton());
    else
        QCOMPARE(box->escapeButton()->property("modalResult").toInt(), escapeResult);
}

void tst_MessageDlgRtl::clickedButtonGivesResult()
{
    QString title;
    // The title is read while the box is open, and clicking the Persian No button ends the modal
    // call with mrNo.
    onModalBox([&title](QMessageBox *box) {
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == u"خير"_s)
                b->click();
        }
    });
    QCOMPARE(showMessageDialog({u"سوال"_s, u"توجه"_s, mtConfirmation, mbYes | mbNo}), int(mrNo));
    QCOMPARE(title, u"توجه"_s);
}

void tst_MessageDlgRtl::escapeGivesNo()
{
    // Escape triggers the escape button, which for Yes and No is No, as defaultAndEscapeButtons
    // also expects.
    onModalBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(showMessageDialog({u"سوال"_s, u"توجه"_s, mtConfirmation, mbYes | mbNo}), int(mrNo));
}

QTEST_MAIN(tst_MessageDlgRtl)
#include "tst_MessageDlgRtl.moc"
