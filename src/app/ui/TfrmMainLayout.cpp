// The main window's fixed parts: header, middle area with the grid, commands and notice.
#include "app/ui/TCommandLabel.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The window's strips are stacked at fixed y positions. The header covers 0 to 98 and the middle
// area 100 to 341 (100 + 241). The commands cover 347 to 543 (347 + 196), and the bottom strip
// starts at 548. That leaves gaps of 2, 6 and 5 pixels between them.
constexpr int kHeaderHeight = 98;
constexpr int kMiddleTop = 100;
constexpr int kMiddleWidth = 742;
constexpr int kMiddleHeight = 241;
constexpr int kCommandsTop = 347;
constexpr int kCommandsHeight = 196;
constexpr int kBottomTop = 548;

// Every command caption is navy except the permit-login command, which is drawn in purple.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kPurple(0x80, 0x00, 0x80);

// Turns a UTF-16 literal, such as the MainTexts strings, into a QString.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The header picture: a band in the window's blue with a row of roofs, drawn so it scales.
QPixmap drawHeader(const QSize &size)
{
    // The pixmap starts uninitialised; the gradient fill below covers the whole rectangle, so no
    // stale pixels remain.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x0b, 0x3d, 0x6e));
    g.setColorAt(1, QColor(0x01, 0x5b, 0x9e));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    // White at alpha 28 out of 255 makes the roofs a faint light tint over the gradient.
    p.setBrush(QColor(0xff, 0xff, 0xff, 28));
    // The houses stand 4 pixels above the bottom edge, which leaves room for the 2-pixel gold line
    // drawn along the last row.
    const qreal base = size.height() - 4;
    // Nine houses, each 60 wide, 82 apart from x = 14. The last one spans 670 to 730. Wall heights
    // cycle 26, 36, 46, and each roof peak rises 22 above its walls at the house's middle (x +
    // 30).
    for (int i = 0; i < 9; ++i) {
        const qreal x = 14 + i * 82;
        const qreal h = 26 + (i % 3) * 10;
        QPainterPath house;
        house.moveTo(x, base);
        house.lineTo(x, base - h);
        house.lineTo(x + 30, base - h - 22);
        house.lineTo(x + 60, base - h);
        house.lineTo(x + 60, base);
        house.closeSubpath();
        p.drawPath(house);
    }
    p.setPen(QPen(QColor(0xff, 0xd9, 0x66), 2));
    p.drawLine(QPointF(0, size.height() - 1), QPointF(size.width(), size.height() - 1));
    return pm;
}

} // namespace

void TfrmMain::buildHeader()
{
    imgHeader = new QLabel(this);
    imgHeader->setObjectName(u"imgHeader"_s);
    // The header takes the window's width at build time. The pixmap is drawn once at that size, so
    // a later resize does not redraw it.
    imgHeader->setGeometry(0, 0, width(), kHeaderHeight);
    imgHeader->setPixmap(drawHeader(imgHeader->size()));

    lbTitle = new QLabel(t(MainTexts::kTitle), this);
    lbTitle->setObjectName(u"lbTitle"_s);
    // The title band spans y 14 to 58 inside the 98-pixel header, above the version line at 62 to
    // 88.
    lbTitle->setGeometry(0, 14, width(), 44);
    lbTitle->setAlignment(Qt::AlignCenter);
    QFont f = lbTitle->font();
    f.setPointSize(17);
    f.setBold(true);
    lbTitle->setFont(f);
    // This palette is reused for the version label below. setPalette takes a copy, so changing it
    // to yellow later leaves the title white.
    QPalette pal = lbTitle->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lbTitle->setPalette(pal);

    lbVersion = new QLabel(this);
    lbVersion->setObjectName(u"lbVersion"_s);
    // At the end of the line, under the title.
    lbVersion->setGeometry(12, 62, 220, 26);
    // AlignAbsolute keeps the text at the left edge even when the layout direction is right to
    // left.
    lbVersion->setAlignment(Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
    QFont vf = lbVersion->font();
    vf.setBold(true);
    lbVersion->setFont(vf);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    lbVersion->setPalette(pal);
}

void TfrmMain::buildMiddleArea()
{
    // The middle area is a fixed 742 wide, whatever the window's width.
    pnlMiddle = new QWidget(this);
    pnlMiddle->setObjectName(u"pnlMiddle"_s);
    pnlMiddle->setGeometry(0, kMiddleTop, kMiddleWidth, kMiddleHeight);
    // The grid is created first, so the panels made after it are later siblings and stack above it
    // when shown.
    buildGrid();
    buildSearchPanel();
    buildNewDeclarationPanel();
    buildUserLoginPanel();
    buildControlFieldsPanel();
    buildSendOkPanel();
}

QFrame *TfrmMain::makePanel(const QString &name)
{
    // Each panel fills the whole middle area and starts hidden, so pnlMiddle must exist before
    // this is called.
    auto *panel = new QFrame(pnlMiddle);
    panel->setObjectName(name);
    panel->setGeometry(0, 0, kMiddleWidth, kMiddleHeight);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xf2, 0xf7, 0xfc));
    panel->setPalette(pal);
    // A panel that is shown comes to the front of the middle area.
    panel->installEventFilter(this);
    panel->hide();
    return panel;
}

