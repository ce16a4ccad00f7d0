/*
 * Drives the main window's search through its controls, found by object name. A missing control
 * stops the run with qFatal, so a renamed widget fails loudly.
 */
#include "support/MainWindowSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

template <typename T> T *child(const QWidget *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

} // namespace

void searchDeclarations(const QWidget *mainWindow, const QString &taxpayerCode, const QString &postalCode)
{
    QTest::mouseClick(child<QLabel>(mainWindow, u"lbSearch"_s), Qt::LeftButton);
    child<QLineEdit>(mainWindow, u"Edt_NationalCode"_s)->setText(taxpayerCode);
    // The postal code is split into its first five characters and the rest, one per field.
    child<QLineEdit>(mainWindow, u"Edt_codePosti1"_s)->setText(postalCode.left(5));
    child<QLineEdit>(mainWindow, u"Edt_codePosti2"_s)->setText(postalCode.mid(5));
    QTest::mouseClick(child<QPushButton>(mainWindow, u"btn_infoTaxreturn"_s), Qt::LeftButton);
}
