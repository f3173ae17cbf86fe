#include "RecordScreens.h"

#include "ScreenRegistry.h"
#include "TFormPersonSearch.h"
#include "TFormPersonalView.h"
#include "TFormSetGroup.h"
#include "TFrmPersonView.h"
#include "TFrmSupporterMng.h"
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
    registerScreen(QStringLiteral("PersonSearch"), [](TMainForm &main) { TFormPersonSearch::open(main); });
    registerScreen(QStringLiteral("SetGroup"), [](TMainForm &main) { TFormSetGroup::open(main); });
    registerScreen(QStringLiteral("PersonView"), [](TMainForm &main) { TFrmPersonView::open(main); });
    registerScreen(QStringLiteral("SupporterMng"), [](TMainForm &main) { TFrmSupporterMng::open(main); });
}

} // namespace orvela::membership
