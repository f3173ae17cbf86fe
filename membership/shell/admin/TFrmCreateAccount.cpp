/*
 * Registers a new church: it gathers the form's text, checks it, and has the service create the
 * church in one request. signUp first runs ValidateInput, which applies the local rules and then
 * asks the service whether the church code and the administrator ID are still free. Failures in
 * both go through refuse, which shows one message and may move the cursor to the box concerned.
 * Once the service accepts, the new church code is put in the shared glbChurchCode, a notice is
 * sent without regard to its outcome, and the dialog closes.
 */
#include "TFrmCreateAccount.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "HttpTransport.h"
#include "LoginState.h"
#include "ScreenHost.h"
#include "ShellSettings.h"
#include "TextCipher.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// A maxLength of 0 leaves Qt's own limit in place. The object name matters beyond styling, because
// refuse finds the box to focus by it.
QLineEdit *box(const char *name, int maxLength = 0, bool hidden = false)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (hidden)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #666;"));
    label->setWordWrap(true);
    return label;
}

} // namespace

TFrmCreateAccount::TFrmCreateAccount(ScreenHost &main, QWidget *parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("FrmCreateAccount"));
    setWindowTitle(QStringLiteral("Tamrisk클라우드[교적/재정] 사용 신청"));
    buildLayout();
}

