/*
 * Runs the sign-in that stands between a hidden main window and its use. Construction builds the
 * widgets, hides the main window and creates desktop launchers, whose notices wait in a list until
 * they are asked for. Each showing by the program refills the remembered ID. The login button or
 * Enter in the password box then checks the account, stores the ID, loads the rights into the
 * shared glbUserInfo and accepts the dialog. Failed tries are counted, and too many of them, like
 * a cancel, end in reject().
 */
#include "TFrmMainLoginDlg.h"

#include "DataModule.h"
#include "DesktopLaunchers.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "IniBoolean.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "MacAddress.h"
#include "ProcessRoutines.h"
#include "Rights.h"
#include "ScreenRegistry.h"
#include "ShellPaths.h"
#include "ShellSettings.h"
#include "TFrmCreateAccount.h"
#include "TMainForm.h"
#include "TextCipher.h"
#include "UpdaterLaunch.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>
#include <utility>

namespace orvela::membership
{

// Null until the dialog has been made, which is why signedInUserId() tests it before use.
TFrmMainLoginDlg *FrmMainLoginDlg = nullptr;

namespace
{

const QString kLoginSection = QStringLiteral("SYSTEMLOGIN");

QPushButton *pictureButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter in a text box
    // would also click one of them. Enter in the password box already has its own connection to
    // OKBtnClick, and a second trigger would count one failed try twice.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// mainForm must not be null: FormCreate() hides it at once and later steps read its settings and
// actions. The widgets are built before FormCreate() runs.
TFrmMainLoginDlg::TFrmMainLoginDlg(TMainForm *mainForm) : QDialog(mainForm), m_main(mainForm)
{
    setObjectName(QStringLiteral("FrmMainLoginDlg"));
    setWindowTitle(QStringLiteral("사용자 확인"));
    // Without a window frame there is no system title bar, so the caption bar built in
    // buildLayout() provides the dragging and the close button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildLayout();
    FormCreate();
}

void TFrmMainLoginDlg::buildLayout()
{
    setFixedSize(694, 518);
    // The selectors match the object names given to the widgets below; renaming a widget there
    // silently drops its style.
    setStyleSheet(QStringLiteral("#FrmMainLoginDlg { background: white; }"
                                 "#Panel9 { background: #5b2c83; }"
                                 "#Panel9 QLabel, #Panel9 QPushButton { color: white; font-weight: bold; }"
                                 "#Label1 { color: white; font-weight: bold; }"));
    setAttribute(Qt::WA_StyledBackground);

    captionBar = new QWidget;
    captionBar->setObjectName(QStringLiteral("Panel9"));
    captionBar->setAttribute(Qt::WA_StyledBackground);
    // The bar and the update label are plain widgets without a click signal, so eventFilter()
    // watches their mouse presses.
    captionBar->installEventFilter(this);
    auto *title = new QLabel(QStringLiteral("Tamrisk클라우드 Global - 교적관리"));
    auto *closePicture = pictureButton(QStringLiteral("imageClose"), QStringLiteral("✕"));
    closePicture->setFlat(true);
    forceUpdateLabel = new QLabel(QStringLiteral("강제업데이트"));
    forceUpdateLabel->setObjectName(QStringLiteral("Label1"));
    forceUpdateLabel->setCursor(Qt::PointingHandCursor);
    forceUpdateLabel->installEventFilter(this);
    auto *bar = new QHBoxLayout(captionBar);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(forceUpdateLabel);
    bar->addWidget(closePicture);

    // A hint, not a value: the user types the ID without deleting anything first.
    userIdEdit = new QLineEdit;
    userIdEdit->setObjectName(QStringLiteral("UserID"));
    userIdEdit->setPlaceholderText(QStringLiteral("아이디"));
    passwordEdit = new QLineEdit;
    passwordEdit->setObjectName(QStringLiteral("Password"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    rememberUserIdCheck = new QCheckBox(QStringLiteral(" 아이디 저장"));
    rememberUserIdCheck->setObjectName(QStringLiteral("CheckBox1"));
    loginButton = pictureButton(QStringLiteral("cxImage2"), QStringLiteral("로그인"));
    cancelButton = pictureButton(QStringLiteral("cxImage1"), QStringLiteral("취소"));
    churchNameLabel = new QLabel;
    churchNameLabel->setObjectName(QStringLiteral("oxLabel1"));
    churchNameLabel->setVisible(false);

    auto *form = new QVBoxLayout;
    form->addWidget(userIdEdit);
    form->addWidget(passwordEdit);
    form->addWidget(rememberUserIdCheck);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loginButton);
    buttons->addWidget(cancelButton);
    form->addLayout(buttons);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(form);
    centred->addStretch();

    auto *video = pictureButton(QStringLiteral("Image5"), QStringLiteral("사용법 동영상"));
    auto *signUp = pictureButton(QStringLiteral("LabelRegist"), QStringLiteral("사용신청서 작성하기"));
    auto *homePage = pictureButton(QStringLiteral("Label4"), QStringLiteral("홈페이지"));
    auto *links = new QHBoxLayout;
    links->addWidget(video);
    links->addWidget(signUp);
    links->addWidget(homePage);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 12);
    page->addWidget(captionBar);
    page->addStretch();
    page->addLayout(centred);
    page->addWidget(churchNameLabel);
    page->addStretch();
    page->addLayout(links);

    connect(loginButton, &QPushButton::clicked, this, &TFrmMainLoginDlg::OKBtnClick);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &TFrmMainLoginDlg::OKBtnClick);
    connect(cancelButton, &QPushButton::clicked, this, &TFrmMainLoginDlg::CancelBtnClick);
    connect(closePicture, &QPushButton::clicked, this, &TFrmMainLoginDlg::CancelBtnClick);
    connect(video, &QPushButton::clicked, this, &TFrmMainLoginDlg::openProductSite);
    connect(signUp, &QPushButton::clicked, this, &TFrmMainLoginDlg::requestSignUp);
    connect(homePage, &QPushButton::clicked, this, &TFrmMainLoginDlg::openProductSite);
}

void TFrmMainLoginDlg::FormCreate()
{
    // The count is cleared here and not in FormShow(), so hiding and showing the dialog again does
    // not grant new tries.
    m_failures = 0;
    m_main->hide();
    makeDesktopLaunchers();
}

void TFrmMainLoginDlg::makeDesktopLaunchers()
{
    // One try block covers both launchers: if the first throws, the second is skipped and login
    // carries on.
    try {
        const DesktopLaunchers desktop;
        if (const QString sender = findInExecutableFolder(QStringLiteral("tamrisksms")); !sender.isEmpty()) {
            // Only a launcher made just now earns a notice; every other outcome stays silent. A
            // program not found in the executable folder is passed over altogether.
            if (desktop.create(sender, QStringLiteral("Tamrisk메시지")) == LauncherOutcome::Created)
                m_launcherNotices << QStringLiteral(
                    "Tamrisk문자메시지 발송 바로가기가 바탕화면에 생성되었습니다. 로그인은 교적과 동일합니다.");
        }
        if (const QString client = findInExecutableFolder(QStringLiteral("tamriskorbit")); !client.isEmpty()) {
            if (desktop.create(client, QStringLiteral("Tamrisk클라우드교적")) == LauncherOutcome::Created)
                m_launcherNotices << QStringLiteral("Tamrisk클라우드교적 바로가기가 바탕화면에 생성되었습니다.");
        }
    } catch (const std::exception &) {
        // A desktop that takes no launcher does not keep anyone from working.
    }
}

void TFrmMainLoginDlg::showLauncherNotices()
{
    // The list is emptied before the first message appears, so a further call shows nothing twice.
    const QStringList notices = std::exchange(m_launcherNotices, {});
    for (const QString &notice : notices)
        dialogs().information(notice);
}

void TFrmMainLoginDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps its place and what was typed.
    if (event->spontaneous())
        return;
    // The main window is still hidden, so the dialog centres itself on the screen.
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    // Runs at every showing by the program, not just the first, so the check box and ID are read
    // from the INI file again each time.
    FormShow();
}

