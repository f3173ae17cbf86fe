// Checkid.php, checkcrypt.php, signPCFull.php, alimtalk.php: a new church registers itself
// before anybody can sign in, so every script here is public and rate-limited per address.
#include "ChurchAccounts.h"
#include "Database.h"
#include "PasswordHash.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtDebug>
#include <chrono>

namespace orvela::service
{

namespace
{

using namespace std::chrono_literals;

// A refusal the client cannot mistake for "taken" ("OK") or for a store address.
Answer tooManyRequests()
{
    return textAnswer(QStringLiteral("ERROR LIMIT"), 429);
}

Answer availability(bool taken)
{
    return textAnswer(taken ? QStringLiteral("OK") : QStringLiteral("NO"));
}

bool checksAllowed(ScriptContext &ctx)
{
    return ctx.throttle->take(QStringLiteral("check-addr:") + ctx.clientAddress, ctx.settings->checksPerAddressPerHour,
                              1h);
}

// Membership (0) and finance (1) IDs are unique over all churches, as the login looks them up.
// An ID that is not in the one spelling the login accepts can never be used, so it counts as taken.
bool accountTaken(QSqlDatabase db, int category, const QString &userId)
{
    if (userId != accountIdSpelling(userId))
        return true;
    QSqlQuery q = runQuery(db, QStringLiteral("SELECT 1 FROM CodeList WHERE CodeID = ? AND CodeFValue = ? LIMIT 1"),
                           {category, userId});
    return q.next();
}

bool churchCodeTaken(const ScriptContext &ctx, const QString &code)
{
    if (code.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0 ||
        code.compare(ctx.settings->demoChurch, Qt::CaseInsensitive) == 0)
        return true;
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT 1 FROM Church WHERE churchcode = ?"
                                          " UNION ALL SELECT 1 FROM CodeList WHERE churchcode = ? LIMIT 1"),
                           {code, code});
    return q.next();
}

Answer checkId(ScriptContext &ctx)
{
    if (!checksAllowed(ctx))
        return tooManyRequests();
    if (const auto finance = ctx.params.get(QStringLiteral("userfid"));
        finance && !ctx.params.has(QStringLiteral("userid")))
        return availability(!finance->isEmpty() && accountTaken(ctx.db, 1, *finance));
    const QString id = ctx.params.value(QStringLiteral("userid"));
    return availability(!id.isEmpty() && accountTaken(ctx.db, 0, id));
}

Answer checkCrypt(ScriptContext &ctx)
{
    if (!checksAllowed(ctx))
        return tooManyRequests();
    const QString code = ctx.params.value(QStringLiteral("userid"));
    return availability(!code.isEmpty() && churchCodeTaken(ctx, code));
}

// What signPCFull.php receives, checked again on the server: the client's checks can be skipped.
struct SignupRequest {
    QString adminId;
    QString password;
    QString cryptCode;
    QString contactName;
    QString email;
    QString phone;
    QString churchName;
    QString churchTel;
    QString pastor;
    QString category;

    QString churchCode() const { return adminId + QLatin1Char('_') + cryptCode; }
};

SignupRequest signupRequest(const Params &params)
{
    return {params.value(QStringLiteral("userid")),     params.value(QStringLiteral("userpassword")),
            params.value(QStringLiteral("cryptcode")),  params.value(QStringLiteral("name")),
            params.value(QStringLiteral("email")),      params.value(QStringLiteral("phone")),
            params.value(QStringLiteral("churchname")), params.value(QStringLiteral("churchtel")),
            params.value(QStringLiteral("pastor")),     params.value(QStringLiteral("category"))};
}

// The church code becomes a folder of the photo store, so the admin ID is letters and digits only.
// The sign-up form shows the text after the key; readers that only take the code still see
// "ERROR BAD_VALUE".
const QString kAdminIdRule = QStringLiteral("관리자 ID는 영문자와 숫자로만 4~50자까지 만들 수 있습니다. "
                                            "밑줄(_), 마침표(.), 한글과 빈칸은 쓸 수 없습니다.");

