// Member history records: church offices, departments, service departments, anniversaries and
// training. Pledges (section 10) share the table but belong to the finance program; no script here
// reads or changes them.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

// These numbers are stored in RecSection and sent by clients as recsection, so they cannot be
// renumbered. checkSection and deleteAllRecords treat Office to Training as one unbroken range; a
// new section has to fit that range, and the "BETWEEN 0 AND 4" in addHistoryScripts has to follow
// it.
enum Section { Office = 0, Department = 1, ServiceDepartment = 2, Anniversary = 3, Training = 4 };
// Kept out of the enum because it lies outside the 0-4 range; the statements that find a row by
// RecNo bind it to exclude pledge rows.
constexpr int kPledgeSection = 10;

// Tags and the columns of kHistoryColumns are matched by position, eight of each. Adding or moving
// one means doing the same in the other, or values appear under the wrong tag.
const QStringList kHistoryTags = {QStringLiteral("RecNo"),      QStringLiteral("PersonNo"),
                                  QStringLiteral("RecSection"), QStringLiteral("Term"),
                                  QStringLiteral("TermRecord"), QStringLiteral("Ext"),
                                  QStringLiteral("JikbunDay"),  QStringLiteral("JikbunChurch")};

// DATE() cuts the time of day from JikbunDay. The text stops before WHERE so that historyRows can
// add its conditions.
const QString kHistoryColumns = QStringLiteral(
    "SELECT RecNo, PersonNo, RecSection, Term, TermRecord, Ext, DATE(JikbunDay), JikbunChurch FROM PersonRecord");

// A section number of a request: 0-4 pass; the pledge section is refused outright, anything else is
// no section.
std::optional<Answer> checkSection(const QString &text, int *section)
{
    // Text that is no number, including an empty value, leaves ok false and ends as a bad value. "
    // 2 " passes as 2, "7" is a bad value and "10" is denied.
    bool ok = false;
    *section = text.trimmed().toInt(&ok);
    // This test has to come before the range test: 10 is greater than Training and would otherwise
    // be answered as a bad value instead of a denial.
    if (ok && *section == kPledgeSection)
        return denied();
    if (!ok || *section < Office || *section > Training)
        return badValue();
    // An empty result means the section passed. *section is written on refusals too, so callers
    // use it only after this result.
    return std::nullopt;
}

// Shared by the reads that return full history rows. `where` and `order` are joined into the SQL
// as plain text, so they must come from constants in the code and never from a request; the church
// and member are bound. The scripts name the member parameter differently, hence `memberKey`.
Answer historyRows(ScriptContext &ctx, const QString &memberKey, const QString &where, const QString &order)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonC, Right::PersonR, Right::PersonU, Right::PersonD}))
        return *refusal;
    const auto member = memberNumber(ctx.params.value(memberKey));
    if (!member)
        return badValue();
    // The right says what the user may do, this check which members he may do it to; both must
    // pass before any row is read.
    if (auto refusal = requireMemberReach(ctx, QString::number(*member)))
        return *refusal;
    QSqlQuery q = runQuery(ctx.db,
                           kHistoryColumns + QStringLiteral(" WHERE churchcode = ? AND PersonNo = ? AND ") + where +
                               QStringLiteral(" ORDER BY ") + order,
                           {ctx.church(), *member});
    RowDocument doc(kHistoryTags);
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

// The section goes into the condition as an enum number, for example "RecSection = 2", so no
// request text reaches the SQL.
Answer sectionRows(ScriptContext &ctx, Section section, const QString &order)
{
    return historyRows(ctx, QStringLiteral("personcode"), QStringLiteral("RecSection = %1").arg(int(section)), order);
}

