// The member inserts, updates and deletes.
#include "ParishGroups.h"
#include "PhotoStore.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"
#include "TextEncodings.h"

#include <QRegularExpression>
#include <QUrl>
#include <cstdio>
#include <variant>

namespace orvela::service
{

namespace
{

// ---- request values ----------------------------------------------------------------------------

enum class ValueKind {
    Text,     // stored as received
    ListText, // a list's prompt text is stored as empty text
    Date,     // DATE column; empty is NULL
    Number,   // integer; anything else is 0
    Flag,     // "1" is 1, anything else 0
};

struct MemberField {
    const char *key;
    const char *column;
    ValueKind kind;
};

// Request key → Person column of the insert and the full update. The member number is the row key
// and is handled apart; the photo address has its own validation.
constexpr MemberField kMemberFields[] = {
    {"per_code", "per_code", ValueKind::Text},
    {"per_nummng", "per_nummng", ValueKind::Number},
    {"name", "NAME", ValueKind::Text},
    {"name2", "NAME2", ValueKind::Text},
    {"family_code", "FAMILY_CODE", ValueKind::Text},
    {"sex", "SEX", ValueKind::ListText},
    {"birthday", "BIRTHDAY", ValueKind::Date},
    {"registDay", "REGISTDAY", ValueKind::Date},
    {"lunar_sun", "lunar_sun", ValueKind::Text},
    {"wedding", "wedding", ValueKind::Text},
    {"office_tel", "OFFICE_TEL", ValueKind::Text},
    {"home_tel", "HOME_TEL", ValueKind::Text},
    {"post_num", "post_num", ValueKind::Text},
    {"hand_phone", "HAND_PHONE", ValueKind::Text},
    {"singub", "SINGUB", ValueKind::ListText},
    {"jikbun", "JIKBUN", ValueKind::ListText},
    {"address", "ADDRESS", ValueKind::Text},
    {"church", "church", ValueKind::Text},
    {"leader", "Leader", ValueKind::Text},
    {"leader_tel", "leader_tel", ValueKind::Text},
    {"kyogu", "KYOGU", ValueKind::ListText},
    {"guyuk", "GUYUK", ValueKind::ListText},
    {"state", "STATE", ValueKind::ListText},
    {"email", "EMAIL", ValueKind::Text},
    {"appointday", "appointday", ValueKind::Text},
    {"youa_day", "youa_day", ValueKind::Text},
    {"youa_man", "youa_man", ValueKind::Text},
    {"part_code", "PART_CODE", ValueKind::ListText},
    {"support_part", "support_part", ValueKind::ListText},
    {"school", "school", ValueKind::Text},
    {"lastschool", "lastschool", ValueKind::Text},
    {"major", "major", ValueKind::Text},
    {"prechurch", "prechurch", ValueKind::Text},
    {"job", "JOB", ValueKind::ListText},
    {"office_name", "OFFICE_NAME", ValueKind::Text},
    {"carnum", "carnum", ValueKind::Text},
    {"relation", "relation", ValueKind::ListText},
    {"etc", "etc", ValueKind::Text},
    {"iskyoguleader", "IsKyoguLeader", ValueKind::Flag},
    {"isguyukleader", "IsGuyukLeader", ValueKind::Flag},
};

// A NULL QString would bind as NULL, which the NOT NULL text columns refuse.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The value to store for a field; nullopt when the text is no date.
std::optional<QVariant> storedValue(ValueKind kind, const QString &value)
{
    switch (kind) {
    case ValueKind::Text:
        return QVariant(text(value));
    case ValueKind::ListText:
        return QVariant(text(withoutPlaceholder(value)));
    case ValueKind::Date:
        return requestDate(value);
    case ValueKind::Number: {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        return QVariant(ok ? n : 0);
    }
    case ValueKind::Flag:
        return QVariant(value.trimmed() == QLatin1String("1") ? 1 : 0);
    }
    return std::nullopt;
}

// The member's district and area as a request names them, prompts read as empty.
QString listValue(const ScriptContext &ctx, const char *key)
{
    return text(withoutPlaceholder(ctx.params.value(QLatin1String(key))));
}

std::optional<Answer> requireMemberRight(const ScriptContext &ctx, Right right)
{
    return requireAnyRight(ctx, {right});
}

// ---- photo address -----------------------------------------------------------------------------

// The photo address a member row may hold, in its one stored form: the service's own address of
// this member's photo in this church's folder, or of the placeholder. Clients fetch whatever this
// column holds (with the session token), so nothing else is accepted: no other host, church or
// member. An empty text stays empty (no photo). nullopt: refused.
std::optional<QString> canonicalPhotoAddress(const ScriptContext &ctx, const QString &address, quint32 member)
{
    const QString given = address.trimmed();
    if (given.isEmpty())
        return QStringLiteral("");
    const QString base = ctx.settings ? ctx.settings->publicBase : QString();
    const QUrl baseUrl(base);
    QString relative;
    if (given.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        given.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const QUrl url(given, QUrl::StrictMode);
        const QString prefix = baseUrl.path();
        if (!url.isValid() || base.isEmpty() || url.host().compare(baseUrl.host(), Qt::CaseInsensitive) != 0 ||
            url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty() || !url.path().startsWith(prefix))
            return std::nullopt;
        relative = url.path().mid(prefix.size());
    } else {
        relative = given;
    }
    if (relative.compare(QLatin1String("noimage.jpg"), Qt::CaseInsensitive) == 0 ||
        relative.compare(QLatin1String("person/noimage.jpg"), Qt::CaseInsensitive) == 0)
        return base + QStringLiteral("person/noimage.jpg");
    const QString church = QRegularExpression::escape(ctx.church());
    const QRegularExpression photo(
        QStringLiteral("^person/%1/%1_face([0-9]{1,9})(\\.(?i:jpg|jpeg|png|gif|bmp))?$").arg(church));
    const auto m = photo.match(relative);
    if (!m.hasMatch() || m.captured(1).toULongLong() != member)
        return std::nullopt;
    return base + QStringLiteral("person/") + ctx.church() + QLatin1Char('/') + ctx.church() + QStringLiteral("_face") +
           QString::number(member) + m.captured(2);
}

// ---- insert and full update --------------------------------------------------------------------

// The lon/lat of the ZIP code, so a new member shows on the map; empty when the code is unknown.
std::pair<QString, QString> zipCoordinates(const ScriptContext &ctx, const QString &zip)
{
    if (zip.trimmed().isEmpty())
        return {QStringLiteral(""), QStringLiteral("")};
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT lon, lat FROM zipcode WHERE zipcode = ? LIMIT 1"), {zip.trimmed()});
    if (!q.next())
        return {QStringLiteral(""), QStringLiteral("")};
    return {text(q.value(0).toString()), text(q.value(1).toString())};
}

// Keys the insert does not take: the entry forms never send them and a new member starts without
// a note and without a leader's flag.
bool insertTakes(const MemberField &f)
{
    static const QStringList notOnInsert = {"per_code", "per_nummng", "etc", "iskyoguleader", "isguyukleader"};
    return !notOnInsert.contains(QLatin1String(f.key));
}

Answer personInfoInsert(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRight(ctx, Right::PersonC))
        return *refusal;
    const auto number = memberNumber(ctx.params.value(QStringLiteral("per_num")));
    if (!number)
        return badValue();
    if (auto refusal = requireReach(ctx, listValue(ctx, "kyogu"), listValue(ctx, "guyuk")))
        return *refusal;
    const auto photo = canonicalPhotoAddress(ctx, ctx.params.value(QStringLiteral("faceimagePath")), *number);
    if (!photo)
        return badValue();

