#pragma once

#include "LoginState.h"

#include <QList>
#include <QString>
#include <QStringList>

// The church's own information and field captions as the code list holds them, and the rule of
// the next member number. Pure functions over the data they are given, so worker threads and
// tests can use them.

namespace orvela::membership
{

// Church information items (CodeID of the code-list row holding the text).
enum ChurchInfoItem {
    kItemDenomination = 4,
    kItemChurchName = 5,
    kItemTelephone = 6,
    kItemAddress = 7,
    kItemBibleSite = 18,
    kItemMessageUser = 21,
    kItemMessagePassword = 22,
    kItemMailUser = 24,
    kItemMailPassword = 25,
    kItemBaseYear = 28,
};

// The field code of the small-group word ("구역" unless the church calls them otherwise).
inline constexpr int kSmallGroupWordCode = 115;

// CodeSValue of the first entry of that CodeID; empty when there is none.
QString churchInfoOf(const QList<TCodeMng> &codeList, int id);
// CodeSValue of every entry of that CodeID, in list order (services 19, offices 8, ...).
QStringList codeValuesOf(const QList<TCodeMng> &codeList, int id);
// The default caption of a member field code 101-116; empty for any other code.
QString defaultItemCaption(int itemCode);

// The next member number from the numbers in use, in the service's order.
// gbcode 1: the highest number plus one (1 when there is none).
// gbcode 0: the first free number above the first one of the list (0 when there is none).
// Any other gbcode: 0. Texts that are no whole number are passed over.
int nextPerNum(const QStringList &numbers, int gbcode);

} // namespace orvela::membership
