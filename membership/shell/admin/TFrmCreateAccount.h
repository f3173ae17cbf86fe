#pragma once

#include "SignupRules.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orvela::membership
{

class ScreenHost;

// "사용신청서": a new church registers itself from the login dialog, before anybody signs in. It
// collects the administrator account, the four-digit code, the contact person and the church,
// checks them (partly with the service) and asks the service to set the church up.
class TFrmCreateAccount : public QDialog
{
    Q_OBJECT
public:
    TFrmCreateAccount(ScreenHost &main, QWidget *parent);

    // The checks before the request; the first one that fails is shown and answers false.
    bool ValidateInput();
    // "중복검사": is the administrator ID free?
    void checkAdminId();
    // "사용신청": validates, then asks the service to create the church.
    void signUp();

private:
    void buildLayout();
    SignupInput typedInput() const;
    void refuse(const QString &message, const QString &box = {});
    // Asks an availability script; nothing when the service gave no usable answer.
    std::optional<bool> taken(const QString &script, const QString &key, const QString &value);
    void notifyOperator(const QString &phone);

    ScreenHost &m_main;
    QLineEdit *adminIdEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *confirmationEdit = nullptr;
    QLineEdit *cryptCodeEdit = nullptr;
    QLineEdit *contactNameEdit = nullptr;
    QLineEdit *countryCodeEdit = nullptr;
    QLineEdit *contactNumberEdit = nullptr;
    QLineEdit *emailEdit = nullptr;
    QLineEdit *churchNameEdit = nullptr;
    QLineEdit *pastorEdit = nullptr;
    QLineEdit *churchTelEdit = nullptr;
    QPushButton *signUpButton = nullptr;
};

} // namespace orvela::membership