    QStringList columns = {QStringLiteral("churchcode"), QStringLiteral("PER_NUM"), QStringLiteral("faceimagepath")};
    QVariantList values = {ctx.church(), *number, *photo};
    for (const MemberField &f : kMemberFields) {
        if (!insertTakes(f))
            continue;
        const auto value = storedValue(f.kind, ctx.params.value(QLatin1String(f.key)));
        if (!value)
            return badValue();
        columns << QLatin1String(f.column);
        values << *value;
    }
    const auto [lon, lat] = zipCoordinates(ctx, ctx.params.value(QStringLiteral("post_num")));
    columns << QStringLiteral("etc") << QStringLiteral("lon") << QStringLiteral("lat");
    values << QStringLiteral("") << lon << lat;

    const QString sql = QStringLiteral("INSERT INTO Person (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    SqlTransaction transaction(ctx.db);
    if (!insertUnlessDuplicate(ctx.db, sql, values))
        return errorAnswer(QStringLiteral("DUP"));
    if (const auto registered = parishStanding(ctx, *number))
        keepParishGroups(ctx, *number, {}, *registered);
    transaction.commit();
    return textAnswer(QStringLiteral("OK ") + QString::number(*number));
}

// Changes every column the request names; the member number is the key and never changes, and a
// member who does not exist is never created.
Answer personInfoUpdate(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRight(ctx, Right::PersonU))
        return *refusal;
    const auto number = memberNumber(ctx.params.value(QStringLiteral("per_num")));
    if (!number)
        return badValue();
    const auto stored = memberPlace(ctx, QString::number(*number));
    if (!stored)
        return notFound();
    if (auto refusal = requireReach(ctx, stored->kyogu, stored->guyuk))
        return *refusal;
    const QString newKyogu = ctx.params.has(QStringLiteral("kyogu")) ? listValue(ctx, "kyogu") : stored->kyogu;
    const QString newGuyuk = ctx.params.has(QStringLiteral("guyuk")) ? listValue(ctx, "guyuk") : stored->guyuk;
    if (auto refusal = requireReach(ctx, newKyogu, newGuyuk))
        return *refusal;

