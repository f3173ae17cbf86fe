/*
 * Turns the values of the member view into the two update requests, and turns the service's
 * one-line answer back into a count or a message. The query builders strip list prompts and
 * encipher the fields that need it, but they check nothing: the caller must have run typed dates
 * through requestDateText beforehand. On the way back, acceptedCount reads an accepted answer and
 * refusedWriteMessage words a refused one. The functions share no state that changes, so each can
 * be called on its own.
 */
#include "MemberSaveRules.h"

#include "TextCipher.h"

#include <QDate>
#include <QStringList>

namespace orvela::membership
{

std::optional<QString> requestDateText(const QString &typed)
{
    // An empty text returns a present but empty value, while an unreadable one returns nullopt.
    // Callers must keep the two apart: the first is sent as "no date", the second is an input
    // error.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // The program's own format first, then the month-first form with "/" that users type.
    for (const char *format : {"yyyy-MM-dd", "M/d/yyyy"}) {
        // "3/7/2024" fails the first pattern, matches the second and leaves as "2024-03-07". An
        // impossible day such as "2024-02-30" is invalid under both and ends in nullopt.
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return std::nullopt;
}

QString chosenListText(const QString &shown)
{
    static const QStringList prompts = {
        QStringLiteral("선택"),         QStringLiteral("직분선택"),     QStringLiteral("신급선택"),
        QStringLiteral("교구선택"),     QStringLiteral("구역선택"),     QStringLiteral("소속부서선택"),
        QStringLiteral("봉사부서선택"), QStringLiteral("신급구분선택"), QStringLiteral("등록상태 선택")};
    // Only the comparison trims; a real choice comes back exactly as shown. Callers that need it
    // without outer spaces trim the result themselves, as the queries below do for sex and kyogu.
    return prompts.contains(shown.trimmed()) ? QString() : shown;
}

QString koreanAge(const QString &birthday, int currentYear)
{
    bool ok = false;
    // The first four characters are tried, then the last four. "1980-05-01" gives 1980 at once;
    // "05/01/1980" starts with "05/0", which is no number, so the "1980" at its end is used.
    int year = birthday.left(4).toInt(&ok);
    if (!ok)
        year = birthday.right(4).toInt(&ok);
    if (!ok)
        return {};
    // The added one makes the year of birth count: born 1980 and asked in 2024 gives 45, and a
    // child born in the current year is 1.
    return QString::number(currentYear - year + 1);
}

QString changeText(const QList<FieldChange> &fields)
{
    QString text;
    for (const FieldChange &field : fields) {
        // Nothing separates one change from the next: A to B followed by C to D reads "A>>BC>>D".
        // An empty result therefore means that no field differs.
        if (field.loaded != field.current)
            text += field.loaded + QStringLiteral(">>") + field.current;
    }
    return text;
}

common::ServiceQuery personInfoUpdateQuery(const MemberUpdate &m, const QString &churchCode)
{
    common::ServiceQuery query;
    query.add(QStringLiteral("per_num"), m.per_num);
    // When the flag is off the two keys are missing from the query altogether, which is different
    // from sending them with empty values.
    if (m.sendMemberCodes) {
        query.add(QStringLiteral("per_code"), m.per_code);
        query.add(QStringLiteral("per_nummng"), m.per_nummng);
    }
    // Name, mobile and e-mail are trimmed before they are enciphered, because outer spaces can no
    // longer be removed from the cipher text. The church code is the key, so it must be the same
    // one that goes out as churchcode.
    query.add(QStringLiteral("name"), EncryptWithKey(churchCode, m.name.trimmed()))
        .add(QStringLiteral("name2"), m.name2)
        .add(QStringLiteral("family_code"), m.family_code)
        .add(QStringLiteral("sex"), chosenListText(m.sex).trimmed())
        .add(QStringLiteral("birthday"), m.birthday)
        .add(QStringLiteral("registDay"), m.registDay)
        .add(QStringLiteral("lunar_sun"), m.lunar_sun.trimmed())
        .add(QStringLiteral("wedding"), m.wedding)
        .add(QStringLiteral("office_tel"), m.office_tel)
        .add(QStringLiteral("home_tel"), m.home_tel)
        .add(QStringLiteral("post_num"), m.post_num)
        .add(QStringLiteral("hand_phone"), EncryptWithKey(churchCode, m.hand_phone.trimmed()))
        .add(QStringLiteral("singub"), chosenListText(m.singub))
        .add(QStringLiteral("jikbun"), chosenListText(m.jikbun))
        .add(QStringLiteral("address"), m.address)
        .add(QStringLiteral("church"), m.church)
        .add(QStringLiteral("leader"), m.leader)
        .add(QStringLiteral("leader_tel"), m.leader_tel)
        .add(QStringLiteral("kyogu"), chosenListText(m.kyogu).trimmed())
        .add(QStringLiteral("guyuk"), chosenListText(m.guyuk))
        .add(QStringLiteral("state"), chosenListText(m.state))
        .add(QStringLiteral("email"), EncryptWithKey(churchCode, m.email.trimmed()))
        .add(QStringLiteral("appointday"), m.appointday)
        .add(QStringLiteral("youa_day"), m.youa_day)
        .add(QStringLiteral("youa_man"), m.youa_man)
        .add(QStringLiteral("part_code"), chosenListText(m.part_code))
        .add(QStringLiteral("support_part"), chosenListText(m.support_part))
        .add(QStringLiteral("school"), m.school.trimmed())
        .add(QStringLiteral("lastschool"), m.lastschool.trimmed())
        .add(QStringLiteral("major"), m.major.trimmed())
        .add(QStringLiteral("prechurch"), m.prechurch.trimmed())
        .add(QStringLiteral("job"), chosenListText(m.job))
        .add(QStringLiteral("office_name"), m.office_name)
        .add(QStringLiteral("carnum"), m.carnum.trimmed())
        .add(QStringLiteral("relation"), chosenListText(m.relation))
        .add(QStringLiteral("churchcode"), churchCode)
        .add(QStringLiteral("etc"), m.etc.trimmed())
        .add(QStringLiteral("iskyoguleader"), m.isKyoguLeader ? QStringLiteral("1") : QStringLiteral("0"))
        .add(QStringLiteral("isguyukleader"), m.isGuyukLeader ? QStringLiteral("1") : QStringLiteral("0"));
    return query;
}

common::ServiceQuery personFamilyUpdateQuery(const QString &churchCode, const QString &familyCode,
                                             const QString &homeTel, const QString &postNum, const QString &address,
                                             const QString &kyogu, const QString &guyuk)
{
    // Family code and address are enciphered here, so callers pass both as plain text; enciphering
    // them beforehand would do it twice. The prompts of the two lists are dropped as in the member
    // update.
    return common::ServiceQuery{{QStringLiteral("churchcode"), churchCode},
                                {QStringLiteral("family_code"), EncryptWithKey(churchCode, familyCode)},
                                {QStringLiteral("home_tel"), homeTel},
                                {QStringLiteral("post_num"), postNum},
                                {QStringLiteral("address"), EncryptWithKey(churchCode, address.trimmed())},
                                {QStringLiteral("kyogu"), chosenListText(kyogu).trimmed()},
                                {QStringLiteral("guyuk"), chosenListText(guyuk)}};
}

std::optional<int> acceptedCount(const QString &answer)
{
    // The acceptance check comes first so that a number inside a refusal is not read as a count.
    if (!isAcceptedAnswer(answer))
        return std::nullopt;
    bool ok = false;
    // Section 1 is the second word when split at single spaces: "OK 12" gives 12. A bare "OK" has
    // no second word, toInt fails on the empty text and the result is nullopt.
    const int count = answer.trimmed().section(QLatin1Char(' '), 1, 1).toInt(&ok);
    return ok ? std::optional<int>(count) : std::nullopt;
}

QString refusedWriteMessage(const QString &answer)
{
    // Only the second word selects the message; the first is not looked at. A code without a case
    // of its own falls through to the last line, which shows the service's answer itself.
    const QString code = answer.trimmed().section(QLatin1Char(' '), 1, 1);
    if (code == QLatin1String("DENIED"))
        return QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 수정 권한이 없습니다.");
    if (code == QLatin1String("NOT_FOUND"))
        return QStringLiteral("저장하지 못했습니다.\r\n등록된 교인이 아닙니다.");
    if (code == QLatin1String("TOO_LARGE"))
        return QStringLiteral("저장하지 못했습니다.\r\n입력한 내용이 너무 깁니다. 메모 등 긴 내용을 줄여 주십시오.");
    if (code == QLatin1String("BAD_VALUE"))
        return QStringLiteral("저장하지 못했습니다.\r\n입력한 값을 확인해 주십시오.");
    // An empty answer also stands for a request that threw: saveFamilyMember, for example, turns
    // the exception into an empty string, and the user then reads that the server could not be
    // reached.
    if (answer.trimmed().isEmpty())
        return QStringLiteral("저장하지 못했습니다.\r\n서버에 연결할 수 없습니다. 잠시 후 다시 시도해 주십시오.");
    return QStringLiteral("저장하지 못했습니다.\r\n") + answer.trimmed();
}

} // namespace orvela::membership
