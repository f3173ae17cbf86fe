// The member reads and counts.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"
#include "StreamedRows.h"
#include "WorkerDatabase.h"

#include <QDate>

namespace orvela::service
{

namespace
{

// One column of a member row: its tag in the member answers, its tag in the date search (which
// spells the later tags like the columns) and the Person column it comes from.
struct MemberColumn {
    const char *tag;
    const char *columnTag;
    const char *column;
    bool inShortList; // the name search leaves out RECID, SUPPORT_PART and APPOINTDAY
};

constexpr MemberColumn kMemberColumns[] = {
    {"NAME", "NAME", "NAME", true},
    {"KYOGU", "KYOGU", "KYOGU", true},
    {"GUYUK", "GUYUK", "GUYUK", true},
    {"HOME_TEL", "HOME_TEL", "HOME_TEL", true},
    {"HAND_PHONE", "HAND_PHONE", "HAND_PHONE", true},
    {"EMAIL", "EMAIL", "EMAIL", true},
    {"REGISTDAY", "REGISTDAY", "REGISTDAY", true},
    {"BIRTHDAY", "BIRTHDAY", "BIRTHDAY", true},
    {"SEX", "SEX", "SEX", true},
    {"SINGUB", "SINGUB", "SINGUB", true},
    {"JIKBUN", "JIKBUN", "JIKBUN", true},
    {"PART_CODE", "PART_CODE", "PART_CODE", true},
    {"JOB", "JOB", "JOB", true},
    {"OFFICE_TEL", "OFFICE_TEL", "OFFICE_TEL", true},
    {"OFFICE_NAME", "OFFICE_NAME", "OFFICE_NAME", true},
    {"ADDRESS", "ADDRESS", "ADDRESS", true},
    {"PER_NUM", "PER_NUM", "PER_NUM", true},
    {"STATE", "STATE", "STATE", true},
    {"FAMILY_CODE", "FAMILY_CODE", "FAMILY_CODE", true},
    {"FaceImagePath", "FaceImagePath", "faceimagepath", true},
    {"FAMILYIMAGEPATH", "FAMILYIMAGEPATH", "FAMILYIMAGEPATH", true},
    {"RECID", "RecID", "RecID", false},
    {"SUPPORT_PART", "support_part", "support_part", false},
    {"LEADER", "Leader", "Leader", true},
    {"MAJOR", "major", "major", true},
    {"LUNAR_SUN", "lunar_sun", "lunar_sun", true},
    {"WEDDING", "wedding", "wedding", true},
    {"POST_NUM", "post_num", "post_num", true},
    {"RELATION", "relation", "relation", true},
    {"LEADER_TEL", "leader_tel", "leader_tel", true},
    {"APPOINTDAY", "appointday", "appointday", false},
    {"YOUA_DAY", "youa_day", "youa_day", true},
    {"BAPTDAY", "baptday", "baptday", true},
    {"SCHOOL", "school", "school", true},
    {"YOUA_MAN", "youa_man", "youa_man", true},
    {"LASTSCHOOL", "lastschool", "lastschool", true},
    {"CHURCH", "church", "church", true},
    {"CARNUM", "carnum", "carnum", true},
    {"PRECHURCH", "prechurch", "prechurch", true},
    {"ETC", "etc", "etc", true},
    {"LON", "lon", "lon", true},
    {"LAT", "lat", "lat", true},
    {"ISKYOGULEADER", "IsKyoguLeader", "IsKyoguLeader", true},
    {"ISGUYUKLEADER", "IsGuyukLeader", "IsGuyukLeader", true},
    {"MARDAY", "Marday", "Marday", true},
    {"STUDAY", "Studay", "Studay", true},
};

enum class MemberList {
    Full,       // the 46 tags of most member reads
    Short,      // the 43 tags of the name search
    ColumnTags, // the 46 tags of the date search, spelled like the columns
};

bool belongsTo(const MemberColumn &c, MemberList list)
{
    return list != MemberList::Short || c.inShortList;
}

QStringList buildMemberTags(MemberList list)
{
    QStringList tags;
    for (const MemberColumn &c : kMemberColumns)
        if (belongsTo(c, list))
            tags << QLatin1String(list == MemberList::ColumnTags ? c.columnTag : c.tag);
    return tags;
}

QString buildMemberSelect(MemberList list)
{
    QStringList columns;
    for (const MemberColumn &c : kMemberColumns)
        if (belongsTo(c, list))
            columns << QStringLiteral("p.") + QLatin1String(c.column);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Person p");
}

// Built once: every member read asks for them.
const QStringList &memberTags(MemberList list)
{
    static const QStringList lists[] = {buildMemberTags(MemberList::Full), buildMemberTags(MemberList::Short),
                                        buildMemberTags(MemberList::ColumnTags)};
    return lists[int(list)];
}

const QString &memberSelect(MemberList list)
{
    static const QString selects[] = {buildMemberSelect(MemberList::Full), buildMemberSelect(MemberList::Short),
                                      buildMemberSelect(MemberList::ColumnTags)};
    return selects[int(list)];
}

// Member numbers and record ids are numbers; the date search spells the record id like its column.
const RowLayout &memberLayout(MemberList list)
{
    static const RowLayout layouts[] = {
        RowLayout(memberTags(MemberList::Full), {QStringLiteral("PER_NUM"), QStringLiteral("RECID")}),
        RowLayout(memberTags(MemberList::Short), {QStringLiteral("PER_NUM"), QStringLiteral("RECID")}),
        RowLayout(memberTags(MemberList::ColumnTags), {QStringLiteral("PER_NUM"), QStringLiteral("RecID")})};
    return layouts[int(list)];
}

// Selects members of the session's church; `where` continues "p.churchcode = ?" with its own
// conditions and order, `values` follow the church code.
Answer memberAnswer(const ScriptContext &ctx, MemberList list, const QString &where, QVariantList values)
{
    values.prepend(ctx.church());
    return streamedRowAnswer(ctx, memberSelect(list) + QStringLiteral(" WHERE p.churchcode = ? ") + where, values,
                             memberLayout(list));
}

Answer emptyMemberAnswer(const ScriptContext &ctx, MemberList list)
{
    return RowDocument(memberTags(list)).answer(ctx.answerCp949);
}

std::optional<Answer> requireMemberRead(const ScriptContext &ctx)
{
    return requireAnyRight(ctx, {Right::PersonC, Right::PersonR, Right::PersonU, Right::PersonD});
}

// The district binding as conditions on the member, its values appended: a bound user's searches
// list only the members whose details his one-member read would show.
QString reachCondition(const ScriptContext &ctx, QVariantList &values)
{
    // A finance account's charge is its finance role, not a district.
    if (!ctx.session || ctx.session->kind != AccountKind::Membership || ctx.session->scharged.isEmpty())
        return {};
    values << ctx.session->scharged;
    if (ctx.session->scharged2.isEmpty())
        return QStringLiteral(" AND p.KYOGU = ?");
    values << ctx.session->scharged2;
    return QStringLiteral(" AND p.KYOGU = ? AND p.GUYUK = ?");
}

const QString kActive = QStringLiteral(" AND p.STATE = '교인'");
const QString kPrefix = QStringLiteral(" LIKE CONCAT(?, '%') ESCAPE '\\\\'");

Answer searchPersonNumber(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRead(ctx))
        return *refusal;
    const auto number = memberNumber(ctx.params.value(QStringLiteral("personcode")));
    if (!number)
        return badValue();
    // The busiest read of all: its statement is kept prepared without the driver's reset before
    // every run, which would cost one more round trip to the database.
    StreamedRows q = streamedQuery(
        ctx.db, memberSelect(MemberList::Full) + QStringLiteral(" WHERE p.churchcode = ? AND p.PER_NUM = ?"),
        {ctx.church(), *number});
    RowDocument doc(memberLayout(MemberList::Full));
    if (q.next()) {
        // One member's details follow the district binding, as the member view's check does; the
        // district comes with the row rather than from a statement of its own.
        if (auto refusal = requireReach(ctx, q.value(1).toString(), q.value(2).toString()))
            return *refusal;
        doc.addCurrentRow(q);
    }
    return doc.answer(ctx.answerCp949);
}

// The finance program's web name search signs in with a finance account, which holds no member
// right; a membership user needs one of them.
Answer searchPersonName(ScriptContext &ctx)
{
    const bool finance = ctx.session && ctx.session->kind == AccountKind::Finance;
    if (!finance) {
        if (auto refusal = requireMemberRead(ctx))
            return *refusal;
    }
    const QString name = ctx.params.value(QStringLiteral("personname"));
    const bool activeOnly = ctx.params.value(QStringLiteral("gbcode")).trimmed() == QLatin1String("1");
    QVariantList values{escapeLike(name)};
    const QString reach = reachCondition(ctx, values);
    return memberAnswer(ctx, MemberList::Short,
                        QStringLiteral("AND p.NAME") + kPrefix + (activeOnly ? kActive : QString()) + reach +
                            QStringLiteral(" ORDER BY p.NAME, p.PER_NUM"),
                        values);
}

// The criteria of the field search, by its gbcode.
struct FieldCriterion {
    int code;
    const char *column;
    bool prefix; // begins with, else equals
};

constexpr FieldCriterion kFieldCriteria[] = {
    {0, "NAME", true},         {1, "ADDRESS", true},      {2, "carnum", true},   {3, "Leader", false},
    {4, "support_part", true}, {5, "HAND_PHONE", true},   {6, "EMAIL", true},    {7, "GUYUK", true},
    {8, "HOME_TEL", true},     {9, "FAMILY_CODE", false}, {10, "JIKBUN", false}, {11, "SINGUB", false},
    {12, "JOB", false},        {13, "PART_CODE", false},  {15, "KYOGU", false},
};

Answer searchPersonField(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRead(ctx))
        return *refusal;
    const QString keyword = ctx.params.value(QStringLiteral("keyword"));
    bool ok = false;
    const int code = ctx.params.value(QStringLiteral("gbcode")).trimmed().toInt(&ok);
    const QString order = QStringLiteral(" ORDER BY p.BIRTHDAY, p.PER_NUM");
    for (const FieldCriterion &c : kFieldCriteria) {
        if (!ok || c.code != code)
            continue;
        const QString column = QStringLiteral("AND p.") + QLatin1String(c.column);
        QVariantList values{c.prefix ? escapeLike(keyword) : keyword};
        const QString reach = reachCondition(ctx, values);
        return memberAnswer(ctx, MemberList::Full,
                            column + (c.prefix ? kPrefix : QStringLiteral(" = ?")) + reach + order, values);
    }
    QVariantList values;
    const QString reach = reachCondition(ctx, values);
    return memberAnswer(ctx, MemberList::Full, reach + order, values);
}

