#pragma once

#include "ServiceQuery.h"
#include "WriteAnswers.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The rules of the member view that a test reaches without the form: reading typed dates, the
// change text, the two update requests and how the service's answer is read.
namespace orvela::membership
{

// A typed date as the update request carries it: "yyyy-mm-dd" for a date typed "yyyy-mm-dd" or
// "mm/dd/yyyy"; an empty text stays empty (the member has no such date); nullopt when the text
// is no date in either form.
std::optional<QString> requestDateText(const QString &typed);

// The text of a list box as member data: a list's prompt ("직분선택", "신급선택", "선택", …)
// means nothing was chosen and is empty.
QString chosenListText(const QString &shown);

// Age in the Korean way (the year of birth counts as the first year) from a birthday typed
// "yyyy-…" or "…/yyyy"; empty when the text holds no year.
QString koreanAge(const QString &birthday, int currentYear);

// One entry of the change text: the value loaded and the value shown now.
struct FieldChange {
    QString loaded;
    QString current;
};
// Every entry whose two texts differ, as loaded + ">>" + current, run together.
QString changeText(const QList<FieldChange> &fields);

// The values of one member update, as the view's controls hold them.
struct MemberUpdate {
    QString per_num, per_code, per_nummng, name, name2, family_code, sex, birthday, registDay, lunar_sun, wedding,
        office_tel, home_tel, post_num, hand_phone, singub, jikbun, address, church, leader, leader_tel, kyogu, guyuk,
        state, email, appointday, youa_day, youa_man, part_code, support_part, school, lastschool, major, prechurch,
        job, office_name, carnum, relation, etc;
    bool isKyoguLeader = false;
    bool isGuyukLeader = false;
    // The member read carries no per_code/per_nummng: sending the empty boxes would wipe them.
    bool sendMemberCodes = true;
};

// The query of PersonInfoUpdate.php, keys in the service's order. Dates must already be in
// request form and the address in URL form (trimmed before it was encoded).
common::ServiceQuery personInfoUpdateQuery(const MemberUpdate &m, const QString &churchCode);

// The query of PersonFamilyUpdate.php for the family of familyCode. The address goes raw: the
// service stores it in the same URL form the member update sends.
common::ServiceQuery personFamilyUpdateQuery(const QString &churchCode, const QString &familyCode,
                                             const QString &homeTel, const QString &postNum, const QString &address,
                                             const QString &kyogu, const QString &guyuk);

// The number an "OK n" answer carries (rows changed, or the new key); nothing for any other answer.
std::optional<int> acceptedCount(const QString &answer);
// What the user is told when the service did not take a write.
QString refusedWriteMessage(const QString &answer);

} // namespace orvela::membership
