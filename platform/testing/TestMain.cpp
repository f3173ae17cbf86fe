// The one main() of every test executable: a QApplication for widgets (offscreen unless the
// caller chose a platform), then GoogleTest. No test ever shows a real message box or hands a
// file to the desktop: unless a test installs its own doubles, every box is recorded and an
// unanswered question fails the test instead of waiting for a click that never comes.
#include "DesktopOpener.h"
#include "RecordingDialogs.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);

    orvela::RecordingDialogs dialogs;
    dialogs.onUnscripted([](const QString &message) {
        ADD_FAILURE() << "a dialog asked without a scripted answer: " << message.toStdString();
    });
    orvela::RecordingDesktopOpener opener;
    orvela::setDialogs(&dialogs);
    orvela::setDesktopOpener(&opener);
    const int result = RUN_ALL_TESTS();
    orvela::setDialogs(nullptr);
    orvela::setDesktopOpener(nullptr);
    return result;
}