// ---- date search -------------------------------------------------------------------------------

// A free-text date column read as a date when it holds "yyyy-mm-dd" or "mm/dd/yyyy"; anything else
// is NULL and so never matches.
QString textDate(const QString &column)
{
    return QStringLiteral(
               "(CASE WHEN p.%1 REGEXP '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}$' THEN STR_TO_DATE(p.%1, '%Y-%m-%d')"
               " WHEN p.%1 REGEXP '^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}$' THEN STR_TO_DATE(p.%1, '%m/%d/%Y') END)")
        .arg(column);
}

std::optional<QString> rangeDateExpression(int mode)
{
    switch (mode) {
    case 21:
        return QStringLiteral("p.REGISTDAY");
    case 22:
        return textDate(QStringLiteral("youa_day"));
    case 23:
        return textDate(QStringLiteral("Studay"));
    case 24:
        return textDate(QStringLiteral("baptday"));
    case 25:
        return textDate(QStringLiteral("Marday"));
    case 28:
        return QStringLiteral("p.BIRTHDAY");
    default:
        return std::nullopt;
    }
}

Answer searchByDateRange(ScriptContext &ctx, const QString &dateExpression)
{
    const auto from = requestDate(ctx.params.value(QStringLiteral("keyword1")));
    const auto to = requestDate(ctx.params.value(QStringLiteral("keyword2")));
    if (!from || !to)
        return badValue();
    return memberAnswer(ctx, MemberList::ColumnTags,
                        QStringLiteral("AND %1 BETWEEN ? AND ?").arg(dateExpression) + kActive +
                            QStringLiteral(" ORDER BY %1, p.NAME").arg(dateExpression),
                        {*from, *to});
}

