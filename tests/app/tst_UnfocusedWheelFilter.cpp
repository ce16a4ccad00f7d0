// The wheel over a choice box or spin box changes it only when the box has the focus; without
// it the wheel scrolls what lies under the box. Installed by the program's look and feel, for
// every window.
#include "app/ui/ApplicationSetup.h"
#include "app/ui/UnfocusedWheelFilter.h"
#include "support/WheelNotch.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A page taller than its scroll area, with one box of each kind and a line edit to hold the
// focus elsewhere.
struct Page {
    QScrollArea area;
    QWidget *contents = new QWidget;
    QComboBox *combo = new QComboBox;
    QSpinBox *spin = new QSpinBox;
    QDoubleSpinBox *doubleSpin = new QDoubleSpinBox;
    QComboBox *editableCombo = new QComboBox;
    QLineEdit *elsewhere = new QLineEdit;

    Page()
    {
        auto *layout = new QVBoxLayout(contents);
        combo->addItems({u"a"_s, u"b"_s, u"c"_s});
        combo->setCurrentIndex(1);
        editableCombo->setEditable(true);
        editableCombo->addItems({u"a"_s, u"b"_s, u"c"_s});
        editableCombo->setCurrentIndex(1);
        spin->setValue(5);
        doubleSpin->setValue(5);
        for (QWidget *w : std::initializer_list<QWidget *> {elsewhere, combo, spin, doubleSpin, editableCombo})
            layout->addWidget(w);
        layout->addSpacing(2000);
        area.setWidget(contents);
        area.resize(300, 200);
        area.show();
        QApplication::setActiveWindow(&area);
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("the page did not become active");
    }

    QWidget *box(const QString &name)
    {
        if (name == u"combo"_s)
            return combo;
        if (name == u"spin box"_s)
            return spin;
        if (name == u"double spin box"_s)
            return doubleSpin;
        return editableCombo;
    }
    QString valueOf(QWidget *w) const
    {
        if (auto *c = qobject_cast<QComboBox *>(w))
            return QString::number(c->currentIndex());
        return static_cast<QAbstractSpinBox *>(w)->text();
    }
};

} // namespace

class tst_UnfocusedWheelFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wheel_data();
    void wheel();
    void installedOnce();
};

void tst_UnfocusedWheelFilter::initTestCase()
{
    // As the program starts its windows.
    ApplicationSetup::applyLookAndFeel(*qApp);
}

void tst_UnfocusedWheelFilter::wheel_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("combo") << u"combo"_s;
    QTest::newRow("editable combo") << u"editable combo"_s;
    QTest::newRow("spin box") << u"spin box"_s;
    QTest::newRow("double spin box") << u"double spin box"_s;
}

void tst_UnfocusedWheelFilter::wheel()
{
    QFETCH(QString, box);
    Page page;
    QWidget *target = page.box(box);
    // The wheel does not hand out the focus either.
    QCOMPARE(target->focusPolicy(), Qt::StrongFocus);
    page.elsewhere->setFocus();
    const QString before = page.valueOf(target);
    QScrollBar *bar = page.area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    sendWheelNotches(target, -1);
    sendWheelNotches(target, 1);
    sendWheelNotches(target, -1);
    QCOMPARE(page.valueOf(target), before);
    QVERIFY(!target->hasFocus());
    QVERIFY(bar->value() > 0);

    // The user's own act: focused, the box takes the wheel.
    target->setFocus();
    const int scrolled = bar->value();
    sendWheelNotches(target, -1);
    QVERIFY(page.valueOf(target) != before);
    QCOMPARE(bar->value(), scrolled);
}

void tst_UnfocusedWheelFilter::installedOnce()
{
    UnfocusedWheelFilter::install(*qApp);
    ApplicationSetup::applyLookAndFeel(*qApp);
    QCOMPARE(qApp->findChildren<UnfocusedWheelFilter *>().size(), 1);
}

QTEST_MAIN(tst_UnfocusedWheelFilter)
#include "tst_UnfocusedWheelFilter.moc"
