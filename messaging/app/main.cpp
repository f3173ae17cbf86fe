// tamrisksms: the message sender.
#include "Dialogs.h"
#include "IniSettings.h"
#include "PasswordHash.h"
#include "QtTranslations.h"
#include "TSpreadSheetRLForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Comes first because the translations and the dialogs, including the settings error below,
    // need the application object.
    QApplication app(argc, argv);
    orvela::installQtKoreanTranslations();
    orvela::useKoreanLocale();
    QApplication::setApplicationName(QStringLiteral("tamrisksms"));
    orvela::setProgramIniFileName(QString::fromLatin1(orvela::kFinanceIniFileName));

    // Declared outside the try so the window can use it afterwards. A settings error is shown and
    // ends the program with 1 before a window is built.
    orvela::messaging::SenderSettings settings;
    try {
        const orvela::InstallationSettings installation = orvela::InstallationSettings::load();
        settings = orvela::messaging::SenderSettings::from(installation);
    } catch (const orvela::SettingsError &e) {
        orvela::dialogs().error(e.text());
        return 1;
    }

    orvela::messaging::TSpreadSheetRLForm window(settings);
    // A false result ends the program before the event loop starts, as a normal exit with code 0.
    if (!window.FormShow())
        return 0;
    window.showMaximized();
    return app.exec();
}
