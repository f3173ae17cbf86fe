#include "RecordScreens.h"

#include "HistoryForms.h"
#include "ScreenRegistry.h"
#include "TFormPersonalView.h"
#include "TFrmPackage.h"
#include "TMainForm.h"
#include "TSIMBANGFORM.h"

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
    registerScreen(QStringLiteral("Simbang"), [](TMainForm &main) { TSIMBANGFORM::showCard(&main); });
    registerScreen(QStringLiteral("InsertJikbun"), [](TMainForm &main) { showHistoryForm<TFrmInsertJikbun>(&main); });
    registerScreen(QStringLiteral("InsertPart"), [](TMainForm &main) { showHistoryForm<TFrmInsertPart>(&main); });
    registerScreen(QStringLiteral("InsertSupport"), [](TMainForm &main) { showHistoryForm<TFrmInsertSupport>(&main); });
    registerScreen(QStringLiteral("InsertDay"), [](TMainForm &main) { showHistoryForm<TFrmInsertDay>(&main); });
    registerScreen(QStringLiteral("InsertTraining"),
                   [](TMainForm &main) { showHistoryForm<TFrmInsertTraining>(&main); });
    registerScreen(QStringLiteral("Package"), [](TMainForm &main) { TFrmPackage::showModal(&main); });
}

} // namespace orvela::membership
