// The finance program's block: splash, data module, main window, then the message loop.
#include "Dialogs.h"
#include "FinanceDataModule.h"
#include "FinanceSettings.h"
#include "IniSettings.h"
#include "InstallationSettings.h"
#include "PasswordHash.h"
#include "QtTranslations.h"
#include "TCash_Input.h"
#include "TSplashForm.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

int main(int argc, char **argv)
{
    using namespace orvela::finance;
    QApplication app(argc, argv);
    orvela::installQtKoreanTranslations();
    orvela::useKoreanLocale();
    QApplication::setApplicationName(QStringLiteral("TamriskContri"));
    // Not the display name: the window system would append it to every window's title ("확인 — …"),
    // and the main window already carries the program's name.
    orvela::setProgramIniFileName(QString::fromLatin1(orvela::kFinanceIniFileName));

    FinanceInstallation installation;
    try {
        installation = FinanceInstallation::from(orvela::InstallationSettings::load());
    } catch (const std::exception &error) {
        orvela::dialogs().error(QString::fromUtf8(error.what()));
        return 1;
    }

    TSplashForm splash;
    splash.show();
    splash.setProgress(0);

    TDM dm;
    setDM(&dm);
    TCash_Input mainWindow(dm, installation);
    // The report forms come with their screens; the bar still walks its steps.
    for (int progress : {10, 30, 50, 80, 90, 100})
        splash.setProgress(progress);
    QFont menuFont = QApplication::font("QMenu");
    menuFont.setFamilies({QStringLiteral("맑은 고딕"), QStringLiteral("Noto Sans CJK KR")});
    QApplication::setFont(menuFont, "QMenu");
    splash.hide();

    mainWindow.FormCreate();
    // The window shows itself once somebody has signed in.
    if (!mainWindow.FormShow()) {
        mainWindow.close();
        return 0;
    }
    return app.exec();
}
