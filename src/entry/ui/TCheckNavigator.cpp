/*
 * Shows a completeness result as a right-to-left list. setResult turns each check line into an
 * item carrying its number, text and place, and stores the line's index in LineRole; activating an
 * item emits lineActivated with that line's location. placeText names the page, row, postal code
 * and field, taking the field caption first from the optional setFieldCaptions callback and then
 * from FieldCaption.
 */
#include "entry/ui/TCheckNavigator.h"

#include "app/CompletenessTexts.h"
#include "entry/FieldCaptions.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Items store an index into m_result.items, not the location itself.
constexpr int LineRole = Qt::UserRole;
const QString NothingLeft = u"همه اقلام اظهارنامه تکميل شده است."_s;

} // namespace

TCheckNavigator::TCheckNavigator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"CheckNavigator"_s);
    setLayoutDirection(Qt::RightToLeft);
    m_caption = new QLabel(CompletenessTexts::ControlFieldsCaption.toString(), this);
    m_caption->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"lst_CheckLines"_s);
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    m_list->setAccessibleName(m_caption->text());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_list, 1);
    // Double-click and Enter both activate an item.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QVariant index = item->data(LineRole);
        // The informational item of an empty result holds no index and is ignored; the size check
        // also rejects an index past the end of the result.
        if (index.isValid() && index.toInt() < m_result.items.size())
            Q_EMIT lineActivated(m_result.items[index.toInt()].where);
    });
}

void TCheckNavigator::setFieldCaptions(std::function<QString(const CheckLocation &)> caption)
{
    m_fieldCaption = std::move(caption);
}

QString TCheckNavigator::placeText(const CheckLocation &where) const
{
    QStringList parts;
    if (!where.page.isEmpty())
        parts.append(u"صفحه "_s + where.page);
    // Row number and postal code are added only for places inside a row.
    if (where.inRow()) {
        parts.append(u"رديف "_s + QString::number(where.rowNumber));
        if (!where.postalCode.isEmpty())
            parts.append(u"کدپستي "_s + where.postalCode);
    }
    if (!where.field.isEmpty()) {
        QString caption = m_fieldCaption ? m_fieldCaption(where) : QString();
        if (caption.isEmpty())
            caption = FieldCaption(where.field, where.inRow());
        // Falls back to the raw field name when neither caption source gives text.
        parts.append(u"فيلد "_s + (caption.isEmpty() ? where.field : caption));
    }
    return parts.join(u"، "_s);
}

void TCheckNavigator::setResult(const CompletenessResult &result)
{
    // The line the user stood on stays chosen when it is still there.
    const int current = m_list->currentRow();
    m_result = result;
    m_list->clear();
    if (result.items.isEmpty()) {
        auto *item = new QListWidgetItem(NothingLeft, m_list);
        // The empty-result item is only enabled, not selectable, so it stays a note rather than a
        // choice.
        item->setFlags(Qt::ItemIsEnabled);
        return;
    }
    for (int i = 0; i < result.items.size(); ++i) {
        const CheckLine &line = result.items[i];
        QString text = QString::number(line.number) + u" - "_s + line.text;
        const QString place = placeText(line.where);
        if (!place.isEmpty())
            text += u"\n    "_s + place;
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(LineRole, i);
        item->setToolTip(place);
    }
    // The previous row is clamped into the new list: row 5 becomes 2 in a new three-item list, and
    // no previous selection (-1) becomes 0.
    m_list->setCurrentRow(std::clamp(current, 0, m_list->count() - 1));
}