void TfrmMain::buildGrid()
{
    StrGridShow = new QTableWidget(pnlMiddle);
    StrGridShow->setObjectName(u"StrGridShow"_s);
    StrGridShow->setGeometry(0, 0, kMiddleWidth, kMiddleHeight);
    // Right to left puts column 0, the row number, at the right-hand edge.
    StrGridShow->setLayoutDirection(Qt::RightToLeft);
    StrGridShow->setColumnCount(8);
    StrGridShow->horizontalHeader()->hide();
    // A small minimum lets fitGridColumns set widths narrower than the header's default minimum.
    StrGridShow->horizontalHeader()->setMinimumSectionSize(10);
    StrGridShow->verticalHeader()->hide();
    StrGridShow->verticalHeader()->setDefaultSectionSize(24);
    // One whole row is selected at a time, and cells cannot be edited in place.
    StrGridShow->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGridShow->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGridShow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGridShow->setWordWrap(false);
    // The trace code is what the user needs elsewhere: Ctrl+C or the context menu copies it.
    auto *copy = new QAction(u"کپي کد رهگيري"_s, StrGridShow);
    copy->setObjectName(u"actCopyTraceCode"_s);
    copy->setShortcut(QKeySequence::Copy);
    // With a widget-level shortcut, Ctrl+C copies only while the grid has focus, so it does not
    // take over copying in other fields.
    copy->setShortcutContext(Qt::WidgetShortcut);
    StrGridShow->addAction(copy);
    StrGridShow->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, [this] {
        // Row 0 is the title row, so nothing is copied there. On a data row, column 5 (trace code)
        // is preferred. If that is empty, the current cell's text is used, and an empty result
        // leaves the clipboard unchanged.
        const int row = StrGridShow->currentRow();
        QString text = row > 0 ? gridText(row, 5) : QString();
        if (text.isEmpty() && row > 0)
            text = gridText(row, StrGridShow->currentColumn());
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    });
    // Tab leaves the grid for the commands; the arrow keys move between its rows.
    StrGridShow->setTabKeyNavigation(false);
    StrGridShow->setAccessibleName(u"فهرست اظهارنامه ها"_s);
    // The column widths are those of the form; a compact font keeps every text whole in them.
    QFont gridFont = StrGridShow->font();
    gridFont.setPointSize(8);
    StrGridShow->setFont(gridFont);
    // Zero padding, together with the 8-point font, lets the texts fit the widths fitGridColumns
    // computes.
    StrGridShow->setStyleSheet(u"QTableWidget::item { padding: 0px; }"_s);
    // As first made, the grid has a title row and one row below it, which is current.
    StrGridShow->setRowCount(2);
    // Row 1, not row 0, is made current so that the title row is never the selection.
    StrGridShow->setCurrentCell(1, 0);
    connect(StrGridShow, &QTableWidget::cellClicked, this, [this] { StrGridShowClick(); });
    // Moving between columns of the same row does not run the click handler again, because the
    // rows are compared.
    connect(StrGridShow, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Moving with the keys selects as a click does; the listing's own selection does not.
        if (!m_selectingSilently && row != previousRow)
            StrGridShowClick();
    });
}

