/*
 * Builds the certificate-choice dialog of the signed send and carries out the signing. The
 * constructor only lays out the widgets, and showEvent runs FormCreate once, which fills the list
 * from CertificateStore::list() through cmbBxStoreNamesChange and addRow. m_entries keeps the
 * entries in the same order as the list's top-level rows, so BitBtn1Click can map the selected row
 * straight to its entry. BitBtn1Click then hands the entry and the taxpayer's national code to
 * DigitalSignature::signDeclaration. It stores the signer and the signed message, and accepts the
 * dialog only when a message came back.
 */
#include "transfer/ui/TFrm_DigitalSign.h"

#include "common/PersianKeyboard.h"
#include "common/SolarDateText.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "transfer/CertificateValidity.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/DigitalSignature.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Texts = DigitalSignTexts;

namespace {

// Every notice on this form goes through here: an RTL information box whose only button is OK,
// under the attention title.
void attention(QStringView text)
{
    MessageDlgRtl(text.toString(), Texts::AttentionTitle.toString(), mtInformation, mbOK);
}

} // namespace

TFrm_DigitalSign::TFrm_DigitalSign(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Frm_DigitalSign"_s);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(Texts::Caption.toString());
    // Wider than the original 546 so that the serial number and the expiry mark have room.
    setFixedSize(720, 341);
    setModal(true);

    // No margins and no spacing, so the white top panel, the list and the button panel sit flush
    // against one another.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panTop = new QFrame(this);
    panTop->setObjectName(u"panTop"_s);
    // At least the height of the sign; the instruction wraps onto as many lines as it needs.
    panTop->setMinimumHeight(41);
    panTop->setAutoFillBackground(true);
    QPalette white = panTop->palette();
    white.setColor(QPalette::Window, Qt::white);
    panTop->setPalette(white);
    auto *top = new QHBoxLayout(panTop);
    top->setContentsMargins(4, 2, 4, 2);
    Image3 = new QLabel(panTop);
    Image3->setObjectName(u"Image3"_s);
    Image3->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    lblDescription = new QLabel(Texts::Description.toString(), panTop);
    lblDescription->setObjectName(u"lblDescription"_s);
    lblDescription->setWordWrap(true);
    // The store choice stays hidden: FormCreate gives it exactly one entry, so there is nothing
    // for the user to pick.
    cmbBxStoreNames = new QComboBox(panTop);
    cmbBxStoreNames->setObjectName(u"cmbBxStoreNames"_s);
    cmbBxStoreNames->setVisible(false);
    // Stretch factor 1 gives the description all the width the sign and the hidden combo do not
    // take.
    top->addWidget(lblDescription, 1);
    top->addWidget(Image3);
    top->addWidget(cmbBxStoreNames);
    layout->addWidget(panTop);

    lvCertificates = new QTreeWidget(this);
    lvCertificates->setObjectName(u"lvCertificates"_s);
    lvCertificates->setFixedHeight(256);
    lvCertificates->setRootIsDecorated(false);
    lvCertificates->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCertificates->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCertificates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCertificates->setHeaderLabels({Texts::ColumnIssuedTo.toString(), Texts::ColumnSerial.toString(),
        Texts::ColumnIssuer.toString(), Texts::ColumnValidity.toString()});
    // Only the first three columns get fixed widths; the validity column takes what is left of the
    // 720-pixel window.
    lvCertificates->setColumnWidth(ColumnHolder, 170);
    lvCertificates->setColumnWidth(ColumnSerial, 180);
    lvCertificates->setColumnWidth(ColumnIssuer, 160);
    lvCertificates->headerItem()->setTextAlignment(ColumnHolder, Qt::AlignLeft | Qt::AlignVCenter);
    for (int column : {ColumnSerial, ColumnIssuer, ColumnValidity})
        lvCertificates->headerItem()->setTextAlignment(column, Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(lvCertificates);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto *bottom = new QHBoxLayout(Panel1);
    BitBtn1 = new QPushButton(Texts::SignButton.toString(), Panel1);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addStretch();
    // Stretch 1 lets the button panel take the height left under the fixed-height list.
    layout->addWidget(Panel1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrm_DigitalSign::BitBtn1Click);
    // A change of store reloads the list; FormCreate blocks this signal and calls the handler
    // itself.
    connect(cmbBxStoreNames, &QComboBox::currentIndexChanged, this, &TFrm_DigitalSign::cmbBxStoreNamesChange);
}

TFrm_DigitalSign::~TFrm_DigitalSign() = default;

void TFrm_DigitalSign::setNationalCode(const QString &nationalCode)
{
    m_nationalCode = nationalCode;
}

QString TFrm_DigitalSign::nationalCode() const
{
    // The optional tells an explicit empty code apart from no code at all:
    // setNationalCode(QString()) still overrides the data module.
    if (m_nationalCode)
        return *m_nationalCode;
    return TdmTaxreturn::instance().qEstate.value(u"NationalCode").toString();
}

void TFrm_DigitalSign::showEvent(QShowEvent *event)
{
    if (!m_created)
        FormCreate();
    QDialog::showEvent(event);
}

void TFrm_DigitalSign::FormCreate()
{
    // The flag is set first, so a click that calls FormCreate never fills the list a second time.
    m_created = true;
    const QSignalBlocker block(cmbBxStoreNames);
    cmbBxStoreNames->clear();
    cmbBxStoreNames->addItem(Texts::StoreName.toString());
    cmbBxStoreNames->setCurrentIndex(0);
    cmbBxStoreNamesChange();
}

void TFrm_DigitalSign::cmbBxStoreNamesChange()
{
    // Painting is paused while the list is cleared and refilled, so it is redrawn once instead of
    // once per row.
    lvCertificates->setUpdatesEnabled(false);
    lvCertificates->clear();
    // m_entries is replaced together with the rows, which keeps a row's index equal to its entry's
    // index in m_entries.
    m_entries = CertificateStore::list();
    for (const CertificateEntry &entry : std::as_const(m_entries))
        addRow(entry);
    lvCertificates->setUpdatesEnabled(true);
}

void TFrm_DigitalSign::addRow(const CertificateEntry &entry)
{
    auto *item = new QTreeWidgetItem(lvCertificates);
    item->setText(ColumnHolder, entry.issuedTo());
    // The tooltip is set only when the entry has a holder code; otherwise the cell has no tooltip.
    if (const QString code = entry.holderCode(); !code.isEmpty())
        item->setToolTip(ColumnHolder, Texts::HolderCode.toString().arg(code));
    item->setText(ColumnSerial, entry.serialNumber());
    item->setToolTip(ColumnSerial, entry.serialNumber()); // a long serial is elided in its column
    item->setText(ColumnIssuer, entry.issuer());
    item->setText(ColumnValidity, validityText(entry));
    item->setTextAlignment(ColumnHolder, Qt::AlignLeft | Qt::AlignVCenter);
    for (int column : {ColumnSerial, ColumnIssuer, ColumnValidity})
        item->setTextAlignment(column, Qt::AlignHCenter | Qt::AlignVCenter);

    // Time is read in UTC and compared against the entry's validity; validityText reads its own
    // clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const CertificateValidity validity = certificateValidity(entry, now);
    // A valid or unknown certificate keeps the default look; expired and soon-ending ones get
    // their own colour on every column and an expiry notice.
    if (validity == CertificateValidity::Expired || validity == CertificateValidity::ExpiresSoon) {
        const QColor mark
            = validity == CertificateValidity::Expired ? QColor(0xB0, 0x00, 0x20) : QColor(0x9A, 0x5B, 0x00);
        for (int column = 0; column < ColumnCount; ++column)
            item->setForeground(column, mark);
        for (int column : {ColumnSerial, ColumnIssuer, ColumnValidity})
            item->setToolTip(column, expiryNotice(entry, now));
    }
}

QString TFrm_DigitalSign::validityText(const CertificateEntry &entry)
{
    const QDateTime end = entry.notAfter();
    // A certificate without a valid end date leaves the validity cell empty, whatever its state.
    if (!end.isValid())
        return {};
    switch (certificateValidity(end, QDateTime::currentDateTimeUtc())) {
    case CertificateValidity::Expired: return SolarDateText(end) + u" ("_s + Texts::ExpiredMark.toString() + u')';
    case CertificateValidity::ExpiresSoon:
        return SolarDateText(end) + u" ("_s + Texts::ExpiresSoonMark.toString() + u')';
    case CertificateValidity::Unknown:
    case CertificateValidity::Valid: break;
    }
    return SolarDateText(end);
}

void TFrm_DigitalSign::BitBtn1Click()
{
    // A click that comes before the window was shown still loads the certificates first.
    if (!m_created)
        FormCreate();
    int row = -1;
    // A lone certificate is used even when nothing is selected; with more than one, the selection
    // decides, and no selection leaves row at -1.
    if (m_entries.size() == 1) {
        row = 0;
    } else if (QTreeWidgetItem *chosen = lvCertificates->selectedItems().value(0)) {
        row = lvCertificates->indexOfTopLevelItem(chosen);
    }
    // An empty store is reported before the missing choice, because with no entries row is always
    // -1.
    if (m_entries.isEmpty()) {
        attention(Texts::NoCertificates);
        return;
    }
    if (row < 0 || row >= m_entries.size()) {
        attention(Texts::NoneChosen);
        return;
    }

    // Cleared before the attempt, so SignedMessage() is empty whenever this attempt yields
    // nothing.
    m_signedMessage.clear();
    // The PIN is typed on the user's own layout.
    SetBiDiKeyboard(0);
    DigitalSignature::Result result = DigitalSignature::signDeclaration(m_entries[row], nationalCode());
    // Restored right after the call returns, before any status is handled, so every outcome leaves
    // the keyboard as it was.
    SetBiDiKeyboard(1);

    switch (result.status) {
    case DigitalSignature::Status::WrongPerson: attention(Texts::WrongPerson); return;
    case DigitalSignature::Status::Cancelled:
        MessageDlgRtl(Texts::SigningCancelled.toString(), Texts::ErrorTitle.toString(), mtError, mbOK);
        return;
    case DigitalSignature::Status::Refused:
        MessageDlgRtl(result.error, Texts::ErrorTitle.toString(), mtError, mbOK);
        return;
    case DigitalSignature::Status::Failed:
    // Failed gets no message of its own: like Signed, it goes on to the empty-message check below,
    // which reports SignFailed.
    case DigitalSignature::Status::Signed: break;
    }
    m_signer = std::move(result.signer);
    m_signedMessage = result.signedMessage;
    // The message decides success, whatever the status; the signer has already been kept, even
    // when the message is empty.
    if (m_signedMessage.isEmpty()) {
        attention(Texts::SignFailed);
        return;
    }
    attention(Texts::Signed);
    accept();
}
