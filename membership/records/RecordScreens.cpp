#include "RecordScreens.h"

#include "ScreenRegistry.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TSearchedList.h"
#include "TfrmSend.h"

namespace orvela::membership
{

void registerRecordScreens()
{
    TMainForm::setMemberViewOpener(
        [](const QString &perNum, const QString &name) { TFormPersonalView::ShowMember(perNum, name, MainForm); });
    TfrmSend::setMemberPicker([](ClientDataset &candidates) { return showSearchedList1(candidates); });
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
}

} // namespace orvela::membership
