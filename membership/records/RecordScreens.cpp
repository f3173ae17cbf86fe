#include "RecordScreens.h"

#include "ScreenRegistry.h"
#include "TFormFamilyAdd.h"
#include "TFormPersonInput.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TPerson_delete.h"

namespace orvela::membership
{

namespace
{

void showInFront(QWidget &form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

} // namespace

void registerRecordScreens()
{
    TMainForm::setMemberViewOpener(
        [](const QString &perNum, const QString &name) { TFormPersonalView::ShowMember(perNum, name, MainForm); });
    registerStartupForm(QStringLiteral("FormPersonalView"), [](TMainForm &main) {
        if (!FormPersonalView)
            FormPersonalView = new TFormPersonalView(&main);
        main.FormPersonalView = FormPersonalView.data();
    });
    registerStartupForm(QStringLiteral("FormFamilyAdd"), [](TMainForm &main) {
        if (!FormFamilyAdd)
            FormFamilyAdd = new TFormFamilyAdd(&main);
    });
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
    registerScreen(QStringLiteral("PersonInput"), [](TMainForm &main) {
        showInFront(keptForm<TFormPersonInput>(&main, [&main] { return new TFormPersonInput(&main); }));
    });
    registerScreen(QStringLiteral("PersonDelete"), [](TMainForm &main) {
        showInFront(keptForm<TPerson_delete>(&main, [&main] { return new TPerson_delete(&main); }));
    });
}

} // namespace orvela::membership
