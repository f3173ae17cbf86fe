/*
 * Lets the signed-in user replace his own password through three hidden boxes. showEvent empties
 * them through FormShow when the program shows the dialog, and the confirm button runs
 * changePassword. That method turns away the demo church and unusable input, proves the current
 * password by a fresh sign-in, and then sends the old and new passwords encrypted to
 * PassUpdater.php. It stops at the first failed check with one message, and it closes the dialog
 * only after the service has answered "OK".
 */
#include "TFrmChangePass.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MenuRights.h"
#include "ScreenHost.h"
#include "ShellSettings.h"
#include "TextCipher.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// The box starts without a parent. It gets one when its form layout joins the dialog's page
// layout, and the dialog then deletes it.
QLineEdit *hiddenBox(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TFrmChangePass::TFrmChangePass(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    setObjectName(QStringLiteral("FrmChangePass"));
    setWindowTitle(QStringLiteral("비밀번호 변경"));
    setWindowFlags(Qt::Tool);
    buildLayout();
}

void TFrmChangePass::buildLayout()
{
    setFixedSize(382, 213);
    auto *title = new QLabel(QStringLiteral("사용자 비밀번호 변경"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    auto *closeButton = new QPushButton(QStringLiteral("✕"));
    closeButton->setObjectName(QStringLiteral("AdvToolButton2"));
    closeButton->setFlat(true);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a password box
    // could press one. That is switched off for the three buttons here.
    closeButton->setAutoDefault(false);
    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(closeButton);

    currentEdit = hiddenBox("Edit1");
    newEdit = hiddenBox("Edit2");
    confirmationEdit = hiddenBox("Edit3");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("이전 비밀번호"), currentEdit);
    form->addRow(QStringLiteral("새 비밀번호"), newEdit);
    form->addRow(QStringLiteral("비밀번호 확인"), confirmationEdit);

    auto *confirm = new QPushButton(QStringLiteral("확인"));
    confirm->setObjectName(QStringLiteral("AdvGlassButton1"));
    confirm->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("취소"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *page = new QVBoxLayout(this);
    page->addLayout(header);
    page->addLayout(form);
    page->addLayout(buttons);

    connect(confirm, &QPushButton::clicked, this, &TFrmChangePass::changePassword);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmChangePass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TFrmChangePass::FormShow()
{
    clearBoxes();
    // Once the window is active, so the cursor really lands in the first box.
    QTimer::singleShot(0, currentEdit, [box = currentEdit] { box->setFocus(); });
}

// Runs on showing and once the service has been asked. A refusal by the earlier checks returns
// before this, so the typed text stays for correction.
void TFrmChangePass::clearBoxes()
{
    currentEdit->clear();
    newEdit->clear();
    confirmationEdit->clear();
}

void TFrmChangePass::changePassword()
{
    // An empty demo code means no demo church is set. Without the isEmpty test, an empty
    // glbChurchCode would equal it and be refused as the demo.
    const QString demo = demoChurchCode(m_main.installationSettings());
    if (!demo.isEmpty() && glbChurchCode == demo)
        return dialogs().warning(kDemoPasswordRefusal);
    if (currentEdit->text().isEmpty())
        return dialogs().error(kPassNoCurrent);
    // Outer spaces are dropped, so " ab1 " becomes "ab1" and a box holding just spaces counts as
    // empty.
    const QString newPassword = newEdit->text().trimmed();
    // Refused before the account is signed in again: nothing would change.
    if (newPassword.isEmpty())
        return dialogs().error(kPassNoNew);
    if (newPassword == currentEdit->text().trimmed())
        return dialogs().error(kPassUnchanged);
    if (!m_main.AuthenticUser(m_main.signedInUser(), currentEdit->text()))
        return dialogs().error(kPassWrong);
    if (newEdit->text() != confirmationEdit->text())
        return dialogs().error(kPassWrong);
    // Stays empty when reading the key or sending the request throws, which leads to the plain
    // kPassFailed message below.
    QString answer;
    try {
        const QString key = accountKey(m_main.installationSettings());
        answer = DM->db_ExecuteTable(QStringLiteral("PassUpdater.php"),
                                     {{"churchcode", glbChurchCode},
                                      {"userid", m_main.signedInUser()},
                                      {"password", EncryptWithKey(key, newPassword)},
                                      // The service changes a password only with the current one, sent as at sign-in.
                                      {"oldpassword", EncryptWithKey(key, currentEdit->text())}});
    } catch (const std::exception &) {
    }
    // Success only when the service says so; its refusal is shown as it came.
    clearBoxes();
    // The match is exact. On failure the dialog stays open with emptied boxes, and a non-empty
    // answer is added on a second line.
    if (answer != QLatin1String("OK")) {
        dialogs().warning(answer.isEmpty() ? kPassFailed : kPassFailed + QLatin1Char('\n') + answer);
        return;
    }
    dialogs().information(kPassChanged);
    // Done: nothing is left to do here.
    accept();
}

} // namespace orvela::membership
