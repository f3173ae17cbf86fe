/*
 * Signs a user in to the message sender and holds the church code and messaging account that the
 * login yields. The first showing restores the remembered ID; the OK button then checks the input,
 * runs AuthenticUser() against the data module and either accepts the dialog or explains the
 * refusal. AuthenticUser() reports success by its result and leaves the reason for some refusals
 * in a member that the button handler turns into a message. A side path starts the finance
 * package's update program and waits for it.
 */
#include "TPasswordDlg.h"

#include "DesktopOpener.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "PasswordHash.h"
#include "ProcessRoutines.h"
#include "SenderRules.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvela::messaging
{

namespace
{
const QString kSaveCaption = QStringLiteral(" 아이디 저장");
const QString kLoginSection = QStringLiteral("SYSTEMLOGIN");
} // namespace

// The window has no system frame, so the dialog supplies its own title and close buttons. The data
// module is held by reference and must outlive the dialog.
TPasswordDlg::TPasswordDlg(TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm),
      m_programFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Tamrisk클라우드 문자메시지 발송"));
    buildLayout();
}

void TPasswordDlg::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Tamrisk클라우드 Global - 문자메시지 발송"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    top->addWidget(title, 1);
    // The handler is a member function pointer, so several buttons can share one: both web buttons
    // open the same page, and all three close buttons reject the dialog.
    auto addPicture = [this, top](const QString &name, const QString &text, void (TPasswordDlg::*handler)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, handler);
        top->addWidget(button);
    };
    addPicture(QStringLiteral("imgWeb1"), QStringLiteral("홈페이지"), &TPasswordDlg::WebSiteClick);
    addPicture(QStringLiteral("imgClose1"), QStringLiteral("✕"), &TPasswordDlg::CloseClick);
    layout->addLayout(top);

    // A hint, not a value: the user types the ID without deleting anything first.
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("UserID"));
    m_userId->setPlaceholderText(QStringLiteral("아이디"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    connect(m_password, &QLineEdit::returnPressed, this, &TPasswordDlg::OKBtnClick);
    m_save = new QCheckBox(kSaveCaption, this);
    m_save->setObjectName(QStringLiteral("chkSaveID"));
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    connect(ok, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    layout->addWidget(m_userId);
    layout->addWidget(m_password);
    layout->addWidget(m_save);
    layout->addWidget(ok);

    auto *bottom = new QHBoxLayout;
    auto addBottom = [this, bottom](const QString &name, const QString &text, void (TPasswordDlg::*handler)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, handler);
        bottom->addWidget(button);
    };
    addBottom(QStringLiteral("imgSignUp"), QStringLiteral("사용신청"), &TPasswordDlg::SignUpClick);
    addBottom(QStringLiteral("imgWeb2"), QStringLiteral("Tamrisk클라우드"), &TPasswordDlg::WebSiteClick);
    bottom->addStretch(1);
    addBottom(QStringLiteral("imgClose2"), QStringLiteral("닫기"), &TPasswordDlg::CloseClick);
    addBottom(QStringLiteral("imgClose3"), QStringLiteral("종료"), &TPasswordDlg::CloseClick);
    // Kept quiet (small, grey) as it is rarely needed, but there to click when an office is told
    // to fetch every program file again.
    m_forceUpdate = new QLabel(QStringLiteral("강제업데이트"), this);
    m_forceUpdate->setObjectName(QStringLiteral("lblForceUpdate"));
    m_forceUpdate->setCursor(Qt::PointingHandCursor);
    m_forceUpdate->setStyleSheet(QStringLiteral("color: gray; font-size: small;"));
    // A QLabel has no clicked signal, so eventFilter() turns a mouse release on it into the click.
    m_forceUpdate->installEventFilter(this);
    bottom->addWidget(m_forceUpdate);
    layout->addLayout(bottom);
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The main window is still hidden behind the login, so this centres on the screen.
    if (!event->spontaneous())
        centreOnOwner(*this);
    // Runs once per dialog object: a later showing must not overwrite what the user has typed or
    // ticked.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

bool TPasswordDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid only for mouse events.
    if (watched == m_forceUpdate && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ForceUpdateClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPasswordDlg::FormActivate()
{
    // A stored text that iniBoolean() cannot read as yes or no leaves the box unticked.
    const auto remember = iniBoolean(ReadIniValue(kLoginSection, QStringLiteral("ISSave"), m_save->text()));
    m_save->setChecked(remember.value_or(false));
    // With a remembered ID only the password is left to type, so the focus goes there; otherwise
    // it starts at the ID.
    if (m_save->isChecked()) {
        m_userId->setText(ReadIniValue(kLoginSection, QStringLiteral("USERID"), m_userId->text()));
        m_password->setFocus();
    } else {
        m_userId->setFocus();
    }
}

void TPasswordDlg::OKBtnClick()
{
    // Tested before this press is counted. Counting from zero, four presses go through to the
    // checks and the fifth ends the program.
    if (m_attempts > 3) {
        dialogs().information(QStringLiteral("인증된 사용자가 아닙니다. 시스템을 종료합니다."));
        m_programEnds = true;
        reject();
        return;
    }
    // Counts the press when the function is left, whichever return is taken. Presses with an empty
    // field or a database error therefore count as well, while the closing press above does not.
    struct CountPress {
        int &attempts;
        ~CountPress() { ++attempts; }
    } countPress{m_attempts};

    if (m_userId->text().isEmpty()) {
        dialogs().error(QStringLiteral("사용자 ID가 입력되지 않았습니다."));
        return;
    }
    if (m_password->text().isEmpty()) {
        dialogs().error(QStringLiteral("비밀번호가 입력되지 않았습니다."));
        return;
    }
    bool accepted = false;
    // A database failure is shown with its own text and the dialog stays open, so the user can
    // press again.
    try {
        accepted = AuthenticUser(m_userId->text(), m_password->text());
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
        return;
    }
    if (!accepted) {
        // None stands for a wrong password or an unknown ID alike, and both get the same general
        // message.
        switch (m_refusal) {
        case Refusal::NoRight:
            dialogs().error(QStringLiteral("[문자메시지]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
            break;
        case Refusal::Locked:
            dialogs().error(kLockedIdText);
            break;
        case Refusal::None:
            dialogs().error(QStringLiteral("로그인이 정상적으로 처리되지 않았습니다."));
            break;
        }
        return;
    }
    // Saving the choice is a convenience: if the file cannot be written the user is told, but the
    // login still goes through. The ID is written in either case, and FormActivate() loads it only
    // when the box was ticked.
    try {
        WriteIniValue(kLoginSection, QStringLiteral("ISSave"),
                      m_save->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
        WriteIniValue(kLoginSection, QStringLiteral("USERID"), m_userId->text());
    } catch (const IniError &e) {
        dialogs().error(QString::fromStdString(e.what()));
    }
    accept();
}

bool TPasswordDlg::AuthenticUser(const QString &userId, const QString &password)
{
    // Reset first, so a refusal left from an earlier press cannot choose the message for this one.
    m_refusal = Refusal::None;
    const auto account = m_dm.membershipAccount(userId.trimmed());
    // Uses the stored spelling when there is an account, so that different spellings the lookup
    // accepts count towards one key.
    const QString failureKey = loginFailureKey(account ? account->userId : userId.trimmed());
    // A locked ID is refused before its password is looked at, and an ID without an account locks
    // the same way, so the refusal tells nobody which IDs exist.
    if (m_dm.loginFailuresWithin(failureKey, kLoginFailureWindowMinutes) >= kLoginFailuresPerId) {
        m_refusal = Refusal::Locked;
        return false;
    }
    // The password is checked against the stored hash here, never compared in SQL.
    if (!account || !verifyPassword(password.trimmed(), account->passwordHash)) {
        // Reached for a wrong password and for an unknown ID, so both add to the count that the
        // lock reads.
        m_dm.recordLoginFailure(failureKey, kLoginFailureWindowMinutes);
        return false;
    }
    // Cleared as soon as the password is right, even if the missing right below still refuses the
    // user.
    m_dm.clearLoginFailures(failureKey);
    // Levels above 2 hold no rights at all; below that the text-message right row decides.
    if (account->level > 2 || !m_dm.rightGranted(account->churchcode, userId.trimmed(), kSmsRightCode)) {
        m_refusal = Refusal::NoRight;
        return false;
    }
    // Set only after all checks have passed, so a refused attempt leaves the church code and the
    // account untouched.
    m_churchCode = account->churchcode;
    const MessageAccount read = m_dm.messageAccount(m_churchCode);
    // Null means that no value was read and keeps what the member already holds; an empty but
    // non-null text does replace it.
    if (!read.sid.isNull())
        m_account.sid = read.sid;
    if (!read.token.isNull())
        m_account.token = read.token;
    if (!read.number.isNull())
        m_account.number = read.number;
    return true;
}

void TPasswordDlg::CloseClick()
{
    // Leaves m_programEnds as it is, unlike the refusal after too many presses.
    reject();
}

void TPasswordDlg::SignUpClick()
{
    dialogs().information(QStringLiteral("사용신청은 교적관리시스템에서 진행해주시기 바랍니다."));
}

void TPasswordDlg::WebSiteClick()
{
    desktopOpener().openUrl(m_webSite);
}

void TPasswordDlg::ForceUpdateClick()
{
    // An update program already running from this folder is left to its work: the dialog closes,
    // and the list is not removed under it.
    if (GetUpdaterProcessID(QString::fromLatin1(kFinanceUpdaterExe), m_programFolder) != 0) {
        reject();
        return;
    }
    // The sender is installed and updated with the finance program: dropping that package's
    // installed list makes its update program fetch every file again, this program's included.
    // The updater writes the list as "UpdateQJV.txt"; match it without regard to case.
    const QDir folder(m_programFolder);
    // entryList() returns a finished list, so removing files inside the loop does not disturb it.
    for (const QString &name : folder.entryList(QDir::Files))
        if (name.compare(QStringLiteral("updateQJV.txt"), Qt::CaseInsensitive) == 0)
            QFile::remove(folder.filePath(name));

    QProcess updater;
    updater.setProgram(folder.filePath(QString::fromLatin1(kFinanceUpdaterExe)));
    updater.setWorkingDirectory(m_programFolder);
    // A local loop keeps the windows responsive while this function waits. It ends when the
    // updater finishes or fails, or when the application quits, and the process object lives until
    // then.
    QEventLoop loop;
    connect(&updater, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&updater, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    updater.start();
    if (!updater.waitForStarted(5000)) {
        dialogs().error(QStringLiteral("프로그램을 실행할 수 없습니다"));
        return;
    }
    // The updater may have ended during waitForStarted(). Its finished signal would then have come
    // before the loop ran, and exec() would wait for a quit that never comes.
    if (updater.state() != QProcess::NotRunning)
        loop.exec();
}

} // namespace orvela::messaging
