#include "ProgramBlock.h"

#ifdef ORVELA_WITH_MEMBER_RECORDS
#include "TFormPersonalView.h"
#include "TMainForm.h"
#endif

int main(int argc, char **argv)
{
#ifdef ORVELA_WITH_MEMBER_RECORDS
    orvela::membership::TMainForm::setMemberViewOpener([](const QString &perNum, const QString &name) {
        orvela::membership::TFormPersonalView::ShowMember(perNum, name, orvela::membership::MainForm);
    });
#endif
    return orvela::membership::RunMembershipClient(argc, argv);
}
