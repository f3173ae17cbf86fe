/*
 * Holds the steps the script handlers share: turning request text into typed values, checking
 * rights and district, and running SQL. A check returns the Answer to send back, or nullopt when
 * the handler may go on. Database failures travel as exceptions instead, and an open
 * SqlTransaction rolls back as they pass.
 */
#include "ScriptHelpers.h"

#include "Database.h"
#include "ValueTooLong.h"
#include "WorkerDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>

namespace orvela::service
{

// Never returns. For a message like "Data too long for column 'etc' at row 1" the exception
// carries the column name etc; without a match that name is empty.
void throwStatementError(const QString &nativeCode, const QString &message)
{
    static const QRegularExpression columnName(QStringLiteral("column '([^']+)'"));
    if (nativeCode == QLatin1String("1406")) // ER_DATA_TOO_LONG
        throw ValueTooLong(message, columnName.match(message).captured(1));
    throw DatabaseError(message);
}

namespace
{
// Qt's MySQL driver resets a prepared statement before each execution; when that fails, the
// statement itself was never sent (the usual way a dead connection is found out).
[[noreturn]] void throwFailedStatement(const QSqlError &error)
{
    if (error.driverText().endsWith(QLatin1String("Unable to reset statement")))
        noteStatementNotSent();
    throwStatementError(error.nativeErrorCode(), error.text());
}
} // namespace

// Values are bound by position, so they must stand in the order of the question marks in the SQL.
QSqlQuery runQuery(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = keptStatement(db, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throwFailedStatement(q.lastError());
    return q;
}

QSqlQuery runQuery(QSqlDatabase db, const QString &sql, std::initializer_list<QVariant> values)
{
    return runQuery(db, sql, QVariantList(values));
}

Answer streamedRowAnswer(const ScriptContext &ctx, const QString &sql, const QVariantList &values,
                         const RowLayout &layout)
{
    RowDocument doc(layout);
    doc.spillBeyond(ctx.acceptsGzip, ctx.answerCp949);
    StreamedRows rows = streamedQuery(ctx.db, sql, values);
    doc.addRows(rows);
    return doc.answer(ctx.answerCp949);
}

// A request without a session is denied just like one whose session lacks the rights.
std::optional<Answer> requireAnyRight(const ScriptContext &ctx, std::initializer_list<Right> rights)
{
    if (ctx.session && ctx.session->holdsAny(rights))
        return std::nullopt;
    return errorAnswer(QStringLiteral("DENIED"));
}

// A lower level number ranks higher here, hence the test with <=.
std::optional<Answer> requireMembershipWriter(const ScriptContext &ctx)
{
    if (ctx.session && ctx.session->kind == AccountKind::Membership && ctx.session->level <= kHighestLevelWithRights)
        return std::nullopt;
    return denied();
}

// For text bound into a LIKE pattern, where binding alone leaves the wildcards active. The
// backslash is escaped too, or it would swallow the character after it: 5%_a becomes 5\%\_a.
QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// nullopt means either an unreadable number or no such member; a caller that must tell them apart
// checks memberNumber first, as insertMemo does.
std::optional<MemberPlace> memberPlace(const ScriptContext &ctx, const QString &number)
{
    const auto n = memberNumber(number);
    if (!n)
        return std::nullopt;
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT KYOGU, GUYUK FROM Person WHERE churchcode = ? AND PER_NUM = ?"),
                 {ctx.church(), *n});
    if (!q.next())
        return std::nullopt;
    return MemberPlace{q.value(0).toString(), q.value(1).toString()};
}

std::optional<Answer> requireReach(const ScriptContext &ctx, const QString &kyogu, const QString &guyuk)
{
    if (ctx.session && ctx.session->reaches(kyogu, guyuk))
        return std::nullopt;
    return denied();
}

// Also used for other 32-bit keys, such as recid. " 42 " gives 42 and 0 is accepted; 4294967296 is
// refused, as the cast would wrap it to 0.
std::optional<quint32> memberNumber(const QString &text)
{
    bool ok = false;
    const qulonglong n = text.trimmed().toULongLong(&ok);
    if (!ok || n > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<quint32>(n);
}

// Empty text is a valid answer, a null date that is stored as NULL; nullopt means the text could
// not be read.
std::optional<QVariant> requestDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    // A time after the first space is cut off, and slashed dates put the month first: "3/7/2024
    // 10:15" is 7 March 2024.
    for (const char *format : {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(
            t.left(t.indexOf(QLatin1Char(' ')) < 0 ? t.size() : t.indexOf(QLatin1Char(' '))), QLatin1String(format));
        if (d.isValid())
            return QVariant(d);
    }
    return std::nullopt;
}

std::optional<QVariant> requestDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd H:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return QVariant(dt);
    }
    // A date without a time becomes midnight of that day. Empty text was handled above, so the
    // date here is never null.
    const auto day = requestDate(t);
    if (!day)
        return std::nullopt;
    return QVariant(QDateTime(day->toDate(), QTime(0, 0)));
}

