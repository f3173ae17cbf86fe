/*
 * Translates the choices of the member search into captions, record filters and the numbers used
 * for code lists and date reads. Position links the parts: captions and lookup tables stand in the
 * order of the enums, and an enum's value serves as the index, so a new criterion has to be added
 * at the same place in each. Text and keyword criteria become filters over a record, where an
 * empty filter means no condition; a date criterion becomes only a code.
 */
#include "MemberSearchCriteria.h"

#include <algorithm>

namespace orvela::membership
{

QStringList textCriterionCaptions(const QString &smallGroupWord)
{
    // The order must follow TextCriterion: the small-group word is third because Area has the
    // value 2, and the "no search" entry is last like None.
    return {QStringLiteral("이름"),     QStringLiteral("교인번호"), smallGroupWord,
            QStringLiteral("봉사부서"), QStringLiteral("인도자"),   QStringLiteral("자동차번호"),
            QStringLiteral("검색안함")};
}

QStringList listCriterionCaptions()
{
    return {QStringLiteral("직분"),     QStringLiteral("신급"), QStringLiteral("직업"),    QStringLiteral("소속부서"),
            QStringLiteral("봉사부서"), QStringLiteral("교구"), QStringLiteral("검색안함")};
}

QStringList dateCriterionCaptions()
{
    return {QStringLiteral("생년월일"), QStringLiteral("등록일자"), QStringLiteral("유아세례"), QStringLiteral("학습"),
            QStringLiteral("세례"),     QStringLiteral("입교"),     QStringLiteral("검색안함")};
}

RecordFilter textCriterionFilter(TextCriterion criterion, const QString &text)
{
    if (text.isEmpty())
        return {};
    // The match differs by field. A name needs only its beginning, a member number must be equal,
    // so "12" finds neither "112" nor "120", and the remaining fields may hold the text anywhere.
    switch (criterion) {
    case TextCriterion::Name:
        return textStartsWith(QStringLiteral("name"), text, Qt::CaseInsensitive);
    case TextCriterion::MemberNumber:
        return textEquals(QStringLiteral("per_num"), text);
    case TextCriterion::Area:
        return textContains(QStringLiteral("guyuk"), text, Qt::CaseInsensitive);
    case TextCriterion::ServiceDepartment:
        return textContains(QStringLiteral("support_part"), text, Qt::CaseInsensitive);
    case TextCriterion::Leader:
        return textContains(QStringLiteral("leader"), text, Qt::CaseInsensitive);
    case TextCriterion::CarNumber:
        return textContains(QStringLiteral("carnum"), text, Qt::CaseInsensitive);
    case TextCriterion::None:
        break;
    }
    return {};
}

RecordFilter listCriterionFilter(ListCriterion criterion, const QString &keyword)
{
    const QString word = keyword.trimmed();
    if (word.isEmpty())
        return {};
    // Indexed by the enum value: Office is 0 and reads jikbun, District is 5 and reads kyogu. None
    // is 6, one past the end, so it has to be turned away before the table is used.
    static const char *const fields[] = {"jikbun", "singub", "job", "part_code", "support_part", "kyogu"};
    if (criterion == ListCriterion::None)
        return {};
    // A keyword is one entry of the church's list and means that entry: "집사" is not "안수집사".
    if (criterion != ListCriterion::ServiceDepartment)
        return textEquals(QLatin1String(fields[int(criterion)]), word);
    // A member may serve in several departments, stored one after the other, each ended by ";".
    return [word](const RecordView &member) {
        // "A;B;" splits into "A", "B" and an empty last piece, which cannot match because the
        // keyword is not empty. Whole pieces are compared, so a department whose name merely
        // contains the keyword is not found. The keyword is captured by value because the filter
        // outlives this call.
        const QStringList parts = member.text(QStringLiteral("support_part")).split(QLatin1Char(';'));
        return std::any_of(parts.cbegin(), parts.cend(),
                           [&word](const QString &part) { return part.trimmed() == word; });
    };
}

int listCriterionCategory(ListCriterion criterion)
{
    // In enum order, hence not ascending: Job is third and has category 13, while Department after
    // it has 10.
    static const int categories[] = {8, 9, 13, 10, 11, 12};
    return criterion == ListCriterion::None ? -1000 : categories[int(criterion)];
}

int dateCriterionCode(DateCriterion criterion)
{
    // Birthday comes first in the enum and so takes 28; Registration to Confirmation take 21 to
    // 25. None is answered before the table is read.
    static const int codes[] = {28, 21, 22, 23, 24, 25};
    return criterion == DateCriterion::None ? 0 : codes[int(criterion)];
}

QString searchDescriptionText(const SearchDescription &search)
{
    QString text;
    if (!search.text.isEmpty() && !search.textCaption.isEmpty())
        text = search.textCaption + QStringLiteral(" : ") + search.text;
    // The separator belongs to the part that follows it, so each part can be added without knowing
    // what came before.
    if (!search.keyword.isEmpty() && !search.listCaption.isEmpty())
        text += QStringLiteral(", ") + search.listCaption + QStringLiteral(" : ") + search.keyword;
    // The caption alone decides whether the date part appears; an empty one leaves both dates out.
    if (!search.dateCaption.isEmpty())
        text += QStringLiteral(", ") + search.dateCaption + QStringLiteral(" : ") +
                search.from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ~ ") +
                search.to.toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

} // namespace orvela::membership