Answer searchService(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonC, Right::PersonR, Right::PersonU, Right::PersonD}))
        return *refusal;
    const auto member = memberNumber(ctx.params.value(QStringLiteral("code")));
    if (!member)
        return badValue();
    if (auto refusal = requireMemberReach(ctx, QString::number(*member)))
        return *refusal;
    // Reads the same rows as SearchSupport.php but returns just the start of the term and the
    // department. SUBSTRING_INDEX keeps what stands before the first "~": "2020-01-01 ~
    // 2021-12-31" gives "2020-01-01", and a term without "~" comes back whole.
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT TRIM(SUBSTRING_INDEX(Term, '~', 1)), TermRecord FROM PersonRecord"
                                " WHERE churchcode = ? AND PersonNo = ? AND RecSection = ? ORDER BY Term, RecNo"),
                 {ctx.church(), *member, int(ServiceDepartment)});
    RowDocument doc({QStringLiteral("StartDay"), QStringLiteral("support_part")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

// The values of an entry as the forms send them; the date is the time of writing or the
// installation date.
struct Entry {
    QString termRecord, jikbunChurch, term, ext;
    QVariant jikbunDay;
};

// The date is parsed before anything is stored, so a refusal leaves *entry untouched. The four
// texts are taken as sent, without a check.
std::optional<Answer> readEntry(const ScriptContext &ctx, Entry *entry)
{
    const auto day = requestDateTime(ctx.params.value(QStringLiteral("jikbunday")));
    if (!day)
        return badValue();
    entry->termRecord = ctx.params.value(QStringLiteral("termrecord"));
    entry->jikbunChurch = ctx.params.value(QStringLiteral("jikbunchurch"));
    entry->term = ctx.params.value(QStringLiteral("term"));
    entry->ext = ctx.params.value(QStringLiteral("ext"));
    entry->jikbunDay = *day;
    return std::nullopt;
}

// PersonC alone is enough to add a record, while changing or deleting a single one takes PersonU.
Answer insertRecord(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU, Right::PersonC}))
        return *refusal;
    int section = 0;
    if (auto refusal = checkSection(ctx.params.value(QStringLiteral("recsection")), &section))
        return *refusal;
    const QString number = ctx.params.value(QStringLiteral("personno"));
    if (!memberNumber(number))
        return badValue();
    // One look-up serves two checks: an unknown member is answered as not found, so no record is
    // written for him, and the district found here is what the reach check needs.
    const auto place = memberPlace(ctx, number);
    if (!place)
        return notFound();
    if (auto refusal = requireReach(ctx, place->kyogu, place->guyuk))
        return *refusal;
    Entry entry;
    if (auto refusal = readEntry(ctx, &entry))
        return *refusal;
    // New members and the batch form send the service-department list's prompt when nothing was
    // chosen; that is no department to remember.
    if (!entry.termRecord.trimmed().isEmpty() && withoutPlaceholder(entry.termRecord).isEmpty())
        return textAnswer(QStringLiteral("OK 0"));

    // A blank termrecord does get stored, because the test above stops only text that has
    // something in it and nothing left once the prompt is removed.
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext,"
                                " JikbunDay, JikbunChurch) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {ctx.church(), *memberNumber(number), section, entry.term, entry.termRecord, entry.ext,
                  entry.jikbunDay, entry.jikbunChurch});
    // The client gets the number of the new row, which it needs as recno to update or delete it
    // later. The "OK 0" above therefore means that no row was written.
    return textAnswer(QStringLiteral("OK ") + q.lastInsertId().toString());
}

// The member a stored entry belongs to; nullopt when the church has no such entry outside the
// pledges.
std::optional<quint32> recordOwner(const ScriptContext &ctx, quint32 recNo)
{
    // An entry of another church and a pledge both look like a missing one here, so callers give
    // the same not-found answer for all three.
    QSqlQuery q = runQuery(
        ctx.db,
        QStringLiteral("SELECT PersonNo FROM PersonRecord WHERE RecNo = ? AND churchcode = ? AND RecSection <> ?"),
        {recNo, ctx.church(), kPledgeSection});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toUInt();
}

// recsection is the section the entry will have afterwards, so an entry can move between sections
// 0-4. It cannot become a pledge, which checkSection refuses, nor can a pledge be changed, since
// recordOwner does not find it.
Answer updateRecord(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    int section = 0;
    if (auto refusal = checkSection(ctx.params.value(QStringLiteral("recsection")), &section))
        return *refusal;
    const auto recNo = memberNumber(ctx.params.value(QStringLiteral("recno")));
    const auto member = memberNumber(ctx.params.value(QStringLiteral("personno")));
    if (!recNo || !member)
        return badValue();
    const auto owner = recordOwner(ctx, *recNo);
    if (!owner)
        return notFound();
    if (*owner != *member) // entries are not moved between members
        return badValue();
    // Reach is checked against the owner read from the stored row, not just against the number the
    // request claims.
    if (auto refusal = requireMemberReach(ctx, QString::number(*owner)))
        return *refusal;
    Entry entry;
    if (auto refusal = readEntry(ctx, &entry))
        return *refusal;

    // All six values are overwritten, so the form must send the whole entry and not just what
    // changed. The church and pledge conditions are repeated so that this statement keeps the
    // limits by itself, whatever happened since the look-up.
    runQuery(
        ctx.db,
        QStringLiteral("UPDATE PersonRecord SET RecSection = ?, TermRecord = ?, JikbunChurch = ?, Term = ?, Ext = ?,"
                       " JikbunDay = ? WHERE RecNo = ? AND churchcode = ? AND RecSection <> ?"),
        {section, entry.termRecord, entry.jikbunChurch, entry.term, entry.ext, entry.jikbunDay, *recNo, ctx.church(),
         kPledgeSection});
    // A fixed answer, not a row count: MySQL may report 0 affected rows when an entry is saved
    // with unchanged values.
    return textAnswer(QStringLiteral("OK 1"));
}