    QStringList assignments;
    QVariantList values;
    for (const MemberField &f : kMemberFields) {
        const auto given = ctx.params.get(QLatin1String(f.key));
        if (!given)
            continue;
        const auto value = storedValue(f.kind, *given);
        if (!value)
            return badValue();
        assignments << QLatin1String(f.column) + QStringLiteral(" = ?");
        values << *value;
    }
    if (!assignments.isEmpty()) {
        values << ctx.church() << *number;
        SqlTransaction transaction(ctx.db);
        const auto before = parishStanding(ctx, *number);
        runQuery(ctx.db,
                 QStringLiteral("UPDATE Person SET ") + assignments.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE churchcode = ? AND PER_NUM = ?"),
                 values);
        if (const auto after = parishStanding(ctx, *number); before && after)
            keepParishGroups(ctx, *number, *before, *after);
        transaction.commit();
    }
    return textAnswer(QStringLiteral("OK 1"));
}

// ---- family, photo, delete ---------------------------------------------------------------------

// Applies the head's phone, address, district and area to every member of the family. The
// address comes raw from this form, unlike the member saves, and is stored in URL form like theirs.
Answer personFamilyUpdate(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRight(ctx, Right::PersonU))
        return *refusal;
    const QString family = ctx.params.value(QStringLiteral("family_code"));
    if (family.trimmed().isEmpty())
        return badValue(); // would reach every member without a family code
    const QString kyogu = listValue(ctx, "kyogu");
    const QString guyuk = listValue(ctx, "guyuk");
    if (auto refusal = requireReach(ctx, kyogu, guyuk))
        return *refusal;

    SqlTransaction transaction(ctx.db);
    QSqlQuery members =
        runQuery(ctx.db,
                 QStringLiteral("SELECT KYOGU, GUYUK, PER_NUM, STATE FROM Person WHERE churchcode = ? AND"
                                " FAMILY_CODE = ? FOR UPDATE"),
                 {ctx.church(), family});
    QList<std::pair<quint32, ParishStanding>> before;
    while (members.next()) {
        if (auto refusal = requireReach(ctx, members.value(0).toString(), members.value(1).toString()))
            return *refusal;
        before.append({members.value(2).toUInt(),
                       {members.value(0).toString(), members.value(1).toString(),
                        members.value(3).toString() == QStringLiteral("교인")}});
    }
    QSqlQuery update = runQuery(
        ctx.db,
        QStringLiteral("UPDATE Person SET HOME_TEL = ?, post_num = ?, ADDRESS = ?, KYOGU = ?, GUYUK = ?"
                       " WHERE churchcode = ? AND FAMILY_CODE = ?"),
        {text(ctx.params.value(QStringLiteral("home_tel"))), text(ctx.params.value(QStringLiteral("post_num"))),
         toUrlForm(ctx.params.value(QStringLiteral("address")).trimmed()), kyogu, guyuk, ctx.church(), family});
    for (const auto &[member, standing] : before)
        keepParishGroups(ctx, member, standing, {kyogu, guyuk, standing.active});
    transaction.commit();
    return textAnswer(QStringLiteral("OK ") + QString::number(update.numRowsAffected()));
}

// The rights and district checks shared by the writes that name one member: the member must exist
// and be within the user's district.
std::variant<quint32, Answer> reachableMember(const ScriptContext &ctx, Right right, const QString &key)
{
    if (auto refusal = requireMemberRight(ctx, right))
        return *refusal;
    return reachableMember(ctx, key);
}