void TfrmMain::buildCommands()
{
    grpCommands = new QFrame(this);
    grpCommands->setObjectName(u"grpCommands"_s);
    // The commands frame is inset 6 pixels from each side of the window.
    grpCommands->setGeometry(6, kCommandsTop, width() - 12, kCommandsHeight);
    grpCommands->setFrameShape(QFrame::StyledPanel);
    grpCommands->setAutoFillBackground(true);
    QPalette pal = grpCommands->palette();
    pal.setColor(QPalette::Window, QColor(0xe8, 0xf1, 0xfa));
    grpCommands->setPalette(pal);
    // The window's event filter also sees this frame's events.
    grpCommands->installEventFilter(this);

    // The first argument becomes the label's object name and the second its caption, read from
    // MainTexts.
    auto command = [this](const char16_t *name, const char16_t *caption, const QColor &colour) {
        return new TCommandLabel(QString::fromUtf16(name), t(caption), colour, grpCommands);
    };
    lbNewAssertion = command(u"lbNewAssertion", MainTexts::kCmdNew, kNavy);
    lbEntry = command(u"lbEntry", MainTexts::kCmdEntry, kNavy);
    lbSearch = command(u"lbSearch", MainTexts::kCmdSearch, kNavy);
    lbPrint = command(u"lbPrint", MainTexts::kCmdPrint, kNavy);
    lbTranferUnSign = command(u"lbTranferUnSign", MainTexts::kCmdSendUnsigned, kNavy);
    lbTranferSign = command(u"lbTranferSign", MainTexts::kCmdSendSigned, kNavy);
    lb_repair = command(u"lb_repair", MainTexts::kCmdReplacement, kNavy);
    lb_Eslahi = command(u"lb_Eslahi", MainTexts::kCmdCorrective, kNavy);
    lbGetInfo = command(u"lbGetInfo", MainTexts::kCmdPermitLogin, kPurple);
    lbHelp = command(u"lbHelp", MainTexts::kCmdHelp, kNavy);
    lbCheck = command(u"lbCheck", MainTexts::kCmdCheck, kNavy);

    // Each help picture is an 18-pixel image in a 20-pixel box, and its events go to the window's
    // filter.
    auto picture = [this](const QString &name) {
        auto *img = new QLabel(grpCommands);
        img->setObjectName(name);
        img->setPixmap(helpPicture(18));
        img->setFixedSize(20, 20);
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
        return img;
    };
    img_Asli = picture(u"img_Asli"_s);
    img_eslahi = picture(u"img_eslahi"_s);

    // The trailing stretch keeps the label and its picture side by side instead of spreading them
    // over the cell.
    auto withPicture = [](TCommandLabel *label, QLabel *img) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(label);
        row->addWidget(img);
        row->addStretch();
        return row;
    };

    auto *grid = new QGridLayout(grpCommands);
    grid->setContentsMargins(18, 6, 18, 6);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(0);
    // Six rows share the height equally. The first column fills rows 0 to 5 and the second column
    // rows 0 to 4.
    for (int r = 0; r < 6; ++r)
        grid->setRowStretch(r, 1);
    grid->addWidget(lbNewAssertion, 0, 0);
    grid->addWidget(lbSearch, 1, 0);
    grid->addWidget(lbEntry, 2, 0);
    grid->addWidget(lbPrint, 3, 0);
    grid->addWidget(lbHelp, 4, 0);
    grid->addWidget(lbTranferUnSign, 0, 1);
    grid->addWidget(lbTranferSign, 1, 1);
    grid->addLayout(withPicture(lb_repair, img_Asli), 2, 1);
    grid->addLayout(withPicture(lb_Eslahi, img_eslahi), 3, 1);
    grid->addWidget(lbGetInfo, 4, 1);
    grid->addWidget(lbCheck, 5, 0);
    // The second column gets 6 parts of the spare width to the first's 4, which suits its longer
    // captions.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 6);

    // Tab walks the commands as they stand: the first column top to bottom, then the second.
    QWidget *order[] = {StrGridShow, lbNewAssertion, lbSearch, lbEntry, lbPrint, lbHelp, lbCheck, lbTranferUnSign,
        lbTranferSign, lb_repair, lb_Eslahi, lbGetInfo};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(lbNewAssertion, &TCommandLabel::clicked, this, &TfrmMain::lbNewAssertionClick);
    connect(lbEntry, &TCommandLabel::clicked, this, &TfrmMain::lbEntryClick);
    connect(lbSearch, &TCommandLabel::clicked, this, &TfrmMain::lbSearchClick);
    connect(lbPrint, &TCommandLabel::clicked, this, &TfrmMain::lbPrintClick);
    connect(lbTranferUnSign, &TCommandLabel::clicked, this, &TfrmMain::lbTranferUnSignClick);
    connect(lbTranferSign, &TCommandLabel::clicked, this, &TfrmMain::lbTranferSignClick);
    connect(lb_repair, &TCommandLabel::clicked, this, &TfrmMain::lb_repairClick);
    connect(lb_Eslahi, &TCommandLabel::clicked, this, &TfrmMain::lb_EslahiClick);
    connect(lbGetInfo, &TCommandLabel::clicked, this, &TfrmMain::lbGetInfoClick);
    connect(lbHelp, &TCommandLabel::clicked, this, &TfrmMain::lbHelpClick);
}