// Test the result for an Answer before taking the number out. Unlike requireMemberReach, this
// refuses a member who does not exist.
std::variant<quint32, Answer> reachableMember(const ScriptContext &ctx, const QString &key)
{
    const auto number = memberNumber(ctx.params.value(key));
    if (!number)
        return badValue();
    const auto place = memberPlace(ctx, QString::number(*number));
    if (!place)
        return notFound();
    if (auto refusal = requireReach(ctx, place->kyogu, place->guyuk))
        return *refusal;
    return *number;
}

// Without a member row there is no district to check, so the call passes; the records of deleted
// members stay within reach.
std::optional<Answer> requireMemberReach(const ScriptContext &ctx, const QString &memberNumber)
{
    const auto place = memberPlace(ctx, memberNumber);
    if (!place)
        return std::nullopt;
    return requireReach(ctx, place->kyogu, place->guyuk);
}

std::optional<QVariant> insertUnlessDuplicate(QSqlDatabase db, const QString &sql,
                                              std::initializer_list<QVariant> values)
{
    return insertUnlessDuplicate(db, sql, QVariantList(values));
}

// Does not go through runQuery, which would throw before the error code could be examined. Only a
// duplicate key gives nullopt; other failures throw as usual.
std::optional<QVariant> insertUnlessDuplicate(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = keptStatement(db, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (q.exec())
        return q.lastInsertId();
    if (q.lastError().nativeErrorCode() == QLatin1String("1062")) // ER_DUP_ENTRY
        return std::nullopt;
    throwFailedStatement(q.lastError());
}

SqlTransaction::SqlTransaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw DatabaseError(m_db.lastError().text());
    m_open = true;
    noteTransactionBegun();
}

// Covers each way out without a commit, early returns included: the DUP answer of personDelInsert
// ends its transaction here.
SqlTransaction::~SqlTransaction()
{
    if (m_open) {
        m_db.rollback();
        noteTransactionEnded();
    }
}

void SqlTransaction::commit()
{
    // From here on the writes may be stored even if no answer comes back.
    noteCommitSent();
    const bool committed = m_db.commit();
    // Cleared before the throw below, so that the destructor neither rolls back nor notes the end
    // a second time after a failed commit.
    m_open = false;
    noteTransactionEnded();
    if (!committed)
        throw DatabaseError(m_db.lastError().text());
}

// Form prompts left unselected become empty text. The comparison ignores surrounding blanks, but
// other values come back untrimmed.
QString withoutPlaceholder(const QString &value)
{
    static const QStringList prompts = {
        QStringLiteral("선택"),         QStringLiteral("직분선택"),     QStringLiteral("신급선택"),
        QStringLiteral("교구선택"),     QStringLiteral("구역선택"),     QStringLiteral("소속부서선택"),
        QStringLiteral("봉사부서선택"), QStringLiteral("신급구분선택"), QStringLiteral("등록상태 선택"),
        QStringLiteral("성별"),         QStringLiteral("가족관계")};
    return prompts.contains(value.trimmed()) ? QString(QStringLiteral("")) : value;
}

// Folds look-alike forms, so fullwidth ＡＢ１ becomes AB1, then drops invisible format characters
// such as the zero-width space. Case is kept.
QString accountIdSpelling(const QString &id)
{
    const QString folded = id.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded)
        if (c.category() != QChar::Other_Format)
            out += c;
    return out;
}

// Only the stored id is folded; the typed one is compared as it stands, apart from case.
bool isAcceptedSpelling(const QString &typed, const QString &stored)
{
    return typed.compare(accountIdSpelling(stored), Qt::CaseInsensitive) == 0;
}

// The configured demo church is recognised without a query; any other church is looked up by its
// status.
bool isDemoChurch(const ScriptContext &ctx)
{
    const QString church = ctx.church();
    if (ctx.settings && church.compare(ctx.settings->demoChurch, Qt::CaseInsensitive) == 0)
        return true;
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT 1 FROM Church WHERE churchcode = ? AND status = 'demo'"), {church});
    return q.next();
}

} // namespace orvela::service
