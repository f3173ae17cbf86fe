/*
 * Connects the member-record forms to the main window by handing over callbacks; no form is built
 * or shown while registering. Startup callbacks create the forms that other code reaches through a
 * global pointer, screen callbacks open a form for a command, and the remaining hooks let other
 * parts open a member, pick one from a list or print the found members. Each callback looks up its
 * form or window only when it runs, so registration can come before the main window exists.
 */
#include "RecordScreens.h"

#include "HistoryForms.h"
#include "RecordHooks.h"
#include "ScreenRegistry.h"
#include "TFormFamilyAdd.h"
#include "TFormPersonInput.h"
#include "TFormPersonSearch.h"
#include "TFormPersonalView.h"
#include "TFormSetGroup.h"
#include "TFrmPackage.h"
#include "TFrmPersonView.h"
#include "TFrmSupporterMng.h"
#include "TMainForm.h"
#include "TPerson_delete.h"
#include "TPrintSearchPerson.h"
#include "TSIMBANGFORM.h"
#include "TSearchedList.h"
#include "TfrmSend.h"

namespace orvela::membership
{

void registerRecordScreens()
{
    // MainForm is read when a member is opened, not here, where it may still be null.
    TMainForm::setMemberViewOpener(
        [](const QString &perNum, const QString &name) { TFormPersonalView::ShowMember(perNum, name, MainForm); });
    registerStartupForm(QStringLiteral("FormPersonalView"), [](TMainForm &main) {
        // An existing form is kept. The main window's pointer is set on either path, so it and the
        // global refer to the same form.
        if (!FormPersonalView)
            FormPersonalView = new TFormPersonalView(&main);
        main.FormPersonalView = FormPersonalView.data();
    });
    setFoundMembersPrintMaker([] { return std::make_unique<TPrintSearchPerson>(); });
    // The attendance print keeps the list's design title and takes whatever row is current.
    setMemberPicker([](QWidget *owner, ClientDataset &found) { showSearchedList(found, owner, false); });
    // Unlike the picker above, which returns nothing, this one passes the list's result back to
    // its caller.
    TfrmSend::setMemberPicker([](ClientDataset &candidates) { return showSearchedList1(candidates); });
    // One line per screen: registerScreen("<command objectName>", [](TMainForm &main) { ... });
    registerScreen(QStringLiteral("PersonSearch"), [](TMainForm &main) { TFormPersonSearch::open(main); });
    registerScreen(QStringLiteral("SetGroup"), [](TMainForm &main) { TFormSetGroup::open(main); });
    registerScreen(QStringLiteral("PersonView"), [](TMainForm &main) { TFrmPersonView::open(main); });
    registerScreen(QStringLiteral("SupporterMng"), [](TMainForm &main) { TFrmSupporterMng::open(main); });
    registerScreen(QStringLiteral("Simbang"), [](TMainForm &main) { TSIMBANGFORM::showCard(&main); });
    // The history screens share one template and differ only in the form type given to it.
    registerScreen(QStringLiteral("InsertJikbun"), [](TMainForm &main) { showHistoryForm<TFrmInsertJikbun>(&main); });
    registerScreen(QStringLiteral("InsertPart"), [](TMainForm &main) { showHistoryForm<TFrmInsertPart>(&main); });
    registerScreen(QStringLiteral("InsertSupport"), [](TMainForm &main) { showHistoryForm<TFrmInsertSupport>(&main); });
    registerScreen(QStringLiteral("InsertDay"), [](TMainForm &main) { showHistoryForm<TFrmInsertDay>(&main); });
    registerScreen(QStringLiteral("InsertTraining"),
                   [](TMainForm &main) { showHistoryForm<TFrmInsertTraining>(&main); });
    registerScreen(QStringLiteral("Package"), [](TMainForm &main) { TFrmPackage::showModal(&main); });
    registerStartupForm(QStringLiteral("FormFamilyAdd"), [](TMainForm &main) {
        // FormFamilyAdd is a QPointer and turns null when its form is destroyed, so this test also
        // holds after a form has gone. The main window owns the new form and deletes it with
        // itself.
        if (!FormFamilyAdd)
            FormFamilyAdd = new TFormFamilyAdd(&main);
    });
    // The form's construction is passed as a function, which leaves it to keptForm whether a new
    // one is made.
    registerScreen(QStringLiteral("PersonInput"), [](TMainForm &main) {
        showInFront(keptForm<TFormPersonInput>(&main, [&main] { return new TFormPersonInput(&main); }));
    });
    registerScreen(QStringLiteral("PersonDelete"), [](TMainForm &main) {
        showInFront(keptForm<TPerson_delete>(&main, [&main] { return new TPerson_delete(&main); }));
    });
}

} // namespace orvela::membership