Answer deleteRecord(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    const auto recNo = memberNumber(ctx.params.value(QStringLiteral("recno")));
    if (!recNo)
        return badValue();
    // The request carries no member number, so the owner has to be read from the row before reach
    // can be checked.
    const auto owner = recordOwner(ctx, *recNo);
    if (!owner)
        return notFound();
    if (auto refusal = requireMemberReach(ctx, QString::number(*owner)))
        return *refusal;
    QSqlQuery q = runQuery(
        ctx.db, QStringLiteral("DELETE FROM PersonRecord WHERE RecNo = ? AND churchcode = ? AND RecSection <> ?"),
        {*recNo, ctx.church(), kPledgeSection});
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

// Removes every row of the member whose text equals `department`, so an entry stored twice counts
// as 2. It checks neither rights nor reach; the caller must have done both.
int deleteServiceDepartment(const ScriptContext &ctx, quint32 member, const QString &department)
{
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("DELETE FROM PersonRecord WHERE churchcode = ? AND PersonNo = ? AND RecSection = ?"
                                " AND TermRecord = ?"),
                 {ctx.church(), member, int(ServiceDepartment), department});
    return q.numRowsAffected();
}

// The member list sends the member's whole service-department text, which may be a ";"-joined
// list of departments rather than the one entry to remove.
Answer deleteServiceDepartmentEntry(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    const QString sectionText = ctx.params.value(QStringLiteral("recsection"));
    // A request without recsection means the service departments. If one is sent it must be 2: "3"
    // is a bad value and "10" is denied.
    int section = ServiceDepartment;
    if (!sectionText.trimmed().isEmpty()) {
        if (auto refusal = checkSection(sectionText, &section))
            return *refusal;
        if (section != ServiceDepartment)
            return badValue();
    }
    const QString number = ctx.params.value(QStringLiteral("pernum"));
    const auto member = memberNumber(number);
    const QString department = ctx.params.value(QStringLiteral("termrecord"));
    if (!member || department.isEmpty())
        return badValue();
    if (auto refusal = requireMemberReach(ctx, number))
        return *refusal;

    // The whole text is tried first, so an entry that itself contains ";" is removed as one row.
    // Only when that finds nothing is the text split: "A; B" with separate rows A and B removes 0,
    // then 1 and 1, and answers "OK 2". Parts are trimmed because " B" would not match B.
    int removed = deleteServiceDepartment(ctx, *member, department);
    if (removed == 0 && department.contains(QLatin1Char(';'))) {
        for (const QString &part : department.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            removed += deleteServiceDepartment(ctx, *member, part.trimmed());
    }
    return textAnswer(QStringLiteral("OK %1").arg(removed));
}

// Runs after the member row itself was deleted, so the member is usually gone by now.
Answer deleteAllRecords(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonD}))
        return *refusal;
    const QString number = ctx.params.value(QStringLiteral("personcode"));
    const auto member = memberNumber(number);
    if (!member)
        return badValue();
    if (auto refusal = requireMemberReach(ctx, number))
        return *refusal;
    // The range 0-4 leaves the member's pledges in place. Having no records is not an error and
    // answers "OK 0".
    QSqlQuery q = runQuery(
        ctx.db,
        QStringLiteral("DELETE FROM PersonRecord WHERE churchcode = ? AND PersonNo = ? AND RecSection BETWEEN ? AND ?"),
        {ctx.church(), *member, int(Office), int(Training)});
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

void addSectionRead(ScriptRegistry &registry, const QString &name, Section section, const QString &order)
{
    // The handler runs long after this function has returned, so section and order are captured by
    // value; a reference would dangle.
    registry.add(
        {name, Access::Session, [section, order](ScriptContext &ctx) { return sectionRows(ctx, section, order); }});
}

} // namespace

void addHistoryScripts(ScriptRegistry &registry)
{
    // RecNo breaks ties, so entries with the same term keep a fixed order between requests.
    const QString byTerm = QStringLiteral("Term, RecNo");
    // Session access covers the sign-in alone; each handler checks rights and reach itself, and a
    // new one must do so too.
    registry.add({QStringLiteral("SearchPersonRecord.php"), Access::Session, [](ScriptContext &ctx) {
                      return historyRows(ctx, QStringLiteral("code"), QStringLiteral("RecSection BETWEEN 0 AND 4"),
                                         QStringLiteral("RecNo DESC"));
                  }});
    // Offices are listed by their date, the other sections by term.
    addSectionRead(registry, QStringLiteral("SearchJikbunInfo.php"), Office, QStringLiteral("JikbunDay, RecNo"));
    addSectionRead(registry, QStringLiteral("SearchPart.php"), Department, byTerm);
    addSectionRead(registry, QStringLiteral("SearchSupport.php"), ServiceDepartment, byTerm);
    addSectionRead(registry, QStringLiteral("SearchSpDate.php"), Anniversary, byTerm);
    addSectionRead(registry, QStringLiteral("SearchEdu.php"), Training, byTerm);
    registry.add({QStringLiteral("SearchService.php"), Access::Session, &searchService});
    registry.add({QStringLiteral("PersonRecordInsert.php"), Access::Session, &insertRecord});
    registry.add({QStringLiteral("PersonRecordUpdate.php"), Access::Session, &updateRecord});
    registry.add({QStringLiteral("PersonRecordDelete.php"), Access::Session, &deleteRecord});
    registry.add({QStringLiteral("PersonRecordDelete2.php"), Access::Session, &deleteServiceDepartmentEntry});
    registry.add({QStringLiteral("PersonRecordDeleteAll.php"), Access::Session, &deleteAllRecords});
}

} // namespace orvela::service
