#pragma once

#include "transfer/CertificateStore.h"
#include "transfer/SigningCertificate.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

// The certificate window of the signed send: lists the user's certificates, checks that the
// chosen one is the taxpayer's, opens its key (PIN or file password) and signs. What it made
// lives as long as the window: the sending command reads SignedMessage and SignerCertificate
// before it frees the window.
class TFrm_DigitalSign : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_DigitalSign(QWidget *parent = nullptr);
    ~TFrm_DigitalSign() override;

    // The taxpayer whose declaration is signed; unless set, the NationalCode of the
    // declaration loaded in the data module.
    void setNationalCode(const QString &nationalCode);

    // Base64 signed message; empty while nothing was signed.
    const QString &SignedMessage() const { return m_signedMessage; }
    // The certificate with its open key; valid only while this window exists.
    const std::optional<SigningCertificate> &SignerCertificate() const { return m_signer; }
    const QList<CertificateEntry> &certificates() const { return m_entries; }

    // Columns of the certificate list.
    enum Column { ColumnHolder, ColumnSerial, ColumnIssuer, ColumnValidity, ColumnCount };
    // The expiry as the list shows it: the solar date, marked when expired or ending soon.
    static QString validityText(const CertificateEntry &entry);

    // Event handlers. The certificates are listed when the window is first shown (or by an
    // explicit FormCreate), so the instance made at start-up touches no token.
    void FormCreate();
    void cmbBxStoreNamesChange();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString nationalCode() const;
    void addRow(const CertificateEntry &entry);

    QFrame *panTop = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *Image3 = nullptr;
    QComboBox *cmbBxStoreNames = nullptr;
    QTreeWidget *lvCertificates = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    bool m_created = false;
    QList<CertificateEntry> m_entries;
    std::optional<QString> m_nationalCode;
    QString m_signedMessage;
    std::optional<SigningCertificate> m_signer;
};
