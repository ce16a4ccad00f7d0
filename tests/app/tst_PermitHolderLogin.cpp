/*
 * Checks the permit-holder login. CheckInput flags a missing or blank user name before a missing
 * or blank password, and names the field to focus. Apply accepts for the positive n used here and
 * refuses for zero and negative n. An accepted Apply stores the trimmed user name and password. A
 * refused one keeps the credentials of the last accepted login, and forget clears them without
 * touching copies already taken.
 */
#include "app/PermitHolderLogin.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_PermitHolderLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingInput_data();
    void missingInput();
    void accepted();
    void refused_data();
    void refused();
    void forgotten();
};

void tst_PermitHolderLogin::missingInput_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no user name") << QString() << u"p"_s << u"نام کاربري را وارد نماييد"_s << u"edt_UserLogin"_s;
    // Both fields are empty in this row, yet the expected message is about the user name, because
    // the user name is checked first.
    QTest::newRow("blank user name") << u"   "_s << QString() << u"نام کاربري را وارد نماييد"_s << u"edt_UserLogin"_s;
    QTest::newRow("no password") << u"user"_s << QString() << u"رمز عبور را وارد نماييد"_s << u"edt_UserLoginPass"_s;
    QTest::newRow("blank password") << u"user"_s << u"  "_s << u"رمز عبور را وارد نماييد"_s << u"edt_UserLoginPass"_s;
    // An empty expected text means CheckInput must return no message at all, which the has_value
    // comparison below checks.
    QTest::newRow("both given") << u"user"_s << u"p"_s << QString() << QString();
}

void tst_PermitHolderLogin::missingInput()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    const auto message = PermitHolderLogin::CheckInput(user, password);
    QCOMPARE(message.has_value(), !text.isEmpty());
    if (message) {
        QCOMPARE(message->prompt.text, text);
        QCOMPARE(message->prompt.title, u"توجه"_s);
        QCOMPARE(message->focus, focus);
    }
}

void tst_PermitHolderLogin::accepted()
{
    PermitHolderLogin login;
    QVERIFY(login.Apply(1, u"earlier"_s, u"earlier-password"_s, QString()).accepted);
    // An earlier login was accepted first, so this row shows that a later acceptance replaces it.
    // Blanks around both values are trimmed, but the blank inside the password stays.
    const auto outcome = login.Apply(17, u" agent "_s, u" Pass Word "_s, QString());
    QVERIFY(outcome.accepted);
    QCOMPARE(outcome.message.prompt.text, u"اطلاعات کاربري شما تاييد گرديد"_s);
    QCOMPARE(outcome.message.prompt.title, u"توجه"_s);
    QCOMPARE(login.credentials().userName(), u"agent"_s);
    QCOMPARE(login.credentials().password(), u"Pass Word"_s);
}

void tst_PermitHolderLogin::refused_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString wrong = u"کد خطا(31):نام کاربري يا رمز عبور براي کاربر داراي مجوز ثبت اظهارنامه، اشتباه مي باشد"_s;
    // The title is a fixed prefix with a leading blank, followed by n. The text is errorText as
    // given.
    QTest::newRow("wrong password") << qint64(-31) << wrong << wrong << u" خطاي شماره -31"_s;
    QTest::newRow("no connection") << qint64(-103) << u"x"_s << u"x"_s << u" خطاي شماره -103"_s;
    // The service client has no text for 0; the refusal still says something.
    QTest::newRow("answered 0") << qint64(0) << QString() << u"خطاي طبقه بندي نشده."_s << u" خطاي شماره 0"_s;
}

void tst_PermitHolderLogin::refused()
{
    QFETCH(qint64, n);
    QFETCH(QString, errorText);
    QFETCH(QString, text);
    QFETCH(QString, title);
    PermitHolderLogin login;
    // The earlier login is accepted first so that the refusal below can be seen to leave its
    // credentials in place.
    QVERIFY(login.Apply(1, u"earlier"_s, u"earlier-password"_s, QString()).accepted);
    const auto outcome = login.Apply(n, u"agent"_s, u"other"_s, errorText);
    QVERIFY(!outcome.accepted);
    QCOMPARE(outcome.message.prompt.text, text);
    QCOMPARE(outcome.message.prompt.title, title);
    QCOMPARE(login.credentials().userName(), u"earlier"_s);
    QCOMPARE(login.credentials().password(), u"earlier-password"_s);
}

void tst_PermitHolderLogin::forgotten()
{
    PermitHolderLogin login;
    // A new login holds no complete credentials; isComplete turns true only after an accepted
    // Apply.
    QVERIFY(!login.credentials().isComplete());
    QVERIFY(login.Apply(5, u"agent"_s, u"secret"_s, QString()).accepted);
    const PermitHolderCredentials copy = login.credentials();
    QVERIFY(login.credentials().isComplete());
    login.forget();
    QVERIFY(!login.credentials().isComplete());
    QVERIFY(login.credentials().password().isEmpty());
    // A copy taken for a send keeps its own until it is gone.
    QCOMPARE(copy.password(), u"secret"_s);
}

QTEST_GUILESS_MAIN(tst_PermitHolderLogin)
#include "tst_PermitHolderLogin.moc"