// The first request key whose value breaks the rules, with the text to show; nullopt when all pass.
std::optional<Answer> invalidValue(const SignupRequest &r)
{
    static const QRegularExpression adminId(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{4,50}")));
    static const QRegularExpression fourDigits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    const auto blank = [](const QString &text) { return text.trimmed().isEmpty(); };
    const auto refuse = [](const char *key, const QString &text = {}) {
        return errorAnswer(QStringLiteral("BAD_VALUE ") + QLatin1String(key) +
                           (text.isEmpty() ? QString() : QLatin1Char(' ') + text));
    };
    if (!adminId.match(r.adminId).hasMatch())
        return refuse("userid", kAdminIdRule);
    if (!fourDigits.match(r.cryptCode).hasMatch())
        return refuse("cryptcode", QStringLiteral("교회 인증번호는 숫자 4자리입니다."));
    if (r.password.size() < 4)
        return refuse("userpassword", QStringLiteral("비밀번호는 4자 이상이어야 합니다."));
    if (blank(r.contactName))
        return refuse("name");
    if (!r.email.contains(QLatin1Char('@')) || !r.email.contains(QLatin1Char('.')))
        return refuse("email");
    if (blank(r.phone))
        return refuse("phone");
    if (blank(r.churchName))
        return refuse("churchname");
    if (blank(r.pastor))
        return refuse("pastor");
    return std::nullopt;
}

bool signupTaken(const ScriptContext &ctx, const SignupRequest &r)
{
    return churchCodeTaken(ctx, r.churchCode()) || accountTaken(ctx.db, 0, r.adminId) ||
           accountTaken(ctx.db, 1, r.adminId);
}

struct CodeRow {
    int codeId;
    QString parent;
    QString fValue;
    QString sValue;
    int level = 0;
    QString charged;
};

// NOT NULL text columns: an absent value is stored as empty text.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

void insertCodeRow(QSqlDatabase db, const QString &church, const CodeRow &row)
{
    runQuery(db,
             QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel,"
                            " CodeCharged) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {church, row.codeId, text(row.parent), text(row.fValue), text(row.sValue), row.level, text(row.charged)});
}

// A coded list of the settings form: its fixed parent number and the entries a new church starts with.
struct StartingList {
    int codeId;
    const char *parent;
    QStringList entries;
    const char *charged = "";
};

const std::vector<StartingList> &startingLists()
{
    static const std::vector<StartingList> lists = {
        {8, "16696", {"목사", "전도사", "장로", "권사", "안수집사", "집사", "성도"}},
        {9, "16697", {"원입", "학습", "세례", "유아세례", "입교"}},
        {10, "16698", {"장년부", "청년부", "중고등부", "주일학교"}},
        {11, "16699", {"찬양대", "교사", "안내", "주방"}},
        {12, "16700", {"1교구"}},
        {13, "16701", {"회사원", "자영업", "전문직", "학생", "주부", "기타"}},
        {14, "16702", {"십일조", "감사헌금", "주정헌금", "건축헌금", "선교헌금", "구제헌금"}, "0"},
        {19, "16705", {"주일예배", "수요예배", "금요예배", "새벽예배"}},
        {23, "16706", {"1구역"}},
    };
    return lists;
}

void insertAccounts(QSqlDatabase db, const QString &church, const SignupRequest &r)
{
    const QString hash = hashPassword(r.password);
    const QString sql = QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue,"
                                       " CodeLevel, CodeCharged, CodeCharged2, CodeUserName)"
                                       " VALUES (?, ?, '0', ?, ?, ?, ?, '', ?)");
    runQuery(db, sql, {church, 0, r.adminId, hash, 0, QString(QStringLiteral("")), r.contactName});
    runQuery(db, sql, {church, 1, r.adminId, hash, 1, QStringLiteral("재정추가"), r.contactName});
    for (const int right : kRightNumbers)
        insertCodeRow(db, church, {right, QStringLiteral("0"), QStringLiteral(""), r.adminId, 1});
}

void insertChurchItems(QSqlDatabase db, const QString &church, const SignupRequest &r)
{
    const int year = QDate::currentDate().year();
    const QString zero = QStringLiteral("0");
    for (const CodeRow &row : std::initializer_list<CodeRow>{
             {4, zero, {}, r.category},
             {5, zero, {}, r.churchName},
             {6, zero, {}, r.churchTel},
             {2, zero, QStringLiteral("담임목사"), r.pastor},
             {3, zero, {}, {}}, // message account, balance 0
             {28, zero, {}, QString::number(year)},
             {20, zero, {}, QStringLiteral("%1-01 ~ %1-12").arg(year)},
             // Churches sign up from the US: the finance program shows their amounts in dollars.
             {30, zero, {}, QStringLiteral("USD")},
             {-1, QStringLiteral("-1"), QStringLiteral("00.전체성도"), {}},
         })
        insertCodeRow(db, church, row);
    for (const StartingList &list : startingLists())
        for (const QString &entry : list.entries)
            insertCodeRow(db, church,
                          {list.codeId, QLatin1String(list.parent), QStringLiteral(""), entry, 0,
                           QString::fromUtf8(list.charged)});
}

void insertChurch(QSqlDatabase db, const SignupRequest &r)
{
    runQuery(
        db,
        QStringLiteral(
            "INSERT INTO Church (churchcode, admin_id, church_name, contact_name, contact_email,"
            " contact_phone, church_tel, pastor, category, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'active')"),
        {r.churchCode(), r.adminId, r.churchName, r.contactName, r.email, r.phone, r.churchTel, r.pastor, r.category});
}

bool makePhotoFolder(const ScriptContext &ctx, const QString &church)
{
    if (ctx.settings->photoRoot.isEmpty())
        return true; // no photo store on this installation
    return QDir(ctx.settings->photoRoot).mkpath(church);
}

void createChurch(const ScriptContext &ctx, const SignupRequest &r)
{
    const QString church = r.churchCode();
    SqlTransaction transaction(ctx.db);
    insertChurch(ctx.db, r);
    insertAccounts(ctx.db, church, r);
    insertChurchItems(ctx.db, church, r);
    runQuery(
        ctx.db,
        QStringLiteral("INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail) VALUES (?, ?, ?, ?, ?)"),
        {church, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.adminId,
         QStringLiteral("사용신청"), church});
    if (!makePhotoFolder(ctx, church))
        throw DatabaseError(QStringLiteral("cannot create the photo folder of %1").arg(church));
    transaction.commit();
}

Answer signUp(ScriptContext &ctx)
{
    if (!ctx.throttle->take(QStringLiteral("signup-addr:") + ctx.clientAddress, ctx.settings->signupsPerAddressPerDay,
                            24h))
        return tooManyRequests();
    const SignupRequest request = signupRequest(ctx.params);
    if (auto refusal = invalidValue(request))
        return *refusal;
    if (signupTaken(ctx, request))
        return errorAnswer(QStringLiteral("DUP"));
    try {
        createChurch(ctx, request);
    } catch (const DatabaseError &) {
        // A sign-up of the same code or ID that got in first trips a unique key: that is a duplicate.
        if (signupTaken(ctx, request))
            return errorAnswer(QStringLiteral("DUP"));
        throw;
    }
    // Made after the church's rows are committed: making an account ends any open transaction.
    makeChurchDatabaseAccount(ctx.db, request.churchCode());
    return textAnswer(QStringLiteral("OK"));
}

// Acts only for a church signed up from that phone within the last minutes, once per church, so
// the endpoint cannot be used to send messages to arbitrary numbers. The notice goes to the
// operator's log; the answer is "OK" whatever happened, as the client does not read it.
Answer notifySignup(ScriptContext &ctx)
{
    const QString phone = ctx.params.value(QStringLiteral("phone"));
    if (phone.trimmed().isEmpty())
        return textAnswer(QStringLiteral("OK"));
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT churchcode, church_name FROM Church WHERE contact_phone = ?"
                                " AND created_at >= NOW() - INTERVAL 10 MINUTE ORDER BY created_at DESC LIMIT 1"),
                 {phone});
    if (q.next() && ctx.throttle->take(QStringLiteral("signup-notice:") + q.value(0).toString(), 1, 24h))
        qInfo().noquote() << "new church sign-up:" << q.value(0).toString() << q.value(1).toString();
    return textAnswer(QStringLiteral("OK"));
}

} // namespace

void addSignupScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("checkid.php"), Access::Public, checkId});
    registry.add({QStringLiteral("checkcrypt.php"), Access::Public, checkCrypt});
    registry.add({QStringLiteral("signPCFull.php"), Access::Public, signUp});
    registry.add({QStringLiteral("alimtalk.php"), Access::Public, notifySignup});
}

} // namespace orvela::service
