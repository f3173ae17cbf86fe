#include "RecordScreens.h"

#include "ScreenRegistry.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"

namespace orvela::membership
{

void registerRecordScreens()
{
    TMainForm::setMemberViewOpener(
        [](const QString &perNum, const QString &name) { TFormPersonalView::ShowMember(perNum, name, MainForm); });
    registerStartupForm(QStringLiteral("FormPersonalView"), [](TMainForm &main) {
        if (!FormPersonalView)
            FormPersonalView = new TFormPersonalView(&main);
        main.FormPersonalView = FormPersonalView.data();
    });
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
}

} // namespace orvela::membership
