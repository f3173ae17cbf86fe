// The main window's creation, frame, exception handler and shutdown.
#include "TMainForm.h"

#include "AppException.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MachineSettings.h"
#include "ShellScreens.h"
#include "ShellSettings.h"

#include "Report.h"
#include "RowSource.h"
#include "TPrintPerson.h"
#include "TPrintRegist.h"
#include "TWebBrowser.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace orvela::membership
{

TMainForm *MainForm = nullptr;
QString glbExePath;
QString glbPhotoPath;

TMainForm::TMainForm(const InstallationSettings &settings, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_machineSettingsPath(MachineSettings::defaultPath())
{
    setObjectName(QStringLiteral("MainForm"));
    registerShellScreens();
    CreateParams();
    buildLayout();
    FormCreate();
    // A small-group word changed in the settings shows at once in the grid captions.
    connect(this, &TMainForm::codeListReloaded, this, &TMainForm::applySmallGroupWord);
}

QString TMainForm::programFolderPath() const
{
    return glbExePath;
}

QString TMainForm::photoFolderPath() const
{
    return glbPhotoPath;
}

TMainForm::~TMainForm()
{
    ShellApplication::setExceptionHandler({});
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    // Handled once the message loop runs, after the start-up is under way.
    QTimer::singleShot(0, this, &TMainForm::HomePageRequest);
    defineDatasets();
    FMakeCalendarCtrl = std::make_unique<TMakeCalendarController>();
    ShellApplication::setExceptionHandler([this](const std::exception &error) { AppException(error); });
}

void TMainForm::HomePageRequest()
{
    URLs = homePageAddress(m_settings);
    webAddressEdit->setText(URLs);
    FindAddress();
}

void TMainForm::AppException(const std::exception &error)
{
    const QString text = appExceptionText(error);
    if (!text.isEmpty())
        dialogs().error(text);
}

void TMainForm::reportDatabaseReconnected()
{
    AppException(EOleException(QStringLiteral("connection restored"), EOleException::E_FAIL_CODE));
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateCaptionPictures();
    // Back from a screen that added or removed members: the list and the counts are read again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reloadMembersIfChanged();
}

void TMainForm::membersChanged()
{
    m_membersChanged = true;
}

void TMainForm::reloadMembersIfChanged()
{
    if (!m_membersChanged || glbChurchCode.isEmpty())
        return;
    m_membersChanged = false;
    loadContent();
    loadCounts();
}

// Only one of maximise and restore is offered: the one that changes the window's state.
void TMainForm::updateCaptionPictures()
{
    const bool maximised = isMaximized();
    if (auto *maximise = findChild<QWidget *>(QStringLiteral("cxImage43")))
        maximise->setVisible(!maximised);
    if (auto *restore = findChild<QWidget *>(QStringLiteral("cxImage45")))
        restore->setVisible(maximised);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    delete FormPersonSearch.data();
    delete FormPersonalView.data();
}

void TMainForm::refuseStartup()
{
    m_startupRefused = true;
    // Closing from inside the first showing would race the showing itself; the loop closes it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    emit startupRefusedNow();
}

} // namespace orvela::membership