void TFrmMainLoginDlg::FormShow()
{
    // The action is looked up by object name and skipped if the main window has none. OKBtnClick()
    // enables it again after a successful login.
    if (auto *setUser = m_main->findChild<QAction *>(QStringLiteral("SetUser")))
        setUser->setEnabled(false);
    bool remember = false;
    try {
        // A missing entry counts as True, so a first run starts with the box ticked; text that is
        // no boolean counts as off. When USERID is missing, the box keeps its present text.
        remember = iniBooleanText(ReadIniValue(kLoginSection, QStringLiteral("ISSave"), QStringLiteral("True")))
                       .value_or(false);
        rememberUserIdCheck->setChecked(remember);
        if (remember)
            userIdEdit->setText(ReadIniValue(kLoginSection, QStringLiteral("USERID"), userIdEdit->text()));
    } catch (const std::exception &) {
        // An unreadable INI file only costs the remembered ID.
    }
    // With a remembered ID only the password is left to type. After a failed read, remember keeps
    // the value it had when the exception came.
    if (remember)
        passwordEdit->setFocus();
    else
        userIdEdit->setFocus();
}

void TFrmMainLoginDlg::OKBtnClick()
{
    // Tested before the boxes are looked at. Four failed tries raise the count from 0 to 4, and
    // the fifth press closes the dialog even if the password is now right.
    if (m_failures > 3) {
        dialogs().information(kLoginNotAuthenticated);
        reject();
        return;
    }
    if (userIdEdit->text().isEmpty())
        dialogs().error(kLoginNoUserId);
    else if (passwordEdit->text().isEmpty())
        dialogs().error(kLoginNoPassword);
    else if (!AuthenticUser(userIdEdit->text(), passwordEdit->text()))
        dialogs().error(kLoginFailed);
    else {
        // Reached only with a confirmed account. The rights are loaded before accept(), so they
        // are in glbUserInfo when the dialog closes.
        rememberUserId();
        loadRightsAndLog();
        // Held back only while nobody is signed in; the menu checks the right when it is chosen.
        if (auto *setUser = m_main->findChild<QAction *>(QStringLiteral("SetUser")))
            setUser->setEnabled(true);
        accept();
        return;
    }
    // Success has returned by now, so this counts all three errors: an empty ID, an empty password
    // and a refused account.
    ++m_failures;
}

