// The main window's creation, frame, exception handler and shutdown.
#include "TMainForm.h"

#include "AppException.h"
#include "Dialogs.h"
#include "MachineSettings.h"
#include "ShellSettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvela::membership
{

TMainForm *MainForm = nullptr;
QString glbExePath;
QString glbPhotoPath;

TMainForm::TMainForm(const InstallationSettings &settings, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_machineSettingsPath(MachineSettings::defaultPath())
{
    setObjectName(QStringLiteral("MainForm"));
    buildLayout();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The handler captures this window, so it must be taken out before the window is gone; a later
    // exception would otherwise call into a destroyed object.
    ShellApplication::setExceptionHandler({});
    // Another window that has taken over the global pointer keeps it.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::buildLayout()
{
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto *dashboard = new QWidget;
    dashboard->setObjectName(QStringLiteral("dashboardPage"));
    auto *column = new QVBoxLayout(dashboard);
    cxLabel2 = new QLabel(QStringLiteral("0"));
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxLabel3 = new QLabel(QStringLiteral("0"));
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cxLabel4 = new QLabel(QStringLiteral("0"));
    cxLabel4->setObjectName(QStringLiteral("cxLabel4"));
    for (QLabel *counter : {cxLabel2, cxLabel3, cxLabel4})
        column->addWidget(counter);
    column->addStretch();
    cxPageControl1->addTab(dashboard, QStringLiteral("주요작업관리"));
    setCentralWidget(cxPageControl1);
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
}

void TMainForm::CreateParams()
{
    // Changing the flags hides a window that is already visible, so it has to be shown again
    // afterwards.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void TMainForm::AppException(const std::exception &error)
{
    // An empty text means the error is dropped without a message.
    const QString text = appExceptionText(error);
    if (!text.isEmpty())
        dialogs().error(text);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window is restored after being minimised; only the first one
    // may run the start-up.
    if (m_shown)
        return;
    // Set before FormShow, so that a further showing during the start-up does not begin it again.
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
    // The pointers clear themselves when their form is deleted, so a form never made, or a second
    // close, deletes null and does nothing.
    delete FormPersonSearch.data();
    delete FormPersonalView.data();
}

void TMainForm::refuseStartup()
{
    // The flag is readable at once through startupRefused(), while the close itself comes on a
    // later pass of the loop.
    m_startupRefused = true;
    // Closing from inside the first showing would race the showing itself; the loop closes it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

} // namespace orvela::membership