// A month and day as one number (mmdd), the form the birthday ranges are compared in.
std::optional<int> monthDay(const ScriptContext &ctx, const char *monthKey, const char *dayKey)
{
    bool monthOk = false;
    bool dayOk = false;
    const int month = ctx.params.value(QLatin1String(monthKey)).trimmed().toInt(&monthOk);
    const int day = ctx.params.value(QLatin1String(dayKey)).trimmed().toInt(&dayOk);
    if (!monthOk || !dayOk || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return month * 100 + day;
}

const QString kSolar = QStringLiteral("COALESCE(p.lunar_sun, '') <> '음'");
const QString kLunar = QStringLiteral("p.lunar_sun = '음'");

// A member's birthday as mmdd. A solar Feb 29 birthday falls on Feb 28 in a year without Feb 29,
// so those members are not left out of every list three years in four.
QString birthdayMonthDay(bool febHas29)
{
    const QString plain = QStringLiteral("(MONTH(p.BIRTHDAY) * 100 + DAY(p.BIRTHDAY))");
    if (febHas29)
        return plain;
    return QStringLiteral("(CASE WHEN MONTH(p.BIRTHDAY) = 2 AND DAY(p.BIRTHDAY) = 29 AND %1 THEN 228 ELSE %2 END)")
        .arg(kSolar, plain);
}

// Whether the Feb that a range of this year's birthdays passes through has a 29th: a range that
// wraps past the year end reaches the Feb of next year.
bool febHas29(int start, int end)
{
    const int year = QDate::currentDate().year();
    const bool febInNextYear = start > end && start > 229;
    return QDate::isLeapYear(febInNextYear ? year + 1 : year);
}

// Solar (mode 16) or lunar (17) birthdays within start…end inclusive, wrapping across the year end
// when the start comes after the end; listed in the order the days come.
Answer searchBirthdayRange(ScriptContext &ctx, bool lunar, int start, int end)
{
    const QString md = birthdayMonthDay(febHas29(start, end));
    const QString inRange =
        start <= end ? QStringLiteral("%1 BETWEEN ? AND ?").arg(md) : QStringLiteral("(%1 >= ? OR %1 <= ?)").arg(md);
    const QString position = QStringLiteral("(CASE WHEN %1 >= ? THEN %1 - ? ELSE %1 + 1300 - ? END)").arg(md);
    return memberAnswer(
        ctx, MemberList::ColumnTags,
        QStringLiteral("AND p.BIRTHDAY IS NOT NULL AND %1 AND %2").arg(lunar ? kLunar : kSolar, inRange) + kActive +
            QStringLiteral(" ORDER BY ") + position + QStringLiteral(", p.NAME"),
        {start, end, start, start, start});
}

// Birthdays on one day: solar (18), lunar (19), or solar on the first day or lunar on the second (20).
Answer searchBirthdayOn(ScriptContext &ctx, int mode, int solarDay, std::optional<int> lunarDay)
{
    const QString md = birthdayMonthDay(QDate::isLeapYear(QDate::currentDate().year()));
    QString condition;
    QVariantList values;
    if (mode == 18 || mode == 20) {
        condition = QStringLiteral("(%1 AND %2 = ?)").arg(kSolar, md);
        values << solarDay;
    }
    if (mode == 19) {
        condition = QStringLiteral("(%1 AND %2 = ?)").arg(kLunar, md);
        values << solarDay;
    }
    if (mode == 20) {
        condition = QStringLiteral("(%1 OR (%2 AND %3 = ?))").arg(condition, kLunar, md);
        values << *lunarDay;
    }
    return memberAnswer(ctx, MemberList::ColumnTags,
                        QStringLiteral("AND p.BIRTHDAY IS NOT NULL AND ") + condition + kActive +
                            QStringLiteral(" ORDER BY p.NAME, p.PER_NUM"),
                        values);
}

Answer searchByBirthday(ScriptContext &ctx, int mode)
{
    const auto first = monthDay(ctx, "keyword1", "keyword2");
    const auto second = monthDay(ctx, "keyword3", "keyword4");
    const bool needsSecond = mode == 16 || mode == 17 || mode == 20;
    if (!first || (needsSecond && !second))
        return badValue();
    if (mode == 16 || mode == 17)
        return searchBirthdayRange(ctx, mode == 17, *first, *second);
    return searchBirthdayOn(ctx, mode, *first, second);
}

Answer searchPersonDate(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRead(ctx))
        return *refusal;
    bool ok = false;
    const int mode = ctx.params.value(QStringLiteral("gbcode")).trimmed().toInt(&ok);
    if (!ok)
        return emptyMemberAnswer(ctx, MemberList::ColumnTags);
    if (mode >= 16 && mode <= 20)
        return searchByBirthday(ctx, mode);
    if (const auto column = rangeDateExpression(mode))
        return searchByDateRange(ctx, *column);
    return emptyMemberAnswer(ctx, MemberList::ColumnTags);
}

