/*
 * Keeps the two callbacks the records library registers and calls them for the shell's screens;
 * until one is registered, its caller falls back quietly.
 */
#include "RecordHooks.h"

#include "ClientDataset.h"

namespace orvela::membership
{

namespace
{
FoundMembersPrintMaker &printMaker()
{
    // Built on first use, so registering works however early it happens.
    static FoundMembersPrintMaker maker;
    return maker;
}

MemberPicker &memberPicker()
{
    static MemberPicker picker;
    return picker;
}
} // namespace

void setFoundMembersPrintMaker(FoundMembersPrintMaker maker)
{
    printMaker() = std::move(maker);
}

std::unique_ptr<FoundMembersPrint> makeFoundMembersPrint()
{
    // Calling an empty std::function would throw, hence the test first.
    return printMaker() ? printMaker()() : nullptr;
}

void setMemberPicker(MemberPicker picker)
{
    memberPicker() = std::move(picker);
}

void pickMember(QWidget *owner, ClientDataset &found)
{
    found.first();
    if (memberPicker())
        memberPicker()(owner, found);
}

} // namespace orvela::membership
