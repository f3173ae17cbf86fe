/*
 * Builds the login window and turns an entered ID and password into the signed-in state. The
 * constructor lays out the widgets and tries to place a desktop launcher; a show that the window
 * system did not cause reads the remembered ID back from the ini file. A click on the login
 * button, or Enter in the password box, goes through OKBtnClick to login(), and only a true result
 * there accepts the dialog. A successful login fills the glbFin globals, so they hold this user's
 * church and level only after that.
 */
#include "TPasswordDlg.h"

#include "DesktopLaunchers.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "FinanceDataModule.h"
#include "FinanceSettings.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "MacAddress.h"
#include "PasswordHash.h"
#include "ProcessRoutines.h"
#include "ProgramErrorMessage.h"
#include "UpdaterRun.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

namespace orvela::finance
{

namespace
{

// FormActivate reads from this section what login() writes to it, so both have to use the same key
// names.
const QString kSection = QStringLiteral("SYSTEMLOGIN");
const QString kProgramName = QStringLiteral("TamriskContri");
const QString kLauncherName = QStringLiteral("Tamrisk클라우드재정");

// The flat property is what the dialog's style sheet matches to give these buttons white text.
// With autoDefault off, QDialog does not click one of them when Enter is pressed in an edit box.
QPushButton *pictureButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The data module is held by reference and has to outlive the dialog.
TPasswordDlg::TPasswordDlg(TDM &dm, const QString &webSite, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_webSite(webSite)
{
    buildLayout();
    FormCreate();
}

void TPasswordDlg::buildLayout()
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Tamrisk클라우드 재정관리"));
    setFixedSize(694, 460);
    // The QDialog#PasswordDlg rule selects on the object name set above; if only one of the two
    // changes, the gradient is lost.
    setStyleSheet(QStringLiteral("QDialog#PasswordDlg { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                 " stop:0 #2b5d8c, stop:1 #163a5c); }"
                                 " QLabel, QCheckBox, QPushButton[flat=\"true\"] { color: white; }"));

    // The window is frameless, so this row stands in for the system's title bar and needs its own
    // close button.
    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("Panel1"));
    auto *titleLayout = new QHBoxLayout(titleBar);
    auto *title = new QLabel(QStringLiteral("Tamrisk클라우드 Global - 재정관리"), titleBar);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *closeTop = pictureButton(titleBar, QStringLiteral("cxImage44"), QStringLiteral("✕"));
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(closeTop);

