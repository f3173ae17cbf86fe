#pragma once

#include "FinanceDataModule.h"
#include "StatisticsPeriods.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

// The statements of the pledge, receipt and statistics screens: part of the finance data module,
// kept in a file of their own. Every statement is restricted to glbFinChurchCode with every value
// bound; amounts come back as exact cents.
namespace orvela::finance
{

// The history section that holds the pledges.
inline constexpr int kPledgeSection = 10;

// A pledge with its member.
struct PledgeRow {
    int recNo = 0;
    int perNum = 0;
    QString name;
    QString type;
    QString term;
    Cents pledged = 0;
    QString given; // the "given so far" text saved with the pledge
};

struct PledgeValues {
    int perNum = 0;
    QString type;
    QString term;
    Cents pledged = 0;
    QString given;
};

// The church's pledges, each with its member (a pledge whose member left the church's list is not shown).
QList<PledgeRow> pledgeList(TDM &dm);
int insertPledge(TDM &dm, const PledgeValues &pledge);
// Changes or deletes the church's pledge with that key only; false when the church has no such pledge.
bool updatePledge(TDM &dm, int recNo, const PledgeValues &pledge);
bool deletePledge(TDM &dm, int recNo);
// The member's contributions of that type within the span, both ends included.
Cents pledgePaid(TDM &dm, int perNum, const QString &type, const MonthSpan &span);
// The sum of the pledges of one member, or of the whole church when perNum is nullopt.
Cents pledgeTotal(TDM &dm, std::optional<int> perNum);

// A member as the receipt prints him: the address decoded from the form the store keeps, followed
// by his ZIP code.
struct ReceiptMember {
    int perNum = 0;
    QString name;
    QString familyCode;
    QString address; // with the ZIP code at its end
    QString address2;
};
std::optional<ReceiptMember> receiptMember(TDM &dm, int perNum);
// Members whose name begins with the text (taken literally).
QList<MemberRow> membersByNamePrefix(TDM &dm, const QString &prefix);

// The year's contributions of these members, month by month (index 0 is January); nullopt when
// they gave nothing that year.
std::optional<std::array<Cents, 12>> receiptMonths(TDM &dm, int year, const QList<int> &perNums);

// One point of the weekly chart: the week as YEARWEEK gives it (weeks begin on Sunday).
struct WeekTotal {
    int yearWeek = 0;
    Cents total = 0;
};
QList<WeekTotal> weeklyTotals(TDM &dm, const QDate &first, const QDate &last);

// One offering type over some months.
struct TypeMonths {
    QString type;
    QMap<QDate, Cents> months; // the first day of each month with its sum
    Cents total = 0;
};
// Every type given in that year, by name, with its months.
QList<TypeMonths> yearByType(TDM &dm, int year);
// Every type given within the period, by name, with the months of the period.
QList<TypeMonths> periodByType(TDM &dm, const QDate &first, const QDate &last);

// One contribution of the type list a statistic opens.
struct TypeContribution {
    QString type;
    QDate day;
    Cents cash = 0;
};
QList<TypeContribution> typeContributions(TDM &dm, const QString &type, const QDate &first, const QDate &last);

// The member filters of the group statistics; an empty filter takes every value.
struct GroupFilter {
    QString type;
    std::optional<int> perNum;
    QString office;
    QString district;
    QString area;
    QString department;
    int firstYear = 0;
    int lastYear = 0;
};
struct GroupTotal {
    QString name;
    QDate day;
    QString type;
    Cents total = 0;
};
// The contributions of the church's members who pass every filter, by giver, day and type.
QList<GroupTotal> groupTotals(TDM &dm, const GroupFilter &filter);

} // namespace orvela::finance
