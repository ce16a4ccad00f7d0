// The check navigator of the entry form: the completeness check run on what the form holds,
// its lines in a panel below the pages, and the way from a line to its page, row and field.
#include "entry/ui/TfrmEstate.h"

#include "app/CompletenessCheck.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "entry/Table3Lines.h"
#include "entry/ui/TCheckNavigator.h"
#include "entry/ui/TDataBinder.h"

#include "ui_EstatePage5.h"
#include "ui_Table3Page.h"
#include "ui_TfrmEstate.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Fields the form shows in a control that is not bound to them (choices, answers, halves).
const QHash<QString, QString> &unboundRecordControls()
{
    static const QHash<QString, QString> names = {
        {u"QJustIncomeFlag"_s, u"chYes1"_s},
        {u"QMinorChild"_s, u"chYes2"_s},
        {u"QJustIncomeFlagTbl1"_s, u"chYes3"_s},
        {u"QNationalRelic"_s, u"chYes4"_s},
        {u"QHelpM172"_s, u"chYes5"_s},
        {u"TaxReturnRentType"_s, u"chQEjare1"_s},
        {u"MaleOrFemaleFlag"_s, u"cmb_MaleOrFemaleFlag"_s},
        {u"WorkPlaceProvince1"_s, u"cmb_WorkProvince1"_s},
        {u"TaxPayerCellPhone"_s, u"Edt_Mobile"_s},
    };
    return names;
}
const QHash<QString, QString> &unboundRowControls()
{
    static const QHash<QString, QString> names = {
        {u"OwnerNationality"_s, u"cmb_Nationality"_s},
        {u"OwnerFlag"_s, u"cmb_ShakhsType1"_s},
        {u"OwnerContractType"_s, u"cm_GharadadType1"_s},
        {u"OwnerStateType"_s, u"cmb_OwnerStateType1"_s},
        {u"OwnerStateUserType"_s, u"cmb_OwnerStateUserType1"_s},
        {u"OwnerStateUseType"_s, u"cmb_OwnerStateUseType1"_s},
        {u"OwnerShareType"_s, u"cm_ShareType1"_s},
        {u"OwnerProvince"_s, u"cmb_OwnerOstan"_s},
        {u"OwnerCityCode"_s, u"cmb_OwnerCity"_s},
        {u"OwnerMinyCityCode"_s, u"cmb_OwnerCity2"_s},
        {u"OwnerEdareKol"_s, u"cmbOwnerOrg"_s},
        {u"IRentType"_s, u"cmb_NoeEjare1"_s},
        {u"IPeriodOfPayRent"_s, u"cmb_GetRenetType"_s},
        {u"FieldTempInt3"_s, u"cmb_QRelic"_s},
        {u"QLastYearIncome"_s, u"cmb_q7"_s},
        {u"QCurrentYearIncome"_s, u"cmb_q8"_s},
        {CarriedOverRows::kMarkField.toString(), u"chk_CarriedOverConfirmed"_s},
    };
    return names;
}

// A frame around a field, following it as the page lays it out and moves it. It lies on the
// content of the field's page, so a tight box around the field does not cut it off.
class FieldMark : public QFrame
{
public:
    explicit FieldMark(QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(u"frm_CheckMark"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(u"#frm_CheckMark { border: 3px solid #e08000; background: transparent; }"_s);
    }
    void follow(QWidget *field)
    {
        if (m_field)
            m_field->removeEventFilter(this);
        m_field = field;
        setParent(contentOf(field));
        field->installEventFilter(this);
        place();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_field
            && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show))
            place();
        return false;
    }

private:
    static QWidget *contentOf(QWidget *field)
    {
        for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(w))
                return scroll->widget();
        }
        return field->window();
    }
    void place()
    {
        const QPoint at = m_field->mapTo(parentWidget(), QPoint(0, 0));
        setGeometry(QRect(at, m_field->size()).adjusted(-4, -4, 4, 4));
        raise();
    }
    QPointer<QWidget> m_field;
};

} // namespace