    m_saveUserIdCheck = new QCheckBox(QStringLiteral(" 아이디 저장"), this);
    m_saveUserIdCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_userIdEdit = new QLineEdit(this);
    m_userIdEdit->setObjectName(QStringLiteral("UserID"));
    m_userIdEdit->setPlaceholderText(QStringLiteral("아이디"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("Password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_loginButton = new QPushButton(QStringLiteral("로그인"), this);
    m_loginButton->setObjectName(QStringLiteral("AdvGlassButton1"));
    // With autoDefault on, QDialog would also click this button on Enter: a second time after
    // returnPressed in the password box, and too early in the ID box, where Enter only moves the
    // focus.
    m_loginButton->setAutoDefault(false);
    m_loginButton->setMinimumHeight(56);
    auto *cancel = pictureButton(this, QStringLiteral("cxImage1"), QStringLiteral("취소"));
    auto *apply = pictureButton(this, QStringLiteral("Image5"), QStringLiteral("사용신청"));
    auto *site1 = pictureButton(this, QStringLiteral("Image4"), QStringLiteral("홈페이지"));
    auto *site2 = pictureButton(this, QStringLiteral("Image6"), QStringLiteral("고객지원"));
    auto *forced = pictureButton(this, QStringLiteral("Label7"), QStringLiteral("강제업데이트"));

    auto *form = new QGridLayout;
    form->addWidget(m_userIdEdit, 0, 0);
    form->addWidget(m_passwordEdit, 1, 0);
    // Starts at row 0, column 1 and spans two rows, which puts it beside both edit boxes.
    form->addWidget(m_loginButton, 0, 1, 2, 1);
    form->addWidget(m_saveUserIdCheck, 2, 0);
    form->addWidget(cancel, 2, 1);
    auto *links = new QHBoxLayout;
    links->addWidget(apply);
    links->addWidget(site1);
    links->addWidget(site2);
    links->addStretch();
    links->addWidget(forced);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleBar);
    layout->addStretch();
    auto *centre = new QHBoxLayout;
    centre->addStretch();
    centre->addLayout(form);
    centre->addStretch();
    layout->addLayout(centre);
    layout->addStretch();
    layout->addLayout(links);

    connect(m_loginButton, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &TPasswordDlg::OKBtnClick);
    connect(m_userIdEdit, &QLineEdit::returnPressed, m_passwordEdit, [this] { m_passwordEdit->setFocus(); });
    for (QPushButton *close : {closeTop, cancel})
        connect(close, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
    connect(apply, &QPushButton::clicked, this, &TPasswordDlg::explainApplication);
    connect(site1, &QPushButton::clicked, this, &TPasswordDlg::openWebSite);
    connect(site2, &QPushButton::clicked, this, &TPasswordDlg::openWebSite);
    connect(forced, &QPushButton::clicked, this, &TPasswordDlg::forceUpdate);
}

// Stops early when the program file is not in the application folder, so no launcher is made for a
// target that does not exist. Only the outcome Created stores a notice, which then waits until
// showLauncherNotice() takes it.
void TPasswordDlg::FormCreate()
{
    m_pressCount = 0;
    const QString target = QDir(QCoreApplication::applicationDirPath()).filePath(kProgramName);
    if (!QFile::exists(target))
        return;
    try {
        if (DesktopLaunchers().create(target, kLauncherName) == LauncherOutcome::Created)
            m_launcherNotice = QStringLiteral("Tamrisk클라우드재정 바로가기가 바탕화면에 생성되었습니다.");
    } catch (const LauncherError &) {
        // A desktop that cannot be written gets no launcher, and nobody needs telling.
    }
}

void TPasswordDlg::showLauncherNotice()
{
    // The stored text is emptied before the message opens, so a second call shows nothing.
    if (const QString notice = std::exchange(m_launcherNotice, {}); !notice.isEmpty())
        dialogs().information(notice);
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormActivate(); });
}

void TPasswordDlg::FormActivate()
{
    // A stored value that iniBoolean cannot read as a boolean counts as unchecked. The ID is put
    // back only when the box is checked, and the focus then skips to the password.
    m_saveUserIdCheck->setChecked(
        iniBoolean(ReadIniValue(kSection, QStringLiteral("ISSave"), m_saveUserIdCheck->text())).value_or(false));
    if (m_saveUserIdCheck->isChecked()) {
        m_userIdEdit->setText(ReadIniValue(kSection, QStringLiteral("USERID"), m_userIdEdit->text()));
        m_passwordEdit->setFocus();
    } else {
        m_userIdEdit->setFocus();
    }
}

// The counter is compared before the try and raised after it: presses one to four see 0 to 3 and
// reach login(), the fifth sees 4 and rejects the dialog. A press with an empty box counts as
// well, because login() is what refuses it.
void TPasswordDlg::OKBtnClick()
{
    if (m_pressCount > 3) {
        dialogs().information(QStringLiteral("인증된 사용자가 아닙니다. 시스템을 종료합니다."));
        reject();
        return;
    }
    withProgramErrorMessage([this] {
        if (login())
            accept();
    });
    ++m_pressCount;
}

// Each refusal returns before the first write, so a failed try leaves the ini file, the globals
// and the current user as they were.
bool TPasswordDlg::login()
{
    if (m_userIdEdit->text().isEmpty()) {
        dialogs().error(QStringLiteral("사용자 ID가 입력되지 않았습니다."));
        return false;
    }
    if (m_passwordEdit->text().isEmpty()) {
        dialogs().error(QStringLiteral("비밀번호가 입력되지 않았습니다."));
        return false;
    }
    // The account row is found by its ID; the password is checked against its hash here.
    const auto account = m_dm.AuthenticUser(m_userIdEdit->text());
    // An unknown ID and a wrong password give the same message, so the answer does not tell which
    // IDs exist.
    if (!account || !verifyPassword(m_passwordEdit->text(), account->storedPassword)) {
        dialogs().error(QStringLiteral("로그인이 정상적으로 처리되지 않았습니다."));
        return false;
    }
    WriteIniValue(kSection, QStringLiteral("ISSave"), iniCheckState(m_saveUserIdCheck->isChecked()));
    // The ID is written whether or not the box is checked; ISSave alone decides if FormActivate
    // shows it again.
    WriteIniValue(kSection, QStringLiteral("USERID"), m_userIdEdit->text());
    // Has to be set before insertLog below, which is handed this global as the church of the log
    // row.
    glbFinChurchCode = account->churchcode;
    glbFinUserLevel = account->level;
    glbFinUserID = m_userIdEdit->text();
    m_curUserID = m_userIdEdit->text();
    m_curPassword = m_passwordEdit->text();
    m_dm.insertLog(currentLogTimestamp(), m_userIdEdit->text(), QStringLiteral("재정로그인"),
                   m_userIdEdit->text() + QStringLiteral(";로그인;") + GetMACAddress(), glbFinChurchCode);
    return true;
}

void TPasswordDlg::CancelBtnClick()
{
    reject();
}

void TPasswordDlg::explainApplication()
{
    dialogs().information(QStringLiteral("사용신청은 교적관리시스템에서 진행해주시기 바랍니다."));
}

void TPasswordDlg::openWebSite()
{
    // Both link buttons come here, and an empty address makes the click do nothing.
    if (!m_webSite.isEmpty())
        desktopOpener().openUrl(QUrl(m_webSite));
}

void TPasswordDlg::forceUpdate()
{
    // An updater that is already running is left alone: the dialog closes without touching the
    // list or starting a second copy.
    if (GetUpdaterProcessID(QString::fromLatin1(kFinanceUpdaterExe)) != 0) {
        reject();
        return;
    }
    // The list has to go before the updater starts, since its absence is what forces the full
    // fetch.
    if (QFile::exists(updateListPath()))
        QFile::remove(updateListPath());
    if (!runAndWait(updaterPath()))
        dialogs().information(QString::fromUtf8(kCannotStartProgram));
}

} // namespace orvela::finance
