#pragma once

#include "ClientDataset.h"
#include "LoginState.h"
#include "MemberPrints.h"
#include "Report.h"

namespace orvela::membership
{

// "교인전체목록출력": the list of the church's active members, one line each, under a header per
// first two characters of the name.
class TPrintPerson
{
public:
    explicit TPrintPerson(const QString &churchTitle);

    // Reads the active members, of whom the list prints those the reader may see. False when the
    // read failed.
    bool loadMembers(const TUserInfo &reader);
    orvela::Report &report() { return m_report; }

private:
    void showReadableTexts();

    orvela::ClientDataset m_members;
    DatasetRowSource m_rows;
    orvela::Report m_report;
};

} // namespace orvela::membership