void TfrmMain::buildBottom()
{
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(u"pnlBottom"_s);
    // The notice strip fills the rest of the window's height at build time, less a 6-pixel margin.
    // For a height of 600, it is 600 − 548 − 6 = 46 pixels.
    pnlBottom->setGeometry(6, kBottomTop, width() - 12, height() - kBottomTop - 6);
    pnlBottom->setFrameShape(QFrame::StyledPanel);
    pnlBottom->setAutoFillBackground(true);
    QPalette pal = pnlBottom->palette();
    pal.setColor(QPalette::Window, QColor(0xfe, 0xfc, 0xe9));
    pnlBottom->setPalette(pal);

    lb_inform = new QLabel(t(MainTexts::kInformInitial), pnlBottom);
    lb_inform->setObjectName(u"lb_inform"_s);
    lb_inform->setWordWrap(true);
    lb_inform->setAlignment(Qt::AlignCenter);
    QFont f = lb_inform->font();
    f.setPointSize(11);
    f.setBold(true);
    lb_inform->setFont(f);
    // The same palette is changed step by step: dark red for the notice, red for the timer and
    // yellow for the address caption. Each setPalette copies it as it stands at that call.
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    lb_inform->setPalette(pal);
    lb_inform->installEventFilter(this);

    lbTimer = new QLabel(t(MainTexts::kSendingWait), pnlBottom);
    lbTimer->setObjectName(u"lbTimer"_s);
    lbTimer->setAlignment(Qt::AlignCenter);
    QFont tf = lbTimer->font();
    tf.setBold(true);
    lbTimer->setFont(tf);
    pal.setColor(QPalette::WindowText, Qt::red);
    lbTimer->setPalette(pal);
    // The timer line starts hidden, and the layout below gives it no height while it stays hidden.
    lbTimer->hide();

    ma = new QLabel(t(MainTexts::kMacAddress), pnlBottom);
    ma->setObjectName(u"ma"_s);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    ma->setPalette(pal);
    ma->installEventFilter(this);
    // The address caption and its value both start hidden.
    ma->hide();
    lb_Mac = new QLabel(pnlBottom);
    lb_Mac->setObjectName(u"lb_Mac"_s);
    lb_Mac->hide();

    auto *layout = new QVBoxLayout(pnlBottom);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(2);
    // Stretch 1 gives the notice all the height the other rows leave over.
    layout->addWidget(lb_inform, 1);
    layout->addWidget(lbTimer);
    auto *macRow = new QHBoxLayout;
    macRow->addWidget(ma);
    macRow->addWidget(lb_Mac);
    macRow->addStretch();
    layout->addLayout(macRow);
}