void TfrmEstate::setUpCheckPanel()
{
    m_checkButton = new QPushButton(u"بررسي اظهارنامه"_s, ui->pnl_Top);
    m_checkButton->setObjectName(u"btn_CheckDeclaration"_s);
    m_checkButton->setToolTip(u"فهرست اقلامي که پيش از ارسال مي بايست تکميل يا اصلاح گردد"_s);
    // Not in the fields' Enter order, and Enter in the form never presses it.
    m_checkButton->setAutoDefault(false);
    m_checkButton->setFocusPolicy(Qt::ClickFocus);
    ui->pnl_TopLayout->addWidget(m_checkButton);

    m_checkPanel = new QFrame(this);
    m_checkPanel->setObjectName(u"pnl_Check"_s);
    m_checkPanel->setFrameShape(QFrame::StyledPanel);
    m_navigator = new TCheckNavigator(m_checkPanel);
    m_navigator->setFieldCaptions([this](const CheckLocation &where) {
        const QWidget *field = checkFieldWidget(where);
        for (const QLabel *label : findChildren<QLabel *>()) {
            if (field && label->buddy() == field)
                return label->text().remove(u'*').trimmed();
        }
        return QString();
    });
    auto *close = new QPushButton(u"بستن"_s, m_checkPanel);
    close->setObjectName(u"btn_CloseCheck"_s);
    auto *layout = new QHBoxLayout(m_checkPanel);
    layout->addWidget(m_navigator, 1);
    layout->addWidget(close, 0, Qt::AlignTop);
    m_checkPanel->setMaximumHeight(220);
    // Out of the fields' Enter and Tab order: the check button and a line's choice lead there.
    m_navigator->list()->setFocusPolicy(Qt::ClickFocus);
    close->setFocusPolicy(Qt::ClickFocus);
    close->setAutoDefault(false);
    // Closed, it is out of the fields' Enter order, which skips only what is disabled.
    m_checkPanel->hide();
    m_checkPanel->setEnabled(false);
    ui->TfrmEstateLayout->addWidget(m_checkPanel);

    // Corrections are seen a moment after they are made, not at every keystroke.
    m_checkRefresh = new QTimer(this);
    m_checkRefresh->setSingleShot(true);
    m_checkRefresh->setInterval(300);
    connect(m_checkRefresh, &QTimer::timeout, this, &TfrmEstate::refreshCheckPanel);
    const auto later = [this] {
        if (m_checkPanel->isVisible())
            m_checkRefresh->start();
    };
    for (TClientDataSet *ds : {&m_dm.qEstate, &m_dm.qOwnerInfo}) {
        connect(ds, &TClientDataSet::fieldChanged, this, later);
        connect(ds, &TClientDataSet::contentsChanged, this, later);
    }
    connect(ui->pgCtrl_Taxreturn, &QTabWidget::currentChanged, this, later);
    connect(m_checkButton, &QPushButton::clicked, this, &TfrmEstate::checkDeclaration);
    connect(close, &QPushButton::clicked, this, [this] {
        m_checkPanel->hide();
        m_checkPanel->setEnabled(false);
    });
    connect(m_navigator, &TCheckNavigator::lineActivated, this, &TfrmEstate::goToCheckLine);
}

void TfrmEstate::checkDeclaration()
{
    // The answers and choices the form holds go into the record and the row first, as a page
    // change would take them.
    ProcSave();
    storeOwnerRow();
    m_checkPanel->setEnabled(true);
    m_checkPanel->show();
    refreshCheckPanel();
    m_navigator->list()->setFocus(Qt::OtherFocusReason);
}

void TfrmEstate::refreshCheckPanel()
{
    if (!m_dm.qEstate.active())
        return;
    m_navigator->setResult(CompletenessCheck::checkLeavingRows(m_dm.qEstate, m_dm.qOwnerInfo));
    // The mark goes with the line that asked for it.
    if (m_checkMark && m_markedField) {
        bool stillAsked = false;
        for (const CheckLine &line : m_navigator->result().items)
            stillAsked = stillAsked || checkFieldWidget(line.where) == m_markedField;
        if (!stillAsked)
            m_checkMark->hide();
    }
}

const CompletenessResult &TfrmEstate::checkPanelResult() const
{
    return m_navigator->result();
}

bool TfrmEstate::checkPanelShown() const
{
    return m_checkPanel->isVisible();
}

QWidget *TfrmEstate::checkFieldWidget(const CheckLocation &where) const
{
    if (where.field.isEmpty())
        return nullptr;
    const TClientDataSet *dataSet = where.inRow() ? &m_dm.qOwnerInfo : &m_dm.qEstate;
    if (where.inRow()) {
        if (const auto line = table3LineByField(where.field))
            return lineEdit(*line);
    }
    const auto &unbound = where.inRow() ? unboundRowControls() : unboundRecordControls();
    if (const QString name = unbound.value(where.field); !name.isEmpty())
        return findChild<QWidget *>(name);
    for (QWidget *w : findChildren<QWidget *>()) {
        if (m_binder->dataSetOf(w) == dataSet && m_binder->fieldOf(w) == where.field)
            return w;
    }
    return nullptr;
}

bool TfrmEstate::goToCheckLine(const CheckLocation &where)
{
    QTabWidget *tabs = ui->pgCtrl_Taxreturn;
    QWidget *field = checkFieldWidget(where);
    QWidget *page = nullptr;
    for (int i = 0; i < tabs->count() && !page; ++i) {
        QWidget *candidate = tabs->widget(i);
        if (field ? candidate->isAncestorOf(field) : tabs->isTabVisible(i) && tabs->tabText(i) == where.page)
            page = candidate;
    }
    if (!page)
        return false;
    showPage(page);

    if (where.inRow()) {
        // The row by its id; by its place when the id is gone.
        TClientDataSet &o = m_dm.qOwnerInfo;
        const int idField = o.field(u"RowIdns");
        int row = where.rowNumber;
        for (int r = 1; r <= o.recordCount(); ++r) {
            const RecordValues *values = o.viewRecord(r);
            if (values && (*values)[idField] == where.rowId)
                row = r;
        }
        if (row > o.recordCount())
            return false;
        followGridCurrentRow(page == ui->Page5 ? p5->grdOwnerIdn : p6->grdOwnerIdn2, row - 1);
        selectCurrentRowInGrids();
    }
    if (!field)
        return true;
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(field);
            break;
        }
    }
    field->setFocus(Qt::OtherFocusReason);
    // Showing a row puts the focus on its first field once its events are handled; the
    // line's field takes it back then.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    markCheckField(field);
    return true;
}

QWidget *TfrmEstate::markedField() const
{
    return m_checkMark && m_checkMark->isVisible() ? m_markedField.data() : nullptr;
}

void TfrmEstate::markCheckField(QWidget *field)
{
    // A frame around the field, not a colour of its own: the form's colours already say
    // disabled and wrong, and stay as they are.
    if (!m_checkMark)
        m_checkMark = new FieldMark(this);
    static_cast<FieldMark *>(m_checkMark.data())->follow(field);
    m_markedField = field;
}
