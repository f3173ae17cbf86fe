#include "RecordScreens.h"

#include "RecordHooks.h"
#include "ScreenRegistry.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TPrintSearchPerson.h"
#include "TSearchedList.h"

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
    setFoundMembersPrintMaker([] { return std::make_unique<TPrintSearchPerson>(); });
    setMemberPicker([](QWidget *owner, ClientDataset &found) {
        TSearchedList list(owner);
        list.setDataSource(&found);
        list.exec();
    });
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
}

} // namespace orvela::membership