void TFrmMainLoginDlg::rememberUserId()
{
    try {
        // The ID is written even when the box is unticked; ISSave alone decides whether FormShow()
        // fills it in. A write that fails is reported, but the login goes on.
        WriteIniValue(kLoginSection, QStringLiteral("ISSave"),
                      rememberUserIdCheck->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
        WriteIniValue(kLoginSection, QStringLiteral("USERID"), userIdEdit->text());
    } catch (const std::exception &) {
        dialogs().error(kLoginIniNotWritable);
    }
}

void TFrmMainLoginDlg::loadRightsAndLog()
{
    // Until the rights are read the user has none, whatever a failure leaves behind.
    for (const RightFlag &right : kRightFlags)
        glbUserInfo.*right.flag = false;
    try {
        // The steps share one try block. If the fourth right fails to load, the first three keep
        // their answers, the rest stay false, no log row is written and the login still completes.
        m_main->GetCodeListFromServer();
        for (const RightFlag &right : kRightFlags)
            glbUserInfo.*right.flag = m_main->GetRoleCode(glbUserInfo.sUser, right.number);
        m_main->SetLog(QStringLiteral("로그인"),
                       glbUserInfo.sUser + QStringLiteral(";") + QStringLiteral("로그인;") + GetMACAddress());
    } catch (const std::exception &) {
    }
}

bool TFrmMainLoginDlg::AuthenticUser(const QString &UserName, const QString &passwd)
{
    try {
        // The password is encrypted with a key taken from the installation's settings before it
        // goes to the data module. Only the answer 1 counts as a match.
        const QString sent = EncryptWithKey(accountKey(m_main->installationSettings()), passwd);
        return DM->db_checkLoginID(UserName, sent) == 1;
    } catch (const std::exception &error) {
        // An exception shows its own text and then counts as a refusal, so from OKBtnClick() the
        // user sees the general login error after it, and the try is counted.
        dialogs().information(QString::fromStdString(error.what()));
        return false;
    }
}

void TFrmMainLoginDlg::CancelBtnClick()
{
    reject();
}

void TFrmMainLoginDlg::forceUpdate()
{
    // A non-zero process ID means the update program is already running from this folder; the
    // dialog then gives way by rejecting, and the installed list is left alone.
    if (GetUpdaterProcessID(QLatin1String(kMembershipUpdaterExe), executableFolder()) != 0) {
        reject();
        return;
    }
    // Without the installed list the update program takes every file of the store as new.
    if (const QString installedList = findInExecutableFolder(QStringLiteral("update.txt")); !installedList.isEmpty())
        QFile::remove(installedList);
    // Must follow the removal above, since the update program decides by that list. Nothing here
    // closes the dialog afterwards.
    RunUpdaterAndWait();
}

void TFrmMainLoginDlg::requestSignUp()
{
    // Made on first use and kept: what the church typed is still there when it comes back.
    TFrmCreateAccount &signUp =
        keptForm<TFrmCreateAccount>(this, [this] { return new TFrmCreateAccount(*m_main, this); });
    // For a form that is already open show() changes nothing; the two calls after it bring it to
    // the front.
    signUp.show();
    signUp.raise();
    signUp.activateWindow();
}

void TFrmMainLoginDlg::openProductSite()
{
    // An installation without a product site leaves both the video and the home page button
    // without effect.
    const QString address = productSiteAddress(m_main->installationSettings());
    if (!address.isEmpty())
        desktopOpener().openUrl(QUrl(address));
}

QString TFrmMainLoginDlg::typedUserId() const
{
    return userIdEdit->text();
}

QString signedInUserId()
{
    // sUser is empty before the sign-in, and then the typed text stands in. If no dialog exists
    // yet either, the result is an empty string.
    if (glbUserInfo.sUser.isEmpty() && FrmMainLoginDlg)
        return FrmMainLoginDlg->typedUserId();
    return glbUserInfo.sUser;
}

void TFrmMainLoginDlg::setChurchLabel(const QString &churchName)
{
    churchNameLabel->setText(churchName);
}

bool TFrmMainLoginDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The update label lies on the caption bar, so its press is consumed here; passed on, it could
    // reach the bar and start a window move as well. Other buttons fall through to the base class.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == forceUpdateLabel) {
            forceUpdate();
            return true;
        }
        // windowHandle() is null until the native window exists. The window system carries out the
        // move itself, so no mouse-move tracking is needed.
        if (watched == captionBar && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvela::membership
