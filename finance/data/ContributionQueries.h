#pragma once

#include "FinanceDataModule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The statements of the contribution query, approval, bulletin and input-order screens. Every one
// is restricted to the signed-in church and binds every value; the orders and groupings are fixed
// texts of this file, never anything typed.
namespace orvela::finance
{

// The pseudo-type at the top of every type list: every type the church counts in its totals.
inline constexpr char kAllOfferings[] = "전체헌금";

enum class SearchField { None, Name, Type };

// Which rows a search looks at.
struct ContributionFilter {
    QDate firstDay;
    QDate lastDay;
    SearchField field = SearchField::None;
    // The stored name (field Name) or the offering type (field Type: exact, or kAllOfferings).
    QString text;
    // The person screens: these member numbers instead of the name.
    std::optional<QList<int>> memberNumbers;
};

// What a search answers. Totals rows carry their sum in `cash`; distinct-name rows carry the
// largest single gift of the name in the period, by which they can be ordered.
enum class ContributionSelect { TypeTotals, PersonTotals, Records, DistinctNames };

enum class ContributionOrder {
    ByType,        // type (totals), type then name (records, names)
    ByTotal,       // smallest total first
    ByName,        // name (totals, names), name then day (records)
    ByDayName,     // day, name
    ByTypeDayName, // type, day, name
    ByDay,         // day
    ByCashDesc,    // largest amount first
    ByInputOrder,  // the order the records were entered in
};

// Runs one search of the church's contributions of the filter's period.
QList<ContributionRow> searchContributions(TDM &dm, const ContributionFilter &filter, ContributionSelect select,
                                           ContributionOrder order);

// The member numbers of the member's family: every member of the church with the same family
// code, in number order; only the member himself when he has no family code.
QList<MemberRow> familyOfMember(TDM &dm, int perNum);

// The total of a result, exact to the cent.
Cents totalOf(const QList<ContributionRow> &rows);

} // namespace orvela::finance
