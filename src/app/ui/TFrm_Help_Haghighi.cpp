/*
 * Builds the help dialog: four read-only right-to-left text browsers in tabs, each loaded from an
 * HTML guide in the compiled-in HelpGuide resources. Each page's document registers images under
 * sign: URLs so the guide's HTML can show them by name. These are pictures of a question-mark tool
 * button, a left-arrow button and a red warning label, plus three colour swatches. A guide that
 * cannot be opened yields an empty page.
 */
#include "app/ui/TFrm_Help_Haghighi.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString readGuide(const QString &name)
{
    QFile f(u":/kelvora/help/"_s + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The signs the guide explains are the entry form's own controls, made as the form makes them
// and photographed, so the legend shows exactly what the user meets there.
QImage formSign(QWidget *sign)
{
    // Lets grab render the widget without a window ever appearing; the widget is deleted
    // afterwards, so callers pass a fresh one that nothing else owns.
    sign->setAttribute(Qt::WA_DontShowOnScreen);
    sign->adjustSize();
    const QImage image = sign->grab().toImage();
    delete sign;
    return image;
}

QImage helpSign()
{
    auto *b = new QToolButton;
    b->setText(u"؟"_s);
    b->setAutoRaise(true);
    return formSign(b);
}

QImage arrowPicture()
{
    auto *b = new QToolButton;
    b->setArrowType(Qt::LeftArrow);
    b->setAutoRaise(true);
    return formSign(b);
}

QImage swatch(const QColor &colour)
{
    QImage img(34, 18, QImage::Format_ARGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen, a 33 by 17 rectangle covers the outermost pixels of the 34 by 18
    // image.
    p.drawRect(0, 0, 33, 17);
    return img;
}

QImage errorPicture()
{
    auto *l = new QLabel(u"⚠"_s);
    l->setStyleSheet(u"color: #C00000; font-size: 18pt;"_s);
    return formSign(l);
}

QTextBrowser *page(const QString &name, const QString &file, QWidget *parent)
{
    auto *memo = new QTextBrowser(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    // Clicked links emit a signal but do not replace the page.
    memo->setOpenLinks(false);
    memo->setLayoutDirection(Qt::RightToLeft);
    memo->document()->addResource(QTextDocument::ImageResource, QUrl(u"sign:help"_s), helpSign());
    memo->document()->addResource(QTextDocument::ImageResource, QUrl(u"sign:arrow"_s), arrowPicture());
    memo->document()->addResource(QTextDocument::ImageResource, QUrl(u"sign:error"_s), errorPicture());
    memo->document()->addResource(
        QTextDocument::ImageResource, QUrl(u"sign:inactive"_s), swatch(QColor(0xff, 0xff, 0xe6)));
    memo->document()->addResource(
        QTextDocument::ImageResource, QUrl(u"sign:wrong"_s), swatch(QColor(0xff, 0xc1, 0xc1)));
    memo->document()->addResource(
        QTextDocument::ImageResource, QUrl(u"sign:locked"_s), swatch(QColor(0xeb, 0xeb, 0xeb)));
    memo->document()->setDefaultStyleSheet(
        u"body { line-height: 150%; } h2 { color: #1f4e79; } h3 { color: #800000; }"_s);
    QTextOption option = memo->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    memo->document()->setDefaultTextOption(option);
    memo->setHtml(readGuide(file));
    return memo;
}

} // namespace

TFrm_Help_Haghighi::TFrm_Help_Haghighi(QWidget *parent)
    : QDialog(parent)
{
    // The resource must be registered before the pages below read their guides from it.
    Q_INIT_RESOURCE(HelpGuide);
    setObjectName(u"Frm_Help_Haghighi"_s);
    setWindowTitle(u" راهنما"_s);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(991, 700);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"pgHelp"_s);
    tabs->addTab(page(u"MemoWindows"_s, u"windows.html"_s, tabs), u"پنجره هاي برنامه"_s);
    tabs->addTab(page(u"MemoRoad"_s, u"road.html"_s, tabs), u"از اظهارنامه جديد تا ارسال"_s);
    tabs->addTab(page(u"MemoTables"_s, u"tables.html"_s, tabs), u"صفحه ها و جدول هاي اظهارنامه"_s);
    tabs->addTab(page(u"MemoSigns"_s, u"signs.html"_s, tabs), u"نشانه هاي فرم ورود اطلاعات"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
}
