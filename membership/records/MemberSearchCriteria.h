#pragma once

#include "LoginState.h"
#include "RecordFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the member search matches: its three kinds of criterion, the filters they make and the
// description the found-members print carries. Kept apart from the form so tests reach them directly.

namespace orvela::membership
{

// The text criteria in the order the form offers them; None is "검색안함".
enum class TextCriterion { Name, MemberNumber, Area, ServiceDepartment, Leader, CarNumber, None };
// The keyword criteria, each over one code-list category.
enum class ListCriterion { Office, FaithGrade, Job, Department, ServiceDepartment, District, None };
// The date criteria, each a date of the member the service reads by range.
enum class DateCriterion { Birthday, Registration, InfantBaptism, Catechism, Baptism, Confirmation, None };

// Captions as the form shows them; the third text criterion is the church's small-group word.
QStringList textCriterionCaptions(const QString &smallGroupWord);
QStringList listCriterionCaptions();
QStringList dateCriterionCaptions();

// The member's state every search keeps unless removed members are asked for.
inline const QString kActiveMemberState = QStringLiteral("교인");

// The condition of a text criterion; the typed text is matched as plain text (a quote, "%" or "_"
// is just that character). No filter (an empty function) for None or an empty text.
RecordFilter textCriterionFilter(TextCriterion criterion, const QString &text);
// The condition of a keyword criterion over the trimmed keyword: the member's value is that entry
// (for service departments, one of his entries). None for None or no keyword.
RecordFilter listCriterionFilter(ListCriterion criterion, const QString &keyword);
// The code-list category whose entries a keyword criterion offers; -1000 for None.
int listCriterionCategory(ListCriterion criterion);
// The code the date read is asked with.
int dateCriterionCode(DateCriterion criterion);

// The search as the found-members print describes it: "criterion : text", then
// ", criterion : keyword", then ", criterion : from ~ to" for the parts in force.
struct SearchDescription {
    QString textCaption;
    QString text;
    QString listCaption;
    QString keyword;
    QString dateCaption;
    QDate from;
    QDate to;
};
QString searchDescriptionText(const SearchDescription &search);

} // namespace orvela::membership