// ---- groups, recent members, counts, numbers ---------------------------------------------------

Answer searchPersonGroup(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRead(ctx))
        return *refusal;
    return memberAnswer(ctx, MemberList::Full,
                        QStringLiteral("AND p.PER_NUM IN (SELECT g.per_num FROM GroupMembers g WHERE g.churchcode = ?"
                                       " AND g.groupname = ?)") +
                            kActive + QStringLiteral(" ORDER BY p.PER_NUM"),
                        {ctx.church(), ctx.params.value(QStringLiteral("groupcode"))});
}

Answer searchPersonTopTen(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRead(ctx))
        return *refusal;
    return memberAnswer(ctx, MemberList::Full,
                        kActive + QStringLiteral(" ORDER BY p.REGISTDAY DESC, p.RecID DESC LIMIT 10"), {});
}

Answer countAnswer(const ScriptContext &ctx, const QString &countExpression)
{
    const bool activeOnly = ctx.params.value(QStringLiteral("gbcode")).trimmed() == QLatin1String("1");
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT ") + countExpression + QStringLiteral(" FROM Person p WHERE p.churchcode = ?") +
                     (activeOnly ? kActive : QString()),
                 {ctx.church()});
    RowDocument doc({QStringLiteral("CCNT")}, {QStringLiteral("CCNT")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

Answer searchCountPerson(ScriptContext &ctx)
{
    return countAnswer(ctx, QStringLiteral("COUNT(*)"));
}

// A member without a family code is a household of his own.
Answer searchCountFamily(ScriptContext &ctx)
{
    return countAnswer(ctx,
                       QStringLiteral("COUNT(DISTINCT COALESCE(NULLIF(p.FAMILY_CODE, ''), CONCAT('#', p.PER_NUM)))"));
}

// Every number in use, whatever the member's state: removed members and the finance program's
// organisations keep theirs, and the next free number must not reuse them.
Answer getPernumList(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonC}))
        return *refusal;
    static const RowLayout layout({QStringLiteral("per_num")}, {QStringLiteral("per_num")});
    return streamedRowAnswer(
        ctx, QStringLiteral("SELECT DISTINCT PER_NUM FROM Person WHERE churchcode = ? ORDER BY PER_NUM"),
        {ctx.church()}, layout);
}

} // namespace

void addMemberReadScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("SearchPersonNumber.php"), Access::Session, searchPersonNumber});
    registry.add({QStringLiteral("SearchPersonName.php"), Access::Session, searchPersonName});
    registry.add({QStringLiteral("SearchPersonField.php"), Access::Session, searchPersonField});
    registry.add({QStringLiteral("SearchPersonDate.php"), Access::Session, searchPersonDate});
    registry.add({QStringLiteral("SearchPersonGroup.php"), Access::Session, searchPersonGroup});
    registry.add({QStringLiteral("SearchPersonTopTen.php"), Access::Session, searchPersonTopTen});
    registry.add({QStringLiteral("SearchCountPerson.php"), Access::Session, searchCountPerson});
    registry.add({QStringLiteral("SearchCountFamily.php"), Access::Session, searchCountFamily});
    registry.add({QStringLiteral("getPernumList.php"), Access::Session, getPernumList});
}

} // namespace orvela::service