Answer personFaceUpdate(ScriptContext &ctx)
{
    const auto member = reachableMember(ctx, Right::PersonU, QStringLiteral("personcode"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const quint32 number = std::get<quint32>(member);
    const auto photo = canonicalPhotoAddress(ctx, ctx.params.value(QStringLiteral("imagepath")), number);
    if (!photo)
        return badValue();
    runQuery(ctx.db, QStringLiteral("UPDATE Person SET faceimagepath = ? WHERE churchcode = ? AND PER_NUM = ?"),
             {*photo, ctx.church(), number});
    return textAnswer(QStringLiteral("OK 1"));
}

// Deletes the member for good, as one operation: his row, his history (sections 0 to 4), notes,
// group memberships, removal and registration rows, attendance and his photo. The rows go as one
// transaction; the photo is removed only once they are committed, so a failure or a crash in
// between never leaves a member without his photo. A photo that cannot be removed then is
// reported as such ("ERROR PHOTO"): the member is gone, his photo is not. The finance program's records (contributions,
// pledges in section 10) are money records and stay; the family's visits belong to the family.
Answer personInfoDelete(ScriptContext &ctx)
{
    const auto member = reachableMember(ctx, Right::PersonD, QStringLiteral("personcode"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const quint32 number = std::get<quint32>(member);
    SqlTransaction transaction(ctx.db);
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("DELETE FROM Person WHERE churchcode = ? AND PER_NUM = ?"),
                           {ctx.church(), number});
    runQuery(ctx.db,
             QStringLiteral("DELETE FROM PersonRecord WHERE churchcode = ? AND PersonNo = ? AND RecSection BETWEEN 0 "
                            "AND 4"),
             {ctx.church(), number});
    for (const char *table : {"GroupMembers", "PersonMemo", "PersonDel"})
        runQuery(ctx.db,
                 QStringLiteral("DELETE FROM %1 WHERE churchcode = ? AND per_num = ?").arg(QLatin1String(table)),
                 {ctx.church(), number});
    runQuery(ctx.db, QStringLiteral("DELETE FROM attendance WHERE churchcode = ? AND Per_num = ?"),
             {ctx.church(), number});
    transaction.commit();
    const PhotoStore photos(ctx.settings->photoRoot);
    for (const PhotoName &name : photoNamesOf(ctx.church(), number)) {
        if (!photos.remove(name)) {
            std::fprintf(stderr, "PersonInfoDelete.php: member %u deleted, but not his photo %s\n", number,
                         qPrintable(name.fileName));
            return textAnswer(QStringLiteral("ERROR PHOTO"), 500);
        }
    }
    return textAnswer(QStringLiteral("OK ") + QString::number(q.numRowsAffected()));
}

// ---- the batch changes of one column -----------------------------------------------------------

Answer setMemberColumns(const ScriptContext &ctx, quint32 number, const QStringList &columns, QVariantList values)
{
    QStringList assignments;
    for (const QString &c : columns)
        assignments << c + QStringLiteral(" = ?");
    values << ctx.church() << number;
    SqlTransaction transaction(ctx.db);
    const auto before = parishStanding(ctx, number);
    runQuery(ctx.db,
             QStringLiteral("UPDATE Person SET ") + assignments.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE churchcode = ? AND PER_NUM = ?"),
             values);
    if (const auto after = parishStanding(ctx, number); before && after)
        keepParishGroups(ctx, number, *before, *after);
    transaction.commit();
    return textAnswer(QStringLiteral("OK 1"));
}

Answer personInfoUpdateParish(ScriptContext &ctx)
{
    const auto member = reachableMember(ctx, Right::PersonU, QStringLiteral("per_num"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const QString kyogu = listValue(ctx, "kyogu");
    const QString guyuk = listValue(ctx, "guyuk");
    if (auto refusal = requireReach(ctx, kyogu, guyuk))
        return *refusal;
    return setMemberColumns(ctx, std::get<quint32>(member), {QStringLiteral("KYOGU"), QStringLiteral("GUYUK")},
                            {kyogu, guyuk});
}

// A change of one list column of one member (department, office, state).
ScriptHandler setListColumn(const char *key, const char *column)
{
    return [key, column](ScriptContext &ctx) {
        const auto member = reachableMember(ctx, Right::PersonU, QStringLiteral("per_num"));
        if (const auto *refusal = std::get_if<Answer>(&member))
            return *refusal;
        return setMemberColumns(ctx, std::get<quint32>(member), {QLatin1String(column)}, {listValue(ctx, key)});
    };
}

// The baptizer and date are recorded only when the form sends them filled in.
Answer personInfoUpdateSingub(ScriptContext &ctx)
{
    const auto member = reachableMember(ctx, Right::PersonU, QStringLiteral("per_num"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    QStringList columns = {QStringLiteral("SINGUB")};
    QVariantList values = {listValue(ctx, "singub")};
    for (const char *key : {"youa_man", "youa_day"}) {
        const QString value = ctx.params.value(QLatin1String(key));
        if (!value.trimmed().isEmpty()) {
            columns << QLatin1String(key);
            values << value;
        }
    }
    return setMemberColumns(ctx, std::get<quint32>(member), columns, values);
}

const QStringList kStates = {QStringLiteral("교인"),   QStringLiteral("타교회출석"), QStringLiteral("사망"),
                             QStringLiteral("이사"),   QStringLiteral("이주"),       QStringLiteral("장기결석"),
                             QStringLiteral("미등록"), QStringLiteral("헌금기관")};

Answer personInfoUpdateState(ScriptContext &ctx)
{
    const auto member = reachableMember(ctx, Right::PersonU, QStringLiteral("per_num"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const QString state = ctx.params.value(QStringLiteral("state"));
    if (!kStates.contains(state))
        return badValue();
    return setMemberColumns(ctx, std::get<quint32>(member), {QStringLiteral("STATE")}, {state});
}

// Renames a district on every member who has it. The old and the new name must both be within the
// user's reach; a user bound to one area is refused, as the rename reaches every area.
Answer personInfoUpdateKyogu(ScriptContext &ctx)
{
    if (auto refusal = requireMemberRight(ctx, Right::PersonU))
        return *refusal;
    const QString oldKyogu = listValue(ctx, "Oldkyogu");
    const QString newKyogu = listValue(ctx, "kyogu");
    if (oldKyogu.isEmpty() || newKyogu.isEmpty() || oldKyogu == newKyogu)
        return badValue();
    for (const QString &kyogu : {oldKyogu, newKyogu}) {
        if (auto refusal = requireReach(ctx, kyogu, QString()))
            return *refusal;
    }
    SqlTransaction transaction(ctx.db);
    QSqlQuery moving = runQuery(ctx.db,
                                QStringLiteral("SELECT PER_NUM, GUYUK, STATE FROM Person WHERE churchcode = ? AND"
                                               " KYOGU = ? FOR UPDATE"),
                                {ctx.church(), oldKyogu});
    QList<std::pair<quint32, ParishStanding>> before;
    while (moving.next())
        before.append({moving.value(0).toUInt(),
                       {oldKyogu, moving.value(1).toString(), moving.value(2).toString() == QStringLiteral("교인")}});
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("UPDATE Person SET KYOGU = ? WHERE churchcode = ? AND KYOGU = ?"),
                           {newKyogu, ctx.church(), oldKyogu});
    for (const auto &[member, standing] : before)
        keepParishGroups(ctx, member, standing, {newKyogu, standing.guyuk, standing.active});
    transaction.commit();
    return textAnswer(QStringLiteral("OK ") + QString::number(q.numRowsAffected()));
}

} // namespace

void addMemberWriteScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("PersonInfoInsert.php"), Access::Session, personInfoInsert});
    registry.add({QStringLiteral("PersonInfoUpdate.php"), Access::Session, personInfoUpdate});
    registry.add({QStringLiteral("PersonFamilyUpdate.php"), Access::Session, personFamilyUpdate});
    registry.add({QStringLiteral("PersonFaceUpdate.php"), Access::Session, personFaceUpdate});
    registry.add({QStringLiteral("PersonInfoDelete.php"), Access::Session, personInfoDelete});
    registry.add({QStringLiteral("PersonInfoUpdateParish.php"), Access::Session, personInfoUpdateParish});
    registry.add(
        {QStringLiteral("PersonInfoUpdatePart.php"), Access::Session, setListColumn("part_code", "PART_CODE")});
    registry.add({QStringLiteral("PersonInfoUpdateJikbun.php"), Access::Session, setListColumn("jikbun", "JIKBUN")});
    registry.add({QStringLiteral("PersonInfoUpdateSingub.php"), Access::Session, personInfoUpdateSingub});
    registry.add({QStringLiteral("PersonInfoUpdateKyogu.php"), Access::Session, personInfoUpdateKyogu});
    registry.add({QStringLiteral("PersonInfoUpdateState.php"), Access::Session, personInfoUpdateState});
}

} // namespace orvela::service