void TFrmCreateAccount::buildLayout()
{
    setFixedSize(805, 529);
    // The group panels too: the style fills them grey with a picture of its own unless they are
    // given a border here.
    setStyleSheet(QStringLiteral("#FrmCreateAccount, #FrmCreateAccount QGroupBox { background: white; }"
                                 "#FrmCreateAccount QGroupBox { border: 1px solid #c8c8c8; border-radius: 4px;"
                                 " margin-top: 1.4em; padding-top: 6px; }"
                                 "#FrmCreateAccount QGroupBox::title { subcontrol-origin: margin; left: 8px;"
                                 " padding: 0 4px; }"));
    // Asks Qt to paint this widget's background from the style sheet set above.
    setAttribute(Qt::WA_StyledBackground);

    adminIdEdit = box("EditR4", 50);
    passwordEdit = box("EditR5", 0, true);
    confirmationEdit = box("Edit1", 0, true);
    // The limit of 4 restricts the length, not the kind of character; whether the code is
    // acceptable is decided by signupInputRefusal.
    cryptCodeEdit = box("EditR8", 4, true);
    auto *checkButton = new QPushButton(QStringLiteral("중복검사"));
    checkButton->setObjectName(QStringLiteral("Button1"));
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(adminIdEdit);
    idRow->addWidget(checkButton);
    auto *account = new QGroupBox(QStringLiteral("관리자 계정 설정"));
    auto *accountForm = new QFormLayout(account);
    accountForm->addRow(QStringLiteral("관리자 아이디*"), idRow);
    accountForm->addRow(QStringLiteral("관리자 비밀번호*"), passwordEdit);
    accountForm->addRow(QStringLiteral("비밀번호확인*"), confirmationEdit);
    accountForm->addRow(QStringLiteral("암호화코드*"), cryptCodeEdit);
    accountForm->addRow(note(QStringLiteral("암호화코드는 4자리 숫자로 구성 요청드립니다.")));

    contactNameEdit = box("EditR1");
    // With 4 characters here, 12 in the number box and the "-" between them, the joined phone has
    // at most 17 characters.
    countryCodeEdit = box("EditR21", 4);
    countryCodeEdit->setFixedWidth(60);
    contactNumberEdit = box("EditR22", 12);
    emailEdit = box("EditR3");
    auto *phoneRow = new QHBoxLayout;
    phoneRow->addWidget(countryCodeEdit);
    phoneRow->addWidget(contactNumberEdit);
    auto *contact = new QGroupBox(QStringLiteral("담당자 정보 입력"));
    auto *contactForm = new QFormLayout(contact);
    contactForm->addRow(QStringLiteral("담당자 성명*"), contactNameEdit);
    contactForm->addRow(QStringLiteral("담당자 H·P*"), phoneRow);
    contactForm->addRow(note(QStringLiteral("앞 칸은 국가번호 입력 (예, 미국 '1' 만 입력)")));
    contactForm->addRow(QStringLiteral("담당자 이메일*"), emailEdit);
    contactForm->addRow(note(QStringLiteral("xxxx@xxxx.xxx 또는 xxxx@xxxx.xx.xx")));

    churchNameEdit = box("EditR9");
    pastorEdit = box("EditR10");
    // Optional, as its label without "*" shows. It is not part of SignupInput, so signUp reads
    // this box directly.
    churchTelEdit = box("EditR11");
    auto *church = new QGroupBox(QStringLiteral("교회정보 입력"));
    auto *churchForm = new QFormLayout(church);
    churchForm->addRow(QStringLiteral("신청 교회명*"), churchNameEdit);
    churchForm->addRow(QStringLiteral("담임목사님 성명*"), pastorEdit);
    churchForm->addRow(QStringLiteral("교회 전화번호"), churchTelEdit);

    signUpButton = new QPushButton(QStringLiteral("사용신청"));
    signUpButton->setObjectName(QStringLiteral("RegistBtn"));
    signUpButton->setAutoDefault(false);
    auto *closeButton = new QPushButton(QStringLiteral("닫   기"));
    closeButton->setObjectName(QStringLiteral("BitBtn8"));
    closeButton->setAutoDefault(false);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(account);
    left->addWidget(church);
    columns->addLayout(left);
    columns->addWidget(contact, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(signUpButton);
    buttons->addWidget(closeButton);
    auto *page = new QVBoxLayout(this);
    page->addLayout(columns);
    page->addStretch();
    page->addLayout(buttons);

    connect(checkButton, &QPushButton::clicked, this, &TFrmCreateAccount::checkAdminId);
    connect(signUpButton, &QPushButton::clicked, this, &TFrmCreateAccount::signUp);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// The values are matched to SignupInput by position, and they are all QString. Swapping two here,
// or reordering the struct, would still compile but send text under the wrong name.
SignupInput TFrmCreateAccount::typedInput() const
{
    return {adminIdEdit->text(),     passwordEdit->text(),    confirmationEdit->text(),  cryptCodeEdit->text(),
            contactNameEdit->text(), countryCodeEdit->text(), contactNumberEdit->text(), emailEdit->text(),
            churchNameEdit->text(),  pastorEdit->text()};
}

// An empty or unknown box name shows the message and leaves the cursor where it is. Names coming
// from signupInputRefusal therefore have to equal the object names given in buildLayout.
void TFrmCreateAccount::refuse(const QString &message, const QString &boxName)
{
    dialogs().warning(message);
    if (QWidget *focus = boxName.isEmpty() ? nullptr : findChild<QWidget *>(boxName))
        focus->setFocus();
}

// Here "OK" means that the value is in use and "NO" that it is free, the reverse of what "OK"
// suggests in signUp. The third state keeps a failed check from being read as a free value.
std::optional<bool> TFrmCreateAccount::taken(const QString &script, const QString &key, const QString &value)
{
    const QString answer = DM->db_ExecuteTable(script, {{key, value}});
    if (answer == QLatin1String("OK"))
        return true;
    if (answer == QLatin1String("NO"))
        return false;
    // No answer, or a refusal such as too many checks: nothing is known about the value.
    return std::nullopt;
}

// A convenience for the user: the result is not kept, and ValidateInput asks again. It looks up
// the administrator ID alone, not the finance ID or the church code.
void TFrmCreateAccount::checkAdminId()
{
    const auto idTaken = taken(QStringLiteral("checkid.php"), QStringLiteral("userid"), adminIdEdit->text());
    // Tests whether there is an answer at all; the answer itself is read with *idTaken below.
    if (!idTaken)
        dialogs().warning(kSignupNoAnswer);
    else if (*idTaken)
        dialogs().warning(kSignupIdTaken);
    else
        dialogs().information(kSignupIdFree);
}

// The local rules come first, so an incomplete form costs no request. Both kinds of failure have
// already been shown to the user when this returns false.
bool TFrmCreateAccount::ValidateInput()
{
    const SignupInput input = typedInput();
    if (const auto refusal = signupInputRefusal(input)) {
        refuse(refusal->message, refusal->box);
        return false;
    }
    // Asked in this order, which decides the message when several values are taken. The first
    // entry sends the whole church code under the key "userid": ID "grace" with code "1234" is
    // looked up as "grace_1234". The other two send the same ID to one script under different
    // keys, for the administrator and the finance account.
    const struct {
        QString script;
        QString key;
        QString value;
        QString message;
    } checks[] = {
        {QStringLiteral("checkcrypt.php"), QStringLiteral("userid"),
         signupChurchCode(input.adminId, input.cryptCode.trimmed()), kSignupCodeTaken},
        {QStringLiteral("checkid.php"), QStringLiteral("userid"), input.adminId, kSignupAccountTaken},
        {QStringLiteral("checkid.php"), QStringLiteral("userfid"), input.adminId, kSignupFinanceTaken},
    };
    for (const auto &check : checks) {
        const auto isTaken = taken(check.script, check.key, check.value);
        // An unknown result stops the sign-up just as a taken value does, so the creating request
        // is sent only after three clear "NO" answers.
        if (!isTaken) {
            refuse(kSignupNoAnswer);
            return false;
        }
        if (*isTaken) {
            refuse(check.message);
            return false;
        }
    }
    return true;
}

void TFrmCreateAccount::signUp()
{
    if (!ValidateInput())
        return;
    // Read again because ValidateInput keeps its own copy and hands back just a yes or no.
    const SignupInput input = typedInput();
    const QString password = EncryptWithKey(accountKey(m_main.installationSettings()), input.password);
    const QString phone = signupContactPhone(input.countryCode, input.contactNumber);
    // The cleaned number is written back to the box, so the user sees what is sent: "+82-2" turns
    // into "82-2".
    churchTelEdit->setText(churchTelEdit->text().remove(QLatin1Char('+')));
    // Trimmed as in ValidateInput, so the code that was checked, the one sent and the one in
    // glbChurchCode agree.
    const QString cryptCode = input.cryptCode.trimmed();
    // The service checks the ID and the code again and creates everything in one go, so a church
    // that signed up meanwhile with the same ID or code is refused here rather than half made.
    const QString answer =
        DM->db_ExecuteTable(QStringLiteral("signPCFull.php"), {{"userid", input.adminId},
                                                               {"userpassword", password},
                                                               {"cryptcode", cryptCode},
                                                               {"name", input.contactName},
                                                               {"email", input.email},
                                                               {"phone", phone},
                                                               {"churchname", input.churchName},
                                                               {"churchtel", churchTelEdit->text()},
                                                               {"pastor", input.pastor},
                                                               {"category", QStringLiteral("대한예수교")}});
    // The three refusals leave the form filled in, so the user can correct it and try again.
    if (answer.isEmpty())
        return refuse(kSignupNoAnswer);
    // The name is taken from the box itself, so the lookup in refuse finds it even if the name is
    // changed in buildLayout.
    if (answer == QLatin1String("ERROR DUP"))
        return refuse(kSignupAccountTaken, adminIdEdit->objectName());
    // A prefix is enough here, so an answer with more text after "OK" still counts as success.
    if (!answer.startsWith(QLatin1String("OK")))
        return refuse(kSignupRefused + QLatin1Char('\n') + answer);
    // Set only after acceptance; earlier, a refused sign-up would leave the program pointing at a
    // church that was not created.
    glbChurchCode = signupChurchCode(input.adminId, cryptCode);
    notifyOperator(phone);
    dialogs().information(kSignupDone);
    dialogs().information(kSignupReady);
    close();
}

void TFrmCreateAccount::notifyOperator(const QString &phone)
{
    // A notice nobody waits for: whatever happens to it, the church is set up.
    try {
        // An empty setting sends the notice through DM like the other requests. Otherwise the
        // script name is appended directly, with no separator added, so the setting has to bring
        // its own trailing slash.
        const QString endpoint = notificationEndpoint(m_main.installationSettings());
        if (endpoint.isEmpty())
            DM->db_ExecuteTable(QStringLiteral("alimtalk.php"), {{"phone", phone}});
        else
            common::HttpGetText(endpoint + QStringLiteral("alimtalk.php?phone=") + phone);
    } catch (const std::exception &) {
    }
}

} // namespace orvela::membership
