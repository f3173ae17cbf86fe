/*
 * Looks up texts in the church's code list, supplies default field captions and works out the next
 * member number. The functions keep no state between calls, apart from a constant caption table
 * built on first use. Missing entries give empty results instead of errors, so callers test for
 * emptiness.
 */
#include "ChurchInfo.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace orvela::membership
{

QString churchInfoOf(const QList<TCodeMng> &codeList, int id)
{
    const auto found =
        std::find_if(codeList.cbegin(), codeList.cend(), [id](const TCodeMng &entry) { return entry.CodeID == id; });
    return found == codeList.cend() ? QString() : found->CodeSValue;
}

QStringList codeValuesOf(const QList<TCodeMng> &codeList, int id)
{
    QStringList values;
    for (const TCodeMng &entry : codeList)
        if (entry.CodeID == id)
            values << entry.CodeSValue;
    return values;
}

QString defaultItemCaption(int itemCode)
{
    static const QHash<int, QString> captions = {
        {101, QStringLiteral("취임일자")},     {102, QStringLiteral("소속부서")}, {103, QStringLiteral("봉사부서")},
        {104, QStringLiteral("가족구분코드")}, {105, QStringLiteral("세례일")},   {106, QStringLiteral("세례교역자")},
        {107, QStringLiteral("섬기는교회")},   {108, QStringLiteral("직업")},     {109, QStringLiteral("이전교회")},
        {110, QStringLiteral("학력")},         {111, QStringLiteral("최종학교")}, {112, QStringLiteral("전공")},
        {113, QStringLiteral("자동차번호")},   {114, QStringLiteral("직장명")},   {115, QStringLiteral("구역")},
        {116, QStringLiteral("교구")},
    };
    return captions.value(itemCode);
}

namespace
{

// An empty optional keeps unreadable text apart from a genuine 0, which nextPerNum has to count as
// a number.
std::optional<int> memberNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

int nextPerNum(const QStringList &numbers, int gbcode)
{
    if (gbcode == 1) {
        // The highest number, not the last one listed: the answer's order is the service's affair.
        std::optional<int> highest;
        for (const QString &text : numbers) {
            if (const auto number = memberNumber(text); number && (!highest || *number > *highest))
                highest = number;
        }
        return highest ? *highest + 1 : 1;
    }
    if (gbcode == 0) {
        // 0 means that no number has been read yet; the first readable one sets the starting
        // point.
        int expected = 0;
        for (const QString &text : numbers) {
            const auto number = memberNumber(text);
            if (!number)
                continue;
            // Numbers 3, 4, 6 move expected to 4, then 5, and 6 leaves a gap, so 5 is returned. A
            // repeated or smaller number restarts the search just above itself, so the result
            // depends on list order. Without a gap, the number after the last run is returned.
            if (expected == 0 || expected > *number)
                expected = *number + 1;
            else if (expected == *number)
                ++expected;
            else
                return expected;
        }
        return expected;
    }
    return 0;
}

} // namespace orvela::membership
