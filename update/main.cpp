// The update program, built once per product code (ORVELA_UPDATE_PRODUCT). Started with no
// arguments by the program it keeps up to date, which waits for it to end.
#include "InstallationSettings.h"
#include "QtTranslations.h"
#include "TUpdateForm.h"

#include <QApplication>

#include <csignal>

int main(int argc, char **argv)
{
    // The program that started us may read our output through a pipe, and we end that program
    // before installing: a warning written after that must not end the update half-way.
    std::signal(SIGPIPE, SIG_IGN);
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
