#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace orvela
{
class ClientDataset;
class Report;
} // namespace orvela

namespace orvela::membership
{

// The found-members list and the pick-a-member list belong to the member records, a library built
// on this shell. The records library hands them over when the program starts (registerRecordScreens),
// the way it hands over the member view, so the shell's screens can use them without linking it.

// "검색교인출력": one report over a search's result, kept by the screen that prints it.
class FoundMembersPrint
{
public:
    virtual ~FoundMembersPrint() = default;
    // The report over the found members (read through the dataset's filter) under the description.
    virtual orvela::Report &report(const orvela::ClientDataset &found, const QString &searchText) = 0;
};

using FoundMembersPrintMaker = std::function<std::unique_ptr<FoundMembersPrint>()>;
void setFoundMembersPrintMaker(FoundMembersPrintMaker maker);
// A new print; null while no records library handed one over.
std::unique_ptr<FoundMembersPrint> makeFoundMembersPrint();

// Shows the pick list modally over the found members; the member chosen is the dataset's current
// record afterwards. Without a pick list the first member stays current.
using MemberPicker = std::function<void(QWidget *owner, orvela::ClientDataset &found)>;
void setMemberPicker(MemberPicker picker);
void pickMember(QWidget *owner, orvela::ClientDataset &found);

} // namespace orvela::membership
