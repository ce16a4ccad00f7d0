#pragma once

// The main window as the user meets it: shown, with a private data folder and a scripted
// prompter; helpers to find its controls and read its grid.

#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "support/MainWindowSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QTableWidget>
#include <QtTest>

// The main window as the user meets it.
struct MainFixture {
    TestEnvironment env;
    ScriptedPrompter prompter;
    TfrmMain window;

    MainFixture()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString folder(const QString &code = QStringLiteral("0012345679")) const { return env.dataDir() + code + u'/'; }

    template <typename T> T *get(const QString &name) const
    {
        T *w = window.findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QTableWidget *grid() const { return get<QTableWidget>(QStringLiteral("StrGridShow")); }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    // Every cell's text fits its column, and the columns fit the grid without scrolling.
    bool textsFitGrid() const
    {
        const QFontMetrics fm(grid()->font());
        int total = 0;
        for (int c = 0; c < grid()->columnCount(); ++c) {
            total += grid()->columnWidth(c);
            for (int r = 0; r < grid()->rowCount(); ++r) {
                if (fm.horizontalAdvance(cell(r, c)) + 4 > grid()->columnWidth(c))
                    return false;
            }
        }
        return total <= grid()->contentsRect().width();
    }
    bool enabled(const QString &command) const { return get<TCommandLabel>(command)->isEnabled(); }

    // Types the search as the user does and presses the search button.
    void search(const QString &code, const QString &postal)
    {
        searchDeclarations(&window, code, postal);
    }
    void clickRow(int row)
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
};
