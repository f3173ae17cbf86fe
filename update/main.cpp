// The update program, built once per product code (ORVELA_UPDATE_PRODUCT). Started with no
// arguments by the program it keeps up to date, which waits for it to end.
#include "InstallationSettings.h"
#include "QtTranslations.h"
#include "TUpdateForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    orvela::installQtKoreanTranslations();
    orvela::useKoreanLocale();
    using namespace orvela::update;
    const UpdateProduct product = UpdateProduct::forCode(QStringLiteral(ORVELA_UPDATE_PRODUCT));
    const QString programFolder = QCoreApplication::applicationDirPath();
    UpdateConfig config = UpdateConfig::withoutSettings(product, programFolder);
    try {
        config = UpdateConfig::from(orvela::InstallationSettings::load(), product, programFolder);
    } catch (const orvela::SettingsError &error) {
        // Without settings there is no store to ask: the run reports the failed lookup and ends,
        // so the waiting program goes on.
        qWarning("%s", error.what());
    }
    TUpdateForm form(config);
    form.show();
    return app.exec();
}
